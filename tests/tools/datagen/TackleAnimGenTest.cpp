// The generated animation set gives every tackle, challenge and slide move
// an animation of its kind: loaded through the game's readers, each table
// row's animation, measured as the tackle choice measures it, fits a ball
// on the ground at its box's centre, and no row plays the standing
// animation or nothing.
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/control/Challenge.h"
#include "game/control/Slide.h"
#include "game/control/Tackle.h"
#include "game/control/TackleAnim.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

constexpr int kStandAnim = 908;

// The row alone in a table of its own; the man at the centre facing +x and
// the ball on the ground where the row's box centre puts it.
int FitsAtBoxCentre(const TackleAnimRow &row, Footballer *man)
{
    static TackleAnimRow only;
    only = row;
    TackleAnim_Init(1);
    const int entry = TackleAnim_Register(&only, 1);
    AnimInfoCopy c{};
    if (!AnimBank_CopyInfo(&c, AnimProp_ResolveId(row.anim))) return -1;
    Vector4 off;
    AnimInfo_GetContactOffset(&off, &c, 1.85f);
    const float cx = 0.5f * (row.boxMin[0] + row.boxMax[0]), cz = 0.5f * (row.boxMin[2] + row.boxMax[2]);
    ActionScene::LaunchBall(Vector4{off.x + cx, Ball_GetRadius(), off.z + cz, 1}, Vector4{0, 0, 0, 0});
    ActionScene::Place(man, 0.0f, 0.0f, 0.0f);
    ActionChain chain{};
    const int id = TackleAnim_SelectFromTable(entry, &chain, ActionScene::Ball(), man, nullptr);
    TackleAnim_Reset();
    return id;
}

TEST(TackleAnimGenTest, EveryTableRowPlaysATackleThatMeetsAGroundBall)
{
    ActionScene scene(true);
    if (!scene.bank.loaded) GTEST_SKIP() << "the default data set is not built";
    Footballer *man = ActionScene::Man(0, 5);
    Possession_Init();
    // Without a target the ranges against the target are not asked; the
    // ball does not move, so neither is the ball's range.
    for (int i = 0; i < TACKLE_STANDING_ROWS; i++) {
        TackleAnimRow row = Tackle_GetStandingTable()[i];
        row.flagA = row.flagB = TACKLEANIM_FLAG_ANY;
        const int anim = AnimProp_ResolveId(row.anim);
        EXPECT_NE(anim, kStandAnim) << row.anim;
        EXPECT_GE(anim, 0) << row.anim;
        EXPECT_EQ(FitsAtBoxCentre(row, man), row.anim) << "standing row " << i << " move " << row.anim;
    }
    // The challenge tables' rows and the fixed choices.
    for (int move = CHALLENGE_ANIM_FIRST; move <= 508; move++) {
        if (move > 490 && move < 499) continue;
        const TackleAnimRow row = {move, 2, 2, -4, 4, -4, 4, -4, 4, 0, {-0.6f, -0.1f, -0.6f}, {1.2f, 0.3f, 0.6f}};
        EXPECT_NE(AnimProp_ResolveId(move), kStandAnim) << move;
        EXPECT_EQ(FitsAtBoxCentre(row, man), move) << "challenge move " << move;
    }
    // The slides: every animation of the chain has a contact and the
    // slide's properties 30 and 21.
    for (int move = SLIDE_ANIM_START_RIGHT; move <= 532; move++) {
        AnimInfoCopy c{};
        ASSERT_EQ(AnimBank_CopyInfo(&c, AnimProp_ResolveId(move)), 1) << move;
        EXPECT_NE(AnimProp_ResolveId(move), kStandAnim) << move;
        EXPECT_GT(AnimInfo_GetContactFrame(&c), 0.0f) << move;
        EXPECT_EQ(AnimProp_HasFlag(AnimProp_ResolveId(move), 30), 1) << move;
        EXPECT_EQ(AnimProp_HasFlag(AnimProp_ResolveId(move), 21), 1) << move;
    }
}

} // namespace
