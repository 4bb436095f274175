/*
 * Turns calls from the game logic into codes in a footballer's action block. Each function passes
 * a fixed ACTION_ constant to ManAction_PostRequest or ManAction_PostAction; the number in its
 * name is never passed on. Around that one post, some functions clear what is pending, mark the
 * action forced, or store a direction or parameter block, and the order of these steps differs
 * from function to function. The functions keep no state of their own: what they write goes to the
 * footballer, except in Action_Request97, which can also take the ball from its holder.
 */
#include "game/actions/Action.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/common/Tweak.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"

// Goes through the request path, not the action path. The kick releases below do the same, so
// switching one of them to ManAction_PostAction would change how its code reaches the footballer,
// not just which code he gets.
void Action_Request2(Footballer *f) { ManAction_PostRequest(f, ACTION_PASS); }

void Action_Request9(Footballer *f) { ManAction_PostRequest(f, ACTION_POWER_KICK_RELEASE); }

void Action_Request11(Footballer *f) { ManAction_PostRequest(f, ACTION_CROSS_RELEASE); }

void Action_Request14(Footballer *f) { ManAction_PostRequest(f, ACTION_CROSS_VARIANT_RELEASE); }

void Action_Request16(Footballer *f) { ManAction_PostRequest(f, ACTION_SHOT_RELEASE); }

void Action_Request18(Footballer *f) { ManAction_PostRequest(f, ACTION_AIMED_SHOT_RELEASE); }

void Action_Request20(Footballer *f) { ManAction_PostRequest(f, ACTION_GOAL_STRIKE_BAR7_RELEASE); }

void Action_Request22(Footballer *f) { ManAction_PostRequest(f, ACTION_GOAL_STRIKE_ZONE6_RELEASE); }

void Action_Request24(Footballer *f) { ManAction_PostRequest(f, ACTION_GOAL_STRIKE_RELEASE); }

void Action_Request51(Footballer *f) { ManAction_PostRequest(f, ACTION_POWER_SHOT_RELEASE); }

// Posted as an action although the constant is called a request. The posting call decides the
// path, not the constant's name.
void Action_Request66(Footballer *f) { ManAction_PostAction(f, ACTION_SUPPORT_REQUEST); }

// The one function that combines the forced mark, a request and a direction. The mark is set
// before the post, as in the forced defender runs further down.
void Action_Request68(Footballer *f, const Vector4 *direction)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostRequest(f, ACTION_SPRINT_REQUEST);
    ManAction_SetDirection(f, direction);
}

void Action_Request75(Footballer *f) { ManAction_PostAction(f, ACTION_RUN); }

void Action_Request76(Footballer *f) { ManAction_PostAction(f, ACTION_RUN_SHIELDED); }

// The parameter block is stored before the code is posted; Action_Request144 and Action_Request260
// store theirs afterwards. Do not align the orders without checking what the ManAction calls do to
// each other's fields.
void Action_Request96(Footballer *f, const ActionParamBlock *params, int present)
{
    ManAction_SetParams(f, params, present);
    ManAction_PostAction(f, ACTION_FIRST_TOUCH_DIRECTION);
}

// Posts the dribble in every case; the tests decide only whether possession is dropped first. With
// the tweak on, a human-controlled active man, no power bar and an active loose touch, the holder
// is cleared. If any one of the four fails, possession stays as it was.
void Action_Request97(Footballer *f)
{
    // A human dribbler who just lost a loose touch lets the ball go before
    // he runs after it.
    const int team = Footballer_GetTeam(f);
    // The tests stop at the first that fails, so with the tweak off no hook is called. The power
    // bar test keeps possession untouched while his team's bar is shown.
    if (g_tweak.turfoLoseBallRuns && ActionHooks_Get()->activeManIsHumanControlled(team, Footballer_GetSlot(f)) &&
        !ActionHooks_Get()->powerBarIsShown(team) && Run_IsLooseTouchActive(team)) {
        // Both calls act on the shared possession state and take no footballer, so they affect
        // whoever is recorded there. They run before the post, so the dribble is posted with the
        // ball already released.
        Possession_ClearHolder();
        Possession_Reset();
    }
    ManAction_PostAction(f, ACTION_LOOSE_BALL_DRIBBLE);
}

// Pattern for the step, sprint, trap and receive functions that take a direction: post the code,
// then store the direction. Both belong to one call, so a caller need not set the direction
// separately.
void Action_Request99(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_STEP_TO_SPOT);
    ManAction_SetDirection(f, direction);
}

void Action_Request100(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_STEP_TO_REACH);
    ManAction_SetDirection(f, direction);
}

