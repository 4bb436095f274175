/*
 * Turns the state of the match into triggers once per frame, and triggers into short reaction
 * sounds and crowd cues. AudioDirector_Update refreshes a snapshot, runs the condition table in
 * order, pushes the ids that hold into a ring, pops at most one and passes it to the reaction
 * queue and, outside reactions-only mode, to the crowd. All functions share the one static state:
 * a snapshot of this frame, memories that outlast it, the ring and the sound queue. Many
 * conditions write those memories, so testing one is not a pure read and the order of the table
 * matters. AudioDirector_Init has to run first, because the update returns at once while the
 * director is inactive.
 */
#include "game/presentation/audio/AudioDirector.h"

#include "Core/file/File.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/BallContact.h"
#include "game/characters/Man.h"
#include "game/control/OnBallEval.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/MenCollision.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/Audio.h"
#include "game/presentation/audio/AudioStream.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/audio/MatchFacts.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/replay/Replay.h"
#include "game/presentation/replay/UserReplay.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FoulReport.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Shootout.h"

#include <cmath>

namespace {

// ---- numbers the conditions compare ------------------------------------------------------

constexpr float kGoalLine = 52.46f;
// The heights and widths here are bounds for the ball's y and |z| in CondShotMiss, in the same
// units as its position.
constexpr float kBarHeight = 2.5f, kLowMissTop = 4.0f, kHighMissTop = 12.5f;
constexpr float kPostWidth = 3.72f, kNearWide = 5.22f, kFarWide = 13.72f;
// Stands for an open lower side: |z| is never negative, so a lower bound this far down passes for
// any ball.
constexpr float kNoBound = -1.0e9f, kTopBound = 1.0e9f;
constexpr float kNearOpponent = 2.0f;
constexpr float kBallInNetSpeed = 0.2f;
constexpr int kKeeperSlot = 0;
constexpr int kPlayerRecord5 = 5; // a per-player record the statistics keep unnamed
constexpr int kSpecialOptionAnim = 798; // a class-2 option animation of its own
constexpr int kOptionClassKick = 0, kOptionClassLift = 1, kOptionClassVolley = 2;
constexpr int kKickTypeNoOption = 27;
constexpr int kChallengeOutcomeWon = 3;
constexpr int32_t kCornerWindow = 10;     // s after a team's last ball-in-play event
constexpr int32_t kBookingWindow = 600;   // s after the booking or the third goal
constexpr int32_t kSaveSpacing = 10;      // s between two saves of a team
constexpr int32_t kLateWindow = 300;      // s before full time
constexpr int32_t kFirstHalfEnd = 2700;   // s on the clock
// Added to the full-time distance in CondClockOnce, so the late window is measured to the end of
// extra time.
constexpr int32_t kExtraTimeShift = 1800; // s between full time and the end of extra time
constexpr int kLateRepeat = 2;            // more goals than this make a repeat scorer
constexpr int kComebackLead = 2;
constexpr float kGoalMarkSeconds = 10.0f; // the window of triggers 49 and 50
// Referee decision codes.
constexpr int kDecisionFreeKickAwarded = REFCODE_FREE_KICK, kDecisionPenaltyAwarded = REFCODE_PENALTY,
              kDecisionPeriodEnd = REFCODE_HALF_TIME, kDecisionExtraTimeNext = REFCODE_EXTRA_TIME,
              kDecisionExtraSecondHalf = REFCODE_EXTRA_TIME_SECOND_HALF, kDecisionShootoutNext = REFCODE_SHOOTOUT_FOLLOWS,
              kDecisionMatchOver = REFCODE_FINAL_WHISTLE, kDecisionGoldenGoal = REFCODE_GOLDEN_GOAL;
// Extra-time rules of the competition.
constexpr int kExtraRule1 = EXTRATIME_THEN_PENALTIES, kExtraRule2 = EXTRATIME_GOLDEN_GOAL,
              kExtraRule4 = EXTRATIME_PENALTIES;
// Match event kinds by number (their names live with the match statistics
// where they have them).
constexpr int kEventKind3 = 3, kEventKind4 = 4, kEventKind14 = 14, kEventKind16 = 16, kEventKind20 = 20, kEventKind28 = 28,
              kEventKind55 = 55, kEventKind56 = 56;

// Remembered-event kinds that open the keeper-save check.
constexpr int kSaveOpeners[] = {MATCHEVENT_BALL_IN_PLAY, kEventKind3, MATCHEVENT_KICK_10_11_14_15, MATCHEVENT_KICK_4,
                                MATCHEVENT_KICK_12, MATCHEVENT_KICK_13};

// Reaction keys played three times.
constexpr int kTripleKeys[] = {9, 10, 11, 12, 14, 17, 19, 21, 24};
constexpr int kCommentaryKeyFirst = 25, kCommentaryKeyLast = 29; // left out in mode 2
constexpr int kReactionPitchSpread = 1;

// A row asks for the key first, or for a random key from first to first + extra: {7, 21, 1} gives
// 21 or 22 for trigger 7, and {3, 14, 0} gives 14.
struct ReactionRow {
    int trigger, first, extra;
};
constexpr ReactionRow kReactions[AUDIODIR_REACTION_ROWS] = {
    {3, 14, 0},  {7, 21, 1},  {8, 19, 1},  {9, 19, 1},  {10, 21, 1}, {25, 19, 1}, {27, 21, 1}, {28, 19, 1},
    {29, 17, 1}, {31, 17, 1}, {60, 13, 0}, {61, 13, 0}, {13, 21, 1}, {5, 17, 1},  {6, 17, 1},  {55, 10, 1},
    {56, 10, 1}, {57, 9, 1},  {57, 9, 1},  {11, 21, 1}, {12, 19, 1}, {22, 17, 1}, {23, 17, 1}, {24, 17, 1},
    {44, 12, 0}, {45, 11, 0}, {51, 24, 0}, {52, 24, 0}, {42, 16, 0}, {43, 15, 0}, {53, 23, 0}, {54, 24, 0},
    {46, 28, 0}, {98, 27, 0}, {71, 27, 0}, {72, 27, 0}, {73, 27, 0}, {74, 27, 0}, {79, 27, 0}, {80, 27, 0},
    {99, 28, 0}, {100, 28, 0}, {103, 28, 0}, {104, 28, 0}, {85, 26, 0}, {86, 26, 0}, {91, 25, 0}, {87, 25, 0},
    {89, 25, 0}, {90, 25, 0}, {88, 25, 0},
};

// ---- state -------------------------------------------------------------------------------

struct Snapshot {
    MatchEvent e;        // this frame's top event
    // Replaced in PostStep, after the conditions have run, so a condition compares this frame's
    // event with an earlier one.
    MatchEvent l;        // the remembered event (kind 2 or more)
    // Becomes 1 at the first kick with parameters and stays 1 until ResetMemories; power then
    // holds the latest kick's value between kicks.
    int powerKnown;
    float power;
    // onPitch keeps its last live value during a replay or cutscene, so the ball's place in those
    // scenes does not count as leaving the pitch.
    int replay, cutscene, onPitch;
    Vector4 ball;
    // previousPossessionTeam is written by AudioDirector_ScanTriggers, not by Refresh, which
    // overwrites possessionTeam.
    int kickType, contactTeam, possessionTeam, previousPossessionTeam;
    int32_t clock;
    // shootoutKicks holds the count last seen for each team; shootoutChanged is 1 just in the
    // frame where that count differs.
    int shootoutKicks[2], shootoutChanged[2];
    // kickSetUp marks the frame in which a set piece begins, found by comparing with setPieceWas
    // from the frame before.
    int kickSetUp, setPieceWas;
};

// What has to outlast a frame. Conditions write most of these fields themselves, PostStep the ones
// that follow a shot, and ResetMemories clears them for a new match.
struct Memories {
    // inPlay drops to 0 in the frame the ball leaves the pitch and returns once it is back on;
    // CondLeavesPitch does both.
    int inPlay, replayWatch, replayPaused;
    int afterShot, possessionChangedAfterShot;
    int32_t lastKind1Time[2];
    int bookedTeam, bookedPlayer;
    int32_t bookedTime;
    // 0 before the lead that starts it, 1 after CondComebackStart, 2 once CondComebackAnswer has
    // held; 2 is final for the match.
    int comeback;
    // The lead flags can be set again after the score has been level, while the fired flags stay
    // set until the next reset.
    int leadsLateA, leadsLateB, firedHalf, firedFull, firedExtra;
    // C and D are set by a penalty event of team 1 and of team 0, E and F by a corner event of
    // team 0 and of team 1; CondFlag sets and clears them.
    int flagC, flagD, flagE, flagF;
    // Drawn once per reset, so the clock triggers do not come at the same second in each match.
    int clockOffset;
    // Clock time of the latest goal by a man with more than two, per team; -1 while there is none.
    int32_t repeatOffenderTime[2];
    int32_t saveTime[2];
    int extraTimeRule;
};

// An id of AUDIOTRIG_NONE marks an empty place. The parameter is the player slot of the event in
// the frame that pushed the trigger.
struct RingEntry {
    int id, parameter;
};

struct State {
    int active, paused, mode;
    int queueActive, triggersActive;
    Snapshot snap;
    Memories mem;
    RingEntry ring[AUDIODIR_RING];
    int readIndex, writeIndex;
    // lastTrigger is what the previous scan popped, possibly none; skip means that one repeat has
    // just been held back.
    int lastTrigger, skip;
    int queue[AUDIODIR_QUEUE];
};
// The queue and ring need their empty marks even before AudioDirector_Init, because a zeroed queue
// slot would read as sound key 0, which is a real sound.
State s = [] {
    State v = {};
    for (int &k : v.queue) k = AUDIODIR_QUEUE_EMPTY;
    for (RingEntry &e : v.ring) e = RingEntry{AUDIOTRIG_NONE, AUDIODIR_NO_PARAMETER};
    return v;
}();

// ---- snapshot ----------------------------------------------------------------------------

BallState *TheBall() { return MatchEntities_GetBall(); }

// Fills the snapshot from the match modules. Some fields are compared with their old value while
// being overwritten (shoot-out counts, set piece), so a second call in the same frame would lose
// those one-frame changes.
void Refresh()
{
    Snapshot &n = s.snap;
    ManRef man{-1, -1};
    const int kind = MatchStats_GetFrameEvent(&man);
    n.e = MatchEvent{man.team, man.slot, kind};
    BallState *ball = TheBall();
    // The power is taken in the frame of the kick and then kept, since an event that needs it can
    // come in a later frame.
    if (ball && Ball_WasJustKicked(ball)) {
        if (const KickParams *kick = MatchStats_GetLastKick()) {
            n.power = kick->power;
            n.powerKnown = 1;
        }
    }
    n.replay = Replay_IsActive() ? 1 : 0;
    n.cutscene = Cutscene_IsPlaying() ? 1 : 0;
    // Left alone during a replay or cutscene, so the value from live play survives until play is
    // back.
    if (!n.replay && !n.cutscene) n.onPitch = Ball_IsOnPitch() ? 1 : 0;
    n.ball = ball ? *Ball_GetPosition(ball) : Vector4{};
    n.kickType = BallContact_GetLastKickType();
    n.contactTeam = Possession_GetLastContactTeam(nullptr);
    n.possessionTeam = Possession_GetTeam();
    n.clock = MatchClock_GetSeconds();
    // Cleared first, so outside a running shoot-out no kick counts as just taken. The kick counts
    // themselves stay, which ShootoutOverFor depends on.
    n.shootoutChanged[0] = n.shootoutChanged[1] = 0;
    if (MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT && !Shootout_IsOver()) {
        for (int t = 0; t < 2; t++) {
            const int kicks = Shootout_GetKicksTaken(t);
            n.shootoutChanged[t] = kicks != n.shootoutKicks[t];
            n.shootoutKicks[t] = kicks;
        }
    }
    const int inProgress = SetPieceState_IsInProgress() ? 1 : 0;
    // Holds for one frame per set piece: progress now and none the frame before. setPieceWas has
    // to be updated after this line.
    n.kickSetUp = inProgress && !n.setPieceWas;
    n.setPieceWas = inProgress;
}

// ---- conditions --------------------------------------------------------------------------

struct Condition;
typedef int (*ConditionFn)(const Condition &c);
// One row of the condition table: the trigger, its test and the test's
// arguments (what they mean is the test's).
struct Condition {
    int id;
    ConditionFn test;
    // a and b are small selectors such as an event kind, a team or a mode. lo and hi are a range
    // for some tests and a flag, a rule mask or an event kind for others, so read a row together
    // with its test.
    int a, b;
    float lo, hi;
};

// Read-only on purpose: the few conditions that change the snapshot write through s.snap, which
// makes those places easy to find.
const Snapshot &N() { return s.snap; }
Memories &M() { return s.mem; }
int EKind(int kind) { return N().e.kind == kind; }
int ETeam(int kind, int team) { return N().e.kind == kind && N().e.team == team; }
int LTeam(int kind, int team) { return N().l.kind == kind && N().l.team == team; }
int Goals(int team) { return TeamStats_GetGoals(team); }
// The upper bound is excluded, so bands that share a limit do not overlap: a power of 18 raises
// trigger 8, not 7.
int InBand(float v, float lo, float hi) { return v >= lo && v < hi; }

// An event of kind a (of team b, or any team for -1); lo 1: only with no cutscene.
int CondEvent(const Condition &c)
{
    // In this test lo is a flag rather than a bound: kNoCutscene (1) turns the check on and kAny
    // (0) leaves it off.
    if (c.lo > 0.0f && N().cutscene) return 0;
    return c.b < 0 ? EKind(c.a) : ETeam(c.a, c.b);
}

// The last kick's power within lo..hi with an event of kind a.
int CondKickPower(const Condition &c)
{
    if (!N().powerKnown || N().cutscene || !EKind(c.a)) return 0;
    return InBand(N().power, c.lo, c.hi);
}

// The same with the power read again from the last kick.
int CondKickPowerReread(const Condition &c)
{
    if (!N().powerKnown || N().cutscene) return 0;
    // The new power goes into the snapshot whatever the event is, so the rows for triggers 28 and
    // 29, which follow this one in the table, test the reread value.
    if (const KickParams *kick = MatchStats_GetLastKick()) s.snap.power = kick->power;
    return EKind(c.a) && InBand(N().power, c.lo, c.hi);
}

// An on-ball option kick by the last man to touch the ball: a selects the
// planned-animation test, b clears the plan.
constexpr int kOptionPlainKick = 0, kOptionSpecial = 1, kOptionOtherVolley = 2;
int CondOptionKick(const Condition &c)
{
    BallState *ball = TheBall();
    // Just the frame of the kick counts, which keeps the trigger from holding on while the
    // animation runs.
    if (!ball || !Ball_WasJustKicked(ball)) return 0;
    Footballer *f = Possession_GetLastContact(nullptr, nullptr);
    if (!f) return 0;
    const Man *man = Footballer_GetMan(f);
    const AnimQueueEntry *anim = man ? Man_GetAnimState(man) : nullptr;
    // The man must still be playing an option animation, but the class that picks the trigger
    // comes from the planned animation, which is looked up separately.
    if (!anim || !OnBallEval_IsOptionAnim(anim->slot)) return 0;
    if (N().kickType == kKickTypeNoOption) return 0;
    const int planned = OnBallEval_GetPlannedAnim(f);
    const int cls = OnBallEval_GetAnimClass(planned);
    int ok = 0;
    // The three tests split the plans between them: classes 0 and 1 are plain, animation 798 of
    // class 2 is special, and the rest of class 2 is the other volley.
    if (c.a == kOptionPlainKick) ok = cls == kOptionClassKick || cls == kOptionClassLift;
    if (c.a == kOptionOtherVolley) ok = planned != kSpecialOptionAnim && cls == kOptionClassVolley;
    if (c.a == kOptionSpecial) ok = planned == kSpecialOptionAnim && cls == kOptionClassVolley;
    // Trigger 3 is the row that passes b as 1; triggers 5 and 6 leave the plan in place.
    if (ok && c.b) OnBallEval_ClearPlannedAnim(f);
    return ok;
}

int CondCue(const Condition &) { return ActionUpdate_GetCueFlag() ? 1 : 0; }

int CondGoalAfterKind14(const Condition &) { return EKind(MATCHEVENT_CONTROL_KEPT) && N().l.kind == kEventKind14; }

// A strong volley (remembered, team a) then an event of kind 4 of the team.
int CondVolleyThen4(const Condition &c)
{
    // The power is that of the latest kick, so another kick between the remembered event and this
    // one would be the one measured.
    return LTeam(MATCHEVENT_KICK_4, c.a) && N().powerKnown && N().power >= 28.0f && ETeam(kEventKind4, c.a);
}

// A shot or volley of team a remembered, in play, the ball off the pitch.
int CondShotOut(const Condition &c)
{
    // Holds in the frame the ball goes out because trigger 46, which clears inPlay, stands later
    // in the table. Moving that row ahead of this one would silence triggers 17 and 18.
    return (LTeam(MATCHEVENT_KICK_1_20, c.a) || LTeam(MATCHEVENT_KICK_4, c.a)) && M().inPlay && !N().onPitch;
}

// A shot of team a remembered, then the team's keeper keeps the ball.
int CondShotKept(const Condition &c)
{
    return LTeam(MATCHEVENT_KICK_1_20, c.a) && ETeam(MATCHEVENT_CONTROL_KEPT, c.a) && N().e.player == kKeeperSlot;
}

// A kind-17 event with (a 1) or without (a 0) an opponent within 2 m.
int CondMarked(const Condition &c)
{
    if (!EKind(MATCHEVENT_KICK_27)) return 0;
    const float d = MatchStats_GetNearestOpponent(ManRef{N().e.team, N().e.player}, nullptr);
    // The two rows divide the event between them: a distance of exactly 2 counts as unmarked, so
    // one of triggers 22 and 23 holds, not both.
    return c.a ? d < kNearOpponent : d >= kNearOpponent;
}

// Shot-miss areas: team a, contact team required when b, y in lo..hi and
// |z| within the row's band.
struct MissArea {
    float zLo, zHi;
};
// The rows give an index into kMissAreas. The first two areas go with heights up to 4.0 and the
// last two with heights up to 12.5, where the wider limits apply.
constexpr MissArea kMissNear = {kNoBound, kPostWidth}, kMissWideLow = {kPostWidth, kNearWide},
                   kMissHigh = {kNoBound, kNearWide}, kMissWideHigh = {kNearWide, kFarWide};
constexpr MissArea kMissAreas[] = {kMissNear, kMissWideLow, kMissHigh, kMissWideHigh};
int CondShotMiss(const Condition &c)
{
    // Undoes Miss(): Miss(1, 2) is 1 | 2 << 1 = 5, which gives back team 5 & 1 = 1 and area 5 >> 1
    // = 2.
    const int team = c.a & 1, area = c.a >> 1;
    // replayWatch is checked as well as replay because it is still 1 in the frame a replay ends:
    // trigger 65, which clears it, comes later in the table. As with CondShotOut, inPlay is still
    // 1 in the frame the ball goes out.
    if (!M().inPlay || N().onPitch || N().replay || M().replayWatch || N().cutscene) return 0;
    if (!TeamStats_IsShotKind(N().kickType)) return 0;
    const float x = N().ball.x;
    const int sign = MatchEntities_GetAttackSign(team);
    // The ball has to be past the goal line at the end the team attacks: with an attack sign of
    // -1, x = -53 passes and x = 53 does not.
    if (!(sign < 0 ? x < 0.0f : x > 0.0f) || !(std::fabs(x) > kGoalLine)) return 0;
    if (c.b && N().contactTeam != team) return 0;
    const float y = N().ball.y, z = std::fabs(N().ball.z);
    const MissArea &m = kMissAreas[area];
    // All four bounds are strict, so a ball exactly on a limit is in neither neighbour. For team
    // 0, y = 3.0 with |z| = 2.0 raises trigger 32 and y = 1.0 with |z| = 4.5 raises 33, while y =
    // 1.0 with |z| = 2.0 raises no miss.
    return y > c.lo && y < c.hi && z > m.zLo && z < m.zHi;
}

// The flag comes from PostStep of the frame before, so this holds one frame after possession
// changed, for the team that has the ball now.
int CondPossessionAfterShot(const Condition &c) { return M().possessionChangedAfterShot && N().possessionTeam == c.a; }

// The ball hit the stadium (a 0) or bounced with no cutscene (a 1): its
// speed or its upward speed within lo..hi.
constexpr int kHitStadium = 0, kHitGround = 1;
int CondBallHit(const Condition &c)
{
    BallState *ball = TheBall();
    if (!ball) return 0;
    // Readings under the lowest band raise nothing: a hit on the stadium below 0.2 or a bounce
    // below 0.1 stays silent.
    if (c.a == kHitStadium) return StadiumCollision_WasHit() && InBand(Ball_GetSpeed(ball), c.lo, c.hi);
    if (!Ball_HasBouncedThisFrame(ball) || N().cutscene) return 0;
    return InBand(Ball_GetVelocity(ball)->y, c.lo, c.hi);
}

// Keeps inPlay up to date besides testing it, so it has to run in each scanned frame and after the
// rows that read the flag (triggers 17, 18 and 32 to 39).
int CondLeavesPitch(const Condition &)
{
    // Nothing changes around a replay or cutscene, so a ball that goes out is still reported once
    // live play is back, if it is off the pitch then.
    if (M().replayWatch || M().replayPaused || N().replay || N().cutscene) return 0;
    if (N().onPitch) {
        M().inPlay = 1;
        return 0;
    }
    if (!M().inPlay) return 0;
    // Clearing the flag makes this a single report: it cannot hold again until the ball has been
    // on the pitch.
    M().inPlay = 0;
    return 1;
}

// A goal by team a while the remembered event is the other team's kind 13,
// within 10 s of frames of that event.
int CondGoalOnCounter(const Condition &c)
{
    if (!LTeam(MATCHEVENT_KICK_2_3, 1 - c.a) || !ETeam(MATCHEVENT_CONTROL_KEPT, c.a)) return 0;
    const int since = MatchStats_GetFramesSince(MATCHEVENT_KICK_2_3);
    // Turns the seconds into frames: at 50 ticks a second the event must be less than 500 frames
    // old. A negative count is refused.
    return since >= 0 && static_cast<float>(since) < kGoalMarkSeconds * FrameTiming_GetTicksPerSecond();
}

int CondBallInNet(const Condition &)
{
    BallState *ball = TheBall();
    return EKind(MATCHEVENT_BALL_IN_NET) && ball && Ball_GetSpeed(ball) >= kBallInNetSpeed;
}

// For rows whose trigger is never raised. They still take a place in the table, which callers
// address by position.
int CondNever(const Condition &) { return 0; }

// A challenge by team a without a foul: b 1 for a won challenge (outcome 3).
int CondChallenge(const Condition &c)
{
    if (!ChallengeReport_HasChallenge() || FoulReport_IsFoul()) return 0;
    Footballer *challenger = ChallengeReport_GetChallenger();
    if (!challenger || Footballer_GetTeam(challenger) != c.a) return 0;
    // The two forms are exact opposites, so a challenge without a foul raises one of them: trigger
    // 55 or 57 for team 0, 56 or 58 for team 1.
    return c.b ? ChallengeReport_GetOutcome() == kChallengeOutcomeWon : ChallengeReport_GetOutcome() != kChallengeOutcomeWon;
}

int OpensSave(int kind)
{
    for (int k : kSaveOpeners)
        if (k == kind) return 1;
    return 0;
}

// Keeper saves for team a (the opponents o shot).
int CondKeeperSave(const Condition &c)
{
    if (!N().powerKnown) return 0;
    const int t = c.a, o = 1 - c.a;
    int result = 0;
    // The first way to a save: an opening event by the opponents is remembered and more than 10 s
    // have passed since the last one. After a save at 100 s the next can count from 111 s.
    if (OpensSave(N().l.kind) && N().l.team == o && N().clock - M().saveTime[t] > kSaveSpacing) {
        if ((ETeam(MATCHEVENT_CONTROL_KEPT, t) && N().e.player == kKeeperSlot) ||
            (ETeam(MATCHEVENT_KEEPER_WINS_BALL, o) && N().e.player == kKeeperSlot))
            result = 1;
        // The ball striking the keeper's body counts too, without any event in this frame.
        if (MenCollision_GetBallHitState() == 1) {
            const ManRef hit = MenCollision_GetBallHitMan();
            if (hit.team == t && hit.slot == kKeeperSlot) result = 1;
        }
        if (result) M().saveTime[t] = N().clock;
    }
    // The second way: after a remembered KICK_19 of the opponents, events other than these three
    // count as a save. It neither checks nor renews the 10 s spacing.
    if (N().l.kind == MATCHEVENT_KICK_19 && N().l.team == o) {
        const int k = N().e.kind;
        if (k != MATCHEVENT_NONE && k != MATCHEVENT_BALL_IN_PLAY && k != MATCHEVENT_GOAL) result = 1;
        if (MenCollision_GetBallHitState() == 1) {
            // Forgets the kick so that the same contact is not counted again next frame. Rows
            // later in this scan also see the remembered event as gone.
            s.snap.l.kind = MATCHEVENT_NONE;
            result = 1;
        }
    }
    return result;
}

// Watching a replay: a picks the transition.
constexpr int kWatchStarts = 0, kWatchEnds = 1, kWatchPauses = 2, kWatchResumes = 3;
// A small state machine on replayWatch and replayPaused, where each transition is its own row and
// changes the state when it holds. The rows run in the order start, end, pause, resume, so a
// replay that opens paused can start and pause in one frame.
int CondReplayWatch(const Condition &c)
{
    Memories &m = M();
    switch (c.a) {
    case kWatchStarts:
        if (m.replayWatch || !N().replay) return 0;
        m.replayWatch = 1;
        m.replayPaused = 0;
        return 1;
    case kWatchEnds:
        if (!m.replayWatch || N().replay) return 0;
        // Both flags go down together, so a replay left while paused ends without a resume
        // trigger.
        m.replayWatch = m.replayPaused = 0;
        return 1;
    case kWatchPauses:
        if (!m.replayWatch || !UserReplay_IsPaused() || m.replayPaused) return 0;
        m.replayPaused = 1;
        return 1;
    case kWatchResumes:
        if (!m.replayWatch || UserReplay_IsPaused() || !m.replayPaused) return 0;
        m.replayPaused = 0;
        return 1;
    default: return 0;
    }
}

// A referee decision: a the code, b the awarded team (-1: the code this
// frame), lo the extra-time rule mask (0: any).
int RuleMask(int rule) { return 1 << rule; }
int CondDecision(const Condition &c)
{
    // With a team given, lo and hi are not looked at; the rule mask and the clearing below apply
    // to rows for any team.
    if (c.b >= 0) return RefDecision_GetCode() == c.a && RefDecision_GetAwardedTeam() == c.b;
    if (!RefDecision_IsCode(c.a)) return 0;
    const int mask = static_cast<int>(c.lo);
    if (mask && !(mask & RuleMask(M().extraTimeRule))) return 0;
    // Trigger 90 is the row that asks for this, so the counts start from 0 for the shoot-out that
    // follows.
    if (c.hi > 0.0f) s.snap.shootoutKicks[0] = s.snap.shootoutKicks[1] = 0;
    return 1;
}

// A booking of team a: remembered.
int CondBooking(const Condition &c)
{
    if (!ETeam(MATCHEVENT_BOOKING, c.a)) return 0;
    // One booking is remembered for the whole match, so a newer one of either team replaces it.
    // CondBookedScores reads it.
    M().bookedTeam = c.a;
    M().bookedPlayer = N().e.player;
    M().bookedTime = N().clock;
    return 1;
}

// A goal of team a; a third goal by the same man starts the repeat window.
int CondGoal(const Condition &c)
{
    if (!ETeam(MATCHEVENT_GOAL, c.a)) return 0;
    // The count has to be above 2, so the third goal starts the window and a fourth starts it
    // again. CondRepeatScorer reads the time.
    if (MatchStats_GetCount(c.a, N().e.player, MATCHEVENT_GOAL) > kLateRepeat) M().repeatOffenderTime[c.a] = N().clock;
    return 1;
}

// True for a single frame: once the shoot-out is over Refresh leaves the last counts standing, and
// PostStep sets them to 0 at the end of that same frame.
int ShootoutOverFor(int team) { return N().shootoutKicks[team] > 0 && Shootout_IsOver(); }

int CondShootoutOver(const Condition &) { return ShootoutOverFor(0) || RefDecision_IsCode(kDecisionMatchOver); }

// Full time by the score: a 0 team 0 ahead, 1 team 1 ahead, 2 level.
constexpr int kAhead0 = 0, kAhead1 = 1, kLevel = 2;
int ScoreIs(int which)
{
    const int g0 = Goals(0), g1 = Goals(1);
    return which == kAhead0 ? g1 < g0 : which == kAhead1 ? g0 < g1 : g0 == g1;
}
int CondFullTimeScore(const Condition &c) { return RefDecision_IsCode(kDecisionPeriodEnd) && ScoreIs(c.a); }

// The match over with team a winning (by goals or in the shoot-out), or
// level (a 2).
int CondMatchOverWinner(const Condition &c)
{
    if (c.a == kLevel) return RefDecision_IsCode(kDecisionMatchOver) && ScoreIs(kLevel);
    if (RefDecision_IsCode(kDecisionMatchOver) && ScoreIs(c.a)) return 1;
    const int loser = 1 - c.a;
    // With goals at 1-1 and the shoot-out at 5-4, the score test fails for team 0 but this one
    // holds in the frame the shoot-out is over.
    return ShootoutOverFor(c.a) && TeamStats_GetShootoutGoals(loser) < TeamStats_GetShootoutGoals(c.a);
}

// A corner of team a within 10 s of the team's last ball-in-play event.
int CondQuickCorner(const Condition &c)
{
    // The ball-in-play time is written in PostStep, so it belongs to an earlier frame. An age of 9
    // s passes and 10 s does not. The plain corner triggers 99 and 100 hold for the same event.
    return ETeam(MATCHEVENT_CORNER, c.a) && N().clock - M().lastKind1Time[c.a] < kCornerWindow;
}

// A goal-keeping event by the man held in statistics record a.
int CondRecordMan(const Condition &c)
{
    // Starts at -1 so that a record nobody holds cannot match a man.
    int team = -1, slot = -1;
    MatchStats_GetRecord(c.a, &team, &slot);
    return EKind(MATCHEVENT_CONTROL_KEPT) && team >= 0 && N().e.team == team && N().e.player == slot;
}

int CondBookedScores(const Condition &c)
{
    // Team and player must both match, because slots are counted within a team.
    return ETeam(MATCHEVENT_CONTROL_KEPT, c.a) && M().bookedTeam == c.a && M().bookedPlayer == N().e.player &&
           N().clock - M().bookedTime < kBookingWindow;
}

int CondComebackStart(const Condition &)
{
    if (M().comeback > 1 || !ETeam(MATCHEVENT_CONTROL_KEPT, 0) || !LTeam(MATCHEVENT_KICK_1_20, 0)) return 0;
    // The lead must be above 2, so 3-0 passes and 3-1 does not. While the state is 1 this may hold
    // again at a larger lead.
    if (Goals(0) - Goals(1) <= kComebackLead) return 0;
    M().comeback = 1;
    return 1;
}

int CondComebackAnswer(const Condition &)
{
    if (M().comeback != 1 || !ETeam(MATCHEVENT_CONTROL_KEPT, 1)) return 0;
    M().comeback = 2;
    return 1;
}

int *LeadFlag(int team) { return team == 0 ? &M().leadsLateA : &M().leadsLateB; }

int CondLeadsLate(const Condition &c)
{
    int *flag = LeadFlag(c.a);
    // With full time at 5400 s the window opens at 5101 s. The flag keeps a held lead from being
    // reported each frame.
    if (MatchClock_GetFullTimeSeconds() - N().clock >= kLateWindow || *flag) return 0;
    // A lead of exactly one goal is needed. If it grows afterwards, the flag stays set until the
    // score is level.
    if (Goals(c.a) - Goals(1 - c.a) != 1) return 0;
    *flag = 1;
    return 1;
}

int CondLeadLost(const Condition &c)
{
    int *flag = LeadFlag(c.a);
    if (!*flag || !ScoreIs(kLevel)) return 0;
    *flag = 0;
    return 1;
}

// Once-a-match clock triggers: a 0 half time, 1 full time, 2 end of extra time.
constexpr int kClockHalf = 0, kClockFull = 1, kClockExtra = 2;
int CondClockOnce(const Condition &c)
{
    Memories &m = M();
    const int32_t clock = N().clock;
    switch (c.a) {
    case kClockHalf:
        // With half time at 2700 s and an offset of 40 this fires from 2661 s; the second test
        // keeps it out of everything after the first half.
        if (m.firedHalf || !(MatchClock_GetHalfTimeSeconds() - clock < m.clockOffset && clock < kFirstHalfEnd)) return 0;
        m.firedHalf = 1;
        return 1;
    case kClockFull:
        // The offset works the other way here: with full time at 5400 s and an offset of 40 the
        // distance must be under 260 s, so it fires from 5141 s.
        if (m.firedFull || !(MatchClock_GetFullTimeSeconds() - clock < kLateWindow - m.clockOffset)) return 0;
        m.firedFull = 1;
        return 1;
    case kClockExtra:
        if (m.firedExtra || MatchPhase_GetPeriod() != MATCHPERIOD_EXTRA_SECOND_HALF) return 0;
        // Same window, moved by 1800 s: with full time at 5400 s and an offset of 40 it fires from
        // 6941 s.
        if (!(MatchClock_GetFullTimeSeconds() - clock + kExtraTimeShift < kLateWindow - m.clockOffset)) return 0;
        m.firedExtra = 1;
        return 1;
    default: return 0;
    }
}

// Set-and-clear flags: a the flag (0 C, 1 D, 2 E, 3 F), b 1 to set on an
// event of kind lo by team hi, 0 to clear on an event of kind lo.
int *Flag(int which)
{
    Memories &m = M();
    return which == 0 ? &m.flagC : which == 1 ? &m.flagD : which == 2 ? &m.flagE : &m.flagF;
}
int CondFlag(const Condition &c)
{
    int *flag = Flag(c.a);
    // The table stores the kind and the team as floats; both are small whole numbers, so the casts
    // are exact.
    const int kind = static_cast<int>(c.lo), team = static_cast<int>(c.hi);
    if (c.b) {
        if (*flag || !ETeam(kind, team)) return 0;
        *flag = 1;
        return 1;
    }
    // Clearing accepts the event from either team, so hi has no meaning in the rows with b 0.
    if (!*flag || !EKind(kind)) return 0;
    *flag = 0;
    return 1;
}

int CondKickSetUp(const Condition &c) { return N().kickSetUp && Shootout_GetKickingTeam() == c.a; }

// Team a's shoot-out kick just taken: scored (b 1) or not (b 0).
int CondShootoutKick(const Condition &c)
{
    const int kicks = N().shootoutKicks[c.a];
    // A count that changed to 0 is no kick, and without this test the index below would be -1.
    if (!N().shootoutChanged[c.a] || kicks <= 0) return 0;
    // Kicks are numbered from 0, so the one just taken is at the count minus one: after the fifth
    // kick, index 4.
    const int scored = Shootout_IsKickScored(c.a, kicks - 1) ? 1 : 0;
    return scored == c.b;
}

int CondRepeatScorer(const Condition &c)
{
    if (!ETeam(MATCHEVENT_CONTROL_KEPT, c.a)) return 0;
    if (MatchStats_GetCount(c.a, N().e.player, MATCHEVENT_GOAL) <= kLateRepeat) return 0;
    // -1 means that nobody on the team has reached a third goal yet, and must not be read as a
    // time.
    const int32_t since = M().repeatOffenderTime[c.a];
    return since >= 0 && N().clock - since < kBookingWindow;
}

constexpr float kAny = 0.0f, kNoCutscene = 1.0f;
constexpr int kAnyTeam = -1;
// Packs both numbers into the row's a: the team in the lowest bit, the area above it. CondShotMiss
// unpacks it.
constexpr int Miss(int team, int area) { return team | area << 1; }
constexpr float kRule1 = 1 << kExtraRule1, kRule2 = 1 << kExtraRule2, kRule4 = 1 << kExtraRule4;
constexpr float kClearsShootout = 1.0f;

// The conditions in the order they are evaluated (the order of the pushes
// within a frame).
const Condition kConditions[AUDIODIR_CONDITIONS] = {
    {3, CondOptionKick, kOptionPlainKick, 1, 0, 0},
    {4, CondEvent, kEventKind4, kAnyTeam, kAny, 0},
    {5, CondOptionKick, kOptionOtherVolley, 0, 0, 0},
    {6, CondOptionKick, kOptionSpecial, 0, 0, 0},
    {7, CondKickPower, MATCHEVENT_KICK_1_20, 0, 0.0f, 18.0f},
    {8, CondKickPower, MATCHEVENT_KICK_1_20, 0, 18.0f, 28.0f},
    {9, CondKickPower, MATCHEVENT_KICK_1_20, 0, 28.0f, 100.0f},
    {10, CondEvent, MATCHEVENT_KICK_2_3, kAnyTeam, kNoCutscene, 0},
    {11, CondKickPower, MATCHEVENT_KICK_4, 0, 0.0f, 25.0f},
    {12, CondKickPower, MATCHEVENT_KICK_4, 0, 25.0f, 100.0f},
    {13, CondCue, 0, 0, 0, 0},
    {14, CondGoalAfterKind14, 0, 0, 0, 0},
    {15, CondVolleyThen4, 0, 0, 0, 0},
    {16, CondVolleyThen4, 1, 0, 0, 0},
    {17, CondShotOut, 0, 0, 0, 0},
    {18, CondShotOut, 1, 0, 0, 0},
    {19, CondShotKept, 0, 0, 0, 0},
    {20, CondShotKept, 1, 0, 0, 0},
    {21, CondEvent, kEventKind16, kAnyTeam, kAny, 0},
    {22, CondMarked, 0, 0, 0, 0},
    {23, CondMarked, 1, 0, 0, 0},
    {24, CondEvent, MATCHEVENT_KICK_22, kAnyTeam, kAny, 0},
    {25, CondEvent, MATCHEVENT_CROSS, kAnyTeam, kAny, 0},
    {26, CondEvent, kEventKind20, kAnyTeam, kAny, 0},
    {27, CondKickPowerReread, MATCHEVENT_KICK_12, 0, 0.0f, 20.0f},
    {28, CondKickPower, MATCHEVENT_KICK_12, 0, 20.0f, 35.0f},
    {29, CondKickPower, MATCHEVENT_KICK_12, 0, 35.0f, 100.0f},
    {30, CondEvent, MATCHEVENT_KICK_13, kAnyTeam, kAny, 0},
    {31, CondEvent, MATCHEVENT_KICK_19, kAnyTeam, kAny, 0},
    {32, CondShotMiss, Miss(0, 0), 0, kBarHeight, kLowMissTop},
    {33, CondShotMiss, Miss(0, 1), 0, kNoBound, kLowMissTop},
    {34, CondShotMiss, Miss(1, 0), 0, kBarHeight, kLowMissTop},
    {35, CondShotMiss, Miss(1, 1), 0, kNoBound, kLowMissTop},
    {36, CondShotMiss, Miss(0, 2), 1, kLowMissTop, kHighMissTop},
    {37, CondShotMiss, Miss(0, 3), 1, kNoBound, kHighMissTop},
    {38, CondShotMiss, Miss(1, 2), 1, kLowMissTop, kHighMissTop},
    {39, CondShotMiss, Miss(1, 3), 1, kNoBound, kHighMissTop},
    {40, CondPossessionAfterShot, 0, 0, 0, 0},
    {41, CondPossessionAfterShot, 1, 0, 0, 0},
    {2, CondEvent, MATCHEVENT_CONTROL_KEPT, kAnyTeam, kAny, 0},
    {42, CondBallHit, kHitStadium, 0, 0.2f, 0.4f},
    {43, CondBallHit, kHitStadium, 0, 0.4f, 100.0f},
    {44, CondBallHit, kHitGround, 0, 0.1f, 0.25f},
    {45, CondBallHit, kHitGround, 0, 0.25f, 100.0f},
    {46, CondLeavesPitch, 0, 0, 0, 0},
    {47, CondEvent, MATCHEVENT_KICK_18, kAnyTeam, kAny, 0},
    {48, CondEvent, kEventKind28, kAnyTeam, kNoCutscene, 0},
    {49, CondGoalOnCounter, 0, 0, 0, 0},
    {50, CondGoalOnCounter, 1, 0, 0, 0},
    {107, CondEvent, MATCHEVENT_THROW_IN, kAnyTeam, kAny, 0},
    {108, CondDecision, kDecisionGoldenGoal, kAnyTeam, 0, 0},
    {51, CondEvent, MATCHEVENT_HIT_POST, kAnyTeam, kAny, 0},
    {52, CondEvent, MATCHEVENT_HIT_BAR, kAnyTeam, kAny, 0},
    {53, CondBallInNet, 0, 0, 0, 0},
    {54, CondNever, 0, 0, 0, 0},
    {55, CondChallenge, 0, 0, 0, 0},
    {56, CondChallenge, 1, 0, 0, 0},
    {57, CondChallenge, 0, 1, 0, 0},
    {58, CondChallenge, 1, 1, 0, 0},
    {59, CondEvent, MATCHEVENT_KICK_26, kAnyTeam, kAny, 0},
    {60, CondKeeperSave, 0, 0, 0, 0},
    {61, CondKeeperSave, 1, 0, 0, 0},
    {62, CondNever, 0, 0, 0, 0},
    {63, CondNever, 0, 0, 0, 0},
    {64, CondReplayWatch, kWatchStarts, 0, 0, 0},
    {65, CondReplayWatch, kWatchEnds, 0, 0, 0},
    {66, CondReplayWatch, kWatchPauses, 0, 0, 0},
    {67, CondReplayWatch, kWatchResumes, 0, 0, 0},
    {68, CondEvent, MATCHEVENT_CUTSCENE, kAnyTeam, kAny, 0},
    {69, CondEvent, kEventKind55, kAnyTeam, kAny, 0},
    {70, CondEvent, kEventKind56, kAnyTeam, kAny, 0},
    {71, CondEvent, MATCHEVENT_OFFSIDE, 0, kAny, 0},
    {72, CondEvent, MATCHEVENT_OFFSIDE, 1, kAny, 0},
    {73, CondDecision, kDecisionFreeKickAwarded, 0, 0, 0},
    {74, CondDecision, kDecisionFreeKickAwarded, 1, 0, 0},
    {75, CondBooking, 0, 0, 0, 0},
    {76, CondBooking, 1, 0, 0, 0},
    {77, CondEvent, MATCHEVENT_SENDING_OFF, 0, kAny, 0},
    {78, CondEvent, MATCHEVENT_SENDING_OFF, 1, kAny, 0},
    {79, CondDecision, kDecisionPenaltyAwarded, 1, 0, 0},
    {80, CondDecision, kDecisionPenaltyAwarded, 0, 0, 0},
    {81, CondEvent, MATCHEVENT_OWN_GOAL, 1, kAny, 0},
    {82, CondEvent, MATCHEVENT_OWN_GOAL, 0, kAny, 0},
    {83, CondGoal, 0, 0, 0, 0},
    {84, CondGoal, 1, 0, 0, 0},
    {85, CondDecision, kDecisionPeriodEnd, kAnyTeam, 0, 0},
    {86, CondDecision, kDecisionExtraSecondHalf, kAnyTeam, 0, 0},
    {91, CondShootoutOver, 0, 0, 0, 0},
    {87, CondDecision, kDecisionExtraTimeNext, kAnyTeam, kRule1, 0},
    {88, CondDecision, kDecisionExtraTimeNext, kAnyTeam, kRule2, 0},
    {89, CondDecision, kDecisionShootoutNext, kAnyTeam, kRule4, 0},
    {90, CondDecision, kDecisionShootoutNext, kAnyTeam, kRule1 + kRule2, kClearsShootout},
    {92, CondFullTimeScore, kAhead0, 0, 0, 0},
    {93, CondFullTimeScore, kAhead1, 0, 0, 0},
    {94, CondFullTimeScore, kLevel, 0, 0, 0},
    {95, CondMatchOverWinner, kAhead0, 0, 0, 0},
    {96, CondMatchOverWinner, kAhead1, 0, 0, 0},
    {97, CondMatchOverWinner, kLevel, 0, 0, 0},
    {98, CondEvent, MATCHEVENT_KICKOFF_AFTER_GOAL, kAnyTeam, kAny, 0},
    {99, CondEvent, MATCHEVENT_CORNER, 0, kAny, 0},
    {100, CondEvent, MATCHEVENT_CORNER, 1, kAny, 0},
    {101, CondQuickCorner, 0, 0, 0, 0},
    {102, CondQuickCorner, 1, 0, 0, 0},
    {103, CondEvent, MATCHEVENT_FREE_KICK, 0, kAny, 0},
    {104, CondEvent, MATCHEVENT_FREE_KICK, 1, kAny, 0},
    {105, CondEvent, MATCHEVENT_KICK_22, 0, kAny, 0},
    {106, CondEvent, MATCHEVENT_KICK_22, 1, kAny, 0},
    {109, CondRecordMan, PLAYEREVENT_OFFENDER, 0, 0, 0},
    {110, CondRecordMan, PLAYEREVENT_FOULED, 0, 0, 0},
    {111, CondRecordMan, PLAYEREVENT_SUB_ON, 0, 0, 0},
    {112, CondRecordMan, PLAYEREVENT_INJURED, 0, 0, 0},
    {113, CondRecordMan, kPlayerRecord5, 0, 0, 0},
    {114, CondRecordMan, PLAYEREVENT_OFFENDER_2, 0, 0, 0},
    {115, CondBookedScores, 0, 0, 0, 0},
    {116, CondBookedScores, 1, 0, 0, 0},
    {117, CondComebackStart, 0, 0, 0, 0},
    {118, CondComebackAnswer, 0, 0, 0, 0},
    {119, CondLeadsLate, 0, 0, 0, 0},
    {120, CondLeadsLate, 1, 0, 0, 0},
    {121, CondLeadLost, 0, 0, 0, 0},
    {122, CondLeadLost, 1, 0, 0, 0},
    {123, CondClockOnce, kClockHalf, 0, 0, 0},
    {124, CondClockOnce, kClockFull, 0, 0, 0},
    {125, CondClockOnce, kClockExtra, 0, 0, 0},
    {126, CondFlag, 0, 1, MATCHEVENT_PENALTY, 1},
    {127, CondFlag, 1, 1, MATCHEVENT_PENALTY, 0},
    {128, CondFlag, 0, 0, MATCHEVENT_KICK_19, 0},
    {129, CondFlag, 1, 0, MATCHEVENT_KICK_19, 0},
    {130, CondKickSetUp, 0, 0, 0, 0},
    {131, CondKickSetUp, 1, 0, 0, 0},
    {132, CondShootoutKick, 0, 1, 0, 0},
    {133, CondShootoutKick, 1, 1, 0, 0},
    {134, CondShootoutKick, 0, 0, 0, 0},
    {135, CondShootoutKick, 1, 0, 0, 0},
    {136, CondFlag, 2, 1, MATCHEVENT_CORNER, 0},
    {137, CondFlag, 3, 1, MATCHEVENT_CORNER, 1},
    {138, CondFlag, 2, 0, MATCHEVENT_CONTROL_KEPT, 0},
    {139, CondFlag, 3, 0, MATCHEVENT_CONTROL_KEPT, 0},
    {140, CondRepeatScorer, 0, 0, 0, 0},
    {141, CondRepeatScorer, 1, 0, 0, 0},
};

// Starts the memories and the snapshot afresh for a match. The random draw moves the shared
// generator on by one, which matters wherever a seeded run must repeat.
void ResetMemories()
{
    Memories &m = s.mem;
    m = Memories{};
    m.inPlay = 1;
    m.bookedTeam = m.bookedPlayer = -1;
    m.clockOffset = CRand_Next() % AUDIODIR_CLOCK_OFFSET_RANGE;
    m.repeatOffenderTime[0] = m.repeatOffenderTime[1] = -1;
    // Read once here, so a rule that changes during the match is not noticed until the next reset.
    m.extraTimeRule = Competition_GetExtraTimeRule();
    Snapshot &n = s.snap;
    n = Snapshot{};
    // Team and slot are -1 because 0 is a real team and the keeper's slot, and a zeroed event
    // could match a condition.
    n.e = n.l = MatchEvent{-1, -1, MATCHEVENT_NONE};
    // The first frame compares with the possession as the match starts.
    n.possessionTeam = n.previousPossessionTeam = Possession_GetTeam();
}

void ClearRing()
{
    for (RingEntry &e : s.ring) e = RingEntry{AUDIOTRIG_NONE, AUDIODIR_NO_PARAMETER};
    s.readIndex = s.writeIndex = 0;
    s.lastTrigger = AUDIOTRIG_NONE;
    s.skip = 0;
}

int IsShotTrigger(int id)
{
    return id == AUDIOTRIG_SHOT_LOW || id == AUDIOTRIG_SHOT_MID || id == AUDIOTRIG_SHOT_HIGH || id == AUDIOTRIG_LONG_KICK ||
           id == AUDIOTRIG_VOLLEY_LOW || id == AUDIOTRIG_VOLLEY_HIGH;
}

// Carries the frame over to the next one: it must run after all conditions, which rely on the old
// memories. The trigger passed in is the popped one, which may have been pushed some frames ago.
void PostStep(int taken)
{
    Snapshot &n = s.snap;
    Memories &m = s.mem;
    if (n.e.kind == MATCHEVENT_BALL_IN_PLAY && (n.e.team == 0 || n.e.team == 1)) m.lastKind1Time[n.e.team] = n.clock;
    if (n.e.kind >= MATCHEVENT_CONTROL_KEPT) n.l = n.e;
    // Bounces do not end the wait after a shot, but another popped trigger does; a new shot sets
    // it again on the next line.
    if (taken != AUDIOTRIG_NONE && taken != AUDIOTRIG_BOUNCE_SOFT && taken != AUDIOTRIG_BOUNCE_HARD) m.afterShot = 0;
    if (IsShotTrigger(taken)) m.afterShot = 1;
    // Example: a shot is popped in frame 10 and possession passes from team 0 to team 1 in frame
    // 14. The flag is set at the end of 14, trigger 41 holds in frame 15, and the end of 15 clears
    // it.
    if (m.afterShot && n.possessionTeam != n.previousPossessionTeam) {
        m.possessionChangedAfterShot = 1;
        m.afterShot = 0;
    } else {
        m.possessionChangedAfterShot = 0;
    }
    if (Shootout_IsOver()) n.shootoutKicks[0] = n.shootoutKicks[1] = 0;
}

int TripleKey(int key)
{
    for (int k : kTripleKeys)
        if (k == key) return 1;
    return 0;
}

} // namespace

