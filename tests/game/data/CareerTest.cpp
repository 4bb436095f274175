/*
 * Checks how the career player's focus, his share of the match and his career record follow him
 * through a match, together with the team focus, the crowd's mood and a pitch geometry test. Each
 * test starts from freshly reset match state, with the created player in slot 8 of team 0 and one
 * controller port in use. A test sets clock, period, ports or active flags directly, then calls
 * the update of the module under test, because most results change only on that update. The match
 * modules keep global state, so tear-down puts back what later tests could trip over.
 */
#include "game/data/CareerPlayer.h"
#include "game/presentation/CrowdMood.h"
#include "game/match/TeamFocus.h"

#include "game/control/ActiveMan.h"
#include "game/data/CustomSquad.h"
#include "tests/support/TestCreatedPlayer.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/PitchGeom.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/environment/Crowd.h"

#include <gtest/gtest.h>


namespace {
// The reaction a side's crowd is in: the loop its track's end action starts
// (a side that never changed runs the idle loop with no end action).
int Reaction(int side)
{
    int32_t track[CROWD_TRACK_WORDS];
    Crowd_GetTrack(side, track);
    return track[4] < 0 ? 0 : track[4];
}
} // namespace

namespace {

class CareerTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        ActiveMan_Init();
        Presentation_Init();
        Replay_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0.0f, 0.0f, 0.0f);
        // Built once all 22 men have been reset, so no man's state from an earlier test is carried
        // into the list.
        MatchEntities_BuildActiveList();
        MatchPhase_Reset();
        MatchClock_InitQuiet();
        MatchStats_Reset();
        TeamStats_Reset();
        // The created player's counters live in his record.
        TestCreatedPlayer_Start();
        // Zeroes the career counters, so a test can expect exactly 0 or 1 after one match is
        // stored.
        CustomSquad_ResetCareer();
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0);
        MatchPlayer_Fill(0, 8, CUSTOMSQUAD_CREATED_PLAYER);
        Crowd_ResetReactions();
        CrowdAtmosphere_DeInit(); // no crowd excitement
    }
    void TearDown() override
    {
        TestCreatedPlayer_Stop();
        // Gives slot 8 its ordinary player again; the same call is how a test below gets a match
        // without a career man.
        MatchPlayer_Fill(0, 8, 8);
        MatchInfo_ResetPorts();
        ActiveMan_Init();
        Presentation_Init();
        Replay_Reset();
    }
    // Stands in for a substitution: it only flips the man's active flag, which CareerPlayer_Update
    // then picks up.
    static void SetActive(int team, int slot, int on) { MatchEntities_SetManActive(ManRef{team, slot}, on); }
};

TEST_F(CareerTest, CareerPlayerIsFoundAndFocusedWithOnePort)
{
    CareerPlayer_Start();
    EXPECT_EQ(CareerPlayer_GetMan(), MatchEntities_GetMan(0, 8));
    EXPECT_EQ(CareerPlayer_Is(0, 8), 1);
    EXPECT_EQ(CareerPlayer_GetSquadIndex(), 8);
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 1);
    // Start finds the man but does not count him as having played; the first update does that.
    EXPECT_EQ(CareerPlayer_WasOnPitch(), 0);
    CareerPlayer_Update();
    EXPECT_EQ(CareerPlayer_WasOnPitch(), 1);
    // Returns 1 although the mode is now 0, which the toggle back to 1 on the next lines proves.
    EXPECT_EQ(CareerPlayer_SetFocusMode(0), 1);
    CareerPlayer_ToggleFocus();
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 1);
}

TEST_F(CareerTest, TwoPortsInUseKeepTheFocusOff)
{
    MatchInfo_SetPort(1, 1, 1, 0);
    CareerPlayer_Start();
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 0);
    // Toggle, direct set and update are all tried, as none of them may bring the focus back while
    // two ports are in use.
    CareerPlayer_ToggleFocus();
    CareerPlayer_SetFocusMode(1);
    CareerPlayer_Update();
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 0);
}

TEST_F(CareerTest, NoCareerManInTheMatch)
{
    MatchPlayer_Fill(0, 8, 8);
    CareerPlayer_Start();
    CareerPlayer_Update();
    EXPECT_EQ(CareerPlayer_GetMan(), nullptr);
    EXPECT_EQ(CareerPlayer_GetSquadIndex(), -1);
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 0);
    EXPECT_EQ(CareerPlayer_WasOnPitch(), 0);
    // Storing without a career man must leave the record untouched; the same counter goes up by
    // one when he has played.
    CareerPlayer_StoreStats();
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 0);
}

// Taken off: off the pitch and the focus goes; back on: it returns. His
// match still reaches his career record.
TEST_F(CareerTest, SubstitutedOffAndOnAgain)
{
    CareerPlayer_Start();
    CareerPlayer_Update();
    SetActive(0, 8, 0);
    CareerPlayer_Update();
    EXPECT_EQ(CareerPlayer_IsOnPitch(), 0);
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 0);
    EXPECT_EQ(CareerPlayer_WasOnPitch(), 1);
    SetActive(0, 8, 1);
    CareerPlayer_Update();
    EXPECT_EQ(CareerPlayer_IsOnPitch(), 1);
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 1);
    // He ends the match off the pitch, yet it still counts, because WasOnPitch stays 1 once set.
    SetActive(0, 8, 0);
    CareerPlayer_Update();
    CareerPlayer_StoreStats();
    EXPECT_EQ(CustomSquad_GetCareerStat(0), 1);
}

