// Reports of the character loaders about their archives: one line
// "<what>: \"<file name>\" <text>" (or "<what>: <text>" in the loader's own
// words) on stderr and in the file log, counted, the last one kept for
// reading back. Each loader keeps one record; a file is named missing once
// until the loader starts a new run.
#pragma once
#include <cstdint>

#include "game/common/FileTable.h"

constexpr int ARCHIVEREPORT_FILES = 4;

struct ArchiveReport {
    const char *what;                        // "body archive", "head archive", ...
    int32_t count;                           // reports made
    char last[200];                          // the last report
    const char *missing[ARCHIVEREPORT_FILES]; // paths of the files already reported this run
    int32_t missingCount;
};

// Writes one report of a file.
void ArchiveReport_Write(ArchiveReport *r, FileId id, const char *text);
// The same for a file named by its path (one the file table does not number).
void ArchiveReport_WritePath(ArchiveReport *r, const char *path, const char *text);
// Writes one report in the loader's own words.
void ArchiveReport_WriteText(ArchiveReport *r, const char *text);
// Reports the file "missing" unless the record has named it already.
void ArchiveReport_Missing(ArchiveReport *r, FileId id);
// 1 the first time in a run it is asked about the file by its path (which it
// then remembers), 0 after; for loaders that report a file once in their
// own words.
int ArchiveReport_IsFirst(ArchiveReport *r, const char *path);
// A new run: every file may be named missing once again. Counts and the
// last report stay.
void ArchiveReport_NewRun(ArchiveReport *r);
