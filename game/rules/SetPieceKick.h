// Set-piece kick actions and the set-piece kick model: the chains the action
// executor plays for the set-piece codes, and the formulas from the restart
// kick's inputs (power, shape, direction) to the ball's kick parameters,
// shared by the kick itself and the computer's flight predictions.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct ActionChain;
struct ActionPlan;
struct Footballer;
struct KickParams;
struct SetPieceKick;

// The moves the set-piece builders play.
enum SetPieceKickMove {
    SETPIECEKICK_MOVE_STAND = 0,
    SETPIECEKICK_MOVE_WALK = 258,
    SETPIECEKICK_MOVE_SHORT_KICK = 967,
    SETPIECEKICK_MOVE_SHORT_KICK_LEFT = 957,
    SETPIECEKICK_MOVE_LOFTED_KICK = 896,
    SETPIECEKICK_MOVE_LOFTED_KICK_LEFT = 888,
    SETPIECEKICK_MOVE_BENT_KICK = 900,
    SETPIECEKICK_MOVE_BENT_KICK_LEFT = 897,
    SETPIECEKICK_MOVE_SPECIAL_CORNER = 1077,
    SETPIECEKICK_MOVE_SPECIAL_KICK = 1079,
    SETPIECEKICK_MOVE_KEEPER_BOUNCE = 1021,
    SETPIECEKICK_MOVE_THROW_READY = 1059,
    SETPIECEKICK_MOVE_THROW_TURN_RIGHT = 1064,
    SETPIECEKICK_MOVE_THROW_TURN_LEFT = 1065,
    SETPIECEKICK_MOVE_THROW_WALK = 1069,
    SETPIECEKICK_MOVE_PENALTY_READY = 1088,
    SETPIECEKICK_MOVE_RESTLESS_KEEPER = 1089,
    SETPIECEKICK_MOVE_RESTLESS_PENALTY_A = 1090,
    SETPIECEKICK_MOVE_RESTLESS_PENALTY_B = 1092,
    SETPIECEKICK_MOVE_RESTLESS_A = 1093,
    SETPIECEKICK_MOVE_RESTLESS_B = 1094,
    SETPIECEKICK_MOVE_RESTLESS_C = 1095,
    SETPIECEKICK_MOVE_SIDE_STEP_PREP = 1054,
    SETPIECEKICK_MOVE_SIDE_STEP_FROM = 1056,
    SETPIECEKICK_MOVE_WALK_FROM_A = 1098,
    SETPIECEKICK_MOVE_RUN_UP = 35,
    SETPIECEKICK_MOVE_RUN_UP_STEP = 10,
    SETPIECEKICK_MOVE_KICKOFF = 1058,
    SETPIECEKICK_MOVE_GOAL_KICK = 1087,
    SETPIECEKICK_MOVE_CORNER_PASS = 1081, // + 1 for the corner's other side
    SETPIECEKICK_MOVE_PENALTY_SOFT_A = 1081,
    SETPIECEKICK_MOVE_PENALTY_SOFT_B = 1082,
    SETPIECEKICK_MOVE_PENALTY_HARD_A = 1083,
    SETPIECEKICK_MOVE_PENALTY_HARD_B = 1084,
    SETPIECEKICK_MOVE_THROW_RUN = 1060,
    SETPIECEKICK_MOVE_THROW = 1062,
    SETPIECEKICK_MOVE_THROW_AFTER_RUN = 1063,
    SETPIECEKICK_MOVE_KEEPER_STEP = 1044,
    SETPIECEKICK_MOVE_KEEPER_DROP_KICK = 1045,
    SETPIECEKICK_MOVE_KEEPER_DROP_KICK_SHORT = 1046,
    SETPIECEKICK_MOVE_KEEPER_THROW_SHORT = 1047,
    SETPIECEKICK_MOVE_KEEPER_OVERARM = 1048,
    SETPIECEKICK_MOVE_KEEPER_OVERARM_SHORT = 1049,
    SETPIECEKICK_MOVE_KEEPER_LONG_THROW_SHORT = 1050,
    SETPIECEKICK_MOVE_KEEPER_UNDERARM = 1051,
    SETPIECEKICK_MOVE_KEEPER_LONG_THROW = 1052,
    SETPIECEKICK_MOVE_KEEPER_PUT_DOWN = 1053,
};
// The taker's animations the walk to the ball starts from.
constexpr int SETPIECEKICK_ANIM_WALK_FROM_A = 607;
constexpr int SETPIECEKICK_ANIM_WALK_FROM_B = 608;

