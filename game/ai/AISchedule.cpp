/*
 * Decides on each update what situation the ball is in and which men act on it. AISchedule_Update
 * is the path: it settles one mode for the match, derives a mode per team, wipes the men's brain
 * states if the mode was set, lets the assign step for each team's mode, where there is one, enter
 * new states, then orders the men and runs their thinks. The steps share the state s, the think
 * lists and the think orders. AISchedule_FrameStart has to clear modeChanged between updates, or
 * the wipe repeats.
 */
#include "game/ai/AISchedule.h"

#include <cmath>
#include <initializer_list>

#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManFlags.h"
#include "game/actions/ManState.h"
#include "game/ai/Intercept.h"
#include "game/ai/PlayerAI.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/OnBallEval.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/ChallengeReport.h"

namespace {

constexpr int kTeams = 2;
constexpr int kMen = 11;
constexpr int kShortList = 4;
constexpr float kQuarterTurn = 1.5707964f;

struct ScheduleState {
    int initialised;
    int mode;
    int modeChanged;
    int teamMode[kTeams];
    // The team whose men think first in the next run, 0 or 1.
    int teamOrder;
    // 0 until the rule below has been chosen for the current loose ball; a mode change puts it
    // back to 0.
    int pickComputed;
    // 1 sends a single chaser for a computer team, 0 works from the short list. It outlives the
    // loose ball, so the air-ball step reads the last choice made.
    int interceptPick;
    // Raised while the teams are being assigned and acted on once both are done.
    int recordsNeedReset;
};

ScheduleState s = {0, AIMODE_NONE, 0, {AIMODE_NONE, AIMODE_NONE}, 0, 0, 0, 0};
TeamThinkList s_list[kTeams];
// Filled from the front; the entries left over are null and the think run skips them.
Footballer *s_order[kTeams][kMen];

// The situation facts the mode tests read, taken once per decision.
struct Snapshot {
    Footballer *holder;
    Footballer *contact;
    int challenge;
    int deflected;
    int frameHit;
    int interrupted; // deflection-or-frame or challenge contact
    int deflectionOrFrame;
    int touched;
    int onGround;
    int highBall;
};

bool IsIn(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (v == x) return true;
    return false;
}

int LastKickKind()
{
    const KickRecord *k = MatchEntities_GetKickRecord(0);
    return k ? k->lastKickKind : KICKKIND_NONE;
}

Snapshot TakeSnapshot()
{
    Snapshot n{};
    n.holder = Possession_GetHolder();
    n.contact = Possession_GetContactMan();
    n.challenge = ChallengeReport_HasContact() ? 1 : 0;
    n.deflected = Possession_WasDeflectedLastFrame() ? 1 : 0;
    n.frameHit = GoalFrame_WasHitThisFrame() ? 1 : 0;
    n.deflectionOrFrame = n.deflected || n.frameHit;
    n.interrupted = n.deflectionOrFrame || n.challenge;
    n.touched = Possession_WasTouchedLastFrame() ? 1 : 0;
    const BallState *ball = MatchEntities_GetBall();
    n.onGround = ball && Ball_IsOnGround(ball) ? 1 : 0;
    // The touch test ties this to the frame after a touch. On later frames the mode simply
    // persists until another test replaces it.
    n.highBall = IsIn(LastKickKind(), {KICKKIND_SPARE_CROSS_FIRST_TIME, KICKKIND_CROSS, KICKKIND_FREE_KICK_B}) && n.touched &&
                 PlayerAI_PathRisesAbove2();
    return n;
}

Footballer *ManAt(int team, int slot) { return MatchEntities_GetMan(team, slot); }

// The man a pass to a man is played to; null for a pass to a spot.
Footballer *PassReceiver()
{
    if (!Possession_IsPassToMan()) return nullptr;
    const ManRef r = Possession_GetPassTargetRef();
    return MatchEntities_GetManChecked(r.team, r.slot);
}

Footballer *LastContactMan()
{
    int valid = 0;
    Footballer *f = Possession_GetLastContact(&valid, nullptr);
    return valid ? f : nullptr;
}

bool TouchKindIs(const Footballer *f, std::initializer_list<int> kinds)
{
    return f && IsIn(Footballer_GetTouchKind(f), kinds);
}

float DistanceToBallXZ(const Footballer *f)
{
    // Height is left out, so a ball straight above the man counts as distance 0. A missing ball
    // also gives 0, which fails the callers' "too far" tests.
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = ball->position.x - p->x, dz = ball->position.z - p->z;
    return std::sqrt(dx * dx + dz * dz);
}

// The ball lies more than a quarter turn off the man's heading.
bool BallBehind(const Footballer *f)
{
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return false;
    const Vector4 *p = Footballer_GetPosition(f);
    const float toBall = std::atan2(ball->position.z - p->z, ball->position.x - p->x);
    // With the man at the origin, heading 0, a ball at x -2, z 1 bears 2.68 and is behind; one at
    // x 1, z 2 bears 1.11 and is not. The wrap keeps headings either side of the half turn from
    // giving a false large difference.
    return std::fabs(Angle_Wrap(toBall - Footballer_GetHeading(f))) > kQuarterTurn;
}

bool HasState(const Footballer *f, std::initializer_list<int> states)
{
    return f && IsIn(Footballer_GetBrainState(f), states);
}

bool TeamHasState(int team, std::initializer_list<int> states)
{
    for (int m = 0; m < kMen; m++)
        if (HasState(ManAt(team, m), states)) return true;
    return false;
}

// The plan stamp: the frame of the man's last full reach plan.
int PlanStamp(const Footballer *f)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    // A man without a record gets 0, which sorts as the longest wait.
    return r ? r->planStamp : 0;
}

