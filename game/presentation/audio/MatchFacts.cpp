/*
 * Keeps one static record of match facts, filled in two stages and read by others through a
 * pointer. The first stage, at match start, zeroes the record and then stores clubs, competition,
 * round and a random pick; its helpers read fields stored by earlier steps, so their order
 * matters. The second stage adds score, shares, late goals and champions, and a flag in the record
 * makes it run once until the next start. Closing can mark the competition completed, based on the
 * champion fields from the second stage.
 */
#include "game/presentation/audio/MatchFacts.h"

#include "Core/system/CRand.h"
#include "game/control/ActiveMan.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/AudioStream.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Shootout.h"

namespace {

// Competition kinds and round bytes the facts look at.
constexpr int kCompetitionKindSeason = 2;   // a champion is crowned at its end
constexpr int kCompetitionKindTournament = 4;
constexpr int kRoundKindLeague = ROUND_LEAGUE; // round byte 0
constexpr int kRoundKindCup = ROUND_CUP;
constexpr int kRoundStageFinal = STAGE_FINAL;  // round byte 1
constexpr int kRoundLegSingle = LEG_SINGLE;    // round byte 2
constexpr int kRoundLegSecond = LEG_SECOND;
constexpr int kLastStadium = 10;
constexpr int kClubsCloseBy = 3;
// Club ids are 15-bit fields of the fixture's first word.
constexpr int kClubBits = 15;
// Fifteen one bits, 32767.
constexpr int kClubMask = (1 << kClubBits) - 1;
// The random pick: two chances in three of 3..10, else 0..10.
constexpr int kPickFavouredFirst = 3, kPickFavouredCount = 8, kPickAnyCount = 11, kPickOdds = 3;

struct State {
    int32_t facts[MATCHFACTS_FIELDS];
    int active;
    int presentationValue;
};
State s;

// Sign-extends a 15-bit field and ignores the bits above it: 5 stays 5, while 32767 has bit 14 set
// and becomes 32767 - 32768 = -1.
int32_t SignedClub(uint32_t bits)
{
    const int32_t v = static_cast<int32_t>(bits & kClubMask);
    return (v & (1 << (kClubBits - 1))) ? v - (1 << kClubBits) : v;
}

// Assembles the word byte by byte, lowest first, so the pointer needs no alignment and the host's
// byte order does not matter.
int32_t ReadWord(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Reads the record, so the competition kind and round byte 0 must already be filled.
int ChampionCompetition()
{
    const int kind = s.facts[MATCHFACTS_COMPETITION_KIND];
    return kind == kCompetitionKindSeason ||
           (kind == kCompetitionKindTournament && s.facts[MATCHFACTS_ROUND_BYTE_0] == kRoundKindLeague);
}

void FillClubs()
{
    int32_t home = MatchInfo_GetHomeClub(), away = MatchInfo_GetAwayClub();
    // A competition fixture names its clubs; a friendly has only the match's.
    const uint8_t *fixture = MatchInfo_GetRememberedFixture() ? MatchInfo_GetFixture() : nullptr;
    if (fixture) {
        const uint32_t word = static_cast<uint32_t>(ReadWord(fixture));
        home = SignedClub(word);
        // The away club occupies bits 15 to 29; the mask in SignedClub drops the top two bits.
        away = SignedClub(word >> kClubBits);
    }
    s.facts[MATCHFACTS_HOME_CLUB] = home;
    s.facts[MATCHFACTS_AWAY_CLUB] = away;
}

void FillRound()
{
    const uint8_t *round = Competition_GetRound(MatchInfo_GetRound());
    // Without a round, the round fields keep the zeros that MatchFacts_Init wrote.
    if (!round) return;
    const int b0 = round[ROUND_BYTE_KIND], b1 = round[ROUND_BYTE_STAGE], b2 = round[ROUND_BYTE_LEG];
    s.facts[MATCHFACTS_ROUND_BYTE_0] = b0;
    s.facts[MATCHFACTS_ROUND_BYTE_1] = b1;
    s.facts[MATCHFACTS_ROUND_BYTE_2] = b2;
    s.facts[MATCHFACTS_ROUND_FLAG_A] = (b2 == kRoundLegSecond || b2 == kRoundLegSingle) && b1 != kRoundStageFinal;
    s.facts[MATCHFACTS_ROUND_FLAG_B] = b0 == kRoundKindCup && b1 == kRoundStageFinal;
    // Needs both a round with no successor and the league kind; a last round of another kind
    // leaves this 0.
    s.facts[MATCHFACTS_FINAL] = !Competition_NextRound(round) && b0 == kRoundKindLeague;
}

// Needs the club fields filled first. When both clubs qualify, the home side is the one recorded.
void FillEdition()
{
    const int homeEdition = WorldDb_IsEditionClub(s.facts[MATCHFACTS_HOME_CLUB]) ? 1 : 0;
    const int awayEdition = WorldDb_IsEditionClub(s.facts[MATCHFACTS_AWAY_CLUB]) ? 1 : 0;
    s.facts[MATCHFACTS_EDITION_CLUB_PLAYS] = homeEdition || awayEdition;
    s.facts[MATCHFACTS_EDITION_SIDE] = homeEdition ? 0 : awayEdition ? 1 : MATCHFACTS_NO_EDITION_SIDE;
    if (!s.facts[MATCHFACTS_EDITION_CLUB_PLAYS]) {
        s.facts[MATCHFACTS_RANDOM_PICK] = MATCHFACTS_NO_PICK;
    } else if (CRand_Next() % kPickOdds != 0) {
        // Both random branches draw twice. Since the fallback range also contains 3..10, those
        // values come up about 2/3 + 1/3 x 8/11 = 10/11 of the time.
        s.facts[MATCHFACTS_RANDOM_PICK] = kPickFavouredFirst + CRand_Next() % kPickFavouredCount;
    } else {
        s.facts[MATCHFACTS_RANDOM_PICK] = CRand_Next() % kPickAnyCount;
    }
}

// Uses the goals and score winner already stored by MatchFacts_Compute. Lateness is measured in
// whole minutes against the current clock: at 5400 seconds (minute 90) a goal in minute 86 is
// late, one in minute 85 is not.
void ComputeLateGoals()
{
    const int g0 = s.facts[MATCHFACTS_GOALS_0], g1 = s.facts[MATCHFACTS_GOALS_1];
    // A goalless match has no last goal to examine, and under the golden goal rule neither late
    // flag is set.
    if (g0 + g1 <= 0 || Competition_GetExtraTimeRule() == EXTRATIME_GOLDEN_GOAL) return;
    GoalEntry last;
    int index = -1, team = -1;
    TeamStats_GetLastGoal(&last, &index, &team);
    // A goal logged in stoppage time outside any period has no minute: not late.
    if (index < 0 || last.minute == TEAMSTATS_UNSET ||
        MatchClock_GetSeconds() / 60 - last.minute >= MATCHFACTS_LATE_MINUTES)
        return;
    if (g0 == g1) s.facts[MATCHFACTS_LATE_EQUALISER] = 1;
    const int difference = g0 > g1 ? g0 - g1 : g1 - g0;
    // The last scorer must also be the winner: a late goal that only cuts a lead to 2-1 decides
    // nothing.
    if (difference == 1 && team == s.facts[MATCHFACTS_SCORE_WINNER]) s.facts[MATCHFACTS_LATE_DECIDER] = 1;
}

} // namespace

void MatchFacts_Init()
{
    s.active = 1;
    s.presentationValue = 0;
    for (int32_t &f : s.facts) f = 0;
    // Must precede the name, summary and edition lookups below, which take their club ids from the
    // record.
    FillClubs();
    s.facts[MATCHFACTS_HUMAN_0] = ActiveMan_IsCpuTeam(0) ? 0 : 1;
    s.facts[MATCHFACTS_HUMAN_1] = ActiveMan_IsCpuTeam(1) ? 0 : 1;
    s.facts[MATCHFACTS_HOME_NAME_RECORDED] = Audio_HasSegment(AUDIO_SEG_PC_CLUB_NAME, 0, s.facts[MATCHFACTS_HOME_CLUB]);
    s.facts[MATCHFACTS_AWAY_NAME_RECORDED] = Audio_HasSegment(AUDIO_SEG_PC_CLUB_NAME, 1, s.facts[MATCHFACTS_AWAY_CLUB]);
    const int32_t stadium = MatchInfo_GetStadium();
    s.facts[MATCHFACTS_STADIUM] = stadium;
    s.facts[MATCHFACTS_STADIUM_OUT_OF_RANGE] = stadium < 0 || stadium > kLastStadium;
    s.facts[MATCHFACTS_COMPETITION_KIND] = Competition_GetKind();
    FillRound();
    WorldDbClubSummary home, away;
    WorldDb_GetClubSummary(s.facts[MATCHFACTS_HOME_CLUB], &home);
    WorldDb_GetClubSummary(s.facts[MATCHFACTS_AWAY_CLUB], &away);
    const int32_t gap = home.words[3] - away.words[3];
    // The limit is inclusive either way: a gap of 3 or -3 is close, 4 is not.
    s.facts[MATCHFACTS_CLUBS_CLOSE] = gap >= -kClubsCloseBy && gap <= kClubsCloseBy;
    s.facts[MATCHFACTS_TIME_OF_DAY] = MatchInfo_GetTimeOfDay();
    // Relies on the four winner and loser fields having consecutive numbers. The value 2 matches
    // neither side, so readers can tell an undecided match from a win by side 0.
    for (int f = MATCHFACTS_SCORE_WINNER; f <= MATCHFACTS_LOSER; f++) s.facts[f] = MATCHFACTS_UNDECIDED;
    FillEdition();
    if (s.facts[MATCHFACTS_COMPETITION_KIND] == kCompetitionKindTournament &&
        s.facts[MATCHFACTS_ROUND_BYTE_0] == kRoundKindLeague)
        s.facts[MATCHFACTS_NO_FIXTURE_LEFT] = Competition_HasNoFixtureLeft(
            s.facts[MATCHFACTS_HUMAN_0] ? s.facts[MATCHFACTS_HOME_CLUB] : s.facts[MATCHFACTS_AWAY_CLUB]);
}

// Points into static storage, so the pointer stays valid and later fills show through it.
const int32_t *MatchFacts_Get() { return s.facts; }

void MatchFacts_Compute()
{
    if (s.facts[MATCHFACTS_COMPUTED]) return;
    const int g0 = TeamStats_GetGoals(0), g1 = TeamStats_GetGoals(1);
    const int p0 = Shootout_GetGoals(0), p1 = Shootout_GetGoals(1);
    s.facts[MATCHFACTS_GOALS_0] = g0;
    s.facts[MATCHFACTS_GOALS_1] = g1;
    // Shootout goals count only when the score is level; if those are level too, side 0 is stored.
    s.facts[MATCHFACTS_SCORE_WINNER] = (g1 > g0 || (g1 == g0 && p1 > p0)) ? 1 : 0;
    s.facts[MATCHFACTS_SCORE_LOSER] = 1 - s.facts[MATCHFACTS_SCORE_WINNER];
    // Taken from the team statistics rather than the goals above, so it can differ from the score
    // winner. Results other than 1 are stored as 0.
    s.facts[MATCHFACTS_WINNER] = TeamStats_GetWinner() == 1 ? 1 : 0;
    s.facts[MATCHFACTS_LOSER] = 1 - s.facts[MATCHFACTS_WINNER];
    s.facts[MATCHFACTS_AGGREGATE_0] = TeamStats_GetAggregateGoals(0);
    s.facts[MATCHFACTS_AGGREGATE_1] = TeamStats_GetAggregateGoals(1);
    // With no ball-in-play event for either side the shares stay 0 and 0.
    const int c0 = MatchStats_GetTeamCount(0, MATCHEVENT_BALL_IN_PLAY);
    const int c1 = MatchStats_GetTeamCount(1, MATCHEVENT_BALL_IN_PLAY);
    if (c0 + c1 > 0) {
        // Integer division truncates, so the shares may not add up to 100: counts of 2 and 1 give
        // 66 and 33.
        s.facts[MATCHFACTS_SHARE_0] = c0 * 100 / (c0 + c1);
        s.facts[MATCHFACTS_SHARE_1] = c1 * 100 / (c0 + c1);
    }
    s.facts[MATCHFACTS_SHOTS_0] = TeamStats_GetShotsAttempted(0);
    s.facts[MATCHFACTS_SHOTS_1] = TeamStats_GetShotsAttempted(1);
    s.facts[MATCHFACTS_SHOOTOUT_GOALS_0] = p0;
    s.facts[MATCHFACTS_SHOOTOUT_GOALS_1] = p1;
    s.facts[MATCHFACTS_SENDINGS_OFF_0] = MatchStats_GetTeamCount(0, MATCHEVENT_SENDING_OFF);
    s.facts[MATCHFACTS_SENDINGS_OFF_1] = MatchStats_GetTeamCount(1, MATCHEVENT_SENDING_OFF);
    ComputeLateGoals();
    if (ChampionCompetition()) {
        if (s.facts[MATCHFACTS_HUMAN_0]) s.facts[MATCHFACTS_CHAMPION_0] = Competition_IsChampion(s.facts[MATCHFACTS_HOME_CLUB]) ? 1 : 0;
        if (s.facts[MATCHFACTS_HUMAN_1]) s.facts[MATCHFACTS_CHAMPION_1] = Competition_IsChampion(s.facts[MATCHFACTS_AWAY_CLUB]) ? 1 : 0;
    }
    s.facts[MATCHFACTS_COMPUTED] = 1;
}

void MatchFacts_Close()
{
    s.active = 0;
    // The champion fields are set only in MatchFacts_Compute; if that has not run, they are 0 and
    // the competition is left alone.
    if (!Competition_IsCompleted() && (s.facts[MATCHFACTS_CHAMPION_0] || s.facts[MATCHFACTS_CHAMPION_1]))
        Competition_SetCompleted(1);
}

int MatchFacts_IsActive() { return s.active; }

void MatchFacts_SetPresentationValue(int value) { s.presentationValue = value; }
int MatchFacts_GetPresentationValue() { return s.presentationValue; }
