/*
 * Turns button events, stick moves and stored requests into action codes and decides whether a man
 * may play them now. A code maps to a condition class, and the class is tested against a situation
 * record. The button dispatchers use one shared record, which must be built for the man before his
 * buttons are dispatched; validation and retry build their own. Validation passes a pending code
 * on, changes it between normal and first-time form, or drops it; a dropped pass or kick can arm a
 * buffered record, which later frames retry. Init must run first, as it clears the state and
 * switches the buffer on.
 */
#include "game/actions/ActionRequest.h"

#include "game/actions/Situation.h"
#include "game/actions/ManAction.h"
#include "game/actions/ActionHooks.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <cstring>
#include <initializer_list>


// Every code not listed answers 4, even one that is no move at all, so a new sprint or run variant
// must be added here to get 5 or 3.
int ActionRequest_MoveClassOf(int code)
{
    switch (code) {
    case ACTION_SPRINT_REQUEST: case ACTION_SPRINT: case ACTION_SPRINT_DRIBBLE: case ACTION_LOCOMOTION_SPRINT:
    case ACTION_SPRINT_TO_REACH: case ACTION_SPRINT_TO_REACH_CUT_IN: case ACTION_SPRINT_TO_REACH_AT_ONCE:
    case ACTION_TRAP: case ACTION_SPARE_RUN: case ACTION_SPRINT_DRIBBLE_FITTED: case ACTION_SPRINT_SHIELDED:
    case ACTION_DEFENDER_SPRINT: case ACTION_DEFENDER_SPRINT_TURN:
        return 5;
    case ACTION_RUN_VARIANT_REQUEST: case ACTION_RUN_VARIANT_SUPPORT_REQUEST: case ACTION_RUN_VARIANT:
    case ACTION_RUN_VARIANT_TURN: case ACTION_DEFENDER_RUN_VARIANT:
        return 3;
    case ACTION_UNUSED_81: case ACTION_UNUSED_110:
        return 0;
    case ACTION_LOOSE_BALL_DRIBBLE:
        return 6;
    case ACTION_RECEIVE_AT_REACH: case ACTION_RECEIVE_AT_REACH_CUT_IN:
        return 2;
    default:
        return 4;
    }
}

int ActionRequest_TeamHasHumanMan(int team)
{
    // Slot 0, the keeper's, counts like the others.
    for (int m = 0; m < 11; m++)
        if (ActionHooks_Get()->activeManIsHumanControlled(team, m)) return 1;
    return 0;
}

namespace {

// Both ends are inclusive and the ranges follow the order of the action enum, so moving or
// inserting a code there can silently change its class.
struct CodeRange {
    int first, last, conditionClass;
};

// ActionRequest_ValidateAll looks only at codes below ACTION_FIRST_DIRECT; a request code at or
// above it would skip the condition check there.
static_assert(ACTION_FALLBACK_SHOT < ACTION_FIRST_DIRECT, "every request code lies below the direct actions");

// Searched from the top, first matching row wins. A code in no row gets kActionConditionNever, so
// a new request code needs a row here before it can be judged.
const CodeRange kClasses[] = {
    {ACTION_PASS_REQUEST, ACTION_PASS, 0},
    {ACTION_PASS_FIRST, ACTION_PASS_SECOND, 0},
    {ACTION_PASS_REQUEST_FIRST_TIME, ACTION_PASS_REQUEST_FIRST_TIME, 0},
    {ACTION_PASS_FIRST_FIRST_TIME, ACTION_POWER_SHOT_FIRST_TIME, 0},
    {ACTION_POWER_SHOT, ACTION_POWER_SHOT, 0},
    {ACTION_UNUSED_52, ACTION_UNUSED_52, 1},
    {ACTION_CHALLENGE, ACTION_CHALLENGE, 2},
    {ACTION_SLIDE_TACKLE, ACTION_SLIDE_TACKLE, 3},
    {ACTION_RUN_REQUEST, ACTION_RUN_VARIANT_SUPPORT_REQUEST, 4},
    {ACTION_SPARE_RUN_REQUEST, ACTION_SPARE_RUN_REQUEST, 4},
    {ACTION_FALLBACK_PASS, ACTION_FALLBACK_SHOT, 5},
    {ACTION_PASS_TO_RECEIVER, ACTION_PASS_TO_RECEIVER, 6},
    {ACTION_ONE_TWO_PASS_FIRST, ACTION_ONE_TWO_PASS_SECOND, 7},
    {ACTION_BAR_RESET_PRESS5, ACTION_BAR_RESET_VARIANT_PRESS5, 8},
    {ACTION_BAR_PLAIN_PRESS7, ACTION_BAR_RESET_VARIANT_PRESS7, 9},
    {ACTION_BAR_PRESS5, ACTION_BAR_PRESS7, 10},
    {ACTION_POWER_KICK, ACTION_POWER_KICK, 11},
    {ACTION_CROSS, ACTION_CROSS, 11},
    {ACTION_SPARE_KICK, ACTION_CROSS_VARIANT, 11},
    {ACTION_SHOT, ACTION_SHOT, 11},
    {ACTION_AIMED_SHOT, ACTION_AIMED_SHOT, 11},
    {ACTION_GOAL_STRIKE_BAR7, ACTION_GOAL_STRIKE_BAR7, 11},
    {ACTION_GOAL_STRIKE_ZONE6, ACTION_GOAL_STRIKE_ZONE6, 11},
    {ACTION_GOAL_STRIKE, ACTION_GOAL_STRIKE, 11},
    {ACTION_CROSS_VARIANT_FIRST_TIME, ACTION_POWER_KICK_FIRST_TIME, 11},
    {ACTION_KEEPER_MODE2_REQUEST, ACTION_KEEPER_MODE2_REQUEST, 12},
    {ACTION_KEEPER_MODE3_REQUEST, ACTION_KEEPER_MODE3_REQUEST, 13},
    {ACTION_CALL_FOR_BALL, ACTION_CALL_FOR_BALL, 14},
    {ACTION_STAND_WITH_BALL, ACTION_RUN_VARIANT_TURN, 15},
    {ACTION_MARK_ABOUT_TO_PLAY, ACTION_MARK_ABOUT_TO_PLAY_B, 16},
    {ACTION_STAND_OFF_BALL, ACTION_STAND_OFF_BALL, 17},
};

// Normal and first-time forms; the first matching row wins, so the repeated
// row never answers.
const int kPairs[17][2] = {
    {ACTION_PASS_REQUEST, ACTION_PASS_REQUEST_FIRST_TIME},
    {ACTION_POWER_KICK, ACTION_POWER_KICK_FIRST_TIME},
    {ACTION_PASS_TO_RECEIVER, ACTION_PASS_TO_RECEIVER_FIRST_TIME},
    {ACTION_PASS_FIRST, ACTION_PASS_FIRST_FIRST_TIME},
    {ACTION_PASS_SECOND, ACTION_PASS_SECOND_FIRST_TIME},
    {ACTION_CROSS_VARIANT, ACTION_CROSS_VARIANT_FIRST_TIME},
    {ACTION_SPARE_KICK, ACTION_SPARE_KICK_FIRST_TIME},
    {ACTION_CROSS, ACTION_CROSS_FIRST_TIME},
    {ACTION_SHOT, ACTION_SHOT_FIRST_TIME},
    {ACTION_AIMED_SHOT, ACTION_AIMED_SHOT_FIRST_TIME},
    {ACTION_GOAL_STRIKE_BAR7, ACTION_GOAL_STRIKE_BAR7_FIRST_TIME},
    {ACTION_GOAL_STRIKE_ZONE6, ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME},
    {ACTION_GOAL_STRIKE, ACTION_GOAL_STRIKE_FIRST_TIME},
    {ACTION_POWER_SHOT, ACTION_POWER_SHOT_FIRST_TIME},
    {ACTION_POWER_KICK, ACTION_POWER_KICK_FIRST_TIME},
    {ACTION_ONE_TWO_PASS_FIRST, ACTION_ONE_TWO_PASS_FIRST_FIRST_TIME},
    {ACTION_ONE_TWO_PASS_SECOND, ACTION_ONE_TWO_PASS_SECOND_FIRST_TIME},
};

// The code of each play option (index = option).
const int kPlayOptionCodes[18] = {
    ACTION_PASS_REQUEST,
    ACTION_POWER_KICK,
    ACTION_SHOT,
    ACTION_AIMED_SHOT,
    ACTION_GOAL_STRIKE_BAR7,
    ACTION_GOAL_STRIKE_ZONE6,
    ACTION_GOAL_STRIKE,
    ACTION_PASS_FIRST,
    ACTION_PASS_SECOND,
    ACTION_FALLBACK_SHOT,
    ACTION_FALLBACK_PASS,
    ACTION_FALLBACK_KICK,
    ACTION_CROSS_VARIANT,
    ACTION_SPARE_KICK,
    ACTION_CROSS,
    ACTION_PASS_TO_RECEIVER,
    ACTION_POWER_SHOT,
    ACTION_PASS_REQUEST,
};

// Part of most classes; those that test inPlay alone, or neither flag, can also be met by a man
// who cannot act.
bool Live(const SituationRecord &s) { return s.canAct && s.inPlay; }
bool Involved(const SituationRecord &s) { return s.hasBall || s.contactExists || s.inBrainState; }
// Classes 1, 2 and 3 refuse such a man, so a keeper passes them only while keeperBusy is set.
bool KeeperHeld(const SituationRecord &s) { return s.isKeeper && !s.keeperBusy; }
// Engaged and Chase work in two directions: they refuse class 2 and help to admit class 8. A
// change here therefore moves the line between challenging for the ball and starting the bar.
bool Engaged(const SituationRecord &s) { return s.inBrainState && (s.brain1 || s.brainEngaged || s.possession == 2); }
bool Chase(const SituationRecord &s) { return s.brain2048 && s.inZone6; }

} // namespace