// Chooses between the single chaser (1) and the short list (0). A path that is low throughout
// gives 0 at once. When Intercept_IsInPath holds, 1 needs both the after-gap answer and at least
// two ties; otherwise a long low run gives 0 and anything else gives 1.
int ChooseInterceptPick()
{
    if (Intercept_IsLowWholePath()) return 0;
    if (Intercept_IsInPath()) return Intercept_GetAfterGap() && Intercept_GetTieCount() > 1 ? 1 : 0;
    return Intercept_HasLongLowRun() ? 0 : 1;
}

bool IsNominated(int team, int slot)
{
    ManRef ref{};
    return SetPieceState_GetNominatedMan(&ref) && ref.team == team && ref.slot == slot;
}

bool IsRaceWinner(const Footballer *f) { return f && PlayerAI_GetBallRaceWinner() == f; }

// The air ball's man is going when he is in state 16 and the ball may
// still be his: not once it has bounced or left his first-touch target.
bool HighBallLoose()
{
    // Either team's man who is in the air state and passes PlayerAI_IsReachable settles the answer
    // as not loose. The bounce and first-touch tests below count only when neither team has such a
    // man.
    for (int t = 0; t < kTeams; t++) {
        const int hb = ActionUpdate_GetHighBallMan(t);
        const Footballer *f = hb >= 0 && hb < kMen ? ManAt(t, hb) : nullptr;
        if (HasState(f, {BRAIN_AIR}) && PlayerAI_IsReachable(f)) return false;
    }
    const BallState *ball = MatchEntities_GetBall();
    return (ball && Ball_HasBouncedSinceKick(ball)) || !OnBallEval_TargetPathNear();
}

// Tells whether the present mode has lost its claim to the ball. Deflections, frame hits and
// challenges count in every mode. In a frame after a touch the kind of touch decides, and the
// per-mode switch is not reached; only the high-ball test still applies there. The switch judges
// the quiet frames.
bool BallLoose(const Snapshot &n)
{
    if (n.deflectionOrFrame || n.challenge) return true;
    if (n.touched) {
        const Footballer *lc = LastContactMan();
        // A pass touch does not free the ball while that planned pass is in flight; without this
        // exception the pass would be called loose as soon as it was struck.
        if (lc && !TouchKindIs(lc, {TOUCHKIND_NONE, TOUCHKIND_STRONG_KICK, TOUCHKIND_FIRST_TOUCH}) &&
            !(Footballer_GetTouchKind(lc) == TOUCHKIND_PASS && Possession_IsPassInFlight() &&
              Possession_GetPassKind() == POSSESSION_PASS))
            return true;
        return s.mode == AIMODE_HIGH_BALL && HighBallLoose();
    }
    switch (s.mode) {
    case AIMODE_PASS: {
        // An untouched pass is never loose by this case. After a touch it becomes loose when no
        // team and no contact man has the ball, or when the receiver can no longer carry out his
        // part.
        if (!Possession_IsTouchedSincePass()) return false;
        if (!Possession_HasTeamPossession() && !Possession_HasContactMan()) return true;
        const Footballer *r = PassReceiver();
        return LastKickKind() == KICKKIND_SECONDARY_PASS || PlayerAI_GetPlanKind(r) == PLAYERAI_KIND_UNREACHABLE ||
               !HasState(r, {BRAIN_RECEIVER});
    }
    case AIMODE_HOLDER:
        if (!n.holder) return true;
        // Both tests must hold: a ball 3 units ahead of a running holder stays his, and so does
        // one 0.8 behind him.
        return DistanceToBallXZ(n.holder) > 1.0f && BallBehind(n.holder);
    case AIMODE_PLAYED: {
        const Footballer *m = n.holder ? n.holder : n.contact;
        if (!m) return true;
        const int anim = FootballerAnim_GetAnimId(m);
        // The limit is tighter than the holder's, but a contact or keeper-save animation keeps the
        // ball played even when it is behind the man and out of that range.
        return DistanceToBallXZ(m) > 0.5f && !AnimProp_HasFlag(anim, ANIMPROP_BALL_CONTACT) &&
               !AnimProp_HasFlag(anim, ANIMPROP_KEEPER_SAVE) && BallBehind(m);
    }
    case AIMODE_AFTER_TOUCH: return !HasState(LastContactMan(), {BRAIN_AFTER_TOUCH});
    case AIMODE_HIGH_BALL: return HighBallLoose();
    default: return false;
    }
}

