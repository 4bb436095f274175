// The footballers' action blocks: one per man (2 teams x 11). Requesters post
// a code into the request slot or the action slot; the executor takes what
// its start rule allows and plays it. One-shot codes are dropped at every
// frame start unless posted again.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"

#include <cstdint>

// What a footballer is asked to do. Codes below ACTION_FIRST_DIRECT are
// requests, checked against the man's situation before they may start (and
// converted between their normal and first-time forms there); the rest are
// posted straight as actions. A kick's "_RELEASE" code is its second stage:
// it plays the kick once the bar is released during the wind-up.
enum ActionCode : int32_t {
    ACTION_NONE = 0,

    // Passes.
    ACTION_PASS_REQUEST = 1,            // becomes a deferred ACTION_PASS
    ACTION_PASS = 2,                    // along the current pass result
    ACTION_PASS_TO_RECEIVER = 3,        // to the remembered receiver
    ACTION_ONE_TWO_PASS_FIRST = 4,      // one-two return to the first candidate
    ACTION_ONE_TWO_PASS_SECOND = 5,     // one-two return to the second candidate
    ACTION_PASS_FIRST = 6,              // to the first pass candidate
    ACTION_PASS_SECOND = 7,             // to the second pass candidate

    // Kicks charged on the power bar; each has its second stage.
    ACTION_POWER_KICK = 8,
    ACTION_POWER_KICK_RELEASE = 9,
    ACTION_CROSS = 10,
    ACTION_CROSS_RELEASE = 11,
    ACTION_SPARE_KICK = 12,             // has a row and a pairing; nothing posts it
    ACTION_CROSS_VARIANT = 13,          // the bar's kick variant set
    ACTION_CROSS_VARIANT_RELEASE = 14,
    ACTION_SHOT = 15,
    ACTION_SHOT_RELEASE = 16,
    ACTION_AIMED_SHOT = 17,
    ACTION_AIMED_SHOT_RELEASE = 18,
    ACTION_GOAL_STRIKE_BAR7 = 19,       // the bar was started with its button 7
    ACTION_GOAL_STRIKE_BAR7_RELEASE = 20,
    ACTION_GOAL_STRIKE_ZONE6 = 21,      // from pitch zone 6
    ACTION_GOAL_STRIKE_ZONE6_RELEASE = 22,
    ACTION_GOAL_STRIKE = 23,
    ACTION_GOAL_STRIKE_RELEASE = 24,

    // First-time forms: wait for the ball with a play option.
    ACTION_CROSS_VARIANT_FIRST_TIME = 25,
    ACTION_SPARE_KICK_FIRST_TIME = 26,
    ACTION_CROSS_FIRST_TIME = 27,
    ACTION_SHOT_FIRST_TIME = 28,
    ACTION_AIMED_SHOT_FIRST_TIME = 29,
    ACTION_GOAL_STRIKE_BAR7_FIRST_TIME = 30,
    ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME = 31,
    ACTION_GOAL_STRIKE_FIRST_TIME = 32,
    ACTION_POWER_KICK_FIRST_TIME = 33,

    // Power-bar charging (the bar's buttons 5 and 7).
    ACTION_BAR_RESET_PRESS5 = 34,       // kick variant 0
    ACTION_BAR_RESET_VARIANT_PRESS5 = 35,
    ACTION_BAR_PLAIN_PRESS7 = 36,       // kick variant 0, no reset
    ACTION_BAR_RESET_VARIANT_PRESS7 = 37,
    ACTION_BAR_PRESS5 = 38,
    ACTION_BAR_PRESS7_FIRST_TIME = 39,  // also waits for the ball like a first-time shot
    ACTION_BAR_PRESS7 = 40,

    ACTION_PASS_REQUEST_FIRST_TIME = 41,
    ACTION_PASS_TO_RECEIVER_FIRST_TIME = 42,
    ACTION_ONE_TWO_PASS_FIRST_FIRST_TIME = 43,
    ACTION_ONE_TWO_PASS_SECOND_FIRST_TIME = 44,
    ACTION_PASS_FIRST_FIRST_TIME = 45,
    ACTION_PASS_SECOND_FIRST_TIME = 46,
    ACTION_POWER_SHOT_FIRST_TIME = 47,