int ActionRequest_GetConditionClass(int code)
{
    for (const CodeRange &r : kClasses)
        if (code >= r.first && code <= r.last) return r.conditionClass;
    return kActionConditionNever;
}

// Each class is one boolean test on the record and has no side effects, so callers may try several
// classes, or a changed copy of the record, before they commit. A null record or an unknown class
// answers 0.
int ActionRequest_CheckCondition(const SituationRecord *sp, int conditionClass)
{
    if (!sp) return 0;
    const SituationRecord &s = *sp;
    bool met = false;
    switch (conditionClass) {
    case 0:
    case 9:
        // Needs ballHigh clear while class 5 needs it set, so at most one of the two holds for a
        // record. The retry relies on this to choose between a code and its fallback.
        met = Involved(s) && !s.ballHigh && !s.barBusy && Live(s) && !s.edgeTest;
        break;
    case 1:
        met = s.holderExists && !s.brainEngaged && s.possession == 3 && s.requestBlock && !s.inChallenge && !KeeperHeld(s);
        break;
    case 2:
        met = !s.hasBall && !s.contactExists && !Engaged(s) && !Chase(s) && !s.ballHigh && s.withinChallengeReach &&
              !s.canPlayBall && !s.inChallenge && s.inPlay && !KeeperHeld(s);
        break;
    case 3:
        met = s.slideChance && !s.canPlayBall && !s.inChallenge && !s.slideBlocked && s.inPlay && !KeeperHeld(s);
        break;
    case 4:
        // inBrainState normally refuses the run. The one exception is possession 3 with a pass of
        // kind 0 in flight.
        met = s.possession != 2 && !s.hasBall && !s.contactExists &&
              !(s.inBrainState && !(s.possession == 3 && s.passInFlight && s.passKind == 0)) && Live(s);
        break;
    case 5:
        met = s.ballHigh && !s.barBusy && Live(s);
        break;
    case 6:
        met = !s.brainEngaged && !s.ballHigh && !s.barBusy && s.touchMode == 0 && (s.controlsBall || s.brain1 || s.brain2048) &&
              Live(s);
        break;
    case 7:
        // touchMode 1 here against 0 in class 6 means that no record meets both.
        met = s.touchMode == 1 && !s.barBusy && s.possession == 2 && Live(s);
        break;
    case 8:
        met = (s.hasBall || s.contactExists || Engaged(s) || Chase(s)) && !s.ballHigh && !s.barBusy && Live(s) && !s.edgeTest;
        break;
    case 10:
        met = s.barCharging && Involved(s) && Live(s);
        break;
    case 11:
        // Unlike the classes that need barBusy clear, this one needs a bar that is charging,
        // released or in state 6. A charged kick is refused until the bar has been started, which
        // is why ActionRequest_PostCharged exists.
        met = (s.barCharging || s.barReleased || s.barState6) && Involved(s) && Live(s);
        break;
    case 12:
        met = s.ballNotOurs && !s.isKeeper && !s.ballInAttackHalf && !s.keeperProp51 && !s.keeperProp21 && !s.keeperProp62 &&
              s.inPlay;
        break;
    case 13:
        met = s.keeperMode;
        break;
    case 14:
        met = s.ballNotOurs || s.mateHolds;
        break;
    case 15:
    case 16:
        // These two classes accept in any situation, even with the ball out of play.
        met = true;
        break;
    case 17:
        met = s.brain1;
        break;
    default:
        break;
    }
    return met ? 1 : 0;
}

int ActionRequest_CodeFits(const SituationRecord *s, int code)
{
    return ActionRequest_CheckCondition(s, ActionRequest_GetConditionClass(code));
}

// True in two cases: the man neither has the ball nor is the contact man, or he has it without
// playing it while brain32 or touchFlag is set. ActionRequest_ConvertCode uses the answer to
// choose between first-time and normal forms.
int ActionRequest_IsControlling(const SituationRecord *s)
{
    if (!s) return 0;
    return (!s->hasBall && !s->isContactMan) || (s->hasBall && !s->playingBall && (s->brain32 || s->touchFlag)) ? 1 : 0;
}

// A nonzero direction goes from normal to first-time, zero goes back. With direction 0
// ACTION_SHOT_FIRST_TIME gives ACTION_SHOT; with direction 1 it finds no row and answers 0. The
// partner is left untouched then, so callers preset it to the code itself to keep codes that have
// no pair.
int ActionRequest_MapPair(int direction, int code, int *partner)
{
    int from = direction ? 0 : 1;
    for (const auto &row : kPairs)
        if (row[from] == code) {
            if (partner) *partner = row[1 - from];
            return 1;
        }
    return 0;
}

// Options 0 and 17 both give ACTION_PASS_REQUEST; an option outside 0 to 17 gives 0.
int ActionRequest_CodeOfPlayOption(int option) { return option >= 0 && option < 18 ? kPlayOptionCodes[option] : 0; }

// With `high` set, a pass or kick becomes its high-ball fallback; without it, a fallback turns
// back. The trip is not symmetric: ACTION_PASS_FIRST goes to ACTION_FALLBACK_PASS, which comes
// back as ACTION_PASS_REQUEST. The kick and the shot are known here only in their first-time form.
// A result of 0 means no counterpart.
int ActionRequest_SwapFallback(int code, int high)
{
    if (high) {
        switch (code) {
        case ACTION_PASS_REQUEST: case ACTION_PASS_FIRST: case ACTION_FALLBACK_PASS: return ACTION_FALLBACK_PASS;
        case ACTION_PASS_SECOND: case ACTION_POWER_KICK_FIRST_TIME: case ACTION_FALLBACK_KICK:
            return ACTION_FALLBACK_KICK;
        case ACTION_SHOT_FIRST_TIME: return ACTION_FALLBACK_SHOT;
        default: return 0;
        }
    }
    switch (code) {
    case ACTION_PASS_REQUEST: case ACTION_FALLBACK_PASS: return ACTION_PASS_REQUEST;
    case ACTION_PASS_FIRST: return ACTION_PASS_FIRST;
    case ACTION_PASS_SECOND: return ACTION_PASS_SECOND;
    case ACTION_FALLBACK_KICK: return ACTION_POWER_KICK_FIRST_TIME;
    case ACTION_FALLBACK_SHOT: return ACTION_SHOT_FIRST_TIME;
    default: return 0;
    }
}

