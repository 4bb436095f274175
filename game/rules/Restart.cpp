/*
 * Each tick the referee's sources are condensed into one decision, and that decision is turned
 * into a set piece that starts later, when the match phase enters restart. Restart_FrameStart
 * clears the flags, Restart_Update gathers or finishes a held decision and applies it, and
 * Restart_OnPhase starts the prepared restart. The decision record and the controller state are
 * file-wide and outlive the tick, because the start still reads the type chosen when play stopped.
 * Between those two moments a latch refuses new requests.
 */
#include "game/rules/Restart.h"

#include "game/actions/BallContact.h"
#include "game/ai/CallForBall.h"

#include "game/ai/CpuTeam.h"
#include "game/ai/TeamShape.h"
#include "game/characters/Man.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/common/MatchDevTool.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/data/MatchScenario.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/BallOut.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FoulReport.h"
#include "game/rules/FoulSource.h"
#include "game/rules/Offside.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/RefDecision.h"
#include "game/rules/RefSource.h"
#include "game/rules/SetPieceChoice.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/SetPieceTaker.h"
#include "game/rules/Shootout.h"
#include "game/rules/Discipline.h"
#include "game/rules/Stoppage.h"

namespace {

// Pitch half sizes with the origin at the centre: x runs between the goal lines, z between the
// touchlines. A sign times one of these gives a line, e.g. -1 * 52.46 is the goal line at negative
// x.
constexpr float kHalfLength = 52.46f, kHalfWidth = 34.8025f;
// The wait for a held decision whose foul record is not an offside. The test is strict, so 1500 ms
// still waits and 1501 ms expires.
constexpr int kHeldExpiryMs = 1500;
// Sizes the table and also bounds the lookup in ModeForRound, so a new round kind needs both this
// count and a table entry.
constexpr int kRoundKinds = 18;
// Controller mode by round kind: a shoot-out-only match starts in mode 1.
// Only round kind 4 is settled by a shoot-out.
constexpr int kModeByRound[kRoundKinds] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Cleared as a whole by ResetAll, so a new field starts at zero unless it is set there explicitly.
struct Controller {
    int enabled;
    // 1 from Restart_Apply until the match enters restart or Restart_ClearDecisionLatch runs;
    // while it is set, Restart_Request stores no new request.
    int latch;
    int mode;
    // Set from the foul report and dropped when play resumes; sendOffMan means something only
    // while this is 1.
    int sendOffPending;
    ManRef sendOffMan;
    int injuryPending;
    ManRef injuredMan;
    // Result of the latest evaluated period end. PERIODEND_SHOOTOUT here also keeps
    // Restart_CountRestart from counting.
    int periodEndResult;
    // Set when a period ends and another follows. Until the next restart begins it keeps the
    // end-of-period source from running again.
    int periodTransition;
    // The team that takes the next period kick-off. Kick-offs after a goal do not touch it, since
    // they are ball-out decisions.
    int kickOffToggle;
    int firstKickOff;
    // Marks a decision made by a period's end, so that Restart_Start turns its restart into a
    // fresh period kick-off.
    int periodEndKickOff;
};

// Clearing "made" leaves the other fields in place; Restart_Start depends on that, because it
// reads kind and restartType in a later phase.
RefereeDecision s_dec;
RestartRequest s_req;
Controller s;

// A kind outside 0..17 falls back to the normal mode instead of reading past the table; kind 4
// gives 1.
int ModeForRound(int roundKind)
{
    return roundKind >= 0 && roundKind < kRoundKinds ? kModeByRound[roundKind] : RESTART_MODE_NORMAL;
}

// The sources are reset first, then the controller is wiped, which is why firstKickOff is saved
// beforehand. The man references need -1 afterwards, as zeroes would name slot 0 of team 0.
void ResetAll(bool keepKickOff)
{
    BallOut_Reset();
    PeriodEnd_Reset();
    FoulSource_Reset();
    ChallengeEval_ResetAll();
    Stoppage_Reset();
    RefSource_Reset();
    Shootout_Reset();
    Discipline_Reset();
    const int firstKickOff = s.firstKickOff;
    s = Controller{};
    s.enabled = 1;
    s.sendOffMan = s.injuredMan = ManRef{-1, -1};
    if (keepKickOff) s.firstKickOff = firstKickOff;
    s.mode = ModeForRound(MatchInfo_GetRoundKind());
    s_dec.made = 0;
    s_req.pending = 0;
}

} // namespace