void ClearAllStates()
{
    for (int t = 0; t < kTeams; t++)
        for (int m = 0; m < kMen; m++)
            if (Footballer *f = ManAt(t, m)) ManState_Leave(f);
}

void HandleModeChange(int old)
{
    // Every man drops his state, so the assign steps that follow start from a clean team. The
    // tests on old pick the cleanup by the mode being left, since s.mode already holds the new
    // one. Clearing pickComputed makes the next loose ball choose its rule again.
    ClearAllStates();
    PlayerAI_ClearPlanStamps();
    if (s.mode == AIMODE_LOOSE && old == AIMODE_PASS) Possession_ReleaseHolder();
    if (s.mode == AIMODE_LOOSE && old == AIMODE_HOLDER) Possession_ClearHolder();
    if (old == AIMODE_AFTER_TOUCH) PlayerAI_ClearAfterTouchLatch();
    PlayerAI_ClearBallRace();
    s.pickComputed = 0;
}

void HolderOverride()
{
    if (s.mode != AIMODE_HOLDER) return;
    for (int t = 0; t < kTeams; t++)
        for (int m = 0; m < kMen; m++) {
            // Looks through both teams, not just the holder's. One man with both the request bit
            // and the action flag is enough to turn holder mode into a loose ball.
            const Footballer *f = ManAt(t, m);
            if (f && Footballer_GetRequestBit2(f) && Footballer_GetActionFlagB(f)) {
                AISchedule_SetMode(AIMODE_LOOSE);
                return;
            }
        }
}

void ClearList(int team)
{
    TeamThinkList &l = s_list[team];
    l.chosen = -1;
    l.count = 0;
}

bool Busy(const Footballer *f) { return AISchedule_IsManBusy(Footballer_GetSlot(f), Footballer_GetTeam(f)) != 0; }

// A loose-ball clear: a one-two run is kept; losing the race winner makes
// every record start afresh.
void ClearLoose(Footballer *f)
{
    if (Footballer_GetBrainState(f) == BRAIN_NONE) return;
    // Has to be asked before the state is cleared and the race reset, while the winner is still
    // known.
    if (IsRaceWinner(f)) s.recordsNeedReset = 1;
    ManState_ClearUnlessOneTwo(f);
}

} // namespace

// Flags a change even when the mode is the same as before, so a repeated call also makes the
// update wipe and reassign the men's states.
void AISchedule_SetMode(int mode)
{
    s.mode = mode;
    s.modeChanged = 1;
}

int AISchedule_GetMode() { return s.mode; }
int AISchedule_ModeChanged() { return s.modeChanged; }

// Lasts only until the next full update, which derives both team modes afresh from the match mode.
void AISchedule_SetTeamMode(int team, int mode)
{
    if (team >= 0 && team < kTeams) s.teamMode[team] = mode;
}

int AISchedule_GetTeamMode(int team) { return team >= 0 && team < kTeams ? s.teamMode[team] : AIMODE_NONE; }

void AISchedule_Init()
{
    s = ScheduleState{};
    s.initialised = 1;
    // Value-initialising zeroes the mode fields; setting them by name keeps this right whatever
    // number AIMODE_NONE has.
    s.mode = AIMODE_NONE;
    s.teamMode[0] = s.teamMode[1] = AIMODE_NONE;
    AISchedule_InitThinkOrder();
}

void AISchedule_InitThinkOrder()
{
    for (int t = 0; t < kTeams; t++) {
        ClearList(t);
        for (Footballer *&f : s_order[t]) f = nullptr;
    }
}

void AISchedule_Restart() {}
void AISchedule_RestartThinkOrder() { AISchedule_InitThinkOrder(); }

void AISchedule_Reset()
{
    s.initialised = 0;
    s.teamOrder = 0;
}

void AISchedule_ResetThinkOrder() { AISchedule_InitThinkOrder(); }

// Needed once per frame ahead of the update. With the flag left at 1, HandleModeChange would run
// again with the old and new modes equal and throw every man out of his state.
void AISchedule_FrameStart() { s.modeChanged = 0; }

// Leaves the team modes, the loose-ball rule and the think lists as they were; the next full
// update rebuilds the team modes from the cleared match mode.
void AISchedule_RestartReset()
{
    s.mode = AIMODE_NONE;
    s.modeChanged = 0;
}

