// The splash picture and the start screen "StartScrn". The splash is the
// full-screen picture in the user's language that start-up and the loading
// screen show, held in two front-end sprite records owned here. The start
// screen shows its logo panel and a pulsing "Press Return"; select starts
// the front-end music and the automatic load of the saved game, which goes
// on to the main menu.
#pragma once
#include <cstdint>

struct Screen;
struct FeSpriteRecord;

// The start screen's popup answered by popping one screen.
constexpr int STARTSCRN_POPUP_ID = 25;
// Frames before the logo panel starts to show, and before the texts do.
constexpr int STARTSCRN_LOGO_FRAMES = 26;
constexpr int STARTSCRN_TEXT_FRAMES = 45;
// The logo panel's show transition rate.
constexpr float STARTSCRN_LOGO_RATE = 8.0f;
// Pulse: a step of 12 while the timer's milliseconds modulo 50 lie in the
// upper half; turns below 12 and above 243.
constexpr int STARTSCRN_PULSE_STEP = 12;
constexpr int STARTSCRN_PULSE_PERIOD_MS = 50;
// Front-end music tracks of the start screen.
constexpr int STARTSCRN_MUSIC_TITLE = 0;
constexpr int STARTSCRN_MUSIC_MENUS = 1;

// The developer quick-launch switch (0 normally): while set the start screen
// gets no handlers and the front end starts a match directly.
extern int32_t QuickLaunchSwitch;

// Creates the language picture (by GameSettings_GetLanguage when `load` is
// set) over the 640 x 512 layout space and the logo picture; returns the
// result of the last load (1 loaded, 0 not).
int StartScrn_LoadSplashPicture(int load);
// 1 when the language picture exists.
int StartScrn_HasSplashPicture();
// Nothing without a language picture. With `present` set the picture is
// drawn into both buffers (two presents); without it twice into the current
// frame.
void StartScrn_DrawSplashPicture(int present);
// Frees both pictures' textures and records.
void StartScrn_FreeSplashPictures();
// The records (null when absent), for the loading screen and tests.
FeSpriteRecord *StartScrn_GetLanguagePicture();
FeSpriteRecord *StartScrn_GetLogoPicture();
// The texture name of a language value: 1 "DemLegF", 2 "DemLegI",
// 3 "DemLegS", 4 "DemLegG", anything else "DemLegE".
const char *StartScrn_GetSplashName(int language);

// Binder of the screen "StartScrn".
void StartScrn_Bind(Screen *screen);
void StartScrn_OnEnter(Screen *screen);
void StartScrn_OnResume(Screen *screen);
// Swallows every code; select (4) starts the menu music and the automatic
// load.
int StartScrn_FilterInput(Screen *screen, int port, int code);
void StartScrn_OnUpdate(Screen *screen);
void StartScrn_OnPopupResult(Screen *screen, int id, int result);
void StartScrn_OnExitDone(Screen *screen);

// State for tests: the pulse value, its direction (1 up, 0 down), the frame
// counter and the logo-shown flag.
int StartScrn_GetPulse();
int StartScrn_GetPulseDirection();
int StartScrn_GetFrameCount();
int StartScrn_GetLogoShown();
// One pulse step for `elapsedMs` of the timer (the per-frame rule).
void StartScrn_StepPulse(uint32_t elapsedMs);
