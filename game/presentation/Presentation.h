// The presentation director: what the viewer sees at every stoppage. When
// the match state turns to a stoppage it picks a scene from the previous
// match state, the period and the referee's last decision, and plays the
// scene's timed steps one after another (pauses, cutscenes, replays, the
// interval, the hand-off to the in-game team management). At a scene's end
// it moves the match on (next period, change of ends, the phase transition)
// and runs the substitutions queued in play, with a scene of their own when
// any were made. The same record keeps the ball's per-frame gravity.
#pragma once
#include <cstdint>

// The scene a stoppage shows.
enum PresentationScene {
    PRESSCENE_MATCH_START = 0,
    PRESSCENE_PERIOD_START = 1,
    PRESSCENE_GOAL_KICK = 2,
    PRESSCENE_THROW_IN = 3,
    PRESSCENE_CORNER = 4,
    PRESSCENE_GOAL = 5,
    PRESSCENE_HALF_TIME = 7,
    PRESSCENE_MATCH_DECIDED = 8, // the ball went out with the match decided
    PRESSCENE_MATCH_OVER = 9,
    PRESSCENE_BEFORE_EXTRA_TIME = 10,
    PRESSCENE_EXTRA_TIME_INTERVAL = 11,
    PRESSCENE_BEFORE_SHOOTOUT = 12,
    PRESSCENE_SHOOTOUT_GOAL = 13,
    PRESSCENE_SHOOTOUT_MISS = 14,
    PRESSCENE_SHOOTOUT_WON = 15,
    PRESSCENE_FREE_KICK = 16, // or a penalty
    PRESSCENE_OFFSIDE = 17,
    PRESSCENE_KEEPER_HOLDS = 18,
    PRESSCENE_SUBSTITUTIONS = 19,
    PRESSCENE_NONE = 20,
};
constexpr int PRESENTATION_SCENES = 20;
constexpr int PRESENTATION_MAX_STEPS = 11;
constexpr int PRESENTATION_MAX_MARKS = 4;

enum PresentationStepKind {
    PRESSTEP_CUTSCENE = 1,
    PRESSTEP_REPLAY = 2,
    PRESSTEP_PAUSE = 3,
    PRESSTEP_KIND_4 = 4, // a part of the line-up after its intro step; on with the cutscenes
    PRESSTEP_INTERVAL = 5,
    PRESSTEP_INTRO = 6,
    PRESSTEP_KIND_7 = 7, // not built by any scene; a cutscene kind
    PRESSTEP_HAND_OFF = 8,
};

enum PresentationStepFlag : int32_t {
    PRESFLAG_CUTSCENE_ENDS = 0x1,  // ends when its cutscene has finished
    PRESFLAG_SKIP_ENDS = 0x2,      // ends on the skip input
    PRESFLAG_TIMER_ENDS = 0x8,     // ends when its timer passes the duration
    PRESFLAG_REPLAY_OFFSIDE = 0x10,
    PRESFLAG_REPLAY_SET_PIECE = 0x20,
    PRESFLAG_REPLAY_HIGHLIGHT = 0x40,
    PRESFLAG_REPLAY_NEAR_MISS = 0x80,
    PRESFLAG_EVENT_OPTION = 0x100, // handed to the cutscene director; no early transition
    PRESFLAG_TRANSITION = 0x800,   // the step ends behind a covering transition
    PRESFLAG_SKIP_AFTER_DURATION = 0x1000,
    PRESFLAG_SKIP_AFTER_1S = 0x2000,
};

enum PresentationStepState {
    PRESSTATE_CUTSCENE_REQUESTED = 0,
    PRESSTATE_RUNNING_CUTSCENE = 1, // with its cutscene or replay
    PRESSTATE_RUNNING = 2,          // without a cutscene
    PRESSTATE_IDLE = 3,
};

