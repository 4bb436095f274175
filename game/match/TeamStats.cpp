/*
 * Counts what two sides, their controllers and their players do in a match, then turns the counts
 * into percentages, a winner, fixture bytes and database writes. One static state holds it all:
 * kicks, goals, cards and restarts add to it as they happen, while the per-tick update adds
 * possession, tackles and passes and judges the last kick. A pass waits as pending until a man
 * touches the ball, then becomes the last pass, which a goal reads for its assist. The hooks must
 * be installed before the reset and before any counting. At the end the percentages are worked out
 * first, because the stored summary reads them.
 */
#include "game/match/TeamStats.h"

#include "Core/file/LittleEndian.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {

// Empty until the game installs its own set. The calls made through it below do not test for null,
// so the members used here have to be filled in before TeamStats_Reset, which already needs the
// player count.
TeamStatsHooks s_hooks = {};

} // namespace

// The struct is copied, so the caller's own may go out of scope afterwards; null puts the empty
// set back.
void TeamStats_SetHooks(const TeamStatsHooks *hooks) { s_hooks = hooks ? *hooks : TeamStatsHooks{}; }

namespace {
// Pitch coordinates have their origin at the centre: x runs from goal to goal, y upwards and z
// across. The goal line and touchline values are therefore half lengths, used with a sign or
// against an absolute value.
constexpr float kGoalLineX = 52.46f;
constexpr float kBarHeight = 2.5f;
// Half the goal's width, since it is compared with the absolute z of the crossing point.
constexpr float kPostZ = 3.72f;
constexpr float kTouchlineZ = 34.8025f;

// A kick remembered for pass completion and assists. The unset team marks an empty one, and flag
// is 1 only when the kick counted as a pass.
struct Pass {
    int32_t kind, team, controller, slot, flag;
};

// Static, so everything starts at zero except playersPerTeam. Zero is not the idle value of
// several fields (shotState, the kick fields, the table entries), which is why the reset has to
// run before a match is counted.
struct State {
    TeamStatsRecord team[2];
    // Index into the scoring side's goal table and that side, both -1 before the first goal. Goals
    // past the end of the table do not move them.
    int32_t lastGoalIndex, lastGoalTeam;
    // Both rise together, once per tick with a holder. The first divides the sides' shares, the
    // second the controllers'.
    int32_t totalPossession, totalPossession2;
    // Upper limit on the path points looked at when a shot is judged.
    int32_t pathSteps;
    // 16 until a match is set up: the condition table sizes itself from it.
    int32_t playersPerTeam = 16;
    int32_t territoryTotal;
    int32_t territory[3]; // defending, middle, attacking (team 0's view)
    int32_t territoryPercent[3];
    int32_t shotFlag;
    int32_t kickKind;
    // 2 while the last kick is still being judged, 1 once it is found on target, 0 once off
    // target, 3 when there is nothing to judge.
    int32_t shotState;
    // kickGoalSide is the side whose goal line the ball was found to cross, not the kicker's side;
    // it stays unset while no crossing is known.
    int32_t kickTeam, kickSlot, kickController, kickGoalSide;
    Vector4 kickPosition;
    // pending waits for the next man to touch the ball; last is the pass most recently touched and
    // is the candidate for an assist.
    Pass pending, last;
    int32_t twoLegTie;
};
State s;

// Lets callers pass on whatever controller number they were given: one outside the table is
// dropped without a count.
bool CtrlOk(int c) { return c >= 0 && c < TEAMSTATS_CONTROLLERS; }

// Player counts are kept by squad index, not by slot, so the slot is translated first. Null when
// the team or the squad index is out of range, and callers have to test for it.
int32_t *PlayerBlock(int team, int slot)
{
    if (!MatchEntities_IsValidTeam(team)) return nullptr;
    int32_t squad = s_hooks.matchPlayerSquadIndex(team, slot);
    if (squad < 0 || squad >= TEAMSTATS_PLAYERS) return nullptr;
    return s.team[team].player[squad];
}

// A man without a block is skipped silently; n may be negative.
void AddPlayer(int team, int slot, int word, int n = 1)
{
    if (int32_t *b = PlayerBlock(team, slot)) b[word] += n;
}

void AddController(int team, int controller, int word, int n = 1)
{
    if (MatchEntities_IsValidTeam(team) && CtrlOk(controller)) s.team[team].controller[controller][word] += n;
}

int ControllerOf(int team, int slot) { return s_hooks.activeManSlotOfMan(team, slot); }

// Folds every negative answer into the one unset value that the tables' empty entries also hold.
int32_t RecordIndex(int team, int slot)
{
    int32_t r = s_hooks.matchPlayerRecordIndex(team, slot);
    return r < 0 ? TEAMSTATS_UNSET : r;
}

// Record numbers run 0..31 over both sides, so the lookup is made with team -1. Anything outside
// that range, an unset entry included if it lies there, gives -1.
int32_t PlayerIdOfRecord(int32_t record)
{
    if (record < 0 || record >= 32) return -1;
    return s_hooks.matchPlayerPlayerId(-1, record);
}

int32_t ClockMinute() { return MatchClock_ToMinutes(MatchClock_GetSeconds()); }

// A cross counts as a pass wherever it goes, while the other kinds need a man the ball is meant
// for. A ball played into empty space is thus no pass and cannot lower a completion rate.
bool IsPassKind(int k, int hasReceiver)
{
    if (k >= KICKKIND_SPARE_CROSS && k <= KICKKIND_CROSS) return true;
    bool passLike = (k >= KICKKIND_PASS && k <= KICKKIND_PASS_LIKE_LAST) || k == KICKKIND_VOLLEY_PASS ||
                    k == KICKKIND_ONBALL_PASS || k == KICKKIND_RESTART_PASS || k == KICKKIND_KEEPER_THROW;
    return passLike && hasReceiver;
}

// Tested with the kind of the scoring kick, not of the pass before it: a goal struck directly from
// these kinds has no assist.
bool GivesNoAssist(int k)
{
    return k == KICKKIND_FREE_KICK_A || k == KICKKIND_FREE_KICK_B ||
           (k >= KICKKIND_NO_ASSIST_FIRST && k <= KICKKIND_NO_ASSIST_LAST) || k == KICKKIND_KEEPER_PUT_DOWN;
}

void ClearPass(Pass *p) { *p = Pass{0, TEAMSTATS_UNSET, TEAMSTATS_UNSET, TEAMSTATS_UNSET, 0}; }

void Post(int team, int slot, int kind) { MatchStats_AddEvent(MatchEvent{team, slot, kind}); }

// p = round(count / total x 100) with the group's running sum; the closing
// member takes what is left so the group adds up to 100.
int32_t Share(int32_t count, int32_t total, int32_t *running, bool closes)
{
    // With a total of 0 every member gets 0, the closing one too, so an empty group adds up to 0
    // and not 100.
    int32_t p = 0;
    if (total != 0) {
        // Counts 1, 1, 1 of 3 give 33 and 33, and the closing member takes 34. Counts 101 and 99
        // of 200 round to 51 and 50, so the second is cut to 49.
        p = static_cast<int32_t>(std::lround(static_cast<double>(count) * 100.0 / total));
        if (closes || *running + p > 100) p = 100 - *running;
        if (p < 0) p = 0;
    }
    *running += p;
    return p;
}

// Keeps the low eight bits only: 256 would be stored as 0.
void Put8(uint8_t *f, int offset, int32_t v) { f[offset] = static_cast<uint8_t>(v); }

// Byte offsets in the fixture. Two line-ups of sixteen 16-bit ids take bytes 14..77, and the
// packed words take 80..95, two of four bytes for each side. The asserts stop the build if a
// change makes them overlap or leaves the fixture's size different.
constexpr int kFixturePlayers = 14;
constexpr int kFixturePacked = 80;
static_assert(kFixturePlayers + 2 * 16 * 2 <= kFixturePacked, "line-ups end before the packed words");
static_assert(kFixturePacked + 4 * 4 == MATCHINFO_FIXTURE_BYTES, "packed words close the fixture");

// Side 0's words go to bytes 80 and 84, side 1's to 88 and 92. The fixture pointer must not be
// null here; the callers test it.
void WritePackedWords(uint8_t *f, int team)
{
    uint32_t a, b;
    TeamStats_PackWords(team, &a, &b);
    LittleEndian_Put32(f + kFixturePacked + team * 8, a);
    LittleEndian_Put32(f + kFixturePacked + team * 8 + 4, b);
}

// A replay counts like a match but must not write its figures over the stored result, so the
// writers of fixture and database ask this first.
bool Stores() { return s_hooks.competitionKind() != COMPETITION_REPLAY; }

// Crossing of team t's goal line between a and b (x = -sign(t) x 52.46).
bool Crosses(const Vector4 *a, const Vector4 *b, int team, float *outT)
{
    // A side defends the end opposite to the one it attacks, hence the minus: with attack sign 1
    // its own line is at x = -52.46.
    float gx = -static_cast<float>(MatchEntities_GetAttackSign(team)) * kGoalLineX;
    // Signed distances of both ends from the line. For a line at 52.46, a at 50.46 and b at 54.46
    // they are -2 and 2, and the fraction is -2 / -4 = 0.5, half way along.
    float da = a->x - gx, db = b->x - gx;
    // Two ends strictly on the same side do not cross, but an end exactly on the line does. The
    // equality test also keeps the division below from dividing by zero when the movement runs
    // along the line.
    if ((da > 0.0f && db > 0.0f) || (da < 0.0f && db < 0.0f) || da == db) return false;
    *outT = da / (da - db);
    return true;
}
} // namespace

