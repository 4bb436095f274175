/*
 * Runs the per-frame thinking of men who chase, receive, hold or first touch the ball, and settles
 * which of two opponents gets it. A think function loads the man's player-AI record, counts its
 * plan down by a frame, plans again where it may, and chooses an animation chain. It then either
 * moves him on or, once the chain's contact frame has come up, fits the chain to the ball and asks
 * for possession. The race result, the taker latch and the after-touch latch live in one static
 * state that both teams read, so the order in which men think within a frame affects the outcome.
 */
#include "game/ai/PlayerAIThink.h"

#include <cmath>

#include "game/actions/Action.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManState.h"
#include "game/actions/ManAction.h"
#include "game/actions/PassChoice.h"
#include "game/ai/ContactWindows.h"
#include "game/ai/MoveTable.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAIMove.h"
#include "game/ai/PlayerAIReach.h"
#include "game/characters/AnimFlags.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

namespace {

constexpr int kTeams = 2;
constexpr int kSlots = 11;
constexpr float kHalfLength = PITCHGEOM_GOAL_LINE_X;
constexpr float kTwoPi = 2.0f * MATHFUNCTIONS_PI;
constexpr float kGoalMouthZ = 3.72f;

// The contest for one loose ball. The taker part holds for a single frame, while the race part
// stays until it is cleared or reopened.
struct RaceState {
    int takerLatched;
    // Frame number at which the taker was latched; the latch counts only while this equals the
    // current frame counter.
    int takerFrame;
    Footballer *taker;
    int raceDecided;
    Footballer *winner;
    // Chasers of both teams about to play a fallback option, as counted by the last
    // PlayerAI_CountOptionChasers call.
    int optionChasers;
};

// State that outlives a single think. PlayerAI_ClearBallRace resets the race and the after-touch
// latch but leaves the other fields as they are.
struct ThinkState {
    RaceState race;
    // Side code handed to the move table for the race winner: 3 or 2 when both men move to a
    // target, 4 when the race gave no side.
    int raceSide = 4;
    int lastHeightClass;
    int turnStarted;
    // Set after a non-playing after-touch take above the plain class; it blocks further fits
    // unless the man plays an option or turns.
    int afterTouchLatch;
};
ThinkState s;

// Decides which point of the record steers the man: moveTarget for these kinds, reachPoint for the
// others. The race, the move and the chain fit ask here, so they must agree on the set.
bool IsMoveToTargetKind(int kind)
{
    return (kind >= PLAYERAI_KIND_FACE && kind <= PLAYERAI_KIND_TURN_STEP_NOW) || kind == PLAYERAI_KIND_APPROACH ||
           kind == PLAYERAI_KIND_APPROACH_NOW;
}

bool IsChasingOpponentState(int state) { return state == BRAIN_AIR || state == BRAIN_CHASER; }

float ManHeight(const Footballer *f)
{
    // A man without a body is measured as 1.8 m tall, so chain measures still get a usable height.
    const Man *man = Footballer_GetMan(f);
    return man ? Man_GetHeight(man) : 1.8f;
}

Vector4 PadDirection(const Footballer *f)
{
    const Vector4 *d = ManAction_GetStick(f);
    return d ? Vector4{d->x, 0.0f, d->z, 0.0f} : Vector4{0, 0, 0, 0};
}

bool IsZeroXZ(const Vector4 &v) { return v.x == 0.0f && v.z == 0.0f; }

int FrameCounter() { return PlayerAI_GetFrameCounter(); }

bool AnimHasFlag(int anim, int property)
{
    int on = 0;
    AnimFlags_Test(&on, anim, property);
    return on != 0;
}

// Comparing frame numbers makes the latch lapse by itself when the counter moves on, so nothing
// has to reset it between frames.
bool TakerLatched() { return s.race.takerLatched && s.race.takerFrame == FrameCounter(); }

void LatchTaker(Footballer *f)
{
    s.race.takerLatched = 1;
    s.race.takerFrame = FrameCounter();
    s.race.taker = f;
}

// The first opposing man (slot order) in brain state 16 or 256.
Footballer *OpposingChaser(const Footballer *f, bool only16 = false)
{
    const int other = 1 - Footballer_GetTeam(f);
    for (int slot = 0; slot < kSlots; slot++) {
        Footballer *m = MatchEntities_GetMan(other, slot);
        if (!m) continue;
        const int state = Footballer_GetBrainState(m);
        if (only16 ? state == BRAIN_AIR : IsChasingOpponentState(state)) return m;
    }
    return nullptr;
}

// The point beside the winner's target where a loser who also moves goes:
// 0.3 m back and 0.5 m to the side he is on, in the frame of his ball
// heading; *side is the race side code (3 positive side, else 2).
Vector4 BesideTarget(const Vector4 &won, const Vector4 &loserAt, float ballHeading, int *side)
{
    // Works in the frame of the loser's ball heading, so back and side mean along and across the
    // ball's line. A loser at local z 0.2 gets the offset (-0.3, 0.5) and side 3; one exactly on
    // the line, z 0, gets (-0.3, -0.5) and side 2.
    const Vector4 rel = {loserAt.x - won.x, 0.0f, loserAt.z - won.z, 0.0f};
    Vector4 local;
    ActionChain_ToLocal(&local, &rel, ballHeading);
    const bool positive = local.z > 0.0f;
    if (side) *side = positive ? 3 : 2;
    const Vector4 offset = {-0.3f, 0.0f, positive ? 0.5f : -0.5f, 0.0f};
    Vector4 world;
    ActionChain_ToWorld(&world, &offset, ballHeading);
    return Vector4{won.x + world.x, won.y, won.z + world.z, 1.0f};
}

// Returns a pointer into the record, not a copy: the race moves the loser by writing through it.
Vector4 *RaceTarget(PlayerAIRecord *r) { return IsMoveToTargetKind(r->planKind) ? &r->moveTarget : &r->reachPoint; }

// The plan's contact height is the reach point's height: the action plan
// keeps no contact-height word of its own, the fit already aims the chain's
// contact at the reach point.
void SetContactHeight(PlayerAIRecord *) {}

// Takes the man out of his ball job: brain state and sub-state go back to none and a play option
// he did not use is dropped.
void EndJob(Footballer *f)
{
    Footballer_SetBrainState(f, BRAIN_NONE);
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_NONE);
    PlayerAI_DropStalePlay(f);
}

void ResetPowerBarFor(const Footballer *f)
{
    const int team = Footballer_GetTeam(f);
    if (Footballer_GetActionFlagA(f) && PowerBar_IsEnabled(team)) PowerBar_Reset(team);
}

bool IsHumanControlled(const Footballer *f)
{
    return ActiveMan_IsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f));
}

bool TeamHasHumanPad(int team) { return PadSlot_CountTeamPads(team) > 0; }

// The on-ball option evaluation of the man (mode 1 or 2): its decision.
int EvaluateMan(Footballer *f, int optionKind)
{
    const OnBallRequest request = {0, 0, optionKind};
    OnBallEval_EvaluateMan(f, &request);
    return OnBallEval_GetDecision(f);
}
// The opposing team's time slot of the evaluation.
void StampOpposingTimeSlot(const Footballer *f) { OnBallEval_Stamp(1 - Footballer_GetTeam(f)); }

// The chain fit of the take: the plan's chain meets the ball at the reach
// point in his time to reach, from his move target when moving directly.
int FitToReach(Footballer *f, PlayerAIRecord *r)
{
    // An empty chain has no contact to aim, so the fit reports 0, and PlayerAI_TakeBall then never
    // asks for possession.
    if (r->plan.chain.count <= 0) return 0;
    ChainMeasure m{};
    ActionChain_Measure(&m, &r->plan.chain, ManHeight(f));
    return ActionChain_FitTimed(&m, &r->plan.chain, f, r->timeToReach, &r->moveTarget,
                                IsMoveToTargetKind(r->planKind) ? 1 : 0);
}

void CountDown(PlayerAIRecord *r)
{
    // Index, time and approach frames move together, one frame per think, so they keep describing
    // the same path point as the path advances. The index may drop below 0, which is how the chase
    // think notices a missed ball.
    if (r->reachable) {
        r->reachIndex--;
        r->timeToReach -= FrameTiming_GetFrameMs();
        r->approachFrames--;
    }
    if (r->assistCooldown > 0) r->assistCooldown--;
}

void EvenPlanKind(PlayerAIRecord *r)
{
    // An odd kind in this range becomes the kind one below it. The thinks call this before they
    // make a new reach plan, so a new odd kind drives one move and is evened in the next think.
    if (r->planKind >= PLAYERAI_KIND_STEP_NOW && r->planKind <= PLAYERAI_KIND_SPRINT_NOW && (r->planKind & 1))
        r->planKind--;
}

void Move(Footballer *f, PlayerAIRecord *r)
{
    const Vector4 *target = IsMoveToTargetKind(r->planKind) ? &r->moveTarget : &r->reachPoint;
    PlayerAI_ExecuteMove(f, r->planKind, target, r->approachHeading, &r->moveScales, r->extraFrames);
    // The plan has now driven a move, so it no longer counts as fresh.
    r->fresh = 0;
}

// The plain run to a ball at the ground: the ball-meeting run itself. The
// run module's choice of a run in the approach direction is not made here.
int PlainRunAnim() { return ACTION_ANIM_MEET_RUN; }

