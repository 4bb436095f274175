/*
 * Checks the throttle between what a computer player proposes and what he does: a random draw
 * against a probability table accepts or refuses the proposal, and an accepted one may wait some
 * frames before its release. The answer to a refused or waiting proposal is 3 on the ball and 0
 * off it. Levels, holds, delays and ongoing codes stay in module state between calls, so the
 * fixture starts each test from Difficulty_Init, and successive calls stand for successive frames.
 * Where the draw matters, a seed is searched for whose first draw falls on the wanted side.
 */
#include "Core/system/CRand.h"
#include "game/ai/Difficulty.h"
#include "game/control/PadSlot.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/common/DebugMenu.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The first draw of the generator after seeding.
float FirstDraw(uint32_t seed)
{
    // Seeds and advances the global generator, so whatever state it had before the call is lost.
    CRand_Seed(seed);
    return static_cast<float>(CRand_Next()) / static_cast<float>(CRAND_MAX);
}

// A seed whose first draw satisfies the test.
template <typename Pred>
uint32_t SeedWhere(Pred pred)
{
    // The search has no upper bound: a condition that no first draw meets would loop without end.
    // It also leaves the generator one draw past the seed it found, which is why callers seed
    // again with the result.
    for (uint32_t seed = 1;; seed++)
        if (pred(FirstDraw(seed))) return seed;
}

// Starts each test with both teams at level 2, the mods on and man 5 of team 0 holding the ball
// with no fresh gain.
class DifficultyTest : public testing::Test {
protected:
    void SetUp() override
    {
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        TestRecord_Start(); // the skill level lives in the tournament record
        // Must come before Difficulty_Init, which works the teams' levels out from the
        // competition's level.
        Competition_SetSkillLevel(2);
        MatchEntities_InitMatch();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) Footballer_Reset(Man(t, m), ManRef{t, m}, -10.0f * t, 0.0f, m - 5.0f);
        Possession_Init();
        Difficulty_Init();
        // The flag is module state and some tests end with the mods off, so it is set here for
        // whichever test runs next.
        Difficulty_SetModsDisabled(0);
        Hold(0, 5);
    }
    // The man holds the ball and the gain is no longer fresh.
    static void Hold(int team, int slot)
    {
        // A fresh gain clears the team's records, so without the two frame ends the holds and
        // delays under test could not build up.
        Possession_GiveBallTo(MatchEntities_GetMan(team, slot));
        Possession_EndFrame();
        Possession_EndFrame();
    }
    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    static AIContext Block(float power)
    {
        // The power marks the block: a test can tell from it whether the throttle left the block
        // alone or wrote a saved one over it.
        AIContext b{};
        VirtualPad_Reset(&b.pad);
        b.pad.power = power;
        return b;
    }
};

} // namespace