// ---- reset ------------------------------------------------------------------

void TeamStats_Reset()
{
    s.lastGoalIndex = -1;
    s.lastGoalTeam = -1;
    s.totalPossession = s.totalPossession2 = 0;
    s.territoryTotal = 0;
    for (int i = 0; i < 3; i++) s.territory[i] = s.territoryPercent[i] = 0;
    s.shotFlag = 0;
    s.kickKind = KICKKIND_UNSET;
    // Nothing is judged until the first counted kick sets the state to 2.
    s.shotState = 3;
    s.kickTeam = s.kickSlot = s.kickController = s.kickGoalSide = TEAMSTATS_UNSET;
    s.kickPosition = Vector4{};
    ClearPass(&s.pending);
    ClearPass(&s.last);
    s.twoLegTie = 0;
    int teams = MatchEntities_GetTeamCount();
    // 32 players in use over two teams give 16 each. With no teams set up yet the divisor falls
    // back to 2, so there is no division by zero.
    s.playersPerTeam = s_hooks.matchPlayerCountUsed() / (teams > 0 ? teams : 2);
    s.pathSteps = 50;
    for (TeamStatsRecord &t : s.team) {
        // The goal entries themselves are not cleared; the goals count alone tells which of them
        // belong to this match.
        t.goals = t.previousLegGoals = 0;
        t.yellowCards = t.bookings = t.redCards = 0;
        t.possessionPercent = t.possessionFrames = 0;
        for (int32_t &r : t.restartCounts) r = 0;
        t.fouls = t.offsides = t.shotsAttempted = t.shotsOnTarget = 0;
        t.penaltyKicks = t.penaltiesScored = t.shootoutKicks = t.shootoutGoals = 0;
        t.substitutions = 0;
        for (TeamStatsPenalty &p : t.penalties) p = TeamStatsPenalty{0, TEAMSTATS_UNSET, 0};
        for (TeamStatsShootoutKick &k : t.shootout) k = TeamStatsShootoutKick{0, TEAMSTATS_UNSET, 0};
        // The unset player marks a free entry, and TeamStats_AddRedCard looks for that mark
        // because no separate count tells it how many are filled.
        for (TeamStatsSendingOff &o : t.sendingsOff) o = TeamStatsSendingOff{TEAMSTATS_UNSET, 0};
        for (TeamStatsSubstitution &u : t.substitutionEntries)
            u = TeamStatsSubstitution{TEAMSTATS_UNSET, TEAMSTATS_UNSET, TEAMSTATS_UNSET};
        for (auto &c : t.controller) {
            for (int32_t &w : c) w = 0;
            // -1 means not worked out yet, as distinct from a real share of 0.
            c[TSC_POSSESSION_PERCENT] = -1;
        }
        for (auto &p : t.player)
            for (int32_t &w : p) w = 0;
    }
}

// ---- goals ------------------------------------------------------------------