// ---- lifecycle ---------------------------------------------------------------------------

void AudioDirector_Init(int mode)
{
    // Silences what is still sounding and empties the queue and ring before the crowd and the
    // memories are set up, so nothing from an earlier match carries over.
    s.active = 1;
    s.paused = 0;
    s.mode = mode;
    Audio_StopAllChannels();
    Audio_RefreshStreamVolumes();
    Audio_StopAllVoices();
    AudioDirector_ClearQueue();
    s.queueActive = 1;
    s.triggersActive = 1;
    ClearRing();
    if (mode != AUDIODIR_MODE_REACTIONS_ONLY) CrowdAtmosphere_Init();
    ResetMemories();
    MatchFacts_Init();
}

void AudioDirector_DeInit()
{
    if (s.active) {
        // File requests still under way are waited for before the crowd and the match facts are
        // closed.
        File_WaitAllAsync(0);
        s.queueActive = 0;
        s.triggersActive = 0;
        if (s.mode != AUDIODIR_MODE_REACTIONS_ONLY) CrowdAtmosphere_DeInit();
        MatchFacts_Close();
        Audio_StopAllChannels();
        // A match left while paused would otherwise leave the module clock stopped for whatever
        // plays next.
        Audio_ResumeClock();
        s.active = 0;
        s.paused = 0;
    }
    // Outside the test on purpose: the voices are stopped even when the director is not active.
    Audio_StopAllVoices();
}

