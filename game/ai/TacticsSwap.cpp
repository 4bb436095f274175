/*
 * Lets computer-run teams toggle one of their routines for a while by means of a stick press.
 * TacticsSwap_Update resets such a team's pad, then either schedules, starts and chooses a routine
 * (idle team) or waits for its end (routine in force). A choice ends in
 * TacticsSwap_PressRoutineSlot, which fills the pad and raises the override flag; the record
 * changes to in force or ended only when TacticsSwap_OnOverrideApplied reports that the press went
 * through. The same press switches a routine on and off, so that call must come once per applied
 * press. The decision latch is shared by both teams.
 */
#include "game/ai/TacticsSwap.h"

#include "game/ai/PitchZone.h"
#include "game/ai/TeamShape.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Ball.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamStats.h"
#include "game/rules/RefDecision.h"

namespace {

constexpr int kRoutines = 7;
constexpr int kDecisionEvery = 5; // match minutes
constexpr int kScheduleChance = 20;
constexpr int kStartDelayMin = 1, kStartDelayMax = 4;
constexpr int kDurationMin = 2, kDurationMax = 5;
constexpr int kBaseWeight = 20;
// A routine with the bonus weighs 20 + 100 = 120, six times a plain one, so the situation steers
// the draw without ruling the others out.
constexpr int kSituationBonus = 100;

struct TeamRecord {
    int justEnded;
    int inForce;
    int pending;
    int startMinute, startSecond;
    int endMinute, endSecond;
};

// Times of -1 mean none set; they count as passed for any clock reading, so pending and inForce
// must be tested before them.
constexpr TeamRecord kIdle = {0, 0, 0, -1, -1, -1, -1};

TeamRecord s_rec[2] = {kIdle, kIdle};
VirtualPad s_pad[2];
int s_override[2];
int s_latch;
int s_latchedMinute;
int s_initialised;

struct ShownTime {
    int minute, second;
};

ShownTime Now()
{
    int32_t m = 0, sec = 0;
    MatchClock_GetMinutesSeconds(&m, &sec);
    return ShownTime{m, sec};
}

bool Passed(int minute, int second, ShownTime now)
{
    // Strict comparison: with 13:20 stored, 13:20 on the clock has not passed yet and 13:21 has.
    return minute < now.minute || (minute == now.minute && second < now.second);
}

bool HasHumanMan(int team)
{
    for (int m = 0; m < 11; m++)
        if (ActiveMan_GetControlMode(team, m) == CONTROL_HUMAN) return true;
    return false;
}

bool LeadsByTwo(int team)
{
    int winner = -1, margin = 0;
    return TeamStats_GetWinner(&winner, &margin) && winner == team && margin == 2;
}

// (own - other) / (own + other) x 100 over the active outfield men's heights.
float HeightBalance(int team)
{
    // Sums, not averages, so a side with fewer active men loses balance too: ten men of 180
    // against eight give (1800 - 1440) / 3240 x 100 = 11.1, which is over the limit of 10 that
    // Bonus uses.
    float sum[2] = {0.0f, 0.0f};
    for (int t = 0; t < 2; t++)
        for (int m = 1; m < 11; m++)
            if (MatchEntities_IsManActive(t, m)) sum[t] += (float)MatchPlayer_GetHeight(t, m);
    const float total = sum[team] + sum[1 - team];
    return total > 0.0f ? (sum[team] - sum[1 - team]) / total * 100.0f : 0.0f;
}

int Bonus(int team, int routine)
{
    const Vector4 *ball = &MatchEntities_GetBall()->position;
    const int third = PitchZone_GetThird(ball, MatchEntities_GetAttackSign(team));
    switch (routine) {
    case 0: return RefDecision_IsCode(REFCODE_CORNER) && RefDecision_GetAwardedTeam() == 1 - team ? kSituationBonus : 0;
    case 1: {
        const int f = MatchEntities_GetFormation(1 - team);
        return f == 4 || f == 6 || f == 11 ? kSituationBonus : 0;
    }
    case 2: return third == PITCHZONE_ATTACKING_THIRD ? kSituationBonus : 0;
    case 3:
        return (LeadsByTwo(team) && Now().minute > 70) || third == PITCHZONE_DEFENDING_THIRD || HeightBalance(team) > 10.0f
                   ? kSituationBonus
                   : 0;
    case 4:
        return LeadsByTwo(team) || third == PITCHZONE_DEFENDING_THIRD || HeightBalance(team) < -10.0f ? kSituationBonus
                                                                                                       : 0;
    default: return 0;
    }
}

} // namespace

void TacticsSwap_ChooseRoutine(int team)
{
    if (team != 0 && team != 1) return;
    int weight[kRoutines] = {};
    int sum = 0;
    for (int r = 0; r < kRoutines; r++) {
        if (!MatchEntities_HasRoutine(team, r)) continue;
        weight[r] = kBaseWeight + Bonus(team, r);
        sum += weight[r];
    }
    // A team that holds no routine has nothing to choose: no draw either.
    if (sum <= 0) return;
    // Walks the weights until the draw is used up. With routines 1 and 3 held and a bonus on 3,
    // the weights are 20 and 120: k = 20 reaches 0 at routine 1, k = 21 leaves 1 and falls to
    // routine 3.
    int k = GameRandom_SequenceRange(1, sum);
    for (int r = 0; r < kRoutines; r++) {
        if (!MatchEntities_HasRoutine(team, r)) continue;
        k -= weight[r];
        if (k <= 0) {
            TacticsSwap_PressRoutineSlot(MatchEntities_FindRoutineSlot(team, r), team);
            return;
        }
    }
}

