/*
 * Runs a penalty shoot-out from one static record: it sets up a kick, watches the ball until the
 * kick ends, books the result and either declares a winner or hands over to the other team.
 * Shootout_WatchKick leaves its findings in the record and Shootout_GatherDecision acts on them,
 * so the watching has to come first. The kicking orders must be built beforehand, or the default
 * kicker takes every kick. The getters at the end read the same record.
 */
#include "game/rules/Shootout.h"

#include "game/ai/CpuPad.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKState.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamMgmt.h"
#include "game/match/TeamStats.h"
#include "game/rules/BallOut.h"
#include "game/rules/FoulSource.h"

namespace {

constexpr int kTeams = 2, kMenPerTeam = 11, kPadPorts = 4;

struct ShootoutRecord {
    int suddenDeath, active, over;
    int lastResult;
    int kickingTeam = SHOOTOUT_FIRST_TEAM;
    int kicker = SHOOTOUT_DEFAULT_KICKER;
    int lastTeam = -1, lastKicker = -1;
    int goals[kTeams], kicks[kTeams];
    // Squad slots in kicking order; -1 marks a listed player who was not found among the team's
    // men.
    int order[kTeams][SHOOTOUT_ORDER_SIZE];
    int orderCount[kTeams];
    // Result of the team's latest kick, which answers for kicks beyond the end of history.
    int lastKick[kTeams];
    int history[kTeams][SHOOTOUT_REGULAR_KICKS];
    // notTowardGoal latches for the rest of a kick; elapsed counts that kick's milliseconds.
    int notTowardGoal, recorded, elapsed;
    int finished, goal, touched;
};

ShootoutRecord s;

bool ValidTeam(int team) { return team == 0 || team == 1; }

// One pad on the team is enough for its kicks to count as human.
bool HasHumanMan(int team)
{
    for (int port = 0; port < kPadPorts; port++)
        if (PadSlot_GetTeam(port) == team) return true;
    return false;
}

void SetTeamExcluded(int team, int excluded)
{
    for (int slot = 0; slot < kMenPerTeam; slot++)
        if (Footballer *f = MatchEntities_GetMan(team, slot)) Footballer_SetExcluded(f, excluded);
}

void SetShootoutFlags(int on)
{
    for (int t = 0; t < kTeams; t++) MatchEntities_SetShootOutMode(t, on);
}

void MakeDecision(RefereeDecision *decision, int team)
{
    if (!decision) return;
    decision->made = 1;
    decision->kind = DECISION_FOUL;
    decision->foulType = FOULTYPE_PENALTY;
    decision->team = team;
}

} // namespace

// Leaves the orders and kick histories alone; Shootout_SetUp clears the histories when a shoot-out
// begins.
void Shootout_Reset()
{
    s.active = 0;
    // A match restarted in place must not read the last shoot-out as decided.
    s.over = 0;
    for (int t = 0; t < kTeams; t++) s.kicks[t] = s.goals[t] = 0;
}

void Shootout_SetUp()
{
    for (int t = 0; t < kTeams; t++) {
        s.goals[t] = s.kicks[t] = s.lastKick[t] = 0;
        for (int &h : s.history[t]) h = 0;
    }
    s.suddenDeath = 0;
    s.elapsed = 0;
    s.kickingTeam = SHOOTOUT_FIRST_TEAM;
    s.lastResult = SHOOTOUT_NONE;
    s.active = 1;
    s.over = 0;
    s.recorded = 0;
    SetPieceState_SetTeam(SHOOTOUT_FIRST_TEAM);
    MatchClock_Pause();
}

void Shootout_SetUpFirstKick(RefereeDecision *decision)
{
    // Has to come first: it sets the kicking team that is copied into the decision below.
    Shootout_SetUp();
    s.kicker = SHOOTOUT_DEFAULT_KICKER;
    if (!decision) return;
    decision->team = s.kickingTeam;
    decision->restartType = RESTART_PENALTY;
}

void Shootout_BuildOrders()
{
    for (int t = 0; t < kTeams; t++) {
        s.orderCount[t] = 0;
        const int32_t *sorted = TeamMgmt_GetSortedSlots(t);
        int available = TeamMgmt_GetAvailableCount(t);
        // Without a sorted list the count stays 0, which Shootout_GetNextKicker answers with the
        // default kicker.
        if (!sorted) available = 0;
        if (available > SHOOTOUT_ORDER_SIZE) available = SHOOTOUT_ORDER_SIZE;
        for (int i = 0; i < available; i++) {
            int slot = -1;
            for (int k = 0; k < kMenPerTeam && slot < 0; k++)
                if (sorted[i] != -1 && MatchPlayer_GetPlayerId(t, k) == sorted[i]) slot = k;
            // A slot of -1 is still stored, so the men after him keep their turns;
            // Shootout_GetNextKicker swaps in the default kicker.
            s.order[t][s.orderCount[t]++] = slot;
        }
    }
}

