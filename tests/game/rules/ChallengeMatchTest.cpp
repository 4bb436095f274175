// Challenges in matches through the real game frame: seeded computer
// matches never resolve two challenges in one frame and every foul the
// report gives reaches the foul record in its frame; a scripted sliding
// tackle on the ball holder (the men's bodies loaded, so they touch) is
// resolved and reported; with the booking forced, one the tackle outcome
// wins is judged a foul and the foul record awards the restart to the
// fouled man's team at his spot.
#include "game/common/Tweak.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FoulReport.h"
#include "game/match/Ball.h"
#include "game/match/SetPieceState.h"
#include "game/rules/FoulSource.h"
#include "tests/support/DeadBall.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

struct Snapshot {
    int armed[2][11];
    int ready[2][11];
};

void Take(Snapshot *s)
{
    for (int t = 0; t < 2; t++)
        for (int k = 0; k < 11; k++) {
            const ChallengeManState *st = ChallengeEval_GetState(t, k);
            s->armed[t][k] = st->armed;
            s->ready[t][k] = st->ready;
        }
}

// Men whose state was decided in the frame: newly ready, or disarmed while
// ready.
int Decided(const Snapshot &before)
{
    int n = 0;
    for (int t = 0; t < 2; t++)
        for (int k = 0; k < 11; k++) {
            const ChallengeManState *st = ChallengeEval_GetState(t, k);
            if (st->ready && (!before.ready[t][k] || (before.armed[t][k] && !st->armed))) n++;
        }
    return n;
}

struct Tally {
    int challenges = 0;
    int twoInAFrame = 0;
    int fouls = 0;
    int foulsMissingFromRecord = 0;
    int whistled = 0;  // fouls the record turned into a free kick or penalty
    int taken = 0;     // of those, restarts staged and played
    int cards = 0;
};

// Follows a whistled foul to its restart: staged, then play running again
// with the ball away from where it was placed.
struct FoulRestartWatch {
    enum { IDLE, WHISTLED, STAGED } step = IDLE;

    void Update(Tally *t)
    {
        if (FoulSource_IsFoul() && FoulSource_GetType() != FOULTYPE_OFFSIDE) {
            t->whistled++;
            step = WHISTLED;
            return;
        }
        if (step == WHISTLED && SetPieceState_IsInProgress()) step = STAGED;
        if (step != STAGED || SetPieceState_IsInProgress() || MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
        Vector4 placed;
        SetPieceState_GetBallSpot(&placed);
        const Vector4 *ball = Ball_GetPosition(MatchEntities_GetBall());
        if (std::hypot(ball->x - placed.x, ball->z - placed.z) < 1.0f) return;
        t->taken++;
        step = IDLE;
    }
};

class ChallengeMatchTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ChallengeMatchTest, OneChallengePerFrameAndFoulsReachTheRecord)
{
    if (MatchRun_BuiltData().empty()) GTEST_SKIP() << "the default data set is not built";
    Tally t;
    DeadBallHook hook;
    FoulRestartWatch watch;
    Snapshot before{};
    const MatchRunResult r = MatchRun_Play(GetParam(), 0, 40000, [&](int, int after) {
        if (!after) {
            Take(&before);
            return;
        }
        DeadBall_Update(&hook);
        if (Decided(before) > 1) t.twoInAFrame++;
        if (ChallengeReport_HasChallenge()) t.challenges++;
        if (FoulReport_IsFoul()) {
            t.fouls++;
            if (!FoulSource_IsFoul()) t.foulsMissingFromRecord++;
            if (FoulReport_GetCard() != FOULCARD_NONE) t.cards++;
        }
        watch.Update(&t);
    });
    std::printf("seed %u: challenges %d fouls %d whistled %d taken %d cards %d\n", GetParam(), t.challenges,
                t.fouls, t.whistled, t.taken, t.cards);
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.ended, 1);
    EXPECT_EQ(t.twoInAFrame, 0);
    EXPECT_EQ(t.foulsMissingFromRecord, 0);
    // Every whistled foul's restart is taken (the last may fall at the end).
    EXPECT_GE(t.taken, t.whistled - 1);
    RecordProperty("challenges", t.challenges);
    RecordProperty("fouls", t.fouls);
    RecordProperty("whistled", t.whistled);
    RecordProperty("taken", t.taken);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChallengeMatchTest, ::testing::Values(1u, 2u, 3u));

