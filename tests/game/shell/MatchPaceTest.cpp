// How the present waits for the frame pace changes nothing of a match: the
// same seed gives the same score and clock whether the present waited or not.
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchPaceTest, SameSeedEndsTheSameWhetherPacedOrNot)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const int cap = 200000; // the default match is about 16,000 frames
    MatchRunResult unpaced = MatchRun_Play(1234, 0, cap);
    MatchRunResult paced = MatchRun_Play(1234, 1, cap);
    ASSERT_TRUE(unpaced.started);
    ASSERT_TRUE(unpaced.ended) << unpaced.frames << " frames, clock " << unpaced.clockSeconds << " ticks " << unpaced.ticks << " phase " << unpaced.phase;
    ASSERT_TRUE(paced.ended) << paced.frames << " frames";
    EXPECT_EQ(paced.frames, unpaced.frames);
    EXPECT_EQ(paced.ticks, unpaced.ticks);
    EXPECT_EQ(paced.goals[0], unpaced.goals[0]);
    EXPECT_EQ(paced.goals[1], unpaced.goals[1]);
    EXPECT_EQ(paced.clockSeconds, unpaced.clockSeconds);
    EXPECT_GT(unpaced.clockSeconds, 0);
}

} // namespace