namespace {

constexpr int kPadSlots = 4;

// Read by ActionRequest_HasBuffered and ActionRequest_UpdateBuffered only; storing and arming go
// on while it is 0.
int s_bufferEnabled;
// Indexed by team and pad slot. Each record also names its man, because a pad can move to another
// man while the record waits.
BufferedRequest s_buffered[2][kPadSlots];

// The record of the man's pad slot when it holds him; null otherwise.
BufferedRequest *RecordOf(int team, int slot)
{
    if (team < 0 || team > 1) return nullptr;
    int pad = ActionHooks_Get()->activeManGetSlotOfMan(team, slot);
    if (pad < 0 || pad >= kPadSlots) return nullptr;
    BufferedRequest &r = s_buffered[team][pad];
    // The pad may have changed men since the record was stored; comparing team and slot keeps one
    // man from arming or clearing another man's request.
    return r.team == team && r.slot == slot ? &r : nullptr;
}

} // namespace

void ActionRequest_BufferInit()
{
    std::memset(s_buffered, 0, sizeof(s_buffered));
    s_bufferEnabled = 1;
}

// Only switches the buffer off. The records stay as they are until the next init wipes them.
void ActionRequest_BufferReset() { s_bufferEnabled = 0; }

int ActionRequest_HasBuffered()
{
    if (!s_bufferEnabled) return 0;
    for (const auto &team : s_buffered)
        for (const BufferedRequest &r : team)
            if (r.state != 0) return 1;
    return 0;
}

void ActionRequest_StoreBuffered(int team, int slot, int padSlot, int code)
{
    if (team < 0 || team > 1 || padSlot < 0 || padSlot >= kPadSlots) return;
    // Replaces whatever the slot held. State 0 is empty, 1 is stored and waiting, 2 is armed for
    // the retry. The bar's power is saved now because the bar may be reset before the retry.
    s_buffered[team][padSlot] = BufferedRequest{team, slot, 1, code, ActionHooks_Get()->powerBarGetPower(team)};
}

void ActionRequest_ArmCode(int code, int team, int slot)
{
    BufferedRequest *r = RecordOf(team, slot);
    // A record with another code is left alone, so the caller must pass the code in the form in
    // which it was stored.
    if (r && r->code == code) r->state = 2;
}

void ActionRequest_ArmBuffered(int playOption, int team, int slot)
{
    ActionRequest_ArmCode(ActionRequest_CodeOfPlayOption(playOption), team, slot);
}

void ActionRequest_OnExecuted(int code, int team, int slot)
{
    BufferedRequest *r = RecordOf(team, slot);
    // Only the state changes; code and power can still be read through ActionRequest_GetBuffered.
    if (r && r->code == code) r->state = 0;
}

// Points into the live table, so the contents change with later stores and retries. Null comes
// back only for a bad index; an empty record has state 0.
const BufferedRequest *ActionRequest_GetBuffered(int team, int padSlot)
{
    if (team < 0 || team > 1 || padSlot < 0 || padSlot >= kPadSlots) return nullptr;
    return &s_buffered[team][padSlot];
}

// Restarts the power bar on behalf of a stored kick and then posts the kick. The record is tested
// twice: first for whether the bar may start at all, then as if it were charging. The bar is
// already set up at the second test, so an answer of 0 does not mean that the bar was left alone.
int ActionRequest_PostCharged(Footballer *f, const SituationRecord *s, const BufferedRequest *r, int conditionClass, int code)
{
    if (!f || !s || !r) return 0;
    // Defaults for codes not listed below. ACTION_SHOT gets button 7, class 9 and variant 0, while
    // ACTION_CROSS_VARIANT gets button 5, class 8 and variant 1.
    int button = 7, chargeClass = 9, variant = 0;
    switch (code) {
    case ACTION_POWER_KICK: case ACTION_CROSS: case ACTION_SPARE_KICK: case ACTION_GOAL_STRIKE_ZONE6:
    case ACTION_SPARE_KICK_FIRST_TIME: case ACTION_CROSS_FIRST_TIME: case ACTION_POWER_KICK_FIRST_TIME:
        button = 5;
        chargeClass = 8;
        break;
    case ACTION_CROSS_VARIANT: case ACTION_GOAL_STRIKE: case ACTION_CROSS_VARIANT_FIRST_TIME:
        button = 5;
        chargeClass = 8;
        variant = 1;
        break;
    case ACTION_AIMED_SHOT: case ACTION_AIMED_SHOT_FIRST_TIME:
        variant = 1;
        break;
    default:
        break;
    }
    // Must come before the bar calls: classes 8 and 9 need barBusy clear, and a refusal here
    // leaves the bar untouched.
    if (!ActionRequest_CheckCondition(s, chargeClass)) return 0;
    int team = Footballer_GetTeam(f);
    ActionHooks_Get()->powerBarReset(team);
    ActionHooks_Get()->powerBarPress(team, button, f);
    ActionHooks_Get()->powerBarSetKickVariant(team, variant);
    // A stored power of 0 counts as unknown and becomes half; 0.8 stays 0.8.
    ActionHooks_Get()->powerBarSetPower(team, r->power == 0.0f ? 0.5f : r->power);
    // The caller's record was built before the bar started, so class 11 could fail on it. The
    // flags are raised on a copy, which leaves the caller's record as it was.
    SituationRecord charged = *s;
    charged.barCharging = 1;
    charged.barBusy = 1;
    if (!ActionRequest_CheckCondition(&charged, conditionClass)) return 0;
    ManAction_PostRequest(f, code);
    return 1;
}

// Brings a code into the form the man needs and returns at once if that changed it. Otherwise a
// class 0 or 5 code arms the buffered record of its normal form and is returned as it is. For a
// controlling man ACTION_PASS_REQUEST becomes its first-time form; if it already is
// ACTION_PASS_REQUEST_FIRST_TIME, it stays and the record for ACTION_PASS_REQUEST is armed.
int ActionRequest_ConvertCode(const SituationRecord *s, int code, int team, int slot)
{
    int partner = 0;
    if (ActionRequest_MapPair(ActionRequest_IsControlling(s) ? 1 : 0, code, &partner)) return partner;
    int cls = ActionRequest_GetConditionClass(code);
    if (cls == 0 || cls == 5) {
        int normal = code;
        ActionRequest_MapPair(0, code, &normal);
        ActionRequest_ArmCode(normal, team, slot);
    }
    return code;
}

// ---- per-frame validation and the buffered retry ---------------------------

#include "game/actions/ActionUpdate.h"
#include "game/actions/Situation.h"
#include "game/common/Tweak.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Condition.h"
#include "game/match/FrameTiming.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "Core/system/CRand.h"

