// The set-piece side of the keeper's penalty dive: takes the dive the
// keeper chose, works out where his hands meet the ball and when the ball
// gets there, builds the dive's chain so that its contact falls on the
// ball, and asks the computer kick executor for a kick toward that point.
// One set-up is held from its hand-over until it is released.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionChain;
struct KickParams;

// What the keeper's side hands over (copied whole).
struct PenaltyDiveSetUp {
    int32_t attackSign;  // of the kicking team
    int32_t kickingTeam;
    int32_t takerSlot;
    int32_t diveAnim;
    int32_t shotZone;    // 0..8
    Vector4 ballSpot;
    Vector4 crossing;    // predicted crossing of the goal line
};

// The requested id of the dive entry.
constexpr int PENALTYDIVE_REQUEST_DIVE = 1182;
// The goal line the shot is followed to.
constexpr float PENALTYDIVE_GOAL_LINE_X = 52.46f;
// The keeper meets the ball this far in front of him, plus the contact
// offset's own x.
constexpr float PENALTYDIVE_REACH_FORWARD = 0.4f;
// The kick request: its start power, its builder, bend, loft, reduction.
constexpr float PENALTYDIVE_KICK_START_POWER = 0.75f;
constexpr int PENALTYDIVE_KICK_BUILDER = 3;
constexpr float PENALTYDIVE_KICK_BEND = 0.0f;
constexpr float PENALTYDIVE_KICK_LOFT = 0.0f;
constexpr float PENALTYDIVE_KICK_REDUCTION = 1.0f;
// The height of the man the keyed saves were measured for.
constexpr float PENALTYDIVE_MEASURED_HEIGHT = 1.85f;

// Match start: nothing held, no kick requested, zone input 0. DeInit is
// the matching release and changes nothing else.
void PenaltyDive_Init();
void PenaltyDive_DeInit();
// Takes the chosen dive: its contact point, and (once per held set-up) the
// kick request. Ignored while a set-up is held.
void PenaltyDive_SetUp(const PenaltyDiveSetUp *setUp);
// The contact point of a dive for the keeper of `keeperTeam` (height in
// metres; farSide for shot zones 3-5) and the crossing point; also stores
// the local contact, the contact offset and the mirroring it implies.
void PenaltyDive_ComputeContact(int keeperTeam, int animId, float height, int farSide, const Vector4 *crossing,
                                Vector4 *outContact);
// Where the shared predicted ball path first passes x = X: the point, the
// time (milliseconds; point i counts i frames, point 0 one frame) and the
// speed there. Without a crossing: 0, one frame, speed 0, point untouched.
int PenaltyDive_FindCrossing(float x, Vector4 *outPoint, int32_t *outTime, float *outSpeed);
// Predicts the kick from the ball (overwriting the shared path) and finds
// where it crosses the goal line of the attacked end.
int PenaltyDive_PredictGoalCrossing(int attackSign, const KickParams *kick, const Vector4 *ball, Vector4 *outPoint);
// The dive's timing: when the real ball reaches the contact x and its
// speed there, and the dive's frame count so its contact falls then. A
// dive without a contact keeps its own frame count.
void PenaltyDive_PrepareTiming();
// Nothing while the pending flag is clear, which is always.
void PenaltyDive_StartPending();
// 0 while the start delay is not below `elapsedMs`; otherwise the chain is
// the dive fitted to the contact, and 1.
int PenaltyDive_BuildChain(int32_t elapsedMs, ActionChain *chain);
// The contact point and the ball's speed at the crossing.
void PenaltyDive_GetContact(Vector4 *outContact, float *outSpeed);
// The zone input and the zone-stays flag (both always 0).
void PenaltyDive_GetZoneInput(int32_t *outInput, int32_t *outStays);
// Drops a held set-up and cancels its kick request.
void PenaltyDive_Release();
// The per-frame slot in the AI update (nothing to do).
void PenaltyDive_Update();

// Inspection for tests.
struct PenaltyDiveView {
    int32_t held, kickRequested, farSide, keyed, mirrored;
    float keeperHeight;
    int32_t frameCount, startDelay, totalFrames;
    float ballSpeed, contactX;
    Vector4 contact, kickOrigin, localContact, contactOffset;
    PenaltyDiveSetUp setUp;
};
void PenaltyDive_GetView(PenaltyDiveView *out);
