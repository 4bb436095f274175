// The result simulation: a plausible result for a competition fixture that
// no human plays, worked out from the two squads' world-database attributes.
// It picks both line-ups, plays out injuries, substitutions, fouls and
// cards, rates four areas of each team, derives territory and possession,
// turns the area match-ups into chances and resolves each one, with extra
// time and a shoot-out where the competition's rules ask for them. All it
// produces goes into the fixture of the tournament record (goals, shoot-out
// goals, line-ups, side statistics, territory, possession, events) and into
// the competition statistics (scorers' goals, appearances).
//
// Random numbers come from the C-style generator (CRand); the 32 players of
// a fixture come from the engine heap and go back at its end.
#pragma once
#include <cstdint>

constexpr int RESULTSIM_PLAYERS = 16;
constexpr int RESULTSIM_STARTERS = 11;
constexpr int RESULTSIM_ATTRIBUTES = 19;
constexpr int RESULTSIM_MAX_GOALS = 16;
constexpr int RESULTSIM_MAX_CHANCES = 63;
constexpr int RESULTSIM_BENCH_SIDE = 3;
constexpr int RESULTSIM_NO_ENTRY = -1; // never took the field

// Result codes.
constexpr int RESULTSIM_OK = 0;
constexpr int RESULTSIM_NO_SQUAD = -1;  // no squad given
constexpr int RESULTSIM_NO_MEMORY = -2; // the heap had no room for the players

// Areas of a team.
enum ResultSimArea {
    SIMAREA_ATTACK = 0,
    SIMAREA_CREATIVE = 1,
    SIMAREA_HOLDING = 2,
    SIMAREA_DEFENCE = 3,
};

// Ranking lists of the starters.
enum ResultSimRanking {
    SIMRANK_OVERALL = 0,
    SIMRANK_PENALTY = 1,
    SIMRANK_FREE_KICK = 2,
    SIMRANK_FREE_KICK_2 = 3,
    SIMRANK_SET_PIECE = 4,
    SIMRANK_SET_PIECE_2 = 5,
    SIMRANK_COUNT = 6,
};

// Kinds of a chance, by a number 0..999.
enum ResultSimChance {
    SIMCHANCE_OWN_GOAL = 0,
    SIMCHANCE_PENALTY = 1,
    SIMCHANCE_FREE_KICK = 2,
    SIMCHANCE_KIND_3 = 3,
    SIMCHANCE_KIND_4 = 4,
    SIMCHANCE_KIND_5 = 5,
};

// Special-skill codes the simulation reads.
enum ResultSimSkill { SIMSKILL_PENALTY = 1, SIMSKILL_FREE_KICK = 2, SIMSKILL_SET_PIECE = 3 };

struct ResultSimPlayer {
    int32_t id; // -1 none
    int32_t position[2];    // primary, secondary (0 goalkeeper, 1..3 outfield lines)
    uint8_t sides[2][3];    // per position: non-zero where he can play that side
    int32_t attribute[RESULTSIM_ATTRIBUTES]; // attribute 3 is his competition fitness
    int32_t special[2];
    int32_t role, side;     // of the slot he fills; side 3 the bench
    int32_t keeping, ratingA, ratingB, ratingC;
    uint8_t booked, sentOff, injured, substituted;
    uint8_t unavailable; // injured or suspended in the competition (or no player)
    int32_t replacement;    // slot of the man who came on for him, -1 none
    int32_t entered;        // minute; -1 never, 0 starters
    int32_t left;           // 90, or the minute of a substitution or sending-off
};

struct ResultSimTeam {
    int32_t club;
    ResultSimPlayer *player; // 16: slots 0..10 starters in formation order, 11..15 the bench
    int32_t area[4];
    int32_t formation;
    int32_t rank[SIMRANK_COUNT][RESULTSIM_STARTERS]; // slots, best first
    int32_t bookings, sendingsOff, corners, offsides, injuries, goals, fouls, shots, shotsOnTarget, shootoutGoals;
    int32_t incidentBookings, incidentSendingOff;
};