namespace {

// Size of the per-button arrays; ButtonOk guards the outside entry points against indices beyond
// it.
constexpr int kButtons = 20;

// One instance serves all pads and men, so buttons, hold times and situation must be those of the
// man at hand before his buttons are dispatched. It is cleared with memset, so it must stay plain
// data.
struct RequestState {
    int32_t active;
    int32_t buttonsDown[kButtons];
    float holdTimes[kButtons];
    int32_t latches[kButtons];
    SituationRecord situation;
    // Shared by two buttons. For PAD_BUTTON_FOURTH it adds up milliseconds held; for a human's
    // PAD_BUTTON_PASS it is a marker, 0 after the press and 150 once the pass has been asked for.
    int32_t passHold;
    // Set to 15 by a human's pass press and lowered once per held dispatch that qualifies; 0 means
    // that no automatic pass is waiting.
    int32_t autoPassCountdown;
    // Counts ActionRequest_DispatchMove calls, not milliseconds. It is refilled while the stick is
    // pushed and used up after it is let go.
    float stayOnBallCount;
    int32_t lastCallSound;
    int32_t callLocks[2][kPadSlots];
    int32_t keeperModeRequest[2];
};

RequestState s_req;

bool ButtonOk(int b) { return b >= 0 && b < kButtons; }

// Codes the keeper keeps while he is busy with a save.
bool IsKeeperKeptCode(int c)
{
    // The ranges depend on the enum order, so a code inserted inside one of them is kept as well.
    return c == ACTION_UNUSED_215 || (c >= ACTION_WAIT_THEN_PLAY && c <= ACTION_UNUSED_220) ||
           c == ACTION_SET_PIECE_IDLE || (c >= ACTION_KEEPER_SAVE && c <= ACTION_KEEPER_RECOVERY) ||
           c == ACTION_SET_PIECE_POSITION_STEP || c == ACTION_PENALTY_TAKER_READY ||
           (c >= ACTION_BALL_IN_HANDS_STEP && c <= ACTION_KEEPER_HOLD_TURN);
}

// Validation of one pending slot's code; returns what is posted again.
int ValidateCode(const SituationRecord *s, int code, const ActionStartCheck &check, int team, int slot)
{
    const int cls = ActionRequest_GetConditionClass(code);
    // A decision of 2 from the start check lets the code through even when its condition fails.
    if (ActionRequest_CodeFits(s, code) || check.decision == 2) return ActionRequest_ConvertCode(s, code, team, slot);
    // The pass or kick cannot be played now and is dropped, but its buffered record is armed so
    // that a later frame can retry it. ACTION_PASS_REQUEST_FIRST_TIME arms the record stored as
    // ACTION_PASS_REQUEST.
    if (cls == 0 || cls == 5) {
        int normal = code;
        ActionRequest_MapPair(0, code, &normal);
        ActionRequest_ArmCode(normal, team, slot);
    }
    return 0;
}

} // namespace

void ActionRequest_Init()
{
    std::memset(&s_req, 0, sizeof(s_req));
    s_req.active = 1;
    // Lies outside the 30 to 33 that CallForBall picks, so the first shout is not held back by a
    // test on one of those sounds.
    s_req.lastCallSound = 90;
    ActionRequest_BufferInit();
}

// Leaves the buffer switched on; ActionRequest_BufferReset is a separate call.
void ActionRequest_Reset() { s_req.active = 0; }

int ActionRequest_GetLastCallSound() { return s_req.lastCallSound; }

// Adds the frame's milliseconds to each active man. ActionRequest_DispatchMove sets the time back
// to 0 when the stick changes, so the value tells how long the stick has held its position.
void ActionRequest_Update()
{
    const float ms = (float)FrameTiming_GetMsPerFrame();
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it))
        ManAction_SetHoldTime(f, ManAction_GetHoldTime(f) + ms);
}


// For each active man, takes pending codes below ACTION_FIRST_DIRECT out of their slots, runs them
// through ValidateCode and posts back what it returns; a result of 0 drops the code. Direct
// actions keep their pending flag and are not judged here.
void ActionRequest_ValidateAll()
{
    BallState *ball = MatchEntities_GetBall();
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 11; slot++) {
            if (!MatchEntities_IsManActive(team, slot)) continue;
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            if (slot == 0) {
                const int anim = Situation_CurrentAnim(f);
                // A save counts from the moment a plan has a candidate, before any save animation
                // plays.
                const bool busy = ActionHooks_Get()->gkPlanHasCandidate(team) ||
                                  (anim >= 0 && ActionHooks_Get()->gkActionIsSaveAnim(anim));
                if (Situation_CurrentHas(f, ANIMPROP_KEEPER_SAVE) || busy) {
                    Footballer_ClearPlayState(f, 0);
                    // Flags and codes are read before ManAction_ClearPending, since they decide
                    // what is posted again. A keeper in a save keeps only codes on the kept list.
                    const int reqPending = ManAction_IsRequestPending(f), actPending = ManAction_IsActionPending(f);
                    const int req = ManAction_GetRequestCode(f), act = ManAction_GetActionCode(f);
                    ManAction_ClearPending(f);
                    if (reqPending && IsKeeperKeptCode(req)) ManAction_PostRequest(f, req);
                    if (actPending && IsKeeperKeptCode(act)) ManAction_PostAction(f, act);
                }
            }
            ActionStartCheck reqCheck, actCheck;
            // Taken after the keeper step, so the checks judge what is left in the slots.
            ManAction_CheckRequest(&reqCheck, f);
            ManAction_CheckAction(&actCheck, f);
            // Read afresh, because the keeper step may have emptied a slot or posted its code
            // again.
            const int req = ManAction_GetRequestCode(f), act = ManAction_GetActionCode(f);
            const bool reqPart = ManAction_IsRequestPending(f) && req >= 0 && req < ACTION_FIRST_DIRECT;
            const bool actPart = ManAction_IsActionPending(f) && act >= 0 && act < ACTION_FIRST_DIRECT;
            if (!reqPart && !actPart) continue;
            // A local record, so the shared one that the button code relies on is not overwritten.
            // Both slots are judged against this one picture.
            SituationRecord s;
            Situation_Build(ball, f, &s);
            // Only a taking part slot loses its pending flag; the other keeps its code.
            if (reqPart) ManAction_SetRequestPending(f, 0);
            if (actPart) ManAction_SetActionPending(f, 0);
            if (reqPart) {
                const int c = ValidateCode(&s, req, reqCheck, team, slot);
                if (c) ManAction_PostRequest(f, c);
            }
            if (actPart) {
                const int c = ValidateCode(&s, act, actCheck, team, slot);
                if (c) ManAction_PostAction(f, c);
            }
        }
    }
}

namespace {

// The retry of an armed record; true when the record is to be cleared.
bool RetryArmed(Footballer *f, const SituationRecord *s, BufferedRequest *r, int *posted)
{
    *posted = 0;
    const int c = r->code;
    int n = c;
    // n is the normal form, or the stored code itself when it has no pair.
    ActionRequest_MapPair(0, c, &n);
    const int cls = ActionRequest_GetConditionClass(c);
    if (cls == 0 || cls == 5) {
        const bool a = ActionRequest_CheckCondition(s, 0), b = ActionRequest_CheckCondition(s, 5);
        // Neither a low nor a high ball can be played yet, so the record stays armed for another
        // frame.
        if (!a && !b) return false;
        int code = n;
        // The stored code was meant for the other kind of ball. A stored ACTION_PASS_FIRST that
        // meets a high ball has a false and b true, and goes out as ACTION_FALLBACK_PASS.
        if ((a && cls == 5) || (b && cls == 0)) {
            code = ActionRequest_SwapFallback(n, b ? 1 : 0);
            // No counterpart exists for this ball, so waiting longer is pointless and the record
            // is cleared.
            if (!code) return true;
            if ((n == ACTION_FALLBACK_SHOT && code == ACTION_SHOT_FIRST_TIME) ||
                (n == ACTION_FALLBACK_KICK && code == ACTION_POWER_KICK_FIRST_TIME)) {
                // A fallback shot or kick that meets a low ball becomes a charged one. The new
                // code is written to the record, and its power comes from the bar or, failing
                // that, is 0.5, before the bar is restarted.
                r->code = code;
                if (r->power <= 0.0f) r->power = ActionHooks_Get()->powerBarGetPower(r->team);
                if (r->power <= 0.0f) r->power = 0.5f;
                *posted = ActionRequest_PostCharged(f, s, r, 11, code) ? code : 0;
                // Answers false even when the post was refused; the record stays armed and is
                // tried again.
                return false;
            }
        }
        ManAction_PostRequest(f, code);
        *posted = code;
        return false;
    }
    // Charged kicks need a running bar, so they cannot be posted directly like the passes above.
    if (cls == 11) {
        *posted = ActionRequest_PostCharged(f, s, r, 11, n) ? n : 0;
        return false;
    }
    // Codes of other classes are not retried.
    return true;
}

// False means that the record must be dropped. It is kept while the man has the ball, is the
// target of a pass, or is the contact man, and while the ball is loose. Once someone else holds
// the ball it survives only the frame after possession was gained.
bool IsRelevant(const BufferedRequest &r, const Footballer *m, int team, int slot)
{
    // An empty record passes; the state tests in the caller then do nothing with it.
    if (r.state == 0) return true;
    if (r.team != team || r.slot != slot) return false;
    if (Footballer_HasBall(m)) return true;
    const bool passToMan =
        Possession_IsPassInFlight() && Possession_GetPassKind() == POSSESSION_PASS && Possession_IsPassToMan();
    if (passToMan && Possession_GetPassTargetTeam() == team && Possession_GetPassTargetSlot() == slot) return true;
    if (!Possession_HasTeamPossession() || (!Possession_HasHolder() && !passToMan)) return true;
    if (Possession_HasContactMan() && Possession_GetContactMan() == m) return true;
    return Possession_WasGainedLastFrame() != 0;
}

} // namespace

