// The error log: messages appended to "error.txt" in file root 2 and written
// to stderr. Each "\n" is written as "\r\n". The log starts empty
// at every run (FileLog_Init). Main thread; a message raised while a message
// is being written is dropped.
#pragma once
#include <cstdint>

struct FileLogParams {
    int32_t enabled; // default 1; kept, not consulted
    int32_t tag;
};

int32_t FileLog_GetDefaults(FileLogParams *params);
// Creates "error.txt" empty in root 2 (the current root is kept), pushes
// FileLog_DeInit. Needs the file layer.
void FileLog_Init(FileLogParams *params);
int FileLog_IsInitialised();
void FileLog_DeInit();
// Appends the text; file errors only lose the text.
void FileLog_Write(const char *text);
// Appends the text to the file alone (for reports already shown on stderr).
void FileLog_WriteFileOnly(const char *text);
// Sends the text to the debugger output only (a developer watching the
// program), not to the log file.
void FileLog_DebugOutput(const char *text);