// Takes the slot before the team, the reverse of the MatchEntities and ManFlags calls, so swapped
// arguments compile unnoticed. A missing man reports 0, not busy.
int AISchedule_IsManBusy(int slot, int team)
{
    const Footballer *f = MatchEntities_GetManChecked(team, slot);
    if (!f) return 0;
    if (Footballer_IsReactionPending(f)) return 1;
    const int anim = FootballerAnim_GetAnimId(f);
    if (AnimProp_HasFlag(anim, ANIMPROP_BUSY)) return 1;
    const bool held = Footballer_GetCollisionFlag(f) || AnimProp_HasFlag(anim, ANIMPROP_KEEPER_SAVE) ||
                      anim == FOOTBALLERANIM_ANIM_HOLDING;
    // The collision, save and holding cases free the man as soon as his animation is finishing,
    // whereas a pending reaction or the busy flag blocks him without that way out.
    return held && !ManAnim_IsFinishing(Footballer_GetMan(f)) ? 1 : 0;
}

int AISchedule_IsBallLoose() { return BallLoose(TakeSnapshot()) ? 1 : 0; }

// Tests the modes in order of priority, and the first match wins; if none matches, the mode stays
// as it is. An interrupted frame fails every test but the last, and BallLoose answers true for
// each kind of interruption, so such a frame always ends as a loose ball.
void AISchedule_DecideMode()
{
    const Snapshot n = TakeSnapshot();
    const bool on = !n.interrupted;
    Footballer *r = PassReceiver();
    if (Possession_GetPassStartedLastFrame() && Possession_GetPassKind() == POSSESSION_PASS && r &&
        !Footballer_GetFrameFlag(r) && on) {
        AISchedule_SetMode(AIMODE_PASS);
        return;
    }
    if (n.holder && Footballer_GetTouchFlag(n.holder) && Footballer_GetTouchFlag2(n.holder) &&
        FootballerAnim_IsFree(n.holder) && on) {
        AISchedule_SetMode(AIMODE_HOLDER);
        return;
    }
    // Played is not entered again while it is already the mode, which spares the men a wipe of
    // their states on each frame of the same action.
    if (s.mode != AIMODE_PLAYED && on) {
        bool played = n.contact && TouchKindIs(n.contact, {TOUCHKIND_NONE, TOUCHKIND_FIRST_TOUCH});
        if (!played && n.holder) {
            // Leaving holder mode this way takes a holder who is out of the holder state with
            // touch enable off. From any other mode only his strong kick counts.
            if (s.mode == AIMODE_HOLDER)
                played = Footballer_GetBrainState(n.holder) != BRAIN_HOLDER && !Footballer_GetTouchEnable(n.holder) &&
                         TouchKindIs(n.holder, {TOUCHKIND_NONE, TOUCHKIND_FIRST_TOUCH});
            else
                played = TouchKindIs(n.holder, {TOUCHKIND_STRONG_KICK});
        }
        if (played) {
            AISchedule_SetMode(AIMODE_PLAYED);
            return;
        }
    }
    if (n.highBall && on) {
        AISchedule_SetMode(AIMODE_HIGH_BALL);
        return;
    }
    if (n.touched && TouchKindIs(LastContactMan(), {TOUCHKIND_DRIBBLE_KICK}) && on) {
        AISchedule_SetMode(AIMODE_AFTER_TOUCH);
        return;
    }
    if (BallLoose(n)) AISchedule_SetMode(AIMODE_LOOSE);
}

// Splits the match mode into one per team. With a holder, or after a touch, the other side gets
// the played mode, for which the update has no assign step; during a pass the other side gets the
// loose mode and so may send chasers.
void AISchedule_SetTeamModes()
{
    int a = AIMODE_NONE, b = AIMODE_NONE; // team 0, team 1
    switch (s.mode) {
    case AIMODE_PLAYED: a = b = AIMODE_PLAYED; break;
    case AIMODE_HOLDER: {
        const int owner = Possession_GetTeam() == 1 ? 1 : 0;
        a = owner == 0 ? AIMODE_HOLDER : AIMODE_PLAYED;
        b = owner == 1 ? AIMODE_HOLDER : AIMODE_PLAYED;
        break;
    }
    case AIMODE_PASS: {
        int side = 0;
        // The passing side is the team in possession, else the contact man's team, else team 0.
        if (Possession_HasTeamPossession()) side = Possession_GetTeam();
        else if (const Footballer *c = Possession_GetContactMan()) side = Footballer_GetTeam(c);
        side = side == 1 ? 1 : 0;
        a = side == 0 ? AIMODE_PASS : AIMODE_LOOSE;
        b = side == 1 ? AIMODE_PASS : AIMODE_LOOSE;
        break;
    }
    case AIMODE_HIGH_BALL: a = b = AIMODE_HIGH_BALL; break;
    case AIMODE_AFTER_TOUCH: {
        const BallState *ball = MatchEntities_GetBall();
        // With the tweak on, a ball already on the ground is contested by both teams at once
        // instead of being left to the toucher.
        if (g_tweak.looseBallFixup && ball && Ball_IsOnGround(ball)) {
            a = b = AIMODE_LOOSE;
            break;
        }
        int valid = 0;
        // The comparison comes first so that the call has filled valid before it is read. An
        // invalid contact falls to team 0.
        const int toucher = Possession_GetLastContactTeam(&valid) == 1 && valid ? 1 : 0;
        a = toucher == 0 ? AIMODE_AFTER_TOUCH : AIMODE_PLAYED;
        b = toucher == 1 ? AIMODE_AFTER_TOUCH : AIMODE_PLAYED;
        break;
    }
    case AIMODE_LOOSE: a = b = AIMODE_LOOSE; break;
    default: break;
    }
    s.teamMode[0] = a;
    s.teamMode[1] = b;
}