void Action_Request101(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_STEP_TO_REACH_CUT_IN);
    ManAction_SetDirection(f, direction);
}

void Action_Request102(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_FACING_STEP);
    ManAction_SetDirection(f, direction);
}

void Action_Request103(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_FACING_STEP_CUT_IN);
    ManAction_SetDirection(f, direction);
}

void Action_Request106(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_SPRINT_TO_REACH);
    ManAction_SetDirection(f, direction);
}

void Action_Request107(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_SPRINT_TO_REACH_CUT_IN);
    ManAction_SetDirection(f, direction);
}

void Action_Request108(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_SPRINT_TO_REACH_AT_ONCE);
    ManAction_SetDirection(f, direction);
}

void Action_Request109(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_TRAP);
    ManAction_SetDirection(f, direction);
}

void Action_Request111(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_RECEIVE_AT_REACH);
    ManAction_SetDirection(f, direction);
}

void Action_Request112(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, ACTION_RECEIVE_AT_REACH_CUT_IN);
    ManAction_SetDirection(f, direction);
}

void Action_Request113(Footballer *f) { ManAction_PostAction(f, ACTION_STEP_TOWARDS); }

void Action_Request114(Footballer *f) { ManAction_PostAction(f, ACTION_STEP_TOWARDS_AT_ONCE); }

void Action_Request115(Footballer *f) { ManAction_PostAction(f, ACTION_TURN_STEP); }

void Action_Request116(Footballer *f) { ManAction_PostAction(f, ACTION_TURN_STEP_CUT_IN); }

void Action_Request118(Footballer *f) { ManAction_PostAction(f, ACTION_TURN_TO_HEADING); }

void Action_Request119(Footballer *f) { ManAction_PostAction(f, ACTION_LOCOMOTION); }

void Action_Request123(Footballer *f) { ManAction_PostAction(f, ACTION_DRIBBLE_TURN); }

void Action_Request124(Footballer *f) { ManAction_PostAction(f, ACTION_SPRINT_DRIBBLE_FITTED); }

void Action_Request125(Footballer *f) { ManAction_PostAction(f, ACTION_SPRINT_SHIELDED); }

// Forced, like the variant and the two turning runs below. The plain defender sprint,
// Action_Request129, does not set the mark, so the two are not interchangeable apart from speed.
void Action_Request128(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, ACTION_DEFENDER_RUN);
}

void Action_Request129(Footballer *f) { ManAction_PostAction(f, ACTION_DEFENDER_SPRINT); }

void Action_Request130(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, ACTION_DEFENDER_RUN_VARIANT);
}

void Action_Request131(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, ACTION_DEFENDER_RUN_TURN);
}

void Action_Request132(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, ACTION_DEFENDER_SPRINT_TURN);
}

// Pending flags are cleared before the post. Clearing afterwards could wipe out what the post
// itself had just set.
void Action_Request134(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, ACTION_SHIELD_CONTEST_HELD);
}

void Action_Request135(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, ACTION_SHIELD_CONTEST_HELD_END);
}

// Unlike the held contest above, this one and its end leave the pending flags alone, so anything
// already waiting is still there when the code is posted.
void Action_Request136(Footballer *f) { ManAction_PostAction(f, ACTION_SHIELD_CONTEST_ROUND); }

void Action_Request137(Footballer *f) { ManAction_PostAction(f, ACTION_SHIELD_CONTEST_ROUND_END); }

void Action_Request138(Footballer *f) { ManAction_PostAction(f, ACTION_TACKLE_ANIM); }

void Action_Request140(Footballer *f) { ManAction_PostAction(f, ACTION_REACTION_FIXED_A); }

void Action_Request141(Footballer *f) { ManAction_PostAction(f, ACTION_REACTION_FIXED_B); }

void Action_Request142(Footballer *f) { ManAction_PostAction(f, ACTION_REACTION_FIXED_C); }

void Action_Request143(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, ACTION_REACTION_REPORTED);
}

// Does more than Action_Request143: it also carries a parameter block and resets the brain state.
// The block is stored after the post, so it belongs to the reaction just posted.
void Action_Request144(Footballer *f, const ActionParamBlock *params, int present)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, ACTION_REACTION_REPORTED_KEEP_CHAIN);
    ManAction_SetParams(f, params, present);
    // No other function here touches the brain state. Without this line the state he had before
    // the reaction would stay set.
    Footballer_SetBrainState(f, BRAIN_NONE);
}

// Recovery starts from cleared pending flags, as the reported reactions do.
void Action_Request145(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, ACTION_RECOVER);
}

void Action_Request147(Footballer *f) { ManAction_PostAction(f, ACTION_SHIELD_STANCE); }

