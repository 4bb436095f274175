/*
 * Turns the footballers' pending requests into actions, play options and power bar moves, and then
 * refreshes what both teams know about the ball. ActionUpdate_UpdateAll takes the men one by one
 * through bar input, start check, request and action transitions, then settles each team's bar and
 * clears the spent requests. ActionUpdate_UpdateTeams picks the men for high balls and
 * interceptions and runs recoveries, idle turns and the one-two. A stick-rotation gesture is
 * tracked beside these. The results live in the static record u, which ActionUpdate_Init must fill
 * before use, since several fields need a start value other than zero.
 */
#include "game/actions/ActionUpdate.h"

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/PassChoice.h"
#include "game/actions/Run.h"
#include "game/actions/Shield.h"
#include "game/actions/Situation.h"
#include "game/actions/TeamAction.h"
#include "game/actions/ActionHooks.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/actions/BallContact.h"
#include "game/match/Ball.h"
#include "game/match/GoalFrame.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <cstring>

namespace {

// The way the holder was going when his team's power bar came into use. A zero direction is a
// valid stored value, meaning that the stick was at rest, so a separate flag tells whether
// something is stored.
struct HolderRun {
    int stored;
    Vector4 direction;
};

// State of the rotation gesture. lastSector is the sector the count last advanced to,
// previousSector the last one Step asked to remember; they drift apart when the stick leaves the
// turn, which is how Restart tells a first stray sector from a second. elapsed and sinceStep count
// calls of ActionUpdate_TrackRotation, not milliseconds.
struct Rotation {
    int watchedPad;
    int count;
    int clockwise;
    int lastSector;
    int previousSector;
    int elapsed;
    int sinceStep;
    // Read this frame: the shot and the power bar of that frame may both
    // read it, the next frame's update drops it.
    int taken;
};

// Results kept between frames, mostly indexed by team. highBallMan is not reset along with
// highBallFlag, so its slot means something only while the flag of the same team is set. A
// firstTimeShotStamp of 0 means that no first-time shot is being timed.
struct UpdateState {
    int anyOnBall;
    int chasing[2];
    int highBallFlag[2];
    int highBallMan[2];
    int interceptMan[2];
    int returnedToPasser;
    int firstTimeShotTimeout;
    int firstTimeShotStamp[2];
    HolderRun holderRun[2];
    Rotation rot;
};

UpdateState u;

bool IsWindUp(int anim) { return anim == ACTION_ANIM_WIND_UP_A || anim == ACTION_ANIM_WIND_UP_B; }

// Runs and turns that a dribble or sprint request may not cut into.
bool IsRunningKick(int a)
{
    // Both ends of a pair belong to the range, so a single animation is written twice: {135, 135}
    // matches 135 alone, while {282, 293} covers twelve ids. The pairs are not sorted, so the loop
    // may not stop early at a larger id.
    static const int16_t kRanges[][2] = {{135, 135},   {282, 293},   {973, 973},   {1503, 1503}, {1923, 1923},
                                         {1929, 1929}, {1591, 1592}, {1597, 1598}, {1611, 1612}, {2014, 2015}};
    for (const auto &r : kRanges)
        if (a >= r[0] && a <= r[1]) return true;
    return false;
}

bool IsVariantRunAnim(int a)
{
    // Within the range the last digit decides: an id ending in 0 or 1 passes, one ending in 2 to 9
    // does not.
    return a >= RUN_ANIM_VARIANT_FIRST && a <= RUN_ANIM_VARIANT_LAST && (a % 10 == 0 || a % 10 == 1);
}

int TeamOf(const Footballer *f) { return Footballer_GetTeam(f); }

// Replaces whatever play the man had planned. The old state is cleared before the new play starts,
// and the option is written last so that neither of those calls can overwrite it.
void PlayOption(Footballer *f, int option)
{
    Footballer_ClearPlayState(f, 0);
    Footballer_StartPlay(f);
    Footballer_SetPlayOption(f, option);
}

bool IsHolder(const Footballer *f) { return Possession_HasHolder() && Possession_GetHolder() == f; }

Vector4 Unit(float angle)
{
    Vector4 v;
    Angle_ToUnitVector(&v, angle);
    return v;
}

} // namespace

void ActionUpdate_Init()
{
    std::memset(&u, 0, sizeof(u));
    u.firstTimeShotTimeout = 2000;
    // Zero is a real slot and a real pad number, so the cleared record would name slot 0 and pad
    // 0; -1 stands for nobody and for no pad.
    u.interceptMan[0] = u.interceptMan[1] = -1;
    u.rot.watchedPad = -1;
    ManFlags_Load();
}

// Gives back the flags that ActionUpdate_Init loaded and drops the gesture count. The other fields
// keep their values until the next Init.
void ActionUpdate_Reset()
{
    ManFlags_Unload();
    u.anyOnBall = 0;
    u.rot.count = 0;
}

void ActionUpdate_UpdateTeamActions() { TeamAction_PressHolder(); }

int ActionUpdate_GetChasing(int team) { return team == 0 || team == 1 ? u.chasing[team] : 0; }
int ActionUpdate_GetFirstTimeShotStamp(int team) { return team == 0 || team == 1 ? u.firstTimeShotStamp[team] : 0; }

// ---- per man ------------------------------------------------------------------

