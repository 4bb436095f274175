/*
 * Plays a fixture by chance draws and writes score, line-ups, events and side statistics into the
 * fixture's bytes. Both squads sit in one heap block as ResultSimPlayer records addressed by slot,
 * and a slot is turned into the man holding it at a given minute by ResultSim_SlotPlayerAt.
 * Line-ups come first, then injuries, substitutions and cards, and the goals after them, because
 * area strengths and chances ask who is on the field. Ratings are cached in each record for its
 * present role and side, so they must be worked out again when a man changes slot. The line-up
 * picker also serves callers that only want a squad filled.
 */
#include "game/data/ResultSim.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/Formation.h"
#include "game/data/WorldDb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A plain flag, not a counter: after two calls of ResultSim_Begin a single ResultSim_End clears
// it.
int s_active;

// ---- constant tables --------------------------------------------------------------

constexpr int kKeepingWeights[RESULTSIM_ATTRIBUTES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 20, 10, 16, 13, 16};
constexpr int POSITION_GOALKEEPER = 0;
// Indices into ResultSimPlayer::attribute. The fitness entry does not keep the database value:
// ResultSim_LoadPlayer replaces it with the competition's current fitness.
constexpr int ATTR_STAMINA = 2, ATTR_FITNESS = 3, ATTR_DISCIPLINE = 5, ATTR_FINISHING = 6, ATTR_KICKING = 7;

// Pairs an attribute index with its share in percent. A zero weight marks an unused place in a
// row, which Weighted skips.
struct Weight {
    int attribute, weight;
};
// Rows with fewer than eight pairs are filled up with zeros by the initializer. The filled rows of
// the three tables each add up to 100, which lets Rating divide the sum by 100 and get a weighted
// mean; an edited row has to keep that total.
struct WeightRow {
    Weight w[8];
};
// Rating A, B and C weights by role 0..10 (role 0 none).
const WeightRow kWeightsA[11] = {
    {},
    {{{0, 15}, {1, 10}, {2, 5}, {8, 5}, {10, 5}, {11, 60}}},
    {{{0, 5}, {1, 5}, {8, 15}, {9, 10}, {10, 10}, {11, 55}}},
    {{{0, 5}, {1, 15}, {8, 10}, {10, 20}, {11, 50}}},
    {{{0, 10}, {1, 5}, {2, 15}, {8, 5}, {9, 5}, {10, 5}, {11, 55}}},
    {{{0, 5}, {1, 10}, {2, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 65}}},
    {{{1, 5}, {2, 5}, {8, 10}, {9, 10}, {11, 70}}},
    {{{1, 10}, {8, 15}, {9, 15}, {11, 50}, {12, 10}}},
    {{{0, 10}, {1, 5}, {2, 10}, {8, 5}, {9, 5}, {11, 65}}},
    {},
    {},
};
const WeightRow kWeightsB[11] = {
    {},
    {{{0, 15}, {8, 20}, {9, 20}, {12, 45}}},
    {{{8, 50}, {9, 30}, {12, 20}}},
    {{{8, 30}, {9, 40}, {12, 30}}},
    {{{0, 15}, {8, 40}, {9, 20}, {12, 25}}},
    {{{0, 5}, {8, 45}, {9, 30}, {12, 20}}},
    {{{0, 5}, {8, 45}, {9, 25}, {12, 25}}},
    {{{0, 10}, {8, 35}, {9, 30}, {12, 25}}},
    {{{0, 5}, {2, 5}, {8, 40}, {9, 30}, {12, 20}}},
    {{{0, 30}, {8, 5}, {9, 20}, {12, 45}}},
    {{{0, 15}, {8, 5}, {9, 15}, {12, 65}}},
};
const WeightRow kWeightsC[11] = {
    {},
    {{{0, 5}, {1, 5}, {6, 25}, {7, 35}, {9, 10}, {10, 10}, {12, 10}}},
    {{{1, 10}, {6, 30}, {7, 20}, {10, 30}, {12, 10}}},
    {{{1, 10}, {6, 15}, {7, 15}, {10, 50}, {12, 10}}},
    {{{0, 10}, {1, 5}, {6, 25}, {7, 35}, {9, 10}, {10, 5}, {12, 10}}},
    {{{0, 5}, {1, 5}, {6, 25}, {7, 35}, {9, 5}, {10, 15}, {12, 10}}},
    {{{0, 5}, {1, 5}, {6, 30}, {7, 30}, {9, 10}, {10, 10}, {12, 10}}},
    {{{0, 5}, {1, 5}, {6, 30}, {7, 35}, {9, 10}, {10, 5}, {12, 10}}},
    {{{0, 5}, {1, 5}, {6, 25}, {7, 35}, {9, 10}, {10, 10}, {12, 10}}},
    {{{0, 10}, {6, 25}, {7, 40}, {10, 25}}},
    {{{0, 15}, {6, 30}, {7, 40}, {10, 15}}},
};
// {goalkeeping, A, B, C} by role.
constexpr int kRoleMix[11][4] = {{100, 0, 0, 0}, {0, 70, 30, 0}, {0, 60, 40, 0}, {0, 75, 25, 0},
                                 {0, 50, 40, 10}, {0, 60, 30, 10}, {0, 30, 50, 20}, {0, 10, 60, 30},
                                 {0, 25, 65, 10}, {0, 5, 30, 65},  {0, 5, 40, 55}};
// Area weights by role class 0..15.
constexpr int ROLE_CLASSES = 16;
// One row for each area index, in the order of ResultSimTeam::area. Each row adds up to 100, but
// ResultSim_AreaStrengths scales it again to the classes the formation really has.
constexpr int kAreaWeights[4][ROLE_CLASSES] = {
    {0, 0, 0, 0, 0, 0, 0, 10, 0, 40, 30, 0, 0, 15, 0, 5},
    {0, 5, 0, 0, 0, 0, 40, 10, 0, 10, 5, 0, 10, 0, 0, 20},
    {0, 5, 0, 0, 0, 25, 50, 5, 0, 0, 0, 0, 10, 0, 0, 5},
    {0, 0, 10, 50, 0, 15, 0, 0, 0, 0, 0, 20, 0, 0, 5, 0},
};
// By role: ResultSim_FatigueAfter doubles the distance from 100 to get the most a role can lose.
// Role 0 loses nothing, role 4 up to 10 points.
constexpr int kFatigue[11] = {100, 97, 98, 98, 95, 96, 98, 96, 95, 96, 95};
// Roles of the bench places, counted from the first slot after the starters. The first is role 0,
// which kRoleMix rates on goalkeeping alone.
constexpr int kBenchRoles[5] = {0, 3, 6, 6, 9};
// Chances from the creative area against the opponent's holding area, by ResultSim_ChanceIndex
// 0..10.
constexpr int kChanceFirst[11] = {0, 0, 0, 1, 1, 1, 1, 2, 3, 4, 4};
// Chances from the attack against the opponent's defence, by the same index. The lowest entry is
// 5, so even a far weaker side gets some chances.
constexpr int kChanceSecond[11] = {5, 5, 6, 7, 8, 9, 10, 12, 13, 15, 17};
// Upper ends of index bands 1..9, each included in its band. They must stay in rising order, since
// the search stops at the first one that is not below the difference.
constexpr int kChanceBounds[9] = {-15, -8, -5, -2, 2, 5, 8, 15, 25};
// Scorer weights by role: own goal, kinds 3, 4, 5.
constexpr int kScorerWeights[4][11] = {
    {5, 20, 20, 30, 10, 5, 5, 0, 5, 0, 0},
    {0, 5, 10, 15, 5, 5, 10, 10, 5, 25, 10},
    {0, 5, 5, 0, 15, 10, 15, 15, 20, 10, 5},
    {0, 2, 2, 0, 2, 2, 7, 15, 10, 40, 20},
};
// The row count of the role tables, so a role has to be checked against it before it is used as an
// index.
constexpr int ROLE_COUNT = 11;
constexpr int MINUTES = 90, EXTRA_END = 120;
constexpr int MAX_BOOKINGS = 15, MAX_SENDINGS_OFF = 3, INCIDENT_BOOKINGS = 4, MAX_INJURIES = 2, MAX_SUBSTITUTIONS = 3;
constexpr int MAX_FOULS = 10;
// After the five regular rounds the kicks go on in pairs; from the kick numbered 7, counted from
// 0, the outcome is fixed and no longer drawn.
constexpr int SHOOTOUT_ROUNDS = 5, SHOOTOUT_FREE_KICKS = 7;
// Bounds the extra passes of a level cup tie. They can fail to decide it, for instance when both
// sides already stand at RESULTSIM_MAX_GOALS and AddGoal adds nothing more.
constexpr int DECIDING_PASSES = 20;
// Fixture bytes and the side statistics.
constexpr uint32_t FX_HOME_GOALS = 4, FX_AWAY_GOALS = 5, FX_POSSESSION = 7, FX_HOME_SHOOTOUT = 8, FX_AWAY_SHOOTOUT = 9,
                   FX_TERRITORY = 10, FX_LINEUPS = 14, FX_STATS = 80, FX_SIDE_STATS_BYTES = 8;

