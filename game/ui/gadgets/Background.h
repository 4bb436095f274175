// Full-screen background pictures of the front-end screens: two sprites,
// BG0 and BG1, taken in turn by the screens entered, so the picture of the
// screen being left fades out while the next one fades in. Pictures load on
// demand from the current section's archive, else from the fallback.
#pragma once
#include <cstdint>

struct Screen;
struct FeSpriteRecord;

constexpr int BACKGROUND_SLOTS = 2;
// The picture's lower sixteenth is not shown.
constexpr float BACKGROUND_V_BOTTOM = 0.9375f;

// Creates BG0 and BG1 in the sprite table, covering the 640 x 512 layout.
void Background_Init();
void Background_Shutdown();
// Kept for the front end's shutdown.
void Background_MarkUninitialised();
int Background_IsInitialised();
void Background_SetArchive(const char *archive);
void Background_SetFallbackArchive(const char *archive);
// Empty until set.
const char *Background_GetArchive();
const char *Background_GetFallbackArchive();
// Loads the screen's picture into the slot the last entry did not use;
// the screen's sprite, or null when it names no background.
FeSpriteRecord *Background_Show(Screen *screen);
// The screen's picture goes, unless the other slot shows the same.
void Background_ReleaseForScreen(Screen *screen);
void Background_Release(int slot);
// The screen's picture at its transition's alpha (0..255).
void Background_Draw(Screen *screen, int32_t alpha);
int Background_GetCurrentSlot();
int Background_IsSlotLoaded(int slot);
FeSpriteRecord *Background_GetSprite(int slot);