void ActionUpdate_PowerBarInput(Footballer *f)
{
    // Works in two passes over the same request code. The first moves the team's power bar whether
    // or not the man may act yet; the second, behind the start check, takes the release and starts
    // the kick if he is already winding up with the ball.
    const int team = TeamOf(f);
    const int c = ManAction_GetRequestCode(f);
    switch (c) {
    case ACTION_BAR_RESET_PRESS5:
        // The number given to the press, 5 or 7, names the button the bar charges on. The release
        // and consume calls for the matching kick codes have to give the same number.
        ActionHooks_Get()->powerBarReset(team);
        ActionHooks_Get()->powerBarSetKickVariant(team, 0);
        ActionHooks_Get()->powerBarPress(team, 5, f);
        break;
    case ACTION_BAR_RESET_VARIANT_PRESS5:
        ActionHooks_Get()->powerBarReset(team);
        ActionHooks_Get()->powerBarSetKickVariant(team, 1);
        ActionHooks_Get()->powerBarPress(team, 5, f);
        break;
    case ACTION_BAR_RESET_VARIANT_PRESS7:
        ActionHooks_Get()->powerBarReset(team);
        ActionHooks_Get()->powerBarSetKickVariant(team, 1);
        ActionHooks_Get()->powerBarPress(team, 7, f);
        break;
    case ACTION_BAR_PLAIN_PRESS7:
        ActionHooks_Get()->powerBarSetKickVariant(team, 0);
        ActionHooks_Get()->powerBarPress(team, 7, f);
        break;
    case ACTION_BAR_PRESS5: ActionHooks_Get()->powerBarPress(team, 5, f); break;
    case ACTION_BAR_PRESS7_FIRST_TIME: case ACTION_BAR_PRESS7: ActionHooks_Get()->powerBarPress(team, 7, f); break;
    case ACTION_SHOT: case ACTION_AIMED_SHOT: case ACTION_GOAL_STRIKE_BAR7: case ACTION_SHOT_FIRST_TIME:
    case ACTION_AIMED_SHOT_FIRST_TIME:
    case ACTION_GOAL_STRIKE_BAR7_FIRST_TIME: ActionHooks_Get()->powerBarRelease(team, 7); break;
    case ACTION_POWER_KICK: case ACTION_CROSS: case ACTION_SPARE_KICK: case ACTION_CROSS_VARIANT:
    case ACTION_GOAL_STRIKE_ZONE6: case ACTION_GOAL_STRIKE: case ACTION_CROSS_VARIANT_FIRST_TIME:
    case ACTION_SPARE_KICK_FIRST_TIME: case ACTION_CROSS_FIRST_TIME: case ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME:
    case ACTION_GOAL_STRIKE_FIRST_TIME: case ACTION_POWER_KICK_FIRST_TIME:
        // Button 5 is released only when the bar is charging, so a kick of this group that comes
        // without a charge leaves the bar as it is.
        if (ActionHooks_Get()->powerBarIsCharging(team)) ActionHooks_Get()->powerBarRelease(team, 5);
        break;
    default: break;
    }
    ActionStartCheck check;
    ManAction_CheckRequest(&check, f);
    const int anim = Situation_CurrentAnim(f);
    const bool windUp = IsWindUp(anim);
    // A man in a wind-up gets through even when the check refuses him, because his running wind-up
    // can still be turned into the kick asked for.
    if (!check.allowed && !windUp) return;
    const bool held = windUp && Footballer_HasBall(f);
    switch (c) {
    case ACTION_PASS_REQUEST:
        // No pass starts here. It is handed to the timer, which clears the pending flag and sends
        // the pass out when ActionUpdate_UpdateTeams runs the deferred step.
        ActionTimer_DeferPass(f);
        return;
    case ACTION_SHOT: case ACTION_AIMED_SHOT: case ACTION_GOAL_STRIKE_BAR7: case ACTION_SHOT_FIRST_TIME:
    case ACTION_AIMED_SHOT_FIRST_TIME: case ACTION_GOAL_STRIKE_BAR7_FIRST_TIME:
        // The release is taken off the bar even if the man has no ball in a wind-up. The
        // first-time codes go no further here; their play option is set by
        // ActionUpdate_ApplyRequest.
        ActionHooks_Get()->powerBarConsumeRelease(team, 7);
        if (held && c == ACTION_SHOT) Action_Request16(f);
        if (held && c == ACTION_AIMED_SHOT) Action_Request18(f);
        if (held && c == ACTION_GOAL_STRIKE_BAR7) Action_Request20(f);
        return;
    case ACTION_POWER_SHOT:
        if (held) Action_Request51(f);
        return;
    case ACTION_SPRINT_DRIBBLE:
        // A sprint dribble may not cut into these animations as it stands, so the request is
        // dropped and its fitted counterpart is posted as an action instead.
        if (windUp || IsRunningKick(anim) || Run_IsSpecialRunAnim(f)) {
            ManAction_ClearPending(f);
            ManAction_PostAction(f, ACTION_SPRINT_DRIBBLE_FITTED);
        }
        return;
    case ACTION_POWER_KICK: case ACTION_CROSS: case ACTION_SPARE_KICK: case ACTION_CROSS_VARIANT:
    case ACTION_GOAL_STRIKE_ZONE6: case ACTION_GOAL_STRIKE: case ACTION_CROSS_VARIANT_FIRST_TIME:
    case ACTION_SPARE_KICK_FIRST_TIME: case ACTION_CROSS_FIRST_TIME: case ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME:
    case ACTION_GOAL_STRIKE_FIRST_TIME: case ACTION_POWER_KICK_FIRST_TIME:
        ActionHooks_Get()->powerBarConsumeRelease(team, 5);
        if (!held) return;
        if (c == ACTION_POWER_KICK) Action_Request9(f);
        if (c == ACTION_CROSS) Action_Request11(f);
        if (c == ACTION_CROSS_VARIANT) Action_Request14(f);
        if (c == ACTION_GOAL_STRIKE_ZONE6) Action_Request22(f);
        if (c == ACTION_GOAL_STRIKE) Action_Request24(f);
        return;
    default:
        return;
    }
}

