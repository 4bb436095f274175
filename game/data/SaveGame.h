// The save layer: the in-memory saveable block (SaveBuffer) and, until the
// save files are built, the start-up warning state, the active save and
// shutdown (there is no save to warn about).
#pragma once
#include <cstdint>

// A block whose size plus the 36-byte file header fills whole 4096-byte
// units; the payload is the start of the block. Copied freely: the block
// belongs to whoever allocated it.
struct SaveBuffer {
    int32_t valid;
    uint8_t *block;
    uint32_t blockSize;
    uint8_t *payload;
    uint32_t payloadSize;
};

// The block size of a payload: n = payload + 36 rounded up to a multiple of
// 4096, minus 36.
uint32_t SaveGame_GetBlockSize(uint32_t payloadSize);
// Allocates a zeroed block for the payload; 0, or 10 when the arena has no
// room (the buffer is then left invalid).
int SaveGame_AllocBuffer(SaveBuffer *buffer, uint32_t payloadSize);
// Frees a valid buffer's block and clears the record.
void SaveGame_FreeBuffer(SaveBuffer *buffer);

// Start-up warning state, the active save and shutdown.
void SaveGame_InitWarn();
void SaveGame_ClearActive();
void SaveGame_Shutdown();

// A save or load message to word.
struct SaveMessageRequest {
    int32_t messageId;
    int32_t textId;
    int32_t device;
    int32_t size;
    int32_t numbers[2];
    int32_t choice;
    int32_t saveKind;
};
constexpr int32_t SAVEGAME_MESSAGE_CONTROLLER_OUT = 49;

// Line `line` (0..2) of the message's string-table text: the text is split
// at each "_N"; "_1" and "_2" become the two numbers and "_P" the port;
// other codes are dropped. Until the save messages are built only the
// controller notice (49) has a text; any other gives "". Always terminated.
void SaveGame_FormatMessage(const SaveMessageRequest *request, int line, char *out, int size);