// Writes the same records that detection would, so the gathering step needs no special case. The
// request stays pending here; Restart_ClearRequest is what drops it.
void Restart_InjectRequest()
{
    BallState *ball = MatchEntities_GetBall();
    const Vector4 ballPos = *Ball_GetPosition(ball);
    switch (s_req.kind) {
    case REQUEST_FREE_KICK_AT_BALL:
    case REQUEST_FREE_KICK_AT_SPOT:
        FoulSource_SetFlag(1);
        FoulSource_SetTeam(s_req.team);
        FoulSource_SetType(FOULTYPE_FREE_KICK);
        FoulSource_SetSpot(s_req.kind == REQUEST_FREE_KICK_AT_BALL ? &ballPos : &s_req.spot);
        // The nearness is judged at the ball even for a given spot.
        FoulSource_UpdateNear(&ballPos, s_req.team);
        break;
    case REQUEST_CORNER: {
        BallOut_SetFlag(1);
        BallOut_SetType(BALLOUT_CORNER);
        BallOut_SetTeam(s_req.team);
        BallOut_SetZSign(s_req.side);
        BallOut_SetXSign(s_req.end);
        // The corner point itself, at the ball's height: end 1 and side -1 give x 52.46 and z
        // -34.8025.
        const Vector4 c = {s_req.end * kHalfLength, ballPos.y, s_req.side * kHalfWidth, 1.0f};
        BallOut_SetCrossing(&c);
        break;
    }
    case REQUEST_THROW_IN: {
        BallOut_SetFlag(1);
        BallOut_SetType(BALLOUT_THROW_IN);
        // The record holds the other team than the request, so a request for team 0 stores 1.
        BallOut_SetTeam(1 - s_req.team);
        BallOut_SetZSign(s_req.side);
        BallOut_SetXSign(s_req.end);
        // Only z is moved to the touchline; the ball's own x is kept and is limited later in
        // Restart_ComputeBallSpot.
        Vector4 c = ballPos;
        c.z = s_req.side * kHalfWidth;
        BallOut_SetCrossing(&c);
        break;
    }
    case REQUEST_PERIOD_END:
        PeriodEnd_SetFlag(1);
        PeriodEnd_SetType(PERIODEVENT_END);
        break;
    case REQUEST_PENALTY:
        FoulSource_SetFlag(1);
        FoulSource_SetType(FOULTYPE_PENALTY);
        FoulSource_SetTeam(s_req.team);
        break;
    case REQUEST_GOAL_KICK:
    case REQUEST_KICK_OFF:
        BallOut_SetFlag(1);
        // A kick-off is requested as a goal by the given team, so Restart_SetTakingTeam hands the
        // kick to the opponents.
        BallOut_SetType(s_req.kind == REQUEST_GOAL_KICK ? BALLOUT_GOAL_KICK : BALLOUT_GOAL);
        BallOut_SetTeam(s_req.team);
        BallOut_SetZSign(s_req.side);
        BallOut_SetXSign(s_req.end);
        break;
    default: break;
    }
}

void Restart_UpdateSources()
{
    // A request replaces detection for this tick, the end-of-period check included, so the two
    // cannot compete for the same records.
    if (s_req.pending) {
        Restart_InjectRequest();
        return;
    }
    if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
        ChallengeEval_UpdateReports();
        FoulSource_Update();
        BallOut_Update();
        Stoppage_ClearActive();
        Restart_WatchShootoutKick();
    }
    // The period has already ended and its successor is not yet prepared, so its end must not be
    // reported a second time.
    if (s.periodTransition) return;
    const int type = BallOut_GetType();
    // A goal or a keeper's hold is not passed on to the end-of-period source as the ball going
    // out.
    if (BallOut_IsOut() && (type == BALLOUT_GOAL_KICK || type == BALLOUT_CORNER || type == BALLOUT_THROW_IN))
        PeriodEnd_NoteBallOut();
    PeriodEnd_Update();
    if (MatchScenario_IsActive()) MatchScenario_Apply(1);
}

void Restart_GatherDecision()
{
    // A period start takes precedence and returns before the other sources are asked. Team 0 is a
    // placeholder: for a kick-off, Restart_SetTakingTeam replaces it from the toggle.
    if (PeriodEnd_IsPeriodStart()) {
        s_dec.made = 1;
        s_dec.kind = DECISION_PERIOD;
        s_dec.periodType = PERIODEVENT_START;
        s_dec.team = 0;
        s_dec.restartType = Restart_MapDecision(&s_dec);
        return;
    }
    if (s.mode == RESTART_MODE_NORMAL) RefSource_Gather(&s_dec);
    else if (s.mode == RESTART_MODE_SHOOTOUT) Shootout_GatherDecision(&s_dec);
    if (s_dec.made) s_dec.restartType = Restart_MapDecision(&s_dec);
}

namespace {
bool OffsideHeldInRecord() { return FoulSource_IsFoul() && FoulSource_GetType() == FOULTYPE_OFFSIDE; }
} // namespace

void Restart_UpdateHeldDecision()
{
    // Detection of the ball leaving play goes on during the wait, because that event can end it
    // early.
    BallOut_Update();
    RefSource_ClearWhistlePending();
    const int32_t elapsed = MatchClock_GetTickMsSince(RefSource_GetHoldStart());
    bool expired;
    // An offside waits for a time that depends on the last offside distance; other held decisions
    // use the fixed limit.
    if (OffsideHeldInRecord()) expired = elapsed > RefSource_GetOffsideDelay(Offside_GetLastDistance());
    else expired = elapsed > kHeldExpiryMs;
    // The ball going out ends the wait at once: the offside is given.
    if (BallOut_IsOut()) expired = true;
    if (!expired) return;
    // From here the wait is over. The decision is still the one made when the hold began, since
    // Restart_FrameStart clears nothing while held, so it only needs its restart type and the made
    // flag to be applied in this same tick.
    Restart_RearmOffside();
    s_dec.restartType = Restart_MapDecision(&s_dec);
    s_dec.made = 1;
    ManRef offender;
    FoulSource_GetOffender(&offender);
    // The infringement is counted here, when the decision is given, with -1, -1 standing for no
    // second man.
    TeamStats_AddInfringement(offender, ManRef{-1, -1}, 1);
    // Once released, the next Restart_FrameStart clears the flags again and normal gathering
    // resumes.
    RefSource_ReleaseHold();
}