// An n of zero or less gives 0 without drawing, so the random sequence does not advance in that
// case.
int Rand(int n) { return n > 0 ? CRand_Next() % n : 0; }
// Holds for p of the 100 values 0..99: zero or a negative p never succeeds, 100 or more does each
// time. One number is drawn in either case.
bool Percent(int p) { return Rand(100) < p; }

// Gives the sum in hundredths, as the weights are percentages; the caller divides.
int32_t Weighted(const WeightRow &row, const ResultSimPlayer *p)
{
    int32_t sum = 0;
    for (const Weight &w : row.w)
        if (w.weight) sum += w.weight * p->attribute[w.attribute];
    return sum;
}

// Tells whether a position 0..3 is natural for a role. A role outside the list accepts none, which
// leaves ResultSim_PositionSuitability with its lowest values.
bool RoleAccepts(int role, int position)
{
    switch (role) {
    case ROLE_GOALKEEPER: return position == 0;
    case ROLE_WING_BACK: return position == 1 || position == 2;
    case ROLE_DEFENSIVE_MIDFIELDER:
    case ROLE_CENTRAL_MIDFIELDER:
    case ROLE_WIDE_MIDFIELDER: return position == 2;
    case ROLE_ATTACKING_MIDFIELDER:
    case ROLE_WINGER: return position == 2 || position == 3;
    case ROLE_STRIKER: return position == 3;
    case ROLE_FULL_BACK:
    case ROLE_SWEEPER:
    case ROLE_CENTRE_BACK: return position == 1;
    default: return false;
    }
}

// The divisions round down one after another, so their order is part of the result. A weighted sum
// of 7050 gives 70, suitability 90 makes it 63, and a fitness factor of 80 makes it 50. An empty
// record or a role outside the tables rates 0.
int32_t Rating(const WeightRow *table, const ResultSimPlayer *p, int role, int side)
{
    if (!p || p->id == -1 || role < 0 || role >= ROLE_COUNT) return 0;
    const int32_t base = Weighted(table[role], p) / 100 * ResultSim_PositionSuitability(role, p, side) / 100;
    return base * ResultSim_FitnessFactor(p) / 100;
}

// Caches the four ratings for the role and side now in the record, so both must be set first.
// PlayChance and ResultSim_AreaStrengths read the cached values and do not notice a later change
// of role.
void RateForSlot(ResultSimPlayer *p)
{
    p->keeping = ResultSim_GoalkeepingRating(p);
    p->ratingA = ResultSim_RatingA(p, p->role, p->side);
    p->ratingB = ResultSim_RatingB(p, p->role, p->side);
    p->ratingC = ResultSim_RatingC(p, p->role, p->side);
}

// An empty record counts as unavailable too, so callers looking for a usable man need no second
// test.
bool Unavailable(const ResultSimPlayer *p) { return p->id == -1 || p->unavailable; }

// ---- the fixture being played --------------------------------------------------------

struct Match {
    const uint8_t *round;
    uint8_t *fixture;
    // Index 0 is home and 1 is away, so 1 - side is the opponent throughout. The player arrays
    // belong to ResultSim_PlayFixture, which frees them.
    ResultSimTeam team[2];
    int stage;
};

// Takes the side the man plays for, even for an own goal, and changes it here. A negative slot
// means nobody was found, and no event is written.
void Event(Match &m, int side, int slot, int minute, int kind)
{
    if (slot < 0) return;
    const ResultSimPlayer &p = m.team[side].player[slot];
    // An own goal is the other side's event, credited to this man.
    const int eventSide = kind == FIXTUREEVENT_OWN_GOAL ? 1 - side : side;
    // The minute is held to 127. The highest one a shoot-out produces is 120 + 7, exactly that
    // limit.
    Competition_AddFixtureEvent(m.fixture, eventSide, p.id, std::min(minute, 127), kind);
}

// A style byte outside the known formations falls back to formation 0, so the later slot lookups
// get a valid number.
int FormationOf(int32_t club)
{
    const int f = WorldDb_GetClubStyleByte(club, 0);
    return f >= 0 && f < FORMATION_COUNT ? f : 0;
}

// Starters get role and flank from the formation; bench places have fixed roles and the special
// bench side, which ResultSim_PositionSuitability takes as fitting either flank.
void SlotRoleSide(int formation, int slot, int *role, int *side)
{
    if (slot < RESULTSIM_STARTERS) {
        *role = Formation_GetSlotRole(formation, slot);
        // The rating tables have rows for roles 0..10, so a higher role from the formation is
        // played as a central midfielder.
        if (*role >= ROLE_COUNT) *role = ROLE_CENTRAL_MIDFIELDER;
        *side = Formation_GetSlotFlank(formation, slot);
    } else {
        *role = kBenchRoles[slot - RESULTSIM_STARTERS];
        *side = RESULTSIM_BENCH_SIDE;
    }
}

// ---- line-ups -------------------------------------------------------------------------

struct Candidate {
    // The player is an index into the picker's squad copy and not a player id. A rating of -1
    // marks a man who cannot be picked.
    int player, rating;
};

// Sorts slot numbers, not men, so the lists stay usable after a substitution: the slot leads to
// whoever holds it then. Equal values keep the lower slot in front.
void RankStarters(ResultSimTeam *t)
{
    for (int list = 0; list < SIMRANK_COUNT; list++) {
        int32_t value[RESULTSIM_STARTERS];
        for (int s = 0; s < RESULTSIM_STARTERS; s++) {
            const ResultSimPlayer *p = &t->player[s];
            switch (list) {
            case SIMRANK_OVERALL: value[s] = ResultSim_OverallValue(p); break;
            case SIMRANK_PENALTY: value[s] = ResultSim_PenaltyValue(p); break;
            case SIMRANK_FREE_KICK:
            case SIMRANK_FREE_KICK_2: value[s] = ResultSim_FreeKickValue(p); break;
            default: value[s] = ResultSim_SetPieceValue(p); break;
            }
            // An empty record has zero attributes and would tie with a real man valued 0; -1 puts
            // it behind him.
            if (p->id == -1) value[s] = -1;
            t->rank[list][s] = s;
        }
        std::stable_sort(t->rank[list], t->rank[list] + RESULTSIM_STARTERS,
                         [&](int32_t a, int32_t b) { return value[a] > value[b]; });
    }
}

// Moves the wanted man's slot to the front and shifts those before him down by one: slots 4, 7, 2,
// 9 with slot 2 wanted become 2, 4, 7, 9. An id of -1, or one that is not among the starters,
// leaves the order alone.
void MoveTakerToTop(ResultSimTeam *t, int list, int32_t id)
{
    if (id == -1) return;
    for (int i = 0; i < RESULTSIM_STARTERS; i++)
        if (t->player[t->rank[list][i]].id == id) {
            const int32_t slot = t->rank[list][i];
            for (int k = i; k > 0; k--) t->rank[list][k] = t->rank[list][k - 1];
            t->rank[list][0] = slot;
            return;
        }
}

// ---- the 90 minutes -------------------------------------------------------------------

int KeeperAt(const ResultSimTeam &t, int minute) { return ResultSim_SlotPlayerAt(&t, 0, minute); }

// The goal counts for `side`, while the scorer is looked up in `scorerSide`; the two differ for an
// own goal. The shot itself was already counted with the chances, so only the goal and the shot on
// target are added here, and an own goal does not enter the man's tally.
void AddGoal(Match &m, int side, int scorerSide, int scorerSlot, int minute, int kind)
{
    ResultSimTeam &t = m.team[side];
    // At the goal limit the whole goal is dropped, with its event and the player's tally, so that
    // score and events agree.
    if (t.goals >= RESULTSIM_MAX_GOALS || scorerSlot < 0) return;
    const ResultSimPlayer &p = m.team[scorerSide].player[scorerSlot];
    if (p.entered < 0) return;
    t.goals++;
    t.shotsOnTarget++;
    Event(m, scorerSide, scorerSlot, minute, kind);
    if (kind != FIXTUREEVENT_OWN_GOAL) Competition_AddPlayerGoals(p.id, 1, m.stage);
}