void AISchedule_AssignHolder(int team)
{
    Footballer *h = Possession_GetHolder();
    if (!h || Footballer_GetTeam(h) != team) return;
    const int slot = Footballer_GetSlot(h);
    if (MatchEntities_IsManActive(team, slot) && ManFlags_TestEffective(team, slot, 0) &&
        Footballer_GetBrainState(h) != BRAIN_HOLDER && !Busy(h) && Footballer_GetTouchFlag2(h))
        ManState_EnterBrainState(h, BRAIN_HOLDER);
}

void AISchedule_AssignReceiver(int team)
{
    Footballer *r = PassReceiver();
    if (!r || Footballer_GetTeam(r) != team) return;
    // A receiver who becomes busy loses his state. The entry below is open only in the frame after
    // the pass started, so he does not regain it later in the same pass.
    if (Busy(r)) {
        ManState_Leave(r);
        return;
    }
    const int slot = Footballer_GetSlot(r);
    if (MatchEntities_IsManActive(team, slot) && ManFlags_TestEffective(team, slot, 12) &&
        Possession_GetPassStartedLastFrame() && Footballer_GetBrainState(r) != BRAIN_RECEIVER)
        ManState_EnterBrainState(r, BRAIN_RECEIVER);
}

void AISchedule_AssignAirBall(int team)
{
    const int hb = ActionUpdate_GetHighBallMan(team);
    Footballer *f = hb >= 0 && hb < kMen ? ManAt(team, hb) : nullptr;
    if (!f) return;
    const Footballer *contact = Possession_GetContactMan();
    const bool eligible = !(!s.interceptPick && contact) && MatchEntities_IsManActive(team, hb) &&
                          ManFlags_TestEffective(team, hb, 16) && !IsNominated(team, hb);
    const bool inAir = eligible && Footballer_GetBrainState(f) == BRAIN_AIR;
    // During a contact only a man already counted as in the air keeps his state. A busy man is
    // cleared even then.
    const bool excluded = (contact && !inAir) || Busy(f);
    if (excluded) ClearLoose(f);
    // One man at the ball is enough: a team-mate already receiving, in the air or chasing blocks
    // the entry.
    if (!inAir && !excluded && !TeamHasState(team, {BRAIN_RECEIVER, BRAIN_AIR, BRAIN_CHASER}))
        ManState_EnterBrainState(f, BRAIN_AIR);
}

void AISchedule_AssignAfterTouch(int team)
{
    Footballer *f = LastContactMan();
    if (!f || Footballer_GetTeam(f) != team) return;
    const int slot = Footballer_GetSlot(f);
    // The touch test closes this entry after one frame, so a man who has left the state is not put
    // back by an old contact.
    if (MatchEntities_IsManActive(team, slot) && ManFlags_TestEffective(team, slot, 21) &&
        Footballer_GetBrainState(f) != BRAIN_AFTER_TOUCH && !Busy(f) && Possession_WasTouchedLastFrame())
        ManState_EnterBrainState(f, BRAIN_AFTER_TOUCH);
}

