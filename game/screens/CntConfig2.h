// The plain match loading picture, chosen by the language of the settings;
// it leaves for the in-match overlay once the match is ready.
#pragma once

struct Screen;

constexpr int CNTCONFIG2_LANGUAGES = 5;

// Installs the enter and per-frame handlers.
void CntConfig2_Bind(Screen *screen);
// The background by language; the "Tooltip" panel hidden.
void CntConfig2_OnEnter(Screen *screen);
// The pre-match screen's ready test, without a ticker.
void CntConfig2_OnFrame(Screen *screen);
// "DemLoadE", "DemLoadF", "DemLoadI", "DemLoadS", "DemLoadG" for languages
// 0..4; "DemLoadE" for any other.
const char *CntConfig2_GetBackgroundName(int language);