// A man chosen by a kind's scorer weights over the team's formation roles:
// each role's share of 100 spread over its slots, a number drawn below the
// total and the slots' shares added up from slot 0 until they pass it.
int PickByWeights(const ResultSimTeam &t, const int *weights, bool eachRoleOnce, int minute)
{
    int count[ROLE_COUNT] = {};
    for (int s = 0; s < RESULTSIM_STARTERS; s++) {
        const int role = Formation_GetSlotRole(t.formation, s);
        if (role >= 0 && role < ROLE_COUNT) count[role]++;
    }
    int denominator = 0;
    for (int r = 0; r < ROLE_COUNT; r++) denominator += weights[r] * count[r];
    // None of the formation's roles has a weight for this kind, so nobody can be chosen and the
    // chance lapses.
    if (denominator <= 0) return -1;
    int share[ROLE_COUNT], total = 0;
    for (int r = 0; r < ROLE_COUNT; r++) {
        // Scales the weights to the roles present. Two slots of weight 10 and one of weight 5 give
        // a denominator of 25 and shares of 40, 40 and 20.
        share[r] = weights[r] * 100 / denominator;
        // With `eachRoleOnce` a role enters the total once however many slots it has. In that
        // example the draw runs to 60 instead of 100, while the walk below still adds a share for
        // each slot, which favours the lower slots.
        total += eachRoleOnce ? share[r] : share[r] * count[r];
    }
    if (total <= 0) return -1;
    const int pick = Rand(total);
    int sum = 0;
    for (int s = 0; s < RESULTSIM_STARTERS; s++) {
        const int role = Formation_GetSlotRole(t.formation, s);
        if (role < 0 || role >= ROLE_COUNT) continue;
        sum += share[role];
        // The slot is drawn first and its holder looked up afterwards. If he was sent off without
        // replacement the result is -1, and no other man is drawn.
        if (sum > pick) return ResultSim_SlotPlayerAt(&t, s, minute);
    }
    return -1;
}

// Plays one chance of `side` at a minute: draws its kind, finds the man and the keeper for that
// minute, then draws success. Substitutions and cards must be settled beforehand, since both
// lookups depend on them.
void PlayChance(Match &m, int side, int minute)
{
    ResultSimTeam &att = m.team[side];
    ResultSimTeam &def = m.team[1 - side];
    // Of 1000 rolls, 1 is an own goal, 11 are penalties, 28 free kicks, 160 kind 3, 220 kind 4 and
    // 580 kind 5.
    const int roll = Rand(1000);
    const int kind = roll == 0 ? SIMCHANCE_OWN_GOAL
                     : roll < 12 ? SIMCHANCE_PENALTY
                     : roll < 40 ? SIMCHANCE_FREE_KICK
                     : roll < 200 ? SIMCHANCE_KIND_3
                     : roll < 420 ? SIMCHANCE_KIND_4
                                  : SIMCHANCE_KIND_5;
    if (kind == SIMCHANCE_OWN_GOAL) {
        // The own goal comes from the defending side's formation but is credited to the attackers.
        const int slot = PickByWeights(def, kScorerWeights[0], true, minute);
        if (slot >= 0) AddGoal(m, side, 1 - side, slot, minute, FIXTUREEVENT_OWN_GOAL);
        return;
    }
    if (kind == SIMCHANCE_PENALTY || kind == SIMCHANCE_FREE_KICK) {
        const int list = kind == SIMCHANCE_PENALTY ? SIMRANK_PENALTY : SIMRANK_FREE_KICK_2;
        int taker = -1;
        // Goes down the ranking until a slot still has a man on the field. A substitute inherits
        // the place of the man he replaced in the ranking.
        for (int i = 0; i < RESULTSIM_STARTERS && taker < 0; i++) taker = ResultSim_SlotPlayerAt(&att, att.rank[list][i], minute);
        if (taker < 0) return;
        const int keeper = KeeperAt(def, minute);
        const ResultSimPlayer &p = att.player[taker];
        // Stays 0 when the defending side has no keeper on the field, so the kick then counts as
        // missed.
        int success = 0;
        if (keeper >= 0) {
            const int32_t keeping = def.player[keeper].keeping;
            // With a taker 20 above the keeper a penalty succeeds at 75 + 3 = 78 percent, with one
            // 20 below at 40 + 28 = 68. A free kick at 50 below has 5 + 5 = 10 percent.
            success = kind == SIMCHANCE_PENALTY ? ResultSim_Interpolate(90, 75, 40, ResultSim_PenaltyValue(&p) - keeping)
                                                : ResultSim_Interpolate(30, 15, 5, ResultSim_FreeKickValue(&p) - keeping);
        }
        if (Percent(success)) {
            AddGoal(m, side, side, taker, minute, kind == SIMCHANCE_PENALTY ? FIXTUREEVENT_PENALTY_GOAL : FIXTUREEVENT_GOAL);
            return;
        }
        if (Rand(2) == 0) att.shotsOnTarget++;
        if (kind == SIMCHANCE_PENALTY) Event(m, side, taker, minute, FIXTUREEVENT_PENALTY_MISSED);
        return;
    }
    // The row index relies on the chance kinds being numbered in sequence: kind 3 lies three above
    // the own goal and so reaches row 1, and kind 5 reaches row 3.
    const int slot = PickByWeights(att, kScorerWeights[kind - SIMCHANCE_OWN_GOAL - 2], false, minute);
    if (slot < 0) return;
    const int keeper = KeeperAt(def, minute);
    if (keeper < 0) return;
    const int defending = kind == SIMCHANCE_KIND_4 ? def.area[SIMAREA_HOLDING] : def.area[SIMAREA_DEFENCE];
    // The scorer is measured against the mean of the keeper and one defending area. With ratingC
    // 70, keeping 60 and defence 50, c is 70 - 55 = 15; for kind 5 that gives 10 + 1 = 11 percent.
    // At c = -20 it is 6 + 3 = 9.
    const int32_t c = att.player[slot].ratingC - (def.player[keeper].keeping + defending) / 2;
    int success;
    switch (kind) {
    case SIMCHANCE_KIND_3: success = c >= 0 ? 11 + (int)(0.07 * c) : 4 + (int)(0.07 * (c + 100)); break;
    case SIMCHANCE_KIND_4: success = c >= 0 ? 10 + (int)(0.08 * c) : 7 + (int)(0.03 * (c + 100)); break;
    default: success = c >= 0 ? 10 + (int)(0.12 * c) : 6 + (int)(0.04 * (c + 100)); break;
    }
    if (Percent(success)) {
        AddGoal(m, side, side, slot, minute, FIXTUREEVENT_GOAL);
        return;
    }
    if (Percent(kind == SIMCHANCE_KIND_4 ? 20 : 50)) att.shotsOnTarget++;
}

// Brings on the unused bench man who rates best in the leaving man's role and on his side. The
// records stay in their places and are linked through `replacement`, which ResultSim_SlotPlayerAt
// follows.
void Substitute(Match &m, int side, int slot, int minute)
{
    ResultSimTeam &t = m.team[side];
    ResultSimPlayer &p = t.player[slot];
    int best = -1, bestRating = -1;
    for (int b = RESULTSIM_STARTERS; b < RESULTSIM_PLAYERS; b++) {
        const ResultSimPlayer &q = t.player[b];
        // A man who has already come on has an entry minute and cannot be used again.
        if (q.id == -1 || q.entered != RESULTSIM_NO_ENTRY) continue;
        const int32_t r = ResultSim_RoleRating(&q, p.role, p.side);
        if (r >= 0 && r > bestRating) {
            best = b;
            bestRating = r;
        }
    }
    // With nobody left on the bench nothing changes: the man stays on the field, even after an
    // injury.
    if (best < 0) return;
    // He still holds the slot in this very minute; his replacement holds it from the next one.
    p.left = minute;
    p.substituted = 1;
    p.replacement = best;
    Event(m, side, slot, minute, FIXTUREEVENT_SUB_OFF);
    ResultSimPlayer &q = t.player[best];
    q.entered = minute;
    q.role = p.role;
    q.side = p.side;
    Event(m, side, best, minute, FIXTUREEVENT_SUB_ON);
    // Role and side were taken over just above; the bench ratings would otherwise go on being used
    // for the new slot.
    RateForSlot(&q);
}

// Goes through the starters until the side has its two injuries. It runs before the tactical
// changes, which get only the substitutions left over.
void Injuries(Match &m, int side)
{
    ResultSimTeam &t = m.team[side];
    for (int s = 0; s < RESULTSIM_STARTERS && t.injuries < MAX_INJURIES; s++) {
        // At minute 0 nobody has left yet, so this yields the starter himself, or -1 for an empty
        // slot.
        const int at = ResultSim_SlotPlayerAt(&t, s, 0);
        if (at < 0) continue;
        ResultSimPlayer &p = t.player[at];
        // Hundredths of a percent: (stamina + fitness) / 100 percent.
        const int chance = p.role == ROLE_GOALKEEPER ? 100 : p.attribute[ATTR_STAMINA] + p.attribute[ATTR_FITNESS];
        if (Rand(10000) >= chance) continue;
        t.injuries++;
        p.injured = 1;
        const int minute = 1 + Rand(MINUTES);
        Event(m, side, at, minute, FIXTUREEVENT_INJURY);
        Substitute(m, side, at, minute);
    }
}