    ACTION_POWER_SHOT = 50,
    ACTION_POWER_SHOT_RELEASE = 51,

    ACTION_UNUSED_52 = 52,              // no row: its condition class is never asked
    ACTION_CHALLENGE = 53,              // standing challenge
    ACTION_SLIDE_TACKLE = 54,
    ACTION_UNUSED_56 = 56,              // no row: only listed among the requests a move keeps
    ACTION_CALL_FOR_BALL = 57,          // only its condition is tested
    ACTION_STAND_OFF_BALL = 58,         // while logical button 10 is held
    ACTION_UNUSED_59 = 59,              // no row: only spent by the per-team update
    ACTION_KEEPER_MODE2_REQUEST = 60,   // the team's keeper mode 2
    ACTION_KEEPER_MODE3_REQUEST = 61,   // the team's keeper mode 3
    ACTION_UNUSED_62 = 62,              // no row: only spent by the per-team update

    // Running flags of the per-frame update; "support" sets the team's
    // sprint-support word.
    ACTION_RUN_REQUEST = 65,
    ACTION_SUPPORT_REQUEST = 66,
    ACTION_RUN_SUPPORT_REQUEST = 67,
    ACTION_SPRINT_REQUEST = 68,         // a plain run without sprint energy
    ACTION_SUPPORT_SPRINT_BUTTON_REQUEST = 69,  // support only, with the sprint button
    ACTION_SPRINT_SUPPORT_REQUEST = 70,
    ACTION_RUN_VARIANT_REQUEST = 71,
    ACTION_RUN_VARIANT_SUPPORT_REQUEST = 72,

    // Movement.
    ACTION_STAND_WITH_BALL = 73,
    ACTION_STOP_MOVING = 74,
    ACTION_RUN = 75,                    // without the ball
    ACTION_RUN_SHIELDED = 76,           // ACTION_RUN while an opponent challenges
    ACTION_DRIBBLE = 77,
    ACTION_SPARE_MOVE = 78,             // has a row; nothing posts it
    ACTION_SPRINT = 79,                 // without the ball
    ACTION_SPRINT_DRIBBLE = 80,
    ACTION_UNUSED_81 = 81,              // no row: listed only by the movement classes
    ACTION_SPRINT_TURN = 83,            // with the ball
    ACTION_SPRINT_TURN_GO = 84,         // what ACTION_SPRINT_TURN becomes
    ACTION_RUN_VARIANT = 85,            // run in the second mode
    ACTION_RUN_VARIANT_TURN = 86,       // ACTION_RUN_VARIANT with a new stick sector
    ACTION_MARK_ABOUT_TO_PLAY = 87,     // action flag A
    ACTION_MARK_ABOUT_TO_PLAY_B = 88,   // action flags A and B

    // Fallbacks of passes and shots for a high ball (play options 10, 11, 9).
    ACTION_FALLBACK_PASS = 89,
    ACTION_FALLBACK_KICK = 90,
    ACTION_FALLBACK_SHOT = 91,

    ACTION_FIRST_DIRECT = 95,           // first code posted straight as an action

    ACTION_FIRST_TOUCH_DIRECTION = 96,  // first touch in the stick direction
    ACTION_LOOSE_BALL_DRIBBLE = 97,     // dribble step of the loose-ball run

    // Steps, turns and receptions chosen by angle towards the target.
    // "_CUT_IN" codes may start at once when the current animation allows
    // it; "_AT_ONCE" codes always start at once.
    ACTION_LOCOMOTION_RUN = 98,         // no row: the locomotion choice's run, handed to the run
    ACTION_STEP_TO_SPOT = 99,
    ACTION_STEP_TO_REACH = 100,
    ACTION_STEP_TO_REACH_CUT_IN = 101,
    ACTION_FACING_STEP = 102,
    ACTION_FACING_STEP_CUT_IN = 103,
    ACTION_LOCOMOTION_SPRINT = 105,     // no row: the locomotion choice's sprint, handed to the run
    ACTION_SPRINT_TO_REACH = 106,
    ACTION_SPRINT_TO_REACH_CUT_IN = 107,
    ACTION_SPRINT_TO_REACH_AT_ONCE = 108,
    ACTION_TRAP = 109,
    ACTION_UNUSED_110 = 110,            // no row: listed only by the movement classes
    ACTION_RECEIVE_AT_REACH = 111,
    ACTION_RECEIVE_AT_REACH_CUT_IN = 112,
    ACTION_STEP_TOWARDS = 113,
    ACTION_STEP_TOWARDS_AT_ONCE = 114,
    ACTION_TURN_STEP = 115,
    ACTION_TURN_STEP_CUT_IN = 116,
    ACTION_TURN_TO_HEADING = 118,
    ACTION_LOCOMOTION = 119,            // towards the target position

