#include "game/characters/ArchiveReport.h"

#include "Core/system/FileLog.h"

#include <cstdio>

void ArchiveReport_Write(ArchiveReport *r, FileId id, const char *text)
{
    snprintf(r->last, sizeof r->last, "%s: \"%s\" %s", r->what, FileTable_GetName(id), text);
    r->count++;
    fprintf(stderr, "%s\n", r->last);
    if (FileLog_IsInitialised()) FileLog_Write(r->last);
}

void ArchiveReport_Missing(ArchiveReport *r, FileId id)
{
    for (int i = 0; i < r->missingCount; ++i)
        if (r->missing[i] == id) return;
    // A full list still names each file; it only stops remembering.
    if (r->missingCount < ARCHIVEREPORT_FILES) r->missing[r->missingCount++] = id;
    ArchiveReport_Write(r, id, "missing");
}

void ArchiveReport_NewRun(ArchiveReport *r) { r->missingCount = 0; }