void TacticalSubstitutions(Match &m, int side)
{
    ResultSimTeam &t = m.team[side];
    int n = Rand(4);
    // Injuries use up the allowance of three: after two of them at most one tactical change is
    // left.
    n = std::min(n, MAX_SUBSTITUTIONS - t.injuries);
    for (int i = 0; i < n; i++) {
        // Since the comparison starts at 100, a man valued 100 or more is not taken off.
        int worst = -1, worstValue = 100;
        for (int s = 0; s < RESULTSIM_STARTERS; s++) {
            const ResultSimPlayer &p = t.player[s];
            // Limits the choice to men who started and are still on; a substitute has a later
            // entry minute and is not taken off again here.
            if (p.id == -1 || p.entered != 0 || p.substituted || p.sentOff) continue;
            // The mean of his condition after 90 minutes and his plain stamina; the lowest goes
            // off, in a minute from 45 to 89.
            const int v = (ResultSim_FatigueAfter(&p, MINUTES) + p.attribute[ATTR_STAMINA]) / 2;
            if (v < worstValue) {
                worst = s;
                worstValue = v;
            }
        }
        if (worst < 0) return;
        Substitute(m, side, worst, 45 + Rand(45));
    }
}

// Averages 100 minus discipline over the starters who exceed `above`. Disciplines 90, 60 and 40
// give 10, 40 and 60: above 20 the mean is 50, above 50 it is 60. With nobody over the line it is
// 0.
int DisciplineAverage(const ResultSimTeam &t, int above)
{
    int sum = 0, n = 0;
    for (int s = 0; s < RESULTSIM_STARTERS; s++) {
        const ResultSimPlayer &p = t.player[s];
        if (p.id == -1) continue;
        const int v = 100 - p.attribute[ATTR_DISCIPLINE];
        if (v > above) {
            sum += v;
            n++;
        }
    }
    return n ? sum / n : 0;
}

void SendOff(Match &m, int side, int slot, int minute)
{
    ResultSimTeam &t = m.team[side];
    // After three men the call does nothing at all, so the player stays on the field.
    if (t.sendingsOff > 2) return;
    ResultSimPlayer &p = t.player[slot];
    p.sentOff = 1;
    // Like a man taken off, he still counts as present in this minute and is gone from the next.
    p.left = minute;
    t.sendingsOff++;
    Event(m, side, slot, minute, FIXTUREEVENT_SENT_OFF);
}

void FoulsAndCards(Match &m, int side)
{
    ResultSimTeam &x = m.team[side];
    const ResultSimTeam &y = m.team[1 - side];
    const int a = DisciplineAverage(x, 20);
    const int bx = DisciplineAverage(x, 50), by = DisciplineAverage(y, 50);
    // Taking this draw out would shift the random numbers of everything that follows in the
    // fixture.
    CRand_Next(); // drawn and not used
    const int b = (bx + by) / 2;
    // At least 2, so the division below does not meet zero. With a = 50 and b = 30 it is 0 + 1 + 2
    // = 3 fouls.
    const int n = std::min(b * 3 / 100 + a * 3 / 100 + 2, MAX_FOULS);
    x.fouls = n;
    const int span = MINUTES / n;
    for (int i = 0; i < n; i++) {
        // Each foul gets its own stretch of the match, so minutes rise with i and a sending-off is
        // seen by the later fouls. Four fouls give stretches of 22 minutes, the second covering
        // 22..43; minute 0 becomes 1.
        const int minute = std::max(Rand(span) + i * span, 1);
        // Draws slots 1 to 10, leaving out slot 0, the keeper's. A substitute on the field at that
        // minute takes the foul for the man he replaced.
        const int at = ResultSim_SlotPlayerAt(&x, 1 + Rand(10), minute);
        if (at < 0) continue;
        ResultSimPlayer &p = x.player[at];
        // A low discipline raises g and with it the risk of a booking. With b = 30 and discipline
        // 40, g is 45 and the risk 45 * 14 / 100 + 4 = 10 percent.
        const int g = (b - p.attribute[ATTR_DISCIPLINE] + 100) / 2;
        if (Percent(g * 14 / 100 + 4) && x.incidentBookings < INCIDENT_BOOKINGS) {
            // Counts second bookings as well, while `bookings` counts only first ones: a second
            // booking is recorded as a sending-off alone.
            x.incidentBookings++;
            if (p.booked) {
                SendOff(m, side, at, minute);
            } else if (x.bookings < MAX_BOOKINGS) {
                p.booked = 1;
                x.bookings++;
                Event(m, side, at, minute, FIXTUREEVENT_BOOKING);
            }
        } else if (Percent(1 - g * 3 / 100) && !x.incidentSendingOff) {
            x.incidentSendingOff = 1;
            SendOff(m, side, at, minute);
        }
    }
}

// Turns x's rounded share of x + y into a stretched figure held to 30..70, plus 0 to 2 at random.
// For 120 against 80 the share is 60 and the result 70..72; equal strengths give 50..52. Two zeros
// skip the division and end at the lower limit.
int32_t Territory(int32_t x, int32_t y)
{
    const int32_t s = x + y == 0 ? x : (x * 1000 / (x + y) + 5) / 10;
    return Rand(3) + std::clamp(2 * s - 50, 30, 70);
}

void TerritoryAndPossession(Match &m)
{
    const int32_t *h = m.team[0].area, *w = m.team[1].area;
    // Neighbouring home areas are set against the away areas at the other end of the array: 2 and
    // 3 against 0 and 1, then 1 and 2 against each other, then 0 and 1 against 2 and 3.
    const int32_t a = Territory(h[2] + h[3], w[0] + w[1]);
    const int32_t b = Territory(h[1] + h[2], w[1] + w[2]);
    const int32_t c = Territory(h[0] + h[1], w[2] + w[3]);
    // Measures how far the three figures lie from their rest values 30, 50 and 70.
    const int32_t d = std::abs(2 * a - 60), mid = std::abs(2 * b - 100), f = std::abs(2 * c - 140);
    const int32_t total = d + mid + f + 100;
    const int32_t defending = ((d + 10) * 1000 / total + 5) / 10;
    const int32_t attacking = ((f + 10) * 1000 / total + 5) / 10;
    // Taken as the remainder, so that the three parts add up to 100 whatever the rounding did.
    const int32_t middle = 100 - defending - attacking;
    m.fixture[FX_TERRITORY] = (uint8_t)attacking;
    m.fixture[FX_TERRITORY + 1] = (uint8_t)middle;
    m.fixture[FX_TERRITORY + 2] = (uint8_t)defending;
    // The shares weight the three figures, with the outer two first moved towards 50. At rest the
    // shares are 10, 80 and 10, and (80 * 50 + 50 * 10 + 50 * 10) / 100 gives 50 percent.
    m.fixture[FX_POSSESSION] = (uint8_t)((middle * b + (c - 20) * attacking + (a + 20) * defending) / 100);
}

void WriteGoals(Match &m)
{
    m.fixture[FX_HOME_GOALS] = (uint8_t)m.team[0].goals;
    m.fixture[FX_AWAY_GOALS] = (uint8_t)m.team[1].goals;
    m.fixture[FX_HOME_SHOOTOUT] = (uint8_t)m.team[0].shootoutGoals;
    m.fixture[FX_AWAY_SHOOTOUT] = (uint8_t)m.team[1].shootoutGoals;
}

// Adds one round of chances to the score and shots already there, so ResultSim_PlayFixture can
// call it again to break a level cup tie.
void PlayNinety(Match &m)
{
    int chances[2];
    for (int side = 0; side < 2; side++) {
        ResultSimTeam &t = m.team[side];
        chances[side] = ResultSim_Chances(&t, &m.team[1 - side]);
        t.shots += chances[side];
        t.corners += Rand(3) + chances[side] / 4;
        t.offsides = Rand(6);
    }
    // Both counts are known before the first chance, and the sides take turns; the side with fewer
    // chances drops out once its own are used up.
    const int most = std::max(chances[0], chances[1]);
    for (int e = 0; e < most; e++)
        for (int side = 0; side < 2; side++) {
            if (e >= chances[side]) continue;
            // With 12 chances a stretch is 7 minutes, and chance 3, counted from 0, falls in
            // 21..27. The test above guarantees that the count is not zero.
            const int span = MINUTES / chances[side];
            PlayChance(m, side, std::max(Rand(span) + e * span, 1));
        }
}