void AudioDirector_Update(int on)
{
    // The pause flag is not looked at here, so a caller that wants no triggers during a pause has
    // to pass 0.
    if (!s.active || !on) return;
    int trigger = AUDIOTRIG_NONE, parameter = AUDIODIR_NO_PARAMETER;
    AudioDirector_ScanTriggers(&trigger, &parameter);
    AudioDirector_PlayReactions(trigger);
    // Called in quiet frames too, with AUDIOTRIG_NONE, so the crowd gets one call per update.
    if (s.mode != AUDIODIR_MODE_REACTIONS_ONLY) CrowdAtmosphere_OnTrigger(trigger, parameter);
    // Comes after the reactions are queued, so a trigger's sounds start in the frame it is popped.
    AudioDirector_PlayQueue(s.mode);
}

void AudioDirector_Pause()
{
    if (!s.active) return;
    if (s.mode != AUDIODIR_MODE_REACTIONS_ONLY) CrowdAtmosphere_Pause();
    Audio_PauseClock();
    Audio_PauseStreams();
    s.paused = 1;
}

void AudioDirector_Resume()
{
    if (!s.active) return;
    Audio_ResumeClock();
    Audio_ResumeStreams();
    s.paused = 0;
}

void AudioDirector_SetMode(int mode)
{
    if (!s.active || mode < AUDIODIR_MODE_CROWD_FROZEN || mode > AUDIODIR_MODE_FULL) return;
    s.mode = mode;
    // Entering the frozen mode sets the mood; leaving it for another mode does not set one here.
    if (mode == AUDIODIR_MODE_CROWD_FROZEN) CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_FROZEN);
}