void ActionUpdate_ApplyRequest(Footballer *f)
{
    // Expects that the start check has allowed the request. It writes the result into the man, his
    // team's support and keeper mode, or the touch mode; the kick codes handled below only set a
    // play option, and the kick itself is not started here.
    const int team = TeamOf(f);
    const int c = ManAction_GetRequestCode(f);
    if (c == ACTION_ONE_TWO_PASS_FIRST || c == ACTION_ONE_TWO_PASS_SECOND || c == ACTION_ONE_TWO_PASS_FIRST_FIRST_TIME ||
        c == ACTION_ONE_TWO_PASS_SECOND_FIRST_TIME)
        MatchEntities_SetTouchMode(2);
    if (c == ACTION_KEEPER_MODE2_REQUEST && !Possession_HasTeamPossession()) Footballer_SetActionFlagA(f, 1);
    const int keeperRequest = ActionRequest_GetKeeperModeRequest(team);
    // The man's own request and the team's keeper request count alike. Held is tested first, so it
    // wins when a held and a released request meet in one frame.
    if (c == ACTION_KEEPER_MODE2_REQUEST || keeperRequest == KEEPERMODE_REQUEST_HELD)
        MatchEntities_SetKeeperMode(team, TEAMKEEPER_MODE_BUTTON_HELD);
    else if (c == ACTION_KEEPER_MODE3_REQUEST || keeperRequest == KEEPERMODE_REQUEST_RELEASED)
        MatchEntities_SetKeeperMode(team, TEAMKEEPER_MODE_BUTTON_RELEASED);
    // The range test leans on the order of the action codes: a run code placed outside these two
    // ends would be passed over.
    if (c >= ACTION_RUN_REQUEST && c <= ACTION_RUN_VARIANT_SUPPORT_REQUEST) {
        const bool variant = c == ACTION_RUN_VARIANT_REQUEST || c == ACTION_RUN_VARIANT_SUPPORT_REQUEST;
        const bool run = c == ACTION_RUN_REQUEST || c == ACTION_RUN_SUPPORT_REQUEST || c == ACTION_SPRINT_REQUEST ||
                         c == ACTION_SPRINT_SUPPORT_REQUEST || variant;
        const bool support = c == ACTION_SUPPORT_REQUEST || c == ACTION_RUN_SUPPORT_REQUEST ||
                             c == ACTION_SUPPORT_SPRINT_BUTTON_REQUEST || c == ACTION_SPRINT_SUPPORT_REQUEST ||
                             c == ACTION_RUN_VARIANT_SUPPORT_REQUEST;
        // A sprint asked for without the energy still counts as a run, so the man falls through to
        // Footballer_StartRun instead of standing still.
        const bool sprint =
            (c == ACTION_SPRINT_REQUEST || c == ACTION_SPRINT_SUPPORT_REQUEST) && Condition_HasSprintEnergy(f);
        if (run) {
            if (sprint) Footballer_StartSprint(f);
            else if (variant) Footballer_StartRunVariant(f);
            else Footballer_StartRun(f);
        }
        if (support) TeamAction_SetSupport(team, 1);
        // Written for each code of the range, so a plain run request also clears a variant flag
        // left from before.
        Footballer_SetRunVariantFlag(f, variant);
    }
    switch (c) {
    case ACTION_PASS_REQUEST_FIRST_TIME: PlayOption(f, PLAYOPTION_PASS); break;
    case ACTION_POWER_KICK_FIRST_TIME: PlayOption(f, PLAYOPTION_POWER_KICK); break;
    case ACTION_AIMED_SHOT_FIRST_TIME: PlayOption(f, PLAYOPTION_AIMED_SHOT); break;
    case ACTION_GOAL_STRIKE_BAR7_FIRST_TIME: PlayOption(f, PLAYOPTION_STRIKE_A); break;
    case ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME: PlayOption(f, PLAYOPTION_STRIKE_B); break;
    case ACTION_GOAL_STRIKE_FIRST_TIME: PlayOption(f, PLAYOPTION_STRIKE_C); break;
    case ACTION_ONE_TWO_PASS_FIRST_FIRST_TIME: case ACTION_PASS_FIRST_FIRST_TIME: PlayOption(f, PLAYOPTION_PRIMARY_PASS); break;
    case ACTION_ONE_TWO_PASS_SECOND_FIRST_TIME: case ACTION_PASS_SECOND_FIRST_TIME: PlayOption(f, PLAYOPTION_SECONDARY_PASS); break;
    case ACTION_FALLBACK_PASS: PlayOption(f, PLAYOPTION_FALLBACK_PASS); break;
    case ACTION_FALLBACK_KICK: PlayOption(f, PLAYOPTION_FALLBACK_POWER_KICK); break;
    case ACTION_FALLBACK_SHOT: PlayOption(f, PLAYOPTION_FALLBACK_SHOT); break;
    case ACTION_PASS_TO_RECEIVER_FIRST_TIME: PlayOption(f, PLAYOPTION_PASS_TO_TARGET); break;
    case ACTION_POWER_SHOT_FIRST_TIME: PlayOption(f, PLAYOPTION_POWER_SHOT); break;
    case ACTION_CROSS_VARIANT_FIRST_TIME: PlayOption(f, PLAYOPTION_CROSS_A); break;
    case ACTION_SPARE_KICK_FIRST_TIME: PlayOption(f, PLAYOPTION_CROSS_B); break;
    case ACTION_CROSS_FIRST_TIME: PlayOption(f, PLAYOPTION_CROSS_C); break;
    case ACTION_SHOT_FIRST_TIME: case ACTION_BAR_PRESS7_FIRST_TIME:
        PlayOption(f, ActionRequest_IsHumanControlled(f) ? 16 : 2);
        // The stamp starts the timeout that ActionUpdate_UpdateTeams watches. With the limit of
        // 2000, a shot stamped at tick 10000 is given up at the first update later than tick
        // 12000.
        u.firstTimeShotStamp[team] = MatchClock_GetTickMs();
        break;
    case ACTION_MARK_ABOUT_TO_PLAY: case ACTION_MARK_ABOUT_TO_PLAY_B:
        // These marks start no play. The request is reported as executed and closed on the spot,
        // and what remains of it is the flags on the man.
        ActionRequest_OnExecuted(c, team, Footballer_GetSlot(f));
        ManAction_SetRequestPending(f, 0);
        Footballer_SetActionFlagA(f, 1);
        if (c == ACTION_MARK_ABOUT_TO_PLAY_B) Footballer_SetActionFlagB(f, 1);
        break;
    default: break;
    }
}

// Rewrites the posted action to suit what the man is doing now. The code, the pending flag and the
// animation are read once at the top, so a step further down still tests the old code after an
// earlier step has posted another; a changes only where it is set to ACTION_STOP_MOVING.
void ActionUpdate_ActionTransitions(Footballer *f)
{
    const int team = TeamOf(f);
    const int anim = Situation_CurrentAnim(f);
    int a = ManAction_GetActionCode(f);
    const bool pending = ManAction_IsActionPending(f) != 0;
    if (pending && a == ACTION_STAND_WITH_BALL) {
        // A hold time of 150 posts a dribble along the previous stick. One of 250 either starts
        // the request for a loose dribble or falls into the stop below.
        if (ManAction_GetHoldTime(f) < 200.0f) {
            // A short stick tap keeps dribbling the way the stick was.
            const Vector4 prev = *ManAction_GetPrevStick(f);
            ManAction_PostAction(f, ACTION_DRIBBLE);
            // The direction is set after the post, and from a copy taken before it, so posting the
            // dribble cannot disturb the value.
            ManAction_SetDirection(f, &prev);
        } else if (IsHolder(f) && Situation_CurrentHas(f, ANIMPROP_LOOSE_DRIBBLE)) {
            Action_Request97(f);
        } else {
            a = ACTION_STOP_MOVING;
        }
    }
    if (pending && a == ACTION_STOP_MOVING) {
        ManAction_PostAction(f, ACTION_NONE);
        ManAction_SetActionPending(f, 0);
    }
    const Vector4 *dir = ManAction_GetDirection(f);
    const bool hasDir = dir->x != 0.0f || dir->z != 0.0f;
    // 16 stands for a stick at rest, which leaves the comparisons below a defined sector when
    // there is no direction.
    const int sector = hasDir ? Angle_VectorToSector(dir, 16) : 16;
    if (pending && a == ACTION_RUN && Situation_CurrentHas(f, ANIMPROP_TURN_CLASS_A) &&
        sector != Footballer_GetInputSector(f))
        ManAction_PostAction(f, ACTION_SETTLE);
    if (pending && a == ACTION_RUN_VARIANT && sector != Footballer_GetInputSector(f))
        ManAction_PostAction(f, ACTION_RUN_VARIANT_TURN);
    if (pending && hasDir && a == ACTION_DRIBBLE) {
        const int diff = Angle_SectorDelta(Angle_ToSector(std::atan2(dir->z, dir->x), 8),
                                           Angle_ToSector(Footballer_GetEndHeading(f), 8));
        // Three ways to let the dribble in: a wind-up gives way at once, a running kick when the
        // stick points to another of the coarse directions than the man's end heading, and other
        // animations when they are interruptible and do not forbid the turn.
        if (IsWindUp(anim) || (IsRunningKick(anim) && diff != 0) ||
            (!Situation_CurrentHas(f, ANIMPROP_NO_DRIBBLE_TURN) && Situation_CurrentHas(f, ANIMPROP_INTERRUPTIBLE)))
            Action_Request123(f);
    }
    bool posted83 = false;
    HolderRun &run = u.holderRun[team];
    if (pending && ManFlags_TestEffective(team, Footballer_GetSlot(f), 18) && IsHolder(f)) {
        if (ActionHooks_Get()->powerBarIsCharging(team) || ActionHooks_Get()->powerBarIsReleased(team)) {
            const bool special = Run_IsSpecialRunAnim(f) != 0;
            // The first frame with the bar in use only stores a direction; posting starts with the
            // next one. A stick at rest stores zero, and the later frames then drop the one-shot
            // action and post nothing in its place.
            if (!run.stored) {
                if (!hasDir) run.direction = Vector4{0, 0, 0, 0};
                else if (Footballer_GetBrainState(f) == BRAIN_HOLDER && !special) run.direction = Unit(Footballer_GetHeading(f));
                else if (special) run.direction = *dir;
                else run.direction = Unit(Footballer_GetEndHeading(f));
                run.stored = 1;
            } else {
                ManAction_DropOneShotAction(f);
                if (run.direction.x != 0.0f || run.direction.z != 0.0f) {
                    if (special) {
                        ManAction_PostAction(f, ACTION_SPRINT_TURN);
                        ManAction_SetDirection(f, &run.direction);
                        posted83 = true;
                    } else {
                        // Outside the special runs the stored direction only decides whether to
                        // post. The heading itself is read afresh, so the man carries on the way
                        // his animation will end.
                        const Vector4 v = Unit(Footballer_GetEndHeading(f));
                        ManAction_PostAction(f, Footballer_GetBrainState(f) == BRAIN_HOLDER ? ACTION_SPRINT_DRIBBLE : ACTION_DRIBBLE);
                        ManAction_SetDirection(f, &v);
                    }
                }
            }
        } else {
            // With the bar idle the stored direction is forgotten, so the next charge takes a new
            // one.
            run.stored = 0;
        }
    }
    // The local code a still holds what was posted before this call, so a sprint turn posted just
    // above has to be reported through posted83. While a variant run animation plays, neither the
    // action nor the flag is touched.
    if (posted83 || (a == ACTION_SPRINT_TURN && pending)) {
        if (!IsVariantRunAnim(anim)) {
            ManAction_PostAction(f, ACTION_SPRINT_TURN_GO);
            Footballer_SetRunVariantFlag(f, 1);
        }
    } else {
        Footballer_SetRunVariantFlag(f, 0);
    }
}