int SectorOf(float angle, int sectors)
{
    // Brings the angle into one positive turn, then rounds to the nearest sector, with sector 0
    // centred on angle 0. With 8 sectors, 3.0 rad gives 3.82 + 0.5, so sector 4; 6.2 rad gives
    // 7.89 + 0.5, so 8, which the modulo wraps to 0.
    float a = std::fmod(angle, kTwoPi);
    if (a < 0) a += kTwoPi;
    return (int)std::floor(a / (kTwoPi / (float)sectors) + 0.5f) % sectors;
}

} // namespace

// ---------------------------------------------------------------------------
// Ball race record

Footballer *PlayerAI_GetBallRaceWinner() { return s.race.raceDecided ? s.race.winner : nullptr; }

// Null outside the frame in which the taker was latched, even if the old pointer is still stored.
Footballer *PlayerAI_GetTaker() { return TakerLatched() ? s.race.taker : nullptr; }

void PlayerAI_ClearBallRace()
{
    // Also drops the taker latch and the option chaser count, since they sit in the same struct.
    s.race = RaceState{};
    s.afterTouchLatch = 0;
}

void PlayerAI_ClearAfterTouchLatch() { s.afterTouchLatch = 0; }
int PlayerAI_GetAfterTouchLatch() { return s.afterTouchLatch; }
int PlayerAI_GetRaceSideCode() { return s.raceSide; }
int PlayerAI_GetLastHeightClass() { return s.lastHeightClass; }

int PlayerAI_IsTurnStarted() { return s.turnStarted; }

void PlayerAI_CountOptionChasers()
{
    // Counts over both teams, because PlayerAI_DecideTaker needs to know whether just one side of
    // the duel is about to play an option: 0 or 2 leaves the decision to the race winner.
    int n = 0;
    for (int team = 0; team < kTeams; team++)
        for (int slot = 0; slot < kSlots; slot++) {
            const Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            const int state = Footballer_GetBrainState(f);
            const PlayerAIRecord *r = PlayerAI_GetRecord(f);
            // A man in the air state counts only with a reachable plan; one in the chaser state
            // counts without that test.
            const bool chasing = (state == BRAIN_AIR && r && r->reachable) || state == BRAIN_CHASER;
            const int option = Footballer_GetPlayOption(f);
            if (chasing && option >= PLAYOPTION_FALLBACK_SHOT && option <= PLAYOPTION_FALLBACK_POWER_KICK) n++;
        }
    s.race.optionChasers = n;
}

int PlayerAI_GetOptionChaserCount() { return s.race.optionChasers; }

float PlayerAI_ContestWinChance(float x)
{
    // Upper bounds and the chance up to each bound, both inclusive: a lead of 5 gives 0.55 and a
    // lead of 12 falls in the step up to 25 and gives 0.65. Zero, a negative lead or one past the
    // last bound gives an even 0.5.
    static const float kBound[] = {5, 10, 25, 40, 55, 70, 85, 100, 10000};
    static const float kChance[] = {0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f};
    if (x <= 0.0f) return 0.5f;
    for (int i = 0; i < 9; i++)
        if (x <= kBound[i]) return kChance[i];
    return 0.5f;
}

// Returns 0 when a wins and 1 when b wins. It takes a number from the game's random sequence on
// each call, so an extra call shifts the draws that follow.
int PlayerAI_Contest(const Footballer *a, const Footballer *b)
{
    auto strength = [](const Footballer *m) {
        const ManRef id = Footballer_GetId(m);
        return 2.0f * ManHeight(m) + (float)Attributes_Get(id, 1, 1) + (float)Attributes_Get(id, 10, 1);
    };
    const float c = strength(a) - strength(b);
    // The table knows only positive leads, so a deficit uses the mirrored chance. With a ahead by
    // 12, p is 0.65 and a draw of 0.7 gives the ball to b; with a behind by 12, p is 0.35.
    const float p = c >= 0.0f ? PlayerAI_ContestWinChance(c) : 1.0f - PlayerAI_ContestWinChance(-c);
    return GameRandom_SequenceUnit() >= p ? 1 : 0;
}

// Picks the winner between the man and the first opposing chaser, then shifts the loser's target
// aside so the two do not run to the same spot. The result is kept, so later calls from either man
// return early and the loser's target is shifted just once per race.
void PlayerAI_RunBallRace(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return;
    Footballer *p = OpposingChaser(f);
    if (s.race.raceDecided) {
        // A decided race is reopened only when neither of these two men won it, which means
        // another pair now contests the ball.
        if (p && s.race.winner != f && s.race.winner != p) s.race.raceDecided = 0;
        else return;
    }
    if (!p) return;
    PlayerAIRecord *q = PlayerAI_GetRecord(p);
    // The race compares arrival times, so it waits until the opponent also has a reachable plan.
    if (!q || !q->reachable) return;
    Vector4 *mine = RaceTarget(r);
    Vector4 *theirs = RaceTarget(q);
    const bool bothMove = IsMoveToTargetKind(r->planKind) && IsMoveToTargetKind(q->planKind);
    Footballer *winner;
    // Targets less than 0.25 m apart (0.0625 squared) make it a duel on strength and chance.
    // PlayerAI_Contest answers 1 for its second man, hence p on true.
    if (bothMove && ActionAnimData_DistanceSqXZ(mine, theirs) < 0.0625f) winner = PlayerAI_Contest(f, p) ? p : f;
    else winner = q->timeToReach < r->timeToReach ? p : f;
    Footballer *loser = winner == f ? p : f;
    PlayerAIRecord *wr = winner == f ? r : q;
    PlayerAIRecord *lr = winner == f ? q : r;
    s.race.winner = winner;
    s.race.raceDecided = 1;
    // Copied before the loser's target is written; only the loser's record changes from here on.
    const Vector4 wt = *RaceTarget(wr);
    Vector4 *lt = RaceTarget(lr);
    const Vector4 *lp = Footballer_GetPosition(loser);
    if (bothMove) {
        *lt = BesideTarget(wt, *lp, lr->ballHeading, &s.raceSide);
        return;
    }
    // When at least one man is not moving to a target, the loser is sent 1 m to the side of the
    // winner's point, measured across his own line of approach.
    const float bearing = std::atan2(wt.z - lp->z, wt.x - lp->x);
    // The remainder keeps the difference within half a turn, so its sign gives the shorter way
    // round: headings 3.0 and -3.0 differ by 6.0, which becomes about -0.28, and the offset goes
    // to the positive side.
    const float turn = std::remainder(lr->ballHeading - bearing, kTwoPi);
    const Vector4 offset = {0.0f, 0.0f, turn < 0.0f ? 1.0f : -1.0f, 0.0f};
    s.raceSide = 4;
    Vector4 world;
    ActionChain_ToWorld(&world, &offset, bearing);
    *lt = Vector4{wt.x + world.x, wt.y, wt.z + world.z, 1.0f};
}

// Names one taker per frame. The first call latches the answer and later calls in that frame only
// compare against it, so two men cannot both be told yes.
int PlayerAI_DecideTaker(Footballer *f, int evaluated)
{
    if (TakerLatched()) return s.race.taker == f;
    Footballer *taker = f;
    if (s.race.raceDecided) {
        const int count = s.race.optionChasers;
        // With a number of option chasers other than 0 or 2, the option's timing is weighed
        // against the other man's arrival instead of using the race result.
        if (count != 0 && count != 2) {
            Footballer *opp = OpposingChaser(f);
            if (opp) {
                // The side being weighed is the man himself when his option was just evaluated,
                // else the opponent, whose sample time is then read.
                Footballer *side = evaluated ? f : opp;
                Footballer *other = side == f ? opp : f;
                const PlayerAIRecord *o = PlayerAI_GetRecord(other);
                // The option time of the evaluated side, in frames.
                const int frames = (int)OnBallEval_GetSampleTime(side);
                // The side takes the ball if its option has a positive time and beats the other
                // man's arrival: 12 frames against a reach index of 15 wins, 15 against 15 does
                // not. An opponent with no record, no reachable plan or a kind that does not move
                // to a target loses to a positive time.
                const bool sideTakes = frames > 0 && (!o || frames < o->reachIndex || !o->reachable ||
                                                      !IsMoveToTargetKind(o->planKind));
                taker = sideTakes ? side : other;
            }
        } else {
            taker = s.race.winner;
        }
    }
    LatchTaker(taker);
    return taker == f;
}

