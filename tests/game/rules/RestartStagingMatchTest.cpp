// Restarts staged in seeded computer matches through the real game frame:
// every kind of restart forced through the referee's requests is staged in
// the frame it becomes pending (the ball on its spot, the taker beside it,
// the men on their places facing the ball), a period's kick-off waits while
// the men walk, and full matches keep restarting.
#include "game/actions/ManAction.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/FoulSource.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/StoppageReaction.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The period kick-offs walk the men on, as in the game, for one test.
struct KickOffWalk {
    KickOffWalk() { MatchRun_SetKickOffWalk(1); }
    ~KickOffWalk() { MatchRun_SetKickOffWalk(0); }
};

constexpr float kPi = 3.14159265f;
// 40 s of 20 ms frames.
constexpr int kRestartFrames = 2000;

float Wrap(float a)
{
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

struct Forced {
    int kind, team, side, end;
    Vector4 spot;
    // The spot's x is given toward the goal the awarded team attacks.
    bool towardGoal = false;
};

void Inject(const Forced &r)
{
    ForcedRestart_Request(ForcedRestart{r.kind, r.team, r.side, r.end, r.spot, r.towardGoal ? r.team : -1});
}

// Whether another man's place lies within a metre of this man's.
bool SharesPlace(int team, int slot)
{
    Vector4 mine;
    SetPiecePos_GetManTarget(&mine, team, slot);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            if ((t == team && s == slot) || !MatchEntities_IsManActive(t, s)) continue;
            Vector4 other;
            SetPiecePos_GetManTarget(&other, t, s);
            if (std::hypot(other.x - mine.x, other.z - mine.z) < 1.0f) return true;
        }
    return false;
}

int s_centralWallsSeen = 0;