void TeamStats_AddGoal(int team, int penalty, int withScorer, int postEvent)
{
    // team is the side the goal counts for. For an own goal the entry still lands in that side's
    // table, but its team and slot name the man who put the ball in, from the other side.
    if (!MatchEntities_IsValidTeam(team)) return;
    TeamStatsRecord &rec = s.team[team];
    rec.goals++;
    // Past the end of the table the details go into this throwaway entry, so the score still rises
    // and the credits below still run without writing outside the array.
    GoalEntry scratch{};
    GoalEntry *e = &scratch;
    if (rec.goals <= TEAMSTATS_GOALS) {
        e = &rec.goalEntries[rec.goals - 1];
        s.lastGoalIndex = rec.goals - 1;
        s.lastGoalTeam = team;
    }
    // A goal without a scorer touches no player, controller or shot count. The remembered passes
    // are dropped all the same, so the next goal cannot take its assist from them.
    if (!withScorer) {
        *e = GoalEntry{0, penalty, team, TEAMSTATS_UNSET, TEAMSTATS_UNSET, TEAMSTATS_UNSET, 0, 0.0f};
        if (postEvent) Post(team, TEAMSTATS_UNSET, MATCHEVENT_GOAL);
        ClearPass(&s.pending);
        ClearPass(&s.last);
        return;
    }

    // The scorer is looked for in three steps: the last toucher if that is flagged as known, else
    // the last contact, else the man of the last recorded kick.
    int toucherFlag = 0;
    ManRef scorer = Possession_GetLastToucherRef(&toucherFlag);
    if (!toucherFlag || !MatchEntities_IsValidTeam(scorer.team)) {
        scorer = Possession_GetLastContactRef();
        if (!MatchEntities_IsValidTeam(scorer.team)) scorer = ManRef{s.kickTeam, s.kickSlot};
    }
    const bool kickerKnown = MatchEntities_IsValidTeam(s.kickTeam);
    if (kickerKnown && (scorer.team != s.kickTeam || scorer.slot != s.kickSlot)) {
        // The ball went in off another man: a shot already judged on target
        // stays the shooter's, unless it went into his own goal.
        int headingInto = s.kickGoalSide;
        // Side 0 shoots, the shot is judged on target across side 1's line and then clips a
        // defender of side 1. team is 0 and headingInto 1, so the goal goes back to the shooter
        // and is not booked as an own goal.
        if (s.shotState == 1 && team != headingInto) scorer = ManRef{s.kickTeam, s.kickSlot};
    }
    if (!MatchEntities_IsValidTeam(scorer.team)) {
        // Nobody to credit: keep it as an awarded goal.
        *e = GoalEntry{0, penalty, team, TEAMSTATS_UNSET, TEAMSTATS_UNSET, TEAMSTATS_UNSET, 0, 0.0f};
        if (postEvent) Post(team, TEAMSTATS_UNSET, MATCHEVENT_GOAL);
        ClearPass(&s.pending);
        ClearPass(&s.last);
        return;
    }

    // Decided by sides only, after the scorer is settled; changing the credit above therefore also
    // changes whether this is an own goal.
    const int ownGoal = team != scorer.team ? 1 : 0;
    const BallState *ball = MatchEntities_GetBall();
    // The line the scorer's side attacks; for an own goal the distance is measured to the opposite
    // end.
    float gx = static_cast<float>(MatchEntities_GetAttackSign(scorer.team)) * kGoalLineX;
    if (ownGoal) gx = -gx;
    // Measured from the ball's position at the last recorded kick to the middle of the goal at
    // ground level, not to the spot where it went in. The root is cut to a whole number, so 20.9
    // is stored as 20.
    float dx = s.kickPosition.x - gx, dy = s.kickPosition.y, dz = s.kickPosition.z;
    e->ownGoal = ownGoal;
    e->penalty = penalty;
    e->team = scorer.team;
    e->slot = scorer.slot;
    e->player = RecordIndex(scorer.team, scorer.slot);
    e->minute = TeamStats_GetPeriodEndMinute(ClockMinute());
    e->distance = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
    e->speed = ball ? ball->speed : 0.0f;

    if (!ownGoal) {
        const int toucherLine = Possession_GetLastToucherLine();
        // The controller comes from the last toucher's line, not from ControllerOf, so the
        // controller credited need not be derived from the scorer's slot.
        AddController(scorer.team, toucherLine, TSC_GOALS);
        AddPlayer(scorer.team, scorer.slot, TSP_GOALS);
        if (!penalty) {
            // RecordKick did not count this kick as a shot, so attempt and on-target are both
            // added now. The side and controller counts go to the kicker, the player counts to the
            // scorer.
            if (!TeamStats_IsShotKind(s.kickKind)) {
                // Straight in from a cross or a corner: still a shot on target.
                if (kickerKnown) {
                    s.team[s.kickTeam].shotsAttempted++;
                    s.team[s.kickTeam].shotsOnTarget++;
                    AddController(s.kickTeam, s.kickController, TSC_SHOTS);
                    AddController(s.kickTeam, s.kickController, TSC_SHOTS_ON_TARGET);
                }
                AddPlayer(scorer.team, scorer.slot, TSP_SHOTS);
                AddPlayer(scorer.team, scorer.slot, TSP_SHOTS_ON_TARGET);
            } else if (s.shotState != 1) {
                // The attempt was already counted at the kick, so only on-target is made up here.
                // In state 1 the update has dealt with that count, and adding again would double
                // it.
                s.team[scorer.team].shotsOnTarget++;
                AddController(scorer.team, toucherLine, TSC_SHOTS_ON_TARGET);
                AddPlayer(scorer.team, scorer.slot, TSP_SHOTS_ON_TARGET);
            }
        }
    }
    if (postEvent) Post(scorer.team, scorer.slot, ownGoal ? MATCHEVENT_OWN_GOAL : MATCHEVENT_GOAL);
    // The last pass must come from the scorer's own side, which rules out a ball the opponents
    // gave away, and from a valid controller and slot.
    if (!ownGoal && s.last.team == scorer.team && CtrlOk(s.last.controller) && s.last.slot >= 0 &&
        s.last.slot < TEAMSTATS_PLAYERS && !GivesNoAssist(s.kickKind)) {
        AddController(s.last.team, s.last.controller, TSC_ASSISTS);
        AddPlayer(s.last.team, s.last.slot, TSP_ASSISTS);
    }
    // Each goal uses up the remembered passes; left in place, they could earn an assist for the
    // next one too.
    ClearPass(&s.pending);
    ClearPass(&s.last);
}

// ---- kicks ------------------------------------------------------------------

void TeamStats_RecordKick(const Footballer *man, int kind)
{
    // A kind that is not counted returns before anything is changed, so an earlier shot still
    // being judged goes on being judged.
    if (!man || !TeamStats_IsCountedKind(kind)) return;
    const int team = Footballer_GetTeam(man), slot = Footballer_GetSlot(man);
    if (!MatchEntities_IsValidTeam(team)) return;
    const int controller = ControllerOf(team, slot);
    const bool pass = IsPassKind(kind, Possession_IsPassToMan());
    // Set before the kind is filtered further down, so even a dribble touch rewrites the flag of
    // the pass that is pending.
    s.pending.flag = pass ? 1 : 0;
    s.shotFlag = TeamStats_IsShotKind(kind);
    s.kickTeam = team;
    s.kickSlot = slot;
    s.kickController = controller;
    s.kickKind = kind;
    // Starts the judging anew; a previous kick still undecided is given up without a verdict.
    s.shotState = 2;
    if (pass) {
        if (TeamStats_IsCrossKind(kind)) {
            AddPlayer(team, slot, TSP_CROSSES);
            AddController(team, controller, TSC_CROSSES);
        } else {
            AddPlayer(team, slot, TSP_PASSES);
            AddController(team, controller, TSC_PASSES);
        }
    }
    const Vector4 *pos = Footballer_GetPosition(man);
    // Only shots from beyond the halfway line count: with attack sign -1, a ball struck at x = -20
    // gives 20 and counts, at x = 20 it gives -20 and does not. Shootout kicks have their own
    // table.
    if (s.shotFlag && !s_hooks.shootoutIsActive() && MatchEntities_GetAttackSign(team) * pos->x > 0.0f) {
        AddPlayer(team, slot, TSP_SHOTS);
        // The side's attempt depends on a valid controller, the player's own count above does not,
        // so the two totals can differ.
        if (CtrlOk(controller)) {
            s.team[team].shotsAttempted++;
            AddController(team, controller, TSC_SHOTS);
        }
    }
    // These two kinds leave the pending kicker and kind as they were, so light touches do not
    // replace the man who played the ball.
    if (kind != KICKKIND_DRIBBLE_TOUCH && kind != KICKKIND_SPARE_LATE) {
        s.pending.kind = kind;
        s.pending.team = team;
        s.pending.controller = controller;
        s.pending.slot = slot;
    }
    const BallState *ball = MatchEntities_GetBall();
    // Kept for the distance of a goal. Without a ball the position of the earlier kick remains.
    if (ball) s.kickPosition = ball->position;
}

// ---- per tick -----------------------------------------------------------------

