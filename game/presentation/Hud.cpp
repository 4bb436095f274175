/*
 * Caches the desired state and the safe area for the match display, and draws a footballer's name
 * label with a font from an installed look-up; the per-frame entry points are empty.
 */
#include "game/presentation/Hud.h"

#include "Core/text/Font.h"
#include "game/data/MatchPlayer.h"

namespace {
HudFontSource s_fontSource;
int s_desiredState;
float s_safeMin[2];
float s_safeMax[2];
} // namespace

void Hud_ResetState() { s_desiredState = 4; }

void Hud_InitMatchInfo()
{
    s_safeMin[0] = s_safeMin[1] = 20.0f;
    s_safeMax[0] = 620.0f;
    s_safeMax[1] = 460.0f;
}

int Hud_GetDesiredState() { return s_desiredState; }

void Hud_GetSafeAreaMin(float *outX, float *outY)
{
    // Either output pointer may be null when the caller wants one coordinate.
    if (outX) *outX = s_safeMin[0];
    if (outY) *outY = s_safeMin[1];
}

void Hud_GetSafeAreaMax(float *outX, float *outY)
{
    if (outX) *outX = s_safeMax[0];
    if (outY) *outY = s_safeMax[1];
}

void Hud_Update() {}
void Hud_Render() {}
void Hud_SetPanelLayout(int) {}
void Hud_DeInit() {}
void Hud_InitPanels() {}

void Hud_SetFontSource(HudFontSource source) { s_fontSource = source; }
FontRecord *Hud_GetFont(int index) { return s_fontSource ? s_fontSource(index) : nullptr; }

void Hud_DrawManNameLabel(int team, int slot, float x, float y)
{
    FontRecord *font = s_fontSource ? s_fontSource(3) : nullptr;
    if (!font || team < 0 || team > 1) return;
    char name[65];
    MatchPlayer_FormatShortName(name, team, slot);
    // The team label colours come with the HUD panels; white until then.
    const uint32_t colour = 0xFFFFFFFFu;
    // Half the text width is taken off x to centre the name: a name 80 units wide at x 320 starts
    // at 280.
    const float left = x - Font_GetStringWidth(font, name, nullptr) * 0.5f;
    const int sum = (int)((colour >> 16) & 255) + (int)((colour >> 8) & 255) + (int)(colour & 255);
    // The shadow is printed first so the name covers it; white sums to 765, well above 100.
    if (sum > 100) Font_Print(font, name, left + 1.0f, y + 1.0f, 0, 0xFF000000u);
    Font_Print(font, name, left, y, 0, colour);
}
