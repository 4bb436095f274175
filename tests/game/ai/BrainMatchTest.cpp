// The possessor brain in seeded computer-v-computer matches of the default
// length: the holders pass, cross, dribble and shoot by the brain's
// decisions. Passes, crosses and shots are read from the players' blocks of
// the match statistics; the decisions from the teams' last decision codes. A
// pass to the planned receiver: after a pass-A decision, the next man of the
// side to hold the ball is the receiver the brain planned for it.
// The dead-ball hook keeps play going while no restart is taken.
#include "game/ai/AIContext.h"
#include "game/ai/PossessorBrain.h"
#include "game/match/Footballer.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/TeamStats.h"
#include "tests/support/DeadBall.h"
#include "tests/support/MatchRun.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Tally {
    int passes[2] = {};   // passes and crosses attempted, each side
    int shots = 0;        // shots attempted, both sides
    int seen[17] = {};    // frames each decision code was the latest
    int plannedPasses = 0; // pass-A decisions whose planned receiver took the ball
    int shotOnsets = 0;   // decisions that turned to a shot
    int frames = 0;
};

void ReadStats(Tally *t)
{
    int shots = 0;
    for (int team = 0; team < 2; team++) {
        int passes = 0;
        for (int slot = 0; slot < TEAMSTATS_PLAYERS; slot++) {
            const int32_t *p = TeamStats_GetPlayerRecord(team, slot);
            if (!p) continue;
            passes += p[TSP_PASSES] + p[TSP_CROSSES];
            shots += p[TSP_SHOTS];
        }
        if (passes > t->passes[team]) t->passes[team] = passes;
    }
    if (shots > t->shots) t->shots = shots;
}

Tally Play(uint32_t seed)
{
    Tally t;
    DeadBallHook hook;
    int planned[2] = {-1, -1}, passer[2] = {-1, -1}; // the side's last pass-A decision
    bool lastShot[2] = {};
    const MatchRunResult r = MatchRun_Play(seed, 0, 40000, [&](int frame, int after) {
        // Computer sides play at the level a friendly launched from the menus has.
        if (frame == 0 && !after) MatchRun_SetLaunchSkill(0);
        if (!after) return;
        DeadBall_Update(&hook);
        ReadStats(&t);
        for (int team = 0; team < 2; team++) {
            const int code = PossessorBrain_GetDecisionCode(team);
            if (code >= 0 && code <= POSSCODE_NONE) t.seen[code]++;
            const bool shot = code == POSSCODE_SHOT || code == POSSCODE_QUICK_SHOT;
            if (shot && !lastShot[team]) t.shotOnsets++;
            lastShot[team] = shot;
            const AIContext *ctx = AIContext_Get(team);
            if (code == POSSCODE_PASS_A && ctx && ctx->passMade && ctx->passPlan.receiver >= 0 &&
                Possession_HasHolder() && Footballer_GetTeam(Possession_GetHolder()) == team &&
                Footballer_GetSlot(Possession_GetHolder()) == ctx->passPlan.holderSlot)
                planned[team] = ctx->passPlan.receiver, passer[team] = ctx->passPlan.holderSlot;
        }
        if (!Possession_HasHolder()) return;
        const Footballer *holder = Possession_GetHolder();
        const int team = Footballer_GetTeam(holder);
        if (team < 0 || team > 1) return;
        const int slot = Footballer_GetSlot(holder);
        if (planned[team] >= 0 && slot != passer[team]) {
            if (slot == planned[team]) t.plannedPasses++;
            planned[team] = -1;
        }
        planned[1 - team] = -1;
    });
    t.frames = r.frames;
    EXPECT_EQ(r.started, 1) << seed;
    EXPECT_EQ(r.ended, 1) << seed;
    return t;
}

class BrainMatchTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BrainMatchTest, HoldersPassCrossDribbleAndShoot)
{
    if (MatchRun_BuiltData().empty()) GTEST_SKIP() << "the default data set is not built";
    const Tally t = Play(GetParam());
    std::printf("seed %u: passes and crosses %d / %d, shots %d (%d shot decisions); frames with code shot %d, pass A %d (%d to the "
                "planned receiver), dribble %d, cross %d, no decision %d; %d frames\n",
                GetParam(), t.passes[0], t.passes[1], t.shots, t.shotOnsets, t.seen[POSSCODE_SHOT] + t.seen[POSSCODE_QUICK_SHOT],
                t.seen[POSSCODE_PASS_A], t.plannedPasses, t.seen[POSSCODE_DRIBBLE], t.seen[POSSCODE_CROSS],
                t.seen[POSSCODE_NO_DECISION], t.frames);
    EXPECT_GE(t.passes[0] + t.passes[1], 40);
    EXPECT_GE(t.passes[0], 10);
    EXPECT_GE(t.passes[1], 10);
    EXPECT_GT(t.seen[POSSCODE_SHOT] + t.seen[POSSCODE_QUICK_SHOT], 0);
    EXPECT_GT(t.plannedPasses, 0);
    EXPECT_GT(t.seen[POSSCODE_DRIBBLE], 0);
    EXPECT_EQ(t.seen[POSSCODE_NO_DECISION], 0);
    // Shots come almost only from the deep part of the funnel: short of it
    // the run toward it rates above the shot.
    EXPECT_GE(t.shots, 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BrainMatchTest, ::testing::Values(1u, 2u, 3u));

} // namespace