void TeamStats_Update()
{
    // Counting happens only while the ball is in play; during stoppages the shares, the spells and
    // the shot verdict stand still.
    if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
        Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
        if (holder) {
            const int ht = Footballer_GetTeam(holder), hs = Footballer_GetSlot(holder);
            if (MatchEntities_IsValidTeam(ht)) {
                s.totalPossession++;
                s.totalPossession2++;
                TeamStatsRecord &rec = s.team[ht];
                rec.possessionFrames++;
                AddController(ht, ControllerOf(ht, hs), TSC_POSSESSION_FRAMES);
                AddPlayer(ht, hs, TSP_POSSESSION_FRAMES);
                // A running figure in whole-number division: 1 of 3 ticks shows 33 against 67.
                // TeamStats_ComputePercentages replaces it with the rounded share at the end.
                rec.possessionPercent = rec.possessionFrames * 100 / s.totalPossession;
                s.team[1 - ht].possessionPercent = 100 - rec.possessionPercent;
                for (int t = 0; t < 2; t++)
                    for (int sl = 0; sl < TEAMSTATS_PLAYERS; sl++) {
                        if (t == ht && sl == hs) continue;
                        // A new holder ends everyone else's spell. With nobody holding the ball
                        // this loop is not reached, so a man who regains a loose ball carries on
                        // with his old spell.
                        if (int32_t *b = PlayerBlock(t, sl)) b[TSP_SPELL_CHALLENGES] = b[TSP_SPELL_FRAMES] = 0;
                    }
                if (int32_t *b = PlayerBlock(ht, hs)) {
                    b[TSP_SPELL_FRAMES]++;
                    // A spell is kept once it has lasted more than 50 held ticks with at least one
                    // challenge in it, so the 51st is the earliest. Both counters then restart,
                    // and a long spell can be counted again after another challenge.
                    if (b[TSP_SPELL_FRAMES] > 50 && b[TSP_SPELL_CHALLENGES] > 0) {
                        b[TSP_SPELLS_KEPT]++;
                        AddController(ht, ControllerOf(ht, hs), TSC_SPELLS_KEPT);
                        b[TSP_SPELL_CHALLENGES] = b[TSP_SPELL_FRAMES] = 0;
                    }
                }
            }
        }

        if (const BallState *ball = MatchEntities_GetBall()) {
            // A ball beyond a goal line is in no third and counts nowhere.
            int zone = s_hooks.pitchZoneThird(&ball->position, MatchEntities_GetAttackSign(0));
            // The zones are seen along side 0's attack, and the index is turned round to match the
            // table: zone 2 goes to territory[0], zone 0 to territory[2].
            if (zone >= 0 && zone <= 2) {
                s.territory[2 - zone]++;
                s.territoryTotal++;
            }
        }

        // Every challenge counts as a tackle attempt. It then ends in one of three ways: a foul, a
        // tackle won, or pressure on the man challenged.
        if (Footballer *challenger = s_hooks.challengeReportHasChallenge() ? s_hooks.challengeReportChallenger() : nullptr) {
            const int ct = Footballer_GetTeam(challenger), cs = Footballer_GetSlot(challenger);
            AddController(ct, ControllerOf(ct, cs), TSC_TACKLES);
            AddPlayer(ct, cs, TSP_TACKLES);
            Footballer *offender = s_hooks.foulReportOffender(), *victim = s_hooks.foulReportVictim();
            // Both men must be known; otherwise the report falls through to the other two
            // outcomes.
            if (s_hooks.foulReportIsFoul() && offender && victim) {
                const ManRef o = Footballer_GetId(offender), v = Footballer_GetId(victim);
                MatchStats_NotePlayerEvent(PLAYEREVENT_OFFENDER_2, o.team, o.slot);
                MatchStats_NotePlayerEvent(PLAYEREVENT_OFFENDER, o.team, o.slot);
                MatchStats_NotePlayerEvent(PLAYEREVENT_FOULED, v.team, v.slot);
                if (s_hooks.foulReportInjury()) MatchStats_NotePlayerEvent(PLAYEREVENT_INJURED, v.team, v.slot);
            } else if (s_hooks.challengeReportIsCleanTackle()) {
                AddController(ct, ControllerOf(ct, cs), TSC_TACKLES_WON);
                AddPlayer(ct, cs, TSP_TACKLES_WON);
            } else if (Footballer *challenged = s_hooks.challengeReportOpponent()) {
                int32_t *b = PlayerBlock(Footballer_GetTeam(challenged), Footballer_GetSlot(challenged));
                // Counted only while the man is in a spell. The spell test runs earlier in the
                // tick, so this challenge first takes effect there on the next one.
                if (b && b[TSP_SPELL_FRAMES] > 0) b[TSP_SPELL_CHALLENGES]++;
            }
        }

        if (Footballer *contact = Possession_HasContactMan() ? Possession_GetContactMan() : nullptr) {
            const int ct = Footballer_GetTeam(contact), cs = Footballer_GetSlot(contact);
            AddPlayer(ct, cs, TSP_CONTACT_FRAMES);
            if (s.pending.flag) {
                // Only the side is compared: a touch by any man of the passer's side completes the
                // pass.
                if (ct == s.pending.team) {
                    if (TeamStats_IsCrossKind(s.pending.kind)) {
                        AddPlayer(s.pending.team, s.pending.slot, TSP_CROSSES_COMPLETED);
                        AddController(s.pending.team, s.pending.controller, TSC_CROSSES_COMPLETED);
                    } else {
                        AddPlayer(s.pending.team, s.pending.slot, TSP_PASSES_COMPLETED);
                        AddController(s.pending.team, s.pending.controller, TSC_PASSES_COMPLETED);
                    }
                } else if (Possession_IsPassToMan()) {
                    AddPlayer(ct, cs, TSP_INTERCEPTIONS);
                }
                // The first touch settles the pass whichever side it comes from. Clearing pending
                // keeps later contact ticks from completing the same pass again.
                s.last = s.pending;
                ClearPass(&s.pending);
            }
        }

        if (MatchEntities_WasControlGained() && holder) {
            const int ht = Footballer_GetTeam(holder);
            // Gaining control when the last contact was already with the same side counts as
            // keeping the ball; otherwise it was won, and slot 0, the keeper, has an event of his
            // own.
            if (Possession_GetLastContactTeam(nullptr) == ht)
                Post(ht, Footballer_GetSlot(holder), MATCHEVENT_CONTROL_KEPT);
            else
                MatchStats_AddBallEvent(Footballer_GetSlot(holder) == 0 ? MATCHEVENT_KEEPER_WINS_BALL : MATCHEVENT_OUTFIELD_WINS_BALL);
        }

        // Judging waits until aftertouch has ended, since the flight can still be bent before
        // that. A holder means the ball was gathered, and the kick is closed without a verdict.
        if (s.shotState == 2 && !s_hooks.aftertouchIsActive()) {
            if (holder) {
                s.shotState = 3;
            } else {
                ManRef contact = Possession_GetLastContactRef();
                // A touch by any man other than the kicker since the kick. The ball's present
                // straight line is then used in place of the predicted path, and no on-target
                // count is added here.
                bool deflected = MatchEntities_IsValidTeam(contact.team) && (contact.team != s.kickTeam || contact.slot != s.kickSlot);
                int side = TEAMSTATS_UNSET;
                if (deflected) {
                    s.shotState = TeamStats_TestShotLine(&side);
                } else {
                    s.shotState = TeamStats_TestShotPath(&side);
                    // Runs once per shot, because the state leaves 2 with this verdict; an answer
                    // of 2 from the path test asks again next tick. A shot across the kicker's own
                    // line is no shot on target.
                    if (s.shotState == 1 && !s_hooks.shootoutIsActive() && s.shotFlag && MatchEntities_IsValidTeam(s.kickTeam) &&
                        s.kickTeam != side) {
                        s.team[s.kickTeam].shotsOnTarget++;
                        AddController(s.kickTeam, s.kickController, TSC_SHOTS_ON_TARGET);
                        AddPlayer(s.kickTeam, s.kickSlot, TSP_SHOTS_ON_TARGET);
                    }
                }
                // Kept for TeamStats_AddGoal, which compares it with the scoring side when another
                // man touched the ball.
                s.kickGoalSide = side;
            }
        }
    }
    // Outside the in-play block on purpose, as the state has already changed by then. Only the
    // pending pass dies; the last one stays, so a goal recorded during the stoppage can still find
    // its assist.
    if (MatchPhase_JustEnteredStoppage()) ClearPass(&s.pending);
}

// ---- on-target tests ------------------------------------------------------------