// A requested line-up: 16 ids by slot (-1 none) and six chosen takers
// (moved to the top of the six ranking lists; -1 none).
struct ResultSimRequest {
    int32_t ids[RESULTSIM_PLAYERS];
    int32_t takers[SIMRANK_COUNT];
};

// The simulation-active flag around a call.
void ResultSim_Begin();
void ResultSim_End();
int ResultSim_IsActive();

// Simulates the fixture and stores the result; the home club id, or -1 when
// a team is missing.
int32_t ResultSim_PlayFixture(const uint8_t *round, uint8_t *fixture);

// Fills a simulation player from the world database (fitness from the
// competition); id -1 gives an empty player.
void ResultSim_LoadPlayer(ResultSimPlayer *player, int32_t playerId);
// The line-up picker for a team whose 16 players hold the club's squad.
void ResultSim_PickLineup(ResultSimTeam *team, const ResultSimRequest *request);
// The picker for a club's squad (a custom team's views are prepared first)
// with `squad` as the requested line-up: writes back the chosen ids by slot
// (-1 for a slot nobody could fill) and, for each ranking list, the id at
// its top. RESULTSIM_OK, or a result code; `squad` is untouched on failure.
int ResultSim_PickSquadLineup(int32_t clubId, ResultSimRequest *squad);

// Ratings (integer arithmetic, divisions truncate).
int32_t ResultSim_FitnessFactor(const ResultSimPlayer *player);
int32_t ResultSim_GoalkeepingRating(const ResultSimPlayer *player);
int32_t ResultSim_PositionSuitability(int role, const ResultSimPlayer *player, int side);
int32_t ResultSim_RatingA(const ResultSimPlayer *player, int role, int side);
int32_t ResultSim_RatingB(const ResultSimPlayer *player, int role, int side);
int32_t ResultSim_RatingC(const ResultSimPlayer *player, int role, int side);
int32_t ResultSim_RoleRating(const ResultSimPlayer *player, int role, int side);
int32_t ResultSim_PenaltyValue(const ResultSimPlayer *player);
int32_t ResultSim_FreeKickValue(const ResultSimPlayer *player);
int32_t ResultSim_SetPieceValue(const ResultSimPlayer *player);
int32_t ResultSim_OverallValue(const ResultSimPlayer *player);
int32_t ResultSim_FatigueAfter(const ResultSimPlayer *player, int minutes);
// The slot of the player on the field for the slot at the minute (the
// slot's man, or his replacement), -1 none.
int ResultSim_SlotPlayerAt(const ResultSimTeam *team, int slot, int minute);
int32_t ResultSim_Interpolate(int32_t high, int32_t middle, int32_t low, int32_t difference);

// Area strengths of the team for the men on the field at the two minutes.
void ResultSim_AreaStrengths(ResultSimTeam *team, int minute1, int minute2);
// The chances of a team against another by their areas (at most 63).
int32_t ResultSim_Chances(const ResultSimTeam *team, const ResultSimTeam *other);
// The chance table's index of an area difference (0..10).
int ResultSim_ChanceIndex(int32_t difference);

// Goal minutes for the fixture's stored goals into two arrays of `size`
// bytes (0xFF free entries, filled from the first free one; goals beyond
// the last free entry are left out). A match decided in normal time gets
// minutes 0..92. One that went to extra time (shoot-out goals, or at random
// under the extra-time rules that can decide a tie there) keeps the score
// level at 90: the winner's goals beyond the margin stay in 0..90 and the
// margin goes to extra time, 91..106 under golden and silver goal, 91..120
// (both halves) under full extra time.
void ResultSim_SpreadGoalMinutes(const uint8_t *round, const uint8_t *fixture, uint8_t *homeMinutes,
                                 uint8_t *awayMinutes, int size);