int Shootout_GetNextKicker(int team)
{
    if (!ValidTeam(team)) return SHOOTOUT_DEFAULT_KICKER;
    int count = s.orderCount[team];
    // A team with no order, or a count past the order's end, would divide by
    // zero or read past it.
    if (count < 1 || count > SHOOTOUT_ORDER_SIZE) {
        if (count < 1) return SHOOTOUT_DEFAULT_KICKER;
        count = SHOOTOUT_ORDER_SIZE;
    }
    // Kicks already taken pick the man, wrapping round: with three men in the order and 3 kicks
    // taken, 3 % 3 = 0 brings back the first.
    const int slot = s.order[team][s.kicks[team] % count];
    return slot >= 0 && slot < kMenPerTeam ? slot : SHOOTOUT_DEFAULT_KICKER;
}

void Shootout_SetUpKick(int team, int kicker)
{
    if (!ValidTeam(team)) return;
    // Saved before the new team and kicker overwrite them below.
    s.lastTeam = s.kickingTeam;
    s.lastKicker = s.kicker;
    s.elapsed = 0;
    s.notTowardGoal = 0;
    s.kicker = kicker;
    s.kickingTeam = team;
    MatchStats_AddBallEvent(MATCHEVENT_SHOOTOUT_NEXT_KICKER);
    SetShootoutFlags(1);
    // The human side's pads take the kick; otherwise the computer does.
    CpuPad_SetEnabled(HasHumanMan(team) ? 0 : 1);
    SetTeamExcluded(team, 0);
    SetTeamExcluded(1 - team, 1);
}

void Shootout_SetTaker()
{
    SetPieceState_SetTaker(s.kicker);
    SetPieceState_SetReceiver(-1);
}

// Nothing else clears goal, so without this call between kicks a scored kick would make the next
// one count as scored too.
void Shootout_ClearFrame() { s.finished = s.goal = s.touched = 0; }

// Compares the sign of the ball's x velocity with the team's attack direction. A ball with no x
// speed counts as not toward goal.
int Shootout_IsBallTowardGoal()
{
    const Vector4 *v = Ball_GetVelocity(MatchEntities_GetBall());
    if (!v || !ValidTeam(s.kickingTeam)) return 0;
    return MatchEntities_GetAttackSign(s.kickingTeam) > 0 ? v->x > 0.0f : v->x < 0.0f;
}

// Adds one frame to the kick and tests whether it is over. A ball out of play ends it at once;
// otherwise the time must exceed the limit, which changes once the ball has been seen not heading
// for goal.
void Shootout_WatchKick()
{
    const int out = BallOut_IsOut();
    if (!out) {
        if (!Shootout_IsBallTowardGoal()) s.notTowardGoal = 1;
    } else if (BallOut_GetType() == BALLOUT_GOAL) {
        s.goal = 1;
    }
    s.touched = Possession_WasTouchedLastFrame();
    s.elapsed += FrameTiming_GetMsPerFrame();
    const int limit = s.notTowardGoal ? SHOOTOUT_STOPPED_MS : SHOOTOUT_KICK_MS;
    s.finished = s.elapsed > limit || out ? 1 : 0;
}

void Shootout_RecordKick(int goal)
{
    const int t = s.kickingTeam;
    if (!ValidTeam(t)) return;
    const int result = goal ? 1 : 0;
    // Indexed by the count before it is raised below, so the first kick lands in entry 0. Later
    // kicks than the regular ones live on in lastKick and the totals.
    if (s.kicks[t] < SHOOTOUT_REGULAR_KICKS) s.history[t][s.kicks[t]] = result;
    s.lastKick[t] = result;
    s.recorded = 1;
    s.kicks[t]++;
    TeamStats_AddShootoutKick(t, s.kicker, result);
    if (goal) {
        s.goals[t]++;
        MatchStats_AddEvent(MatchEvent{t, s.kicker, MATCHEVENT_SHOOTOUT_KICK});
        s.lastResult = t == 0 ? SHOOTOUT_GOAL_TEAM0 : SHOOTOUT_GOAL_TEAM1;
    } else {
        s.lastResult = t == 0 ? SHOOTOUT_MISS_TEAM0 : SHOOTOUT_MISS_TEAM1;
    }
}