TEST(DifficultyTables, LevelMappingAndSpotValues)
{
    // Levels 0 to 4 map to themselves; 5 and the out-of-range -1 and 9 fall back to 2.
    const int in[] = {0, 1, 2, 3, 4, 5, -1, 9};
    const int out[] = {0, 1, 2, 3, 4, 2, 2, 2};
    for (int i = 0; i < 8; i++) EXPECT_EQ(Difficulty_MapLevel(in[i]), out[i]) << in[i];

    // The probability can depend on whether the man holds the ball, the delay does not: code 1 at
    // level 2 gives 0.85 to the holder and 0.75 to another man, but 5 frames to both.
    struct On {
        int code, level, notHolder;
        float p;
        int delay;
    } on[] = {
        {0, 0, 0, 1.0f, 0},     {1, 2, 0, 0.85f, 5},  {1, 2, 1, 0.75f, 5},  {1, 3, 0, 0.95f, 0},
        {4, 0, 0, 0.45f, 55},   {5, 4, 0, 1.0f, 25},  {6, 2, 0, 0.9f, 25},  {6, 2, 1, 0.75f, 25},
        {7, 3, 0, 0.95f, 10},   {9, 1, 1, 0.45f, 15}, {9, 1, 0, 0.55f, 15}, {11, 4, 0, 1.0f, 0},
        {12, 0, 0, 0.0f, 55},   {13, 1, 1, 0.25f, 45}, {13, 4, 0, 1.0f, 25}, {14, 4, 0, 0.0f, 0},
        {14, 2, 1, 0.0f, 0},    {15, 0, 0, 1.0f, 0},  {8, 0, 0, 1.0f, 0},   {10, 0, 1, 1.0f, 0},
    };
    for (const On &c : on) {
        EXPECT_FLOAT_EQ(Difficulty_GetOnBallProbability(c.code, c.level, c.notHolder), c.p) << c.code << " " << c.level;
        EXPECT_EQ(Difficulty_GetOnBallDelay(c.code, c.level), c.delay) << c.code << " " << c.level;
    }
    // Off the ball there is no holder flag. Code 5 shows the effect of the level: 0.1 and 45
    // frames at level 1, 0.9 and 10 frames at level 3.
    struct Off {
        int code, level;
        float p;
        int delay;
    } off[] = {
        {0, 0, 0.45f, 0}, {1, 0, 0.0f, 25}, {1, 3, 0.9f, 2},  {2, 2, 1.0f, 10}, {3, 1, 0.55f, 45},
        {4, 2, 0.4f, 25}, {5, 1, 0.1f, 45}, {5, 3, 0.9f, 10}, {6, 0, 1.0f, 0},  {8, 4, 1.0f, 0},
    };
    for (const Off &c : off) {
        EXPECT_FLOAT_EQ(Difficulty_GetOffBallProbability(c.code, c.level), c.p) << c.code << " " << c.level;
        EXPECT_EQ(Difficulty_GetOffBallDelay(c.code, c.level), c.delay) << c.code << " " << c.level;
    }
}

TEST_F(DifficultyTest, LevelsComeFromTheCompetitionAndTheHumanTeam)
{
    EXPECT_EQ(Difficulty_GetLevels()[0], 2);
    EXPECT_EQ(Difficulty_GetLevels()[1], 2);
    // The competition level and the port are both changed before Difficulty_Init, so that it works
    // the new levels out from them.
    Competition_SetSkillLevel(5);
    MatchInfo_SetPort(1, 1, 0, 0);
    PadSlot_Reset();
    Difficulty_Init();
    // Level 5 maps to 2; the human side's computer men play at the human level.
    EXPECT_EQ(Difficulty_GetLevels()[0], 2);
    EXPECT_EQ(Difficulty_GetLevels()[1], Difficulty_MapLevel(CareerPlayer_GetHumanTeamLevel()));
}

TEST_F(DifficultyTest, ToggleTurnsLevelsToZeroAndBack)
{
    // Level 3 differs both from the fixture's 2 and from the 0 of the disabled state, so reading 3
    // at the end proves that the level came back.
    Competition_SetSkillLevel(3);
    Difficulty_Init();
    EXPECT_EQ(std::string(Difficulty_GetMenuText()), "AI Difficulty mods (Enabled)");
    Difficulty_ToggleMods();
    EXPECT_EQ(Difficulty_AreModsDisabled(), 1);
    EXPECT_EQ(Difficulty_GetLevels()[0], 0);
    EXPECT_EQ(Difficulty_GetLevels()[1], 0);
    EXPECT_EQ(std::string(Difficulty_GetMenuText()), "AI Difficulty mods (Disabled)");
    Difficulty_ToggleMods();
    EXPECT_EQ(Difficulty_GetLevels()[0], 3);
    EXPECT_EQ(Difficulty_GetLevels()[1], 3);
}

