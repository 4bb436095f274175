// Reports of the character loaders about their archives: one line
// "<what>: \"<file name>\" <text>" on stderr and in the file log, counted,
// the last one kept for reading back. Each loader keeps one record; a
// missing file is named once until the loader starts a new run.
#pragma once
#include <cstdint>

#include "game/common/FileTable.h"

constexpr int ARCHIVEREPORT_FILES = 4;

struct ArchiveReport {
    const char *what;                        // "body archive", "head archive", ...
    int32_t count;                           // reports made
    char last[200];                          // the last report
    FileId missing[ARCHIVEREPORT_FILES];     // files already named missing
    int32_t missingCount;
};

// Writes one report of a file.
void ArchiveReport_Write(ArchiveReport *r, FileId id, const char *text);
// Reports the file "missing" unless the record has named it already.
void ArchiveReport_Missing(ArchiveReport *r, FileId id);
// A new run: every file may be named missing once again. Counts and the
// last report stay.
void ArchiveReport_NewRun(ArchiveReport *r);
