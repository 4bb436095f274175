/*
 * Builds a table of sprite records from a Lua table and draws them as textured 2D rectangles.
 * FeSprite_LoadAll runs the script, counts the entries, allocates the records and walks the table
 * with Enter, Leaf and Leave, which share s.loading as the record being filled. Texture
 * coordinates are fractions of the texture; FeSprite_UpdateSize derives the frame size in pixels
 * and the screen rectangle from them. Records may share a texture, which is destroyed when the
 * last holder releases it. Record pointers are good until FeSprite_FreeAll.
 */
#include "game/ui/frontend/FeSprite.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/graphics/Texture.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Heap.h"
#include "game/common/Platform.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScriptHost.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char kArchive[] = "frontend\\textures.big";
constexpr uint32_t kOptionFlag = 0x4000;

// Records 0 to count - 1 are in use; the rest up to capacity are already reset and wait for
// FeSprite_Add.
struct Table {
    FeSpriteRecord *records;
    int32_t capacity;
    int32_t count;
    int32_t loading; // the record the walk fills, -1 outside an entry
};
Table s = {nullptr, 0, 0, -1};

void CopyName(char *dst, const char *src)
{
    std::snprintf(dst, FESPRITE_NAME_SIZE, "%s", src ? src : "");
}


// Script numbers become the record's small integers without wrapping.
uint32_t ClampInt(float v, uint32_t lo, uint32_t hi)
{
    if (!(v >= (float)lo)) return lo; // NaN too
    if (v >= (float)hi) return hi;
    // Only values inside the range reach the cast, which drops the fraction: with 0..255, 2.9
    // gives 2, while 300 has already returned 255.
    return (uint32_t)v;
}

void WholeTexture(FeSpriteRecord *r)
{
    r->draw.uLeft = 0, r->draw.uRight = 1, r->draw.vTop = 0, r->draw.vBottom = 1;
    r->baseU = r->baseV = 0;
}

bool SharedElsewhere(const FeSpriteRecord *r)
{
    // The record itself is skipped, so true means that destroying the texture would leave another
    // record with a dead pointer.
    for (int32_t i = 0; i < s.count; ++i)
        if (&s.records[i] != r && s.records[i].texture == r->texture) return true;
    return false;
}

// ---- the script walk
void Enter(const char *key)
{
    // Only tables directly under `sprites` become records. For anything else, or when the table is
    // full, -1 makes Leaf and Leave do nothing.
    if (ScriptHost_GetWalkDepth() != 0 || s.count >= s.capacity) {
        s.loading = -1;
        return;
    }
    // The place is taken on entering, so a sprite whose texture fails to load can still be found
    // by name.
    s.loading = s.count++;
    FeSpriteRecord *r = &s.records[s.loading];
    r->uvGiven = 0;
    CopyName(r->name, key);
    // Read on entering, so it counts wherever it stands among the keys.
    lua_State *L = ScriptHost_GetState();
    ScriptHost_RawGetField(-1, "loadondemand");
    if (lua_type(L, -1) == LUA_TBOOLEAN) r->loadOnDemand = lua_toboolean(L, -1) ? 1 : 0;
    // The walk relies on the Lua stack being as it was, so the value fetched above is popped
    // whatever its type.
    lua_pop(L, 1);
}

void Leave()
{
    if (s.loading < 0) return;
    FeSpriteRecord *r = &s.records[s.loading];
    // The rectangle is applied here and not in Leaf because Lua gives the keys in no fixed order
    // and pixels can be turned into coordinates only once the texture is known. Without a texture,
    // uvGiven stays set and FeSprite_LoadOnDemand applies the rectangle later.
    if (r->uvGiven) {
        if (r->texture) FeSprite_SetUV(r, true);
    } else {
        WholeTexture(r);
    }
    FeSprite_UpdateSize(r);
    s.loading = -1;
}