// The enable switches.
enum PresentationSwitch {
    PRESSWITCH_MASTER = 0,
    PRESSWITCH_CUTSCENES = 1, // kinds 1, 4, 6, 7
    PRESSWITCH_REPLAYS = 2,   // kind 2
    PRESSWITCH_PAUSES = 3,    // kind 3
};

// What a scene does to the match phase when it ends.
enum PresentationEndTransition {
    PRESEND_NONE = 0,
    PRESEND_TO_IDLE = 1, // match-phase transition 2
    PRESEND_ADVANCE = 2, // match-phase transition 3
};

// Events the director hands the cutscene director.
enum PresentationEvent {
    PRESEVENT_LINE_UP = 5,
    PRESEVENT_WINNER_HUMAN = 11,
    PRESEVENT_WINNER_CPU = 12,
    PRESEVENT_SHOOTOUT_GOAL = 13,
    PRESEVENT_SHOOTOUT_WON = 15,
    PRESEVENT_FOUL = 16,
    PRESEVENT_OFFSIDE = 17,
    PRESEVENT_AFTER_FOUL = 18,
    PRESEVENT_SUBSTITUTION = 19,
    PRESEVENT_GOAL = 31,
    PRESEVENT_INTERVAL = 35,
};

// The line-up at match start runs as the intro step (which starts the
// cutscene) and four parts that follow while that cutscene plays; each
// step's overlay tag tells the HUD what to show over it.
constexpr int PRESSTEP_LINE_UP_PART = PRESSTEP_KIND_4;
enum PresentationLineUpTag {
    PRESTAG_NONE = 0,
    PRESTAG_TITLE = 1,       // the match title slides in
    PRESTAG_SHEET = 2,       // the team sheet of the side shown
    PRESTAG_SHEET_AWAY = 3,  // the away side's team sheet
    PRESTAG_PITCH = 4,       // the side's men on the pitch view
    PRESTAG_PITCH_ALONE = 5, // the pitch view without the sheet's frame
};
// How long each part before the last runs (the last runs to the cutscene's end).
constexpr int PRESENTATION_LINE_UP_TITLE_MS = 1500;
constexpr int PRESENTATION_LINE_UP_SHEET_MS = 1500;
constexpr int PRESENTATION_LINE_UP_PITCH_MS = 1000;
constexpr int PRESENTATION_LINE_UP_AWAY_MS = 1000;

// The camera preset the director forces while a step runs without a cutscene.
constexpr int PRESENTATION_CAMERA_PRESET = 28;

// One timed step of a scene: seven words.
struct PresentationStep {
    int32_t kind;
    int32_t event;
    int32_t cue;
    int32_t flags;
    int32_t durationMs;
    int32_t secondMs;
    int32_t tag;
};
static_assert(sizeof(PresentationStep) == 28, "seven words");

struct MatchPadRecord;
typedef void (*PresentationInputHandler)(const MatchPadRecord *record);

struct PresentationSceneRecord {
    int32_t stepCount;
    PresentationStep steps[PRESENTATION_MAX_STEPS];
    PresentationInputHandler inputHandler;
    int32_t periodAdvance;
    int32_t endTransition; // PresentationEndTransition
    int32_t marks[PRESENTATION_MAX_MARKS];
    int32_t markCount;
};

// The game shell's side of the hand-off, installed at start-up: the game
// state (2 match running), entering the in-game team management, resetting
// both sides' management state and re-sorting a side's list. With none
// installed the game counts as running and the calls do nothing.
struct PresentationShellHooks {
    int (*gameState)();
    void (*enterTeamManagement)();
    void (*resetManagementSides)();
    void (*sortAvailable)(int side, int apply);
};
void Presentation_SetShellHooks(const PresentationShellHooks *hooks);