void ActionUpdate_PowerBarRules(int team)
{
    // During a set piece a release is swallowed with whatever button it was made on, and the rules
    // below do not apply.
    if (SetPieceState_IsInProgress()) {
        if (ActionHooks_Get()->powerBarIsReleased(team))
            ActionHooks_Get()->powerBarConsumeRelease(team, ActionHooks_Get()->powerBarGetButton(team));
        return;
    }
    // A waiting kick counts even if it may not start yet, since the released bar still belongs to
    // it. A charge counts only if its man is allowed to start.
    bool kickPending = false, chargeAllowed = false;
    for (int slot = 0; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (!f || !MatchEntities_IsManActive(team, slot) || !ManAction_IsRequestPending(f)) continue;
        const int c = ManAction_GetRequestCode(f);
        if (c >= ACTION_POWER_KICK && c <= ACTION_POWER_KICK_FIRST_TIME) kickPending = true;
        if (c >= ACTION_BAR_RESET_PRESS5 && c <= ACTION_BAR_PRESS7) {
            ActionStartCheck check;
            ManAction_CheckRequest(&check, f);
            if (check.allowed) chargeAllowed = true;
        }
    }
    // Without these resets a bar whose kick request has gone, or whose man may no longer charge,
    // would stay on with nobody to use it.
    if (ActionHooks_Get()->powerBarIsReleased(team) && !kickPending) ActionHooks_Get()->powerBarReset(team);
    if (ActionHooks_Get()->powerBarIsCharging(team) && !chargeAllowed) ActionHooks_Get()->powerBarReset(team);
}

// Clears the requests whose whole effect came in the frame they were allowed: the bar presses, the
// runs and two more codes. Kicks are left pending. It must follow ActionUpdate_PowerBarRules,
// which reads the pending bar presses to decide whether a charge may go on.
void ActionUpdate_ConsumeRequests(int team)
{
    for (int slot = 0; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (!f || !MatchEntities_IsManActive(team, slot) || !ManAction_IsRequestPending(f)) continue;
        const int c = ManAction_GetRequestCode(f);
        const bool spent = (c >= ACTION_BAR_RESET_PRESS5 && c <= ACTION_BAR_PRESS5) || c == ACTION_BAR_PRESS7 ||
                           (c >= ACTION_UNUSED_59 && c <= ACTION_UNUSED_62) ||
                           (c >= ACTION_RUN_REQUEST && c <= ACTION_RUN_VARIANT_SUPPORT_REQUEST);
        if (!spent) continue;
        ActionStartCheck check;
        ManAction_CheckRequest(&check, f);
        // A request that was refused has had no effect yet, so it stays pending.
        if (check.allowed) ManAction_SetRequestPending(f, 0);
    }
}

// The per-man step of a frame. Support is cleared for both teams before the men are visited,
// because the requests set it again; it therefore lasts only as long as somebody asks for it. The
// team rules come after the loop, when the requests of both teams have been applied.
void ActionUpdate_UpdateAll()
{
    // A finished spin curls the one shot that reads it, not every later
    // shot: once read, it is gone by the next frame.
    if (u.rot.taken) {
        u.rot.count = u.rot.elapsed = u.rot.sinceStep = 0;
        u.rot.taken = 0;
    }
    ActionRequest_ValidateAll();
    TeamAction_SetSupport(0, 0);
    TeamAction_SetSupport(1, 0);
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        // A goalkeeper in the middle of a save is passed over whole: neither his request nor his
        // action is looked at.
        if (Footballer_GetSlot(f) == 0 && ActionHooks_Get()->gkSaveIsSaving(TeamOf(f))) continue;
        if (ManAction_IsRequestPending(f)) {
            ActionUpdate_PowerBarInput(f);
            ActionStartCheck check;
            // The check is made anew after the bar input, which may have changed the man's state,
            // for example by deferring his pass and clearing the pending flag.
            ManAction_CheckRequest(&check, f);
            if (check.allowed) ActionUpdate_ApplyRequest(f);
        }
        ActionUpdate_ActionTransitions(f);
    }
    for (int team = 0; team < 2; team++) {
        ActionUpdate_PowerBarRules(team);
        u.chasing[team] = TeamAction_GetSupport(team);
        const int chaser = MatchEntities_GetChaser(team);
        // The chaser flag goes when nobody asked for support this frame, and also when the chaser
        // is himself in one of the team's active slots.
        if (u.chasing[team] == 0 || ActionHooks_Get()->activeManGetSlotOfMan(team, chaser) >= 0)
            MatchEntities_ClearChaserFlag(team);
        // A team without a human man has its call locks carried out here; an active slot that
        // names no man is skipped.
        if (!ActionRequest_TeamHasHumanMan(team)) {
            for (int j = 0; j < ActionHooks_Get()->activeManGetSlotCount(team); j++) {
                if (!ActionRequest_GetCallLock(team, j)) continue;
                const Footballer *m = MatchEntities_GetManChecked(team, ActionHooks_Get()->activeManGetMan(team, j));
                if (m) ActionHooks_Get()->activeManLockSlot(m);
            }
        }
        ActionUpdate_ConsumeRequests(team);
    }
}

// ---- per team -------------------------------------------------------------------

int ActionUpdate_IsManPlaying(int team, int slot)
{
    const Footballer *f = MatchEntities_GetManChecked(team, slot);
    return f && MatchEntities_IsManActive(team, slot) && !Footballer_IsExcluded(f) ? 1 : 0;
}