int PlayerAI_DecideFirstTouchTaker(Footballer *f)
{
    if (TakerLatched()) return s.race.taker == f;
    Footballer *opp = OpposingChaser(f, true);
    if (!opp) return 1;
    // Whether a man stands within 1 m of his own first-touch target.
    auto there = [](const Footballer *m) {
        Vector4 t;
        int frames;
        PlayerAI_GetFirstTouchTarget(m, &t, &frames);
        return ActionAnimData_DistanceSqXZ(Footballer_GetPosition(m), &t) <= 1.0f;
    };
    bool faces = false;
    // A direction needs two path points. The heading is taken from the second point back to the
    // first, so it points against the ball's travel, and the test passes when the man faces the
    // oncoming ball within about 10 degrees.
    if (BallPath_GetLength() > 1) {
        const Vector4 &a = BallPath_GetPoint(0)->position, &b = BallPath_GetPoint(1)->position;
        const float back = std::atan2(a.z - b.z, a.x - b.x);
        faces = std::fabs(std::remainder(back - Footballer_GetHeading(f), kTwoPi)) <= 0.1745f;
    }
    if (faces && there(f) && Footballer_GetBrainSubState(f) == PLAYERAI_SUB_COLLECT && there(opp)) {
        Vector4 t;
        int mine, theirs;
        PlayerAI_GetFirstTouchTarget(f, &t, &mine);
        PlayerAI_GetFirstTouchTarget(opp, &t, &theirs);
        const PlayerAIRecord *o = PlayerAI_GetRecord(opp);
        // PlayerAI_FirstTouchThink lowers a man's counter at its start. An opponent whose thought
        // flag is clear gets one frame taken off here, so that both counts stand for the same
        // frame.
        if (o && !o->thought) theirs--;
        if (mine == theirs) LatchTaker(PlayerAI_Contest(f, opp) ? opp : f);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Loose-ball assistance, arrival, idle

int PlayerAI_UseLooseBallAssist(const Footballer *f, int team)
{
    // The assistance is for teams that are not run by the computer; for those, a null man asks
    // about the team alone and gets 1.
    if (team < 0 || team >= kTeams || ActiveMan_IsCpuTeam(team)) return 0;
    if (!f) return 1;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    const bool otherHasBall = Possession_HasTeamPossession() && Possession_GetTeam() == 1 - team;
    // The radius depends on whether the other team has the ball. Inside it the player steers his
    // man himself; assistance starts beyond it and only while the ball is not above the tweak
    // height.
    const float radius = otherHasBall ? g_tweak.autoHomeRadius : g_tweak.looseBallAssistRadius;
    const float d = std::sqrt(ActionAnimData_DistanceSqXZ(&ball->position, p));
    return d > radius && !Ball_IsAbove(ball, g_tweak.heightOfFuturePoint) ? 1 : 0;
}

// Turns a finished move into facing, then looks for an earlier meeting point for a man who is
// facing or stepping toward a plain ball.
void PlayerAI_CheckArrival(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return;
    if (IsHumanControlled(f) && Selection_GetFlag1(0, f)) {
        ManAction_SetRequestPending(f, 0);
        Action_Request118(f);
        r->planKind = PLAYERAI_KIND_FACE;
    }
    if (IsMoveToTargetKind(r->planKind) && r->planKind != PLAYERAI_KIND_FACE) {
        // Tests where his current animation will end, not where he is now, so he stops asking for
        // movement once that end lies within 0.05 m of the target.
        const Vector4 *end = Footballer_GetAnimEndPosition(f);
        if (end && ActionAnimData_DistanceSqXZ(end, &r->moveTarget) < 0.0025f) r->planKind = PLAYERAI_KIND_FACE;
    }
    // Only the kinds from facing to the immediate step go on, and only for the plain class; longer
    // runs and higher balls keep the plan they have.
    if (r->planKind < PLAYERAI_KIND_FACE || r->planKind > PLAYERAI_KIND_STEP_NOW ||
        r->heightClass != PLAYERAI_PLAIN_CLASS)
        return;
    const int team = Footballer_GetTeam(f);
    if (!PlayerAI_MayPlan(f) || !(PlayerAI_UseLooseBallAssist(f, team) || r->assistCooldown == 0)) return;
    if (ManAction_GetActionCode(f) != ACTION_NONE && BallPath_GetLength() > 0) {
        const Vector4 &b = BallPath_GetPoint(0)->position;
        const Vector4 *p = Footballer_GetPosition(f);
        const Vector4 pad = PadDirection(f);
        // Compares the bearing from the ball to the man with the stick's, in eighths of a turn.
        // Equal or neighbouring sectors pass: man 7 and stick 0 give (7 - 0 + 8) % 8 = 7, which is
        // one sector off.
        const int from = SectorOf(std::atan2(p->z - b.z, p->x - b.x), 8);
        const int padSector = SectorOf(std::atan2(pad.z, pad.x), 8);
        const int d = (from - padSector + 8) % 8;
        if (d != 0 && d != 1 && d != 7) return;
    }
    // The search writes into a copy, so a failed or later result leaves the running plan
    // untouched.
    PlayerAIRecord scratch = *r;
    // Searches from the start of the path in steps of 4 and accepts only a point reached earlier
    // than the present one.
    if (PlayerAI_PlanBySearch(f, &scratch, 4, 0) && scratch.reachable && scratch.reachIndex < r->reachIndex) {
        // The copy still holds the old move target; without this line a move-to-target kind would
        // keep running to the former point.
        scratch.moveTarget = scratch.reachPoint;
        *r = scratch;
    } else {
        // Five countdowns must pass before the search may run again, unless the loose-ball
        // assistance allows it sooner.
        r->assistCooldown = 5;
    }
}

// Keeps a man without a usable plan running toward the far part of the ball's path. A man with a
// reachable plan whose animation has neither turn-ending property only gets the request.
void PlayerAI_Idle(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return;
    const int anim = FootballerAnim_GetAnimId(f);
    const bool flagged = AnimHasFlag(anim, ANIMPROP_ENDS_TURN) || AnimHasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT);
    if (!flagged && r->reachable) {
        Action_Request228(f);
        return;
    }
    int index = PlayerAI_GetLastUsableIndex();
    // Limits how far ahead the target lies, however long the usable path is.
    if (index > 256) index = 256;
    const BallPathPoint *pt = BallPath_GetPoint(index);
    if (!pt) return;
    Vector4 target = pt->position;
    target.y = 0.0f;
    target.w = 1.0f;
    const float edge = kHalfLength - 1.0f;
    // A path that ends in the goal would draw him into the net. Inside the goal mouth the target
    // is pulled back to 1 m in front of the goal line; wide of it the target stays where the path
    // ends.
    if (std::fabs(target.x) > edge && std::fabs(target.z) < kGoalMouthZ) target.x = target.x > 0 ? edge : -edge;
    const PlayerAIMoveScales scales = {0, 1.0f, 1.0f};
    PlayerAI_ExecuteMove(f, PLAYERAI_KIND_SPRINT_TO_PATH, &target, Footballer_GetHeading(f), &scales, 0);
}

// ---------------------------------------------------------------------------
// The action at the reach point and the take

int PlayerAI_BallEventOfAnim(int anim)
{
    // Ball-meeting animations by the ball event they count: first id, last
    // id, event.
    static const int16_t kEvents[][3] = {{586, 587, 6}, {632, 633, 6}, {588, 599, 4},
                                         {634, 635, 4}, {600, 601, 5}, {636, 639, 5}};
    for (const auto &r : kEvents)
        if (anim >= r[0] && anim <= r[1]) return r[2];
    // 0 means the animation counts as no ball event, and PlayerAI_CountPlannedStat then adds
    // nothing.
    return 0;
}

void PlayerAI_CountPlannedStat(int anim)
{
    const int event = PlayerAI_BallEventOfAnim(anim);
    if (event) MatchStats_AddBallEvent(event);
}

// Chooses the animation chain that meets the ball at the reach point and stores it if there is
// still time for its contact. Returns 1 when stored and 0 when the contact would come too late, in
// which case the earlier plan stays in the record.
int PlayerAI_PlanReachAction(Footballer *f, PlayerAIRecord *r, int playFlag, int raceWinner)
{
    if (!f || !r) return 0;
    ActionPlan plan{};
    ActionChain_Clear(&plan.chain);
    const bool notMoving = r->reachable ? !IsMoveToTargetKind(r->planKind) : true;
    int anim = ACTION_NO_ANIM;
    if (playFlag) anim = PlayerAI_ExecutePlayOption(&plan, f);
    // Also entered when the play option produced no chain, so a failed option falls back to an
    // ordinary meeting move.
    if (plan.chain.count == 0) {
        if (r->heightClass == PLAYERAI_PLAIN_CLASS || r->heightClass == 0) {
            anim = PlainRunAnim();
        } else {
            MoveRequest q{};
            q.heightClass = r->heightClass;
            q.headingGiven = notMoving ? 0 : 1;
            // A man running to a target is judged by the heading he will arrive with, a man who is
            // not by the way he faces now.
            q.heading = notMoving ? Footballer_GetHeading(f) : r->heading;
            q.padDirection = PadDirection(f);
            const BallState *ball = MatchEntities_GetBall();
            if (ball) q.ballPosition = ball->position;
            q.ballValid = 1;
            q.ballHeading = r->ballHeading;
            q.approachHeading = r->approachHeading;
            q.ballVelocity = r->ballVelocity;
            // Only the race winner gets the side code worked out in the race.
            q.sideCode = raceWinner ? s.raceSide : 4;
            anim = MoveTable_ChooseMove(f, &plan, &q);
        }
        // The move choice may have built the chain itself; adding the animation again would play
        // it twice.
        if (anim != ACTION_NO_ANIM && anim != 0 && !plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
    }
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, ManHeight(f));
    // With a reach index of 8 and a contact at frame 12 the chain cannot meet the ball. An empty
    // record gets at least the approach animation, so that a later take has something to fit.
    if (r->reachable && r->reachIndex < m.contactFrames) {
        if (r->plan.chain.count == 0) PlayerAI_AddApproachAnim(r);
        return 0;
    }
    // The play state advances only once the plan is certain, so an option that came too late is
    // still there for the next think.
    if (playFlag) Footballer_AdvancePlayState(f);
    r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : anim;
    PlayerAI_StorePlan(r, &plan);
    // The contact frame of the chain; the chase think starts the take when the reach index has
    // counted down to this number.
    r->actionFrames = m.contactFrames;
    ResetPowerBarFor(f);
    if (!playFlag) PlayerAI_DropStalePlay(f);
    return 1;
}

// Fits the stored chain to the ball, asks for possession and commits the play. Returns whether
// control was granted; with finish set the job ends even if it was not.
int PlayerAI_TakeBall(Footballer *f, PlayerAIRecord *r, int fit, int note, int finish)
{
    if (!f || !r) return 0;
    int granted = 0;
    // The order matters: control is requested only after the chain has been fitted, so a failed
    // fit cannot leave the man holding the ball without a play.
    if (fit && FitToReach(f, r) && Possession_RequestControl(f, 0, 1, 0)) {
        granted = 1;
        ManAction_SetRequestPending(f, 0);
        Action_Request262(f);
        PlayerAI_CommitPlay(f, &r->plan);
        if (note) Possession_NoteManInvolved(f);
    }
    if (finish) {
        EndJob(f);
        PlayerAI_ClearFinished(r);
    }
    return granted;
}

// ---------------------------------------------------------------------------
// Chase think

void PlayerAI_ChaseThink(Footballer *f)
{
    // One frame of a chase: count down, plan if needed, race the opponent, then evaluate or choose
    // an action, and finally move or take. Paths that do not take jump to the end, where only a
    // reach index below 0 closes the job.
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    const int state = Footballer_GetBrainState(f);
    // A man in the air state without a reachable plan is driven by his first-touch target instead,
    // and this think does nothing more for him.
    if (!r->reachable && state == BRAIN_AIR) {
        PlayerAI_FirstTouchThink(f);
        return;
    }
    CountDown(r);
    EvenPlanKind(r);
    bool isNew = false;
    if (!r->reachable && PlayerAI_MayPlan(f)) {
        int ok;
        if (state == BRAIN_AIR) {
            Vector4 t;
            int frames;
            PlayerAI_GetFirstTouchTarget(f, &t, &frames);
            ok = PlayerAI_PlanFirstTouch(f, r, frames) != PLAYERAI_FIRST_TOUCH_NONE && r->reachable;
        } else {
            ok = PlayerAI_PlanChase(f, r);
        }
        if (!ok) r->reachable = 0;
        // The planner is claimed even when no plan came out of it, so a failed attempt uses the
        // turn as well.
        PlayerAI_ClaimPlanner(f);
        isNew = true;
    }
    // Runs after planning, so a new plan enters the race at once and its target may be shifted
    // before the move below reads it.
    if (r->reachable) PlayerAI_RunBallRace(f, r);

    bool done = false;
    const int team = Footballer_GetTeam(f);
    int curState = state;
    if (curState == BRAIN_SHORT_LIST) {
        Footballer *earliest = PlayerAI_FindEarliestChaser(team);
        Footballer *lead = PlayerAI_GetLeadChaser(team);
        // Eight frames at frame scale 1, four at scale 2, so the lead asked for spans the same
        // stretch of play.
        const int margin = (int)(8.0f / FrameTiming_GetFrameScale());
        // A short-listed man becomes the chaser when he is the earliest of his team and there is
        // no other lead, or he beats the lead by more than the margin: against a lead index of 30
        // with margin 8 he needs 21 or less.
        bool promote = r->reachable && earliest == f &&
                       (lead == f || !lead || r->reachIndex + margin < PlayerAI_GetReachIndex(lead));
        if (promote && Possession_IsPassInFlight() && Possession_GetPassKind() == 0) {
            Footballer *opp = PlayerAI_FindEarliestChaser(1 - team);
            // During a pass of kind 0, an opponent who reaches the ball as early or earlier stops
            // the promotion.
            if (opp && PlayerAI_GetReachIndex(opp) <= r->reachIndex) promote = false;
        }
        if (!promote) goto end;
        PlayerAI_DropStalePlay(f);
        Footballer_SetBrainState(f, BRAIN_HUMAN_CHASER);
        // The local copy must follow the brain state, since the take test below reads it in this
        // same think.
        curState = BRAIN_HUMAN_CHASER;
    }
    {
        Footballer *winner = PlayerAI_GetBallRaceWinner();
        // The race loser may not start a plain take, but a human chaser may, whoever won.
        const bool mayTake = winner == f || !s.race.raceDecided || curState == BRAIN_HUMAN_CHASER;
        bool ready = false, mayRequest = false, evaluate = false;
        const bool plain = r->heightClass == PLAYERAI_PLAIN_CLASS || r->heightClass == 0;
        const bool aboutToPlay = Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f);
        if (r->reachable) {
            // The option is evaluated only for the team's lead chaser, at a ball above the plain
            // class, with an action already planned. A plan made this frame waits if the planner
            // is still free to him.
            evaluate = !plain && aboutToPlay && r->actionFrames > 0 && (!isNew || !PlayerAI_MayPlan(f)) &&
                       PlayerAI_GetLeadChaser(team) == f;
            if (!evaluate) {
                // At a plain ball the option itself becomes the action; at a higher ball a meeting
                // move is stored first, which gives the action frames the evaluation above needs.
                PlayerAI_PlanReachAction(f, r, plain ? aboutToPlay : 0, winner == f);
            } else {
                const int d = EvaluateMan(f, IsMoveToTargetKind(r->planKind) ? 1 : 2);
                // A team with a human pad acts on a decision of wait as well, while a computer
                // team goes on only with a decision to play.
                ready = TeamHasHumanPad(team) ? d != ONBALL_DECISION_NONE : d == ONBALL_DECISION_PLAY;
                if (ready) {
                    r->waiting = 0;
                    mayRequest = !MatchEntities_IsKeeperHolding() && d != ONBALL_DECISION_WAIT;
                }
            }
        }
        // Too early to start: with action frames 12 and reach index 15 he moves for three more
        // frames, and the take begins when the countdown reaches 12.
        if ((!r->reachable || r->actionFrames < r->reachIndex) && !ready) {
            const BallState *ball = MatchEntities_GetBall();
            const Vector4 *p = Footballer_GetPosition(f);
            // The ball lies within 0.5 m and practically on the ground before he has touched it,
            // so he plays it from where he stands instead of following the path plan.
            if (ball && !Footballer_HasTouchedBall(f) && ActionAnimData_DistanceSqXZ(&ball->position, p) < 0.25f &&
                ball->position.y <= Ball_GetRadius() + 0.08f) {
                r->reachPoint = ball->position;
                r->moveTarget = *p;
                // A provisional five frames, so that the action planner accepts only a chain whose
                // contact comes within them. The index is then set to the action frames, which
                // lets the take below go ahead at once.
                r->reachIndex = 5;
                r->timeToReach = 5.0f * FrameTiming_GetFrameMs();
                r->reachable = 1;
                const int band = ContactWindows_BandOfHeight(f, ball->position.y);
                r->heightClass = band == 0 ? PLAYERAI_PLAIN_CLASS : band;
                PlayerAI_PlanReachAction(f, r, 0, 0);
                r->reachIndex = r->actionFrames;
                r->timeToReach = (float)r->actionFrames * FrameTiming_GetFrameMs();
            } else {
                if (!r->reachable) PlayerAI_Idle(f, r);
                else {
                    PlayerAI_CheckArrival(f, r);
                    Move(f, r);
                }
                goto end;
            }
        } else if (!ready && !mayTake) {
            // The moment has come but the other man won the race, so he carries on with his
            // shifted target instead of taking.
            PlayerAI_CheckArrival(f, r);
            Move(f, r);
            goto end;
        }
        // Take.
        SetContactHeight(r);
        if (!ready) {
            if (Footballer_IsAboutToPlay(f)) Footballer_AdvancePlayState(f);
            if (r->heightClass == PLAYERAI_PLAIN_CLASS) {
                // A plain ball is taken without asking for the frame's taker; possession control
                // still has to be granted inside.
                PlayerAI_TakeBall(f, r, 1, 1, 1);
                s.lastHeightClass = r->heightClass;
            } else if (PlayerAI_DecideTaker(f, 0)) {
                // At higher balls only the latched taker goes for it, which keeps two men from
                // playing the same ball in one frame.
                PlayerAI_TakeBall(f, r, 1, 1, 1);
                s.lastHeightClass = r->heightClass;
                if (r->heightClass >= 2 && r->heightClass <= 4) StampOpposingTimeSlot(f);
            }
            PlayerAI_CountPlannedStat(r->plannedAnim);
        } else {
            PlayerAI_StoreEvaluatedPlan(f, r, mayRequest);
            int granted = 0;
            if (mayRequest && PlayerAI_DecideTaker(f, 1)) granted = Possession_RequestControl(f, 0, 0, 0);
            // Action kinds 10 and 14 are handed over only with control of the ball; the others go
            // ahead without it.
            if (!((r->plan.actionKind == 10 || r->plan.actionKind == 14) && !granted)) {
                PlayerAI_HandOverEvaluated(f, &r->plan);
                s.lastHeightClass = r->heightClass;
            }
            if (granted) PlayerAI_ScheduleBallGuide(f);
        }
        done = true;
    }
end:
    // Closes the job after a take attempt, granted or not, or when the ball has passed the planned
    // point. The holder is released in both cases.
    if (r->reachIndex < 0 || done) {
        EndJob(f);
        Possession_ReleaseHolder();
    }
}

