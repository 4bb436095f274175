#include "game/data/SaveGame.h"

#include <cstring>

#include "Core/system/Heap.h"

uint32_t SaveGame_GetBlockSize(uint32_t payloadSize)
{
    uint64_t n = (uint64_t)payloadSize + 36;
    if (n % 4096 != 0) n = (n / 4096 + 1) * 4096;
    return (uint32_t)(n - 36);
}

int SaveGame_AllocBuffer(SaveBuffer *buffer, uint32_t payloadSize)
{
    std::memset(buffer, 0, sizeof *buffer);
    uint32_t size = SaveGame_GetBlockSize(payloadSize);
    uint8_t *block = (uint8_t *)Heap_Alloc(size);
    if (!block) return 10;
    std::memset(block, 0, size);
    buffer->valid = 1;
    buffer->block = block;
    buffer->blockSize = size;
    buffer->payload = block;
    buffer->payloadSize = payloadSize;
    return 0;
}

void SaveGame_FreeBuffer(SaveBuffer *buffer)
{
    if (buffer->valid) Heap_FreeIfNotNull(buffer->block);
    std::memset(buffer, 0, sizeof *buffer);
}

void SaveGame_InitWarn() {}
void SaveGame_ClearActive() {}
void SaveGame_Shutdown() {}
