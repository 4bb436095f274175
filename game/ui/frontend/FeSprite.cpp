#include "game/ui/frontend/FeSprite.h"

#include "Core/system/Heap.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScriptHost.h"

int FeSprite_LoadAll()
{
    uint32_t size = 0;
    char *text = static_cast<char *>(FrontEnd_LoadFile("frontend\\", "sprites.lua", &size, 0));
    if (!text) return -1;
    bool ran = DoScript(text, (int32_t)size, "sprites.lua");
    Heap_Free(text);
    return ran ? 0 : -1;
}

void FeSprite_FreeAll() {}