// A penalty kick reaches the ball no sooner than this many frames.
constexpr int SETPIECEKICK_PENALTY_MIN_CONTACT_FRAMES = 23;
// The keeper's room in front of him: |x| less the line this far from the
// centre.
constexpr float SETPIECEKICK_KEEPER_ROOM_LINE = 35.83f;

// The power and loft tables of the kick model.
enum SetPieceKickTable {
    SETPIECEKICK_TABLE_FREE_KICK = 0,
    SETPIECEKICK_TABLE_CORNER = 1,
    SETPIECEKICK_TABLE_GOAL_KICK = 2,
    SETPIECEKICK_TABLE_PENALTY = 3, // as the free-kick table
    SETPIECEKICK_TABLE_THROW = 4,
};

// Indices of the set-piece tweak block the model reads.
enum SetPieceKickTweak {
    SPK_TWEAK_CPU_POWER_BASE = 0,
    SPK_TWEAK_CPU_POWER_SPAN_BEST = 1,
    SPK_TWEAK_CPU_POWER_SPAN_WORST = 2,
    SPK_TWEAK_FK_ELEVATION_0 = 3,
    SPK_TWEAK_FK_ELEVATION_1 = 4,
    SPK_TWEAK_FK_POWER_LOFT_0 = 5,
    SPK_TWEAK_FK_POWER_LOFT_1 = 6,
    SPK_TWEAK_FK_MIN_ELEVATION = 7,
    SPK_TWEAK_BEND_SCALE = 9,
    SPK_TWEAK_BEND_WORST = 10,
    SPK_TWEAK_BEND_WEAK_SIDE = 12,
    SPK_TWEAK_POWER_ATTR_BEST = 13,
    SPK_TWEAK_POWER_ATTR_WORST = 14,
    SPK_TWEAK_BEND_ATTR_BEST = 15,
    SPK_TWEAK_BEND_ATTR_WORST = 16,
    SPK_TWEAK_RUN_UP_OFFSET = 21,
    SPK_TWEAK_SHOT_TOPSPIN_0 = 23,
    SPK_TWEAK_SHOT_TOPSPIN_100 = 24,
    SPK_TWEAK_TOPSPIN = 25,
    SPK_TWEAK_CORNER_POWER_BASE = 26,
    SPK_TWEAK_CORNER_POWER_SPAN = 27,
    SPK_TWEAK_CORNER_ELEVATION_0 = 28,
    SPK_TWEAK_CORNER_ELEVATION_1 = 29,
    SPK_TWEAK_CORNER_POWER_LOFT_0 = 30,
    SPK_TWEAK_CORNER_POWER_LOFT_1 = 31,
    SPK_TWEAK_CORNER_MIN_ELEVATION = 32,
    SPK_TWEAK_SHORT_THROW_POWER = 37,
    SPK_TWEAK_SHORT_THROW_ELEVATION = 38,
    SPK_TWEAK_LONG_THROW_POWER_BASE = 39,
    SPK_TWEAK_LONG_THROW_POWER_SPAN = 40,
    SPK_TWEAK_LONG_THROW_ELEVATION = 41,
    SPK_TWEAK_LONG_THROW_RUN_UP = 42,
    SPK_TWEAK_GOAL_KICK_POWER_SPAN = 43,
};

// Shot-style topspin answer of SetPieceKick_Topspin.
constexpr int SETPIECEKICK_SHOT_STYLE = 1;
// The one player whose world-database key earns the special run-up.
constexpr int32_t SETPIECEKICK_SPECIAL_PLAYER_KEY = 197736;