// One step for one pad slot: a fresh pending request replaces the record; otherwise a record that
// no longer matters is cleared, a stored shot is armed, and an armed record is retried. These are
// exclusive, so a record moves at most one stage per call.
void ActionRequest_RetryBuffered(int team, int n)
{
    if (team < 0 || team > 1 || n < 0 || n >= kPadSlots) return;
    const int slot = ActionHooks_Get()->activeManGetMan(team, n);
    Footballer *m = slot >= 0 && slot < 11 ? MatchEntities_GetMan(team, slot) : nullptr;
    // The pad's man must map back to the same pad, or the record could be handled under the wrong
    // slot.
    if (!m || ActionHooks_Get()->activeManGetSlotOfMan(team, slot) != n) return;
    BufferedRequest &r = s_buffered[team][n];
    const int req = ManAction_GetRequestCode(m);
    // A sprint dribble or a challenge does not replace a stored kick.
    if (ManAction_IsRequestPending(m) && ManAction_GetRequestWord(m) && req != ACTION_SPRINT_DRIBBLE &&
        req != ACTION_CHALLENGE) {
        r = BufferedRequest{};
        // The three bar presses are the start of a shot, so they are remembered as ACTION_SHOT;
        // the bar code itself would mean nothing at the retry.
        const bool shotBar =
            req == ACTION_BAR_PLAIN_PRESS7 || req == ACTION_BAR_PRESS7_FIRST_TIME || req == ACTION_BAR_PRESS7;
        ActionRequest_StoreBuffered(team, slot, n, shotBar ? ACTION_SHOT : req);
        return;
    }
    if (!IsRelevant(r, m, team, slot)) {
        r = BufferedRequest{};
        return;
    }
    // A shot arms itself. It is stored in one call, armed in the next call with no new request
    // pending, and first retried in the call after that.
    if (r.state == 1 && r.code == ACTION_SHOT) {
        r.state = 2;
    } else if (r.state == 2) {
        SituationRecord s;
        Situation_Build(MatchEntities_GetBall(), m, &s);
        int posted = 0;
        // Otherwise the code just posted is stored in state 1 over the old record, so it must be
        // armed again before another retry. After ACTION_POWER_SHOT the record is left as it
        // stands.
        if (RetryArmed(m, &s, &r, &posted)) r = BufferedRequest{};
        else if (posted && posted != ACTION_POWER_SHOT) ActionRequest_StoreBuffered(team, slot, n, posted);
    }
}

void ActionRequest_UpdateBuffered()
{
    if (!s_bufferEnabled) return;
    // ActionRequest_RetryBuffered ignores slot numbers of 4 and above, so a larger count does no
    // harm to the table.
    for (int team = 0; team < 2; team++)
        for (int n = 0; n < ActionHooks_Get()->activeManGetSlotCount(team); n++) ActionRequest_RetryBuffered(team, n);
}

// ---- the request module's state ---------------------------------------------

void ActionRequest_BuildSituation(Footballer *f) { Situation_Build(MatchEntities_GetBall(), f, &s_req.situation); }
// The shared record itself, not a copy: the next build for another man changes what the pointer
// shows.
SituationRecord *ActionRequest_GetSituation() { return &s_req.situation; }
namespace {
// These three switches live outside s_req, so ActionRequest_Init does not touch them.
int s_turnRequest;
int s_receiveTurnSwitch;
int s_possessionSwitch;
} // namespace

void ActionRequest_SetTurnRequest(int pending) { s_turnRequest = pending ? 1 : 0; }
int ActionRequest_HasTurnRequest() { return s_turnRequest; }
void ActionRequest_ClearTurnRequest() { s_turnRequest = 0; }
void ActionRequest_SetReceiveTurnSwitch(int on) { s_receiveTurnSwitch = on ? 1 : 0; }
int ActionRequest_GetReceiveTurnSwitch() { return s_receiveTurnSwitch; }
void ActionRequest_SetPossessionSwitch(int on) { s_possessionSwitch = on ? 1 : 0; }
int ActionRequest_GetPossessionSwitch() { return s_possessionSwitch; }

int ActionRequest_IsHumanControlled(const Footballer *f) { return ActionHooks_Get()->selectionIsControlled(f); }

void ActionRequest_SetButtonDown(int b)
{
    if (ButtonOk(b)) s_req.buttonsDown[b] = 1;
}
void ActionRequest_ClearButtonDown(int b)
{
    if (ButtonOk(b)) s_req.buttonsDown[b] = 0;
}
void ActionRequest_ClearButtonsDown() { std::memset(s_req.buttonsDown, 0, sizeof(s_req.buttonsDown)); }
int ActionRequest_IsButtonDown(int b) { return ButtonOk(b) ? s_req.buttonsDown[b] : 0; }
void ActionRequest_SetHoldTime(int b, float ms)
{
    if (ButtonOk(b)) s_req.holdTimes[b] = ms;
}
float ActionRequest_GetHoldTime(int b) { return ButtonOk(b) ? s_req.holdTimes[b] : 0.0f; }
void ActionRequest_ClearHoldTimes() { std::memset(s_req.holdTimes, 0, sizeof(s_req.holdTimes)); }
int ActionRequest_IsLatched(int b) { return ButtonOk(b) ? s_req.latches[b] : 0; }
// A latch marks a press as used up. It stays until it is set to 0 here or the button is pressed
// again, which clears it in the press dispatchers.
void ActionRequest_SetLatch(int b, int on)
{
    if (ButtonOk(b)) s_req.latches[b] = on ? 1 : 0;
}
// Index 0 is passHold and 1 is autoPassCountdown; other indices read 0 and are ignored on writing.
int32_t ActionRequest_GetModuleWord(int index)
{
    return index == 0 ? s_req.passHold : index == 1 ? s_req.autoPassCountdown : 0;
}
void ActionRequest_SetModuleWord(int index, int32_t value)
{
    if (index == 0) s_req.passHold = value;
    else if (index == 1) s_req.autoPassCountdown = value;
}
// Locks are only ever set one by one; ActionRequest_ClearCallLocks lifts them all together.
void ActionRequest_SetCallLock(int team, int pad)
{
    if (team >= 0 && team < 2 && pad >= 0 && pad < kPadSlots) s_req.callLocks[team][pad] = 1;
}
int ActionRequest_GetCallLock(int team, int pad)
{
    return team >= 0 && team < 2 && pad >= 0 && pad < kPadSlots ? s_req.callLocks[team][pad] : 0;
}
void ActionRequest_ClearCallLocks() { std::memset(s_req.callLocks, 0, sizeof(s_req.callLocks)); }
void ActionRequest_SetKeeperModeRequest(int team, int value)
{
    if (team == 0 || team == 1) s_req.keeperModeRequest[team] = value;
}
int ActionRequest_GetKeeperModeRequest(int team) { return team == 0 || team == 1 ? s_req.keeperModeRequest[team] : 0; }

// ---- button requesters --------------------------------------------------------