void Restart_FollowUpPeriodStart()
{
    // Overrides the type from Restart_MapDecision according to the mode. It has to run before
    // Restart_SetUp, which derives the taking team and ball spot from that type.
    if (s_dec.periodType != PERIODEVENT_START) return;
    if (s.mode == RESTART_MODE_NORMAL) {
        s_dec.restartType = RESTART_KICKOFF_PERIOD;
        s.firstKickOff = 1;
    } else if (s.mode == RESTART_MODE_SHOOTOUT) {
        Shootout_SetUpFirstKick(&s_dec);
    } else {
        s_dec.restartType = RESTART_KICKOFF_AFTER_GOAL;
    }
}

void Restart_FollowUpPeriodEnd()
{
    // In shoot-out mode a period end is not evaluated, so periodEndResult keeps its earlier value.
    if (s_dec.periodType != PERIODEVENT_END || s.mode != RESTART_MODE_NORMAL) return;
    s.periodEndResult = Restart_EvaluatePeriodEnd();
    // With the shoot-out next, the decision itself is rewritten into its first kick, and the
    // set-up that follows prepares that kick instead of a kick-off.
    if (s.periodEndResult == PERIODEND_SHOOTOUT) Shootout_SetUpFirstKick(&s_dec);
}

void Restart_FollowUpPeriod()
{
    Restart_FollowUpPeriodStart();
    Restart_FollowUpPeriodEnd();
}

void Restart_FollowUp()
{
    if (s_dec.kind == DECISION_PERIOD) Restart_FollowUpPeriod();
    if (FoulReport_IsFoul()) {
        const int card = FoulReport_GetCard();
        // The man is remembered by reference, so the removal can happen later, after the foul
        // report has moved on.
        if ((card == FOULCARD_RED || card == FOULCARD_SECOND_YELLOW) && FoulReport_GetOffender()) {
            s.sendOffPending = 1;
            s.sendOffMan = FoulReport_GetOffender()->id;
        }
        if (FoulReport_GetInjury() != 0 && FoulReport_GetVictim()) {
            s.injuryPending = 1;
            s.injuredMan = FoulReport_GetVictim()->id;
        }
    }
    // The range test relies on the order of the ball-out values: whatever lies between goal kick
    // and throw-in resets possession.
    if (s_dec.kind == DECISION_BALL_OUT && s_dec.ballOutType >= BALLOUT_GOAL_KICK &&
        s_dec.ballOutType <= BALLOUT_THROW_IN)
        Possession_Reset();
}

void Restart_CountRestart(const RefereeDecision *d)
{
    // Runs after Restart_SetUp because the set-up may still change the team and type, through the
    // kick-off toggle or the developer tools.
    if (d && s.mode == RESTART_MODE_NORMAL && s.periodEndResult != PERIODEND_SHOOTOUT)
        TeamStats_AddRestart(d->team, d->restartType);
}

void Restart_Apply()
{
    // The order matters: the follow-ups may rewrite the decision, the set-up then works from the
    // result, and the count reads what the set-up left. The latch closes requests until the
    // restart starts.
    Restart_RequestStop(&s_dec);
    Restart_FollowUp();
    Restart_SetUp(&s_dec);
    Restart_CountRestart(&s_dec);
    s.latch = 1;
}

void Restart_ClearShootoutFrame() { Shootout_ClearFrame(); }

void Restart_RearmOffside()
{
    // Tests the foul record, not the decision's own type, so it must run before that record is
    // cleared.
    if (s_dec.kind == DECISION_FOUL && FoulSource_GetType() == FOULTYPE_OFFSIDE) Offside_SetArmed(1);
}

void Restart_WatchShootoutKick()
{
    if (s.mode == RESTART_MODE_SHOOTOUT) Shootout_WatchKick();
}

namespace {
void RemoveMan(ManRef ref)
{
    // A man without a model is still marked inactive.
    if (Man *man = FootballerModels_Get(ref)) man->visible = 0;
    MatchEntities_SetManActive(ref, 0);
    // New takers, and a new captain if he was one, by his formation slot.
    int slot = ref.slot;
    // Translates the man's number into the formation slot he fills: if man 14 plays in slot 6, the
    // sheet is asked about slot 6. A man found in no slot keeps his own number.
    for (int k = 0; k < 11; k++)
        if (TeamShape_GetManInSlot(ref.team, k) == ref.slot) slot = k;
    TeamSheet_ReassignTakers(ref.team, slot);
    TeamSheet_ReassignCaptain(ref.team, slot);
    // Loaded last, after the takers and captain have been reassigned on the sheet.
    MatchEntities_LoadTeamTactics();
}

} // namespace