void Leaf(const char *key, int type)
{
    // Depth 1 means a key of the sprite's own table.
    if (s.loading < 0 || ScriptHost_GetWalkDepth() != 1) return;
    FeSpriteRecord *r = &s.records[s.loading];
    lua_State *L = ScriptHost_GetState();
    float v[4] = {0, 0, 0, 0};
    int32_t n = 0;
    if (!std::strcmp(key, "texture") && type == LUA_TSTRING) {
        CopyName(r->textureName, lua_tostring(L, -1));
        // Reads from the archive that FeSprite_LoadAll keeps open during the walk.
        if (!r->loadOnDemand) FeSprite_LoadSpriteTexture(r, r->textureName, true, nullptr);
    } else if (!std::strcmp(key, "colour") && type == LUA_TTABLE) {
        ScriptHost_GetNumbers(nullptr, 0, v, 4, &n);
        uint32_t c[4];
        for (int i = 0; i < 4; ++i) c[i] = (uint32_t)(MathFunctions_Clamp(v[i], 0, 1) * 255.0f);
        // Packed as ARGB from the script's red, green, blue, alpha order: {1, 0.5, 0, 1} gives
        // 255, 127, 0, 255 and so 0xFFFF7F00.
        r->colour = c[3] << 24 | c[0] << 16 | c[1] << 8 | c[2];
    } else if (!std::strcmp(key, "frames") && type == LUA_TTABLE) {
        ScriptHost_GetNumbers(nullptr, 0, v, 3, &n);
        r->frameCount = (uint16_t)ClampInt(v[0], 0, 65535);
        r->secondFrame = (uint8_t)ClampInt(v[1], 0, 255);
        // At least 1, because FeSprite_DrawFrame divides the frame number by it.
        r->framesPerRow = (uint8_t)ClampInt(v[2], 1, 255);
    } else if (!std::strcmp(key, "uv") && type == LUA_TTABLE) {
        ScriptHost_GetNumbers(nullptr, 0, v, 4, &n);
        // The script gives left, top, right, bottom; the record keeps left, right, top, bottom.
        // {16, 0, 48, 32} is stored as 16, 48, 0, 32.
        r->uv[0] = v[0], r->uv[1] = v[2], r->uv[2] = v[1], r->uv[3] = v[3];
        r->uvGiven = 1;
    } else if (!std::strcmp(key, "hotspot") && type == LUA_TTABLE) {
        ScriptHost_GetNumbers(nullptr, 0, v, 2, &n);
        r->hotspotX = v[0], r->hotspotY = v[1];
    } else if (!std::strcmp(key, "highlightspr") && type == LUA_TSTRING) {
        CopyName(r->highlightName, lua_tostring(L, -1));
    } else if (!std::strcmp(key, "xmirror") && type == LUA_TBOOLEAN) {
        r->xMirror = lua_toboolean(L, -1) ? 1 : 0;
    } else if (!std::strcmp(key, "ymirror") && type == LUA_TBOOLEAN) {
        r->yMirror = lua_toboolean(L, -1) ? 1 : 0;
    }
}

} // namespace

int FeSprite_LoadAll()
{
    // Releases the textures and records of an earlier load, so loading again does not leak them.
    FeSprite_FreeAll();
    uint32_t size = 0;
    char *text = static_cast<char *>(FrontEnd_LoadFile("frontend\\", "sprites.lua", &size, 0));
    if (!text) {
        DataReport_File("Sprites", "frontend\\sprites.lua", "refused: empty; the menus have no pictures");
        return 1;
    }
    // A script that fails or is stopped (endless loop, runaway pattern) has
    // been reported with its line through the script host's sink; say there
    // which file it was, once, and go on with whatever sprites it declared
    // before it stopped.
    if (!DoScript(text, (int32_t)size, "TurfoFEInitialiseSprites")) {
        ScriptHost_Emit("Sprites: \"frontend\\sprites.lua\" stopped with the error above; the sprites it declared "
                        "before are kept\n");
    }
    // Opened before the walk and closed after it, since Leaf loads textures along the way.
    if (BigFile_Open(kArchive, nullptr, 0) != 0) {
        DataReport_File("Sprites", kArchive, "refused: not an archive; the menus have no pictures");
        Heap_Free(text);
        return 1;
    }
    lua_State *L = ScriptHost_GetState();
    if (L) {
        ScriptHost_RawGetGlobal("sprites");
        if (lua_istable(L, -1)) {
            int32_t n = 0;
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_istable(L, -1)) ++n;
                // Only the value is popped; lua_next needs the key to find the next pair.
                lua_pop(L, 1);
            }
            // Only table values were counted, as only they become records. Three sprites give a
            // capacity of 13, which leaves ten for FeSprite_Add.
            s.capacity = n + FESPRITE_SPARE;
            if (n > 0) {
                s.records = static_cast<FeSpriteRecord *>(Heap_Alloc((uint32_t)s.capacity * sizeof(FeSpriteRecord)));
                // With capacity 0 the reset loop below does not touch the null pointer.
                if (!s.records) s.capacity = 0;
                // Every record gets its defaults before the walk, because Leaf writes only the
                // keys a sprite gives.
                for (int32_t i = 0; i < s.capacity; ++i) FeSprite_Reset(&s.records[i]);
                if (s.records) ScriptHost_WalkTable(Enter, Leave, Leaf, 1);
            } else {
                s.capacity = 0;
            }
        }
        lua_pop(L, 1);
    }
    BigFile_Close();
    Heap_Free(text);
    // Also 1 when `sprites` is not a table or has no table in it, or when the heap gave no memory.
    return s.records ? 0 : 1;
}

