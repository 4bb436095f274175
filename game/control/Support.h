// Support positions and the ball into space.
//
// Every side a human plays (with one controller port, or three or more) gets
// up to two support men each frame: computer-controlled team-mates given a
// spot to run to. While the side holds the ball the spots lie a few metres
// behind the holder, one either side; otherwise the support man is the
// team-mate best placed to reach the ball and his spot is where the ball
// will be. The records are rebuilt in the rules step of every tick and read
// during the next frame's logic.
//
// The module also picks the ball-into-space target of a computer holder (one
// of five fixed points in the attacking third) and owns four debug overlays.
#pragma once
#include "Core/math/MathFunctions.h"

struct Footballer;
struct FontRecord;

// One support record (two per side).
struct SupportRecord {
    Vector4 basePoint;   // the holder, or the ball 18 frames ahead (y 0.2)
    Vector4 aimPoint;    // where the overlay points: the spot or a ball path point
    Vector4 manPosition; // the support man when chosen (y 0.2)
    Vector4 spot;        // his move target (y 0.2)
    int slot;            // 0..10, -1 when none
    float distance;      // metres when chosen; SUPPORT_NO_DISTANCE when none
    int active;          // 1 when the record holds a support man this frame
};

constexpr int SUPPORT_RECORDS = 2;
constexpr float SUPPORT_NO_DISTANCE = 10000.0f;
// The ball path point the spots of the side without the ball start from.
constexpr int SUPPORT_BALL_AHEAD_FRAMES = 18;
constexpr int SUPPORT_BALL_INTO_SPACE_CANDIDATES = 5;

// Per frame, last in the rules step: rebuilds every record.
void Support_UpdateGrid();
// 1 when one of the side's two active records holds that slot.
int Support_IsSupporter(int team, int slot);
// Record 0's slot when it is active, else record 1's; -1 when neither is.
int Support_IsSupporterSlot(int team);
// 1 and the spot of the side's nearer active record when that record's man
// is this man; else 0 (the spot untouched).
int Support_GetSpotForMan(const Footballer *man, Vector4 *outSpot);
// Both records of the side emptied.
void Support_ClearTeam(int team);
// The side's record (0 or 1); null out of range.
const SupportRecord *Support_GetRecord(int team, int index);

// The index into the predicted ball path a man going to meet the ball aims
// at: 1 at the ball, "Opposition Home Future Frames" at "Auto Home Radius"
// metres or more; always within the path.
int Support_HomeFrameIndex(const Footballer *man);

// The point a computer holder can play the ball into; false when a condition
// fails or no candidate scores above -1.
bool Support_BallIntoSpaceTarget(Vector4 *outPoint);
// Candidate c (0..4) of the table for an attack sign (+1 or -1).
Vector4 Support_BallIntoSpaceCandidate(int c, int attackSign);

// Searches (slots 1..10; the keeper never). `man` may be null.
void Support_FindNearestMate(int team, const Vector4 *point, const Footballer *man, int *outFound, int *outSlot,
                             float *outDistance);
// Returns the winner's unweighted intercept index, 100000 when nobody.
int Support_FindFirstInterceptor(int team, int *outFound, int *outSlot, float *outBallDistance);
// Smallest squared ground distance from any of the side's men (active, other
// than `except`, the keeper included) to the point; 1e30 when none.
float Support_NearestMateSq(int team, const Vector4 *point, const Footballer *except);

// Debug overlays, each drawn by the match render behind its switch.
void Support_DrawDebug();
void Support_DrawBallIntoSpace();
void Support_DrawFormationRadar();
void Support_DrawAttackDefendLines();
// The overlays' text font; without it the radar draws nothing.
struct SupportDrawHooks {
    const FontRecord *(*font)(int index);
};
void Support_SetDrawHooks(const SupportDrawHooks *hooks);

// Match init list entries: nothing to set up (the records are rebuilt every
// frame).
void Support_Init();
void Support_InitHook();
