// The computer's on-ball option evaluation. When a man is about to play a
// ball coming to him, it walks the predicted ball path over the span of
// contact times of the option animations, tests for every path sample and
// every admissible animation whether the animation's contact point meets the
// ball, keeps the best candidate, and builds that candidate's kick into a
// scratch plan. The result is kept per man for the player AI's handlers.
// It also finds, every frame, where a high ball comes down to playing height
// (the entry point).
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

struct Footballer;
struct ShotAimTarget;

constexpr int ONBALL_ROWS = 82;
// The row animation that is the trap row.
constexpr int ONBALL_ANIM_TRAP = 805;
// The row animation that meets the ball straight behind (contact heading pi).
constexpr int ONBALL_ANIM_CONTACT_BEHIND = 813;
// The entry point is moved back along the path by this animation's travel.
constexpr int ONBALL_ANIM_ENTRY_SPACING = 590;
// The highest first contact of these animations is the entry height.
inline constexpr int ONBALL_ENTRY_HEIGHT_ANIMS[4] = {104, 166, 167, 168};
constexpr int ONBALL_TUNING_VALUES = 48;

// Row flag bits.
enum : int32_t {
    ONBALL_FLAG_CLASSES = 0x7,  // the kick classes the row serves
    ONBALL_FLAG_NO_CONTACT = 0x8, // may win without a confirmed contact
    ONBALL_FLAG_WEDGE = 0x10,   // dropped with a neighbour in the wedge ahead
    ONBALL_FLAG_PROP45 = 0x20,  // dropped while the current animation has property 45
    ONBALL_FLAG_ASKED = 0x100,  // dropped unless the caller allows it
};

// The row kind of a volley: its shots keep the volley power range.
constexpr int32_t ONBALL_ROW_VOLLEY = 2;
// The class of an animation that no row plays.
constexpr int32_t ONBALL_NO_CLASS = 3;

// One constant option row.
struct OnBallRow {
    int32_t anim; // logical animation id
    int32_t kind; // 0, 1 or ONBALL_ROW_VOLLEY: the kind of kick the animation plays
    float rate;   // playback rate
    int32_t level[4]; // L3, L4, L5, L6
    int32_t flags;
};

// What the frame-timing reset derives from the bank for one row.
struct OnBallRowData {
    int32_t anim;            // resolved animation, -1 when the bank lacks it
    int32_t framesToContact;
    float contactHeading;    // the ball's direction at the first contact
    Vector4 contactOffset;   // first contact point, for a 1.85 m man at heading 0
    float arrival[2];        // ball-arrival window (low, high)
    float kickWindow[2];     // kick window (low, high)
};

struct OnBallCandidate {
    int32_t found;
    int32_t anim;     // 1452 none
    float cost;       // squared contact miss; largest float when none
    float speedRatio; // ball speed at the sample / length of the row's contact offset
    int32_t framesSlack;
    float sampleTime;
    Vector4 ballPosition;
    Vector4 ballVelocity; // w: speed
    int32_t row;          // -1 none
    int32_t suitability;  // 0..2
    int32_t lowBall;
    int32_t fastBall;
    int32_t mirrored;
    float contactHeading;
};

// What a caller of the evaluation asks for.
struct OnBallRequest {
    int32_t unused;
    int32_t allowAsked; // rows with flag bit 8 may be chosen
    int32_t mode;       // 1 or 2
};

// One path sample of the evaluation.
struct OnBallSample {
    Vector4 position;
    Vector4 velocity;
    float time;  // in frames
    int32_t index; // the path point at or after the sample
};

// ---- lifecycle and tuning ----------------------------------------------------------

// Match start: tuning defaults, the reset below, the team stamps cleared.
void OnBallEval_Init();
// Every man's results and the per-frame values cleared; the row data
// rebuilt from the animation bank (at init and when the frame timing changes).
void OnBallEval_ResetFrame();
// The on-ball tuning value i (0..47), 0 for another index.
float OnBallEval_GetTuning(int i);
// Sets value i; another index is refused (1), 0 when set.
int OnBallEval_SetTuning(int i, float value);