void FeSprite_FreeAll()
{
    // Each release clears that record's pointer, so the last record holding a shared texture finds
    // no other and destroys it.
    for (int32_t i = 0; i < s.count; ++i) FeSprite_ReleaseTexture(&s.records[i]);
    Heap_FreeIfNotNull(s.records);
    s = {nullptr, 0, 0, -1};
}

FeSpriteRecord *FeSprite_Find(const char *name)
{
    if (!name) return nullptr;
    for (int32_t i = 0; i < s.count; ++i)
        if (!std::strcmp(s.records[i].name, name)) return &s.records[i];
    return nullptr;
}

FeSpriteRecord *FeSprite_Add(const char *name)
{
    // The table does not grow, which keeps the pointers handed out earlier good.
    if (!s.records || s.count >= s.capacity) return nullptr;
    FeSpriteRecord *r = &s.records[s.count++];
    FeSprite_Reset(r);
    r->uvGiven = 0;
    CopyName(r->name, name);
    return r;
}

int32_t FeSprite_GetCount() { return s.count; }
int32_t FeSprite_GetCapacity() { return s.capacity; }

// An unknown name gives null, which FeSprite_LoadOnDemand and FeSprite_ReleaseTexture both ignore.
void FeSprite_LoadTexture(const char *name) { FeSprite_LoadOnDemand(FeSprite_Find(name)); }

void FeSprite_UnloadTexture(const char *name) { FeSprite_ReleaseTexture(FeSprite_Find(name)); }

void FeSprite_LoadOnDemand(FeSpriteRecord *r)
{
    if (!r || r->texture) return;
    FeSprite_LoadSpriteTextureFromArchive(r, kArchive);
    if (r->uvGiven) FeSprite_SetUV(r, true);
    else WholeTexture(r);
    // Loading has already sized the frame, but from the coordinates held before, so the size is
    // worked out again. If the load failed, this does nothing.
    FeSprite_UpdateSize(r);
}

void FeSprite_ReleaseTexture(FeSpriteRecord *r)
{
    if (!r || !r->texture) return;
    // Asked while r still holds the pointer, since SharedElsewhere compares against it.
    if (!SharedElsewhere(r)) {
        Platform_TextureReleaseHook(r->texture);
        Texture_Destroy(r->texture);
    }
    r->texture = nullptr;
}

void FeSprite_Reset(FeSpriteRecord *r)
{
    if (!r) return;
    // This wipes the texture pointer without releasing the texture, so a record that holds one
    // must go through FeSprite_ReleaseTexture first.
    std::memset(r, 0, sizeof *r);
    r->draw.colour = 0xFFFFFFFFu;
    WholeTexture(r);
    r->colour = 0xFFFFFFFFu;
    r->frameCount = 1;
    r->secondFrame = 1;
    r->framesPerRow = 1;
    FeSprite_SetPosition(r, 0, 0);
}

