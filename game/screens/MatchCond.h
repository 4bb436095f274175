// The match conditions screen: kits, stadium, surface, pitch condition,
// time of day, match length, extra time and ball of the next match, with both
// teams shown in their chosen kits by the player preview. Items the player
// has not unlocked can be chosen but block the match; in a competition some
// settings are fixed and shown disabled. "DONE" writes the conditions into
// the front end's match choices and opens the squad selection.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;
struct SettingButton;

constexpr int MATCHCOND_CONTEXT_WORDS = 6;

// The context words the controller selection hands over.
enum MatchCondContextWord : int {
    MATCHCOND_CTX_UNUSED = 0,
    MATCHCOND_CTX_TITLE = 1,   // a string key for the title, or 0
    MATCHCOND_CTX_SCREEN = 2,  // the screen's own on entry (kept apart here)
    MATCHCOND_CTX_ORIGIN = 3,  // 1 custom-team career
    MATCHCOND_CTX_DISPLAY = 4, // the competition display type
    MATCHCOND_CTX_PROGRESS = 5, // the progress block on entry (kept apart here)
};

// The settings in screen order.
enum MatchCondSetting : int {
    MATCHCOND_KITS = 0,
    MATCHCOND_STADIUM = 1,
    MATCHCOND_SURFACE = 2,
    MATCHCOND_PITCH = 3,
    MATCHCOND_TIME_OF_DAY = 4,
    MATCHCOND_MATCH_LENGTH = 5,
    MATCHCOND_EXTRA_TIME = 6,
    MATCHCOND_BALL = 7,
    MATCHCOND_SETTINGS = 8,
};

// Kit combinations (home kit, away kit).
enum MatchCondKits : int {
    MATCHCOND_KITS_FIRST_FIRST = 0,   // "H&H"
    MATCHCOND_KITS_SECOND_SECOND = 1, // "A&A"
    MATCHCOND_KITS_FIRST_SECOND = 2,  // "H&A"
    MATCHCOND_KITS_SECOND_FIRST = 3,  // "A&H"
};

// Pitch conditions (the `Pitch` items).
enum MatchCondPitch : int {
    PITCHCOND_DRY = 0,
    PITCHCOND_WET = 1,
    PITCHCOND_SOAKED = 2,
    PITCHCOND_RANDOM = 3,
};

// Surfaces (the `Surface` items); a surface above grass is pitch kind v + 2.
enum MatchCondSurface : int {
    SURFACE_GRASS = 0,
    SURFACE_SNOW = 1,
    SURFACE_ASTROTURF = 2,
    SURFACE_MUD = 3,
    SURFACE_ICE = 4,
    SURFACE_CARPET = 5,
    SURFACE_COUNT = 6,
};
constexpr int MATCHCOND_SURFACE_KIND_OFFSET = 2;

// Balls (the `Ball` items).
constexpr int MATCHCOND_BALLS = 6;

// Competition display types the screen tells apart.
enum MatchCondDisplay : int {
    MATCHCOND_DISPLAY_FRIENDLY = 0,
    MATCHCOND_DISPLAY_PRESET = 1,
};
constexpr int MATCHCOND_ORIGIN_CAREER = 1;

enum MatchCondPopup : int {
    MATCHCOND_POPUP_LEAVE = 1,
    MATCHCOND_POPUP_UNLOCK = 36,
};

// A fixed setting's colours.
constexpr int MATCHCOND_LOCK_BRIGHTEN = 30;
constexpr int MATCHCOND_LOCK_ALPHA_DROP = 100;
constexpr uint32_t MATCHCOND_LOCK_TEXT = 0xC8969696u; // {150, 150, 150, 200}

// Tooltip bar buttons.
constexpr int MATCHCOND_BAR_DONE = 1;
constexpr int MATCHCOND_BAR_RANDOM = 2;

// Preview: kit style and camera presets of the two rows.
constexpr int MATCHCOND_PREVIEW_KIT_STYLE = 4;
constexpr int MATCHCOND_PREVIEW_PRESET_HOME = 2;
constexpr int MATCHCOND_PREVIEW_PRESET_AWAY = 3;
constexpr float MATCHCOND_PREVIEW_EASING = 0.05f;

// Copies the six context words (the controller selection, before it pushes
// "MatchCond").
void MatchCond_SetContext(const int32_t words[MATCHCOND_CONTEXT_WORDS]);
const int32_t *MatchCond_GetContext();
// Context word 3, the origin (the fixtures screen sets it).
void MatchCond_SetCompetition(int32_t origin);
int32_t MatchCond_GetCompetition();

// Finds `CondsSel`, installs the handlers, names the background "match_cnd"
// and focuses `MatchLength`.
void MatchCond_Bind(Screen *screen);

void MatchCond_OnEnter(Screen *screen);
void MatchCond_OnResume(Screen *screen);
void MatchCond_OnExit(Screen *screen);
// Back (code 5) plays the back sound, pops the screen and is consumed (0);
// every other code is passed on (1).
int MatchCond_InputFilter(Screen *screen, int port, int code);
void MatchCond_OnPopupResult(Screen *screen, int id, int answer);
void MatchCond_OnFrame(Screen *screen);
// Clears depth and draws both preview rows while the preview flag is set.
void MatchCond_DrawPreview(Screen *screen);
void MatchCond_OnRandom(SelectableButton *button);
void MatchCond_OnDone(SelectableButton *button);
// The tooltip bar: "DONE" and "RANDOM", "DONE" selected.
void MatchCond_SetupTooltipBar();

// The setting's gadget (null when the script has none or out of range).
SettingButton *MatchCond_GetSetting(int setting);
// 1 when the competition fixes the setting.
int MatchCond_IsFixed(int setting);
// Disabled look and state for a fixed setting, the free look otherwise.
void MatchCond_ApplyLock(int setting);
// Each free setting's down neighbour becomes the next free setting; one
// with no free setting after it keeps its scripted neighbour.
void MatchCond_LinkSettings();
// The first kit combination (0, 2, 3, 1 in that order) without a clash, else
// 0; the two chosen sides become the match's home and away clubs first.
int MatchCond_DefaultKits();
// 1 when the `Ball` / `Surface` item is unlocked (item 0 always is).
int MatchCond_IsBallAvailable(int item);
int MatchCond_IsSurfaceAvailable(int item);
// The competition's extra-time rule for the user's next match: 0 or 1.
int MatchCond_CompetitionExtraTime();
// "DRY", "WET" or "SOAKED" for the user's next fixture at stadium `stadium`,
// in a static buffer.
const char *MatchCond_CompetitionPitch(int stadium);
// The same as a pitch condition value (PITCHCOND_*).
int MatchCond_CompetitionPitchValue(int stadium);
// The weight of a world-database club group in the competition pitch.
float MatchCond_GroupWeight(int32_t group);
// Pitch kind for the match world: surface v > 0 gives v + 2; grass gives
// the condition (0 dry, 1 wet, 2 soaked, 0 for "RANDOM").
int MatchCond_PitchKind(int surface, int condition);
// Both preview rows in the chosen kits.
void MatchCond_UpdatePreviewKits();
// A random item for the named setting unless it is disabled.
void MatchCond_RandomiseSetting(const char *name);
// A colour channel plus an offset, clamped to 0..255.
int MatchCond_StepChannel(int channel, int offset);
// The back step alone: back sound and pop.
void MatchCond_Back();
// 1 while the preview is drawn.
int MatchCond_IsPreviewDrawing();