bool ExtraTime(Match &m, int rule)
{
    // With a lead already in this match, the stop test in the loop would hold after the first
    // chance whatever it brought, so nothing is played.
    if ((rule == EXTRATIME_GOLDEN_GOAL || rule == EXTRATIME_SILVER_GOAL) && m.team[0].goals != m.team[1].goals)
        return false;
    int extra[2];
    // Needed for both sides before the next loop, as ResultSim_Chances compares them. It now
    // counts the men on the field at minutes 90 and 120.
    for (int side = 0; side < 2; side++) ResultSim_AreaStrengths(&m.team[side], MINUTES, EXTRA_END);
    for (int side = 0; side < 2; side++) {
        ResultSimTeam &t = m.team[side];
        const int chances = ResultSim_Chances(&t, &m.team[1 - side]);
        // A third of a full match: 10 chances become 3.
        extra[side] = chances * 30 / 90;
        t.shots += extra[side];
        t.corners += chances * 30 / 360;
        t.offsides = Rand(3);
    }
    const int most = std::max(extra[0], extra[1]);
    for (int e = 0; e < most; e++)
        for (int side = 0; side < 2; side++) {
            if (e >= extra[side]) continue;
            const int span = 30 / extra[side];
            const int offset = Rand(span) + e * span;
            // Keeps extra time clear of the 90th minute: offset 0 becomes 91. With three chances
            // the second one falls in 100..109.
            PlayChance(m, side, offset == 0 ? MINUTES + 1 : MINUTES + offset);
            // Golden and silver goal are handled alike: play ends with the chance that breaks the
            // tie.
            if ((rule == EXTRATIME_GOLDEN_GOAL || rule == EXTRATIME_SILVER_GOAL) && m.team[0].goals != m.team[1].goals)
                return true;
        }
    return true;
}

// The k-th eligible penalty taker (counting round the ranked slots again),
// by his slot; -1 when nobody is on the field.
int ShootoutTaker(const ResultSimTeam &t, int k)
{
    int eligible[RESULTSIM_STARTERS], n = 0;
    for (int i = 0; i < RESULTSIM_STARTERS; i++) {
        // Asks for minute 120 even when no extra time was played, so that all changes and
        // sendings-off count.
        const int at = ResultSim_SlotPlayerAt(&t, t.rank[SIMRANK_PENALTY][i], EXTRA_END);
        if (at >= 0) eligible[n++] = at;
    }
    // With seven men left, kick 7 goes back to the first in the ranking.
    return n ? eligible[k % n] : -1;
}

// `kick` is the number of kicks this side has taken so far. Each call raises the side's counter,
// which the open test in Shootout depends on.
void ShootoutKick(Match &m, int side, int kick, int *kicks)
{
    ResultSimTeam &t = m.team[side];
    const int k = std::min(kick, SHOOTOUT_FREE_KICKS);
    kicks[side]++;
    bool scored;
    const int taker = ShootoutTaker(t, k);
    if (kick >= SHOOTOUT_FREE_KICKS) {
        // Past seven kicks each the shoot-out is settled: home scores, away misses.
        scored = side == 0;
    } else {
        const int keeper = KeeperAt(m.team[1 - side], EXTRA_END);
        // As a penalty in play: with no keeper on the field it is a miss.
        int success = 0;
        if (taker >= 0 && keeper >= 0)
            success = ResultSim_Interpolate(90, 75, 40,
                                            ResultSim_PenaltyValue(&t.player[taker]) - m.team[1 - side].player[keeper].keeping);
        scored = taker >= 0 && Percent(success);
    }
    if (scored) t.shootoutGoals++;
    // Kicks are filed under the minutes from 120 upwards; k is capped, so the last possible one is
    // 127.
    if (taker >= 0) Event(m, side, taker, EXTRA_END + k, scored ? FIXTUREEVENT_SHOOTOUT_SCORED : FIXTUREEVENT_SHOOTOUT_MISSED);
}

void Shootout(Match &m)
{
    int kicks[2] = {0, 0};
    auto open = [&](int side) {
        const int own = m.team[side].shootoutGoals, other = m.team[1 - side].shootoutGoals;
        // Open while either side can still draw level with the kicks it has left. At 3 from 3
        // against 0 from 2 the trailing side can still reach 3; after another miss it can reach
        // only 2, and the rest is skipped.
        return own - kicks[side] + SHOOTOUT_ROUNDS >= other && other - kicks[1 - side] + SHOOTOUT_ROUNDS >= own;
    };
    for (int round = 0; round < SHOOTOUT_ROUNDS; round++)
        for (int side = 0; side < 2; side++)
            if (open(side)) ShootoutKick(m, side, kicks[side], kicks);
    // Being level here means both sides took all five kicks, so the pairs stay in step. The loop
    // ends by the eighth pair at the latest, as ShootoutKick then lets home score and away miss.
    while (m.team[0].shootoutGoals == m.team[1].shootoutGoals) {
        ShootoutKick(m, 0, kicks[0], kicks);
        ShootoutKick(m, 1, kicks[1], kicks);
    }
}

bool TieLevel(const Match &m)
{
    const int leg = m.round[ROUND_BYTE_LEG];
    const int home = m.team[0].goals, away = m.team[1].goals;
    if (leg == LEG_SECOND) {
        int firstHome = 0, firstAway = 0;
        // Without a first-leg score the tie cannot be added up and is treated as not level, so no
        // further play follows.
        if (!Competition_GetFirstLegScores(m.round, m.fixture, &firstHome, &firstAway)) return false;
        // The sides changed ends, so today's home side scored the first leg's away goals. After a
        // 2-1 first leg, a 1-0 now makes it 2 each.
        return home + firstAway == away + firstHome;
    }
    // The shoot-out goals are compared too, so a single match settled by one is no longer level.
    if (leg == LEG_SINGLE || m.round[ROUND_BYTE_STAGE] == STAGE_FINAL)
        return home == away && m.team[0].shootoutGoals == m.team[1].shootoutGoals;
    return false;
}

void StoreSide(uint8_t *at, const ResultSimTeam &t)
{
    // Fouls take bits 0..10, shots on target 11..21 and bookings 22..31. The masks keep a large
    // count from spilling into its neighbour.
    const uint32_t a = ((uint32_t)t.fouls & 0x7FF) | ((uint32_t)t.shotsOnTarget & 0x7FF) << 11 |
                       ((uint32_t)t.bookings & 0x3FF) << 22;
    LittleEndian_Put32(at, a);
    at[4] = (uint8_t)t.sendingsOff;
    at[5] = (uint8_t)t.corners;
    // Offsides are the low 6 bits and shots the upper 10: 3 offsides and 12 shots are stored as 3
    // + 768 = 771.
    LittleEndian_Put16(at + 6, (uint16_t)(((uint32_t)t.offsides & 0x3F) | ((uint32_t)t.shots & 0x3FF) << 6));
}

// A custom team's club record and player views are built on demand: make
// them before the squad is read.
void PrepareCustomTeam(int32_t club)
{
    if (WorldDb_GetClubGroup(club) == WORLDDB_GROUP_CUSTOM) CustomSquad_PrepareTeamViews(club, 0);
}

void BuildTeam(ResultSimTeam *t, int32_t club, ResultSimPlayer *players)
{
    // Sets the score and all counters to zero. The player array is only borrowed and has to
    // outlive the team.
    std::memset(t, 0, sizeof *t);
    t->club = club;
    t->player = players;
    t->formation = FormationOf(club);
    int32_t ids[WORLDDB_SQUAD_SIZE];
    // When the club yields no squad, the ids become -1 and the team consists of empty records,
    // which the later steps skip.
    if (!WorldDb_GetClubPlayerIds(club, ids))
        for (int32_t &id : ids) id = -1;
    for (int i = 0; i < RESULTSIM_PLAYERS; i++) ResultSim_LoadPlayer(&players[i], ids[i]);
}

} // namespace

// ---- the flag ----------------------------------------------------------------------

void ResultSim_Begin() { s_active = 1; }
void ResultSim_End() { s_active = 0; }
int ResultSim_IsActive() { return s_active; }

// ---- ratings -----------------------------------------------------------------------

void ResultSim_LoadPlayer(ResultSimPlayer *p, int32_t playerId)
{
    std::memset(p, 0, sizeof *p);
    p->id = playerId;
    p->replacement = -1;
    p->entered = RESULTSIM_NO_ENTRY;
    p->left = MINUTES;
    // An unknown id is turned into the empty record, so later code has a single value to test for.
    // The entry and replacement marks are already set at this point.
    if (playerId == -1 || !WorldDb_IsValidPlayer(playerId)) {
        p->id = -1;
        return;
    }
    for (int k = 0; k < 2; k++) {
        p->position[k] = WorldDb_GetPlayerPosition(playerId, k);
        for (int j = 0; j < 3; j++) p->sides[k][j] = (uint8_t)(WorldDb_GetPlayerPositionFlag(playerId, k, j) != 0);
        p->special[k] = WorldDb_GetPlayerSpeciality(playerId, k);
    }
    for (int a = 0; a < RESULTSIM_ATTRIBUTES; a++) p->attribute[a] = WorldDb_GetPlayerAttribute(playerId, a);
    // Has to follow the loop, which has just stored the database's own value in the same entry.
    p->attribute[ATTR_FITNESS] = Competition_GetPlayerFitness(playerId);
    p->unavailable = (uint8_t)(Competition_IsPlayerInjured(playerId) || Competition_IsPlayerSuspended(playerId));
}