TEST_F(DifficultyTest, AcceptanceAtTheDrawBoundary)
{
    // Without delays, level 2: the holder's pass (code 6) passes with p 0.9.
    Difficulty_SetModsDisabled(1);
    struct Case {
        bool accepted;
    } cases[] = {{true}, {false}};
    for (const Case &c : cases) {
        // Clears what the previous case left in the module, so that both cases are decided by
        // their own draw.
        Difficulty_Init();
        Difficulty_SetModsDisabled(1);
        uint32_t seed = SeedWhere([&](float r) { return c.accepted ? r <= 0.9f : r > 0.9f; });
        // The search has already used draws, so the generator is set back to make the throttle's
        // draw the one that was tested.
        CRand_Seed(seed);
        AIContext block = Block(0.5f);
        EXPECT_EQ(Difficulty_ThrottleOnBall(6, Man(0, 5), &block), c.accepted ? 6 : 3);
    }
    // A draw of exactly 0 passes even where the probability is 0.
    uint32_t zero = SeedWhere([](float r) { return r == 0.0f; });
    // The last case ended in a refusal; starting afresh keeps its hold from answering for the zero
    // draw.
    Difficulty_Init();
    Difficulty_SetModsDisabled(1);
    // At level 0 code 12 has probability 0.0 and a delay of 55. The draw of 0 still passes, and
    // with the mods off the delay is skipped, so 12 comes back at once.
    Difficulty_SetLevel(0, 0);
    CRand_Seed(zero);
    AIContext block = Block(0.5f);
    EXPECT_EQ(Difficulty_ThrottleOnBall(12, Man(0, 5), &block), 12);
}

TEST_F(DifficultyTest, ARefusalHoldsFiftyFramesWithoutDrawing)
{
    // Code 12 has probability 0 at level 0, so a draw above 0 is sure to refuse it.
    Difficulty_SetLevel(0, 0);
    CRand_Seed(SeedWhere([](float r) { return r > 0.0f; }));
    AIContext block = Block(0.5f);
    EXPECT_EQ(Difficulty_ThrottleOnBall(12, Man(0, 5), &block), 3);
    // The generator's state is the witness: it stays the same as long as the throttle answers from
    // the hold and changes as soon as it draws. The refusal and the 50 held calls answer 3, and
    // the call after them draws.
    const uint32_t state = CRand_GetState();
    for (int frame = 0; frame < 50; frame++) {
        EXPECT_EQ(Difficulty_ThrottleOnBall(12, Man(0, 5), &block), 3) << frame;
        EXPECT_EQ(CRand_GetState(), state) << frame;
    }
    // The hold has run out: the next proposal draws again.
    Difficulty_ThrottleOnBall(12, Man(0, 5), &block);
    EXPECT_NE(CRand_GetState(), state);
}

TEST_F(DifficultyTest, HoldEndsForAnotherManOrAFreshGain)
{
    Difficulty_SetLevel(0, 0);
    CRand_Seed(SeedWhere([](float r) { return r > 0.0f; }));
    AIContext block = Block(0.5f);
    EXPECT_EQ(Difficulty_ThrottleOnBall(12, Man(0, 5), &block), 3);
    uint32_t state = CRand_GetState();
    // The hold belongs to man 5. Man 6 has none, so his first proposal draws although the 50
    // frames have not passed.
    Hold(0, 6);
    Difficulty_ThrottleOnBall(12, Man(0, 6), &block);
    EXPECT_NE(CRand_GetState(), state);

    // With probability 0 the draw above refuses man 6 as well unless it is exactly 0, so the state
    // is taken while his own hold runs. The same man then gains the ball again, which shows that
    // the gain ends the hold and not a change of man.
    Difficulty_ThrottleOnBall(12, Man(0, 6), &block);
    state = CRand_GetState();
    Possession_GiveBallTo(Man(0, 6)); // gained last frame
    Difficulty_ThrottleOnBall(12, Man(0, 6), &block);
    EXPECT_NE(CRand_GetState(), state);
}

