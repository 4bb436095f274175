// Reach planning: where on the predicted ball path a computer man can first
// be, by which run and how fast, stored in his player-AI record: the reach
// tests, the path search, the line crossings and the planners built on them.
#pragma once
#include <climits>
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/ai/PlayerAI.h"

struct Footballer;
struct Man;
struct ChainMeasure;

// One run or sprint animation as the man plays it: its distance, its time
// (animation ms) divided by his rate, speed (m/s) and speed squared.
struct PlayerAIMoveLeg {
    float distance;
    float time;
    float speed;
    float speedSq;
};

// A snapshot of a man taken for one reach test.
struct ManMotion {
    Footballer *man;
    Man *body;
    int anim;
    int airborne;    // animation property 9 or 11
    int flag3;       // animation property 3
    int canStartNow;
    Vector4 start;   // where he starts his run
    float startHeading;
    float startDelay; // ms of his current animation left when he cannot start now
    float contactTime; // ms, of the reference measure
    int contactFrames;
    PlayerAIMoveLeg sprint;
    PlayerAIMoveLeg run;
    float frameMs;
};

// The snapshot against a reference measure (the run or sprint measure).
void PlayerAI_BuildMotion(ManMotion *out, Footballer *man, const ChainMeasure *reference);

// Time-fitted scales for covering a squared distance in a time (ms). Run:
// 2 or 0; a null motion takes the run metrics with a top speed of 5.5 m/s.
// Sprint: 1 or 0, never for required speeds below 4.5 m/s.
int PlayerAI_FitRunScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion);
int PlayerAI_FitSprintScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion);

// What the point reach test tries, and how the man reaches the point.
enum PlayerAIReachTry { PLAYERAI_TRY_RUN = 0, PLAYERAI_TRY_SPRINT = 1, PLAYERAI_TRY_EITHER = 2 };
enum PlayerAIReachResult { PLAYERAI_REACH_NONE = 0, PLAYERAI_REACH_RUN = 2, PLAYERAI_REACH_SPRINT = 3 };

// The point reach test for path index `index`: how he reaches it.
// PLAYERAI_TRY_EITHER tries a sprint, then a run. Outputs (may be null): the move scales and where his approach ends.
int PlayerAI_CanReachIndex(Footballer *man, int index, const ManMotion *motion, int kind, PlayerAIMoveScales *outScales,
                           Vector4 *outArrival);

constexpr int PLAYERAI_NO_INDEX = INT_MAX;

struct PathSearch {
    int found;
    int result; // the reach test's answer for the index (2 or 3)
    int index;  // PLAYERAI_NO_INDEX when not found
    Vector4 point;
    PlayerAIMoveScales scales;
    Vector4 arrival;
};
// The first reachable path index from `firstIndex` in steps of `step`,
// refined back by halving; not found leaves the man's own position.
void PlayerAI_SearchPath(PathSearch *out, Footballer *man, const ManMotion *motion, int step, int firstIndex);

// Where the path crosses one of the man's lines (his z line or his x line).
struct PathCrossing {
    int found;
    Vector4 point;
    Vector4 step;  // path point minus the previous one
    int index;
    float time;    // ms
    int approachFound;
    Vector4 approachPoint;
    int approachIndex;
    int lateral;   // the measure's contact offset x is not negative
};
// [0] his z line, [1] his x line.
void PlayerAI_FindCrossings(Footballer *man, PathCrossing out[2]);
// The crossing to plan by: 1 the z-line one (crossing flag 1), 0 the x-line
// one (flag 0), -1 none.
int PlayerAI_ChooseCrossing(const PathCrossing crossings[2]);

// Whether the man turns toward the point (the turn measured from `heading`)
// and runs there within `frames` frames.
int PlayerAI_CanTurnAndRun(const ManMotion *motion, float heading, const Vector4 *point, int frames);
// The stored crossing plan (plan kind 5): 1 when stored.
int PlayerAI_PlanByCrossing(Footballer *man, PlayerAIRecord *record, const PathCrossing *crossing, int crossingFlag);

// The ball's velocity and headings at the record's reach index; the approach
// heading runs from `from` to the reach point.
void PlayerAI_SetReachHeadings(PlayerAIRecord *record, const Vector4 *from);

struct ContactEntry;
struct ContactWindows;

// An approach built from one contact-window entry: where the man must stand
// so that the approach animation of the entry's band meets the ball there.
struct PlayerAIApproach {
    int found;
    float entryTime; // ms
    int entryIndex;
    Vector4 entryPosition;
    Vector4 approachPoint;
    int startIndex;  // entry index minus the animation's contact frames
    float startTime; // ms
    int lateral;     // the animation's contact offset x is not negative
    int crossingFlag;
};
void PlayerAI_BuildApproach(PlayerAIApproach *out, Footballer *man, const ContactEntry *entry);
// The stored approach plan (plan kind 11): 1 when stored.
int PlayerAI_PlanByApproach(Footballer *man, PlayerAIRecord *record, const PlayerAIApproach *approach);
// The stored search plan for one path index: 1 when he reaches it.
int PlayerAI_PlanBySearchAt(Footballer *man, PlayerAIRecord *record, int index);
// How a candidate approach is stored as a plan.
enum PlayerAIPlanBy { PLAYERAI_PLAN_BY_APPROACH = 0, PLAYERAI_PLAN_BY_CROSSING = 1, PLAYERAI_PLAN_BY_SEARCH = 2 };
// The window planner over window range w: the preference pairs of the order
// (1: by window, else the plain order), each entry planned by the kind. 1 when stored; the
// record's height class is then the entry's band.
int PlayerAI_PlanFromCandidates(int w, Footballer *man, const ContactWindows *windows, PlayerAIRecord *record,
                                int kind, int order);
// The paired walk over the man's two windows records: 1 when stored.
int PlayerAI_PlanPaired(Footballer *man, PlayerAIRecord *record, const ContactWindows *first,
                        const ContactWindows *second);

// The chase planner (brain states 2, 4, 256, 1024, 2048): 1 when the record
// now holds a reach plan.
int PlayerAI_PlanChase(Footballer *man, PlayerAIRecord *record);
// The first-touch variant (brain state 16) at the given path step: a
// crossing plan, an approach plan, or nothing (a search plan from the second
// windows record also answers the approach plan).
constexpr int PLAYERAI_FIRST_TOUCH_NONE = 2;
int PlayerAI_PlanFirstTouch(Footballer *man, PlayerAIRecord *record, int step);
// The receiver planner (brain state 1): 1 when the record now holds a reach
// plan; a receiver who cannot reach the ball gets plan kind 17.
int PlayerAI_PlanReceive(PlayerAIRecord *record, Footballer *man);
// The stored search plan from `firstIndex` in steps of `step`: 1 when found.
int PlayerAI_PlanBySearch(Footballer *man, PlayerAIRecord *record, int step, int firstIndex);