void Action_Request149(Footballer *f) { ManAction_PostAction(f, ACTION_SHIELD_CONTEST_LOST); }

void Action_Request150(Footballer *f) { ManAction_PostAction(f, ACTION_SHIELD_NO_CONTEST); }

void Action_Request157(Footballer *f) { ManAction_PostAction(f, ACTION_IDLE_END_TURN); }

void Action_Request158(Footballer *f) { ManAction_PostAction(f, ACTION_IDLE_END_TURN_MIRRORED); }

void Action_Request217(Footballer *f) { ManAction_PostAction(f, ACTION_WAIT_THEN_PLAY); }

void Action_Request218(Footballer *f) { ManAction_PostAction(f, ACTION_PLAY_STEP); }

void Action_Request221(Footballer *f) { ManAction_PostAction(f, ACTION_STAND); }

void Action_Request222(Footballer *f) { ManAction_PostAction(f, ACTION_STAND_TAKER); }

void Action_Request223(Footballer *f) { ManAction_PostAction(f, ACTION_SET_PIECE_IDLE); }

void Action_Request224(Footballer *f) { ManAction_PostAction(f, ACTION_TURN_TO_BALL); }

void Action_Request225(Footballer *f) { ManAction_PostAction(f, ACTION_FACE_BALL_IDLE); }

void Action_Request228(Footballer *f) { ManAction_PostAction(f, ACTION_SETTLE); }

void Action_Request239(Footballer *f) { ManAction_PostAction(f, ACTION_KEEPER_SAVE); }

void Action_Request240(Footballer *f) { ManAction_PostAction(f, ACTION_KEEPER_PLAN); }

void Action_Request241(Footballer *f) { ManAction_PostAction(f, ACTION_KEEPER_DISTRIBUTION); }

void Action_Request242(Footballer *f) { ManAction_PostAction(f, ACTION_KEEPER_RECOVERY); }

void Action_Request243(Footballer *f) { ManAction_PostAction(f, ACTION_WALL_MEMBER); }

void Action_Request244(Footballer *f) { ManAction_PostAction(f, ACTION_SET_PIECE_POSITION_STEP); }

void Action_Request245(Footballer *f) { ManAction_PostAction(f, ACTION_PENALTY_TAKER_READY); }

void Action_Request246(Footballer *f) { ManAction_PostAction(f, ACTION_SET_PIECE_KICK); }

void Action_Request247(Footballer *f) { ManAction_PostAction(f, ACTION_THROW_IN_READY); }

void Action_Request248(Footballer *f) { ManAction_PostAction(f, ACTION_THROW_IN_TURN_TO_AIM); }

void Action_Request249(Footballer *f) { ManAction_PostAction(f, ACTION_THROW_IN_RUN_UP); }

void Action_Request250(Footballer *f) { ManAction_PostAction(f, ACTION_BALL_IN_HANDS_STEP); }

// The direction is stored before the post here and in Action_Request253, the reverse of the step
// and sprint functions above.
void Action_Request252(Footballer *f, const Vector4 *direction)
{
    ManAction_SetDirection(f, direction);
    ManAction_PostAction(f, ACTION_KEEPER_HOLD_POSTURE);
}

void Action_Request253(Footballer *f, const Vector4 *direction)
{
    ManAction_SetDirection(f, direction);
    ManAction_PostAction(f, ACTION_KEEPER_HOLD_TURN);
}

void Action_Request255(Footballer *f) { ManAction_PostAction(f, ACTION_SET_PIECE_RESTLESS); }

void Action_Request256(Footballer *f) { ManAction_PostAction(f, ACTION_SET_PIECE_WALK_TO_BALL); }

// Clears first, then posts as a request, unlike the reported reactions, which clear and then post
// an action. The parameters follow the post.
void Action_Request260(Footballer *f, const ActionParamBlock *params, int present)
{
    ManAction_ClearPending(f);
    ManAction_PostRequest(f, ACTION_BALL_TAKEN);
    ManAction_SetParams(f, params, present);
}

// The brain codes from here on go through the action path and clear nothing, in contrast to the
// ball-taken request above.
void Action_Request261(Footballer *f) { ManAction_PostAction(f, ACTION_BRAIN_PLAY_OPTION); }

void Action_Request262(Footballer *f) { ManAction_PostAction(f, ACTION_BRAIN_TAKE_BALL); }

void Action_Request263(Footballer *f) { ManAction_PostAction(f, ACTION_BRAIN_RECEIVER_TAKE); }

void Action_Request264(Footballer *f) { ManAction_PostAction(f, ACTION_BRAIN_PLAY_AT_REACH); }