// What a staged restart looks like in the frame it becomes pending.
void CheckStaged(const std::string &what)
{
    const int type = SetPieceState_GetRestartType();
    const int team = SetPieceState_GetTeam(), taker = SetPieceState_GetTaker();
    EXPECT_EQ(SetPieceState_IsInProgress(), 1) << what;
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    const Vector4 *b = Ball_GetPosition(MatchEntities_GetBall());
    EXPECT_NEAR(b->x, spot.x, 1e-3f) << what;
    EXPECT_NEAR(b->z, spot.z, 1e-3f) << what;
    const Footballer *tk = MatchEntities_GetManChecked(team, taker);
    ASSERT_NE(tk, nullptr) << what;
    const Vector4 *tp = Footballer_GetLocation(tk);
    const float dx = spot.x - tp->x, dz = spot.z - tp->z, d = std::sqrt(dx * dx + dz * dz);
    if (type == RESTART_GOAL_KICK || type == RESTART_CORNER || type == RESTART_FREE_KICK ||
        type == RESTART_FREE_KICK_NEAR) {
        // Placed 0.1 m from the ball, 45 degrees off the aim to the side of
        // his foot; the computer taker's control then stands him, in the
        // same frame, the restart's distance behind the ball on the aim,
        // facing it, for his kick's approach.
        EXPECT_NEAR(std::fabs(SetPieceState_GetAimOffset()), kPi / 4.0f, 2e-3f) << what;
        EXPECT_NEAR(d, SetPieceState_GetTypeParam(), 1e-3f) << what;
        EXPECT_NEAR(Wrap(std::atan2(dz, dx) - SetPieceState_GetAimAngle()), 0.0f, 2e-3f) << what;
        EXPECT_NEAR(Wrap(Footballer_GetHeading(tk) - SetPieceState_GetAimAngle()), 0.0f, 2e-3f) << what;
    }
    if (type == RESTART_PENALTY) {
        EXPECT_NEAR(d, 1.0f, 1e-3f) << what;
        const Footballer *keeper = MatchEntities_GetManChecked(1 - team, 0);
        ASSERT_NE(keeper, nullptr);
        EXPECT_NEAR(std::fabs(Footballer_GetLocation(keeper)->x), 52.46f, 0.05f) << what;
        EXPECT_NEAR(Footballer_GetLocation(keeper)->z, 0.0f, 0.05f) << what;
    }
    if (type == RESTART_CORNER) {
        // 1 m from the flag, on the goal line or on the touchline.
        const float r = Ball_GetRadius();
        const bool goalLine = std::fabs(std::fabs(spot.x) - (52.46f - r)) < 1e-3f &&
                              std::fabs(std::fabs(spot.z) - 33.8025f) < 1e-3f;
        const bool touchLine = std::fabs(std::fabs(spot.x) - 51.46f) < 1e-3f &&
                               std::fabs(std::fabs(spot.z) - (34.8025f - r)) < 1e-3f;
        EXPECT_TRUE(goalLine || touchLine) << what << " ball at " << spot.x << " " << spot.z;
    }
    Vector4 target;
    if (type == RESTART_KICKOFF_AFTER_GOAL) {
        // After a goal: every man but the two at the ball in his own half,
        // outside the centre circle.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                if (t == team && (s == taker || s == SetPieceState_GetReceiver())) continue;
                if (!MatchEntities_IsManActive(t, s)) continue;
                SetPiecePos_GetManTarget(&target, t, s);
                EXPECT_LE(target.x * (float)MatchEntities_GetAttackSign(t), 0.0f) << what << " man " << t << "/" << s;
                EXPECT_GE(std::hypot(target.x, target.z), 9.15f - 1e-3f) << what << " man " << t << "/" << s;
            }
    }
    if (type == RESTART_FREE_KICK) {
        // A far free kick: no defender within 9.144 m of the ball.
        for (int s = 0; s < 11; s++) {
            if (!MatchEntities_IsManActive(1 - team, s)) continue;
            SetPiecePos_GetManTarget(&target, 1 - team, s);
            EXPECT_GE(std::hypot(target.x - spot.x, target.z - spot.z), 9.144f - 1e-3f) << what << " man " << s;
        }
    }
    if (type == RESTART_FREE_KICK_NEAR && std::fabs(spot.z) < 1.0f && std::fabs(std::fabs(spot.x) - 30.46f) < 1.0f) {
        // Central, 22 m out: a wall of three or more across the line to
        // goal, 9.144 m from the ball. The wall's ends give its line; the
        // line to goal crosses it square.
        const SetPieceTarget *w = SetPieceState_GetTargetRecord();
        const float ux = w->b.x - w->a.x, uz = w->b.z - w->a.z, ul = std::hypot(ux, uz);
        ASSERT_GT(ul, 0.0f) << what;
        float nx = -uz / ul, nz = ux / ul;
        const float gx = (spot.x > 0 ? 52.46f : -52.46f) - spot.x, gz = -spot.z, gl = std::hypot(gx, gz);
        if (nx * gx + nz * gz < 0.0f) nx = -nx, nz = -nz;
        EXPECT_GT((nx * gx + nz * gz) / gl, std::cos(0.35f)) << what << ": the wall faces the goal";
        int wall = 0;
        for (int s = 0; s < 11; s++) {
            if (!MatchEntities_IsManActive(1 - team, s)) continue;
            SetPiecePos_GetManTarget(&target, 1 - team, s);
            const float dx = target.x - spot.x, dz = target.z - spot.z;
            const float out = dx * nx + dz * nz, across = std::fabs(dx * nz - dz * nx);
            wall += std::fabs(out - 9.144f) < 0.01f && across < 3.6f;
        }
        EXPECT_GE(wall, 3) << what;
        EXPECT_EQ(wall, w->value) << what;
        s_centralWallsSeen++;
    }
    // Every other man on his place, facing the ball (the penalty's keeper,
    // the receiver and a throw-in's marker aside).
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            if (t == team && (s == taker || s == SetPieceState_GetReceiver())) continue;
            if (type == RESTART_PENALTY && t != team && s == 0) continue;
            // A throw-in's marker of the second man is placed afresh by the
            // thrower's aim every frame, from the first.
            if (type == RESTART_THROW_IN && t != team && s == SetPieceState_GetSecondTaker()) continue;
            if (!MatchEntities_IsManActive(t, s)) continue;
            const Footballer *f = MatchEntities_GetManChecked(t, s);
            SetPiecePos_GetManTarget(&target, t, s);
            const Vector4 *p = Footballer_GetLocation(f);
            // Put there this frame; his animation's step may carry him a
            // little since. Two men whose places (nearly) coincide are
            // pushed apart by the collisions at once.
            if (SharesPlace(t, s)) continue;
            EXPECT_NEAR(p->x, target.x, 0.5f) << what << " man " << t << "/" << s;
            EXPECT_NEAR(p->z, target.z, 0.5f) << what << " man " << t << "/" << s;
            const float face = std::atan2(spot.z - p->z, spot.x - p->x);
            EXPECT_NEAR(Wrap(Footballer_GetHeading(f) - face), 0.0f, 0.05f) << what << " man " << t << "/" << s;
        }
}