// Action builders for the executor's set-piece codes. The kick (codes 246
// and 254) gives the taker the ball, builds the chain of the restart's kick
// kind with its kick parameters, kick class, action kind and flag word, and
// for goal kicks, corners and free kicks aligns it so the contact meets the
// ball spot. A kind above 15 builds nothing.
void SetPieceKick_SideStep(Footballer *f, ActionPlan *plan);
void SetPieceKick_Stand(ActionPlan *plan);
void SetPieceKick_PenaltyReady(ActionPlan *plan);
void SetPieceKick_Kick(ActionPlan *plan);
void SetPieceKick_ThrowerTurn(ActionChain *chain);
void SetPieceKick_ThrowRunUp(ActionChain *chain);
void SetPieceKick_KeeperBounce(ActionChain *chain);
void SetPieceKick_Restless(ActionPlan *plan);
void SetPieceKick_WalkToBall(ActionChain *chain);

// The kick model. p: power input 0..1; loftFraction: (loft input + 0.2) / 1.2.
void SetPieceKick_PowerAndElevation(float p, float loftFraction, int table, float *outPower, float *outElevation);
void SetPieceKick_Power(float *outPower, const Footballer *kicker, float p);
void SetPieceKick_Sidespin(float bend, const Footballer *kicker, float *outSidespin);
void SetPieceKick_BendToSidespin(float bend, float *outSidespin);
// SETPIECEKICK_SHOT_STYLE for the shot-style kinds (5, 10), else 0.
int SetPieceKick_Topspin(float *outTopspin);
void SetPieceKick_Jitter(const Footballer *kicker, KickParams *kick);
void SetPieceKick_BuildKickParams(ActionPlan *plan);
// A prediction from the restart kick parameters, without attributes.
int SetPieceKick_BuildFromState(KickParams *out);
// Table of a kind for predictions: corner for 2, 4, 5; throw for 6, 7;
// penalty for 11; free kick otherwise.
int SetPieceKick_TableOfKind(int kind);

// Trials: the loft fraction goes in as input = fraction x 1.2 - 0.2.
void SetPieceKick_StoreTrial(int kind, float power, float loftFraction, float bend, float direction);
void SetPieceKick_WriteKickRequest(int kind, float power, float loftFraction, float bend, float direction,
                                   SetPieceKick *out);
void SetPieceKick_ReadKickRequest(float *outPower, float *outLoftFraction, float *outBend, float *outDirection);

// The taker gets the ball (restart types 1-8) unless he holds it; at a
// throw-in and the keeper's ball in hands the contact is armed as well.
void SetPieceKick_GiveTakerTheBall(int arm);
// Where the thrower stands so that his throw's release lies over the ball:
// behind his own position along the heading, or (faceInward) along the
// line's inward normal. Height 0.
void SetPieceKick_PlaceThrower(int faceInward, Vector4 *outPoint);
// Turns the chain to the kick's heading (the kick's direction plus the
// contact angle offset) and targets its start so the contact falls on the
// ball spot.
void SetPieceKick_AlignKick(ActionChain *chain, float direction);
// A penalty chain that reaches the ball in fewer than 23 frames has its
// last move slowed so the contact falls on frame 23. The contact frames.
int SetPieceKick_SlowPenaltyChain(ActionChain *chain, float height);

// The lofted kick's move and its contact angle offset: the special
// player's own run-up (corner or other kick, -60 degrees), else the plain
// lofted kick at -45 degrees (right foot; the caller mirrors).
int SetPieceKick_SpecialRunUp(const Footballer *taker, float *outOffset);
// The kick move for power p and bend b; sets the contact angle offset.
int SetPieceKick_ChooseKickMove(float p, float b);
void SetPieceKick_Init();
float SetPieceKick_GetContactAngleOffset();
void SetPieceKick_SetContactAngleOffset(float radians);