// Each point of fitness missing costs two percent: 90 gives 80, and 50 or less gives 0.
int32_t ResultSim_FitnessFactor(const ResultSimPlayer *p)
{
    return 100 - std::min(2 * (100 - p->attribute[ATTR_FITNESS]), 100);
}

int32_t ResultSim_GoalkeepingRating(const ResultSimPlayer *p)
{
    if (!p || p->id == -1) return 0;
    int32_t sum = 0;
    for (int a = 0; a < RESULTSIM_ATTRIBUTES; a++) sum += kKeepingWeights[a] * p->attribute[a];
    // Keeping is the man's first position, his second, or neither. A weighted mean of 70 thus
    // counts as 70, 56 or 7 before fitness.
    const int factor = p->position[0] == POSITION_GOALKEEPER ? 100 : p->position[1] == POSITION_GOALKEEPER ? 80 : 10;
    return sum / 100 * factor / 100 * ResultSim_FitnessFactor(p) / 100;
}

// The first position gives 100, or 90 on the wrong side; the second 80 or 70; an outfield man in
// another outfield role 50; any mix-up with the keeper's role 10. The side does not matter on the
// bench or for a man whose first position is keeper.
int32_t ResultSim_PositionSuitability(int role, const ResultSimPlayer *p, int side)
{
    const bool bench = side == RESULTSIM_BENCH_SIDE;
    const bool sideOk = side >= 0 && side < 3;
    if (RoleAccepts(role, p->position[0]))
        return bench || p->position[0] == POSITION_GOALKEEPER || (sideOk && p->sides[0][side]) ? 100 : 90;
    if (RoleAccepts(role, p->position[1])) return bench || (sideOk && p->sides[1][side]) ? 80 : 70;
    return role != ROLE_GOALKEEPER && p->position[0] != POSITION_GOALKEEPER ? 50 : 10;
}

int32_t ResultSim_RatingA(const ResultSimPlayer *p, int role, int side) { return Rating(kWeightsA, p, role, side); }
int32_t ResultSim_RatingB(const ResultSimPlayer *p, int role, int side) { return Rating(kWeightsB, p, role, side); }
int32_t ResultSim_RatingC(const ResultSimPlayer *p, int role, int side) { return Rating(kWeightsC, p, role, side); }

// The rating used to choose men for slots. Role 4 mixes A, B and C by 50, 40 and 10: ratings of
// 60, 50 and 40 give 5400 / 100 = 54. An invalid role gives 0.
int32_t ResultSim_RoleRating(const ResultSimPlayer *p, int role, int side)
{
    if (!p || role < 0 || role >= ROLE_COUNT) return 0;
    const int *mix = kRoleMix[role];
    // Only the ratings the role mixes in are worked out.
    int32_t sum = 0;
    if (mix[0]) sum += mix[0] * ResultSim_GoalkeepingRating(p);
    if (mix[1]) sum += mix[1] * ResultSim_RatingA(p, role, side);
    if (mix[2]) sum += mix[2] * ResultSim_RatingB(p, role, side);
    if (mix[3]) sum += mix[3] * ResultSim_RatingC(p, role, side);
    return sum / (mix[0] + mix[1] + mix[2] + mix[3]);
}

int32_t ResultSim_PenaltyValue(const ResultSimPlayer *p)
{
    // A keeper gets a tenth of the basic value. Otherwise finishing 70 and kicking 80 give 78, cut
    // to 46 by the 60 percent; the penalty speciality in first place lifts that to 86.
    const int divisor = p->position[0] == POSITION_GOALKEEPER ? 1000 : 100;
    int32_t v = (p->attribute[ATTR_FINISHING] * 20 + p->attribute[ATTR_KICKING] * 80) / divisor * 60 / 100;
    if (p->special[0] == SIMSKILL_PENALTY) v += 40;
    else if (p->special[1] == SIMSKILL_PENALTY) v += 20;
    return v;
}

namespace {
// The attributes bring at most half the scale and the speciality the rest: kicking 80 and
// finishing 70 give 38, and 88 with the skill in first place.
int32_t KickValue(const ResultSimPlayer *p, int skill)
{
    int32_t v = (p->attribute[ATTR_KICKING] * 60 + p->attribute[ATTR_FINISHING] * 40) / 200;
    if (p->special[0] == skill) v += 50;
    else if (p->special[1] == skill) v += 30;
    return v;
}
} // namespace

int32_t ResultSim_FreeKickValue(const ResultSimPlayer *p) { return KickValue(p, SIMSKILL_FREE_KICK); }
int32_t ResultSim_SetPieceValue(const ResultSimPlayer *p) { return KickValue(p, SIMSKILL_SET_PIECE); }

// The mean over the attributes that apply to this man, so those that do not apply cannot pull him
// down.
int32_t ResultSim_OverallValue(const ResultSimPlayer *p)
{
    if (!p || p->id == -1) return 0;
    int32_t sum = 0, n = 0;
    for (int a = 0; a < RESULTSIM_ATTRIBUTES; a++)
        if (WorldDb_IsAttributeApplicable(p->id, a)) {
            sum += p->attribute[a];
            n++;
        }
    return n ? sum / n : 0;
}

// Condition after so many minutes, falling evenly from his fitness to a low point at 90 set by
// role and stamina. Role 4 with stamina 60 keeps 96 percent at the end; with fitness 90 that is
// 86. An unknown role is treated as role 0 and does not tire.
int32_t ResultSim_FatigueAfter(const ResultSimPlayer *p, int minutes)
{
    const int role = p->role >= 0 && p->role < ROLE_COUNT ? p->role : 0;
    const int32_t l = 2 * (100 - kFatigue[role]);
    const int32_t b = 100 - l + p->attribute[ATTR_STAMINA] * l / 100;
    return ((100 - b) * (90 - minutes) / 90 + b) * p->attribute[ATTR_FITNESS] / 100;
}

// Follows the replacements from a slot to the index of the man holding it at that minute, or -1
// for an empty slot, an unused bench man or one sent off. If slot 9 is replaced by slot 13 in
// minute 60, minute 60 still gives 9 and minute 61 gives 13.
int ResultSim_SlotPlayerAt(const ResultSimTeam *t, int slot, int minute)
{
    // A chain of replacements is at most the bench long.
    for (int hops = 0; hops <= RESULTSIM_PLAYERS && slot >= 0 && slot < RESULTSIM_PLAYERS; hops++) {
        const ResultSimPlayer &p = t->player[slot];
        if (p.id == -1 || p.entered == RESULTSIM_NO_ENTRY) return -1;
        if (p.substituted && p.left < minute) {
            slot = p.replacement;
            continue;
        }
        if (p.sentOff && p.left < minute) return -1;
        return slot;
    }
    return -1;
}

// Straight lines through three points: low at d = -100, middle at 0 and high at 100. Values of d
// beyond those ends are not cut off and run past low or high.
int32_t ResultSim_Interpolate(int32_t high, int32_t middle, int32_t low, int32_t d)
{
    // Double precision, so hand-worked values hold: (75 - 60) x 0.01 x 20 is 3.
    if (d >= 0) return middle + (int32_t)((double)(high - middle) * 0.01 * d);
    return low + (int32_t)((double)(middle - low) * 0.01 * (d + 100));
}

// Bands of the difference: below -24 is 0, -24..-15 is 1, -1..2 is 5 and above 25 is 10.
int ResultSim_ChanceIndex(int32_t d)
{
    if (d < -24) return 0;
    for (int i = 0; i < 9; i++)
        if (kChanceBounds[i] >= d) return 1 + i;
    return 10;
}

// Both sides' area strengths must be up to date. Two equal sides have index 5 twice and get 1 + 9
// = 10 chances.
int32_t ResultSim_Chances(const ResultSimTeam *x, const ResultSimTeam *y)
{
    const int32_t n = kChanceFirst[ResultSim_ChanceIndex(x->area[SIMAREA_CREATIVE] - y->area[SIMAREA_HOLDING])] +
                      kChanceSecond[ResultSim_ChanceIndex(x->area[SIMAREA_ATTACK] - y->area[SIMAREA_DEFENCE])];
    return std::min(n, RESULTSIM_MAX_CHANCES);
}