// ---- the match handler ------------------------------------------------------

void Restart_Init() { Restart_Reset(); }
void Restart_Reset() { ResetAll(false); }
void Restart_ResetKeepKickOff() { ResetAll(true); }

void Restart_FrameStart()
{
    // A held decision is completed from these very records, so clearing them now would lose the
    // offence and its offender.
    if (RefSource_IsHeld()) return;
    s_dec.made = 0;
    FoulSource_ClearFlag();
    BallOut_ClearFlag();
    PeriodEnd_ClearFlag();
    ChallengeEval_FrameStart();
}

void Restart_Update()
{
    if (!s.enabled) return;
    Restart_UpdateAlways();
}

void Restart_UpdateAlways()
{
    // The held path and the gathering path exclude each other, so a new incident cannot overwrite
    // a decision that is waiting. Either path may set "made", and then the decision is applied at
    // once.
    ChallengeReport_ClearContact();
    if (RefSource_IsHeld()) {
        Restart_UpdateHeldDecision();
    } else {
        Restart_ClearShootoutFrame();
        Restart_UpdateSources();
        Restart_GatherDecision();
    }
    if (s_dec.made) Restart_Apply();
}

void Restart_OnPhase()
{
    if (MatchPhase_JustEnteredRestart()) {
        // Requests open again before the start; Restart_Start itself marks the set piece in
        // progress on its full path, which then refuses them.
        s.latch = 0;
        ChallengeEval_ClearActiveMen();
        Restart_Start();
        // The clock is prepared after the restart has started, and clearing the flag lets the
        // end-of-period source run for the new period.
        if (s.periodTransition) {
            Restart_PrepareNextPeriod();
            s.periodTransition = 0;
        }
    }
    if (MatchPhase_JustEnteredPlay()) Restart_ClearRemovals();
}

void Restart_CountGoal()
{
    // Needs this tick's decision; the stale kind and type left from an earlier goal are ruled out
    // by the made flag.
    if (!s_dec.made || s_dec.kind != DECISION_BALL_OUT || s_dec.ballOutType != BALLOUT_GOAL) return;
    // The conditional applies to the whole "or": a kick still being tracked or one already marked
    // as scored both give 1.
    const int fromPenalty = PenaltyKick_IsTracking(nullptr, nullptr) || PenaltyKick_WasScored() ? 1 : 0;
    TeamStats_AddGoal(s_dec.team, fromPenalty, 1, 1);
}

void Restart_ClearRequest() { s_req.pending = 0; }

// ---- requests ---------------------------------------------------------------

void Restart_Request(int kind, int team, int side, int end, const Vector4 *spot)
{
    if (spot) s_req.spot = *spot;
    if (SetPieceState_IsInProgress() || s.latch || RefSource_IsHeld()) return;
    s_req.kind = kind;
    s_req.team = team;
    s_req.side = side;
    s_req.end = end;
    s_req.pending = 1;
}

// A pointer to the live record: it may hold an old request, so check pending before using the
// rest.
const RestartRequest *Restart_GetRequest() { return &s_req; }

// ---- readers ----------------------------------------------------------------

int Restart_HasDecision() { return s_dec.made; }
// Points at the live record, which the next decision overwrites.
const RefereeDecision *Restart_GetDecision() { return &s_dec; }
int Restart_GetDecisionKind() { return s_dec.kind; }
int Restart_GetDecisionTeam() { return s_dec.team; }
int Restart_GetPeriodEndResult() { return s.periodEndResult; }
void Restart_SetPeriodEndResult(int result) { s.periodEndResult = result; }
int Restart_GetMode() { return s.mode; }
int Restart_IsFirstKickOff() { return s.firstKickOff; }
void Restart_SetFirstKickOff(int awarded) { s.firstKickOff = awarded ? 1 : 0; }
int Restart_IsOffsideWhistlePending() { return RefSource_IsWhistlePending(); }
int Restart_IsOffsideHeld()
{
    return RefSource_IsHeld() && s_dec.kind == DECISION_FOUL && FoulSource_GetType() == FOULTYPE_OFFSIDE;
}

int Restart_IsMatchDecided()
{
    // Each mode has its own authority: the rule source for a normal match, the shoot-out for its
    // own end. Another mode counts as decided.
    if (s.mode == RESTART_MODE_NORMAL) return RefSource_IsMatchDecided();
    if (s.mode == RESTART_MODE_SHOOTOUT) return Shootout_IsOver();
    return 1;
}

int Restart_IsLatched() { return s.latch; }
int Restart_IsPeriodTransition() { return s.periodTransition; }
int Restart_GetKickOffToggle() { return s.kickOffToggle; }
int Restart_IsPeriodEndKickOff() { return s.periodEndKickOff; }
void Restart_SetRefereeEnabled(int on) { s.enabled = on ? 1 : 0; }
int Restart_IsSendingOffPending() { return s.sendOffPending; }
int Restart_IsInjuryPending() { return s.injuryPending; }