int AudioDirector_GetMode() { return s.mode; }
int AudioDirector_IsActive() { return s.active; }
int AudioDirector_IsPaused() { return s.active && s.paused; }

void AudioDirector_SetPresentationValue(int value) { MatchFacts_SetPresentationValue(value); }
int AudioDirector_IsPresentationBusy()
{
    const int v = MatchFacts_GetPresentationValue();
    return v == 1 || v == 2 ? 1 : 0;
}

void AudioDirector_RenderHook() {}
void AudioDirector_FrameHook() {}

// Goes straight to the crowd's mood; the director's own mode is not changed.
void Commentary_SetMode(int mode) { CrowdAtmosphere_SetMood(mode); }

// ---- trigger machinery -------------------------------------------------------------------

void AudioDirector_RefreshSnapshot() { Refresh(); }

// Runs one row against the current snapshot without pushing its trigger. The test's effects are
// real, so a call here can use up a once-only condition before the next scan.
int AudioDirector_EvaluateCondition(int position)
{
    if (position < 0 || position >= AUDIODIR_CONDITIONS) return 0;
    const Condition &c = kConditions[position];
    return c.test(c) ? 1 : 0;
}

int AudioDirector_GetConditionTrigger(int position)
{
    return position >= 0 && position < AUDIODIR_CONDITIONS ? kConditions[position].id : AUDIOTRIG_NONE;
}

