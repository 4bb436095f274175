// Stands in for the match HUD until it is built: the HUD is never
// initialised, so its per-frame update and render do nothing (the player
// sees the in-match overlay screen instead). Its state reset and its match
// information cache (only the safe area so far) are kept.
#pragma once

// At match start: the HUD's state reset (desired state 4, no screen), then
// its match information.
void Hud_ResetState();
void Hud_InitMatchInfo();
// The desired HUD state 0 to 3, 4 no screen; 0 before the first reset.
int Hud_GetDesiredState();
// The cached safe area of the 640 x 512 layout space: (20, 20) to
// (620, 460) once the match information is in, zero before.
void Hud_GetSafeAreaMin(float *outX, float *outY);
void Hud_GetSafeAreaMax(float *outX, float *outY);
// Per frame while the game state machine runs.
void Hud_Update();
// After the match render.
void Hud_Render();
// Switches the HUD panels to a layout (2 while replay playback is paused).
void Hud_SetPanelLayout(int layout);
void Hud_DeInit();
// The HUD panels' start at the match build.
void Hud_InitPanels();
// The footballer's initial and surname in font 3 centred on x, over a black
// shadow one unit down and right unless the colour is very dark.
void Hud_DrawManNameLabel(int team, int slot, float x, float y);

// The label fonts are the front end's text resources, above the overlay: the
// game installs the look-up (font by index, null when missing) at start-up;
// without it no label is drawn.
struct FontRecord;
typedef FontRecord *(*HudFontSource)(int index);
void Hud_SetFontSource(HudFontSource source);
// The font of that index from the installed source; null without one.
FontRecord *Hud_GetFont(int index);