// Works out the four areas from the cached ratings of the men on the field at two minutes, each
// minute counting half. A slot left empty by a sending-off at the second minute so loses half its
// part. The result is on the ratings' own scale: if each man rates 70 and all slots are held, an
// area comes to about 70.
void ResultSim_AreaStrengths(ResultSimTeam *t, int minute1, int minute2)
{
    int count[ROLE_CLASSES] = {};
    bool matches[RESULTSIM_STARTERS][ROLE_CLASSES];
    for (int s = 0; s < RESULTSIM_STARTERS; s++) {
        const int role = Formation_GetSlotRole(t->formation, s);
        for (int j = 0; j < ROLE_CLASSES; j++) {
            matches[s][j] = Formation_RoleMatches(role, j) != 0;
            count[j] += matches[s][j];
        }
    }
    // The men on the field for each slot at the two minutes.
    int at[RESULTSIM_STARTERS][2];
    for (int s = 0; s < RESULTSIM_STARTERS; s++) {
        at[s][0] = ResultSim_SlotPlayerAt(t, s, minute1);
        at[s][1] = ResultSim_SlotPlayerAt(t, s, minute2);
    }
    for (int k = 0; k < 4; k++) {
        // A formation with no slot of a class gives that class no share,
        // and no slot of any weighted class gives the area nothing.
        int denominator = 0;
        // Adds up the weights of the classes the formation has, once per matching slot, so that
        // the shares of all slots together make 100.
        for (int j = 0; j < ROLE_CLASSES; j++) denominator += kAreaWeights[k][j] * count[j];
        double share[ROLE_CLASSES] = {};
        for (int j = 0; j < ROLE_CLASSES; j++)
            if (count[j] > 0 && denominator > 0) share[j] = (double)(kAreaWeights[k][j] * 100) / denominator;
        double total = 0;
        for (int s = 0; s < RESULTSIM_STARTERS; s++) {
            double slotSum = 0;
            for (int pass = 0; pass < 2; pass++) {
                if (at[s][pass] < 0) continue;
                const ResultSimPlayer &p = t->player[at[s][pass]];
                // From the holding area upwards the second minute is judged by ratingA, the rest
                // by ratingB. The comparison relies on the order of the SIMAREA constants.
                const int32_t rating = (k >= SIMAREA_HOLDING && pass == 1) ? p.ratingA : p.ratingB;
                for (int j = 0; j < ROLE_CLASSES; j++)
                    if (share[j] > 0 && matches[s][j]) slotSum += std::trunc(share[j] * rating);
            }
            total += slotSum * 0.5;
        }
        t->area[k] = (int32_t)(0.01 * total);
    }
}

// ---- the line-up picker ---------------------------------------------------------------

void ResultSim_PickLineup(ResultSimTeam *t, const ResultSimRequest *request)
{
    // The team's array is rewritten in slot order further down, so the men are read from this
    // copy.
    ResultSimPlayer squad[RESULTSIM_PLAYERS];
    std::memcpy(squad, t->player, sizeof squad);
    int role[RESULTSIM_PLAYERS], side[RESULTSIM_PLAYERS];
    Candidate list[RESULTSIM_PLAYERS][RESULTSIM_PLAYERS];
    int available = 0;
    for (int p = 0; p < RESULTSIM_PLAYERS; p++)
        if (!Unavailable(&squad[p])) available++;
    // Slots share roles and sides: each player is rated once per pair.
    int32_t rated[RESULTSIM_PLAYERS][ROLE_COUNT][4];
    // Bytes of 0xFF make each entry -1, the mark for a pair not rated yet.
    std::memset(rated, 0xFF, sizeof rated);
    for (int s = 0; s < RESULTSIM_PLAYERS; s++) {
        SlotRoleSide(t->formation, s, &role[s], &side[s]);
        // Only keeps the index within the four columns; the rating itself gets the true side.
        const int sideKey = std::clamp(side[s], 0, 3);
        for (int p = 0; p < RESULTSIM_PLAYERS; p++) {
            int32_t &r = rated[p][role[s]][sideKey];
            if (r == -1 && !Unavailable(&squad[p])) r = ResultSim_RoleRating(&squad[p], role[s], side[s]);
            list[s][p] = Candidate{p, Unavailable(&squad[p]) ? -1 : r};
        }
        std::stable_sort(list[s], list[s] + RESULTSIM_PLAYERS,
                         [](const Candidate &a, const Candidate &b) { return a.rating > b.rating; });
    }
    int chosen[RESULTSIM_PLAYERS];
    bool taken[RESULTSIM_PLAYERS] = {};
    for (int &c : chosen) c = -1;
    int filled = 0;
    auto take = [&](int slot, int player) {
        // Refusing filled slots and used men is what ranks the three sources: the club's edition
        // line-up comes first, then the request, then the automatic choice.
        if (chosen[slot] != -1 || taken[player] || Unavailable(&squad[player])) return;
        chosen[slot] = player;
        taken[player] = true;
        filled++;
    };
    auto playerOf = [&](int32_t id) {
        for (int p = 0; p < RESULTSIM_PLAYERS; p++)
            if (id != -1 && squad[p].id == id) return p;
        return -1;
    };
    int32_t preset[RESULTSIM_STARTERS];
    if (WorldDb_IsEditionClub(t->club) && WorldDb_GetEditionLineup(t->club, 0, preset)) {
        int out = 0;
        for (int32_t id : preset) {
            const int p = playerOf(id);
            if (p >= 0 && Unavailable(&squad[p])) out++;
        }
        // The edition line-up is used as long as fewer than three of its men are unavailable; the
        // gaps are filled below.
        if (out < 3)
            for (int i = 0; i < RESULTSIM_STARTERS; i++)
                if (const int p = playerOf(preset[i]); p >= 0) take(i, p);
    }
    if (request)
        for (int s = 0; s < RESULTSIM_PLAYERS; s++)
            if (const int p = playerOf(request->ids[s]); p >= 0) take(s, p);
    // Slots that cannot be filled count as filled.
    int target = std::min(RESULTSIM_PLAYERS, available);
    // Each turn fills the slot that would lose most by waiting: the one with the widest gap
    // between its best free man and the man it might have to make do with.
    while (filled < target) {
        int best = -1;
        int bestGain = -1;
        for (int s = 0; s < RESULTSIM_PLAYERS; s++) {
            if (chosen[s] != -1) continue;
            int k = 1;
            if (s < RESULTSIM_STARTERS && side[s] == 1) {
                // For a starting slot on side 1, k becomes the number of open starting slots with
                // the same role, itself included, since they draw on the same men. With two open
                // and ratings 80, 78 and 60, the gap is 80 - 60 = 20.
                k = 0;
                for (int o = 0; o < RESULTSIM_STARTERS; o++)
                    if (chosen[o] == -1 && role[o] == role[s]) k++;
            }
            int first = -1, kth = -1, seen = 0;
            for (const Candidate &c : list[s]) {
                if (taken[c.player] || c.rating < 0) continue;
                if (seen == 0) first = c.rating;
                if (seen == k) kth = c.rating;
                seen++;
            }
            // With too few men for a comparison the best rating itself is the gap, which moves
            // scarce roles forward. A slot with no man at all gets 0.
            const int gain = first < 0 ? 0 : kth < 0 ? first : first - kth;
            const bool sameKind = best >= 0 && (best < RESULTSIM_STARTERS) == (s < RESULTSIM_STARTERS);
            // On equal gaps the later slot wins, but only among starters or among bench places, so
            // a bench place does not overtake a starting slot by a tie.
            if (best < 0 || gain > bestGain || (gain == bestGain && sameKind)) {
                best = s;
                bestGain = gain;
            }
        }
        if (best < 0) break;
        int pick = -1;
        for (const Candidate &c : list[best])
            if (!taken[c.player] && c.rating >= 0) {
                pick = c.player;
                break;
            }
        if (pick < 0) {
            target--; // nobody left for this slot
            // This value is neither open nor a player index: the slot is not tried again and is
            // written as an empty record.
            chosen[best] = -2;
            continue;
        }
        take(best, pick);
    }
    for (int s = 0; s < RESULTSIM_PLAYERS; s++) {
        ResultSimPlayer &p = t->player[s];
        if (chosen[s] >= 0) {
            p = squad[chosen[s]];
        } else {
            ResultSim_LoadPlayer(&p, -1);
        }
        p.role = role[s];
        p.side = side[s];
        p.entered = s < RESULTSIM_STARTERS && p.id != -1 ? 0 : RESULTSIM_NO_ENTRY;
        p.left = MINUTES;
        p.replacement = -1;
        // Role and side have to be in the record by now; the copied man brings no ratings for this
        // slot.
        RateForSlot(&p);
    }
    // An unavailable starter makes way for the best available bench player,
    // and so does an empty starting slot (left open when the requested men
    // took the bench): a side never starts a man short with one sitting there.
    for (int pass = 0; pass < 2; pass++)
        for (int s = 0; s < RESULTSIM_STARTERS; s++) {
            if (t->player[s].id != -1 && !Unavailable(&t->player[s])) continue;
            int best = -1, bestRating = -999;
            for (int b = RESULTSIM_STARTERS; b < RESULTSIM_PLAYERS; b++) {
                if (t->player[b].id == -1 || Unavailable(&t->player[b])) continue;
                // Judged in the role of the starting slot, not in that of his bench place.
                const int32_t r = ResultSim_RoleRating(&t->player[b], role[s], side[s]);
                if (r > bestRating) {
                    best = b;
                    bestRating = r;
                }
            }
            if (best < 0) continue;
            std::swap(t->player[s], t->player[best]);
            // Role, side and entry belong to the slot and not to the man, so both records are set
            // again after the swap.
            for (int x : {s, best}) {
                t->player[x].role = role[x];
                t->player[x].side = side[x];
                t->player[x].entered = x < RESULTSIM_STARTERS ? 0 : RESULTSIM_NO_ENTRY;
                RateForSlot(&t->player[x]);
            }
        }
    // Comes after the last swap, because the lists are sorted by the men now in the slots. The
    // requested takers are then moved ahead of that order.
    RankStarters(t);
    if (request)
        for (int list2 = 0; list2 < SIMRANK_COUNT; list2++) MoveTakerToTop(t, list2, request->takers[list2]);
}