// ---- the option table ------------------------------------------------------------------

const OnBallRow *OnBallEval_GetRow(int i);
const OnBallRowData *OnBallEval_GetRowData(int i);
// The span of the path search: earliest contact frame - 1 (not below 0)
// and latest + 1.
void OnBallEval_GetContactSpan(int *outEarliest, int *outLatest);
// The row that plays animation 805 (the low-ball trap), -1 when none.
int OnBallEval_GetTrapRow();
// The sample count of the last evaluation.
int OnBallEval_GetSampleCount();
// 1 for the resolved animation of any row.
int OnBallEval_IsOptionAnim(int animId);
// The class of an option animation: the kind of the first row that plays it,
// 3 when it is none of them.
int OnBallEval_GetAnimClass(int animId);
// The row kind of the first row whose flag word equals the value, 3 when none.
int OnBallEval_RowKindForFlags(int flags);

// ---- the evaluation ---------------------------------------------------------------------

// Evaluates the man against the predicted path and stores his results.
void OnBallEval_EvaluateMan(Footballer *f, const OnBallRequest *request);
// The best candidate of the man's last evaluation (the module keeps only
// the latest one).
const OnBallCandidate *OnBallEval_GetLastCandidate();

// Pieces of the evaluation.
// The levels (A, B, C, D) of the man's play option and place.
void OnBallEval_GetLevels(const Footballer *f, int out[4]);
// Sample i of n over the path from frame `earliest` to `latest`. 0 when
// the path is too short for it.
int OnBallEval_GetSample(int earliest, int latest, int n, int i, OnBallSample *out);
// Which rows may play: out[i] = 1 for an admissible row.
void OnBallEval_FilterRows(const Footballer *f, const OnBallRequest *request, int classMask, uint8_t out[ONBALL_ROWS]);
// 1 when a neighbour of either team stands in the wedge from the man toward
// the point.
int OnBallEval_WedgeOccupied(const Footballer *f, const Vector4 *toward);
// The contact heading toward the sample; *outBehind = 1 when he faces away.
float OnBallEval_Turn(const Footballer *f, const Vector4 *sample, int *outBehind);
// The angle windows of a row: 1 when it stays; *outMirrored when the kick
// goes to the other side of its heading.
int OnBallEval_ApplyWindows(const OnBallRowData *row, float kickDirection, float contactHeading, float ballFrom,
                            int *outMirrored);
// The contact test of a row for a man of height scale `scale` (height /
// 1.85) at `position`: *outCost the squared miss; 1 when the ball lies in reach.
int OnBallEval_TestContact(const OnBallRowData *row, const Vector4 *position, float contactHeading,
                           const Vector4 *sample, float scale, float *outCost);
// 1 when the candidate should replace the best.
int OnBallEval_KeepBetter(const OnBallCandidate *best, const OnBallCandidate *candidate);
// The suitability of a row for the levels.
int OnBallEval_Suitability(int row, const int levels[4]);
// Low and fast ball of a candidate for the man.
void OnBallEval_CheckLowBall(const Footballer *f, OnBallCandidate *c);
void OnBallEval_CheckFastBall(const Footballer *f, OnBallCandidate *c, int humanTeam);
// 1 when the path cuts the circle about the man's target point and the point
// is near him.
int OnBallEval_TargetPointFree(const Footballer *f);
// The evaluation's decision: no play, a play the man may not request yet
// (a human's low or fast ball, a pass's kick row), or a play to make now.
enum OnBallDecision { ONBALL_DECISION_NONE = 0, ONBALL_DECISION_WAIT = 1, ONBALL_DECISION_PLAY = 2 };
// The decision for the candidate.
int OnBallEval_Decide(const Footballer *f, const OnBallCandidate *c, int humanTeam);

// ---- per-man results ----------------------------------------------------------------------