void TacticsSwap_UpdateActive(int team)
{
    if (team != 0 && team != 1) return;
    const TeamRecord &rec = s_rec[team];
    const bool over = Passed(rec.endMinute, rec.endSecond, Now());
    const int active = MatchEntities_GetActiveRoutine(team);
    // Routine 7 needs two forwards.
    const bool lostForwards = active == 7 && TeamShape_CountLineMen(team, SHAPE_GROUP_ATT) < 2;
    if (over || lostForwards) TacticsSwap_PressRoutineSlot(MatchEntities_FindRoutineSlot(team, active), team);
}

void TacticsSwap_UpdateIdle(int team)
{
    if (team != 0 && team != 1) return;
    TeamRecord &rec = s_rec[team];
    const ShownTime now = Now();
    const int decide = TacticsSwap_IsDecisionMinute();
    // Drawn before the branches, so an idle team takes this number from the sequence on every
    // call, decision minute or not.
    const int draw = GameRandom_SequenceRange(0, 99);
    if (decide) {
        if (rec.justEnded) {
            rec.justEnded = 0;
        } else if (!rec.pending && draw < kScheduleChance) {
            rec.startMinute = now.minute + GameRandom_SequenceRange(kStartDelayMin, kStartDelayMax);
            rec.startSecond = GameRandom_SequenceRange(0, 59);
            rec.pending = 1;
        }
    }
    // pending stays set until TacticsSwap_OnOverrideApplied clears it, so while no press has been
    // applied each further call draws a new end time and chooses again.
    if (rec.pending && Passed(rec.startMinute, rec.startSecond, now)) {
        // Clock 13:21 with draws 3 and 50 gives 18:71, which the carry below turns into 19:11. The
        // fixed 2 minutes come on top of the drawn duration.
        rec.endMinute = now.minute + GameRandom_SequenceRange(kDurationMin, kDurationMax) + 2;
        rec.endSecond = now.second + GameRandom_SequenceRange(0, 59);
        if (rec.endSecond >= 60) {
            rec.endSecond %= 60;
            rec.endMinute += 1;
        }
        TacticsSwap_ChooseRoutine(team);
    }
}

void TacticsSwap_ResetTeams()
{
    for (int t = 0; t < 2; t++) {
        s_rec[t] = kIdle;
        VirtualPad_Reset(&s_pad[t]);
        s_override[t] = 0;
    }
}

void TacticsSwap_Init()
{
    TacticsSwap_ResetTeams();
    s_latch = 0;
    s_latchedMinute = 0;
    s_initialised = 1;
}

void TacticsSwap_Reset() { s_initialised = 0; }
int TacticsSwap_IsOn() { return g_tweak.allowSwapTactics ? 1 : 0; }

int TacticsSwap_IsDecisionMinute()
{
    const int minute = Now().minute;
    if (s_latch) {
        // Set in minute 5, the latch stores 6 and opens in minute 7; the call that opens it still
        // returns 0. Minute 5 therefore yields a single 1 however many frames it lasts, and the
        // team that asks first takes it.
        if (minute > s_latchedMinute) s_latch = 0;
        return 0;
    }
    if (minute % kDecisionEvery != 0) return 0;
    s_latch = 1;
    s_latchedMinute = minute + 1;
    return 1;
}

void TacticsSwap_Update()
{
    for (int t = 0; t < 2; t++) {
        if (HasHumanMan(t)) continue;
        // A press lasts until the next update at most; one still wanted is made again by the calls
        // below.
        VirtualPad_Reset(&s_pad[t]);
        s_override[t] = 0;
        if (s_rec[t].inForce) TacticsSwap_UpdateActive(t);
        else TacticsSwap_UpdateIdle(t);
    }
}

void TacticsSwap_PressRoutineSlot(int slot, int team)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 3) return;
    static const float kDir[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    VirtualPad_Reset(&s_pad[team]);
    s_pad[team].noMove = 1;
    s_pad[team].stick.x = kDir[slot][0];
    s_pad[team].stick.z = kDir[slot][1];
    s_override[team] = 1;
}

int TacticsSwap_HasOverride(int team) { return (team == 0 || team == 1) ? s_override[team] : 0; }

void TacticsSwap_GetOverridePad(VirtualPad *out, int team)
{
    if (team == 0 || team == 1) *out = s_pad[team];
    else VirtualPad_Reset(out);
}

void TacticsSwap_OnOverrideApplied(int team)
{
    if (team != 0 && team != 1) return;
    TeamRecord &rec = s_rec[team];
    // The press either switched the module's routine off or one on.
    if (rec.inForce) {
        rec.justEnded = 1;
        rec.inForce = 0;
    } else {
        rec.inForce = 1;
        rec.pending = 0;
    }
    s_override[team] = 0;
}

int TacticsSwap_GetRecord(int team, int out[7])
{
    if ((team != 0 && team != 1) || !out) return 0;
    const TeamRecord &r = s_rec[team];
    const int v[7] = {r.justEnded, r.inForce, r.pending, r.startMinute, r.startSecond, r.endMinute, r.endSecond};
    for (int i = 0; i < 7; i++) out[i] = v[i];
    return 1;
}
