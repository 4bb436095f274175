// The generated animation set gives every move of the challenge reaction
// table a stumble or a fall of its own: loaded through the game's readers,
// no move plays the standing animation or a run, and each carries the man
// forward, so a fouled or beaten man is seen to go down or stumble on.
#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/rules/ChallengeEval.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr int kStandAnim = 908;
constexpr int kPlainRun = 1;

TEST(ReactionAnimGenTest, EveryReactionMovePlaysAStumbleOrFallWithForwardTravel)
{
    ActionScene scene(true);
    if (!scene.bank.loaded) GTEST_SKIP() << "the default data set is not built";
    std::set<int> stumbles, falls;
    for (int row = 0; row < CHALLENGE_REACTION_ROWS; row++) {
        const int move = ChallengeEval_ReactionRowMove(row);
        const int anim = AnimProp_ResolveId(move);
        EXPECT_NE(anim, kStandAnim) << "row " << row << " move " << move;
        EXPECT_NE(anim, kPlainRun) << "row " << row << " move " << move;
        AnimInfoCopy c{};
        ASSERT_EQ(AnimBank_CopyInfo(&c, anim), 1) << "row " << row << " move " << move;
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &c);
        EXPECT_GT(std::sqrt(d.x * d.x + d.z * d.z), 0.2f) << "row " << row << " move " << move;
        (ChallengeEval_ReactionRowKind(row) == CHALLENGE_REACTION_STUMBLE ? stumbles : falls).insert(anim);
    }
    // The stumbles and the falls are different animations, several of each.
    for (int a : stumbles) EXPECT_EQ(falls.count(a), 0u) << a;
    EXPECT_GE(stumbles.size(), 4u);
    EXPECT_GE(falls.size(), 8u);
}

} // namespace