// Slot 0 and the man nominated in the set piece state are kept out, as is a man whose effective
// flag 17 is off. A null man is not eligible.
int ActionUpdate_IsEligibleNearest(const Footballer *f)
{
    if (!f) return 0;
    const int team = TeamOf(f), slot = Footballer_GetSlot(f);
    ManRef nominated;
    if (SetPieceState_GetNominatedMan(&nominated) && nominated.team == team && nominated.slot == slot) return 0;
    return slot != 0 && ManFlags_TestEffective(team, slot, 17) ? 1 : 0;
}

// Compares squared distances on the ground plane, which gives the same order as true distances: 3
// across and 4 along is 25 and beats 30. Height is ignored, and on a tie the lower slot stays.
// With no point, or nobody fit, found becomes 0 and slot -1; both results may be left out by
// passing null.
void ActionUpdate_FindNearestMan(int team, const Vector4 *point, int *found, int *slot, int onlyEligible)
{
    int best = -1;
    float bestD = 0.0f;
    for (int s = 0; point && s < 11; s++) {
        const Footballer *f = MatchEntities_GetManChecked(team, s);
        if (!f || !MatchEntities_IsManActive(team, s)) continue;
        if (onlyEligible && !ActionUpdate_IsEligibleNearest(f)) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        const float dx = p->x - point->x, dz = p->z - point->z;
        const float d = dx * dx + dz * dz;
        if (best < 0 || d < bestD) {
            best = s;
            bestD = d;
        }
    }
    if (found) *found = best >= 0 ? 1 : 0;
    if (slot) *slot = best;
}

void ActionUpdate_PathPoint(int step, Vector4 *out)
{
    const int length = BallPath_GetLength();
    // With no path worked out, the ball's own position answers for whatever step is asked.
    if (length <= 0) {
        *out = MatchEntities_GetBall()->position;
        return;
    }
    // The path is shorter than the farthest intercept step: its last point
    // stands for the steps beyond it.
    if (step >= length) step = length - 1;
    if (step < 0) step = 0;
    *out = BallPath_GetPoint(step)->position;
}

int ActionUpdate_GetHighBallFlag(int team) { return team == 0 || team == 1 ? u.highBallFlag[team] : 0; }
int ActionUpdate_GetHighBallMan(int team) { return team == 0 || team == 1 ? u.highBallMan[team] : -1; }
int ActionUpdate_GetInterceptMan(int team) { return team == 0 || team == 1 ? u.interceptMan[team] : -1; }
int ActionUpdate_GetReturnedToPasser() { return u.returnedToPasser; }
int ActionUpdate_IsAnyOnBall() { return u.anyOnBall; }

// Sorts an animation into a recovery kind, 0 meaning that none is needed. A negative anim asks for
// the one the man is playing. The mirrored result comes from the man's current playback even when
// another animation is given, and either result may be left out.
void ActionUpdate_ClassifyRecovery(const Footballer *f, int *kind, int *mirrored, int anim)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    if (anim < 0) anim = man ? ManAnim_GetAnimId(man) : -1;
    int k = 0;
    if (anim >= 0) {
        // The recovery kinds that go by the animation itself.
        static const int16_t kByAnim[][2] = {{302, 5}, {313, 5}, {317, 5},  {305, 6},
                                             {1059, 6}, {1268, 6}, {2103, 6}, {306, 4}};
        int byAnim = 0;
        for (const auto &r : kByAnim)
            if (anim == r[0]) byAnim = r[1];
        // The recovery property is tested before the list, and the list before the pair of contact
        // and busy flags. So 317 gives kind 5, unless it carries the recovery property, which
        // makes it kind 2.
        if (AnimProp_HasFlag(anim, ANIMPROP_RECOVERY_CLASS)) k = 2;
        else if (byAnim != 0) k = byAnim;
        else if (AnimProp_HasFlag(anim, ANIMPROP_CONTACT_TIMED) && AnimProp_HasFlag(anim, ANIMPROP_BUSY)) k = 1;
    }
    if (kind) *kind = k;
    if (mirrored) *mirrored = man && ManAnim_IsMirrored(man) ? 1 : 0;
}

void ActionUpdate_CheckRecovery(Footballer *f)
{
    int kind = 0;
    ActionUpdate_ClassifyRecovery(f, &kind, nullptr, -1);
    if (!Situation_CurrentHas(f, ANIMPROP_BUSY) || kind == 0) return;
    // What the man had pending is dropped before the recovery is requested, so an older request
    // does not stand beside it.
    ManAction_ClearPending(f);
    Action_Request145(f);
}

// Picks the get-up animation that turns the man to where he is needed: in open play the path point
// at his intercept index, in a set piece his stick direction under control modes 0 and 1 and his
// target position otherwise. Returns the animation id, and adds it to the chain if one is given.
int ActionUpdate_RecoveryTurn(Footballer *f, ActionChain *chain)
{
    Vector4 want = {0, 0, 0, 0};
    const Vector4 *p = Footballer_GetPosition(f);
    if (!SetPieceState_IsInProgress()) {
        Vector4 ball;
        ActionUpdate_PathPoint(Footballer_GetInterceptIndex(f, 0), &ball);
        want = Vector4{ball.x - p->x, 0, ball.z - p->z, 0};
    } else {
        const int mode = ActionHooks_Get()->activeManGetControlMode(TeamOf(f), Footballer_GetSlot(f));
        if (mode != 0 && mode != 1) {
            const Vector4 *t = Footballer_GetTargetPosition(f);
            want = Vector4{t->x - p->x, 0, t->z - p->z, 0};
        } else {
            want = *ManAction_GetDirection(f);
        }
    }
    const float angle = want.x == 0.0f && want.z == 0.0f ? 0.0f : std::atan2(want.z, want.x);
    const float turn = Angle_Wrap(angle - Footballer_GetEndHeading(f));
    int mirrored = 0;
    ActionUpdate_ClassifyRecovery(f, nullptr, &mirrored, -1);
    int anim;
    // The turn is reduced to eight steps, with one id for plain and one for mirrored playback:
    // step 2 gives 388 or 399, step -2 gives 400 or 387. Step 0 and anything unlisted take the
    // default pair.
    switch (Run_TurnSectorDelta(turn)) {
    case 2: anim = mirrored ? 399 : 388; break;
    case 4: anim = mirrored ? 397 : 390; break;
    case 6: anim = mirrored ? 395 : 392; break;
    case 8: anim = mirrored ? 393 : 394; break;
    case -6: anim = mirrored ? 391 : 396; break;
    case -4: anim = mirrored ? 389 : 398; break;
    case -2: anim = mirrored ? 387 : 400; break;
    default: anim = mirrored ? 385 : 386; break;
    }
    // The last entry is the new one only if the add succeeded, hence the test before indexing. The
    // precise angle goes with it, because the id covers only a coarse step.
    if (chain && ActionChain_AddAnimAtRate(chain, anim, 1.0f))
        chain->entries[chain->count - 1].anim.info.turnAdjustment = -turn;
    return anim;
}

int ActionUpdate_RecoveryMs(float seconds)
{
    // Going through whole frames makes the result a multiple of the frame time, in step with the
    // frames the selection counts.
    return ActionHooks_Get()->selectionGetDisallowFrames(seconds) * FrameTiming_GetFrameMsInt();
}

