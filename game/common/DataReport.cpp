/*
 * Formats one line, cut at 319 characters, with null arguments as empty text, then picks the log
 * or stderr.
 */
#include "game/common/DataReport.h"

#include "Core/system/FileLog.h"

#include <cstdio>

void DataReport_File(const char *what, const char *path, const char *text)
{
    char line[320];
    snprintf(line, sizeof line, "%s: \"%s\" %s", what ? what : "", path ? path : "", text ? text : "");
    if (FileLog_IsInitialised()) {
        FileLog_Write(line);
    } else {
        fprintf(stderr, "%s\n", line);
        fflush(stderr);
    }
}
