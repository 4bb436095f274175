// Computer takers take every restart in seeded computer matches through the
// real game frame: the taker is given the set-piece kick (action 246), the
// ball leaves its spot and play resumes at the contact, a kick-off 1.75 s
// into it, a keeper's ball soon after he is ready, any other within 10 s;
// and a human side takes its own by its pad's buttons.
#include "game/actions/ActionHooks.h"
#include "game/actions/ManAction.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/match/ControlTypes.h"
#include "game/rules/BallInHands.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceTake.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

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
        int prevProgress = 0, taken = 0, ballMoved = 0, checked = 0, kickOffs = 0;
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
                // Struck where it lay: a kick-off's ball leaves the foot on
                // the ground, not lifted to the kicker's waist.
                if (cur.type == RESTART_KICKOFF_AFTER_GOAL || cur.type == RESTART_KICKOFF_PERIOD ||
                    cur.type == RESTART_KICKOFF_PERIOD_2 || cur.fromPeriod) {
                    EXPECT_LT(Ball_GetPosition(MatchEntities_GetBall())->y, 0.3f) << what << " ball at the contact";
                    kickOffs++;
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
        EXPECT_GE(kickOffs, 1);
        // The last may have been taken too near the end to be followed.
        EXPECT_GE(checked, taken - 1);
        EXPECT_EQ(ballMoved, checked);
        std::string seen;
        for (const auto &[type, n] : byType) seen += " " + std::to_string(type) + ":" + std::to_string(n);
        std::printf("seed %u: %d restarts taken (type:count%s), %d frames\n", seed, taken, seen.c_str(), r.frames);
    }
}