int TeamStats_IsCrossingOnTarget(const Vector4 *a, const Vector4 *b, int team)
{
    float t;
    if (!MatchEntities_IsValidTeam(team) || !Crosses(a, b, team, &t)) return 0;
    // Height and width where the line is crossed: a ball rising from y 1 to 3 and crossing half
    // way is at 2, under the bar at 2.5. The limits themselves count as on target, and there is no
    // lower limit on y.
    float y = a->y + (b->y - a->y) * t;
    float z = a->z + (b->z - a->z) * t;
    return (y <= kBarHeight && std::fabs(z) <= kPostZ) ? 1 : 0;
}

int TeamStats_TestShotLine(int *outSide)
{
    int side = TEAMSTATS_UNSET, answer = 0;
    const BallState *ball = MatchEntities_GetBall();
    if (ball) {
        // Extends the last tick's movement in a straight line, without gravity or spin. b is the
        // previous position plus 100 steps, 99 steps past the present one: at 0.3 per tick from x
        // = 30 it reaches 59.7, beyond the line at 52.46.
        Vector4 a = ball->position;
        Vector4 b = ball->previousPosition;
        b.x += 100.0f * (ball->position.x - ball->previousPosition.x);
        b.y += 100.0f * (ball->position.y - ball->previousPosition.y);
        b.z += 100.0f * (ball->position.z - ball->previousPosition.z);
        // A ball that has not moved gives two equal points, crosses neither line and is answered
        // with 0. This test never answers 2, so it settles the shot at once.
        for (int t = 0; t < 2; t++) {
            float f;
            if (!Crosses(&a, &b, t, &f)) continue;
            side = t;
            if (TeamStats_IsCrossingOnTarget(&a, &b, t)) answer = 1;
        }
    }
    if (outSide) *outSide = side;
    return answer;
}

int TeamStats_TestShotPath(int *outSide)
{
    // Answers 1 on target, 0 off target and 2 when the path says nothing yet, which keeps the shot
    // under judgement.
    if (outSide) *outSide = TEAMSTATS_UNSET;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 2;
    int count = s.pathSteps;
    if (count > BallPath_GetLength()) count = BallPath_GetLength();
    int release;
    // Points from the release index on are left out, so the walk stops at whichever comes first:
    // 50 steps, the end of the path or the release.
    if (BallPath_GetReleaseIndex(&release) && release >= 0 && release < count) count = release;
    Vector4 a = ball->position;
    for (int i = 0; i < count; i++) {
        const Vector4 b = BallPath_GetPoint(i)->position;
        float f;
        bool crossed0 = Crosses(&a, &b, 0, &f), crossed1 = Crosses(&a, &b, 1, &f);
        // Tested before the crossings are used: a step that ends beyond the touchline is off
        // target even if it also passes a goal line, and the side stays unset.
        if (std::fabs(b.z) > kTouchlineZ) return 0;
        if (crossed0 || crossed1) {
            int answer = 0, side = TEAMSTATS_UNSET;
            for (int t = 0; t < 2; t++) {
                if (!Crosses(&a, &b, t, &f)) continue;
                side = t;
                if (TeamStats_IsCrossingOnTarget(&a, &b, t)) answer = 1;
            }
            if (outSide) *outSide = side;
            return answer;
        }
        // The walk tests each stretch between neighbouring points, beginning at the ball, so a
        // crossing between two points is not missed.
        a = b;
    }
    return 2;
}

// ---- cards, fouls, restarts ---------------------------------------------------------

void TeamStats_AddCaution(int team, int slot)
{
    // bookings counts every caution, yellowCards only those not followed by a second one. A first
    // caution gives 1 and 1; the same man's second gives yellowCards 0 and bookings 2.
    if (!MatchEntities_IsValidTeam(team)) return;
    s.team[team].yellowCards++;
    s.team[team].bookings++;
    int c = ControllerOf(team, slot);
    AddController(team, c, TSC_YELLOW_CARDS);
    AddController(team, c, TSC_BOOKINGS);
    AddPlayer(team, slot, TSP_BOOKINGS);
    Post(team, slot, MATCHEVENT_BOOKING);
}

void TeamStats_AddSecondCaution(int team, int slot)
{
    // Takes the first yellow back and adds a booking, so TeamStats_AddCaution must have run for
    // the man before. The red card is not counted here but by TeamStats_AddRedCard.
    if (!MatchEntities_IsValidTeam(team)) return;
    s.team[team].yellowCards--;
    s.team[team].bookings++;
    int c = ControllerOf(team, slot);
    AddController(team, c, TSC_YELLOW_CARDS, -1);
    AddController(team, c, TSC_BOOKINGS);
    AddPlayer(team, slot, TSP_BOOKINGS);
    Post(team, slot, MATCHEVENT_BOOKING);
}

void TeamStats_AddRedCard(int team, int slot)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    TeamStatsRecord &rec = s.team[team];
    rec.redCards++;
    AddController(team, ControllerOf(team, slot), TSC_RED_CARDS);
    // The first entry without a player is taken. When the table is full the card still counts and
    // its event is still posted; only the player and minute are not kept.
    int stored = 0;
    while (stored < TEAMSTATS_SENDINGS_OFF && rec.sendingsOff[stored].player != TEAMSTATS_UNSET) stored++;
    if (stored < TEAMSTATS_SENDINGS_OFF)
        rec.sendingsOff[stored] =
            TeamStatsSendingOff{RecordIndex(team, slot), TeamStats_GetPeriodEndMinute(ClockMinute())};
    AddPlayer(team, slot, TSP_SENDINGS_OFF);
    Post(team, slot, MATCHEVENT_SENDING_OFF);
}

void TeamStats_AddInfringement(ManRef offender, ManRef victim, int kind)
{
    // Kind 0 is a foul and kind 1 an offside; any other is ignored.
    if (!MatchEntities_IsValidTeam(offender.team) || (kind != 0 && kind != 1)) return;
    if (kind == 1) {
        s.team[offender.team].offsides++;
        MatchStats_AddBallEvent(MATCHEVENT_OFFSIDE);
        return;
    }
    s.team[offender.team].fouls++;
    MatchStats_AddBallEvent(MATCHEVENT_FOUL);
    AddController(offender.team, ControllerOf(offender.team, offender.slot), TSC_FOULS_COMMITTED);
    AddPlayer(offender.team, offender.slot, TSP_FOULS);
    // The victim is optional: with an invalid team the foul still stands against the offender.
    if (MatchEntities_IsValidTeam(victim.team)) AddController(victim.team, ControllerOf(victim.team, victim.slot), TSC_FOULS_SUFFERED);
}

void TeamStats_AddRestart(int team, int restartType)
{
    if (MatchEntities_IsValidTeam(team) && restartType >= 0 && restartType < TEAMSTATS_RESTART_TYPES)
        s.team[team].restartCounts[restartType]++;
}

void TeamStats_AddPenaltyKick(int team, int slot, int scored, int minute)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    TeamStatsRecord &rec = s.team[team];
    // A full table drops the kick altogether, the scored count included, unlike the shootout,
    // which goes on counting.
    if (rec.penaltyKicks >= TEAMSTATS_PENALTIES) return;
    rec.penalties[rec.penaltyKicks++] = TeamStatsPenalty{scored ? 1 : 0, RecordIndex(team, slot), minute};
    if (scored) rec.penaltiesScored++;
}

void TeamStats_AddShootoutKick(int team, int slot, int scored)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    TeamStatsRecord &rec = s.team[team];
    // Past the table the last entry is reused, so the kick is never lost
    // from the goal count.
    int index = rec.shootoutKicks < TEAMSTATS_SHOOTOUT ? rec.shootoutKicks : TEAMSTATS_SHOOTOUT - 1;
    // The stored kick number is the table index, starting at 0, so kicks past the end all carry
    // the last number and overwrite one another.
    rec.shootout[index] = TeamStatsShootoutKick{scored ? 1 : 0, RecordIndex(team, slot), index};
    rec.shootoutKicks++;
    if (scored) rec.shootoutGoals++;
}

