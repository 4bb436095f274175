// A named holder for one texture that a layout screen makes from an image
// (a club badge, a photo) and replaces as the screen changes.
#pragma once
#include <cstdint>

struct TextureRecord;

struct LayoutTextureSlot {
    char name[16];
    int32_t id; // -1: not tied to a texture pack slot
    TextureRecord *texture;
};

// A holder with that name (cut to 15 characters), no texture; null when
// memory runs out.
LayoutTextureSlot *LayoutTextureSlot_New(const char *name);
// Destroys its texture and frees the holder.
void LayoutTextureSlot_Free(LayoutTextureSlot *holder);
int LayoutTextureSlot_HasTexture(const LayoutTextureSlot *holder);
// Replaces the texture with one made from the image under the holder's name;
// 0, or 1 when no reader takes the image (the holder is then empty).
int LayoutTextureSlot_Load(LayoutTextureSlot *holder, const void *image, uint32_t size);