// Settles who goes for a loose ball in three stages: fix the rule for this episode, sort the men
// into the per-slot flag arrays, then change states from those flags. The flags are taken before
// any state changes, so a man cleared further down still counts as in chase for the rest of the
// call. The think list at the end reads the live states.
void AISchedule_AssignLooseBall(int team)
{
    if (team < 0 || team >= kTeams) return;
    TeamThinkList &list = s_list[team];
    ClearList(team);
    // 1. The rule of the episode, decided once it starts.
    if (s.modeChanged || !s.pickComputed) {
        // A deflection or a frame hit: the ball's course is not known yet.
        if ((Possession_WasDeflectedLastFrame() || GoalFrame_WasHitThisFrame()) && !s.pickComputed) return;
        // Held until the next mode change, so that the team does not swap between one chaser and
        // several as the predicted path shifts from frame to frame.
        s.interceptPick = ChooseInterceptPick();
        s.pickComputed = 1;
    }
    const bool pick = s.interceptPick != 0;
    const int side = MatchEntities_TeamToSide(team);
    const Footballer *contact = Possession_GetContactMan();
    const int keeperMode = MatchEntities_GetKeeperMode(team);

    // 2. Eligible men.
    bool eligible[kMen] = {}, humanBusy[kMen] = {}, inList[kMen] = {}, inChase[kMen] = {}, excluded[kMen] = {};
    bool released[kMen] = {};
    for (int m = 0; m < kMen; m++) {
        const Footballer *f = ManAt(team, m);
        // Under the short-list rule a contact man makes the whole team ineligible; under the
        // single-chaser rule eligibility survives the contact.
        if (!f || (!pick && contact) || !MatchEntities_IsManActive(team, m) || IsNominated(team, m)) continue;
        // The keeper, slot 0, qualifies by either of two flags or while the keeper button is held.
        // The other men have one flag to pass.
        eligible[m] = m == 0 ? ManFlags_TestEffective(team, 0, 19) || ManFlags_TestEffective(team, 0, 2) || keeperMode == TEAMKEEPER_MODE_BUTTON_HELD
                             : ManFlags_TestEffective(team, m, 2) != 0;
    }

    // 5. The pad-slot man: the team's controlled man nearest the ball's path.
    int padMan = -1;
    for (int k = 0; k < ActiveMan_GetSlotCount(side); k++) {
        const int m = ActiveMan_GetManOrNone(side, k);
        if (m < 0 || m >= kMen || !ManAt(team, m) || !MatchEntities_IsManActive(team, m)) continue;
        // A smaller index means an earlier place on the path. The strict comparison leaves ties
        // with the first control slot.
        if (padMan < 0 ||
            Footballer_GetInterceptIndex(ManAt(team, m), 1) < Footballer_GetInterceptIndex(ManAt(team, padMan), 1))
            padMan = m;
    }

    // 3. Human-busy: a controlled man already running or about to play.
    if (!pick) {
        for (int m = 0; m < kMen; m++) {
            const Footballer *f = ManAt(team, m);
            if (!f) continue;
            const int cm = ActiveMan_GetControlMode(side, m);
            const bool controlled = cm == CONTROL_HUMAN || cm == CONTROL_CPU_SLOT || (m == 0 && keeperMode == TEAMKEEPER_MODE_BUTTON_HELD);
            humanBusy[m] = controlled && (Footballer_IsRunning(f) || Footballer_IsAboutToPlay(f));
        }
        if (padMan >= 0) {
            const Footballer *f = ManAt(team, padMan);
            // Steering or sprinting alone marks the pad man as busy, even if he is not yet running
            // by the test above.
            if ((Footballer_GetInputSector(f) != 16 || Footballer_IsSprinting(f)) && !Selection_IsUnselectable(f))
                humanBusy[padMan] = true;
        }
    }

    // 4. The short list: the eligible men who reach the ball's path first.
    int byIndex[kMen], eligibleCount = 0;
    // Insertion sort by path index that keeps slot order on ties. Slots 1 to 5 with indexes 30,
    // 12, 30, 5, 20 end as 4, 2, 5, 1, 3, and the limit of four then leaves slot 3 out.
    for (int m = 0; m < kMen; m++) {
        if (!eligible[m]) continue;
        const int key = Footballer_GetInterceptIndex(ManAt(team, m), 1);
        int at = eligibleCount++;
        while (at > 0 && Footballer_GetInterceptIndex(ManAt(team, byIndex[at - 1]), 1) > key) {
            byIndex[at] = byIndex[at - 1];
            at--;
        }
        byIndex[at] = m;
    }
    const int listed = eligibleCount < kShortList ? eligibleCount : kShortList;
    const int *shortList = byIndex;
    for (int i = 0; i < listed; i++) inList[shortList[i]] = true;

    // 6. In chase.
    for (int m = 0; m < kMen; m++)
        inChase[m] = eligible[m] && HasState(ManAt(team, m), {BRAIN_LOOSE, BRAIN_LOOSE_ASSIST, BRAIN_LOOSE_KEEPER,
                                                              BRAIN_CHASER, BRAIN_HUMAN_CHASER});

    // 7. Excluded.
    const bool passUntouched = Possession_IsPassInFlight() && !Possession_IsTouchedSincePass();
    // An untouched pass belongs to its receiver, and a challenge leaves the ball's owner open; in
    // both cases the whole team is held back.
    const bool everyone = passUntouched || ChallengeReport_HasContact();
    for (int m = 0; m < kMen; m++) {
        const Footballer *f = ManAt(team, m);
        if (!f) {
            excluded[m] = true;
            continue;
        }
        // Under the short-list rule a human-busy man stays in even when he missed the list or was
        // not eligible.
        excluded[m] = pick ? !eligible[m] : (!inList[m] && !humanBusy[m]);
        if (m == padMan && inList[m] && !excluded[m] && Footballer_GetActionFlagB(f)) excluded[m] = true;
        if (everyone) excluded[m] = true;
        // A contact bars newcomers, and only men already in chase go on. Under the short-list rule
        // nobody is eligible during a contact, so nobody is in chase and the whole team is
        // excluded here.
        if (contact && !inChase[m]) excluded[m] = true;
        if (!excluded[m] && Busy(f)) excluded[m] = true;
    }

    // 8. Released.
    const Footballer *lead = PlayerAI_GetLeadChaser(team);
    for (int m = 0; m < kMen; m++) {
        const Footballer *f = ManAt(team, m);
        if (!f || !inChase[m] || excluded[m]) continue;
        // Under the short-list rule a chaser who is neither human-busy nor the lead is released.
        // The frame flag also releases him there, but under the single-chaser rule it counts only
        // for the race winner.
        released[m] = (Footballer_GetFrameFlag(f) && (!pick || IsRaceWinner(f))) ||
                      (!pick && !humanBusy[m] && f != lead) || Footballer_GetBrainState(f) == BRAIN_SHORT_LIST;
    }

    // 9 to 11. The states.
    if (!ActiveMan_IsCpuTeam(side)) {
        for (int m = 0; m < kMen; m++) {
            Footballer *f = ManAt(team, m);
            if (!f) continue;
            const bool unselectable = Selection_IsUnselectable(f) != 0;
            const bool ours = ActiveMan_IsHumanControlled(side, m) || Support_IsSupporter(team, m);
            if (unselectable || !ours) {
                ClearLoose(f);
                continue;
            }
            if (!inChase[m]) {
                ManState_EnterBrainState(f, pick ? BRAIN_CHASER : BRAIN_HUMAN_CHASER);
                PlayerAI_ClearBallRace();
            }
        }
    } else if (pick) {
        for (int m = 0; m < kMen; m++) {
            Footballer *f = ManAt(team, m);
            if (f && ((inChase[m] && excluded[m]) || released[m] || Selection_IsUnselectable(f))) ClearLoose(f);
        }
        const int im = ActionUpdate_GetInterceptMan(team);
        Footballer *f = im >= 0 && im < kMen ? ManAt(team, im) : nullptr;
        // inChase still describes the start of the call, so a man cleared in the loop above is not
        // entered again in the same frame. TeamHasState sees the states after the clearing.
        if (f && !inChase[im] && !excluded[im] && !TeamHasState(team, {BRAIN_RECEIVER, BRAIN_AIR, BRAIN_CHASER}) &&
            !Selection_IsUnselectable(f))
            ManState_EnterBrainState(f, BRAIN_CHASER);
    } else {
        for (int m = 0; m < kMen; m++) {
            Footballer *f = ManAt(team, m);
            if (!f) continue;
            const bool unselectable = Selection_IsUnselectable(f) != 0;
            if ((inChase[m] && excluded[m]) || released[m] || unselectable) ClearLoose(f);
            // A released man is cleared and then entered again in the same pass, so release
            // restarts his chase instead of ending it. An unselectable man is only cleared.
            if ((!inChase[m] || released[m]) && !excluded[m] && !unselectable) {
                if (humanBusy[m]) ManState_EnterBrainState(f, BRAIN_HUMAN_CHASER);
                else if (inList[m]) ManState_EnterBrainState(f, BRAIN_SHORT_LIST);
            }
        }
    }

    // 12. The think list: the chasers still without a reach plan, then the
    // short list's men; the one who planned least recently thinks first.
    bool onList[kMen] = {};
    // The onList flag keeps the second loop from adding a man twice, which holds the count to
    // eleven at most.
    auto add = [&](int m) {
        list.slots[list.count] = m;
        list.keys[list.count] = PlanStamp(ManAt(team, m));
        list.count++;
        onList[m] = true;
    };
    for (int m = 0; m < kMen; m++) {
        const Footballer *f = ManAt(team, m);
        if (HasState(f, {BRAIN_LOOSE, BRAIN_LOOSE_ASSIST, BRAIN_LOOSE_KEEPER, BRAIN_CHASER, BRAIN_HUMAN_CHASER}) &&
            !PlayerAI_IsReachable(f))
            add(m);
    }
    for (int i = 0; i < listed; i++) {
        const int m = shortList[i];
        if (!onList[m] && HasState(ManAt(team, m), {BRAIN_SHORT_LIST})) add(m);
    }
    // chosen is a position in the list, not a slot number. Keys 120, 95, 95 give 1: the second
    // beats the first, and the third only ties.
    for (int i = 0; i < list.count; i++)
        if (list.chosen < 0 || list.keys[i] < list.keys[list.chosen]) list.chosen = i;
}