void Restart_RemoveSentOffMan()
{
    // The flag stays set after the removal and falls in Restart_ClearRemovals when play resumes,
    // whereas the injury flag falls at once.
    if (s.sendOffPending) RemoveMan(s.sendOffMan);
}

void Restart_RemoveInjuredMan()
{
    if (!s.injuryPending) return;
    RemoveMan(s.injuredMan);
    s.injuryPending = 0;
}

void Restart_DoCpuSubstitutions()
{
    for (int team = 0; team < 2; team++) {
        bool human = false;
        for (int port = 0; port < 4; port++) human = human || PadSlot_GetTeam(port) == team;
        if (!human) CpuTeam_AutoSubstitute(team);
    }
}

void Restart_BeginShootout(int period)
{
    if (period != MATCHPERIOD_SHOOTOUT) return;
    // The mode changes even if no shoot-out is active yet; orders, taker and first kick are then
    // left alone.
    s.mode = RESTART_MODE_SHOOTOUT;
    if (!Shootout_IsActive()) return;
    Shootout_BuildOrders();
    Shootout_SetTaker();
    const int team = Shootout_GetKickingTeam();
    Shootout_SetUpKick(team, Shootout_GetNextKicker(team));
}

int Restart_GetNextPeriod()
{
    // The period the last end-of-period decision leads to: the presentation
    // may already have moved the period on (extra time follows).
    switch (RefDecision_GetLastCode()) {
    case REFCODE_HALF_TIME: return MATCHPERIOD_SECOND_HALF;
    case REFCODE_EXTRA_TIME: return MATCHPERIOD_EXTRA_FIRST_HALF;
    case REFCODE_EXTRA_TIME_SECOND_HALF: return MATCHPERIOD_EXTRA_SECOND_HALF;
    case REFCODE_SHOOTOUT_FOLLOWS: return MATCHPERIOD_SHOOTOUT;
    default: return MatchPhase_GetPeriod() + 1;
    }
}

// ---- helpers ----------------------------------------------------------------

int Restart_MapDecision(RefereeDecision *d)
{
    // This is more than a lookup: a throw-in also chooses the long throw, and a period start or
    // end writes periodEndKickOff. Calling it just to read the type therefore changes state.
    if (!d) return RESTART_NONE;
    switch (d->kind) {
    case DECISION_BALL_OUT:
        switch (d->ballOutType) {
        case BALLOUT_GOAL_KICK: return RESTART_GOAL_KICK;
        case BALLOUT_CORNER: return RESTART_CORNER;
        case BALLOUT_GOAL: return RESTART_KICKOFF_AFTER_GOAL;
        case BALLOUT_THROW_IN: {
            // Decided afresh at every throw-in (a long one only in the
            // attacking third), so no earlier choice carries over.
            SetPieceTaker_ChooseLongThrow(d->team == 1 ? 1 : 0, BallOut_GetCrossing());
            return RESTART_THROW_IN;
        }
        case BALLOUT_KEEPER_HOLDS: return RESTART_KEEPER_HOLDS;
        default: return RESTART_NONE;
        }
    case DECISION_PERIOD:
        if (d->periodType == PERIODEVENT_START) {
            s.periodEndKickOff = 0;
            return RESTART_KICKOFF_PERIOD;
        }
        if (d->periodType == PERIODEVENT_END) {
            s.periodEndKickOff = 1;
            return RESTART_KICKOFF_PERIOD_2;
        }
        return d->periodType == PERIODEVENT_MAPPED ? RESTART_KICKOFF_AFTER_GOAL : RESTART_NONE;
    case DECISION_FOUL:
        if (d->foulType == FOULTYPE_FREE_KICK || d->foulType == FOULTYPE_OFFSIDE)
            return FoulSource_IsNear() ? RESTART_FREE_KICK_NEAR : RESTART_FREE_KICK;
        return d->foulType == FOULTYPE_PENALTY ? RESTART_PENALTY : RESTART_NONE;
    default: return RESTART_NONE;
    }
}

void Restart_SetTakingTeam(RefereeDecision *d)
{
    switch (d->kind) {
    // After a goal the other team restarts: a goal by team 1 gives the kick to team 0. The
    // decision keeps the scorers' team, which Restart_CountGoal needs.
    case DECISION_BALL_OUT: SetPieceState_SetTeam(d->ballOutType == BALLOUT_GOAL ? 1 - d->team : d->team); break;
    case DECISION_PERIOD:
        if (d->restartType == RESTART_KICKOFF_AFTER_GOAL || d->restartType == RESTART_KICKOFF_PERIOD ||
            d->restartType == RESTART_KICKOFF_PERIOD_2) {
            // Period kick-offs alternate: after Restart_Reset the first goes to team 0 and leaves
            // the toggle at 1, so the next goes to team 1.
            d->team = s.kickOffToggle;
            SetPieceState_SetTeam(d->team);
            s.kickOffToggle = 1 - s.kickOffToggle;
        } else if (d->restartType == RESTART_PENALTY) {
            // A period decision turned into a penalty keeps its own team and leaves the toggle
            // alone.
            SetPieceState_SetTeam(d->team);
        }
        break;
    case DECISION_FOUL: SetPieceState_SetTeam(d->team); break;
    default: break;
    }
}