// ---- lifecycle and frame ----------------------------------------------------
// At every match start and restart: the CPU-only flag, every scene built,
// the switch table, all four enable switches on, inputs, timers, flags and
// latches cleared, scene 20 and step state 3.
void Presentation_Init();
// The per-frame step: a pending abort, the abort input, the scene choice at
// a latched stoppage, the end test and the step upkeep; then the timers.
void Presentation_Update();
// Every frame from the match handler: latches a just-entered stoppage.
void Presentation_LatchStoppage();
// A controller's action record (from the pad input): the scene's input
// handler, or the skip (words 24, 26) and, in scene 0, the abort (word 29).
void Presentation_HandlePadInput(const MatchPadRecord *record, int port);
// which: PresentationSwitch; value 0 or 1.
void Presentation_SetEnabled(int which, int value);
int Presentation_IsEnabled(int which);
// From the substitutions: how many plain ones were just made; stored and,
// unless scene 7, 10 or 11 runs, marked pending (none made marks nothing).
void Presentation_NoteSubstitutions(int count);
int Presentation_GetSubstitutionCount();
int Presentation_AreSubstitutionsPending();
// The logic tick's men check while switch 3 is on: men in a presentation
// animation with a play class are set to recover.
void Presentation_InterruptMenAnimations();
// The game shell's covering transition, as a 0x280a pause step starts it.
void Presentation_StartDefaultTransition();

// ---- the scene machinery ----------------------------------------------------
// The scene a stoppage gives: by the previous match state (0 idle, 3 in
// play, 5 after a scenario start), the period and the referee's last code.
int Presentation_SceneFor(int prevState, int period, int code);
// Chooses the scene for this stoppage and starts it.
void Presentation_ChooseScene();
// Starts `scene` at its first step (20: none).
void Presentation_StartScene(int scene);
void Presentation_AdvanceStep();
void Presentation_StartStep();
void Presentation_StartStepTransition();
void Presentation_UpdateStep();
int Presentation_IsStepDone();
void Presentation_EndScene();
// The scene builders.
void Presentation_BuildMatchStartScene();
void Presentation_BuildScenes();
void Presentation_BuildExtraTimeScenes();
void Presentation_BuildMatchDecidedScene();
void Presentation_BuildMatchOverScene();
void Presentation_BuildShootoutWonScene();
void Presentation_BuildSubstitutionScene(int hadSteps);
// A built scene (null outside 0..19).
const PresentationSceneRecord *Presentation_GetSceneRecord(int scene);

// ---- queries ------------------------------------------------------------------
int Presentation_GetScene();
int Presentation_IsSceneRunning();
int Presentation_GetStepIndex();
int Presentation_GetStepState();
int Presentation_GetStepKind();
int Presentation_GetStepTag();
int Presentation_StepHasEvent();
int Presentation_IsStepEvent2();
// 1 in step state 2 (a step running without a cutscene).
int Presentation_IsStepRunning();
// The four update switches of a step kind: whole tick, logic, per-man
// actions, presentation men check.
int Presentation_GetKindTickSwitch(int kind);
int Presentation_GetKindLogicSwitch(int kind);
int Presentation_GetKindActionsSwitch(int kind);
int Presentation_GetKindMenSwitch(int kind);
// 1 for scenes 8, 9 and 15.
int Presentation_IsStatsScene();
int Presentation_GetStatsShown();
void Presentation_SetStatsShown(int shown);
int Presentation_GetMarkIndex();
int Presentation_GetOverlayMode();
int Presentation_GetStepTimerMs();
int Presentation_GetPreviousCamera();

// From the environment's opaque pass: the HUD's ball-landing marker while
// the HUD is up, then the offside line of an offside-check replay.
void Presentation_RenderPitchOverlays();

// ---- ball gravity -------------------------------------------------------------
// Gravity back to 10.34 and the per-frame value, (dt x 0.71428573)^2 x g,
// recomputed from the frame time of that moment. ResetB from the match
// handler, Reset when a cutscene begins.
void Gravity_Reset();
void Gravity_ResetB();
float Gravity_Get();
// The per-frame value as last recomputed.
float Gravity_GetPerFrame();