int AudioDirector_NextIndex(int index) { return index >= AUDIODIR_RING - 1 ? 0 : index + 1; }

int AudioDirector_CountTriggers()
{
    int n = 0;
    for (const RingEntry &e : s.ring)
        if (e.id != AUDIOTRIG_NONE) n++;
    return n;
}

// Returns 0 and drops the trigger when the ring is full; triggers already waiting are not
// overwritten.
int AudioDirector_PushTrigger(int id, int parameter)
{
    if (AudioDirector_CountTriggers() >= AUDIODIR_RING || s.ring[s.writeIndex].id != AUDIOTRIG_NONE) return 0;
    s.ring[s.writeIndex] = RingEntry{id, parameter};
    s.writeIndex = AudioDirector_NextIndex(s.writeIndex);
    return 1;
}

void AudioDirector_PopTrigger(int *outParameter, int *outId)
{
    RingEntry &e = s.ring[s.readIndex];
    int id = AUDIOTRIG_NONE, parameter = AUDIODIR_NO_PARAMETER;
    // The oldest trigger comes out first. On an empty ring the read index stays where it is, so it
    // still meets the next trigger written.
    if (e.id != AUDIOTRIG_NONE) {
        id = e.id;
        parameter = e.parameter;
        e = RingEntry{AUDIOTRIG_NONE, AUDIODIR_NO_PARAMETER};
        s.readIndex = AudioDirector_NextIndex(s.readIndex);
    }
    if (outParameter) *outParameter = parameter;
    if (outId) *outId = id;
}