void TeamStats_RecordSubstitution(int team, int onSquadSlot, int offSlot)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    TeamStatsRecord &rec = s.team[team];
    // Further substitutions are counted but not listed, which is why readers limit the count to
    // the table's size. The minute is the plain clock minute, not the adjusted one used for goals
    // and cards.
    if (rec.substitutions < TEAMSTATS_SUBSTITUTIONS)
        rec.substitutionEntries[rec.substitutions] =
            TeamStatsSubstitution{RecordIndex(team, onSquadSlot), RecordIndex(team, offSlot), ClockMinute()};
    rec.substitutions++;
    MatchStats_NotePlayerEvent(PLAYEREVENT_SUB_ON, team, onSquadSlot);
    MatchStats_NotePlayerEvent(PLAYEREVENT_SUB_OFF, team, offSlot);
}

void TeamStats_CountKick(int team, int slot)
{
    // Raises the balls-out words of the player and the controller; no pass or shot count changes.
    AddPlayer(team, slot, TSP_BALLS_OUT);
    AddController(team, ControllerOf(team, slot), TSC_BALLS_OUT);
}

void TeamStats_SetPreviousLegGoals(int team, int goals)
{
    if (MatchEntities_IsValidTeam(team)) s.team[team].previousLegGoals = goals;
}

void TeamStats_SetTwoLegTie(int flag) { s.twoLegTie = flag; }

// ---- readers ----------------------------------------------------------------------------

int TeamStats_GetGoals(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].goals : 0; }
int TeamStats_GetAggregateGoals(int team)
{
    return MatchEntities_IsValidTeam(team) ? s.team[team].goals + s.team[team].previousLegGoals : 0;
}
int TeamStats_GetPreviousLegGoals(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].previousLegGoals : 0; }
int TeamStats_IsTwoLegTie() { return s.twoLegTie; }

const GoalEntry *TeamStats_GetGoalEntry(int index, int team)
{
    // A valid index does not mean a goal was scored there: compare it with the goals count first.
    if (!MatchEntities_IsValidTeam(team) || index < 0 || index >= TEAMSTATS_GOALS) return nullptr;
    return &s.team[team].goalEntries[index];
}

void TeamStats_GetLastGoal(GoalEntry *outEntry, int *outIndex, int *outTeam)
{
    // Before the first goal both indices are -1 and the lookup gives null. Then only player and
    // minute are written as -1, and the caller's other fields keep what they held.
    const GoalEntry *e = TeamStats_GetGoalEntry(s.lastGoalIndex, s.lastGoalTeam);
    if (outEntry) {
        if (e) {
            *outEntry = *e;
        } else {
            outEntry->player = -1;
            outEntry->minute = -1;
        }
    }
    if (outIndex) *outIndex = s.lastGoalIndex;
    if (outTeam) *outTeam = s.lastGoalTeam;
}

int32_t TeamStats_GetPeriodEndMinute(int32_t minute)
{
    // Normal time counts the minute under way, so clock minute 0 is the 1st. In stoppage time the
    // minute is held at the period's end: clock minute 46 in the first half gives 45.
    if (!MatchClock_IsInStoppageTime()) return minute + 1;
    switch (MatchPhase_GetPeriod()) {
    case MATCHPERIOD_FIRST_HALF: return 45;
    case MATCHPERIOD_SECOND_HALF: return 90;
    case MATCHPERIOD_EXTRA_FIRST_HALF: return 105;
    case MATCHPERIOD_EXTRA_SECOND_HALF: return 120;
    default: return TEAMSTATS_UNSET;
    }
}

// Points into the live state, so the figures change under the reader with the next event or reset.
const TeamStatsRecord *TeamStats_GetRecord(int team) { return MatchEntities_IsValidTeam(team) ? &s.team[team] : nullptr; }
const int32_t *TeamStats_GetPlayerRecord(int team, int slot) { return PlayerBlock(team, slot); }
const int32_t *TeamStats_GetControllerRecord(int team, int c)
{
    return (MatchEntities_IsValidTeam(team) && CtrlOk(c)) ? s.team[team].controller[c] : nullptr;
}
// One size serves both sides, so the team argument is ignored.
int TeamStats_GetSquadSize(int) { return s.playersPerTeam; }
// Stays 0 until TeamStats_ComputePercentages has run; the frame counts below are live during play.
int TeamStats_GetTerritoryPercent(int third) { return (third >= 0 && third < 3) ? s.territoryPercent[third] : 0; }
int TeamStats_GetTerritoryFrames(int third) { return (third >= 0 && third < 3) ? s.territory[third] : 0; }
int TeamStats_GetPossessionPercent(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].possessionPercent : 0; }
int TeamStats_GetRestartCount(int team, int type)
{
    return (MatchEntities_IsValidTeam(team) && type >= 0 && type < TEAMSTATS_RESTART_TYPES) ? s.team[team].restartCounts[type] : 0;
}
int TeamStats_GetInfringementCount(int team, int kind)
{
    if (!MatchEntities_IsValidTeam(team)) return 0;
    return kind == 0 ? s.team[team].fouls : kind == 1 ? s.team[team].offsides : 0;
}
int TeamStats_GetYellowCards(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].yellowCards : 0; }
int TeamStats_GetBookings(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].bookings : 0; }
int TeamStats_GetRedCards(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].redCards : 0; }
int TeamStats_GetShotsAttempted(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].shotsAttempted : 0; }
int TeamStats_GetShotsOnTarget(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].shotsOnTarget : 0; }
int TeamStats_GetShootoutGoals(int team) { return MatchEntities_IsValidTeam(team) ? s.team[team].shootoutGoals : 0; }
int TeamStats_GetLastKickKind() { return s.kickKind; }
int TeamStats_GetShotState() { return s.shotState; }
ManRef TeamStats_GetLastKickerRef() { return ManRef{s.kickTeam, s.kickSlot}; }

const TeamStatsPenalty *TeamStats_GetPenaltyEntry(int team, int index)
{
    return (MatchEntities_IsValidTeam(team) && index >= 0 && index < TEAMSTATS_PENALTIES) ? &s.team[team].penalties[index] : nullptr;
}
const TeamStatsShootoutKick *TeamStats_GetShootoutEntry(int team, int index)
{
    return (MatchEntities_IsValidTeam(team) && index >= 0 && index < TEAMSTATS_SHOOTOUT) ? &s.team[team].shootout[index] : nullptr;
}
const TeamStatsSendingOff *TeamStats_GetSendingOffEntry(int team, int index)
{
    return (MatchEntities_IsValidTeam(team) && index >= 0 && index < TEAMSTATS_SENDINGS_OFF) ? &s.team[team].sendingsOff[index]
                                                                          : nullptr;
}
const TeamStatsSubstitution *TeamStats_GetSubstitutionEntry(int team, int index)
{
    return (MatchEntities_IsValidTeam(team) && index >= 0 && index < TEAMSTATS_SUBSTITUTIONS)
               ? &s.team[team].substitutionEntries[index]
               : nullptr;
}

