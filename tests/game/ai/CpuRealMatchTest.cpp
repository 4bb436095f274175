// A computer-v-computer match through the real game frame: in play each
// side's computer slot man is driven through the pads, the shape spots keep
// each side's end, and one seed plays the same way twice.
#include "game/ai/CpuPad.h"
#include "game/ai/TeamShape.h"
#include "game/control/ActiveMan.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct CpuRun {
    MatchRunResult result;
    int inPlay = 0;
    int fed[2] = {0, 0};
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
            if (slotMan >= 0 && CpuPad_IsPadDriven(slotMan, t)) run.fed[t]++;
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
    // Every open-play frame feeds each side's computer slot man.
    for (int t = 0; t < 2; t++) EXPECT_EQ(a.fed[t], a.inPlay) << t;
    // The shapes answer for both attack signs. (The default data has no
    // locomotion banks, so the walk to the spots is shown with the test
    // bank in CpuMatchTest.)
    for (int t = 0; t < 2; t++) EXPECT_EQ(a.keeperHome[t], a.settled) << t;

    const CpuRun b = Play(4321, 2500);
    EXPECT_EQ(b.inPlay, a.inPlay);
    EXPECT_EQ(b.positions, a.positions);
}

} // namespace