// Returns 1 when the trigger may be pushed. A trigger equal to the last popped one is held back
// once, and the next condition that holds, whatever its id, is then let through.
int AudioDirector_UpdateSkip(int id)
{
    if (s.skip) {
        s.skip = 0;
        return 1;
    }
    // For a condition that holds alone in four frames: pushed in the first, held back in the
    // second, pushed in the third by the skip flag, held back in the fourth. The empty pop in the
    // second frame also resets lastTrigger.
    if (id == s.lastTrigger) {
        s.skip = 1;
        return 0;
    }
    return 1;
}

void AudioDirector_ScanTriggers(int *outTrigger, int *outParameter)
{
    // Has to be saved before Refresh overwrites it; PostStep compares the two to see a change of
    // possession.
    const int previous = s.snap.possessionTeam;
    Refresh();
    s.snap.previousPossessionTeam = previous;
    // The loop does not stop at the first hit or at a full ring, because the later tests still
    // have memories to keep up to date.
    for (const Condition &c : kConditions) {
        if (!c.test(c)) continue;
        // The parameter is the player of this frame's event even for conditions that do not look
        // at the event, and may then be -1.
        if (AudioDirector_UpdateSkip(c.id)) AudioDirector_PushTrigger(c.id, s.snap.e.player);
    }
    int id = AUDIOTRIG_NONE, parameter = AUDIODIR_NO_PARAMETER;
    // One trigger leaves per scan: if three are pushed into an empty ring in one frame, the other
    // two come out in the next two frames, ahead of anything pushed later.
    AudioDirector_PopTrigger(&parameter, &id);
    PostStep(id);
    s.lastTrigger = id;
    if (outTrigger) *outTrigger = id;
    if (outParameter) *outParameter = parameter;
}