// Refreshes suddenDeath before any return, so the flag is current even when the scores are level.
int Shootout_IsDecided()
{
    s.suddenDeath = s.kicks[0] >= SHOOTOUT_REGULAR_KICKS && s.kicks[1] >= SHOOTOUT_REGULAR_KICKS ? 1 : 0;
    if (s.goals[0] == s.goals[1]) return 0;
    const int trailing = s.goals[0] < s.goals[1] ? 0 : 1;
    const int lead = s.goals[1 - trailing] - s.goals[trailing];
    // Both teams must have had the same number of kicks, so the side behind always gets its reply.
    if (s.suddenDeath) return s.kicks[0] == s.kicks[1] ? 1 : 0;
    // Decided early when the trailing team cannot catch up. If there were five regular kicks, 3-0
    // after three each leaves 2 kicks against a lead of 3, so it is over; at 2-0 it goes on.
    return SHOOTOUT_REGULAR_KICKS - s.kicks[trailing] < lead ? 1 : 0;
}

// Undoes what Shootout_SetUpKick switched on. The active flag stays set until Shootout_Reset.
void Shootout_Finish()
{
    for (int t = 0; t < kTeams; t++) GKState_EnableBits(t, SHOOTOUT_KEEPER_BITS);
    SetShootoutFlags(0);
    s.over = 1;
    CpuPad_SetEnabled(1);
    for (int t = 0; t < kTeams; t++) SetTeamExcluded(t, 0);
}

void Shootout_GatherDecision(RefereeDecision *decision)
{
    if (!s.active) return;
    if (Possession_WasTouchedLastFrame()) {
        // The kick is away: nobody moves until it is over.
        CpuPad_SetEnabled(0);
        for (int t = 0; t < kTeams; t++) SetTeamExcluded(t, 1);
    }
    // Drops the recorded mark of the previous kick once the next one is being set up.
    if (SetPieceState_IsInProgress()) s.recorded = 0;
    if (!s.finished) return;
    const int t = s.kickingTeam;
    // Must precede Shootout_IsDecided, which judges by the goals and kicks raised here.
    Shootout_RecordKick(s.goal);
    SetShootoutFlags(0);
    if (Shootout_IsDecided()) {
        // Replaces the goal or miss result just stored by Shootout_RecordKick.
        s.lastResult = s.goals[0] > s.goals[1] ? SHOOTOUT_DECIDED_TEAM0 : SHOOTOUT_DECIDED_TEAM1;
        s.lastTeam = t;
        s.lastKicker = s.kicker;
        Shootout_Finish();
        MakeDecision(decision, t);
        return;
    }
    // The next team shoots at the same goal.
    MatchEntities_SwapEnds();
    // Changes the kicking team, so the decision after it names the new one.
    Shootout_SetUpKick(1 - t, Shootout_GetNextKicker(1 - t));
    MakeDecision(decision, s.kickingTeam);
}

int Shootout_IsActive() { return s.active; }
int Shootout_IsOver() { return s.over; }
int Shootout_IsOverAlt()
{
    const ShootoutRecord *r = &s;
    return r->over;
}
int Shootout_IsRecorded() { return s.recorded; }
int Shootout_GetGoals(int team) { return ValidTeam(team) ? s.goals[team] : 0; }
int Shootout_GetKicksTaken(int team) { return ValidTeam(team) ? s.kicks[team] : 0; }

// An index outside the regular kicks, negative ones included, gives the latest kick. A 0 may mean
// a miss or a kick not yet taken.
int Shootout_GetKickResult(int team, int index)
{
    if (!ValidTeam(team)) return 0;
    return index >= 0 && index < SHOOTOUT_REGULAR_KICKS ? s.history[team][index] : s.lastKick[team];
}

// Unlike Shootout_GetKickResult, answers 0 for a kick the team has not taken.
int Shootout_IsKickScored(int team, int kick)
{
    if (!ValidTeam(team) || kick < 0 || kick >= s.kicks[team]) return 0;
    return kick < SHOOTOUT_REGULAR_KICKS ? s.history[team][kick] : s.lastKick[team];
}

int Shootout_GetStateFlag() { return s.suddenDeath; }
int Shootout_GetLastResult() { return s.lastResult; }
int Shootout_GetKickingTeam() { return s.kickingTeam; }
int Shootout_GetKicker() { return s.kicker; }

void Shootout_GetTaker(ManRef *out)
{
    if (out) *out = ManRef{s.kickingTeam, s.kicker};
}

void Shootout_GetLastKicker(ManRef *out)
{
    if (out) *out = ManRef{s.lastTeam, s.lastKicker};
}

int Shootout_GetElapsed() { return s.elapsed; }
int Shootout_IsKickFinished() { return s.finished; }