void AISchedule_BuildThinkOrder()
{
    for (int t = 0; t < kTeams; t++) {
        Footballer **order = s_order[t];
        for (int i = 0; i < kMen; i++) order[i] = nullptr;
        int n = 0;
        if (s.teamMode[t] == AIMODE_LOOSE) {
            const TeamThinkList &l = s_list[t];
            bool placed[kMen] = {};
            // Ignores empty slots and men already placed, so the three sources below can overlap
            // freely.
            auto put = [&](int m) {
                if (m < 0 || m >= kMen || placed[m] || !ManAt(t, m)) return;
                order[n++] = ManAt(t, m);
                placed[m] = true;
            };
            // With slots 7, 3, 9 and chosen 2 the order starts 9, 7, 3; the active men not on the
            // list follow in slot order.
            if (l.chosen >= 0) put(l.slots[l.chosen]);
            for (int i = 0; i < l.count; i++) put(l.slots[i]);
            for (int m = 0; m < kMen; m++)
                if (MatchEntities_IsManActive(t, m)) put(m);
            continue;
        }
        // Everybody, the man nearest the ball's path first; ties keep slot order.
        for (int m = 0; m < kMen; m++) {
            Footballer *f = ManAt(t, m);
            if (!f) continue;
            const int key = Footballer_GetInterceptIndex(f, 1);
            int at = n;
            while (at > 0 && Footballer_GetInterceptIndex(order[at - 1], 1) > key) {
                order[at] = order[at - 1];
                at--;
            }
            order[at] = f;
            n++;
        }
    }
}