void Restart_ComputeBallSpot(const RefereeDecision *d, Vector4 *out)
{
    const float r = Ball_GetRadius();
    const int a = BallOut_GetXSign(), b = BallOut_GetZSign();
    const int c = MatchEntities_GetAttackSign(d->team == 1 ? 1 : 0);
    // The default is the centre spot, with the ball's centre one radius up so that it rests on the
    // ground; y is the same for every type.
    Vector4 spot = {0.0f, r, 0.0f, 1.0f};
    switch (d->restartType) {
    case RESTART_GOAL_KICK:
        // The radius is added back so that the ball's edge, not its centre, meets the mark: 52.46
        // - 5.5 = 46.96, and 9.22 across.
        spot.x = a * (kHalfLength - (5.5f - r));
        spot.z = b * (9.22f - r);
        break;
    case RESTART_CORNER: {
        // A provisional spot half a metre inside both lines; Restart_PlaceCornerBall replaces it
        // once the taker is known.
        spot.x = a * 51.96f;
        spot.z = b * 34.3025f;
        // Quadrants by (x sign, z sign): (+,+) is 0, (+,-) is 1, (-,-) is 2 and (-,+) is 3.
        // Restart_PlaceCornerBall decodes the same numbering.
        const int quadrant = a > 0 ? (b > 0 ? 0 : 1) : (b <= 0 ? 2 : 3);
        SetPieceState_SetCorner(quadrant);
        break;
    }
    case RESTART_THROW_IN: {
        const Vector4 *crossing = BallOut_GetCrossing();
        // Kept at least 1 m short of either goal line, then moved 0.2 m beyond the touchline: a
        // crossing at z 34.8025 on side 1 gives 35.0025.
        spot.x = crossing->x < -51.46f ? -51.46f : (crossing->x > 51.46f ? 51.46f : crossing->x);
        spot.z = crossing->z + 0.2f * b;
        break;
    }
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: {
        Vector4 foul;
        FoulSource_GetSpot(&foul);
        spot.x = foul.x;
        spot.z = foul.z;
        // A free kick is kept 5 m off the taking team's own goal line: attacking towards positive
        // x, a foul at -50 is moved to -47.46. The far end is not limited.
        if (c > 0 && spot.x < -47.46f) spot.x = -47.46f;
        if (c < 0 && spot.x > 47.46f) spot.x = 47.46f;
        break;
    }
    // 11 m from the goal line that the team attacks: 52.46 - 11 = 41.46.
    case RESTART_PENALTY: spot.x = c * 41.46f; break;
    case RESTART_KEEPER_HOLDS: {
        Vector4 keeper;
        MatchEntities_GetManPosition(&keeper, d->team == 1 ? 1 : 0, 0);
        spot.x = keeper.x;
        spot.z = keeper.z;
        break;
    }
    default: break;
    }
    *out = spot;
}

int Restart_EvaluatePeriodEnd()
{
    int winner = -1, margin = 0;
    const int hasWinner = TeamStats_GetWinner(&winner, &margin);
    TeamStats_StoreSummary();
    const int rule = RefDecision_GetTieBreakRule();
    // Used when another period follows: it stops the clock and opens the transition that
    // Restart_OnPhase later closes.
    auto stop = [](int result) {
        MatchClock_Stop();
        s.periodTransition = 1;
        return result;
    };
    // Ends the match instead. Its numbers 2, 3 and 4 coincide with PERIODEND values, so the result
    // alone does not tell a finished match; Restart_IsMatchDecided does.
    auto decide = [](int result) {
        RefSource_SetMatchDecided(1);
        return result;
    };
    switch (MatchPhase_GetPeriod()) {
    case MATCHPERIOD_FIRST_HALF: return stop(PERIODEND_HALF_TIME);
    case MATCHPERIOD_SECOND_HALF:
        // A decided match answers the period number.
        if (hasWinner || rule == TIEBREAK_NONE || rule == TIEBREAK_DRAW_STANDS) return decide(2);
        // Reached only when level under a rule that plays on: 1-1 with TIEBREAK_PENALTIES goes
        // straight to the shoot-out, the remaining rules to extra time.
        return stop(rule == TIEBREAK_PENALTIES ? PERIODEND_SHOOTOUT : PERIODEND_EXTRA_TIME);
    case MATCHPERIOD_EXTRA_FIRST_HALF:
        // A lead at this point ends the match only under this one rule; otherwise the second extra
        // half is played.
        if (rule == TIEBREAK_LEAD_AT_EXTRA_HALF && TeamStats_GetGoals(0) != TeamStats_GetGoals(1)) return decide(3);
        return stop(PERIODEND_EXTRA_TIME_SECOND_HALF);
    case MATCHPERIOD_EXTRA_SECOND_HALF:
        if (hasWinner) return decide(4);
        return stop(PERIODEND_SHOOTOUT);
    default: return stop(MatchPhase_GetPeriod());
    }
}