// ---------------------------------------------------------------------------
// Receiver

int PlayerAI_RequestMatchesOption(const Footballer *f, int withCode39)
{
    // Checks that the pending request is the one his play option needs, so that a chain is not
    // stored for a kick that was not asked for. A man not about to play has nothing to match.
    if (!Footballer_IsAboutToPlay(f)) return 1;
    const int option = Footballer_GetPlayOption(f);
    // Without a pending request, the shot and strike options and the cross options fail, since
    // they need their own first-time request; the others pass.
    if (!ManAction_IsRequestPending(f))
        return !((option >= PLAYOPTION_SHOT && option <= PLAYOPTION_STRIKE_C) ||
                 (option >= PLAYOPTION_CROSS_A && option <= PLAYOPTION_CROSS_C));
    const int code = ManAction_GetRequestCode(f);
    switch (option) {
    case PLAYOPTION_SHOT:
        // The receiver accepts the second code as well; the first-touch think passes 0 and accepts
        // only the first.
        return code == ACTION_SHOT_FIRST_TIME || (withCode39 && code == ACTION_BAR_PRESS7_FIRST_TIME);
    case PLAYOPTION_AIMED_SHOT: return code == ACTION_AIMED_SHOT_FIRST_TIME;
    case PLAYOPTION_STRIKE_A: return code == ACTION_GOAL_STRIKE_BAR7_FIRST_TIME;
    case PLAYOPTION_STRIKE_B: return code == ACTION_GOAL_STRIKE_ZONE6_FIRST_TIME;
    case PLAYOPTION_STRIKE_C: return code == ACTION_GOAL_STRIKE_FIRST_TIME;
    case PLAYOPTION_CROSS_A: return code == ACTION_CROSS_VARIANT_FIRST_TIME;
    case PLAYOPTION_CROSS_B: return code == ACTION_SPARE_KICK_FIRST_TIME;
    case PLAYOPTION_CROSS_C: return code == ACTION_CROSS_FIRST_TIME;
    default: return 1;
    }
}

