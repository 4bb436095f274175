// Computer takers take every restart in seeded computer matches through the
// real game frame: the taker is given the set-piece kick (action 246), the
// ball leaves its spot and play resumes at the contact, a kick-off 1.75 s
// into it, a keeper's ball soon after he is ready, any other within 10 s.
#include "game/actions/ManAction.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Frames are 20 ms of the test clock.
constexpr float kFrameS = 0.02f;

struct Restart {
    int type = 0;
    int startFrame = 0;
    int readyFrame = -1;   // a keeper's ball: the frame he is ready
    int kickPosted = 0;    // action 246 seen on the taker
    float elapsed = 0.0f;  // the restart's game seconds when it was taken
    int fromPeriod = 0;    // a period's kick-off, turned into one after a goal
    float farthest = 0.0f; // the ball's farthest from its spot since
    Vector4 spot{};
    int team = -1, taker = -1;
};

TEST(SetPieceTakingMatchTest, ComputerTakersTakeEveryRestart)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    for (uint32_t seed : {3u, 17u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Restart cur;
        int prevProgress = 0, taken = 0, ballMoved = 0, checked = 0;
        std::map<int, int> byType;
        const MatchRunResult r = MatchRun_Play(seed, 0, 200000, [&](int frame, int after) {
            const int progress = SetPieceState_IsInProgress();
            if (!after) return;
            if (progress && !prevProgress) {
                cur = Restart{};
                cur.type = SetPieceState_GetRestartType();
                cur.startFrame = frame;
                SetPieceState_GetBallSpot(&cur.spot);
                cur.team = SetPieceState_GetTeam();
                cur.taker = SetPieceState_GetTaker();
            }
            if (progress) {
                const Footballer *t = MatchEntities_GetManChecked(cur.team, cur.taker);
                if (t && ManAction_GetActionCode(t) == ACTION_SET_PIECE_KICK) cur.kickPosted = 1;
                if (cur.type == RESTART_KEEPER_HOLDS && cur.readyFrame < 0 && BallInHands_IsReady())
                    cur.readyFrame = frame;
                // A period's kick-off waits for its men; from then on it is a
                // kick-off after a goal.
                if (SetPieceState_GetRestartType() != cur.type) {
                    cur.type = SetPieceState_GetRestartType();
                    cur.fromPeriod = 1;
                }
                cur.elapsed = SetPieceState_GetElapsed();
            }
            if (!progress && prevProgress) {
                const std::string what = "restart type " + std::to_string(cur.type) + " started at frame " +
                                         std::to_string(cur.startFrame);
                EXPECT_EQ(cur.kickPosted, 1) << what;
                EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_IN_PLAY) << what;
                const float waited = (float)(frame - cur.startFrame) * kFrameS;
                if (cur.type == RESTART_KICKOFF_AFTER_GOAL && !cur.fromPeriod) {
                    EXPECT_GE(cur.elapsed, 1.75f) << what;
                    EXPECT_LT(cur.elapsed, 3.0f) << what;
                } else if (cur.type == RESTART_KEEPER_HOLDS) {
                    ASSERT_GE(cur.readyFrame, 0) << what;
                    EXPECT_LT((float)(frame - cur.readyFrame) * kFrameS, 5.0f) << what;
                } else {
                    EXPECT_LT(waited, 10.0f) << what;
                }
                byType[cur.type]++;
                taken++;
                // The ball is on its way a few frames after the contact.
                cur.startFrame = -frame;
            }
            if (cur.startFrame < 0 && frame <= -cur.startFrame + 25) {
                const Vector4 *b = Ball_GetPosition(MatchEntities_GetBall());
                cur.farthest = std::fmax(cur.farthest, std::hypot(b->x - cur.spot.x, b->z - cur.spot.z));
                if (frame == -cur.startFrame + 25) {
                    // The keeper's ball has no spot of its own.
                    checked++;
                    if (cur.farthest > 0.3f || cur.type == RESTART_KEEPER_HOLDS) ballMoved++;
                    else ADD_FAILURE() << "the ball stayed on its spot after restart type " << cur.type << ": "
                                       << cur.farthest << " m";
                }
            }
            prevProgress = progress;
        });
        EXPECT_EQ(r.ended, 1) << "full time reached";
        EXPECT_GE(taken, 3);
        // The last may have been taken too near the end to be followed.
        EXPECT_GE(checked, taken - 1);
        EXPECT_EQ(ballMoved, checked);
        std::string seen;
        for (const auto &[type, n] : byType) seen += " " + std::to_string(type) + ":" + std::to_string(n);
        std::printf("seed %u: %d restarts taken (type:count%s), %d frames\n", seed, taken, seen.c_str(), r.frames);
    }
}

// With controller port 0 on side 0 the human side's restarts, whose taking
// controls are not built, are still played on where the taker stands; the
// computer side kicks its own.
TEST(SetPieceTakingMatchTest, AHumanSideStillRestarts)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int prevProgress = 0, team = -1, taker = -1, kicked = 0, pendingAt = -1, longest = 0;
    int human = 0, computer = 0;
    const MatchRunResult r = MatchRun_Play(
        17, 0, 200000,
        [&](int frame, int after) {
            if (!after) return;
            const int progress = SetPieceState_IsInProgress();
            if (progress && !prevProgress) {
                team = SetPieceState_GetTeam();
                taker = SetPieceState_GetTaker();
                kicked = 0;
                pendingAt = frame;
            }
            if (progress) {
                const Footballer *t = MatchEntities_GetManChecked(team, taker);
                if (t && ManAction_GetActionCode(t) == ACTION_SET_PIECE_KICK) kicked = 1;
                longest = std::max(longest, frame - pendingAt);
            }
            if (!progress && prevProgress) {
                if (SetPieceState_GetCoverSlot() == -1) {
                    computer++;
                    EXPECT_EQ(kicked, 1) << "a computer restart at frame " << pendingAt;
                } else {
                    human++;
                }
            }
            prevProgress = progress;
        },
        1);
    EXPECT_EQ(r.ended, 1) << "full time reached";
    EXPECT_GE(human, 1);
    EXPECT_GE(computer, 1);
    EXPECT_LT(longest, 2000) << "a restart waited over 40 s";
}

} // namespace
