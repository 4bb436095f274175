// The power kick: to a team-mate chosen by distance rather than by the pass
// fans, its length set by the bar and a receiver found near that length. It
// fills a kick and records the receiver for the possession code.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

struct ActionPlan;
struct BallState;
struct Footballer;
struct KickMateGeometry;
struct KickParams;

// The power kick's module values by index.
enum PowerKickValue {
    POWERKICK_REACH = 0,          // 65 m: length at full power, upper clamp
    POWERKICK_MINIMUM,            // 5 m: lower clamp, nearest mate
    POWERKICK_CONE_A_WIDTH,       // 30 degrees (radians)
    POWERKICK_CONE_A_REACH,       // 65 m
    POWERKICK_CONE_B_WIDTH,       // 75 degrees (radians)
    POWERKICK_CONE_B_REACH,       // 35 m
    POWERKICK_TOLERANCE,          // 20 m off the wanted length
    POWERKICK_SNAP,               // 5 m: a receiver this near sets the length
    POWERKICK_KEEPER_FACTOR,      // 0.8
    POWERKICK_LEAD_STEP,          // 0.1
    POWERKICK_LEAD_LIMIT,         // 5 m
    POWERKICK_OWN_BOX,            // 10 m
    POWERKICK_POST_ARC,           // 5.72 m
    POWERKICK_SHORT_KICK,         // 15 m
    POWERKICK_SHORT_POWER,        // 0.7
    POWERKICK_SMALL_TURN,         // 0.005
    POWERKICK_VALUES,
};

void PowerKick_Init();

// Value i; 0 for another index. The setter refuses other indices (1) and
// recomputes the cone-reach ratios.
float PowerKick_GetTuning(int i);
int PowerKick_SetTuning(int i, float value);
float PowerKick_GetReach();
// Ratio 0: cone B's reach over the reach (35/65); ratio 1: 25/65. 0 for a
// nil reach or another index.
float PowerKick_GetConeRatio(int i);

// After the power kick's chain fitted: the pass to its receiver starts, or
// the pass state is cleared without one. The queued form for the brain.
void PowerKick_StartPass(Footballer *f);
void PowerKick_QueuePass(Footballer *f);
// The kept receiver of the last power kick (slot -1 none).
ManRef PowerKick_GetReceiver();
ManRef PowerKick_GetKicker();
// The length (metres) the last power kick was struck for.
float PowerKick_GetLength();
// Keeps the kicker, receiver and length of the power kick just struck.
void PowerKick_SetLastKick(ManRef kicker, ManRef receiver, float length);
// The compass sector the power kick goes along.
int PowerKick_KickSector(Footballer *f);
// The lead (metres, 1..6) of a receiver ahead of the kicker for a variant.
int PowerKick_Lead(const Vector4 *kicker, const Vector4 *receiver, int attackSign, int variant);
// The small turn value when the pushed direction lies more than five
// sectors off the facing; else `value`.
float PowerKick_StickTurnValue(const Footballer *f, float value);
// Debug drawing of the two cones round the man on the ball.
void PowerKick_DrawCones();

// Shared with the restart kicks.
// -1 for a man attacking toward negative x, else 1.
int PowerKick_AttackSign(const Footballer *f);
// A kick table variant drawn at random (0..2).
int PowerKick_RandomVariant();
// The kick's foot, the flip of its offset and sidespin by foot, and its
// direction set to `direction` plus (with keepOffset) the flipped offset.
void PowerKick_FootAndFlip(KickParams *k, const Footballer *f, float direction, int keepOffset, int *outFoot,
                           int *outCross);