// ---- a fixture ------------------------------------------------------------------------

int32_t ResultSim_PlayFixture(const uint8_t *round, uint8_t *fixture)
{
    // The checks up to the allocation return -1 before a byte of the fixture is written.
    if (!round || !fixture) return -1;
    const int32_t home = Competition_GetFixtureHome(fixture), away = Competition_GetFixtureAway(fixture);
    if (home == -1 || away == -1) return -1;
    PrepareCustomTeam(home);
    PrepareCustomTeam(away);
    // One block for both squads, home in the first half. It is freed below, once the appearances
    // have been counted.
    auto *players = static_cast<ResultSimPlayer *>(Heap_Alloc(sizeof(ResultSimPlayer) * 2 * RESULTSIM_PLAYERS));
    if (!players) return -1;
    Match m{};
    m.round = round;
    m.fixture = fixture;
    m.stage = round[ROUND_BYTE_STAGE];
    BuildTeam(&m.team[0], home, players);
    BuildTeam(&m.team[1], away, players + RESULTSIM_PLAYERS);
    for (int side = 0; side < 2; side++) {
        ResultSim_PickLineup(&m.team[side], nullptr);
        // The line-up is stored as picked; later substitutions link records and do not move them,
        // so the ids stay valid. An empty slot is stored as -1 in 16 bits.
        for (int s = 0; s < RESULTSIM_PLAYERS; s++)
            LittleEndian_Put16(fixture + FX_LINEUPS + 32 * side + 2 * s, (uint16_t)(int16_t)m.team[side].player[s].id);
    }
    // The fixture's events start afresh.
    fixture[FIXTURE_EVENT_COUNT] = 0;
    // The order matters: injuries reduce the tactical changes, and the cards look up who is on the
    // field after both. Each step is finished for both sides before the next begins.
    for (int side = 0; side < 2; side++) Injuries(m, side);
    for (int side = 0; side < 2; side++) TacticalSubstitutions(m, side);
    for (int side = 0; side < 2; side++) FoulsAndCards(m, side);
    // Both sides are needed before territory and chances, which compare them.
    for (int side = 0; side < 2; side++) ResultSim_AreaStrengths(&m.team[side], 0, MINUTES);
    TerritoryAndPossession(m);
    PlayNinety(m);
    // The tie-break question below is asked of the fixture, not of m, so the score must be written
    // there first; the same holds after extra time.
    WriteGoals(m);
    const int rule = Competition_GetTieBreakAtMinute(round, fixture, MINUTES);
    bool decided = rule != EXTRATIME_NONE;
    if (rule == EXTRATIME_THEN_PENALTIES || rule == EXTRATIME_GOLDEN_GOAL || rule == EXTRATIME_SILVER_GOAL) {
        ExtraTime(m, rule);
        WriteGoals(m);
        if (Competition_GetTieBreakAtMinute(round, fixture, EXTRA_END) == EXTRATIME_PENALTIES) Shootout(m);
    } else if (rule == EXTRATIME_PENALTIES) {
        Shootout(m);
    }
    WriteGoals(m);
    if (!decided && Competition_GetKind() == COMPETITION_CUP) {
        // A cup tie is never left level: further passes until it is decided.
        for (int pass = 0; pass < DECIDING_PASSES && TieLevel(m); pass++) {
            for (int side = 0; side < 2; side++) ResultSim_AreaStrengths(&m.team[side], 0, MINUTES);
            PlayNinety(m);
        }
        if (TieLevel(m)) Shootout(m);
        WriteGoals(m);
    }
    for (int side = 0; side < 2; side++) {
        const ResultSimTeam &t = m.team[side];
        StoreSide(fixture + FX_STATS + FX_SIDE_STATS_BYTES * side, t);
        for (int s = 0; s < RESULTSIM_PLAYERS; s++)
            if (t.player[s].id != -1 && t.player[s].entered >= 0) Competition_AddAppearance(t.player[s].id);
    }
    Heap_Free(players);
    // Comes after the last event and appearance of the fixture.
    Competition_CommitEvents();
    return home;
}

// `squad` is both request and answer: its men and takers are preferred where they are available,
// then overwritten with the line-up found. Empty slots come back as -1.
int ResultSim_PickSquadLineup(int32_t clubId, ResultSimRequest *squad)
{
    if (!squad) return RESULTSIM_NO_SQUAD;
    PrepareCustomTeam(clubId);
    auto *players = static_cast<ResultSimPlayer *>(Heap_Alloc(sizeof(ResultSimPlayer) * RESULTSIM_PLAYERS));
    if (!players) return RESULTSIM_NO_MEMORY;
    ResultSimTeam team;
    BuildTeam(&team, clubId, players);
    const ResultSimRequest request = *squad;
    ResultSim_PickLineup(&team, &request);
    for (int s = 0; s < RESULTSIM_PLAYERS; s++) squad->ids[s] = players[s].id;
    // The rankings hold slots, so the first one is turned back into a player id.
    for (int list = 0; list < SIMRANK_COUNT; list++) squad->takers[list] = players[team.rank[list][0]].id;
    Heap_Free(players);
    return RESULTSIM_OK;
}

// Invents minutes for a fixture of which only the score is used. The caller must set free entries
// to 0xFF beforehand. The minutes come out in the order drawn, not sorted.
void ResultSim_SpreadGoalMinutes(const uint8_t *round, const uint8_t *fixture, uint8_t *homeMinutes,
                                 uint8_t *awayMinutes, int size)
{
    if (!fixture || !homeMinutes || !awayMinutes || size <= 0) return;
    // The goal bytes are read as signed, so one of 0x80 or more counts as no goals.
    const int goals[2] = {std::max<int>((int8_t)fixture[FX_HOME_GOALS], 0), std::max<int>((int8_t)fixture[FX_AWAY_GOALS], 0)};
    const int rule = Competition_GetTieBreakAtMinute(round, fixture, 0);
    const bool shootout = fixture[FX_HOME_SHOOTOUT] != 0 || fixture[FX_AWAY_SHOOTOUT] != 0;
    const int margin = std::abs(goals[0] - goals[1]);
    // A shoot-out implies extra time. Otherwise a rule that allows it is decided by an even draw,
    // and a golden goal only fits a margin of one.
    const bool extra = shootout || ((rule == EXTRATIME_THEN_PENALTIES || rule == EXTRATIME_SILVER_GOAL ||
                                     (rule == EXTRATIME_GOLDEN_GOAL && margin == 1)) &&
                                    Rand(2) == 1);
    // Extra time follows a level 90 minutes: only the winner's margin can
    // fall after it. A shoot-out followed a level extra time, and a second
    // leg's extra time depends on the first leg: their goals stay in 0..90.
    const bool secondLeg = round && round[ROUND_BYTE_LEG] == LEG_SECOND;
    const int winner = goals[0] > goals[1] ? 0 : goals[1] > goals[0] ? 1 : -1;
    // Late goals fall in 91..120 under the first rule and in 91..106 under the others.
    const int lateSpan = rule == EXTRATIME_THEN_PENALTIES ? EXTRA_END - MINUTES : 16;
    uint8_t *minutes[2] = {homeMinutes, awayMinutes};
    for (int side = 0; side < 2; side++) {
        // After a 3-1 with extra time the winner's last two goals are late, and his first, like
        // the loser's, falls in 0..90.
        const int late = extra && !shootout && !secondLeg && side == winner ? margin : 0;
        int next = 0;
        for (int g = 0; g < goals[side]; g++) {
            // Each goal takes the next free entry; minutes already there stay.
            while (next < size && minutes[side][next] != 0xFF) next++;
            // When the array is full, the remaining goals get no minute.
            if (next >= size) break;
            int minute;
            if (!extra) minute = Rand(93);
            else if (g >= goals[side] - late) minute = MINUTES + 1 + Rand(lateSpan);
            else minute = Rand(MINUTES + 1);
            minutes[side][next++] = (uint8_t)minute;
        }
    }
}