TEST(RestartStagingMatchTest, EveryKindOfRestartIsStagedWhereItIsTaken)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const Vector4 none = {0, 0, 0, 1};
    // (kind, team, side, end, spot); team 0 awarded unless said.
    const std::vector<Forced> script = {
        {REQUEST_GOAL_KICK, 0, 1, 1, none},
        {REQUEST_CORNER, 1, -1, 1, none},
        {REQUEST_CORNER, 0, 1, -1, none},
        {REQUEST_THROW_IN, 1, 1, 1, none},
        {REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {10.0f, 0.0f, 5.0f, 1.0f}},
        {REQUEST_FREE_KICK_AT_SPOT, 1, 1, 1, {-20.0f, 0.0f, -12.0f, 1.0f}},
        {REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {30.46f, 0.0f, 0.0f, 1.0f}, true},
        {REQUEST_PENALTY, 1, 1, 1, none},
        {REQUEST_KICK_OFF, 0, 1, 1, none},
    };
    size_t next = 0;
    int prevState = -1, pendingAt = -1, stagedAt = -1, stagedKinds = 0, periodKickOffReadyAt = -1;
    int lastStage = -1;
    std::string what;
    std::vector<int> seenTypes, takenTypes;
    int prevProgress = 0, kicked = 0;
    // The period kick-offs walk the men on, as in the game.
    const KickOffWalk walk;
    const MatchRunResult run = MatchRun_Play(11, 0, 60000, [&](int frame, int after) {
        const int state = MatchPhase_GetState();
        if (!after) {
            // Requests are heard in the frame they are made.
            if (state == MATCHSTATE_IN_PLAY && prevState == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() &&
                next < script.size() && frame > 3000 + 400 * (int)next) {
                // A free kick at a spot is near or far by where the ball
                // lies when it is given: the one meant to be near waits for
                // the ball in that end.
                const Forced &r = script[next];
                if (!r.towardGoal || FoulSource_IsNearGoal(r.team, Ball_GetPosition(MatchEntities_GetBall()))) {
                    next++;
                    Inject(r);
                }
            }
            return;
        }
        if (state == MATCHSTATE_RESTART_PENDING && prevState != MATCHSTATE_RESTART_PENDING) pendingAt = frame;
        const int progress = SetPieceState_IsInProgress();
        if (progress) {
            const Footballer *tk = MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker());
            if (!prevProgress) kicked = 0;
            if (tk && ManAction_GetActionCode(tk) == ACTION_SET_PIECE_KICK) kicked = 1;
        } else if (prevProgress) {
            // Every restart ends with the computer taker's kick.
            EXPECT_EQ(kicked, 1) << what << ": taken without the set-piece kick";
            // A kick of the restart's type, as the computer taker chose it.
            const std::map<int, std::set<int>> kinds = {
                {RESTART_KICKOFF_AFTER_GOAL, {SETPIECEKICK_KICKOFF_PASS}},
                {RESTART_GOAL_KICK, {SETPIECEKICK_GOAL_KICK_PASS, SETPIECEKICK_GOAL_KICK}},
                {RESTART_CORNER, {SETPIECEKICK_CORNER_SHORT, SETPIECEKICK_CORNER}},
                {RESTART_THROW_IN, {SETPIECEKICK_THROW_IN_SHORT, SETPIECEKICK_THROW_IN_LONG}},
                {RESTART_FREE_KICK_NEAR,
                 {SETPIECEKICK_FREE_KICK_PASS, SETPIECEKICK_FREE_KICK, SETPIECEKICK_FREE_KICK_SECOND,
                  SETPIECEKICK_CORNER}},
                {RESTART_FREE_KICK,
                 {SETPIECEKICK_FREE_KICK_PASS, SETPIECEKICK_FREE_KICK, SETPIECEKICK_FREE_KICK_SECOND,
                  SETPIECEKICK_CORNER}},
                {RESTART_PENALTY, {SETPIECEKICK_PENALTY}},
                {RESTART_KEEPER_HOLDS,
                 {SETPIECEKICK_KEEPER_DROP_KICK, SETPIECEKICK_KEEPER_THROW, SETPIECEKICK_KEEPER_LONG_THROW,
                  SETPIECEKICK_KEEPER_PUT_DOWN}},
            };
            const auto kind = kinds.find(SetPieceState_GetRestartType());
            if (kind != kinds.end()) {
                EXPECT_EQ(kind->second.count(SetPieceState_GetKickKind()), 1u)
                    << what << ": kick kind " << SetPieceState_GetKickKind();
            }
            takenTypes.push_back(SetPieceState_GetRestartType());
        }
        if (progress && !prevProgress) {
            // The frame the restart is started.
            const int type = SetPieceState_GetRestartType();
            seenTypes.push_back(type);
            what = "restart type " + std::to_string(type) + " at frame " + std::to_string(frame);
            if (type == RESTART_KICKOFF_PERIOD) {
                EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_WALKING) << what;
            } else if (type != RESTART_KEEPER_HOLDS) {
                CheckStaged(what);
                EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_PLACED) << what;
                stagedAt = frame;
                stagedKinds++;
            }
        }
        if (stagedAt >= 0 && frame == stagedAt + 1) {
            // Placed, then set (or already taken) one frame on.
            EXPECT_EQ(lastStage, SETPIECESEQ_PLACED) << what;
            EXPECT_TRUE(SetPieceSeq_GetStage() == SETPIECESEQ_SET || state == MATCHSTATE_IN_PLAY) << what;
        }
        if (state == MATCHSTATE_RESTART_PENDING && SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD &&
            periodKickOffReadyAt < 0 && SetPiecePos_KickOffReady())
            periodKickOffReadyAt = frame - pendingAt;
        if (state == MATCHSTATE_RESTART_PENDING) {
            EXPECT_LT(frame - pendingAt, kRestartFrames) << what << ": not resumed within 40 s";
        }
        lastStage = SetPieceSeq_GetStage();
        prevState = state;
        prevProgress = progress;
    });
    EXPECT_EQ(next, script.size()) << "frames " << run.frames << " ended " << run.ended << " started " << run.started;
    EXPECT_GE(stagedKinds, (int)script.size());
    EXPECT_GE(periodKickOffReadyAt, 0) << "a period's kick-off found its men ready";
    EXPECT_LT(periodKickOffReadyAt, kRestartFrames);
    // A period's kick-off is started and taken in one frame once its men
    // are ready; a free kick is near or far by where the ball lay.
    for (int type : {RESTART_GOAL_KICK, RESTART_CORNER, RESTART_THROW_IN, RESTART_PENALTY, RESTART_KICKOFF_AFTER_GOAL})
        EXPECT_NE(std::find(seenTypes.begin(), seenTypes.end(), type), seenTypes.end()) << "type " << type;
    for (int type : {RESTART_GOAL_KICK, RESTART_CORNER, RESTART_THROW_IN, RESTART_PENALTY, RESTART_KICKOFF_AFTER_GOAL})
        EXPECT_NE(std::find(takenTypes.begin(), takenTypes.end(), type), takenTypes.end()) << "type " << type << " taken";
    // The three scripted free kicks; play between them (the computer takers
    // play the ball on) may bring one of its own, an offside or a foul.
    EXPECT_GE(std::count(seenTypes.begin(), seenTypes.end(), RESTART_FREE_KICK) +
                  std::count(seenTypes.begin(), seenTypes.end(), RESTART_FREE_KICK_NEAR),
              3);
    EXPECT_EQ(s_centralWallsSeen, 1) << "the central free kick 22 m out was staged";
}

