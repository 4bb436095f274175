// A seeded computer-v-computer match gives the same result, statistics and
// final positions as it did when these values were recorded. Restructuring
// the match code must not change what a match does: when this test fails
// after a change that was meant to keep behaviour, the change is wrong; when
// a change is meant to alter play, record the new values it prints.
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "tests/support/MatchRun.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// FNV-1a over raw bytes: floats are compared bit for bit.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Add(const void *p, size_t n)
    {
        const auto *b = static_cast<const uint8_t *>(p);
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    }
    void AddInt(int32_t v) { Add(&v, sizeof v); }
    void AddFloat(float v) { Add(&v, sizeof v); }
};

struct Snapshot {
    uint64_t stats = 0;     // both teams' statistics and every event count
    uint64_t positions = 0; // every man and the ball, every 25th frame
};

// Positions are folded in along the way, so a change that only shows mid-match
// (and is undone by the restarts' fixed spots) still shows.
Snapshot Take(uint64_t positionsSoFar, int frame)
{
    Snapshot s;
    Digest stats;
    for (int t = 0; t < 2; t++) {
        const TeamStatsRecord *r = TeamStats_GetRecord(t);
        if (r) stats.Add(r, sizeof *r);
        for (int k = 0; k < MATCHSTATS_KINDS; k++) stats.AddInt(MatchStats_GetTeamCount(t, k));
    }
    s.stats = stats.h;
    Digest pos;
    pos.h = positionsSoFar;
    if (frame % 25 != 0) {
        s.positions = positionsSoFar;
        return s;
    }
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            Vector4 p;
            MatchEntities_GetManPosition(&p, t, m);
            pos.AddFloat(p.x);
            pos.AddFloat(p.y);
            pos.AddFloat(p.z);
        }
    const BallState *ball = MatchEntities_GetBall();
    pos.AddFloat(ball->position.x);
    pos.AddFloat(ball->position.y);
    pos.AddFloat(ball->position.z);
    s.positions = pos.h;
    return s;
}

TEST(MatchDeterminismTest, ASeededComputerMatchPlaysAsRecorded)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    Snapshot last;
    const MatchRunResult r = MatchRun_Play(5150, 0, 40000, [&](int frame, int after) {
        if (after) last = Take(last.positions, frame);
    });
    ASSERT_TRUE(r.started);
    std::printf("frames %d goals %d-%d clock %d ticks %llu phase %d stats %016llx positions %016llx\n", r.frames,
                r.goals[0], r.goals[1], (int)r.clockSeconds, (unsigned long long)r.ticks, r.phase,
                (unsigned long long)last.stats, (unsigned long long)last.positions);
    EXPECT_EQ(r.frames, 17723);
    EXPECT_EQ(r.goals[0], 1);
    EXPECT_EQ(r.goals[1], 0);
    EXPECT_EQ(r.clockSeconds, 5548);
    EXPECT_EQ(r.ticks, 16205ull);
    EXPECT_EQ(r.phase, 1);
    EXPECT_EQ(last.stats, 0x14be9bef19439187ull);
    EXPECT_EQ(last.positions, 0x000e2d0393c7b58dull);
}

// A second match in the same process plays exactly like the first: nothing
// a match leaves behind in a module (timers, records, chosen men) carries
// into the next one.
TEST(MatchRepeatTest, TheSameSeededMatchPlaysTheSameTwiceInOneProcess)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    Snapshot runs[2];
    MatchRunResult results[2];
    for (int k = 0; k < 2; k++) {
        Snapshot last;
        results[k] = MatchRun_Play(77, 0, 3000, [&](int frame, int after) {
            if (after) last = Take(last.positions, frame);
        });
        ASSERT_TRUE(results[k].started);
        runs[k] = last;
    }
    EXPECT_EQ(results[0].frames, results[1].frames);
    EXPECT_EQ(results[0].ticks, results[1].ticks);
    EXPECT_EQ(runs[0].stats, runs[1].stats);
    EXPECT_EQ(runs[0].positions, runs[1].positions);
}

} // namespace