TEST_F(DifficultyTest, ADelayReleasesTheBlockSavedAtTheDecision)
{
    // Level 2: an accepted pass waits 25 frames.
    CRand_Seed(SeedWhere([](float r) { return r <= 0.9f; }));
    AIContext block = Block(0.8f);
    // The decision call answers 3 and keeps a copy of the block with power 0.8.
    EXPECT_EQ(Difficulty_ThrottleOnBall(6, Man(0, 5), &block), 3);
    EXPECT_EQ(Difficulty_IsDelayActive(0), 1);
    // Calls 1 to 24 after the decision still answer 3 and leave the caller's pad as it was. The
    // 25th releases the pass.
    for (int frame = 1; frame < 25; frame++) {
        AIContext fresh = Block(0.1f);
        EXPECT_EQ(Difficulty_ThrottleOnBall(3, Man(0, 5), &fresh), 3) << frame;
        EXPECT_FLOAT_EQ(fresh.pad.power, 0.1f);
    }
    AIContext fresh = Block(0.1f);
    EXPECT_EQ(Difficulty_ThrottleOnBall(3, Man(0, 5), &fresh), 6);
    // The saved pad replaces the one passed in, so the pass goes out with the power chosen at the
    // decision and not with the 0.1 of this frame.
    EXPECT_FLOAT_EQ(fresh.pad.power, 0.8f);
    EXPECT_EQ(Difficulty_IsDelayActive(0), 0);
    // 15 is also the value Difficulty_Init sets, so a released pass does not stay on as an ongoing
    // code.
    EXPECT_EQ(Difficulty_GetCurrentOnBallCode(0), 15);
}

TEST_F(DifficultyTest, ModsOffSkipDelaysAndTheKeeperIsNeverHeld)
{
    Difficulty_SetModsDisabled(1);
    CRand_Seed(SeedWhere([](float r) { return r <= 0.9f; }));
    AIContext block = Block(0.5f);
    EXPECT_EQ(Difficulty_ThrottleOnBall(6, Man(0, 5), &block), 6);
    EXPECT_EQ(Difficulty_IsDelayActive(0), 0);

    // With the mods on again at level 0, another man's code 12 would be refused by this draw. The
    // keeper, slot 0, gets it through at once and no delay starts.
    Difficulty_SetModsDisabled(0);
    Difficulty_SetLevel(0, 0);
    Hold(0, 0);
    CRand_Seed(SeedWhere([](float r) { return r > 0.5f; }));
    EXPECT_EQ(Difficulty_ThrottleOnBall(12, Man(0, 0), &block), 12);
    EXPECT_EQ(Difficulty_IsDelayActive(0), 0);
}

// The ongoing codes of one match are not the next match's: init clears them.
TEST_F(DifficultyTest, InitClearsTheOngoingCodesOfTheLastMatch)
{
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    // At level 4 code 2 is accepted at once, so an ongoing code exists for Difficulty_Init to
    // clear. The idle values are 9 off the ball and 15 on it.
    Difficulty_SetLevel(1, 4);
    ASSERT_EQ(Difficulty_ThrottleOffBall(&pad, 1, 7, 2), 2);
    ASSERT_EQ(Difficulty_GetCurrentOffBallCode(1), 2);
    Difficulty_Init();
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(Difficulty_GetCurrentOffBallCode(t), 9) << t;
        EXPECT_EQ(Difficulty_GetCurrentOnBallCode(t), 15) << t;
    }
}