int OnBallEval_GetDecision(const Footballer *f);
int OnBallEval_GetPlannedAnim(const Footballer *f);
void OnBallEval_ClearPlannedAnim(const Footballer *f);
float OnBallEval_GetPlannedRate(const Footballer *f);
int OnBallEval_GetMirrored(const Footballer *f);
float OnBallEval_GetContactHeading(const Footballer *f);
void OnBallEval_GetBallAtContact(const Footballer *f, Vector4 *out);
float OnBallEval_GetSampleTime(const Footballer *f);
int OnBallEval_GetFramesSlack(const Footballer *f);
int OnBallEval_GetLowBall(const Footballer *f);
int OnBallEval_GetFastBall(const Footballer *f);
void OnBallEval_GetTargetPoint(const Footballer *f, Vector4 *out);
int OnBallEval_GetManCounter(const Footballer *f);
void OnBallEval_DecrementManCounter(const Footballer *f);
void OnBallEval_SetTargetPoint(const Footballer *f, const Vector4 *point, int counter);
// The entry point, with the entry index as counter.
void OnBallEval_SetTargetToEntry(const Footballer *f);
// Stores the current milliseconds in time slot `index` (0..21); the slot's
// stamp, 0 for another index.
void OnBallEval_Stamp(int index);
uint64_t OnBallEval_GetStamp(int index);

// ---- the entry point ----------------------------------------------------------------------

// Finds where a ball in the air comes down to playing height; returns the
// entry flag.
int OnBallEval_FindEntryPoint();
void OnBallEval_GetEntryPoint(Vector4 *out);
int OnBallEval_HasEntryPoint();
int OnBallEval_GetEntryIndex();
float OnBallEval_GetEntryHeading();
void OnBallEval_ClearEntryFlag();
// The entry point's path index counts down each frame (not below 0).
void OnBallEval_DecrementEntryIndex();
// The frame's entry point for the action update: 1 with the point when there
// is one.
int OnBallEval_GetLandingPoint(Vector4 *out);
void OnBallEval_ResetLanding();
// 1 when the predicted path comes within tuning 0 of the point while its
// distance is still falling.
int OnBallEval_PathPassesNear(const Vector4 *point);
int OnBallEval_TargetPathNear();
int OnBallEval_ManPathNear(const Footballer *f);

// ---- pass state -----------------------------------------------------------------------------

void OnBallEval_SetPassState(int state);
int OnBallEval_GetPassState();
ManRef OnBallEval_GetPassReceiver();
// A pass whose power was settled (state 2) queues a settle for its receiver.
int OnBallEval_GetQueuedSettle(ManRef *out);
void OnBallEval_ClearQueuedSettle();

// ---- the kick plan ---------------------------------------------------------------------------

// The scratch plan of the evaluation, and a copy of it.
ActionPlan *OnBallEval_GetPlan();
void OnBallEval_CopyPlan(ActionPlan *out);
// The default kick by the man's play option into the plan: returns the class
// mask (1 pass, 2 shot, 4 far or human shot, 130 a shot at the post, 0 none);
// *outDistance the pass distance (0 without a pass).
int OnBallEval_BuildDefaultKick(Footballer *f, int mode, ActionPlan *plan, float *outDistance);
// The kick of the chosen candidate into the scratch plan.
void OnBallEval_BuildRowKick(Footballer *f, int classMask, const OnBallCandidate *c);
// The pass power or the shot aim of the row into the scratch plan.
void OnBallEval_RowKick(Footballer *f, int row, int classMask);
int OnBallEval_ActionKindForRow(int rowKind, int playOption);
// The post on the side of the man's action direction, and the direction to it.
void OnBallEval_PostTarget(ShotAimTarget *out, const Footballer *f);
// The direction from the row's contact point to the target.
float OnBallEval_DirectionFromContact(int row, const Footballer *f, const Vector4 *target);
// Keeps the plan's direction within 135 degrees of the man's heading, unless
// his animation has property 45 or he stands in a penalty area.
void OnBallEval_ClampShotDirection(const Footballer *f, ActionPlan *plan);