namespace {

constexpr int kFirstCallSound = 30;
constexpr int kCallSounds = 4;
constexpr int kSupportSwitchMs = 200;

// Returns the code itself, or 0, so the result can be returned straight to the dispatcher. It
// judges by the shared record, whoever that was built for.
int Fits(int c) { return ActionRequest_CodeFits(&s_req.situation, c) ? c : 0; }
// No range check: for the constant button numbers used below, not for a caller's index.
bool Down(int b) { return s_req.buttonsDown[b] != 0; }

// A centred stick does not count as missing direction while a set piece is in progress, so a human
// can still act then.
bool NoDirection(const Footballer *f)
{
    const Vector4 *d = ManAction_GetDirection(f);
    return d->x == 0.0f && d->z == 0.0f && !SetPieceState_IsInProgress();
}

bool InZone6(const Footballer *f)
{
    return ActionHooks_Get()->pitchZoneIsIn(PITCHZONE_ATTACKING_WIDE_30, Footballer_GetPosition(f),
                                            MatchEntities_GetAttackSign(Footballer_GetTeam(f))) != 0;
}

int Strike(const Footballer *f)
{
    const int team = Footballer_GetTeam(f);
    // A bar started with button 7 outranks the zone.
    const int c = Fits(ActionHooks_Get()->powerBarGetButton(team) == 7 ? ACTION_GOAL_STRIKE_BAR7
                       : InZone6(f)                   ? ACTION_GOAL_STRIKE_ZONE6
                                                      : ACTION_GOAL_STRIKE);
    // One strike uses up all three kick buttons; each latch holds until that button's next press.
    // Nothing is latched when the strike does not fit.
    if (c) s_req.latches[PAD_BUTTON_SHOOT] = s_req.latches[PAD_BUTTON_PASS] = s_req.latches[PAD_BUTTON_ALTERNATIVE] = 1;
    return c;
}

int KickChoice(const Footballer *f)
{
    if (!InZone6(f)) return ACTION_POWER_KICK;
    return ActionHooks_Get()->powerBarGetKickVariant(Footballer_GetTeam(f)) ? ACTION_CROSS_VARIANT : ACTION_CROSS;
}

// Chooses the run request from the buttons held. Under the pass button the restart switch outranks
// sprint, and sprint counts only with a direction. Pass and sprint with a direction give
// ACTION_SPRINT_REQUEST, or ACTION_SPRINT_SUPPORT_REQUEST when b7 holds. Callers put the result
// through Fits, where a 0 stays 0.
int RunCode(const Footballer *f)
{
    const int team = Footballer_GetTeam(f);
    const Vector4 *d = ManAction_GetDirection(f);
    const bool dir = d->x != 0.0f || d->z != 0.0f;
    // The second button changes a pass-button run only when the team has a single controlled man
    // and possession is 3.
    const bool b7 = Down(PAD_BUTTON_ALTERNATIVE) && ActionHooks_Get()->activeManGetSlotCount(team) == 1 && s_req.situation.possession == 3;
    if (Down(PAD_BUTTON_PASS)) {
        if (Down(PAD_BUTTON_RESTART_SWITCH)) return b7 ? ACTION_RUN_VARIANT_SUPPORT_REQUEST : ACTION_RUN_VARIANT_REQUEST;
        if (Down(PAD_BUTTON_SPRINT) && dir) return b7 ? ACTION_SPRINT_SUPPORT_REQUEST : ACTION_SPRINT_REQUEST;
        return b7 ? ACTION_RUN_SUPPORT_REQUEST : ACTION_RUN_REQUEST;
    }
    if (Down(PAD_BUTTON_ALTERNATIVE)) return Down(PAD_BUTTON_SPRINT) && dir ? ACTION_SUPPORT_SPRINT_BUTTON_REQUEST : ACTION_SUPPORT_REQUEST;
    return 0;
}

int Sprint(Footballer *f)
{
    // With both buttons down, sprint works only if the other was held longer: 300 ms against 100
    // ms lets it through, 100 against 300 or equal times do not.
    if (Down(PAD_BUTTON_RESTART_SWITCH) && !(s_req.holdTimes[PAD_BUTTON_RESTART_SWITCH] > s_req.holdTimes[PAD_BUTTON_SPRINT])) return 0;
    // A request already pending is not overwritten by a sprint.
    if (ManAction_IsRequestPending(f) || !Condition_HasSprintEnergy(f)) return 0;
    const Vector4 *d = ManAction_GetDirection(f);
    if (d->x == 0.0f && d->z == 0.0f) return 0;
    if (!Footballer_HasBall(f)) return ACTION_SPRINT;
    MatchEntities_SetSprintDribbleFlag(1);
    return ACTION_SPRINT_DRIBBLE;
}

// Declared early because SupportSwitch and ShotAndTackle call each other; the depth count stops
// the chain after one hand-over.
int ShotAndTackle(BallState *ball, Footballer *f, int depth);

// The team's support man takes the press when he is nearer the ball.
int SupportSwitch(BallState *ball, Footballer *f, int depth)
{
    if (depth > 0) return 0;
    const int team = Footballer_GetTeam(f);
    const int supSlot = ActionHooks_Get()->supportIsSupporterSlot(team);
    Footballer *sup = supSlot >= 0 ? MatchEntities_GetMan(team, supSlot) : nullptr;
    if (!sup || sup == f || s_req.situation.possession == 2) return 0;
    // On equal distance the press stays with the man who made it.
    if (Footballer_GetBallDistance(sup) >= Footballer_GetBallDistance(f)) return 0;
    // The support man takes over stick and direction before he is judged, as ShotAndTackle can
    // refuse a man without a direction.
    ManAction_SetStick(sup, ManAction_GetStick(f));
    ManAction_SetDirection(sup, ManAction_GetDirection(f));
    const int record = ActionHooks_Get()->selectionFindRecordOfFootballer(f);
    if (record >= 0)
        ActionHooks_Get()->selectionSwitchTo(Footballer_GetTeam(f), record, Footballer_GetSlot(sup), kSupportSwitchMs);
    // ShotAndTackle reads the shared record, so it must describe the support man before the call.
    ActionRequest_BuildSituation(sup);
    const int c = ShotAndTackle(ball, sup, depth + 1);
    if (c) ManAction_PostButtonRequest(sup, c);
    // -1 tells the dispatcher that a code has already been posted, for another man, and that
    // nothing may be posted for the presser.
    return c ? -1 : 0;
}

int ShotAndTackle(BallState *ball, Footballer *f, int depth)
{
    if (const int sw = SupportSwitch(ball, f, depth)) return sw;
    const SituationRecord &s = s_req.situation;
    // In a team with a human man, and for a supporter, the press needs a direction and tries the
    // high-ball shot, then the tackle that matches possession, then the bar. The bar's heading and
    // the aftertouch are touched only once their code fits.
    if (ActionRequest_TeamHasHumanMan(Footballer_GetTeam(f)) ||
        ActionHooks_Get()->supportIsSupporter(Footballer_GetTeam(f), Footballer_GetSlot(f))) {
        if (NoDirection(f)) return 0;
        if (Fits(ACTION_FALLBACK_SHOT)) {
            ActionHooks_Get()->powerBarTakeHeading(f);
            return ACTION_FALLBACK_SHOT;
        }
        if (s.possession == 1 && Fits(ACTION_SLIDE_TACKLE)) return ACTION_SLIDE_TACKLE;
        if (s.possession == 3 && Fits(ACTION_CHALLENGE)) return ACTION_CHALLENGE;
        if (Fits(ACTION_BAR_PLAIN_PRESS7)) {
            ActionHooks_Get()->aftertouchStart(f, AFTERTOUCH_KICK);
            return ACTION_BAR_PLAIN_PRESS7;
        }
        return 0;
    }
    const int charge = Down(PAD_BUTTON_CALL_FOR_BALL) ? ACTION_BAR_RESET_VARIANT_PRESS5 : ACTION_BAR_RESET_PRESS5;
    // Order is priority: the first code that fits is used.
    for (int c : {(int)ACTION_FALLBACK_KICK, (int)ACTION_ONE_TWO_PASS_SECOND, charge, (int)ACTION_CHALLENGE,
                  (int)ACTION_SLIDE_TACKLE})
        if (Fits(c)) return c;
    return 0;
}

// The career man in focus mode without the ball shouts and makes the call at once. Anyone else
// only sets his pad's call lock, and only if the call fits and he has a pad.
void CallForBall(Footballer *f)
{
    const int team = Footballer_GetTeam(f);
    if (CareerPlayer_GetMan() == f && CareerPlayer_GetFocusMode() == 1 && !Footballer_HasBall(f)) {
        // A shout still playing is not cut short by another.
        if (ActionHooks_Get()->audioIsSoundPlaying(s_req.lastCallSound)) return;
        // 30 plus a remainder of 0 to 3: a random 7 gives sound 33.
        s_req.lastCallSound = kFirstCallSound + CRand_Next() % kCallSounds;
        ActionHooks_Get()->audioPlaySound(s_req.lastCallSound);
        ActionHooks_Get()->callForBallMake(f);
        return;
    }
    const int pad = ActionHooks_Get()->activeManGetSlotOfMan(team, Footballer_GetSlot(f));
    if (Fits(ACTION_CALL_FOR_BALL) && pad >= 0) ActionRequest_SetCallLock(team, pad);
}

// Gives the code to post, 0 for nothing, or -1 when the support man has taken the press. Some
// branches change shared state as well, mostly after the code has been found to fit.
int Pressed(int button, BallState *ball, Footballer *f)
{
    const bool human = ActionRequest_IsHumanControlled(f);
    const int team = Footballer_GetTeam(f);
    switch (button) {
    case PAD_BUTTON_FOURTH:
        if (human) return 0;
        if (Fits(ACTION_PASS_FIRST)) return ACTION_PASS_FIRST;
        if (Fits(ACTION_KEEPER_MODE2_REQUEST)) {
            ActionRequest_SetKeeperModeRequest(team, KEEPERMODE_REQUEST_HELD);
            return ACTION_KEEPER_MODE2_REQUEST;
        }
        return 0;
    case PAD_BUTTON_SHOOT:
        return ShotAndTackle(ball, f, 0);
    case PAD_BUTTON_PASS:
        if (g_tweak.disablePass) return 0;
        if (human) {
            if (NoDirection(f)) return 0;
            // A human's press does not pass yet. It starts the countdown and resets the marker;
            // the pass comes from HeldDown when the countdown ends, or from Released if the button
            // is let go earlier.
            s_req.autoPassCountdown = 15;
            s_req.passHold = 0;
            return Fits(ACTION_BAR_PRESS5);
        }
        if (Fits(ACTION_ONE_TWO_PASS_FIRST)) return ACTION_ONE_TWO_PASS_FIRST;
        if (Fits(ACTION_FALLBACK_PASS)) return ACTION_FALLBACK_PASS;
        if (Down(PAD_BUTTON_CALL_FOR_BALL) && Fits(ACTION_PASS_TO_RECEIVER)) {
            // Uses up the call button too, so ActionRequest_DispatchMove does not go on reading it
            // as a wish to stand off.
            s_req.latches[PAD_BUTTON_CALL_FOR_BALL] = 1;
            return ACTION_PASS_TO_RECEIVER;
        }
        return Fits(ACTION_PASS_REQUEST);
    case PAD_BUTTON_ALTERNATIVE: {
        if (human) return 0;
        if (Fits(ACTION_FALLBACK_SHOT)) return ACTION_FALLBACK_SHOT;
        if (!s_req.situation.ballInAttackHalf) return 0;
        const int c = Fits(Down(PAD_BUTTON_CALL_FOR_BALL) ? ACTION_BAR_RESET_VARIANT_PRESS7 : ACTION_BAR_PLAIN_PRESS7);
        if (c) {
            // The pad's rotation is watched only after the charge was accepted.
            const int pad = ActionHooks_Get()->activeManGetSlotOfMan(team, Footballer_GetSlot(f));
            if (pad >= 0) ActionUpdate_WatchRotation(pad);
        }
        return c;
    }
    case PAD_BUTTON_CALL_FOR_BALL:
        CallForBall(f);
        return 0;
    case PAD_BUTTON_ABOUT_TO_PLAY:
        return Footballer_IsAboutToPlay(f) ? 0 : ACTION_MARK_ABOUT_TO_PLAY_B;
    default:
        return 0;
    }
}

int HeldDown(int button, Footballer *f)
{
    const bool human = ActionRequest_IsHumanControlled(f);
    const int team = Footballer_GetTeam(f);
    const SituationRecord &s = s_req.situation;
    switch (button) {
    case PAD_BUTTON_FOURTH: {
        if (human) return 0;
        int c = 0;
        // The request waits for 400 ms of holding unless possession is 3. The time is added after
        // the test, so at 16 ms a frame the total reaches 400 after 25 calls and the 26th passes.
        if ((s_req.passHold >= 400 || s.possession == 3) && Fits(ACTION_KEEPER_MODE2_REQUEST)) {
            ActionRequest_SetKeeperModeRequest(team, KEEPERMODE_REQUEST_HELD);
            c = ACTION_KEEPER_MODE2_REQUEST;
        }
        s_req.passHold += FrameTiming_GetMsPerFrame();
        return c;
    }
    case PAD_BUTTON_SHOOT:
        // A full bar plays the shot without waiting for the release; until then the charging code
        // is repeated.
        if (human) return Fits(s.barAtMax ? ACTION_SHOT : ACTION_BAR_PRESS7);
        if (s.barAtMax) return Down(PAD_BUTTON_PASS) ? Strike(f) : Fits(KickChoice(f));
        return Fits(ACTION_BAR_PRESS5);
    case PAD_BUTTON_PASS: {
        if (g_tweak.disablePass) return 0;
        if (!human) return Fits(RunCode(f));
        if (NoDirection(f) || s.possession != 2 || !s.holderExists || s_req.autoPassCountdown == 0) return 0;
        // Counts only calls that got past the tests above, so the pass goes out on the fifteenth
        // such call.
        if (--s_req.autoPassCountdown != 0) return 0;
        // Marks the pass as done, so that letting the button go does not pass a second time.
        s_req.passHold = 150;
        if (Fits(ACTION_PASS_REQUEST)) {
            ActionHooks_Get()->selectionNextCandidate(f);
            return ACTION_PASS_REQUEST;
        }
        return Fits(ACTION_FALLBACK_PASS);
    }
    case PAD_BUTTON_ALTERNATIVE: {
        if (human) return 0;
        int c = s.barAtMax ? (ActionHooks_Get()->powerBarGetKickVariant(team) ? ACTION_AIMED_SHOT : ACTION_SHOT)
                           : ACTION_BAR_PRESS7;
        // The first-time press is tried before the ordinary shot or charge, and a run request
        // comes last, when no kick fits.
        if (s.onBallOrReady && Fits(ACTION_BAR_PRESS7_FIRST_TIME)) return ACTION_BAR_PRESS7_FIRST_TIME;
        if (Fits(c)) return c;
        return Fits(RunCode(f));
    }
    case PAD_BUTTON_SPRINT:
        return Sprint(f);
    default:
        return 0;
    }
}

int Released(int button, Footballer *f)
{
    const bool human = ActionRequest_IsHumanControlled(f);
    const int team = Footballer_GetTeam(f);
    switch (button) {
    case PAD_BUTTON_FOURTH: {
        if (human) return 0;
        const int c = Fits(ACTION_KEEPER_MODE3_REQUEST);
        if (c) ActionRequest_SetKeeperModeRequest(team, KEEPERMODE_REQUEST_RELEASED);
        // Cleared whether or not the request fitted, so the next hold starts from 0.
        s_req.passHold = 0;
        return c;
    }
    case PAD_BUTTON_SHOOT:
        if (human) return Fits(ACTION_SHOT);
        return Down(PAD_BUTTON_PASS) ? Strike(f) : Fits(KickChoice(f));
    case PAD_BUTTON_PASS:
        if (g_tweak.disablePass || !human) return 0;
        // 15 or more means that the held button has already passed; the marker is 150 then and 0
        // after a fresh press.
        if (NoDirection(f) || s_req.passHold >= 15) return 0;
        s_req.passHold = 150;
        // Posted whether it fits or not.
        return Fits(ACTION_PASS_REQUEST) ? ACTION_PASS_REQUEST : ACTION_FALLBACK_PASS;
    case PAD_BUTTON_ALTERNATIVE: {
        if (human) return 0;
        const int c = Fits(ActionHooks_Get()->powerBarGetKickVariant(team) ? ACTION_AIMED_SHOT : ACTION_SHOT);
        // Aftertouch starts only for a man who has the ball.
        if (c && Footballer_HasBall(f)) ActionHooks_Get()->aftertouchStart(f, AFTERTOUCH_KICK);
        return c;
    }
    default:
        return 0;
    }
}

int Post(Footballer *f, int code)
{
    // Catches both 0 and negative results, so neither reaches the man as a code.
    if (code <= 0) return 0;
    ManAction_PostButtonRequest(f, code);
    return code;
}

} // namespace