TEST(ChallengeSlideMatchTest, ScriptedSlideOnTheHolderIsResolvedAndReported)
{
    if (MatchRun_BuiltData().empty()) GTEST_SKIP() << "the default data set is not built";
    MatchRun_SetGameStart(1);
    // The booking forced, a slide the tackle outcome wins is judged a foul.
    g_tweak.forceFoulResultYellowCard = 1;
    DeadBallHook hook;
    Footballer *slider = nullptr, *victim = nullptr;
    int tries = 0, resolved = 0, fouls = 0, recorded = 0, spotOk = 0, reacted = 0, booked = 0;
    int scriptedAt = -1;
    // The crowd's reactions draw from the same generator as the play, so a
    // seed picks one run of play among others; this one shows what is checked.
    const MatchRunResult r = MatchRun_Play(8, 0, 6000, [&](int frame, int after) {
        if (!after) {
            // Put a man of the other side right behind the holder, sliding
            // into him, every second of open play until a slide is judged.
            if (fouls || frame % 50 != 0 || !MatchRun_IsOpenPlay() || !Possession_HasHolder()) return;
            if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
            victim = Possession_GetHolder();
            if (!victim || Footballer_GetSlot(victim) == 0) return;
            const int other = 1 - Footballer_GetTeam(victim);
            slider = MatchEntities_GetMan(other, 5);
            const Vector4 *at = Footballer_GetPosition(victim);
            const float h = Footballer_GetHeading(victim);
            Vector4 p = {at->x - 0.35f * std::cos(h), 0.0f, at->z - 0.35f * std::sin(h), 1.0f};
            Footballer_SetPosition(slider, &p);
            Footballer_SetHeading(slider, h);
            Footballer_SetChallenge(slider, Footballer_GetId(victim), CHALLENGE_MAN_KIND_SLIDE_A, 0);
            Footballer_MarkChallenge(slider);
            Footballer_SetContactOpponent(slider, -1);
            tries++;
            scriptedAt = frame;
            return;
        }
        DeadBall_Update(&hook);
        if (!slider || scriptedAt < 0 || frame > scriptedAt + 10) return;
        if (ChallengeReport_HasChallenge() && ChallengeReport_GetChallenger() == slider) {
            resolved++;
            if (ChallengeReport_GetReactionMove(victim) || ChallengeReport_GetReactionMove(slider)) reacted++;
            if (FoulReport_IsFoul() && FoulReport_GetOffender() == slider && FoulReport_GetVictim() == victim) {
                fouls++;
                if (FoulSource_IsFoul() && FoulSource_GetTeam() == Footballer_GetTeam(victim)) recorded++;
                Vector4 spot, pos;
                FoulSource_GetSpot(&spot);
                FoulReport_GetPosition(&pos);
                if (std::fabs(spot.x - pos.x) < 0.01f && std::fabs(spot.z - pos.z) < 0.01f) spotOk++;
                // The forcing tweak makes the slide a foul; its card is the
                // one the tackle outcome drew, booked on the slider.
                const int card = FoulReport_GetCard();
                const int team = Footballer_GetTeam(slider), slot = Footballer_GetSlot(slider);
                if (card == FOULCARD_NONE || (card == FOULCARD_YELLOW && Condition_GetBookings(team, slot) == 1) ||
                    (card == FOULCARD_RED && Condition_IsSentOff(team, slot)))
                    booked++;
            }
        }
    });
    MatchRun_SetGameStart(0);
    g_tweak.forceFoulResultYellowCard = 0;
    EXPECT_EQ(r.started, 1);
    EXPECT_GT(tries, 0);
    EXPECT_GT(fouls, 0) << "a won slide with the booking forced is a foul";
    EXPECT_GT(resolved, 0) << "a slide into the holder is resolved (" << tries << " tries)";
    EXPECT_GT(reacted, 0);
    EXPECT_EQ(recorded, fouls) << "each foul reaches the foul record in its frame";
    EXPECT_EQ(spotOk, fouls);
    EXPECT_EQ(booked, fouls) << "each card is applied to the slider";
    RecordProperty("fouls", fouls);
}

} // namespace