int AudioDirector_GetLastTrigger() { return s.lastTrigger; }
int AudioDirector_GetSkipFlag() { return s.skip; }

// ---- reactions ---------------------------------------------------------------------------

void AudioDirector_PlayReactions(int trigger)
{
    if (trigger < 1 || trigger > AUDIODIR_LAST_TRIGGER) return;
    // The loop goes on after a match, so a trigger with several rows queues one sound for each.
    for (const ReactionRow &row : kReactions) {
        if (row.trigger != trigger) continue;
        // The generator is drawn from just when there is a choice, so rows with extra 0 do not
        // shift a seeded sequence.
        const int key = row.extra > 0 ? row.first + CRand_Next() % (row.extra + 1) : row.first;
        AudioDirector_QueueSound(key);
    }
}

void AudioDirector_QueueSound(int key)
{
    // Values from the empty mark upwards are refused, since a stored mark would look like a free
    // slot.
    if (key < 0 || key >= AUDIODIR_QUEUE_EMPTY) return;
    // Takes the first free slot, so the used ones stay together at the front, which
    // AudioDirector_PlayQueue relies on. With no slot free the sound is dropped.
    for (int &slot : s.queue) {
        if (slot != AUDIODIR_QUEUE_EMPTY) continue;
        slot = key;
        return;
    }
}

