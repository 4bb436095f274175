// The match HUD: four screens over the HSD element layer, one per HUD state
// (line-ups over cutscenes, in-play panels, replay captions, result pages),
// chosen every frame from the presentation and replay situation, plus the
// match facts the screens read. It is shown only after Hud_Init (start-up)
// and Hud_Start (each match); the player indicators' geometry and the
// initials labels run in every match all the same.
#pragma once

#include <cstddef>
#include <cstdint>

// HUD states; each state's screen lives in its own HSD scene.
enum HudState {
    HUD_STATE_CUTSCENE = 0,
    HUD_STATE_PLAY = 1,
    HUD_STATE_REPLAY = 2,
    HUD_STATE_RESULT = 3,
    HUD_STATE_NONE = 4,
};
constexpr int HUD_STATES = 4;
enum HudScene {
    HUD_SCENE_CUTSCENE = 11,
    HUD_SCENE_RESULT = 12,
    HUD_SCENE_REPLAY = 13,
    HUD_SCENE_PLAY = 14,
};
// The variants' resting values.
constexpr int HUD_STATE0_DEFAULT_VARIANT = 6;
constexpr int HUD_STATE1_DEFAULT_VARIANT = 8;
constexpr int HUD_STATE3_DEFAULT_VARIANT = 5;

// Layout-menu contexts and overlay page kinds that take the HUD away.
constexpr int HUD_CONTEXT_TEAM_MANAGEMENT = 10;
constexpr int HUD_CONTEXT_OVERLAY = 9;
// Presentation scenes and step kinds the choice reads.
enum {
    HUD_PSCENE_MATCH_START = 0,
    HUD_PSCENE_FIRST_RESULT = 7,
    HUD_PSCENE_LAST_RESULT = 9,
    HUD_PSCENE_FIVE = 5,
    HUD_PSCENE_SHOOTOUT = 12,
    HUD_PSCENE_SIXTEEN = 16,
    HUD_PSCENE_SUBSTITUTION = 19,
};
constexpr int HUD_STEP_KIND_CUTSCENE = 1;

// Everything the state choice reads in one frame.
struct HudSituation {
    int menuContext;       // layout-menu context
    int overlayPageKind;   // the in-game overlay page's kind (context 9)
    int transitionCovered; // the screen transition is in its covered state
    int replayActive;
    int cutscene;          // a cutscene playing or loading
    int scene;             // presentation scene
    int sceneSteps;        // steps of that scene
    int stepIndex;         // the current step (0 the first)
    int stepKind;
    int stepParameter;     // the current step's parameter (its tag)
    int stepSecondIs2;     // the presentation runs a step whose second field is 2
    int scenarioApplying;
    int setPieceCanAim;    // a set piece in progress whose taker can aim
    int shootout;          // a penalty shoot-out runs
    int overlayVariant;    // the state-3 variant the director set
    int lineUpMark;        // the scene's mark not below the current step (-1 none)
};

// The situation of this frame, read from the presentation, replay,
// cutscene, layout-menu and set-piece modules.
void Hud_ReadSituation(HudSituation *out);
// The state the situation asks for; clears the hide latch when it is used.
int Hud_ChooseStateFor(const HudSituation *s);
// The state-1 variant of a situation.
int Hud_ChoosePlayVariant(const HudSituation *s);
// The state-0 variant of a situation, from the step's tag: 1 -> 0, 2 -> 2,
// 3 -> 4, 4 -> 3, 5 -> 5; otherwise 1 when the step's event is 2, else 6.
int Hud_State0VariantFor(const HudSituation *s);
// Reads the situation and stores the desired state and its variant.
void Hud_ChooseState();