    ACTION_SPARE_RUN = 122,             // has a row; nothing posts it
    ACTION_DRIBBLE_TURN = 123,
    ACTION_SPRINT_DRIBBLE_FITTED = 124, // ACTION_SPRINT_DRIBBLE out of a wind-up or special run
    ACTION_SPRINT_SHIELDED = 125,       // ACTION_SPRINT while an opponent challenges

    ACTION_UNUSED_127 = 127,            // no row: a receive code that never starts

    // A running defender's moves, by whether he sprints and turns.
    ACTION_DEFENDER_RUN = 128,
    ACTION_DEFENDER_SPRINT = 129,
    ACTION_DEFENDER_RUN_VARIANT = 130,
    ACTION_DEFENDER_RUN_TURN = 131,
    ACTION_DEFENDER_SPRINT_TURN = 132,
    ACTION_SPARE_RUN_REQUEST = 133,     // has a row; nothing posts it

    // Shielding duel: the challenger's contest results and follow-ups.
    ACTION_SHIELD_CONTEST_HELD = 134,       // result 2
    ACTION_SHIELD_CONTEST_HELD_END = 135,
    ACTION_SHIELD_CONTEST_ROUND = 136,      // result 3
    ACTION_SHIELD_CONTEST_ROUND_END = 137,
    ACTION_TACKLE_ANIM = 138,
    ACTION_REACTION_FIXED_A = 140,
    ACTION_REACTION_FIXED_B = 141,
    ACTION_REACTION_FIXED_C = 142,
    ACTION_REACTION_REPORTED = 143,         // from the last challenge report
    ACTION_REACTION_REPORTED_KEEP_CHAIN = 144,
    ACTION_RECOVER = 145,                   // after a slide, header or tackle
    ACTION_SHIELD_STANCE = 147,             // the ball man turns his back
    ACTION_SHIELD_CONTEST_LOST = 149,       // result 0
    ACTION_SHIELD_NO_CONTEST = 150,         // result 1
    ACTION_IDLE_END_TURN = 157,
    ACTION_IDLE_END_TURN_MIRRORED = 158,

    ACTION_SET_PIECE_RUN_UP = 171,

    // Set pieces and idling.
    ACTION_UNUSED_215 = 215,                // no row: only listed among a busy keeper's codes
    ACTION_WAIT_THEN_PLAY = 217,            // next animation when the current one ends
    ACTION_PLAY_STEP = 218,
    ACTION_UNUSED_219 = 219,                // no row: only listed among a busy keeper's codes
    ACTION_UNUSED_220 = 220,                // no row: only listed among a busy keeper's codes
    ACTION_STAND = 221,
    ACTION_STAND_TAKER = 222,
    ACTION_SET_PIECE_IDLE = 223,            // stand at the set piece
    ACTION_TURN_TO_BALL = 224,
    ACTION_FACE_BALL_IDLE = 225,
    ACTION_UNUSED_226 = 226,                // no row: only listed among the codes a loose turn may follow
    ACTION_SETTLE = 228,
    ACTION_KEEPER_SAVE = 239,
    ACTION_KEEPER_PLAN = 240,
    ACTION_KEEPER_DISTRIBUTION = 241,
    ACTION_KEEPER_RECOVERY = 242,
    ACTION_WALL_MEMBER = 243,
    ACTION_SET_PIECE_POSITION_STEP = 244,
    ACTION_PENALTY_TAKER_READY = 245,
    ACTION_SET_PIECE_KICK = 246,
    ACTION_THROW_IN_READY = 247,
    ACTION_THROW_IN_TURN_TO_AIM = 248,
    ACTION_THROW_IN_RUN_UP = 249,
    ACTION_BALL_IN_HANDS_STEP = 250,
    ACTION_UNUSED_251 = 251,                // no row: only listed among a busy keeper's codes
    ACTION_KEEPER_HOLD_POSTURE = 252,
    ACTION_KEEPER_HOLD_TURN = 253,
    ACTION_SET_PIECE_RESTLESS = 255,
    ACTION_SET_PIECE_WALK_TO_BALL = 256,
    ACTION_BALL_TAKEN = 260,                // the holder whose ball was taken

