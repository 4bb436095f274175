/*
 * Keeps two full-screen sprite records and hands them in turn to the screens entered, so the
 * picture being left stays alive while the next one loads. Init must run first, since Show takes
 * its record from the slot table and gives up on a null one. Show frees what the slot held, loads
 * the new texture and ties the record to the screen; Draw then works from the screen's pointer
 * alone. The release paths clear the loaded flag and meet in DropTexture, which handles two slots
 * sharing one texture.
 */
#include "game/ui/gadgets/Background.h"

#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/Screen.h"

#include <cstdio>
#include <cstring>

namespace {
struct BackgroundState {
    char archive[64];
    char fallback[64];
    uint8_t loaded[BACKGROUND_SLOTS];
    FeSpriteRecord *sprites[BACKGROUND_SLOTS];
    // -1 until the first Show, then the slot last handed out.
    int32_t current = -1;
    uint8_t initialised;
};
BackgroundState s;

// Null textures do not count as the same, so two empty slots share nothing.
bool SameTexture(int a, int b)
{
    return s.sprites[a] && s.sprites[b] && s.sprites[a]->texture && s.sprites[a]->texture == s.sprites[b]->texture;
}

// Drops slot's texture unless the other loaded slot shows it too.
void DropTexture(int slot)
{
    const int other = 1 - slot;
    if (s.loaded[other] && SameTexture(slot, other)) {
        // Only this record's pointer is cleared; the texture lives on for the other slot, whose
        // own drop can release it later.
        s.sprites[slot]->texture = nullptr;
        return;
    }
    FeSprite_ReleaseTexture(s.sprites[slot]);
}
} // namespace

void Background_Init()
{
    for (int i = 0; i < BACKGROUND_SLOTS; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "BG%d", i);
        FeSpriteRecord *r = FeSprite_Find(name);
        if (!r) r = FeSprite_Add(name);
        s.sprites[i] = r;
        s.loaded[i] = 0;
        if (!r) continue;
        // The rectangle is relative to the hotspot: with hotspotX at 320 it runs from -320 to 320,
        // still 640 wide.
        r->draw.xLeft = -r->hotspotX, r->draw.yTop = -r->hotspotY;
        r->draw.xRight = 640.0f - r->hotspotX, r->draw.yBottom = 512.0f - r->hotspotY;
        FeSprite_SetColour(r, 255, 255, 255, 255);
        r->draw.z = 1.0f;
        r->textureOption = 1;
    }
    s.current = -1;
    s.initialised = 1;
}

void Background_Shutdown()
{
    // The sprite records go with the front end's sprites: a later start finds
    // them again, and no screen entry may release a texture through them.
    for (int i = 0; i < BACKGROUND_SLOTS; i++) {
        s.sprites[i] = nullptr;
        s.loaded[i] = 0;
    }
    s.current = -1;
    s.initialised = 0;
}
void Background_MarkUninitialised() { Background_Shutdown(); }
int Background_IsInitialised() { return s.initialised; }

void Background_SetArchive(const char *archive) { std::snprintf(s.archive, sizeof s.archive, "%s", archive ? archive : ""); }

void Background_SetFallbackArchive(const char *archive)
{
    std::snprintf(s.fallback, sizeof s.fallback, "%s", archive ? archive : "");
}

const char *Background_GetArchive() { return s.archive; }
const char *Background_GetFallbackArchive() { return s.fallback; }

FeSpriteRecord *Background_Show(Screen *screen)
{
    if (!screen) return nullptr;
    screen->SetBackgroundSprite(nullptr);
    if (!screen->backgroundName || !screen->backgroundName[0]) return nullptr;
    // The first entry takes slot 0; after that 1 - current gives 1, 0, 1, leaving the last
    // screen's slot untouched.
    const int slot = s.current == -1 ? 0 : 1 - s.current;
    FeSpriteRecord *r = s.sprites[slot];
    if (!r) return nullptr;
    if (s.loaded[slot]) Background_Release(slot);
    std::snprintf(r->textureName, sizeof r->textureName, "%s", screen->backgroundName);
    // The fallback is tried when no archive is set as well as when the load from it fails.
    if (!(s.archive[0] && FeSprite_LoadSpriteTextureFromArchive(r, s.archive)) && s.fallback[0])
        FeSprite_LoadSpriteTextureFromArchive(r, s.fallback);
    FeSprite_SetTextureRect(r, 0.0f, 0.0f, 1.0f, BACKGROUND_V_BOTTOM);
    r->draw.xRight = r->draw.xLeft + 640.0f;
    r->draw.yBottom = r->draw.yTop + 512.0f;
    s.current = slot;
    screen->SetBackgroundSprite(r);
    // Set even when neither load succeeded; Draw tests the texture pointer itself.
    s.loaded[slot] = 1;
    return r;
}

void Background_Release(int slot)
{
    if (slot < 0 || slot >= BACKGROUND_SLOTS || !s.sprites[slot]) return;
    s.loaded[slot] = 0;
    DropTexture(slot);
}

void Background_ReleaseForScreen(Screen *screen)
{
    if (!screen || !screen->backgroundSprite) return;
    FeSpriteRecord *r = screen->backgroundSprite;
    screen->SetBackgroundSprite(nullptr);
    for (int slot = 0; slot < BACKGROUND_SLOTS; slot++) {
        if (s.sprites[slot] != r) continue;
        s.loaded[slot] = 0;
        DropTexture(slot);
    }
}

void Background_Draw(Screen *screen, int32_t alpha)
{
    FeSpriteRecord *r = screen ? screen->backgroundSprite : nullptr;
    if (!r || !r->texture) return;
    FeSprite_SetColour(r, 255, 255, 255, alpha);
    FeSprite_Draw(r);
}

int Background_GetCurrentSlot() { return s.current; }
int Background_IsSlotLoaded(int slot) { return slot >= 0 && slot < BACKGROUND_SLOTS ? s.loaded[slot] : 0; }
FeSpriteRecord *Background_GetSprite(int slot) { return slot >= 0 && slot < BACKGROUND_SLOTS ? s.sprites[slot] : nullptr; }