int TeamStats_IsShotKind(int kind)
{
    if (kind >= KICKKIND_SHOT_FIRST && kind <= KICKKIND_SHOT_LAST) return 1;
    // A free kick is a shot only while the set-piece state says it was near goal. The answer
    // depends on the moment of asking, so the same kind can be judged differently later.
    return ((kind == KICKKIND_FREE_KICK_A || kind == KICKKIND_FREE_KICK_B) && SetPieceState_GetRestartType() == RESTART_FREE_KICK_NEAR) ? 1 : 0;
}
int TeamStats_IsCrossKind(int kind) { return (kind >= KICKKIND_SPARE_CROSS && kind <= KICKKIND_CROSS) ? 1 : 0; }
int TeamStats_IsCountedKind(int kind) { return ((kind >= KICKKIND_PASS && kind <= KICKKIND_COUNTED_LAST) ||
            (kind >= KICKKIND_COUNTED_LATE_FIRST && kind <= KICKKIND_COUNTED_LATE_LAST)) ? 1 : 0; }

// ---- result -------------------------------------------------------------------------------

int TeamStats_GetWinner(int *outWinner, int *outMargin)
{
    int winner = -1, margin = 0;
    const TeamStatsRecord &a = s.team[0], &b = s.team[1];
    // In a two-leg tie the totals decide first, then away goals. First leg 1-2 and now 1-0 make
    // 2-2; side 0 has 1 away goal against 0, so it wins with margin 1.
    if (s.twoLegTie) {
        int aggA = a.goals + a.previousLegGoals, aggB = b.goals + b.previousLegGoals;
        if (aggA != aggB) {
            winner = aggA > aggB ? 0 : 1;
            margin = aggA > aggB ? aggA - aggB : aggB - aggA;
        } else if (a.previousLegGoals != b.goals) {
            // Away goals: team 0 played away in the first leg, team 1 here.
            winner = a.previousLegGoals > b.goals ? 0 : 1;
            margin = 1;
        }
    } else if (a.goals != b.goals) {
        winner = a.goals > b.goals ? 0 : 1;
        margin = a.goals > b.goals ? a.goals - b.goals : b.goals - a.goals;
    }
    // Reached only when the goals do not decide. The shootout names the winner but leaves the
    // margin at 0; if that is level too, the winner stays -1 and the answer is 0.
    if (winner < 0) {
        int sa = s_hooks.shootoutGoals(0), sb = s_hooks.shootoutGoals(1);
        if (sa != sb) winner = sa > sb ? 0 : 1;
        margin = 0;
    }
    if (outWinner) *outWinner = winner;
    if (outMargin) *outMargin = margin;
    return winner >= 0 ? 1 : 0;
}

int TeamStats_GetWinner()
{
    int winner;
    TeamStats_GetWinner(&winner, nullptr);
    // -1 when nobody has won.
    return winner;
}

void TeamStats_CountWin()
{
    int winner;
    if (!TeamStats_GetWinner(&winner, nullptr)) return;
    // Raises every controller block of the winning side, whether or not that controller took part.
    for (auto &c : s.team[winner].controller) c[TSC_MATCHES_WON]++;
}

void TeamStats_ComputePercentages()
{
    int32_t running = 0;
    s.team[0].possessionPercent = Share(s.team[0].possessionFrames, s.totalPossession, &running, false);
    // Side 1 closes the group, so the two add up to 100 as soon as anyone has held the ball.
    s.team[1].possessionPercent = Share(s.team[1].possessionFrames, s.totalPossession, &running, true);

    running = 0;
    const bool single = s_hooks.activeManSlotCount(0) + s_hooks.activeManSlotCount(1) == 1;
    for (TeamStatsRecord &t : s.team)
        for (auto &c : t.controller) {
            // One running sum spans the controllers of both sides. No member closes it, because
            // ticks held by men without a controller belong to no block.
            int32_t p = Share(c[TSC_POSSESSION_FRAMES], s.totalPossession2, &running, false);
            if (single && s.totalPossession2 != 0) {
                running -= p;
                p = 100 - running;
                running += p;
            }
            c[TSC_POSSESSION_PERCENT] = p;
        }

    running = 0;
    for (int i = 0; i < 3; i++) s.territoryPercent[i] = Share(s.territory[i], s.territoryTotal, &running, i == 2);

    // Both read figures settled above: the summary stores the percentages just worked out.
    TeamStats_StoreSummary();
    TeamStats_StoreResult();
}

void TeamStats_FinishMatch() { TeamStats_ComputePercentages(); }

void TeamStats_StoreSummary()
{
    if (!Stores()) return;
    uint8_t *f = s_hooks.matchInfoFixture();
    if (!f) return;
    Put8(f, 4, s.team[0].goals);
    Put8(f, 5, s.team[1].goals);
    const int32_t p0 = s.team[0].possessionPercent, p1 = s.team[1].possessionPercent;
    // Only side 0's share is stored, scaled again so that it is out of 100 whatever the pair adds
    // up to; with no possession at all it is 0.
    Put8(f, 7, p0 + p1 != 0 ? p0 * 100 / (p0 + p1) : 0);
    Put8(f, 8, s.team[0].shootoutGoals);
    Put8(f, 9, s.team[1].shootoutGoals);
    const int32_t sum = s.territoryPercent[0] + s.territoryPercent[1] + s.territoryPercent[2];
    // Written backwards: territory 0, 1 and 2 go to bytes 12, 11 and 10.
    for (int i = 0; i < 3; i++) Put8(f, 12 - i, sum != 0 ? s.territoryPercent[i] * 100 / sum : 0);
}

void TeamStats_PackWords(int team, uint32_t *outA, uint32_t *outB)
{
    uint32_t a = 0, b = 0;
    if (MatchEntities_IsValidTeam(team)) {
        const TeamStatsRecord &r = s.team[team];
        // Masks each value to its field, so one that is too large wraps inside its own bits and
        // does not spill into its neighbour: offsides have 6 bits, and 64 would read as 0.
        auto bits = [](int32_t v, int width) { return static_cast<uint32_t>(v) & ((1u << width) - 1u); };
        // Fouls take bits 0..10, shots on target 11..21, bookings 22..31. With 12, 5 and 2 the
        // word is 12 + 5 x 2048 + 2 x 4194304 = 8398860.
        a = bits(r.fouls, 11) | bits(r.shotsOnTarget, 11) << 11 | bits(r.bookings, 10) << 22;
        // Red cards take bits 0..7, restarts of type 3 bits 8..15, offsides 16..21 and attempts
        // 22..31. An invalid team leaves both words 0.
        b = bits(r.redCards, 8) | bits(r.restartCounts[3], 8) << 8 | bits(r.offsides, 6) << 16 |
            bits(r.shotsAttempted, 10) << 22;
    }
    if (outA) *outA = a;
    if (outB) *outB = b;
}

