/*
 * Formats a loader's messages into its record, then counts them and sends them to stderr and, once
 * initialised, the file log.
 */
#include "game/characters/ArchiveReport.h"

#include "Core/system/FileLog.h"

#include <cstdio>
#include <cstring>

namespace {

void Emit(ArchiveReport *r)
{
    r->count++;
    fprintf(stderr, "%s\n", r->last);
    if (FileLog_IsInitialised()) FileLog_Write(r->last);
}

// Comparing pointers first makes two null paths equal, so a file without a name is also
// remembered.
bool SamePath(const char *a, const char *b) { return a == b || (a && b && strcmp(a, b) == 0); }

} // namespace

void ArchiveReport_Write(ArchiveReport *r, FileId id, const char *text)
{
    ArchiveReport_WritePath(r, FileTable_GetName(id), text);
}

void ArchiveReport_WritePath(ArchiveReport *r, const char *path, const char *text)
{
    snprintf(r->last, sizeof r->last, "%s: \"%s\" %s", r->what, path ? path : "", text);
    Emit(r);
}

void ArchiveReport_WriteText(ArchiveReport *r, const char *text)
{
    snprintf(r->last, sizeof r->last, "%s: %s", r->what, text);
    Emit(r);
}

int ArchiveReport_IsFirst(ArchiveReport *r, const char *path)
{
    // Paths are kept as pointers, not copies, so they must stay valid until ArchiveReport_NewRun.
    for (int i = 0; i < r->missingCount; ++i)
        if (SamePath(r->missing[i], path)) return 0;
    // A full list still names each file; it only stops remembering.
    if (r->missingCount < ARCHIVEREPORT_FILES) r->missing[r->missingCount++] = path;
    return 1;
}

void ArchiveReport_Missing(ArchiveReport *r, FileId id)
{
    if (ArchiveReport_IsFirst(r, FileTable_GetName(id))) ArchiveReport_Write(r, id, "missing");
}

// Old pointers may stay in the array, as only those below the count are read.
void ArchiveReport_NewRun(ArchiveReport *r) { r->missingCount = 0; }
