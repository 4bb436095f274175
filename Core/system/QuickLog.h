// A memory log for tools and debugging: texts collect in an arena buffer
// and go out to numbered files "qlog0000.txt" .. "qlog9999.txt" in file
// root 2. Nothing in the game initialises it.
#pragma once
#include <cstdint>

struct QuickLogParams {
    int32_t tag;
    uint32_t bufferSize; // default 0x100000
    int32_t spare;       // default 0, kept
};

int32_t QuickLog_GetDefaults(QuickLogParams *params);
void QuickLog_Init(QuickLogParams *params);
int QuickLog_IsInitialised();
// Flushes, frees the buffer.
void QuickLog_DeInit();
// Appends the text (flushing first when the buffer is nearly full; a text
// larger than the buffer is cut to fit). Returns the bytes in the buffer,
// 0 for an empty text.
uint32_t QuickLog_Write(const char *text);
// Writes the buffer to the next numbered file (none after 9999) and empties it.
void QuickLog_Flush();