void Restart_ForceStoppage()
{
    // The made flag is not set, so Restart_Apply does not run for it; Restart_Start later
    // recognises the kind and resumes a set piece only if the stoppage asks for one.
    s_dec.kind = DECISION_STOPPAGE;
    MatchPhase_RequestTransition(MATCHTRANSITION_ADVANCE_STOP_PLAY);
}

void Restart_RequestStop(const RefereeDecision *d)
{
    // These decisions do not interrupt play, so no stop is requested for them.
    if (d->kind == DECISION_PERIOD && (d->periodType == PERIODEVENT_START || d->periodType == PERIODEVENT_MAPPED))
        return;
    MatchPhase_RequestTransition(MATCHTRANSITION_ADVANCE_STOP_PLAY);
}

void Restart_ClampToGoalLine(int attackSign, int oneSided, float distance, float *x)
{
    if (!x) return;
    // The own goal line lies opposite the attack. One-sided, attacking towards positive x with
    // distance 5, an x of -50 becomes -47.46 and the far end stays free; two-sided, both ends stop
    // at 47.46.
    const float own = -attackSign * kHalfLength;
    if (oneSided) {
        if (attackSign > 0 && *x < own + distance) *x = own + distance;
        if (attackSign < 0 && *x > own - distance) *x = own - distance;
        return;
    }
    const float limit = kHalfLength - distance;
    if (*x < -limit) *x = -limit;
    if (*x > limit) *x = limit;
}

void Restart_ClearDecisionLatch()
{
    s.latch = 0;
    ChallengeEval_ClearActiveMen();
}

void Restart_ClearRemovals()
{
    s.sendOffPending = 0;
    s.injuryPending = 0;
}

// ---- set-up and start -------------------------------------------------------

void Restart_SetUp(RefereeDecision *d)
{
    // Stoppages and mapped periods keep the existing set-piece state, which the reset below would
    // wipe.
    if (!d || d->kind == DECISION_STOPPAGE || (d->kind == DECISION_PERIOD && d->periodType == PERIODEVENT_MAPPED))
        return;
    SetPieceShape_End();
    SetPieceState_Reset();
    // Team first, then the developer overrides, and only then the type and the ball spot, so that
    // both are stored for the restart really taken.
    Restart_SetTakingTeam(d);
    Restart_ApplyDevToolOverrides(d);
    SetPieceState_SetRestartType(d->restartType);
    Vector4 spot = {0.0f, 0.0f, 0.0f, 1.0f};
    Restart_ComputeBallSpot(d, &spot);
    SetPieceState_SetBallSpot(&spot);
    TeamShape_SetSettledTeam(SetPieceState_GetTeam());
    SetPiecePos_Setup();
    SetPiecePos_SetUpDefence();
}

void Restart_ApplyDevToolOverrides(RefereeDecision *d)
{
    if (!d || d->kind != DECISION_BALL_OUT || !(MatchDevTool_IsTool5() || MatchDevTool_IsTool6())) return;
    // Every ball-out restart goes to team 0.
    if (d->team == 1 && d->restartType == RESTART_GOAL_KICK) d->restartType = RESTART_CORNER;
    else if (d->team == 1 && d->restartType == RESTART_CORNER) d->restartType = RESTART_GOAL_KICK;
    else if (d->ballOutType == BALLOUT_GOAL) d->restartType = d->team == 1 ? RESTART_KICKOFF_AFTER_GOAL : RESTART_CORNER;
    // Restart_ComputeBallSpot finds the keeper by the decision's team, so a keeper's hold has to
    // keep it.
    if (d->restartType != RESTART_KEEPER_HOLDS) d->team = 0;
    SetPieceState_SetTeam(0);
}

void Restart_GiveBallToSlot1()
{
    const int type = SetPieceState_GetRestartType();
    KickRecord *kick = MatchEntities_GetKickRecord(0);
    if (type == RESTART_THROW_IN) BallContact_Arm(kick);
    if (type == RESTART_KICKOFF_AFTER_GOAL) TeamShape_SetAttackOverride(1, 0);
    // The old possession is dropped before the new holder is set. Slot 1 is an interim holder
    // until the taker has been chosen.
    Possession_Reset();
    BallContact_ClearActive(kick);
    CallForBall_ClearCaller(0);
    CallForBall_ClearCaller(1);
    Possession_GiveBallTo(MatchEntities_GetManChecked(SetPieceState_GetTeam(), 1));
    MatchEntities_SetTouchMode(0);
}

void Restart_GiveBallToTaker()
{
    Possession_Reset();
    Possession_GiveBallTo(MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()));
}