TEST(RestartStagingMatchTest, ScorersReactAfterAGoal)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const Vector4 none = {0, 0, 0, 1};
    bool requested = false, seen = false;
    int most = 0, prevState = -1, keyTeam = -1;
    MatchRun_Play(5, 0, 8000, [&](int frame, int after) {
        const int state = MatchPhase_GetState();
        if (!after) {
            if (!requested && state == MATCHSTATE_IN_PLAY && prevState == MATCHSTATE_IN_PLAY && frame > 3000) {
                // A goal scored by team 0 at the end it attacks.
                Inject(Forced{REQUEST_KICK_OFF, 0, 1, MatchEntities_GetAttackSign(0), none});
                requested = true;
            }
            return;
        }
        // The goal's stoppage: play may stop for something else (a throw-in)
        // before the requested goal is made.
        if (requested && state == MATCHSTATE_STOPPAGE && StoppageReaction_IsEnabled() &&
            RefDecision_GetLastCode() == REFCODE_GOAL) {
            seen = true;
            // Up to four men near the ball and the key man (the scorer, or
            // the conceding side's man for an own goal); the other side's
            // near men with their own reactions.
            if (keyTeam < 0) {
                StoppageContext ctx;
                ASSERT_EQ(StoppageReaction_BuildContext(&ctx), 1);
                keyTeam = ctx.keyTeam;
            }
            int n = 0, other = 0;
            for (int s = 0; s < 11; s++) {
                n += StoppageReaction_IsEnlisted(ManRef{keyTeam, s});
                other += StoppageReaction_IsEnlisted(ManRef{1 - keyTeam, s});
            }
            most = std::max(most, n);
            EXPECT_LE(n, 5);
            EXPECT_LE(other, 4);
        } else if (state != MATCHSTATE_STOPPAGE) {
            // Each stoppage has its own key team (a later goal may be the
            // other side's).
            keyTeam = -1;
        }
        prevState = state;
    });
    EXPECT_TRUE(seen);
    EXPECT_GE(most, 1) << "the scorers react";
}

TEST(RestartStagingMatchTest, FullMatchesKeepRestarting)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const KickOffWalk walk;
    for (uint32_t seed : {3u, 17u, 2024u}) {
        int prevState = -1, pendingAt = -1, longest = 0, restarts = 0;
        const MatchRunResult r = MatchRun_Play(seed, 0, 200000, [&](int frame, int after) {
            if (!after) return;
            const int state = MatchPhase_GetState();
            if (state == MATCHSTATE_RESTART_PENDING && prevState != MATCHSTATE_RESTART_PENDING) {
                pendingAt = frame;
                restarts++;
            }
            if (state == MATCHSTATE_RESTART_PENDING) longest = std::max(longest, frame - pendingAt);
            prevState = state;
        });
        EXPECT_EQ(r.ended, 1) << "seed " << seed << " reaches full time";
        EXPECT_GE(restarts, 2) << "seed " << seed;
        EXPECT_LT(longest, kRestartFrames) << "seed " << seed << ": a restart waited over 40 s";
    }
}

} // namespace
