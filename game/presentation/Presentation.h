// Stands in for the presentation director (scenes of timed steps at match
// stoppages) until it is built: it builds no scenes and never starts one by
// itself. Its update moves the match on after the referee's decisions: out
// of a stoppage after a short pause (the computer teams' substitutions and
// every queued one are made first), into the next period (ends swapped)
// after a period end, and to the end of the match at the final whistle. It keeps the scene and step it was told to run, the statistics
// shown flag, the substitutions it was told about and the last presentation
// request; every update switch of a step kind answers 1.
#pragma once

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

enum PresentationStepKind {
    PRESSTEP_CUTSCENE = 1,
    PRESSTEP_REPLAY = 2,
    PRESSTEP_PAUSE = 3,
    PRESSTEP_INTERVAL = 5,
    PRESSTEP_INTRO = 6,
    PRESSTEP_HAND_OFF = 8,
};

enum PresentationStepState {
    PRESSTATE_CUTSCENE_REQUESTED = 0,
    PRESSTATE_RUNNING_CUTSCENE = 1, // with its cutscene or replay
    PRESSTATE_RUNNING = 2,          // without a cutscene
    PRESSTATE_IDLE = 3,
};

// 1 while a presentation step runs without a cutscene.
int Presentation_IsStepRunning();
// The kind of the current step (0 when none has run).
int Presentation_GetStepKind();
// Starts a step of that kind, running without a cutscene.
void Presentation_StartStep(int kind);
// Ends the scene: no step runs, scene 20 (none).
void Presentation_EndScene();
// The scene 0 to 19 that runs; 20 none.
int Presentation_GetScene();
void Presentation_SetScene(int scene);

// A presentation request {kind, target, two values}.
struct PresentationRequest {
    int kind; // 0 when there has been none
    int target;
    int valueA;
    int valueB;
};
void Presentation_Request(int kind, int target, int valueA, int valueB);
// The last request.
const PresentationRequest *Presentation_GetRequest();

// How many plain substitutions were just made: stored and, unless scene 7,
// 10 or 11 runs, marked pending for the substitution scene.
void Presentation_NoteSubstitutions(int count);
int Presentation_GetSubstitutionCount();
int Presentation_AreSubstitutionsPending();

// Frames a stoppage lasts before the restart is set going.
int Presentation_GetStoppagePause();

// Per match: Init puts the director back to idle (scene 20, no step, the
// statistics not shown); InitMatchValues and InitFrameConstants its match
// values and frame-time constants. Per frame: Update, FrameStep; per tick:
// Tick.
void Presentation_Init();
void Presentation_Update();
void Presentation_InitMatchValues();
void Presentation_Tick();
void Presentation_FrameStep();
void Presentation_InitFrameConstants();
// The statistics screen's shown flag.
void Presentation_SetStatsShown(int shown);
// 1 while a statistics scene (8, 9 or 15) runs.
int Presentation_HasStatsRequest();
// 1 once the statistics screen has been shown for it.
int Presentation_IsStatsRequestServed();
// 1 while a statistics scene runs with its screen shown.
int Presentation_StatsMayShow();
// The update switch `kind` of the current step kind.
int Presentation_GetSwitch(int kind);
// The director's pause of a channel (0 or 1).
void Presentation_SetPause(int channel, int paused);
// The tick switch of the current step kind.
int Presentation_GetTickSwitch();

struct MatchPadRecord;
// A controller's raw record while a presentation scene shows in a stoppage;
// no scene reads controller input yet.
void Presentation_HandleInput(const MatchPadRecord *record, int port);
// From the environment's opaque pass: the on-pitch marker and the offside
// line; nothing is drawn yet.
void Presentation_RenderPitchOverlays();