namespace {

// The stick of the team's first pad on a connected port, turned for the
// match camera, as a world direction; centred without a pad.
Vector4 TeamStick(const Footballer *f)
{
    const int port = PadSlot_GetTeamPad(MatchEntities_TeamToSide(Footballer_GetTeam(f)), 0);
    float x = 0.0f, y = 0.0f;
    if (port < 0 || !PadInput_ReadStick(port, &x, &y)) return Vector4{0, 0, 0, 0};
    // Stick y runs against world z: a stick at (0, 1) gives the direction (0, 0, -1).
    return Vector4{x, 0.0f, -y, 0.0f};
}

void ReceiverRun(Footballer *f, bool announce)
{
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_RECEIVER_RUN);
    const ManRef passer = Possession_GetPasserRef();
    const Footballer *p = MatchEntities_GetMan(passer.team, passer.slot);
    // Without a passer the kind is 0, so the pass is treated as an ordinary one.
    const int kind = p ? Footballer_GetActionKind(p) : 0;
    const bool through = kind == 2 || kind == 3;
    if (!through) {
        // Under a touch mode a man the computer moves (control mode 2) is
        // left to the idle men; otherwise he calls for the ball.
        if (MatchEntities_GetTouchMode() == 0 && announce) Action_Request225(f);
        return;
    }
    // The pass's aim: the lofted candidate's for a lofted through pass,
    // else the ground candidate's.
    Vector4 aim;
    PassChoice_GetAim(kind == 3 ? 1 : 0, &aim);
    // For a through pass he runs onto the pass's aim point instead of waiting for the ball to
    // come.
    Footballer_SetTargetPosition(f, &aim);
    const Vector4 zero = {0, 0, 0, 0};
    Action_Request101(f, &zero);
}

// Chooses the receiving chain and stores it if its contact still fits before the reach index and
// the pending request matches. Otherwise the old chain stays, or an approach animation is put in
// when there is none.
void PlanReceivingAction(Footballer *f, PlayerAIRecord *r)
{
    ActionPlan plan{};
    ActionChain_Clear(&plan.chain);
    const bool plays = Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f);
    int anim = ACTION_NO_ANIM;
    if (!plays) {
        const bool notMoving = !r->reachable || !IsMoveToTargetKind(r->planKind);
        // The man in slot 0 meets the ball standing unless he is moving to a target; the others
        // use the meeting run.
        if (Footballer_GetSlot(f) == 0) anim = notMoving ? ACTION_ANIM_MEET_STANDING : ACTION_ANIM_MEET_RUN;
        else anim = PlainRunAnim();
        if (!plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
    } else {
        anim = PlayerAI_ExecutePlayOption(&plan, f);
    }
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, ManHeight(f));
    const bool inTime = r->reachIndex >= m.contactFrames && PlayerAI_RequestMatchesOption(f, 1);
    if (inTime) {
        r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : anim;
        PlayerAI_StorePlan(r, &plan);
        r->actionFrames = m.contactFrames;
        ResetPowerBarFor(f);
        // The option is used up only when its chain was stored; after a miss it stays for the next
        // think.
        if (plays) Footballer_AdvancePlayState(f);
        else PlayerAI_DropStalePlay(f);
    } else {
        if (r->plan.chain.count == 0) PlayerAI_AddApproachAnim(r);
        if (!plays) PlayerAI_DropStalePlay(f);
    }
}

void ReceiverTake(Footballer *f, PlayerAIRecord *r)
{
    // Unlike PlayerAI_TakeBall, control comes first here, and a refusal returns before his brain
    // state is touched.
    if (!Possession_RequestControl(f, 0, 1, 0)) return;
    Selection_SetStickAngle(f, Footballer_GetEndMoveDir(f));
    const int fitted = FitToReach(f, r);
    ManAction_SetRequestPending(f, 0);
    if (fitted) {
        SetContactHeight(r);
        Action_Request263(f);
        PlayerAI_CommitPlay(f, &r->plan);
        Possession_NoteManInvolved(f);
    } else {
        // Control was already granted but the chain cannot meet the ball, so the holder is cleared
        // again.
        Possession_ClearHolder();
    }
    // Ends the reception after the grant, whether or not the fit worked.
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_NONE);
    Footballer_SetBrainState(f, BRAIN_NONE);
}

} // namespace

void PlayerAI_ReceiverThink(Footballer *f)
{
    // One frame of a reception: a loose turn or a pass still on its way only makes him run. After
    // that he counts down, chooses his receiving action, plans where to meet the ball, and takes
    // it or moves on.
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    // A new reception: no turn made yet.
    if (r->fresh) s.turnStarted = 0;
    BallState *ball = MatchEntities_GetBall();
    if (g_tweak.looseTurns && ball && !Ball_IsPlaced(ball) &&
        ActionAnimData_DistanceSqXZ(&ball->position, Footballer_GetPosition(f)) < 0.95f * 0.95f)
        BallContact_PlaceAtFeet(ball, f);
    const Vector4 stick = TeamStick(f);
    // With the loose-turn flag set, pushing the stick turns him at once. The turn-started flag
    // keeps later frames from announcing him again.
    if (!IsZeroXZ(stick) && ManState_GetLooseTurnFlag() && ball && !Ball_IsPlaced(ball)) {
        ReceiverRun(f, !s.turnStarted);
        ManAction_SetRequestPending(f, 0);
        Action_Request118(f);
        s.turnStarted = 1;
        return;
    }
    // While the pass is in flight and untouched there is no plan to count down. A fresh record
    // also spends one frame here, and that clears its flag.
    if ((Possession_IsPassInFlight() && !Possession_IsTouchedSincePass()) || r->fresh) {
        ReceiverRun(f, !s.turnStarted);
        r->fresh = 0;
        return;
    }
    Footballer_SetBrainSubState(f, PLAYERAI_SUB_START);
    CountDown(r);
    PlanReceivingAction(f, r);
    EvenPlanKind(r);
    PlayerAI_CheckArrival(f, r);
    // Runs after the action was chosen, so a meeting point found now gets its matching action in
    // the next think.
    if (!r->reachable) PlayerAI_PlanReceive(r, f);
    if (r->reachable) {
        // Same timing rule as in the chase: the take starts when the reach index has counted down
        // to the action's contact frame.
        if (r->actionFrames >= r->reachIndex) {
            ReceiverTake(f, r);
            // The record is cleared even if control was refused, so the next think starts from a
            // new plan.
            PlayerAI_ClearTaken(r);
        } else {
            ManAction_SetRequestPending(f, 0);
            PlayerAI_ExecuteMove(f, r->planKind, &r->moveTarget, r->ballHeading, &r->moveScales, r->extraFrames);
        }
    } else if (r->planKind == PLAYERAI_KIND_UNREACHABLE) {
        ManAction_SetRequestPending(f, 0);
    }
}

// ---------------------------------------------------------------------------
// First touch

void PlayerAI_GetFirstTouchTarget(const Footballer *f, Vector4 *outPoint, int *outFrames)
{
    // The target and its frame count are kept by the on-ball evaluation, not in the player-AI
    // record. The count drops by one in each first-touch think.
    if (outPoint) OnBallEval_GetTargetPoint(f, outPoint);
    if (outFrames) *outFrames = OnBallEval_GetManCounter(f);
}

