/*
 * Holds one texture for a layout screen: a load makes it from an image, and a later load or the
 * free destroys it, so a texture pointer taken from the holder is good only until then.
 */
#include "game/ui/layout/LayoutTextureSlot.h"

#include "Core/graphics/Texture.h"

#include <cstdio>
#include <new>

LayoutTextureSlot *LayoutTextureSlot_New(const char *name)
{
    LayoutTextureSlot *holder = new (std::nothrow) LayoutTextureSlot{};
    if (!holder) return nullptr;
    std::snprintf(holder->name, sizeof holder->name, "%s", name ? name : "");
    holder->id = -1;
    return holder;
}

void LayoutTextureSlot_Free(LayoutTextureSlot *holder)
{
    if (!holder) return;
    if (holder->texture) Texture_Destroy(holder->texture);
    delete holder;
}

int LayoutTextureSlot_HasTexture(const LayoutTextureSlot *holder) { return holder && holder->texture ? 1 : 0; }

int LayoutTextureSlot_Load(LayoutTextureSlot *holder, const void *image, uint32_t size)
{
    if (!holder) return 1;
    // Destroyed before the load, so a null image just empties the holder and returns 1.
    if (holder->texture) Texture_Destroy(holder->texture);
    // 0x20: a fresh texture even when one of the name is alive.
    holder->texture = image ? Texture_Load(image, size, holder->name, 0, 0x20, 0) : nullptr;
    return holder->texture ? 0 : 1;
}