TEST_F(DifficultyTest, OngoingOffBallCodesAreNeitherRefusedNorDelayed)
{
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    // Press (2) accepted at once at level 4.
    Difficulty_SetLevel(1, 4);
    EXPECT_EQ(Difficulty_ThrottleOffBall(&pad, 1, 7, 2), 2);
    EXPECT_EQ(Difficulty_GetCurrentOffBallCode(1), 2);
    // Chase (3) at level 0 with a draw that would refuse it.
    Difficulty_SetLevel(1, 0);
    CRand_Seed(SeedWhere([](float r) { return r > 0.45f; }));
    pad.stick = Vector4{4.0f, 0.0f, 1.0f, 1.0f};
    // The ongoing code is 2, yet 3 passes as well, keeps its stick and becomes the ongoing code in
    // its turn.
    EXPECT_EQ(Difficulty_ThrottleOffBall(&pad, 1, 7, 3), 3);
    EXPECT_FLOAT_EQ(pad.stick.x, 4.0f);
    EXPECT_EQ(Difficulty_IsDelayActive(1), 0);
    EXPECT_EQ(Difficulty_GetCurrentOffBallCode(1), 3);

    // The same draw refuses it for a man with nothing ongoing, and stands him.
    Difficulty_Init();
    // Difficulty_Init sets the levels anew, so level 0 has to be put back after it.
    Difficulty_SetLevel(1, 0);
    CRand_Seed(SeedWhere([](float r) { return r > 0.45f; }));
    pad.stick = Vector4{4.0f, 0.0f, 1.0f, 1.0f};
    pad.button12 = kPadHeld;
    pad.button6 = kPadPressed;
    // A refusal changes the caller's pad: the stick's x goes to 0 and button6 to idle, while
    // button12 stays held.
    EXPECT_EQ(Difficulty_ThrottleOffBall(&pad, 1, 7, 3), 0);
    EXPECT_FLOAT_EQ(pad.stick.x, 0.0f);
    EXPECT_FLOAT_EQ(pad.stick.w, 1.0f);
    EXPECT_EQ(pad.button6, kPadIdle);
    EXPECT_EQ(pad.button12, kPadHeld);
}

TEST_F(DifficultyTest, AnOffBallDelayReleasesTheSavedPad)
{
    // Level 2: a challenge (4) passes with p 0.4 and waits 25 frames.
    CRand_Seed(SeedWhere([](float r) { return r <= 0.4f; }));
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    pad.stick = Vector4{5.0f, 0.0f, -2.0f, 1.0f};
    pad.button4 = kPadPressed;
    // The pad is copied before it is cleared: the caller's stick and button4 are wiped here, but
    // come back at the release.
    EXPECT_EQ(Difficulty_ThrottleOffBall(&pad, 1, 7, 4), 0);
    EXPECT_FLOAT_EQ(pad.stick.x, 0.0f);
    EXPECT_EQ(pad.button4, kPadIdle);
    for (int frame = 1; frame < 25; frame++) {
        VirtualPad now;
        VirtualPad_Reset(&now);
        EXPECT_EQ(Difficulty_ThrottleOffBall(&now, 1, 7, 0), 0) << frame;
    }
    VirtualPad now;
    VirtualPad_Reset(&now);
    EXPECT_EQ(Difficulty_ThrottleOffBall(&now, 1, 7, 0), 4);
    EXPECT_FLOAT_EQ(now.stick.x, 5.0f);
    EXPECT_EQ(now.button4, kPadPressed);
    // Unlike a released pass on the ball, the challenge stays on as the team's ongoing code.
    EXPECT_EQ(Difficulty_GetCurrentOffBallCode(1), 4);
}

TEST_F(DifficultyTest, AFreshGainClearsEveryRecordOfTheTeam)
{
    CRand_Seed(SeedWhere([](float r) { return r <= 0.9f; }));
    AIContext block = Block(0.5f);
    Difficulty_ThrottleOnBall(6, Man(0, 5), &block);
    ASSERT_EQ(Difficulty_IsDelayActive(0), 1);
    // The ball goes to the man who already has it, with no frame end after it, so the freshness of
    // the gain alone drops the pending pass.
    Possession_GiveBallTo(Man(0, 5));
    EXPECT_EQ(Difficulty_ThrottleOnBall(3, Man(0, 5), &block), 3);
    EXPECT_EQ(Difficulty_IsDelayActive(0), 0);
}