void Restart_SetReceiverTarget(int shortForm)
{
    const int type = SetPieceState_GetRestartType();
    const int hasReceiver = SetPieceChoice_HasReceiver(type);
    if (hasReceiver) SetPieceChoice_ChooseReceiver(SetPieceState_GetTeam());
    // Without a receiver the full form needs only the defence; the short form still goes on to
    // write a target.
    if (!hasReceiver && !shortForm) {
        SetPiecePos_SetUpDefence();
        return;
    }
    SetPiecePos_ApplyTypeCorrections();
    Vector4 target = {0.0f, 0.0f, 0.0f, 0.0f};
    // -1 means no receiver, and the target stays at zero.
    if (SetPieceState_GetReceiver() != -1)
        SetPiecePos_GetManTarget(&target, SetPieceState_GetTeam(), SetPieceState_GetReceiver());
    SetPieceState_SetTargetSpot(&target);
    if (!shortForm) SetPiecePos_SetUpDefence();
}

void Restart_Start()
{
    const int type = s_dec.restartType;
    // Only the stored set-piece type changes to the period kick-off; s_dec keeps its own, so the
    // checks further down read SetPieceState instead of the local type. Clearing the flag makes
    // this happen once per period end.
    if ((type == RESTART_KICKOFF_AFTER_GOAL || type == RESTART_KICKOFF_PERIOD || type == RESTART_KICKOFF_PERIOD_2) &&
        s.periodEndKickOff) {
        s.periodEndKickOff = 0;
        SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
        SetPieceState_SetRestartType(RESTART_KICKOFF_PERIOD);
    }
    if (s_dec.kind == DECISION_STOPPAGE || (s_dec.kind == DECISION_PERIOD && s_dec.periodType == PERIODEVENT_MAPPED)) {
        if (Stoppage_GetResumeMode() == STOPPAGE_RESUME_SET_PIECE) SetPieceStart_Start();
        return;
    }
    if (SetPieceState_GetRestartType() == RESTART_KEEPER_HOLDS) {
        // The keeper already has the ball: the short path.
        SetPiecePos_Setup();
        SetPieceChoice_ChooseTaker();
        Restart_SetReceiverTarget(1);
        SetPieceStart_Start();
        return;
    }
    if (SetPieceShape_IsActive()) SetPieceShape_End();
    Restart_GiveBallToSlot1();
    SetPieceState_SetInProgress(1);
    SetPiecePos_Setup();
    if (s.mode == RESTART_MODE_SHOOTOUT) {
        Shootout_SetTaker();
    } else {
        SetPieceChoice_ChooseTaker();
    }
    // Must follow the choice of taker, because the ball's place depends on his foot. The taker
    // then takes over his spot before he is given the ball.
    if (SetPieceState_GetRestartType() == RESTART_CORNER)
        Restart_PlaceCornerBall(SetPieceState_GetTaker(), SetPieceState_GetTeam(), SetPieceState_GetCorner());
    if (SetPieceState_GetRestartType() == RESTART_CORNER || SetPieceState_GetRestartType() == RESTART_FREE_KICK_NEAR)
        SetPiecePos_TakeOverTakerSpot();
    Restart_GiveBallToTaker();
    Restart_SetReceiverTarget(0);
    SetPieceStart_Start();
}

void Restart_PrepareNextPeriod()
{
    // The phase already shows the period about to begin, so each case prepares that one.
    switch (MatchPhase_GetPeriod()) {
    case MATCHPERIOD_SECOND_HALF:
    case MATCHPERIOD_EXTRA_SECOND_HALF:
        MatchClock_StartSecondHalf();
        Condition_TopUpSprintEnergy();
        break;
    case MATCHPERIOD_EXTRA_FIRST_HALF: MatchClock_Rescale(MatchClock_TimeToMs(0, 30, 0)); break;
    case MATCHPERIOD_SHOOTOUT: MatchClock_Pause(); break;
    default: break;
    }
}

void Restart_PlaceCornerBall(int taker, int team, int quadrant)
{
    const float r = Ball_GetRadius();
    const int foot = MatchPlayer_GetFoot(MatchEntities_TeamToSide(team), taker);
    // Foot values 1 and 2 start on the goal line, others on the touchline; quadrants 1 and 3
    // mirror the corner and swap the two. Foot 1 in quadrant 1 thus gives x 51.46 and z -(34.8025
    // - r).
    int onGoalLine = foot == 1 || foot == 2 ? 1 : 0;
    int xs = 0, zs = 0;
    switch (quadrant) {
    case 0: xs = 1, zs = 1; break;
    case 1: xs = 1, zs = -1, onGoalLine = !onGoalLine; break;
    case 2: xs = -1, zs = -1; break;
    case 3: xs = -1, zs = 1, onGoalLine = !onGoalLine; break;
    default: onGoalLine = 0; break;
    }
    Vector4 spot = {0.0f, r, 0.0f, 1.0f};
    // xs stays 0 only for an unknown quadrant, which leaves the ball at the centre.
    if (xs != 0) {
        // 1 m from the flag, on the goal line or on the touchline by the
        // side of the taker's foot.
        if (onGoalLine) {
            // One radius inside, so the ball's outer edge just reaches the goal line.
            spot.x = xs * (kHalfLength - r);
            spot.z = zs * (kHalfWidth - 1.0f);
        } else {
            spot.x = xs * (kHalfLength - 1.0f);
            spot.z = zs * (kHalfWidth - r);
        }
    }
    SetPieceState_SetBallSpot(&spot);
}
