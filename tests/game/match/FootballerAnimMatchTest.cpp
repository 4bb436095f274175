// A computer-v-computer match through the real game frame: single-move
// actions reach the footballer as their move and his Man plays the move's
// animation; the per-frame action flags live for one tick; the four kits of
// the load are released at the end.
#include "game/actions/AnimProp.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchTick.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

namespace {

template <typename Fn>
void EachActiveMan(Fn fn)
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) fn(f);
}

constexpr int32_t kNoCode = -7;

TEST(FootballerAnimMatchTest, MovesStartOnceAndFrameFlagsLiveOneTick)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int moveStarts = 0, played = 0, staleFlags = 0, ticked = 0, kitsInMatch = -1;
    uint64_t ticksBefore = 0;
    const MatchRunResult r = MatchRun_Play(77, 0, 600, [&](int, int after) {
        if (!after) {
            ticksBefore = MatchTick_Get();
            // Marks that only a new action start overwrites.
            EachActiveMan([](Footballer *f) {
                f->actionStarted = 1;
                f->actionCode = kNoCode;
                f->actionFlagA = 1;
                f->moveSpeedScale = 3.0f;
            });
            return;
        }
        kitsInMatch = Kit_GetLiveCount();
        if (MatchTick_Get() == ticksBefore) return;
        ticked++;
        EachActiveMan([&](Footballer *f) {
            if (f->actionCode == kNoCode) {
                // A chain plan (a keeper's move) starts without a move code.
                if (f->actionStarted && f->chain.count > 0) return;
                // No action this tick: the prepare step cleared the flags. The
                // player AI may give his run a speed scale afresh after the
                // clear, so only the mark itself counts.
                if (f->actionStarted || f->actionFlagA || f->moveSpeedScale == 3.0f) staleFlags++;
                return;
            }
            if (!f->actionStarted || f->chain.count > 0) return;
            // A single move: the Man plays its animation, at once or queued.
            moveStarts++;
            const Man *man = Footballer_GetMan(f);
            const int anim = AnimProp_ResolveId(f->actionCode);
            if (anim >= 0 && (ManAnim_GetAnimId(man) == anim || ManAnim_GetQueued(man) > 0)) played++;
        });
    });
    ASSERT_TRUE(r.started);
    EXPECT_GT(ticked, 100);
    EXPECT_EQ(staleFlags, 0);
    EXPECT_GT(moveStarts, 0);
    EXPECT_EQ(played, moveStarts);
    // Four kits while the match ran (both sides play in a strip); none left
    // once the game has shut down.
    EXPECT_EQ(kitsInMatch, 4);
    EXPECT_EQ(Kit_GetLiveCount(), 0);
}

} // namespace