// Answers 1 or 0, unlike the held and released dispatchers, which return the posted code.
int ActionRequest_DispatchPressed(int, int button, BallState *ball, Footballer *f)
{
    if (!f || !ButtonOk(button)) return 0;
    // Cleared before Pressed runs, since a new press makes the button count again whatever comes
    // of it.
    s_req.latches[button] = 0;
    const int c = Pressed(button, ball, f);
    if (c < 0) return 1; // the support man took the press
    return Post(f, c) ? 1 : 0;
}

int ActionRequest_DispatchDown(int, int button, BallState *, Footballer *f)
{
    if (!f || !ButtonOk(button)) return 0;
    return Post(f, HeldDown(button, f));
}

int ActionRequest_DispatchReleased(int, int button, BallState *, Footballer *f)
{
    if (!f || !ButtonOk(button)) return 0;
    return Post(f, Released(button, f));
}

void ActionRequest_DispatchSetPiecePressed(int button, Footballer *f)
{
    if (!ButtonOk(button)) return;
    // Done before the delay test, so a press during the delay still frees the latch although it
    // does nothing else.
    s_req.latches[button] = 0;
    if (SetPieceState_IsDelayActive()) return;
    switch (button) {
    case PAD_BUTTON_FOURTH: ActionHooks_Get()->setPieceButtonsPress4(f); break;
    case PAD_BUTTON_SHOOT: ActionHooks_Get()->setPieceButtonsPress5(f); break;
    case PAD_BUTTON_PASS: ActionHooks_Get()->setPieceButtonsPress6(f); break;
    case PAD_BUTTON_ALTERNATIVE: ActionHooks_Get()->setPieceButtonsPress7(f); break;
    case PAD_BUTTON_CAREER_FOCUS: CareerPlayer_ToggleFocus(); break;
    default: break;
    }
}

