// The in-match overlay (score, clock, panels).
#pragma once

// At match start: the HUD's state reset, then its match information.
void Hud_ResetState();
void Hud_InitMatchInfo();
// Per frame while the game state machine runs.
void Hud_Update();
// After the match render.
void Hud_Render();
// Switches the HUD panels to a layout (2 while replay playback is paused).
void Hud_SetPanelLayout(int layout);
void Hud_DeInit();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Hud_InitPanels();