// Fills the plan's chain with the animation for the man's recovery kind and keeps him out of
// selection for a while. A lockout of -1 means no ban, as for kind 5, whose animation then keeps
// its own length. A kind without a case only bans him from heading and volleying and leaves the
// plan as it was.
void ActionUpdate_Recover(ActionPlan *plan, Footballer *f, int anim)
{
    if (!plan || !f) return;
    int kind = 0, mirrored = 0;
    ActionUpdate_ClassifyRecovery(f, &kind, &mirrored, anim);
    ActionChain *chain = &plan->chain;
    int lockout = -1;
    float tweak = 0.0f;
    bool added = false;
    switch (kind) {
    case 1:
        ActionUpdate_RecoveryTurn(f, chain);
        // The call returns an animation id, not success, so the chain count has to tell whether
        // something was added.
        added = chain->count > 0;
        lockout = 1;
        tweak = g_tweak.justDoneSlideTackle;
        break;
    case 2:
        added = ActionChain_AddAnimAtRate(chain, ACTIONUPDATE_ANIM_HEADER_RECOVERY, 1.0f);
        lockout = 5;
        tweak = g_tweak.justDoneHeadOrVolley;
        break;
    case 4:
        added = ActionChain_AddAnimAtRate(chain, ACTIONUPDATE_ANIM_TACKLED_RECOVERY, 1.0f);
        lockout = 0;
        tweak = g_tweak.justBeenSlideTackled;
        break;
    case 5:
        added = ActionChain_AddAnimAtRate(
            chain, mirrored ? ACTIONUPDATE_ANIM_KIND5_RECOVERY_MIRRORED : ACTIONUPDATE_ANIM_KIND5_RECOVERY, 1.0f);
        break;
    case 6:
        added = ActionChain_AddAnimAtRate(chain, ACTIONUPDATE_ANIM_KIND6_RECOVERY, 1.0f);
        lockout = 0;
        tweak = g_tweak.justBeenSlideTackled;
        break;
    default:
        ActionHooks_Get()->selectionDisallowMan(f, SELECTION_DISALLOW_HEAD_OR_VOLLEY);
        return;
    }
    // A tweak value of zero switches off both the ban and the change of length.
    if (lockout >= 0 && tweak != 0.0f) {
        const float t = ActionHooks_Get()->selectionDisallowMan(f, lockout);
        // The recovery lasts as long as the man is kept out of selection.
        if (added) AnimInfo_SetFrameCount(&chain->entries[chain->count - 1].anim, (uint32_t)ActionUpdate_RecoveryMs(t));
    }
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
}

void ActionUpdate_ApplyReaction(Footballer *f)
{
    const int kind = Footballer_GetReactionKind(f);
    // The range test comes before the clearing, so a man without a known reaction keeps what he
    // had pending.
    if (kind < 1 || kind > 5) return;
    ManAction_ClearPending(f);
    switch (kind) {
    case 1: Action_Request140(f); break;
    case 2: Action_Request141(f); break;
    case 3: Action_Request142(f); break;
    case 4: Action_Request143(f); break;
    default:
        Action_Request144(f, nullptr, 0);
        Footballer_SetBrainState(f, BRAIN_NONE);
        break;
    }
}

// Keeps a man with nothing to do in the right kind of idle movement. It steps aside for slot 0,
// for a man with something pending or a brain state, and for the target of a pass in flight, since
// a new idle action would break into those.
void ActionUpdate_IdleTurns(Footballer *f)
{
    const int team = TeamOf(f), slot = Footballer_GetSlot(f);
    if (slot == 0 || ManAction_IsRequestPending(f) || ManAction_IsActionPending(f) || Footballer_GetBrainState(f) != BRAIN_NONE)
        return;
    if (Possession_IsPassInFlight() && Possession_IsPassToMan() && Possession_GetPassTargetTeam() == team &&
        Possession_GetPassTargetSlot() == slot)
        return;
    // Nor is the man whose take is on its way to the ball: settling him
    // would cut the meeting he has started and leave the ball to roll past.
    if (Possession_GetContactMan() == f && !Footballer_HasBall(f)) return;
    const Man *man = Footballer_GetMan(f);
    const bool d = Situation_CurrentHas(f, ANIMPROP_LOCOMOTION_A), e = Situation_CurrentHas(f, ANIMPROP_LOCOMOTION_C),
               k = Situation_CurrentHas(f, ANIMPROP_LOCOMOTION_B);
    const bool user = ActionHooks_Get()->activeManIsUserControlled(team, slot) != 0;
    const bool finishing = man && ManAnim_IsFinishing(man);
    // These pairings of movement and control already fit: types A and B for a man not under user
    // control, type C for one who is. They are merely renewed as the animation finishes.
    if ((d && !user) || (e && user) || (k && !user)) {
        if (finishing) Action_Request224(f);
        return;
    }
    const bool withBall = Footballer_HasBall(f) || Possession_IsManPlayingBall(f);
    if (!d) {
        // Only a user's man without the ball is settled out of some other animation. The taker of
        // a set piece is left alone so that his stance is not broken.
        if (!user || withBall || (SetPieceState_IsInProgress() && SetPieceState_GetTaker() == slot &&
                                  SetPieceState_GetTeam() == team))
            return;
        if (!Situation_CurrentHas(f, ANIMPROP_NO_IDLE_SETTLE)) Action_Request228(f);
        else if (man && ManAnim_IsMirrored(man)) Action_Request158(f);
        else Action_Request157(f);
        return;
    }
    // What arrives here is type A on a user's man, the wrong movement for him. With the ball he
    // waits for the animation to finish; without it he also leaves when the animation allows it or
    // has not advanced yet.
    if (user) {
        if (Footballer_HasBall(f)) {
            if (finishing) Action_Request224(f);
        } else if (finishing || Situation_CurrentHas(f, ANIMPROP_LEAVE_AT_ONCE) ||
                   (man && ManAnim_GetElapsed(man) <= 0.0f)) {
            Action_Request224(f);
        }
    }
}

void ActionUpdate_BackOntoPitch(Footballer *f)
{
    const int team = TeamOf(f), slot = Footballer_GetSlot(f);
    const Vector4 *p = Footballer_GetPosition(f);
    // What passes this test is a man behind a goal line, less than 7.44 from the middle line
    // through the goals. Control mode 0 is left alone.
    if (ActionHooks_Get()->activeManGetControlMode(team, slot) == 0 || PitchGeom_IsInsidePitch(p) ||
        std::fabs(p->z) >= 7.44f)
        return;
    Vector4 t = *p;
    t.x = t.x > PITCHGEOM_GOAL_LINE_X ? PITCHGEOM_GOAL_LINE_X : t.x < -PITCHGEOM_GOAL_LINE_X ? -PITCHGEOM_GOAL_LINE_X : t.x;
    t.y = 0.0f;
    // The target is moved out to 4.72 on the man's own side, which keeps him from being sent
    // through the middle of the goal. A z of -3 becomes -4.72, 0 becomes 4.72, and 6 stays 6.
    if (std::fabs(t.z) < 4.72f) t.z = t.z < 0.0f ? -4.72f : 4.72f;
    Footballer_SetTargetPosition(f, &t);
    Footballer_SetMoveSpeedScale(f, 1.0f);
    const Vector4 d = {t.x - p->x, 0.0f, t.z - p->z, 0.0f};
    Action_Request99(f, &d);
}