void ActionRequest_DispatchSetPieceDown(int button, Footballer *f)
{
    if (SetPieceState_IsDelayActive()) return;
    switch (button) {
    case PAD_BUTTON_FOURTH: ActionHooks_Get()->setPieceButtonsHold4(f); break;
    case PAD_BUTTON_SHOOT: ActionHooks_Get()->setPieceButtonsHold5(f); break;
    case PAD_BUTTON_PASS: ActionHooks_Get()->setPieceButtonsHold6(f); break;
    case PAD_BUTTON_ALTERNATIVE: ActionHooks_Get()->setPieceButtonsHold7(f); break;
    default: break;
    }
}

void ActionRequest_DispatchSetPieceReleased(int button, Footballer *f)
{
    if (SetPieceState_IsDelayActive()) return;
    // Button 13 asks for the switched restart only for restart types 3, 5 and 6.
    const int type = SetPieceState_GetRestartType();
    if (button == PAD_BUTTON_SHOOT) ActionHooks_Get()->setPieceButtonsRelease5(f);
    else if (button == PAD_BUTTON_ALTERNATIVE) ActionHooks_Get()->setPieceButtonsRelease7(f);
    else if (button == 13 && (type == 3 || type == 5 || type == 6)) ActionHooks_Get()->setPieceStartSwitchRestart();
}

// A centred or null stick is not passed on, so the hooks hear only of actual pushes.
void ActionRequest_SetPieceSticks(Footballer *taker, const Vector4 *stick, const Vector4 *stick2)
{
    if (stick && (stick->x != 0.0f || stick->z != 0.0f)) ActionHooks_Get()->setPieceButtonsLeftStick(taker, stick);
    if (stick2 && (stick2->x != 0.0f || stick2->z != 0.0f)) ActionHooks_Get()->setPieceButtonsRightStick(taker, stick2);
}

int ActionRequest_IsCareerFocusHeld()
{
    return CareerPlayer_IsOnPitch() && CareerPlayer_GetFocusMode() == 1 && s_req.buttonsDown[15] ? 1 : 0;
}

void ActionRequest_OnDoublePress() {}
void ActionRequest_OnTriplePress() {}

// Chooses one movement code from stick, sprint button and ball, posts it as the man's action and
// returns it; 0 comes back only for a null man or stick. Vector c is stored only together with a.
int ActionRequest_DispatchMove(int, BallState *ball, Footballer *f, const Vector4 *stick, const Vector4 *a,
                               const Vector4 *b, const Vector4 *c, int runKind)
{
    if (!f || !stick) return 0;
    // Copied by value, because the stored stick is replaced below and the old one must still go
    // into the previous-stick slot.
    const Vector4 old = *ManAction_GetStick(f);
    if (stick->x != old.x || stick->z != old.z) {
        ManAction_SetPrevStick(f, &old);
        ManAction_SetHoldTime(f, 0.0f);
        ManAction_SetStick(f, stick);
    }
    // The direction from before this call, as the new one is stored only at the end. A man at rest
    // whose stick is pushed with sprint down therefore runs first and can sprint from the next
    // call.
    const Vector4 *d = ManAction_GetDirection(f);
    const bool dir = d->x != 0.0f || d->z != 0.0f;
    const bool pushed = stick->x != 0.0f || stick->z != 0.0f;
    const bool human = ActionRequest_IsHumanControlled(f);
    const bool withBall = Footballer_HasBall(f) != 0;
    int code;
    if (Down(PAD_BUTTON_SPRINT) && Condition_HasSprintEnergy(f) && dir) {
        code = ACTION_SPRINT;
        if (withBall) {
            if (runKind == 1 || runKind == 2) Footballer_SetRequestValue(f, runKind);
            code = ACTION_SPRINT_DRIBBLE;
        }
    } else if (!withBall) {
        // The stand-off needs the call button down, not latched and fitting; it then wins even
        // over a pushed stick.
        code = Down(PAD_BUTTON_CALL_FOR_BALL) && !s_req.latches[PAD_BUTTON_CALL_FOR_BALL] && Fits(ACTION_STAND_OFF_BALL) ? ACTION_STAND_OFF_BALL
               : pushed                                                       ? ACTION_RUN
                                                                              : ACTION_STOP_MOVING;
    } else if (pushed) {
        code = ACTION_DRIBBLE;
        if (human && g_tweak.stayOnBall) s_req.stayOnBallCount = g_tweak.stayOnBallRate;
    } else {
        bool released = false;
        // When a human lets the stick go during a loose dribble, the ball is given up if it is
        // below 0.2 and in a touch mode.
        if (g_tweak.turfoLoseBallRunClean && human && ball && Situation_CurrentHas(f, ANIMPROP_LOOSE_DRIBBLE) &&
            ball->position.y < 0.2f &&
            ball->touchMode) {
            Possession_ReleaseHolder();
            released = true;
        }
        // Keeps the dribble going for a few calls after the stick is let go: a rate of 3 gives
        // three more dribbles and then a stand. The rate has to be a whole number, because the
        // count must land on exactly 0.
        if (human && g_tweak.stayOnBall && s_req.stayOnBallCount != 0.0f) {
            s_req.stayOnBallCount -= 1.0f;
            code = ACTION_DRIBBLE;
        } else {
            code = released ? ACTION_STOP_MOVING : ACTION_STAND_WITH_BALL;
        }
    }
    ManAction_PostAction(f, code);
    // Stored after the code was chosen, so the tests above all saw the same earlier direction.
    ManAction_SetDirection(f, stick);
    if (b) ManAction_SetVectorB(f, b);
    if (a) {
        ManAction_SetVectorA(f, a);
        if (c) ManAction_SetVectorC(f, c);
    }
    return code;
}
