// Standing tackles in seeded computer-v-computer matches of the default
// length: the automatic check starts them, each plays a tackle table's
// animation fitted to the ball and is recorded, and the duel pair follows
// the ball. The dead-ball hook keeps play going while no restart is taken.
#include "game/actions/Shield.h"
#include "game/characters/Man.h"
#include "game/common/DebugMenu.h"
#include "game/control/Tackle.h"
#include "game/control/TackleAnim.h"
#include "game/control/TackleEditor.h"
#include "game/control/TackleOutcome.h"
#include "game/match/ActionPlan.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/world/camera/View.h"
#include "tests/support/DeadBall.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

namespace {

// Tallied over one match. The counters only grow, while editorChecked is written once, at frame
// 200, so a match that never gets there leaves it 0 and fails.
struct Tally {
    int standing = 0;      // tackles started by the automatic check
    int badAnim = 0;       // ... playing the standing animation or none
    int pairMismatch = 0;  // frames where a steady holder was not the ball man
    // Frames whose holder was also the holder a frame earlier; a zero pairMismatch means something
    // only if this is large.
    int holderFrames = 0;
    int editorChecked = 0;
};

bool IsStandingTableMove(int move)
{
    // Several rows may name the same move, so the first hit is enough.
    for (int i = 0; i < TACKLE_STANDING_ROWS; i++)
        if (Tackle_GetStandingTable()[i].anim == move) return true;
    return false;
}

Tally Play(uint32_t seed)
{
    Tally t;
    DeadBallHook hook;
    int32_t lastTime = -1;
    int lastTeam = -1, lastSlot = -1;
    const Footballer *lastHolder = nullptr;
    const int standAnim = 908;
    MatchRunResult r = MatchRun_Play(seed, 0, 40000, [&](int frame, int after) {
        if (!after) return;
        DeadBall_Update(&hook);
        int team, slot;
        int32_t time;
        // The last tackle can be read again on later frames. Comparing time, team and slot counts
        // it once, yet keeps two men tackling at the same time apart.
        if (TackleOutcome_GetLastTackle(&team, &slot, &time) && (time != lastTime || team != lastTeam || slot != lastSlot)) {
            lastTime = time, lastTeam = team, lastSlot = slot;
            const Footballer *f = MatchEntities_GetMan(team, slot);
            const ActionPlan *p = Tackle_GetStoredPlan(team, slot);
            const int anim = f ? FootballerAnim_GetAnimId(f) : -1;
            // Other tackles are recorded too. One counts as standing only if its plan has a single
            // entry, asked for by a standing table move, and the man is playing the very animation
            // that move resolved to.
            if (f && p && p->chain.count == 1 && IsStandingTableMove(p->chain.entries[0].requestedId) &&
                p->chain.entries[0].animId == anim) {
                t.standing++;
                if (anim == standAnim || anim == TACKLEANIM_NO_ANIM || anim < 0) t.badAnim++;
            }
        }
        const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
        // The frame on which the ball changes hands is not judged, because the duel pair may still
        // follow the previous holder.
        if (holder && holder == lastHolder) {
            t.holderFrames++;
            if (Shield_GetBallMan() != holder) t.pairMismatch++;
            const Footballer *c = Shield_GetChallenger();
            // A challenger from the holder's own team is a second fault, so one frame can add 2.
            if (c && Footballer_GetTeam(c) == Footballer_GetTeam(holder)) t.pairMismatch++;
        }
        lastHolder = holder;
        // Both uses happen within one frame: the first must turn the editor on, the second off,
        // and only then is the camera read.
        if (frame == 200) {
            const int item = TackleEditor_GetDebugItem();
            DebugMenu_RunAction(item, TACKLEEDITOR_PAD_BUTTON);
            const int on = TackleAnim_IsEditorOn();
            DebugMenu_RunAction(item, TACKLEEDITOR_PAD_BUTTON);
            int camera = -1;
            View_GetCameraIndex(&camera);
            t.editorChecked = on == 1 && TackleAnim_IsEditorOn() == 0 && camera == 1;
        }
    });
    EXPECT_EQ(r.started, 1) << seed;
    EXPECT_EQ(r.ended, 1) << seed;
    return t;
}

class TackleMatchTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TackleMatchTest, StandingTacklesStartFitTheBallAndAreRecorded)
{
    if (MatchRun_BuiltData().empty()) GTEST_SKIP() << "the default data set is not built";
    const Tally t = Play(GetParam());
    EXPECT_GE(t.standing, 3);
    EXPECT_EQ(t.badAnim, 0);
    // This minimum and the one on standing tackles keep the zero checks from passing on a match
    // where nothing happened.
    EXPECT_GT(t.holderFrames, 100);
    EXPECT_EQ(t.pairMismatch, 0);
    EXPECT_EQ(t.editorChecked, 1) << "the editor's second use restores camera preset 1";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TackleMatchTest, ::testing::Values(1u, 2u, 3u));

} // namespace