// ---- lifecycle -------------------------------------------------------------------
// Once at start-up (after the layout menu has its file): the element layer,
// the text elements and the HUD's scenes from the layout file.
void Hud_Init();
int Hud_IsInitialised();
int Hud_IsActive();
// At every match start, after the state reset and the match information.
void Hud_Start();
void Hud_Stop();
void Hud_DeInit();
// Per frame: the state choice, the screen switch, the screen's update and
// the element layer's update; nothing while not initialised and active.
void Hud_Update();
// Draws the element layer over the match.
void Hud_Render();
// The current screen's state (HUD_STATE_NONE when none).
int Hud_GetState();

// At match start: desired state none, variants at rest, hide latch clear.
void Hud_ResetState();
// Fills the match information cache (names, kit colours, safe area).
void Hud_InitMatchInfo();
int Hud_GetDesiredState();
int Hud_GetState0Variant();
int Hud_GetState1Variant();
int Hud_GetState3Variant();
// Hides the HUD for this frame (the in-game team management opens).
void Hud_SuppressOnce();
// Switches to the screen of state s (0..3, anything else none).
void Hud_SetScreen(int state);
// The cached safe area of the 640 x 512 layout space: (20, 20) to (620, 460)
// once the match information is in, zero before.
void Hud_GetSafeAreaMin(float *outX, float *outY);
void Hud_GetSafeAreaMax(float *outX, float *outY);

// ---- match facts ---------------------------------------------------------------
// The cached team name (which 0, 32 characters) or short name (which 1, 8),
// upper-cased; "" for another side.
const char *Hud_GetTeamName(int side, int which);
// The side's kit colour made distinct from the other side's.
uint32_t Hud_GetTeamColour(int side);
// ARGB of a kit colour index: 1 and 20 near white, 7 near black, 0..35 the
// world database's colour, anything else 0xFFFFFFFF (-1).
uint32_t Hud_KitColourToArgb(int index);
// The distance of two colours that the separation keeps above 100,000.
int Hud_ColourDistance(uint32_t a, uint32_t b);
constexpr int HUD_COLOUR_MIN_DISTANCE = 100000;
constexpr int HUD_COLOUR_ROUNDS = 25;
// Moves the two colours apart in value until they are at least 100,000
// apart or 25 rounds have run; both come back opaque.
void Hud_SeparateColours(uint32_t *a, uint32_t *b);
// Radar position of a pitch point (x, z): (x + 52.46) x 0.009531071 and
// 1 - (z + 34.8025) x 0.014366783; clamp keeps both within 0..1.
void Hud_RadarPosition(float x, float z, int clamp, float *outX, float *outY);
enum HudClockKind {
    HUD_CLOCK_MINUTES = 0,
    HUD_CLOCK_SECONDS = 1,
    HUD_CLOCK_STOPPAGE = 2,
    HUD_CLOCK_PLAYED_MINUTES = 3,
    HUD_CLOCK_PLAYED_SECONDS = 4,
};
int Hud_GetClock(int kind);
// Mode 0 goals, mode 1 aggregate goals in a two-legged tie (-1 otherwise),
// each modulo 100.
int Hud_GetScore(int side, int mode);
// Caption kind of a replay: 0 goal replay; by mode 2 -> 3, 3 -> 2, 5 -> 1,
// otherwise 4.
int Hud_ReplayCaptionKind(int goalReplay, int mode);
// Period 2 or 4; period 3 or 4.
int Hud_IsSecondHalf();
int Hud_IsExtraTime();

// A man's name and shirt number for the screens. Kinds: first name, a space
// and surname (64), surname (16), short name (14), formatted short name;
// upper-cased. Orders: the slot itself, the slot shown on that row of the
// team management, the slot holding that formation role.
enum HudNameKind {
    HUD_NAME_FULL = 0,
    HUD_NAME_SURNAME = 1,
    HUD_NAME_SHORT = 2,
    HUD_NAME_FORMATTED_SHORT = 3,
};
enum HudSlotOrder {
    HUD_ORDER_SLOT = 0,
    HUD_ORDER_MANAGEMENT_ROW = 1,
    HUD_ORDER_ROLE_ROW = 2,
};
// The squad slot a screen's index stands for in an order (bench slots 11 and
// above unchanged).
int Hud_MapSlot(int side, int index, int order);
void Hud_GetPlayerName(int side, int index, int kind, int order, char *out, size_t size);
int Hud_GetShirtNumber(int side, int index, int order);

