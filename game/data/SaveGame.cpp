#include "game/data/SaveGame.h"

#include <cstdio>
#include <cstring>

#include "Core/system/Heap.h"
#include "Core/text/Language.h"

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

void SaveGame_FormatMessage(const SaveMessageRequest *request, int line, char *out, int size)
{
    if (!out || size <= 0) return;
    out[0] = 0;
    if (!request || request->messageId != SAVEGAME_MESSAGE_CONTROLLER_OUT || line < 0) return;
    const char *text = Language_GetString("STR_PC_MESSAGE_CONTROLLEROUT", LANGUAGE_FRONTEND);
    for (int k = 0; k < line && text; k++) {
        text = std::strstr(text, "_N");
        if (text) text += 2;
    }
    if (!text) return;
    int n = 0;
    auto put = [&](const char *piece) {
        for (; *piece && n < size - 1; piece++) out[n++] = *piece;
    };
    for (const char *p = text; *p && n < size - 1; p++) {
        if (p[0] != '_' || !p[1]) {
            out[n++] = *p;
            continue;
        }
        if (p[1] == 'N') break;
        char number[16] = "";
        if (p[1] == '1' || p[1] == '2') std::snprintf(number, sizeof number, "%d", (int)request->numbers[p[1] - '1']);
        else if (p[1] == 'P') std::snprintf(number, sizeof number, "%d", (int)(request->device / 2 + 1));
        put(number);
        p++;
    }
    out[n] = 0;
}