TEST_F(CareerTest, ShootoutSwitchesTheFocusOffForGood)
{
    CareerPlayer_Start();
    MatchPhase_SetPeriod(5);
    // The period change alone is not relied on: the update drops the focus, and the later toggle
    // must not restore it.
    CareerPlayer_Update();
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 0);
    EXPECT_EQ(CareerPlayer_IsFocusAllowed(), 0);
    CareerPlayer_ToggleFocus();
    EXPECT_EQ(CareerPlayer_GetFocusMode(), 0);
}

TEST_F(CareerTest, MinutesPlayedAreHisShareOfTheShownMinutes)
{
    CareerPlayer_Start();
    EXPECT_EQ(CareerPlayer_GetMinutesPlayed(), 0); // no tick yet
    // One update on the pitch and one off it make his share 1 of 2, so 60 shown minutes give 30.
    CareerPlayer_Update();
    SetActive(0, 8, 0);
    CareerPlayer_Update();
    MatchClock_Setup(5400000, 5400000, 1);
    // 3600000 ms is 60 of the 90 minutes set up above.
    MatchClock_SetElapsedMs(3600000);
    MatchClock_Tick(); // not in play: only the shown time is refreshed
    ASSERT_EQ(MatchClock_ToMinutes(MatchClock_GetSeconds()), 60);
    EXPECT_EQ(CareerPlayer_GetMinutesPlayed(), 30);
    EXPECT_EQ(CareerPlayer_GetHumanTeamLevel(), 4);
}

TEST_F(CareerTest, TeamFocusNearestManOrShootoutTaker)
{
    ActiveMan_Assign(0, 0, 7); // team 0's only active man
    TeamFocus_Start();
    // Start leaves the slot at 0; the active man is picked up only by an update.
    EXPECT_EQ(TeamFocus_GetSlot(0), 0);
    TeamFocus_Update();
    EXPECT_EQ(TeamFocus_GetSlot(0), 7);
    EXPECT_EQ(TeamFocus_GetSlot(1), 10); // no controller slot
    MatchPhase_SetPeriod(5);
    SetPieceState_SetTeam(1);
    SetPieceState_SetTaker(-1);
    TeamFocus_Update();
    EXPECT_EQ(TeamFocus_GetSlot(0), 7); // unchanged until the taker is known
    // With taker 9 of team 1 known, that side focuses on slot 9 and the other side falls back to
    // slot 0.
    SetPieceState_SetTaker(9);
    TeamFocus_Update();
    EXPECT_EQ(TeamFocus_GetSlot(1), 9);
    EXPECT_EQ(TeamFocus_GetSlot(0), 0);
    // Moving on to period 6 drops the taker too, and index 2, past both sides, also reads 0.
    MatchPhase_SetPeriod(6);
    TeamFocus_Update();
    EXPECT_EQ(TeamFocus_GetSlot(1), 0);
    EXPECT_EQ(TeamFocus_GetSlot(2), 0);
}

TEST_F(CareerTest, CrowdMoodFollowsGoalsExcitementAndReplays)
{
    CrowdMood_Start();
    // A roaring crowd: two frames take its excitement past 0.65.
    CrowdAtmosphere_Init();
    // The mood is kept and put back after the two triggers, so only the raised excitement remains
    // for the crowd to react to.
    const int mood = CrowdAtmosphere_GetMood();
    CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_ROAR);
    CrowdAtmosphere_OnTrigger(0, -1);
    CrowdAtmosphere_OnTrigger(0, -1);
    CrowdAtmosphere_SetMood(mood);
    ASSERT_GT(CrowdAtmosphere_GetExcitement() + CrowdAtmosphere_GetSwell(), 0.65f);
    CrowdMood_Update(); // counts as just after a replay: nothing is set
    EXPECT_EQ(Reaction(0), 0);
    CrowdMood_Update();
    EXPECT_EQ(Reaction(0), 1);
    EXPECT_EQ(Reaction(1), 1);
    // The goal kick's replay step (its pause switched off).
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_StartScene(PRESSCENE_GOAL_KICK);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_REPLAY);
    CrowdMood_Update();
    EXPECT_EQ(Reaction(0), 2);
    EXPECT_EQ(Reaction(1), 2);
    MatchStats_AddEvent(MatchEvent{1, 9, 65});
    // The added event has to go through the statistics update before the crowd update can see the
    // goal.
    MatchStats_Update();
    CrowdMood_Update();
    EXPECT_EQ(CrowdMood_GetScoringSide(), 1);
    EXPECT_EQ(Reaction(1), 2);
    EXPECT_EQ(Reaction(0), 1);
    // One update runs during the goal replay and one after it has ended; the scoring side then
    // reads 2, which is neither side.
    Replay_StartGoal(1);
    CrowdMood_Update();
    Replay_Reset();
    CrowdMood_Update();
    EXPECT_EQ(CrowdMood_GetScoringSide(), 2);
}

TEST_F(CareerTest, AheadTowardGoal)
{
    // Sign 1 means play toward -x and sign -1 toward +x. The last two cases start at x 40, z 20:
    // moving to 45, 10 closes in on the goal's middle and is ahead, while z 25 at the same x
    // drifts wide and is not.
    struct Case {
        Vector4 position, point;
        int sign, ahead;
    } cases[] = {
        {{0, 0, 0, 1}, {-10, 0, 5, 1}, 1, 1},
        {{0, 0, 0, 1}, {10, 0, 0, 1}, 1, 0},
        {{0, 0, 0, 1}, {10, 0, 0, 1}, -1, 1},
        {{40, 0, 20, 1}, {45, 0, 10, 1}, -1, 1}, // along the diagonal to the goal at +x
        {{40, 0, 20, 1}, {40, 0, 25, 1}, -1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PitchGeom_IsAheadTowardGoal(&c.position, &c.point, c.sign), c.ahead)
            << c.point.x << " " << c.point.z << " sign " << c.sign;
}

} // namespace