void AudioDirector_ClearQueue()
{
    for (int &slot : s.queue) slot = AUDIODIR_QUEUE_EMPTY;
}

void AudioDirector_PlayQueue(int mode)
{
    // Read at each call, so a changed effects volume applies to the next reactions.
    const float base = static_cast<float>(GameSettings_GetSfxVolume()) * AUDIODIR_REACTION_VOLUME_STEP;
    for (int key : s.queue) {
        if (key == AUDIODIR_QUEUE_EMPTY) break;
        SoundPlayParams params;
        // Fills all parameters with the key's defaults first; the three lines below then replace
        // some of them.
        Audio_GetSoundParams(key, &params);
        params.volume = base;
        params.pitchVariation = kReactionPitchSpread;
        params.engineOption = 0;
        // Keys 9..24 would also go to the career's hook, which does nothing.
        if (mode == AUDIODIR_MODE_REACTIONS_ONLY && key >= kCommentaryKeyFirst && key <= kCommentaryKeyLast) continue;
        Audio_PlayVoice(key, &params);
        // These keys take three voices at the same moment, so one reaction can use up three of the
        // 256.
        if (TripleKey(key)) {
            Audio_PlayVoice(key, &params);
            Audio_PlayVoice(key, &params);
        }
    }
    // Without this the same reactions would start again in the next frame.
    AudioDirector_ClearQueue();
}

int AudioDirector_GetQueuedSound(int slot) { return slot >= 0 && slot < AUDIODIR_QUEUE ? s.queue[slot] : AUDIODIR_QUEUE_EMPTY; }

int AudioDirector_GetInPlayFlag() { return s.mem.inPlay; }
int AudioDirector_GetAfterShotFlag() { return s.mem.afterShot; }
int AudioDirector_GetPossessionChangedAfterShot() { return s.mem.possessionChangedAfterShot; }
int AudioDirector_GetRememberedEventKind() { return s.snap.l.kind; }
int AudioDirector_GetRememberedEventTeam() { return s.snap.l.team; }
int AudioDirector_GetClockOffset() { return s.mem.clockOffset; }
int AudioDirector_GetComebackState() { return s.mem.comeback; }