// With controller port 0 on side 0 the human side's restarts are taken by
// scripted presses: each type's buttons in turn, the bar held for a while
// (a penalty's to the full bar); the kick kind posted is the button's and
// the ball leaves its spot, a bar kick along the aim. One restart waits 9 s
// without input first and brings the restless moves. The computer side
// kicks its own.
TEST(SetPieceTakingMatchTest, AHumanSideTakesItsRestartsByItsButtons)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    struct Press {
        int button;
        int holdFrames; // 0: a press alone; -1: held until the kick
    };
    // The restarts forced for the human side, each with the button it is
    // taken with; the kick-off and the keeper's ball also come by themselves.
    // A throw-in or kick-off request names the side the ball went out off,
    // or that conceded: side 1, so that side 0 takes it.
    const Vector4 none = {0, 0, 0, 1};
    struct Scripted {
        ForcedRestart request; // the spot toward team 0's goal when oriented
        int type;
        Press press;
    };
    const std::vector<Scripted> script = {
        {{REQUEST_GOAL_KICK, 0, 1, 1, none, -1}, RESTART_GOAL_KICK, {PAD_BUTTON_SHOOT, 20}},
        {{REQUEST_GOAL_KICK, 0, 1, -1, none, -1}, RESTART_GOAL_KICK, {PAD_BUTTON_PASS, 0}},
        {{REQUEST_CORNER, 0, 1, -1, none, -1}, RESTART_CORNER, {PAD_BUTTON_SHOOT, 20}},
        {{REQUEST_CORNER, 0, -1, -1, none, -1}, RESTART_CORNER, {PAD_BUTTON_ALTERNATIVE, 15}},
        {{REQUEST_THROW_IN, 1, 1, 1, none, -1}, RESTART_THROW_IN, {PAD_BUTTON_PASS, 0}},
        {{REQUEST_THROW_IN, 1, -1, 1, none, -1}, RESTART_THROW_IN, {PAD_BUTTON_SHOOT, 30}},
        {{REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {30.46f, 0.0f, 4.0f, 1.0f}, 0}, RESTART_FREE_KICK_NEAR, {PAD_BUTTON_SHOOT, 20}},
        {{REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {30.46f, 0.0f, -4.0f, 1.0f}, 0}, RESTART_FREE_KICK_NEAR, {PAD_BUTTON_PASS, 0}},
        {{REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {32.0f, 0.0f, 8.0f, 1.0f}, 0}, RESTART_FREE_KICK_NEAR, {PAD_BUTTON_ALTERNATIVE, 20}},
        {{REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {-10.0f, 0.0f, 5.0f, 1.0f}, 0}, RESTART_FREE_KICK, {PAD_BUTTON_SHOOT, 20}},
        {{REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {-5.0f, 0.0f, -8.0f, 1.0f}, 0}, RESTART_FREE_KICK, {PAD_BUTTON_PASS, 0}},
        {{REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {0.0f, 0.0f, 12.0f, 1.0f}, 0}, RESTART_FREE_KICK, {PAD_BUTTON_ALTERNATIVE, 20}},
        {{REQUEST_PENALTY, 0, 1, 1, none, -1}, RESTART_PENALTY, {PAD_BUTTON_SHOOT, -1}},
        {{REQUEST_KICK_OFF, 1, 1, 1, none, -1}, RESTART_KICKOFF_AFTER_GOAL, {PAD_BUTTON_SHOOT, 0}},
        {{REQUEST_KICK_OFF, 1, 1, 1, none, -1}, RESTART_KICKOFF_AFTER_GOAL, {PAD_BUTTON_PASS, 0}},
    };
    // Those that come by themselves: each type's buttons in turn.
    const std::map<int, std::vector<Press>> plans = {
        {RESTART_KICKOFF_AFTER_GOAL, {{PAD_BUTTON_SHOOT, 0}, {PAD_BUTTON_PASS, 0}}},
        {RESTART_GOAL_KICK, {{PAD_BUTTON_PASS, 0}, {PAD_BUTTON_SHOOT, 20}}},
        {RESTART_CORNER, {{PAD_BUTTON_SHOOT, 20}, {PAD_BUTTON_ALTERNATIVE, 15}}},
        {RESTART_THROW_IN, {{PAD_BUTTON_PASS, 0}, {PAD_BUTTON_SHOOT, 30}}},
        {RESTART_FREE_KICK_NEAR, {{PAD_BUTTON_SHOOT, 20}, {PAD_BUTTON_PASS, 0}, {PAD_BUTTON_ALTERNATIVE, 20}}},
        {RESTART_FREE_KICK, {{PAD_BUTTON_SHOOT, 20}, {PAD_BUTTON_PASS, 0}, {PAD_BUTTON_ALTERNATIVE, 20}}},
        {RESTART_PENALTY, {{PAD_BUTTON_SHOOT, -1}}},
        {RESTART_KEEPER_HOLDS, {{PAD_BUTTON_SHOOT, 0}, {PAD_BUTTON_PASS, 0}}},
    };
    size_t next = 0;
    int injectedAt = -1;
    std::map<std::pair<int, int>, int> covered; // (type, button) -> human restarts taken so
    auto kindFor = [](int type, int button) {
        switch (type) {
        case RESTART_KICKOFF_AFTER_GOAL: return (int)SETPIECEKICK_KICKOFF_PASS;
        case RESTART_PENALTY: return (int)SETPIECEKICK_PENALTY;
        case RESTART_KEEPER_HOLDS:
            return (int)(button == PAD_BUTTON_SHOOT ? SETPIECEKICK_KEEPER_DROP_KICK : SETPIECEKICK_KEEPER_THROW);
        default: return SetPieceTake_KickKindFor(type, button);
        }
    };
    std::map<int, int> turn, takenByType;
    int prevProgress = 0, human = 0, computer = 0, pendingAt = -1, longest = 0, restlessSeen = 0;
    int waitFirst = 1; // the first human restart that can grow restless waits 9 s
    Restart cur;
    Press press{};
    int startFrame = -1, released = 0, waiting = 0, followUntil = -1, expectKind = -1, barKick = 0;
    float kickDirection = 0.0f;
    // The seed's play lets every forced restart come as its type: a free kick
    // at a spot is judged near or far where the ball lies, and a man on the
    // ball when it is put there carries it off the spot.
    const MatchRunResult r = MatchRun_Play(
        20, 0, 200000,
        [&](int frame, int after) {
            if (frame == 0 && !after) {
                ScriptedPads_Install();
                ScriptedPads_Connect(0, 1);
            }
            const int progress = SetPieceState_IsInProgress();
            if (!after) {
                ScriptedPads_ClearActions();
                // A forced restart now and then while play runs.
                if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !progress && next < script.size() &&
                    frame > 1500 + 700 * (int)next) {
                    ForcedRestart_Request(script[next++].request);
                    injectedAt = frame;
                }
                if (!progress || SetPieceState_GetCoverSlot() == -1 || SetPieceState_GetTeam() != 0) return;
                const int t = frame - startFrame;
                const int first = waiting ? 450 : 60;
                if (t < first) return;
                if (press.holdFrames == 0) {
                    ScriptedPads_Press(0, press.button);
                } else if (press.holdFrames < 0 || t < first + press.holdFrames) {
                    ScriptedPads_Press(0, press.button);
                } else if (!released) {
                    ScriptedPads_Release(0, press.button);
                    released = 1;
                }
                return;
            }
            if (progress && !prevProgress) {
                cur = Restart{};
                cur.type = SetPieceState_GetRestartType();
                cur.team = SetPieceState_GetTeam();
                cur.taker = SetPieceState_GetTaker();
                SetPieceState_GetBallSpot(&cur.spot);
                startFrame = pendingAt = frame;
                released = 0;
                waiting = 0;
                const int type = cur.type == RESTART_KICKOFF_PERIOD ? RESTART_KICKOFF_AFTER_GOAL : cur.type;
                const auto it = plans.find(type);
                const bool scripted = injectedAt >= 0 && next > 0 && frame - injectedAt < 100 &&
                                      script[next - 1].type == type;
                if (scripted) press = script[next - 1].press;
                if (it != plans.end()) {
                    if (!scripted) press = it->second[turn[type]++ % it->second.size()];
                    if (waitFirst && type != RESTART_THROW_IN && type != RESTART_KICKOFF_AFTER_GOAL &&
                        type != RESTART_KEEPER_HOLDS && type != RESTART_PENALTY && cur.team == 0 &&
                        SetPieceState_GetCoverSlot() != -1) {
                        waiting = 1;
                        waitFirst = 0;
                    }
                }
            }
            if (progress) {
                const Footballer *t = MatchEntities_GetManChecked(cur.team, cur.taker);
                if (t && ManAction_GetActionCode(t) == ACTION_SET_PIECE_KICK) cur.kickPosted = 1;
                if (waiting && t && ManAction_GetActionCode(t) == ACTION_SET_PIECE_RESTLESS) restlessSeen = 1;
                cur.type = SetPieceState_GetRestartType();
                longest = std::max(longest, frame - pendingAt);
            }
            if (!progress && prevProgress) {
                if (SetPieceState_GetCoverSlot() == -1 || cur.team != 0) {
                    computer++;
                    EXPECT_EQ(cur.kickPosted, 1) << "a computer restart at frame " << pendingAt;
                } else {
                    human++;
                    const std::string what = "human restart type " + std::to_string(cur.type) + " at frame " +
                                             std::to_string(pendingAt) + ", button " + std::to_string(press.button);
                    EXPECT_EQ(cur.kickPosted, 1) << what;
                    expectKind = kindFor(cur.type, press.button);
                    EXPECT_EQ(SetPieceState_GetKickKind(), expectKind) << what;
                    takenByType[cur.type]++;
                    covered[{cur.type, press.button}]++;
                    barKick = press.holdFrames != 0 && cur.type != RESTART_PENALTY;
                    kickDirection = SetPieceState_GetKickParamsPtr()->direction;
                    followUntil = frame + 25;
                    cur.farthest = 0.0f;
                }
            }
            if (frame <= followUntil) {
                const Vector4 *b = Ball_GetPosition(MatchEntities_GetBall());
                const float dx = b->x - cur.spot.x, dz = b->z - cur.spot.z;
                cur.farthest = std::fmax(cur.farthest, std::hypot(dx, dz));
                if (frame == followUntil && cur.type != RESTART_KEEPER_HOLDS) {
                    EXPECT_GT(cur.farthest, 0.3f) << "the ball left its spot after human restart type " << cur.type;
                    if (barKick && std::hypot(dx, dz) > 2.0f) {
                        const float off = std::remainder(std::atan2(dz, dx) - kickDirection, 6.2831853f);
                        EXPECT_LT(std::fabs(off), 0.5f) << "the bar kick of restart type " << cur.type << " along the aim";
                    }
                }
            }
            prevProgress = progress;
        },
        1);
    ScriptedPads_Remove();
    EXPECT_EQ(r.ended, 1) << "full time reached";
    EXPECT_EQ(next, script.size());
    for (const Scripted &c : script)
        EXPECT_GE((covered[{c.type, c.press.button}]), 1) << "restart type " << c.type << " by button " << c.press.button;
    EXPECT_GE(computer, 1);
    EXPECT_EQ(restlessSeen, 1) << "9 s without input bring the restless moves";
    EXPECT_LT(longest, 2000) << "a restart waited over 40 s";
    std::string seen;
    for (const auto &[type, n] : takenByType) seen += " " + std::to_string(type) + ":" + std::to_string(n);
    std::printf("human restarts taken (type:count%s), %d frames\n", seen.c_str(), r.frames);
}

} // namespace