bool FeSprite_LoadSpriteTexture(FeSpriteRecord *r, const char *textureName, bool fromArchive, const char *prefix)
{
    if (!r || !textureName || !textureName[0]) return false;
    char key[FESPRITE_TEXTURE_KEY + 1];
    // Cut to 15 characters: "menu_background_a" and "menu_background_b" both become
    // "menu_background", so the second shares the texture of the first while that is loaded. The
    // file name below uses the full name.
    std::snprintf(key, sizeof key, "%s", textureName);
    if (TextureRecord *t = Texture_Find(key)) {
        r->texture = t;
    } else {
        char file[FESPRITE_NAME_SIZE + 8];
        std::snprintf(file, sizeof file, "%s.dds", textureName);
        uint32_t size = 0;
        void *data = FrontEnd_LoadFile(prefix, file, &size, fromArchive ? 1 : 0);
        if (data) {
            r->texture = Texture_Load(data, size, key, 0, r->textureOption == 1 ? kOptionFlag : 0, 0);
            Heap_Free(data);
            Platform_TextureGroupHook(Platform_GetTextureGroup());
        }
    }
    FeSprite_UpdateSize(r);
    // Tests the pointer and not this load: when the file cannot be read, a record that already had
    // a texture keeps it and the answer is true.
    return r->texture != nullptr;
}

bool FeSprite_LoadSpriteTextureFromArchive(FeSpriteRecord *r, const char *archive)
{
    if (!r) return false;
    if (!archive) return FeSprite_LoadSpriteTexture(r, r->textureName, false, nullptr);
    // The archive that was open is not opened again afterwards, so this must not be called while
    // other code still reads from it.
    if (BigFile_IsOpen()) BigFile_Close();
    if (BigFile_Open(archive, nullptr, 0) != 0) return false;
    bool ok = FeSprite_LoadSpriteTexture(r, r->textureName, true, nullptr);
    BigFile_Close();
    return ok;
}

void FeSprite_SetUV(FeSpriteRecord *r, bool fromRect)
{
    if (!r || !r->texture) return;
    float w = (float)Texture_GetWidth(r->texture), h = (float)Texture_GetHeight(r->texture);
    // A texture without pixels keeps its coordinates rather than dividing by 0.
    if (w <= 0 || h <= 0) return;
    if (fromRect) {
        // On a 64 by 64 texture a rectangle with left 16, right 48, top 0 and bottom 32 gives u
        // 0.25 to 0.75 and v 0 to 0.5. The base corner becomes (0.25, 0).
        r->draw.uLeft = r->uv[0] / w;
        r->draw.uRight = r->uv[1] / w;
        r->draw.vTop = r->uv[2] / h;
        r->draw.vBottom = r->uv[3] / h;
        r->baseU = r->draw.uLeft;
        r->baseV = r->draw.vTop;
    } else {
        // Goes back to the base corner, undoing coordinates set through FeSprite_SetTextureCoords.
        r->draw.uLeft = r->baseU;
        r->draw.vTop = r->baseV;
        r->draw.uRight = r->baseU + r->frameWidth / w;
        r->draw.vBottom = r->baseV + r->frameHeight / h;
    }
}

void FeSprite_UpdateSize(FeSpriteRecord *r)
{
    if (!r || !r->texture) return;
    float w = (float)Texture_GetWidth(r->texture), h = (float)Texture_GetHeight(r->texture);
    // The absolute value keeps the size positive when the coordinates run backwards. With u 0.25
    // to 0.75 on a width of 64 the frame is 32 wide; the left and top edges stay where they are.
    r->frameWidth = std::fabs((r->draw.uRight - r->draw.uLeft) * w);
    r->frameHeight = std::fabs((r->draw.vBottom - r->draw.vTop) * h);
    r->draw.xRight = r->draw.xLeft + r->frameWidth;
    r->draw.yBottom = r->draw.yTop + r->frameHeight;
}

void FeSprite_SetX(FeSpriteRecord *r, float x)
{
    if (!r) return;
    // Puts the hotspot at x: with x 100, a hotspot of 16 and a frame 32 wide, the sprite spans 84
    // to 116. Without a texture the width comes from the uv rectangle in pixels, or is 0 when none
    // was given.
    r->draw.xLeft = x - r->hotspotX;
    if (r->texture) r->draw.xRight = r->draw.xLeft + r->frameWidth;
    else if (r->uvGiven) r->draw.xRight = r->draw.xLeft + (r->uv[1] - r->uv[0]);
    else r->draw.xRight = r->draw.xLeft;
}

void FeSprite_SetY(FeSpriteRecord *r, float y)
{
    if (!r) return;
    r->draw.yTop = y - r->hotspotY;
    if (r->texture) r->draw.yBottom = r->draw.yTop + r->frameHeight;
    else if (r->uvGiven) r->draw.yBottom = r->draw.yTop + (r->uv[3] - r->uv[2]);
    else r->draw.yBottom = r->draw.yTop;
}