void ActionUpdate_UpdateOneTwo()
{
    const int mode = MatchEntities_GetTouchMode();
    if (mode == 0) return;
    // Cleared only while a one-two is being watched, so after it has ended with the ball back at
    // the passer the answer stays readable until the next one.
    u.returnedToPasser = 0;
    const ManRef p = PassChoice_GetOneTwoPasser(), r = PassChoice_GetOneTwoReceiver();
    const bool gained = Possession_WasGainedLastFrame() != 0;
    int flag = 0;
    const ManRef last = Possession_GetLastToucherRef(&flag);
    auto same = [](ManRef a, ManRef b) { return a.team == b.team && a.slot == b.slot; };
    bool ended = false;
    // In mode 1 either partner may gain the ball without ending the one-two. In mode 2 only the
    // receiver may, and a gain by the passer ends it but is noted.
    if (mode == 1) ended = gained && !same(last, p) && !same(last, r);
    else if (mode == 2 && gained && !same(last, r)) {
        ended = true;
        if (same(last, p)) u.returnedToPasser = 1;
    }
    const Footballer *passer = MatchEntities_GetManChecked(p.team, p.slot);
    if (!ended && passer) {
        const Vector4 *pp = Footballer_GetPosition(passer);
        // The passer must also stay within these bounds, the time must not have run out, and he
        // must not have taken up a brain state.
        ended = !(std::fabs(pp->x) < 50.46f && std::fabs(pp->z) < 35.0025f) || PassChoice_IsOneTwoExpired() ||
                Footballer_GetBrainState(passer) != BRAIN_NONE;
    }
    if (!passer) ended = true;
    if (ended) MatchEntities_SetTouchMode(0);
}

void ActionUpdate_UpdateInterceptMen()
{
    // One interception for the whole match: each team's man nearest the
    // ball at its step.
    if (ActionHooks_Get()->interceptIsInPath()) {
        Vector4 point;
        ActionUpdate_PathPoint(ActionHooks_Get()->interceptGetBestStep(), &point);
        for (int team = 0; team < 2; team++) {
            int found = 0, slot = -1;
            ActionUpdate_FindNearestMan(team, &point, &found, &slot, 0);
            u.interceptMan[team] = slot;
        }
        return;
    }
    for (int team = 0; team < 2; team++) {
        // A best step above 127 counts as no interception. The team then sends the man nearest the
        // far end of the path, since step 383 is cut back to the last point by
        // ActionUpdate_PathPoint.
        if (ActionHooks_Get()->interceptGetTeamBestStep(team) <= 127) {
            u.interceptMan[team] = ActionHooks_Get()->interceptGetTeamBestSlot(team);
            continue;
        }
        Vector4 far;
        ActionUpdate_PathPoint(383, &far);
        int found = 0, slot = -1;
        ActionUpdate_FindNearestMan(team, &far, &found, &slot, 0);
        u.interceptMan[team] = slot;
    }
}

// The per-team step of a frame: the facts about the ball are refreshed first, then the deferred
// pass and the shield, then the men, and last the one-two and the queued settle. The men's part
// relies on the possession and path state being settled before it.
void ActionUpdate_UpdateTeams()
{
    u.anyOnBall = 0;
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstMan(&it); f; f = MatchEntities_NextMan(&it))
        if (Footballer_IsOnBall(f)) u.anyOnBall = 1;
    u.highBallFlag[0] = u.highBallFlag[1] = 0;
    bool high = false;
    if (BallContact_IsIdle(MatchEntities_GetKickRecord(0))) {
        for (int i = 0; i < BallPath_GetLength(); i++) {
            const Vector4 *q = &BallPath_GetPoint(i)->position;
            // One point above the tuning height and inside the pitch is enough, so a ball that
            // rises only outside the pitch does not count as high.
            if (q->y > ActionHooks_Get()->onBallEvalGetTuning(2) && PitchGeom_IsInsidePitch(q)) {
                high = true;
                break;
            }
        }
    }
    Vector4 landing;
    if (high && !Possession_WasTouchedLastFrame() && ActionHooks_Get()->onBallEvalGetLandingPoint(&landing)) {
        for (int team = 0; team < 2; team++) {
            int found = 0, slot = -1;
            ActionUpdate_FindNearestMan(team, &landing, &found, &slot, 0);
            u.highBallFlag[team] = found;
            u.highBallMan[team] = slot;
        }
    } else {
        ActionHooks_Get()->onBallEvalResetLanding();
    }
    ActionHooks_Get()->playerAIUpdatePathFacts();
    ActionUpdate_UpdateInterceptMen();
    ActionHooks_Get()->gkPositionRefreshKeeperModes();
    TeamAction_Update();
    ManRef nominated;
    if (SetPieceState_GetNominatedMan(&nominated)) {
        int flag = 0;
        const ManRef last = Possession_GetLastToucherRef(&flag);
        // The nomination ends as soon as another man is the last toucher.
        if (flag && (last.team != nominated.team || last.slot != nominated.slot)) SetPieceState_ClearNominatedMan();
    }
    ActionTimer_UpdateDeferred();
    Shield_Update();
    const float reach = ActionHooks_Get()->shotAimGetTuning(84);
    const int now = MatchClock_GetTickMs();
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 11; slot++) {
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            Footballer_SetStickInput(f, ManAction_GetDirection(f));
            const bool active = ActionUpdate_IsManPlaying(team, slot) != 0;
            if (active && ManFlags_TestEffective(team, slot, 3)) ActionHooks_Get()->tackleUpdateMan(f);
            if (active && ManFlags_TestEffective(team, slot, 8) && Footballer_IsReactionPending(f))
                ActionUpdate_ApplyReaction(f);
            if (active && ManFlags_TestEffective(team, slot, 9)) ActionUpdate_IdleTurns(f);
            ActionUpdate_CheckRecovery(f);
            if (active && Footballer_GetBrainState(f) == BRAIN_RECEIVER && Footballer_GetActionFlagB(f)) Possession_ReleaseHolder();
            // A first-time shot waiting for a ball that is beyond reach is called off, and the bar
            // and the stamp go with it so that the timeout does not strike afterwards.
            if (active && ManFlags_TestEffective(team, slot, 10) && Footballer_GetPlayState(f) == PLAYSTATE_ABOUT_TO_PLAY &&
                Footballer_GetPlayOption(f) == PLAYOPTION_SHOT && Footballer_GetBallDistance(f) > reach) {
                ActionHooks_Get()->powerBarReset(team);
                Footballer_ClearPlayState(f, 0);
                u.firstTimeShotStamp[team] = 0;
            }
        }
        if (u.firstTimeShotStamp[team] && now - u.firstTimeShotStamp[team] > u.firstTimeShotTimeout) {
            ActionHooks_Get()->powerBarReset(team);
            u.firstTimeShotStamp[team] = 0;
        }
        for (int slot = 0; slot < 11; slot++) {
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f || !ActionUpdate_IsManPlaying(team, slot) || !ManFlags_TestEffective(team, slot, 11)) continue;
            // The goalkeeper is brought back only while his team has a keeper mode.
            if (slot == 0 && !MatchEntities_HasKeeperMode(team)) continue;
            ActionUpdate_BackOntoPitch(f);
        }
    }
    ActionUpdate_UpdateOneTwo();
    MatchEntities_SetSprintDribbleFlag(0);
    // This hook may be left unset, so it is tested before the call.
    if (ActionHooks_Get()->setPieceStartPopTargetManFlag) ActionHooks_Get()->setPieceStartPopTargetManFlag();
    ManRef settle;
    if (ActionHooks_Get()->onBallEvalGetQueuedSettle(&settle)) {
        // The settle is requested again in each frame until the ball is gained, touched,
        // deflected, changes its motion or hits the goal frame. The clearing does not depend on
        // the man being found.
        if (Footballer *m = MatchEntities_GetManChecked(settle.team, settle.slot)) Action_Request228(m);
        if (Possession_WasGainedLastFrame() || GoalFrame_WasHitThisFrame() || Possession_WasDeflectedLastFrame() ||
            Ball_HasMotionChanged(MatchEntities_GetBall()) || Possession_WasTouchedLastFrame())
            ActionHooks_Get()->onBallEvalClearQueuedSettle();
    }
}