void PlayerAI_SetFirstTouchTarget(const Footballer *f, const Vector4 *point, int frames)
{
    if (f && point) OnBallEval_SetTargetPoint(f, point, frames);
}

int PlayerAI_FirstTouchMoveKind(const Vector4 *from, const Vector4 *to)
{
    // Sprint when the target is 6 m away or more, or when the ball has no direction yet for lack
    // of a second path point.
    if (!from || !to || ActionAnimData_DistanceSqXZ(from, to) >= 36.0f || BallPath_GetLength() < 2)
        return PLAYERAI_KIND_SPRINT_TO_PATH;
    const Vector4 &a = BallPath_GetPoint(0)->position, &b = BallPath_GetPoint(1)->position;
    const float ballHeading = std::atan2(b.z - a.z, b.x - a.x);
    const float toTarget = std::atan2(to->z - from->z, to->x - from->x);
    // Within 6 m, sprint only when the way to the target runs along the ball's path within 22.5
    // degrees: 0.3 rad off still sprints, 0.5 rad off runs.
    return std::fabs(std::remainder(toTarget - ballHeading, kTwoPi)) >= 0.3926991f ? PLAYERAI_KIND_RUN
                                                                                   : PLAYERAI_KIND_SPRINT_TO_PATH;
}

namespace {

// The first path step (on the pitch) that descends through the height: the
// point at that height on the step.
bool FallThrough(float height, Vector4 *out, int *index)
{
    const int n = BallPath_GetLength();
    for (int i = 1; i < n; i++) {
        const Vector4 &a = BallPath_GetPoint(i - 1)->position, &b = BallPath_GetPoint(i)->position;
        // The search ends once the path lies more than 1 m beyond a goal line, since a point out
        // there is of no use to him.
        if (std::fabs(b.x) > kHalfLength + 1.0f) return false;
        if (a.y > height && b.y <= height) {
            // The share of the step at which the height is met: falling from 1.5 to 1.1 through
            // 1.35 gives 0.375. The test above makes a.y greater than b.y, so the divisor cannot
            // be zero.
            const float t = (a.y - height) / (a.y - b.y);
            *out = Vector4{a.x + (b.x - a.x) * t, height, a.z + (b.z - a.z) * t, 1.0f};
            *index = i;
            return true;
        }
    }
    return false;
}

void SetEntryTarget(Footballer *f) { OnBallEval_SetTargetToEntry(f); }

} // namespace

// Sets where and in how many frames he will play the ball. In the attacking wide zone it looks for
// the spot where the path crosses his line at a playable height; elsewhere a random draw picks the
// height at which to meet the falling ball.
void PlayerAI_PickFirstTouchTarget(Footballer *f)
{
    if (!f) return;
    const BallState *ball = MatchEntities_GetBall();
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    if (ball && PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &ball->position, sign)) {
        const float mz = Footballer_GetPosition(f)->z;
        const int n = BallPath_GetLength();
        int cross = -1, low = -1, high = -1;
        Vector4 crossP{}, lowP{}, highP{};
        // A ball that is already falling must bounce before its descents count as low or high
        // points; one that starts level or rising counts from the first step.
        const bool startsDown = n > 0 && BallPath_GetPoint(0)->velocity.y < 0.0f;
        bool bounced = !startsDown;
        for (int i = 1; i < n; i++) {
            const BallPathPoint *a = BallPath_GetPoint(i - 1), *b = BallPath_GetPoint(i);
            if (!bounced && a->velocity.y < 0.0f && b->velocity.y >= 0.0f) bounced = true;
            // The product is zero or negative when his z lies between the two path points: with
            // his z at 5, steps 4.5 and 5.2 give -0.5 * 0.2. A step with no change in z is left
            // out.
            if (cross < 0 && (a->position.z - mz) * (b->position.z - mz) <= 0.0f && a->position.z != b->position.z) {
                cross = i;
                crossP = b->position;
            }
            if (!bounced) continue;
            // The first steps that fall through 0.3 m and 1.8 m, the two ends of the playable
            // range, are kept as substitutes in case the crossing itself is too low or too high.
            if (low < 0 && a->position.y > 0.3f && b->position.y <= 0.3f) {
                low = i;
                lowP = b->position;
            }
            if (high < 0 && a->position.y > 1.8f && b->position.y <= 1.8f) {
                high = i;
                highP = b->position;
            }
        }
        if (cross < 0) {
            // The ball never crosses his line, so he takes the entry target instead.
            SetEntryTarget(f);
            return;
        }
        // A crossing between 0.3 m and 1.8 m is used directly. Otherwise the nearer of the two
        // descents is taken, then whichever one exists, and the crossing itself only as a last
        // resort.
        if (crossP.y >= 0.3f && crossP.y <= 1.8f) {
            PlayerAI_SetFirstTouchTarget(f, &crossP, cross);
        } else if (low >= 0 && high >= 0) {
            const Vector4 *p = Footballer_GetPosition(f);
            const bool lowNearer = ActionAnimData_DistanceSqXZ(&lowP, p) <= ActionAnimData_DistanceSqXZ(&highP, p);
            PlayerAI_SetFirstTouchTarget(f, lowNearer ? &lowP : &highP, lowNearer ? low : high);
        } else if (low >= 0) {
            PlayerAI_SetFirstTouchTarget(f, &lowP, low);
        } else if (high >= 0) {
            PlayerAI_SetFirstTouchTarget(f, &highP, high);
        } else {
            PlayerAI_SetFirstTouchTarget(f, &crossP, cross);
        }
        return;
    }
    const int d = GameRandom_SequenceInt(100);
    float tries[3] = {0.5f, 0, 0};
    int count = 1;
    // Heights are tried from the highest down: a draw up to 10 tries only 0.5 m, 11 to 70 starts
    // at 1.35 m, and above 70 starts at 1.7 m. The lower heights serve when the path never falls
    // through the higher one.
    if (d - 10 > 0) {
        if (d - 70 <= 0) {
            tries[0] = 1.35f;
            tries[1] = 0.5f;
            count = 2;
        } else {
            tries[0] = 1.7f;
            tries[1] = 1.35f;
            tries[2] = 0.5f;
            count = 3;
        }
    }
    for (int i = 0; i < count; i++) {
        Vector4 p;
        int index;
        if (FallThrough(tries[i], &p, &index)) {
            PlayerAI_SetFirstTouchTarget(f, &p, index);
            return;
        }
    }
    SetEntryTarget(f);
}