void AISchedule_RunThinks()
{
    OnBallEval_DecrementEntryIndex();
    for (int k = 0; k < kTeams; k++) {
        // teamOrder 0 runs team 0 and then team 1, and the flip below reverses that next time, so
        // neither side keeps the advantage of thinking first.
        const int t = k == 0 ? s.teamOrder : 1 - s.teamOrder;
        for (Footballer *f : s_order[t])
            if (f) ManState_Think(f);
    }
    s.teamOrder = 1 - s.teamOrder;
}

void AISchedule_Update()
{
    const int state = MatchPhase_GetState();
    // In any other match state nobody thinks, and the modes and lists keep their last values.
    if (state != MATCHSTATE_RESTART_PENDING && state != MATCHSTATE_IN_PLAY) return;
    s.recordsNeedReset = 0;
    // Comes before the assign steps because the loose-ball step compares its chasers with the lead
    // when it decides whom to release.
    PlayerAI_UpdateLeadChasers();

    // Saved now because the decision overwrites s.mode and the cleanup depends on the mode being
    // left. That cleanup has to precede the assign steps, or it would undo the states they enter.
    const int old = s.mode;
    AISchedule_DecideMode();
    AISchedule_SetTeamModes();
    HolderOverride();
    if (s.modeChanged) HandleModeChange(old);

    for (int t = 0; t < kTeams; t++) {
        ClearList(t);
        switch (s.teamMode[t]) {
        case AIMODE_HOLDER: AISchedule_AssignHolder(t); break;
        case AIMODE_PASS: AISchedule_AssignReceiver(t); break;
        case AIMODE_HIGH_BALL: AISchedule_AssignAirBall(t); break;
        case AIMODE_AFTER_TOUCH: AISchedule_AssignAfterTouch(t); break;
        case AIMODE_LOOSE: AISchedule_AssignLooseBall(t); break;
        default: break;
        }
    }
    // Done once after both teams, however many men raised the flag. The think keys were already
    // copied into the lists, so resetting the records does not alter who was chosen.
    if (s.recordsNeedReset) {
        PlayerAI_ClearBallRace();
        for (int t = 0; t < kTeams; t++)
            for (int m = 0; m < kMen; m++) PlayerAI_ResetMan(t, m);
    }

    AISchedule_BuildThinkOrder();
    AISchedule_RunThinks();
}

Footballer *AISchedule_GetThinkOrder(int team, int i)
{
    // Null means either a bad index or an unused place at the end of the order.
    return team >= 0 && team < kTeams && i >= 0 && i < kMen ? s_order[team][i] : nullptr;
}

const TeamThinkList *AISchedule_GetThinkList(int team) { return team >= 0 && team < kTeams ? &s_list[team] : nullptr; }

int AISchedule_GetTeamOrder() { return s.teamOrder; }
int AISchedule_IsInterceptPickInUse() { return s.interceptPick; }
int AISchedule_IsLoosePickComputed() { return s.pickComputed; }
