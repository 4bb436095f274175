// A computer-v-computer match through the real game frame: in play each
// side's computer slot man is driven through the pads, the shape spots keep
// each side's end, and one seed plays the same way twice.
#include "game/ai/CpuPad.h"
#include "game/ai/TeamShape.h"
#include "game/control/ActiveMan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

struct CpuRun {
    MatchRunResult result;
    int inPlay = 0;
    int fed[2] = {0, 0};
    int empty[2] = {0, 0}; // open-play frames with nobody in the slot
    int settled = 0;
    int keeperHome[2] = {0, 0};
    std::vector<float> positions;     // every man at the last frame
};

CpuRun Play(uint32_t seed, int frames)
{
    CpuRun run;
    run.result = MatchRun_Play(seed, 0, frames, [&](int, int after) {
        if (!after || MatchPhase_GetState() != MATCHSTATE_IN_PLAY || SetPieceState_IsInProgress()) return;
        run.inPlay++;
        for (int t = 0; t < 2; t++) {
            const int slotMan = ActiveMan_GetManOrNone(t, 0);
            if (slotMan < 0) run.empty[t]++;
            else if (CpuPad_IsPadDriven(slotMan, t)) run.fed[t]++;
        }
        // Each side's keeper spot lies at its own end, whichever way it plays
        // (counted once the kick-off's run-in is over).
        if (run.inPlay > 100) run.settled++;
        for (int t = 0; t < 2 && run.inPlay > 100; t++) {
            Vector4 spot;
            TeamShape_GetManSpot(&spot, t, 0);
            if (spot.x * (float)MatchEntities_GetAttackSign(t) < -40.0f) run.keeperHome[t]++;
        }
        run.positions.clear();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                Vector4 p;
                MatchEntities_GetManPosition(&p, t, m);
                run.positions.push_back(p.x);
                run.positions.push_back(p.z);
            }
    });
    return run;
}

TEST(CpuRealMatchTest, SlotMenAreFedAndShapesKeepTheirEndsTheSameWayTwice)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const CpuRun a = Play(4321, 2500);
    ASSERT_TRUE(a.result.started);
    ASSERT_GT(a.inPlay, 200) << "the match never got into open play";
    // Every open-play frame feeds each side's computer slot man. A keeper who
    // has just kicked a restart away leaves his slot empty until a clearly
    // better man turns up: for moments only.
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(a.fed[t] + a.empty[t], a.inPlay) << t;
        EXPECT_LT(a.empty[t], 50) << t;
    }
    // The shapes answer for both attack signs. (The default data has no
    // locomotion banks, so the walk to the spots is shown with the test
    // bank in CpuMatchTest.)
    for (int t = 0; t < 2; t++) EXPECT_EQ(a.keeperHome[t], a.settled) << t;

    const CpuRun b = Play(4321, 2500);
    EXPECT_EQ(b.inPlay, a.inPlay);
    EXPECT_EQ(b.positions, a.positions);
}

// After the kick-off the ball is collected and played on: men come to it,
// gather it and pass it about, and it never lies dead in open play while
// nobody fetches it.
void ExpectBallCollectedAndPlayedOn(uint32_t seed)
{
    int inPlay = 0, still = 0, longestStill = 0, gathers = 0;
    std::set<std::pair<int, int>> holders;
    const Footballer *lastHolder = nullptr;
    const MatchRunResult r = MatchRun_Play(seed, 0, 3000, [&](int, int after) {
        if (!after) return;
        if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY || SetPieceState_IsInProgress()) {
            still = 0;
            return;
        }
        inPlay++;
        const Footballer *holder = Possession_FindHolder();
        if (holder && holder != lastHolder) {
            gathers++;
            holders.insert({Footballer_GetTeam(holder), Footballer_GetSlot(holder)});
        }
        if (holder) lastHolder = holder;
        const Vector4 &v = MatchEntities_GetBall()->velocity;
        // Along the ground: a ball at rest still feels the pull of gravity.
        const bool dead = !holder && !Possession_HasContactMan() && fabsf(v.x) + fabsf(v.z) < 1e-3f;
        still = dead ? still + 1 : 0;
        longestStill = std::max(longestStill, still);
    });
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ASSERT_TRUE(r.started);
    ASSERT_GT(inPlay, 1000) << "the match never got into open play";
    // Three seconds is time enough for the nearest man to reach it.
    EXPECT_LT(longestStill, 150) << "a loose ball lay dead in open play";
    EXPECT_GE(gathers, 5) << "the ball is gathered again and again";
    EXPECT_GE(holders.size(), 4u) << "it goes round more than the kick-off pair";
}

TEST(CpuRealMatchTest, AfterTheKickOffTheBallIsCollectedAndPlayedOn)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    ExpectBallCollectedAndPlayedOn(4321u);
}

// Seed 77 once left a loose ball 13 m from the chasing side's computer-driven
// man, who had no reach plan and stood on a blank pad for over four seconds.
TEST(CpuRealMatchTest, ALooseBallNeverLiesDeadInSeed77)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    ExpectBallCollectedAndPlayedOn(77u);
}

} // namespace