// Steps through sub-states: go to the target, set up an action there or collect for a play option,
// then take. A sub-state can pass straight into the next within one frame, because the blocks
// below are tested in that order.
void PlayerAI_FirstTouchThink(Footballer *f)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    // Lowered before the target is read, so the frame count below is already the one for this
    // frame.
    OnBallEval_DecrementManCounter(f);
    Vector4 target;
    int frames;
    PlayerAI_GetFirstTouchTarget(f, &target, &frames);
    // Passes of other kinds than 0 are awaited until somebody touches them, and the target stays
    // as it is.
    if (Possession_IsPassInFlight() && Possession_GetPassKind() != 0 && !Possession_IsTouchedSincePass()) {
        r->fresh = 0;
        Action_Request225(f);
        return;
    }
    int sub = Footballer_GetBrainSubState(f);
    if (sub == PLAYERAI_SUB_NONE) sub = PLAYERAI_SUB_GO;
    const float tolerance = 0.5f;
    const Vector4 *p = Footballer_GetPosition(f);
    const int kind = PlayerAI_FirstTouchMoveKind(p, &target);
    const bool playsOption = Footballer_IsAboutToPlay(f) && Footballer_GetPlayOption(f) >= PLAYOPTION_FALLBACK_SHOT &&
                             Footballer_GetPlayOption(f) <= PLAYOPTION_FALLBACK_POWER_KICK;
    bool moved = false, setUp = false;
    // He keeps moving until he is within 0.5 m of the target, then sets up in the same frame. An
    // option in the fallback range goes to collecting at once, even from a distance.
    if (sub == PLAYERAI_SUB_GO) {
        r->waiting = 0;
        if (ActionAnimData_DistanceSqXZ(p, &target) > tolerance * tolerance) {
            PlayerAI_ExecuteMove(f, kind, &target, Footballer_GetHeading(f), nullptr, 0);
            r->planKind = kind;
        } else {
            Action_Request225(f);
            sub = PLAYERAI_SUB_SET_UP;
        }
        if (playsOption) {
            ManAction_SetRequestPending(f, 0);
            sub = PLAYERAI_SUB_COLLECT;
        }
        Footballer_SetBrainSubState(f, sub);
        moved = true;
    }
    if (sub == PLAYERAI_SUB_SET_UP) {
        setUp = true;
        const BallState *ball = MatchEntities_GetBall();
        // A man who was handled by the block above in this frame must not get a second movement
        // order.
        if (!moved && ball) {
            const float h = std::atan2(ball->position.z - p->z, ball->position.x - p->x);
            PlayerAI_ExecuteMove(f, PLAYERAI_KIND_FACE, &ball->position, h, nullptr, 0);
        }
        ActionPlan plan{};
        ActionChain_Clear(&plan.chain);
        MoveRequest q{};
        // The action is chosen for the height of the target point, not the ball's present height.
        q.heightClass = MoveTable_HeightClass(target.y);
        q.headingGiven = 1;
        q.heading = Footballer_GetHeading(f);
        if (ball) q.ballPosition = ball->position;
        q.ballValid = 1;
        q.ballHeading = r->ballHeading;
        q.approachHeading = r->approachHeading;
        q.ballVelocity = r->ballVelocity;
        q.sideCode = 4;
        const int anim = MoveTable_ChooseMove(f, &plan, &q);
        if (anim != ACTION_NO_ANIM && !plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
        ChainMeasure m{};
        ActionChain_Measure(&m, &plan.chain, ManHeight(f));
        const float ms = FrameTiming_GetFrameMs();
        // Either count will do, the record's reach index or the target's own: at 16 ms a frame, 20
        // frames are 320 ms and leave room for a contact at 300 ms.
        const bool inTime = (ms * (float)r->reachIndex > m.contactTime || ms * (float)frames > m.contactTime) &&
                            PlayerAI_RequestMatchesOption(f, 0);
        if (inTime && plan.chain.count > 0) {
            r->plannedAnim = plan.chain.entries[0].requestedId;
            PlayerAI_StorePlan(r, &plan);
            if (Footballer_IsAboutToPlay(f)) Footballer_AdvancePlayState(f);
            else PlayerAI_DropStalePlay(f);
        } else if (r->plan.chain.count == 0) {
            PlayerAI_AddApproachAnim(r);
        }
        r->waiting = 1;
        // The ball is already below 0.4 m, so the first touch is given up and the job ends below.
        if (ball && ball->position.y < 0.4f) sub = PLAYERAI_SUB_NONE;
        else if (playsOption) sub = PLAYERAI_SUB_COLLECT;
        else {
            sub = PLAYERAI_SUB_SET_UP;
            // The ball passes his contact point before the contact: take.
            Vector4 contact{};
            ActionChain_MeasureContactOffset(&contact, &r->plan.chain, ManHeight(f));
            Vector4 world;
            ActionChain_ToWorld(&world, &contact, Footballer_GetHeading(f));
            const Vector4 at = {p->x + world.x, 0, p->z + world.z, 1};
            // Frames until the chain's contact, rounded down: 300 ms at 16 ms a frame gives 18.
            // Only path points before that frame are checked.
            const int limit = ms > 0 ? (int)(m.contactTime / ms) : 0;
            for (int i = 1; i < limit && i < BallPath_GetLength(); i++) {
                const Vector4 &a = BallPath_GetPoint(i)->position;
                // The ball comes within 0.5 m of his contact point earlier than the chain would
                // touch it, so waiting longer would miss it.
                if (ActionAnimData_DistanceSqXZ(&a, &at) < 0.25f && r->plannedAnim != ACTION_NO_ANIM) {
                    ManAction_SetRequestPending(f, 0);
                    sub = PLAYERAI_SUB_TAKE;
                    break;
                }
            }
        }
    }
    bool allowRequest = false, fromCollect = false;
    if (sub == PLAYERAI_SUB_COLLECT) {
        fromCollect = true;
        Footballer *opp = OpposingChaser(f, true);
        if (opp) {
            Vector4 ot;
            int of;
            PlayerAI_GetFirstTouchTarget(opp, &ot, &of);
            const PlayerAIRecord *o = PlayerAI_GetRecord(opp);
            if (o && !o->thought) of--;
            // The opponent gets there first, so the man aims beside the opponent's target and
            // takes over the opponent's frame count.
            if (of < frames && of >= 0 && of < 128) {
                const Vector4 beside = BesideTarget(ot, *p, r->ballHeading, nullptr);
                PlayerAI_SetFirstTouchTarget(f, &beside, of);
                // The local copy has to change too, since the distance test and the move below
                // still use it.
                target = beside;
                r->waiting = 0;
            }
        }
        const int d = EvaluateMan(f, r->waiting ? 1 : 2);
        ManAction_SetRequestPending(f, 0);
        // Waiting means he has arrived; until then he moves on, and on arrival the flag changes
        // how he is evaluated in the next frame.
        if (r->waiting) {
            Action_Request225(f);
        } else if (ActionAnimData_DistanceSqXZ(p, &target) <= tolerance * tolerance) {
            r->waiting = 1;
            Action_Request221(f);
        } else {
            PlayerAI_ExecuteMove(f, kind, &target, Footballer_GetHeading(f), nullptr, 0);
            r->planKind = kind;
        }
        // A decision ends the collecting even if it is to wait, but a wait or a keeper holding the
        // ball rules out the request for control.
        if (d != ONBALL_DECISION_NONE) {
            r->waiting = 0;
            allowRequest = !MatchEntities_IsKeeperHolding() && d != ONBALL_DECISION_WAIT;
            sub = PLAYERAI_SUB_TAKE;
        }
    }
    bool ended = false;
    if (sub == PLAYERAI_SUB_TAKE) {
        bool granted = false;
        // Control is asked for last, so a man who is not the taker never makes the request.
        if (allowRequest && PlayerAI_DecideFirstTouchTaker(f) && Possession_RequestControl(f, 0, 0, 0)) {
            granted = true;
            if (setUp) {
                PlayerAI_CountPlannedStat(r->plannedAnim);
                if (MoveTable_HeightClass(target.y) != 1) StampOpposingTimeSlot(f);
            } else {
                PlayerAI_ScheduleBallGuide(f);
            }
        }
        // Without control, a plan that came only through collecting still goes ahead, except
        // action kinds 10 and 14. After a set-up, control is required.
        if (granted || (!setUp && r->plan.actionKind != 10 && r->plan.actionKind != 14)) {
            if (fromCollect) PlayerAI_StoreEvaluatedPlan(f, r, 0);
            PlayerAI_HandOverEvaluated(f, &r->plan);
            s.lastHeightClass = MoveTable_HeightClass(target.y);
        }
        ended = true;
    } else {
        Footballer_SetBrainSubState(f, sub);
        ended = sub == PLAYERAI_SUB_NONE;
    }
    if (ended) {
        EndJob(f);
        Possession_ReleaseHolder();
    }
    r->fresh = 0;
}

// ---------------------------------------------------------------------------
// Holder, one-two, after touch

void PlayerAI_HolderThink(Footballer *f)
{
    // Rebuilds the holder's plan and commits it as soon as the ball's path point at the contact
    // frame lies within the chain's reach; until then he carries out the trap move. Unlike the
    // chase, no control is requested here.
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    ActionPlan plan{};
    ActionChain_Clear(&plan.chain);
    const bool plays = Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f);
    if (!plays) {
        const Vector4 dir = PadDirection(f);
        if (!IsZeroXZ(dir)) {
            ActionChain_AddAnim(&plan.chain, ACTION_ANIM_MEET_RUN, 0);
        } else {
            ActionChain_AddAnim(&plan.chain, PLAYERAI_ANIM_STANDING_MEET_LEAD_IN, 0);
            // With a centred stick he meets the ball standing, and the contact is moved by 0.5
            // because of the lead-in before it.
            if (ActionChain_AddAnim(&plan.chain, ACTION_ANIM_MEET_STANDING, 0))
                ActionChain_ShiftLastContacts(&plan.chain, 0.5f, 0.0f, 0.0f);
        }
    } else {
        PlayerAI_ExecutePlayOption(&plan, f);
    }
    bool changed = false;
    if (Footballer_IsAboutToPlay(f) && ManAction_IsRequestPending(f)) {
        const int code = ManAction_GetRequestCode(f);
        // The first request seen is only remembered; a different one later marks a change of mind,
        // which updates the kick further down.
        if (r->rememberedRequest == 0) r->rememberedRequest = code;
        else if (code != r->rememberedRequest) {
            r->rememberedRequest = code;
            changed = true;
        }
    }
    ChainMeasure m{};
    ActionChain_Measure(&m, &plan.chain, ManHeight(f));
    const int last = ActionChain_GetLastAnimId(&plan.chain);
    const int storedLast = r->plan.chain.count > 0 ? ActionChain_GetLastAnimId(&r->plan.chain) : -1;
    // While the record is unreachable and the chain ends in the same animation, the stored plan is
    // kept, so its running values are not overwritten.
    if (r->reachable || last != storedLast) {
        r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : ACTION_NO_ANIM;
        PlayerAI_StorePlan(r, &plan);
        r->planKind = PLAYERAI_KIND_TRAP;
        r->actionFrames = m.contactFrames;
        r->reachIndex = m.contactFrames;
        // The reach point is where the ball will be at the chain's contact frame; past the end of
        // the path the old point stays.
        const BallPathPoint *pt = BallPath_GetPoint(m.contactFrames);
        if (pt) r->reachPoint = pt->position;
        r->reachable = 1;
        ResetPowerBarFor(f);
        if (plays) Footballer_AdvancePlayState(f);
    } else if (changed) {
        // Only the kick follows the new request; the animation chain already chosen stays.
        r->plan.kick = plan.kick;
    }
    float reach = 0.0f;
    // Each entry is measured as a chain of its own and the lengths are added, so movements in
    // opposite directions do not cancel. Entries of 0.4 m and 0.8 m, each with a quarter added,
    // give a reach of 1.5 m.
    for (int i = 0; i < r->plan.chain.count; i++) {
        ActionChain one{};
        ActionChain_Clear(&one);
        one.entries[0] = r->plan.chain.entries[i];
        one.count = 1;
        ChainMeasure e{};
        ActionChain_MeasureDisplacement(&e, &one, ManHeight(f));
        reach += 1.25f * std::sqrt(ActionChain_PlanarLengthSq(&e.totalDisplacement));
    }
    const BallPathPoint *at = BallPath_GetPoint(r->actionFrames);
    const Vector4 *p = Footballer_GetPosition(f);
    const int anim = FootballerAnim_GetAnimId(f);
    // His current animation must be interruptible, unless he plays an option, which may break in
    // at once.
    const bool ready = AnimHasFlag(anim, ANIMPROP_INTERRUPTIBLE) || plays;
    if (r->reachable && ready && at && reach * reach > ActionAnimData_DistanceSqXZ(&at->position, p)) {
        FitToReach(f, r);
        ManAction_SetRequestPending(f, 0);
        Action_Request264(f);
        PlayerAI_CommitPlay(f, &r->plan);
        Footballer_SetBrainState(f, BRAIN_NONE);
        Footballer_SetBrainSubState(f, PLAYERAI_SUB_NONE);
        PlayerAI_DropStalePlay(f);
        PlayerAI_ClearSpent(r);
    } else {
        PlayerAI_ExecuteMove(f, PLAYERAI_KIND_TRAP, &r->reachPoint, Footballer_GetHeading(f), nullptr, 0);
    }
}