void TeamStats_StoreResult()
{
    if (!Stores()) return;
    uint8_t *f = s_hooks.matchInfoFixture();
    if (!f) return;
    s_hooks.matchInfoResetFixtureEvents(f);
    for (int t = 0; t < 2; t++) {
        const TeamStatsRecord &r = s.team[t];
        // Side 1's line-up starts at byte 14 + 32 = 46. An id is cut to 16 bits, so -1 is stored
        // as 65535.
        for (int i = 0; i < TEAMSTATS_PLAYERS; i++)
            LittleEndian_Put16(f + kFixturePlayers + (t * 16 + i) * 2, (uint16_t)s_hooks.matchPlayerPlayerId(t, i));
        WritePackedWords(f, t);
        const int penalties = r.penaltyKicks < TEAMSTATS_PENALTIES ? r.penaltyKicks : TEAMSTATS_PENALTIES;
        for (int i = 0; i < penalties; i++)
            s_hooks.matchInfoAddMatchEvent(t, PlayerIdOfRecord(r.penalties[i].player), r.penalties[i].minute,
                                    r.penalties[i].scored ? FIXTUREEVENT_PENALTY_GOAL : FIXTUREEVENT_PENALTY_MISSED);
        const int kicks = r.shootoutKicks < TEAMSTATS_SHOOTOUT ? r.shootoutKicks : TEAMSTATS_SHOOTOUT;
        // Shootout kicks pass their kick number where the other events pass a minute, which keeps
        // their order.
        for (int i = 0; i < kicks; i++)
            s_hooks.matchInfoAddMatchEvent(t, PlayerIdOfRecord(r.shootout[i].player), r.shootout[i].kick,
                                    r.shootout[i].scored ? FIXTUREEVENT_SHOOTOUT_SCORED : FIXTUREEVENT_SHOOTOUT_MISSED);
        for (const TeamStatsSendingOff &o : r.sendingsOff)
            if (o.player != TEAMSTATS_UNSET)
                s_hooks.matchInfoAddMatchEvent(t, PlayerIdOfRecord(o.player), o.minute, FIXTUREEVENT_SENT_OFF);
        const int subs = r.substitutions < TEAMSTATS_SUBSTITUTIONS ? r.substitutions : TEAMSTATS_SUBSTITUTIONS;
        for (int i = 0; i < subs; i++) {
            const TeamStatsSubstitution &u = r.substitutionEntries[i];
            s_hooks.matchInfoAddMatchEvent(t, PlayerIdOfRecord(u.playerOff), u.minute, FIXTUREEVENT_SUB_OFF);
            s_hooks.matchInfoAddMatchEvent(t, PlayerIdOfRecord(u.playerOn), u.minute, FIXTUREEVENT_SUB_ON);
        }
        // The score can exceed the table, so only the goals with a stored entry are listed.
        const int goals = r.goals < TEAMSTATS_GOALS ? r.goals : TEAMSTATS_GOALS;
        for (int i = 0; i < goals; i++) {
            const GoalEntry &g = r.goalEntries[i];
            // Penalties were already written from the penalty table above; listing them here would
            // enter them twice.
            if (g.penalty) continue;
            // An own goal is listed under the side that gained it, though the player belongs to
            // the other. A goal without a scorer passes -1.
            s_hooks.matchInfoAddMatchEvent(t, g.player == TEAMSTATS_UNSET ? -1 : PlayerIdOfRecord(g.player), g.minute,
                                    g.ownGoal ? FIXTUREEVENT_OWN_GOAL : FIXTUREEVENT_GOAL);
        }
    }
}

void TeamStats_WriteToDatabase()
{
    if (!Stores()) return;
    uint8_t *f = s_hooks.matchInfoFixture();
    // Bit 30 of the fixture's first word. When it is set, the goals and packed words are left
    // alone below. Without a fixture the bit counts as clear, so goals are still credited.
    const bool settled = f && ((LittleEndian_U32(f) >> 30) & 1u);
    int squad = s.playersPerTeam;
    if (squad > TEAMSTATS_PLAYERS) squad = TEAMSTATS_PLAYERS;
    for (int t = 0; t < 2; t++) {
        const TeamStatsRecord &r = s.team[t];
        for (int i = 0; i < squad; i++) {
            const int32_t id = s_hooks.matchPlayerPlayerId(t, i);
            if (Condition_GetInjury(t, i) == INJURY_BAD) s_hooks.competitionGiveRandomInjury(id);
            const int sentOff = Condition_IsSentOff(t, i);
            if (sentOff) s_hooks.competitionAddPlayerCard(id, 1);
            // The last argument is 1 only for a man who was neither sent off nor substituted off.
            s_hooks.competitionAddPlayerBookings(id, Condition_GetBookings(t, i),
                                          (!sentOff && !Condition_IsSubstitutedOff(t, i)) ? 1 : 0);
        }
        // Appearances go to the first eleven slots as they stand now, and then to the listed men
        // who went off.
        for (int i = 0; i < 11; i++) s_hooks.competitionAddAppearance(s_hooks.matchPlayerPlayerId(t, i));
        const int subs = r.substitutions < TEAMSTATS_SUBSTITUTIONS ? r.substitutions : TEAMSTATS_SUBSTITUTIONS;
        for (int i = 0; i < subs; i++) s_hooks.competitionAddAppearance(PlayerIdOfRecord(r.substitutionEntries[i].playerOff));
        for (int i = 0; i < squad; i++)
            s_hooks.competitionSetPlayerFitness(s_hooks.matchPlayerPlayerId(t, i), s_hooks.matchPlayerAttribute(t, i, 3));
        // Cards, injuries, appearances and fitness above are written either way; only the packed
        // words and the scorers' goals depend on the bit.
        if (settled) continue;
        if (f) WritePackedWords(f, t);
        const int stage = s_hooks.matchInfoRoundStage();
        const int penalties = r.penaltyKicks < TEAMSTATS_PENALTIES ? r.penaltyKicks : TEAMSTATS_PENALTIES;
        for (int i = 0; i < penalties; i++)
            if (r.penalties[i].scored) s_hooks.competitionAddPlayerGoals(PlayerIdOfRecord(r.penalties[i].player), 1, stage);
        const int goals = r.goals < TEAMSTATS_GOALS ? r.goals : TEAMSTATS_GOALS;
        for (int i = 0; i < goals; i++) {
            const GoalEntry &g = r.goalEntries[i];
            if (g.penalty || g.ownGoal || g.player == TEAMSTATS_UNSET) continue;
            s_hooks.competitionAddPlayerGoals(PlayerIdOfRecord(g.player), 1, stage);
        }
    }
}

void TeamStats_CommitResult()
{
    // Goes first, because it reads the settled bit and refreshes the packed words in the fixture
    // that is then committed.
    TeamStats_WriteToDatabase();
    s_hooks.matchInfoCommitFixture();
}

void TeamStats_StoreCareerStats(int team, int squadIndex)
{
    // Takes a squad index directly, without the translation from slot that PlayerBlock makes.
    if (!MatchEntities_IsValidTeam(team) || squadIndex < 0 || squadIndex >= TEAMSTATS_PLAYERS) return;
    const int32_t *p = s.team[team].player[squadIndex];
    const int32_t total = s.totalPossession;
    s_hooks.customSquadAddCareerStat(0, 1);
    s_hooks.customSquadAddCareerStat(1, total != 0 ? p[TSP_POSSESSION_FRAMES] / total : 0);
    // Maps a career key to the player word it is fed from; some neighbours are exchanged, as key 6
    // reads word 6 and key 7 word 5. Keys 0, 1 and 5 hold -1 because they are handled separately,
    // and must never be used as an index.
    static const int kWordOfKey[] = {-1, -1, 2, 3, 4, -1, 6, 5, 7, 9, 8, 11, 10, 13, 12, 14, 15, 16, 17};
    for (int key = 2; key <= 18; key++) {
        // Key 5 gets one for each full three goals of the match: 2 goals give 0, 3 give 1, 7 give
        // 2.
        if (key == 5)
            s_hooks.customSquadAddCareerStat(5, p[TSP_GOALS] / 3);
        else
            s_hooks.customSquadAddCareerStat(key, p[kWordOfKey[key]]);
    }
    // The player's part of the clock minutes by ticks held: at minute 90 with 900 of 18000 ticks
    // it is 4.5, stored as 4. Without any possession it is 0, which also avoids the division.
    const double minutes = total != 0 ? static_cast<double>(ClockMinute()) * p[TSP_POSSESSION_FRAMES] / total : 0.0;
    s_hooks.customSquadAddCareerStat(19, static_cast<int32_t>(minutes));
    // The menu lists no career-point entries after a match, so no points are added.
}
