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