// ---- the stick-rotation gesture ------------------------------------------------------

void ActionUpdate_WatchRotation(int padSlot)
{
    u.rot.watchedPad = padSlot;
    u.rot.count = u.rot.elapsed = u.rot.sinceStep = 0;
    u.rot.taken = 0;
}

// The count is left standing, so a gesture already made can still be read after the watching has
// stopped.
void ActionUpdate_StopRotation() { u.rot.watchedPad = -1; }
// With nothing watched the stored pad is -1; the sign test keeps a caller's -1 from matching it.
int ActionUpdate_IsWatchedPad(int padSlot) { return padSlot >= 0 && u.rot.watchedPad == padSlot ? 1 : 0; }

namespace {

// The restart rule; false when the step returns without remembering s.
bool Restart(Rotation &r, int s)
{
    // Deals with a sector that does not continue the turn. The first stray one is forgiven: the
    // count stays and only sinceStep starts over. If the stick then goes on from there by one
    // step, that pair becomes a new gesture with count 2. Sectors 0, 2, 4, 2, 0 reach 3, hold it
    // at the first way back, and end at 2 in the other direction. A larger jump starts again at 1
    // from the stray sector.
    const int q = r.previousSector;
    if (q == r.lastSector) {
        r.sinceStep = 0;
        return true;
    }
    const int e = Angle_SectorDelta(s, q);
    if (e == 0) return false;
    if (e == -2 || e == 2) {
        r.clockwise = e == -2 ? 1 : 0;
        r.lastSector = s;
        r.elapsed = r.sinceStep;
        r.count = 2;
    } else {
        r.lastSector = q;
        r.elapsed = r.sinceStep;
        r.count = 1;
        r.sinceStep = 0;
    }
    return true;
}

// One step of the gesture; false when it returns before s is remembered.
bool Step(Rotation &r, int s)
{
    if (r.count == 0) {
        r.lastSector = s;
        r.elapsed = 0;
        r.count = 1;
        return true;
    }
    // Neighbouring stick directions lie 2 apart here, so 0, 2, 4 counts 1, 2, 3. A stick resting
    // in the same sector changes nothing.
    const int d = Angle_SectorDelta(s, r.lastSector);
    if (d == 0) return false;
    if (d == 2 || d == -2) {
        if (r.count == 1) {
            r.lastSector = s;
            r.count = 2;
            r.clockwise = d == -2 ? 1 : 0;
            return true;
        }
        if ((d == -2) == (r.clockwise != 0)) {
            r.lastSector = s;
            r.count += 1;
            return true;
        }
        return Restart(r, s);
    }
    // A fast turn can skip a direction between two frames, so a jump of 4 counts as two steps if
    // it agrees with the turn so far or only one sector is known: 0 followed by 4 gives 3.
    if ((d == 4 && (!r.clockwise || r.count == 1)) || (d == -4 && (r.clockwise || r.count == 1))) {
        r.lastSector = s;
        r.count += 2;
        return true;
    }
    return Restart(r, s);
}

} // namespace

void ActionUpdate_TrackRotation(const Vector4 *stick, const float *dirSlots)
{
    Rotation &r = u.rot;
    if (stick) {
        float x = stick->x, z = stick->z;
        if (dirSlots) {
            const float dx = dirSlots[1] - dirSlots[0], dz = dirSlots[3] - dirSlots[2];
            // Axis by axis, the stronger of the stick and the direction slots wins: a stick x of
            // 0.2 against slots 0 and 1 gives 1.
            if (std::fabs(dx) > std::fabs(x)) x = dx;
            if (std::fabs(dz) > std::fabs(z)) z = dz;
        }
        // Input shorter than 0.1 is passed over, so letting go of the stick halts the gesture
        // without resetting it; 0.06 on both axes is about 0.085 and is ignored.
        if (std::sqrt(x * x + z * z) >= 0.1f) {
            const Vector4 v = {x, 0.0f, -z, 0.0f};
            const int s = Angle_VectorToSector(&v, 8);
            if (Step(r, s)) r.previousSector = s;
        }
    }
    // The counters run on in calls without stick input too, so elapsed includes the pauses.
    r.elapsed += 1;
    r.sinceStep += 1;
}

// Reports the gesture, complete from count 3 on, and ends the watching. The count itself stays for
// other readers in the same frame; the taken mark lets the next ActionUpdate_UpdateAll drop it.
void ActionUpdate_ReadRotation(ActionRotation *out)
{
    const Rotation &r = u.rot;
    ActionRotation a;
    a.done = r.count >= 3 ? 1 : 0;
    a.clockwise = r.clockwise;
    a.count = r.count;
    a.lastSector = r.lastSector;
    a.elapsed = r.elapsed;
    a.startSector = r.lastSector;
    // Walks back against the turn by one step for each count: last sector 4, clockwise, count 3
    // gives 10.
    for (int i = 0; i < r.count; i++) a.startSector = Angle_SectorAdd(a.startSector, r.clockwise ? 2 : -2);
    u.rot.watchedPad = -1;
    u.rot.taken = 1;
    if (out) *out = a;
}

// Makes up a finished gesture without a stick, in a random direction of turn. Three steps are
// walked from the given direction, so ActionUpdate_ReadRotation gets back to it: from 8 clockwise
// the last sector is 2, and three steps back give 8. Clearing taken keeps the next update from
// dropping it unread.
void ActionUpdate_RandomRotation(const Vector4 *direction)
{
    Rotation &r = u.rot;
    r.clockwise = GameRandom_Float(0.0f, 1.0f) >= 0.5f ? 1 : 0;
    r.elapsed = 1;
    r.count = 3;
    r.taken = 0;
    int s = direction ? Angle_VectorToSector(direction, 16) : 0;
    for (int i = 0; i < 3; i++) s = Angle_SectorAdd(s, r.clockwise ? -2 : 2);
    r.lastSector = s;
}

int ActionUpdate_GetCueFlag() { return 0; }