void PlayerAI_OneTwoThink(Footballer *f, int touchedLastFrame)
{
    if (!f) return;
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    const Vector4 *p = Footballer_GetPosition(f);
    Vector4 target;
    // The attack sign makes x positive toward the goal he attacks. Up to 94% of the half length he
    // heads for a point far beyond the goal line at his own z, so he runs straight up the pitch;
    // past that he turns in toward the middle at his present x.
    if ((float)sign * p->x > 0.94f * kHalfLength) target = Vector4{p->x, 0.0f, 0.0f, 1.0f};
    else target = Vector4{(float)sign * 2.0f * kHalfLength, 0.0f, p->z, 1.0f};
    const float heading = std::atan2(target.z - p->z, target.x - p->x);
    PlayerAI_ExecuteMove(f, touchedLastFrame ? PLAYERAI_KIND_SPRINT_FAST : PLAYERAI_KIND_SPRINT_TO_PATH, &target,
                         heading, nullptr, 0);
}

// Tries the ball's contact windows in order and stores the first chain whose contact frame falls
// inside one and whose reach covers the ball there. Returns 1 when the record holds such a plan.
int PlayerAI_FitAfterTouch(Footballer *f, PlayerAIRecord *r, const ContactWindows *windows, int plays)
{
    if (!f || !r || !windows) return 0;
    const int sectors = ManAction_GetRequestCode(f) == ACTION_SPRINT ? 16 : 8;
    // An animation that ends in another heading sector is still turning him, so a chain fitted to
    // his present heading would point the wrong way. Sprinting uses 16 sectors, which makes the
    // test finer.
    if (SectorOf(Footballer_GetHeading(f), sectors) != SectorOf(Footballer_GetEndHeading(f), sectors)) return 0;
    const Vector4 pad = PadDirection(f);
    const bool turns = !IsZeroXZ(pad) &&
                       std::fabs(std::remainder(std::atan2(pad.z, pad.x) - Footballer_GetEndHeading(f), kTwoPi)) >
                           0.3926991f;
    // After an earlier after-touch take, he needs an option to play or a stick turned more than
    // 22.5 degrees from his end heading.
    if (!plays && !turns && s.afterTouchLatch) return 0;
    const BallState *ball = MatchEntities_GetBall();
    const bool bounced = ball && Ball_HasBouncedSinceKick(ball);
    bool passedBand0 = false;
    for (int i = 0; i < windows->count; i++) {
        const ContactEntry &entry = windows->windows[i][CONTACT_WINDOW_ENTRY];
        const ContactEntry &exit = windows->windows[i][CONTACT_WINDOW_EXIT];
        const int band = entry.band;
        if (band != 0 && band != 1) continue;
        // Band 1 counts only when he turns, the ball has bounced since the kick, or a band 0
        // window was skipped before it.
        if (band == 1 && !(turns || bounced || passedBand0)) continue;
        // After a touch of class 1, the first band 0 window is passed over unless the ball has
        // bounced or he plays an option; this then opens band 1 for the windows that follow.
        if (band == 0 && s.lastHeightClass == 1 && !bounced && !passedBand0 && !plays) {
            passedBand0 = true;
            continue;
        }
        ActionPlan plan{};
        ActionChain_Clear(&plan.chain);
        if (plays) {
            PlayerAI_ExecutePlayOption(&plan, f);
        } else if (band == 1) {
            MoveRequest q{};
            q.heightClass = 1;
            q.heading = Footballer_GetHeading(f);
            q.padDirection = pad;
            const int anim = MoveTable_ChooseMove(f, &plan, &q);
            if (anim != ACTION_NO_ANIM && !plan.chain.built) ActionChain_AddAnim(&plan.chain, anim, 0);
        } else {
            ActionChain_AddAnim(&plan.chain, ACTION_ANIM_MEET_RUN, 0);
        }
        ChainMeasure m{};
        ActionChain_Measure(&m, &plan.chain, ManHeight(f));
        const int c = m.contactFrames;
        Vector4 point;
        bool tried = true;
        // The chain's contact frame must lie within the window. For steps 10 to 16, frame 10 uses
        // the entry point, 16 the exit point and 12 the path point; frame 9 is not tried.
        if (c == entry.step) point = entry.position;
        else if (c == exit.step) point = exit.position;
        else if (c > entry.step && c < exit.step && BallPath_GetPoint(c)) point = BallPath_GetPoint(c)->position;
        else tried = false;
        if (tried) {
            // His reach is the chain's own displacement with a quarter added, compared with his
            // distance to the ball point.
            const float reach = 1.25f * std::sqrt(ActionChain_PlanarLengthSq(&m.totalDisplacement));
            if (ActionAnimData_DistanceSqXZ(&point, Footballer_GetPosition(f)) < reach * reach) {
                r->plannedAnim = plan.chain.count > 0 ? plan.chain.entries[0].requestedId : ACTION_NO_ANIM;
                PlayerAI_StorePlan(r, &plan);
                r->heightClass = band;
                r->reachIndex = c;
                r->timeToReach = (float)c * FrameTiming_GetFrameMs();
                r->reachPoint = point;
                r->reachable = 1;
                return 1;
            }
        }
        // Windows are expected in time order: once one opens after this contact frame, the search
        // stops.
        if (entry.step > c) break;
    }
    return 0;
}

// Lets a man who has just touched the ball touch or play it again. An option with a decision to
// play ends the job; otherwise a chain is fitted to the ball's windows, and if none fits he runs
// on.
void PlayerAI_AfterTouchThink(Footballer *f)
{
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!f || !r) return;
    r->planKind = PLAYERAI_KIND_RUN;
    bool plays = false;
    if (Footballer_IsAboutToPlay(f) && !Footballer_GetActionFlagA(f)) {
        const int d = EvaluateMan(f, 2);
        if (d == ONBALL_DECISION_PLAY) {
            r->waiting = 0;
            PlayerAI_StoreEvaluatedPlan(f, r, 0);
            const int granted = Possession_RequestControl(f, 0, 0, 1);
            if ((r->plan.actionKind == 10 || r->plan.actionKind == 14) && granted) {
                PlayerAI_HandOverEvaluated(f, &r->plan);
                s.lastHeightClass = r->heightClass;
                PlayerAI_ScheduleBallGuide(f);
            }
            EndJob(f);
            return;
        }
        // No decision to play yet, so the option itself is tried as the chain in the window fit.
        plays = true;
    }
    // Static storage is shared between calls, so it is rebuilt for the present man each time
    // before it is read.
    static ContactWindows windows;
    ContactWindows_Build(&windows, f, 0);
    const int fitted = PlayerAI_FitAfterTouch(f, r, &windows, plays);
    if (!fitted) {
        // Nothing fits and no after-touch take has set the latch yet, so he runs toward path point
        // 127 if the path has one.
        if (!s.afterTouchLatch) {
            const BallPathPoint *pt = BallPath_GetPoint(127);
            if (pt) PlayerAI_ExecuteMove(f, PLAYERAI_KIND_RUN, &pt->position, Footballer_GetHeading(f), nullptr, 0);
        }
        return;
    }
    if (plays) Footballer_AdvancePlayState(f);
    SetContactHeight(r);
    if (r->heightClass == PLAYERAI_PLAIN_CLASS) {
        PlayerAI_TakeBall(f, r, 1, 0, 1);
    } else {
        // Without an option the job stays open after the take, so the man can go on touching the
        // ball; with one it ends here.
        PlayerAI_TakeBall(f, r, 1, 1, plays ? 1 : 0);
        // Set whether or not control was granted, so the next frames do not fit again until he
        // turns or plays.
        if (!plays) s.afterTouchLatch = 1;
        if (r->heightClass != 1) StampOpposingTimeSlot(f);
    }
    s.lastHeightClass = r->heightClass;
    PlayerAI_CountPlannedStat(r->plannedAnim);
}