void FeSprite_SetPosition(FeSpriteRecord *r, float x, float y)
{
    FeSprite_SetX(r, x);
    FeSprite_SetY(r, y);
}

void FeSprite_SetHighlightName(FeSpriteRecord *r, const char *name)
{
    if (r) CopyName(r->highlightName, name);
}

namespace {
uint32_t PackArgb(int r, int g, int b, int a)
{
    // Without the clamp, 256 would spill into the neighbouring channel and a negative value would
    // set the bits of the channels above it.
    auto byte = [](int v) { return (uint32_t)(v < 0 ? 0 : v > 255 ? 255 : v); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}
} // namespace

void FeSprite_SetTextureRect(FeSpriteRecord *r, float uLeft, float vTop, float uRight, float vBottom)
{
    if (!r) return;
    FeSprite_SetTextureCoords(r, uLeft, vTop, uRight, vBottom);
    // Moving the base corner as well makes FeSprite_SetUV without fromRect return to this place.
    r->baseU = uLeft;
    r->baseV = vTop;
    FeSprite_UpdateSize(r);
}

void FeSprite_SetTextureCoords(FeSpriteRecord *r, float uLeft, float vTop, float uRight, float vBottom)
{
    if (!r) return;
    r->draw.uLeft = uLeft;
    r->draw.vTop = vTop;
    r->draw.uRight = uRight;
    r->draw.vBottom = vBottom;
}

void FeSprite_SetColour(FeSpriteRecord *r, int red, int green, int blue, int alpha)
{
    if (r) r->draw.colour = PackArgb(red, green, blue, alpha);
}

void FeSprite_SetDefaultColour(FeSpriteRecord *r, int red, int green, int blue, int alpha)
{
    // This alone does not change the picture, because FeSprite_Draw passes draw.colour to the
    // blitter.
    if (r) r->colour = PackArgb(red, green, blue, alpha);
}

float FeSprite_GetTextureWidth(const FeSpriteRecord *r)
{
    return r && r->texture ? (float)Texture_GetWidth(r->texture) : 0.0f;
}

float FeSprite_GetTextureHeight(const FeSpriteRecord *r)
{
    return r && r->texture ? (float)Texture_GetHeight(r->texture) : 0.0f;
}

void FeSprite_Draw(FeSpriteRecord *r)
{
    if (!r || !r->texture) return;
    // The sprite call is given no texture, so the texture has to be set before it.
    Texture_Set(r->texture, 0);
    Blitter2D_DrawSprites(&r->draw, 1);
}

void FeSprite_DrawFrame(FeSpriteRecord *r, int32_t n)
{
    if (!r || !r->texture) return;
    // The frame is made by changing draw itself, so the whole struct is saved here and restored at
    // the end. Otherwise the next call would count its frame from this one.
    Blitter2DSprite kept = r->draw;
    if (n > 0) {
        float w = (float)Texture_GetWidth(r->texture), h = (float)Texture_GetHeight(r->texture);
        if (w > 0 && h > 0) {
            int32_t perRow = r->framesPerRow ? r->framesPerRow : 1;
            float left = w * r->draw.uLeft, right = w * r->draw.uRight, top = h * r->draw.vTop;
            // Frames run left to right, then down, counted from the current coordinates. With 32
            // by 32 frames, 4 per row, from the corner of a 128 by 128 texture, n = 5 is column 1,
            // row 1: u and v both run from 0.25 to 0.5. n is not held below frameCount here.
            float fx = left + (float)(n % perRow) * r->frameWidth;
            float fy = top + (float)(n / perRow) * r->frameHeight;
            float fw = right - left, fh = h * r->draw.vBottom - top;
            r->draw.uLeft = fx / w;
            r->draw.uRight = (fx + fw) / w;
            r->draw.vTop = fy / h;
            r->draw.vBottom = (fy + fh) / h;
        }
    }
    // Swapping the coordinates flips the picture and leaves the screen rectangle alone. It comes
    // after the frame is picked, because the arithmetic above starts from the left and top edges.
    if (r->xMirror) std::swap(r->draw.uLeft, r->draw.uRight);
    if (r->yMirror) std::swap(r->draw.vTop, r->draw.vBottom);
    FeSprite_Draw(r);
    r->draw = kept;
}