    // Brain actions: the player AI record's stored plan is handed over.
    ACTION_BRAIN_PLAY_OPTION = 261,
    ACTION_BRAIN_TAKE_BALL = 262,
    ACTION_BRAIN_RECEIVER_TAKE = 263,
    ACTION_BRAIN_PLAY_AT_REACH = 264,

    ACTION_CODE_LAST = 264,
};

struct Footballer;

// Posts a request; code 0 is ignored.
void ManAction_PostRequest(Footballer *f, int32_t code);
// The same from a button dispatcher (the from-button word set); returns code.
int32_t ManAction_PostButtonRequest(Footballer *f, int32_t code);
// Posts an action; the replaced code becomes the previous one. Code 0 is
// accepted (it posts no action; callers clear the pending flag after it).
void ManAction_PostAction(Footballer *f, int32_t code);
// Clears both pending flags and the from-button word; the codes stay.
void ManAction_ClearPending(Footballer *f);
void ManAction_SetRequestPending(Footballer *f, int32_t value);
void ManAction_SetActionPending(Footballer *f, int32_t value);

// The block as posted; 0 for a man outside the table.
int ManAction_IsRequestPending(const Footballer *f);
int ManAction_IsActionPending(const Footballer *f);
int32_t ManAction_GetRequestCode(const Footballer *f);
int32_t ManAction_GetActionCode(const Footballer *f);
int32_t ManAction_GetPreviousCode(const Footballer *f);
int32_t ManAction_GetRequestWord(const Footballer *f);
// A request is pending with a cross code (10..14).
int ManAction_IsCrossRequested(const Footballer *f);

// Vectors stored with a posted code (copied in; getters return the stored
// vector, a zero vector for a man outside the table).
void ManAction_SetDirection(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetDirection(const Footballer *f);
void ManAction_SetStick(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetStick(const Footballer *f);
void ManAction_SetPrevStick(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetPrevStick(const Footballer *f);
void ManAction_SetVectorA(Footballer *f, const Vector4 *v);
void ManAction_SetVectorB(Footballer *f, const Vector4 *v);
void ManAction_SetVectorC(Footballer *f, const Vector4 *v);
const Vector4 *ManAction_GetVectorA(const Footballer *f);
const Vector4 *ManAction_GetVectorB(const Footballer *f);
const Vector4 *ManAction_GetVectorC(const Footballer *f);
void ManAction_SetHoldTime(Footballer *f, float ms);
float ManAction_GetHoldTime(const Footballer *f);

// Stores the present flag and, when set, the parameter block.
void ManAction_SetParams(Footballer *f, const ActionParamBlock *params, int present);
int ManAction_HasParams(const Footballer *f);
// Moves the posted parameter block into the plan (flags bit 0); null and
// nothing done when none is present.
ActionPlan *ManAction_TakeParams(ActionPlan *plan, Footballer *f);

// A pending slot with a coded row keeps pending only when its code is kept.
void ManAction_DropOneShotRequest(Footballer *f);
void ManAction_DropOneShotAction(Footballer *f);
// The per-frame reset of one man: both drops, the stored vectors to
// (0, 0, 0, 1), the parameter block absent.
void ManAction_FrameReset(Footballer *f);
// Every block: pending flags, from-button, hold time and parameters cleared,
// the previous stick (0, 0, 0, 1).
void ManAction_ResetAll();
// Match-module init: clears every block.
void ManAction_Init();

// Start check of a slot: allowed (0 when not pending or when the rule says
// wait) and the decision (0 at once, 1 now the animation is free or
// finishing, 2 wait).
struct ActionStartCheck {
    int32_t allowed;
    int32_t decision;
};
void ManAction_CheckRequest(ActionStartCheck *out, Footballer *f);
void ManAction_CheckAction(ActionStartCheck *out, Footballer *f);