// Panel 7's man: the man going off while the substitution scene runs,
// otherwise the cutscene's featured man. 0 (and an empty record) when
// there is none.
struct HudFeaturedPlayer {
    char surname[65]; // upper-cased
    int number;
    int booked;
    int injured;
};
int Hud_GetFeaturedPlayer(HudFeaturedPlayer *out);
// The man coming on in the substitution being announced: 0 when none.
int Hud_GetSubstitutionOn(HudFeaturedPlayer *out);
// UI pack texture of a team's routine icon: 181, 184 or 182 for the active
// routine in slot 1, 2 or 3, otherwise 183.
int Hud_GetRoutineIcon(int team);
enum HudRoutineIcon {
    HUD_ROUTINE_ICON_SLOT1 = 181,
    HUD_ROUTINE_ICON_SLOT3 = 182,
    HUD_ROUTINE_ICON_NONE = 183,
    HUD_ROUTINE_ICON_SLOT2 = 184,
};
int Hud_RoutineIconOfSlot(int slot);
// Possession percentage and corners of a team.
int Hud_GetPossession(int team);
int Hud_GetCorners(int team);

// Scorer lines of one side of a fixture's goal events.
constexpr int HUD_SCORER_LINES = 21;
constexpr int HUD_SCORER_CHARS = 64;
constexpr int HUD_SCORER_EVENTS = 80;
struct HudScorerEvent {
    int kind;   // 0..6
    int minute;
    char surname[32];
};
struct HudScorerLines {
    int count;
    char text[HUD_SCORER_LINES][HUD_SCORER_CHARS];
    uint32_t colour[HUD_SCORER_LINES];
};
// Sorts the events (kinds 0-2, then 4, then 6, then 3 and 5; by minute)
// and sets them as lines no wider than `width` by `measure` (font 3 when
// null); 3 and 5 on lines of their own after the rest.
typedef float (*HudMeasure)(const char *text);
void Hud_BuildScorerLinesFrom(const HudScorerEvent *events, int count, float width, HudMeasure measure,
                              HudScorerLines *out);
// The side's lines from the fixture's event list.
void Hud_BuildScorerLines(int side, const uint8_t *fixture, float width, HudScorerLines *out);

// ---- drawing that runs in every match ------------------------------------------------
// The footballer's initial and surname in font 3 centred on x, in his team's
// colour, over a black shadow one unit down and right unless the colour is
// very dark.
void Hud_DrawManNameLabel(int team, int slot, float x, float y);
// The label fonts are the front end's text resources, above the overlay: the
// game installs the look-up (font by index, null when missing) at start-up;
// without it no label is drawn.
struct FontRecord;
typedef FontRecord *(*HudFontSource)(int index);
void Hud_SetFontSource(HudFontSource source);
FontRecord *Hud_GetFont(int index);

// Layer animations shared by the HUD's screens. Each shows the layer and
// starts one transition; onEnd (may be null) runs when it ends.
// Alpha from `from` to `to`, the layer's offset kept; nothing for a layer
// the scene lacks.
void Hud_FadeLayer(int layer, int from, int to, int ms, void (*onEnd)(void *));
// To the vertical offset y at full alpha.
void Hud_SlideLayer(int layer, float y, int ms, void (*onEnd)(void *));
// In from the left by the width of the definition `frameKey`, clipped at
// the frame's left edge (onEnd should take the clip away).
void Hud_SlideInFromLeft(int layer, uint32_t frameKey, int ms, void (*onEnd)(void *));
