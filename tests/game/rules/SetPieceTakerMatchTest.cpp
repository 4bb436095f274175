// The computer taker's choices in a seeded match, with restarts forced
// through the referee's requests: a central free kick 20 m out is shot at
// the goal mouth, one in the own half is played upfield to a team-mate, a
// throw-in in the attacking third is thrown long to a team-mate when long
// throws are certain, a penalty is kicked at a zone after its countdown, and
// a keeper with the ball chooses within a second and kicks or throws before
// his countdown ends.
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceShortPass.h"
#include "game/rules/SetPieceTaker.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/MatchRun.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float kFrameS = 0.02f;

struct Forced {
    int kind, team, side, end;
    Vector4 spot; // x toward the goal the awarded team attacks
    int wantType; // the restart it becomes
    const char *what;
    int awarded; // a throw-in goes to the other side of the request's team
};

void Inject(const Forced &r)
{
    ForcedRestart_Request(ForcedRestart{r.kind, r.team, r.side, r.end, r.spot, r.awarded});
}

// Where the kick's direction from the spot crosses the attacked goal line.
float GoalLineZ(const Vector4 &from, float direction, int sign)
{
    const float dx = std::cos(direction), dz = std::sin(direction);
    if ((float)sign * dx <= 0.0f) return 1e9f;
    return from.z + dz * ((float)sign * 52.46f - from.x) / dx;
}

float NearestMate(int team, int taker, const Vector4 &p)
{
    float best = 1e9f;
    for (int s = 0; s < 11; s++) {
        if (s == taker || !MatchEntities_IsManActive(team, s)) continue;
        const Footballer *f = MatchEntities_GetManChecked(team, s);
        if (!f) continue;
        const Vector4 *q = Footballer_GetPosition(f);
        best = std::fmin(best, std::hypot(q->x - p.x, q->z - p.z));
    }
    return best;
}

TEST(SetPieceTakerMatchTest, ForcedRestartsAreTakenAsChosen)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const Vector4 none = {0, 0, 0, 1};
    const std::vector<Forced> script = {
        {REQUEST_FREE_KICK_AT_SPOT, 0, 1, 1, {32.46f, 0.0f, 0.0f, 1.0f}, RESTART_FREE_KICK_NEAR, "central free kick", 0},
        {REQUEST_FREE_KICK_AT_SPOT, 1, 1, 1, {-25.0f, 0.0f, 8.0f, 1.0f}, RESTART_FREE_KICK, "own-half free kick", 1},
        {REQUEST_THROW_IN, 1, 1, 1, {40.0f, 0.0f, 34.8025f, 1.0f}, RESTART_THROW_IN, "attacking throw-in", 0},
        {REQUEST_PENALTY, 1, 1, 1, none, RESTART_PENALTY, "penalty", 1},
    };
    size_t next = 0;
    int prevState = -1, prevProgress = 0, cur = -1, readyAt = -1, chosenAt = -1, keeperBalls = 0;
    int longThrows = 0, throwIns = 0;
    SetPieceTakerView atRelease{};
    int released = 0, aimed = 0;
    float mateAtChoice = 1e9f;
    std::vector<std::string> done;
    const MatchRunResult run = MatchRun_Play(11, 0, 60000, [&](int frame, int after) {
        const int state = MatchPhase_GetState();
        if (!after) {
            if (state == MATCHSTATE_IN_PLAY && prevState == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() &&
                next < script.size() && frame > 2500 + 500 * (int)next) {
                // Long throws certain from here on.
                const_cast<SetPieceAITuning *>(SetPieceAITuning_Get())->longThrow1In = 1;
                cur = (int)next;
                Inject(script[next++]);
            }
            return;
        }
        const int progress = SetPieceState_IsInProgress();
        const int type = SetPieceState_GetRestartType();
        SetPieceTakerView v;
        SetPieceTaker_GetView(&v);
        if (progress && !prevProgress) {
            released = aimed = 0;
            mateAtChoice = 1e9f;
            readyAt = chosenAt = -1;
        }
        // The receiver as he stood when he was chosen.
        if (progress && v.active && !aimed) {
            Vector4 t;
            if (v.restartType == RESTART_THROW_IN && v.state == SPTAKER_THROW_RUN_UP) {
                aimed = 1;
                mateAtChoice = NearestMate(v.team, v.taker, v.throwTarget);
            } else if (SetPieceShortPass_GetStep() == SHORTPASS_REQUEST && SetPieceShortPass_GetTarget(&t) == 0) {
                aimed = 1;
                mateAtChoice = NearestMate(v.team, v.taker, t);
            }
        }
        if (progress && v.active && v.state == SPTAKER_RELEASE && !released) {
            released = 1;
            atRelease = v;
        }
        if (progress && type == RESTART_KEEPER_HOLDS) {
            if (readyAt < 0 && BallInHands_IsReady()) readyAt = frame;
            if (chosenAt < 0 && v.active && v.state >= SPTAKER_RELEASE) chosenAt = frame;
        }
        if (!progress && prevProgress) {
            if (type == RESTART_KEEPER_HOLDS && readyAt >= 0) {
                keeperBalls++;
                ASSERT_GE(chosenAt, 0);
                EXPECT_LE((float)(chosenAt - readyAt) * kFrameS, 1.0f + 2 * kFrameS) << "keeper's choice";
                EXPECT_LT((float)(frame - readyAt) * kFrameS, kBallInHandsCountdown) << "keeper's kick";
                EXPECT_NE(SetPieceState_GetKickKind(), SETPIECEKICK_KEEPER_PUT_DOWN);
            }
            if (type == RESTART_THROW_IN) {
                throwIns++;
                longThrows += SetPieceState_GetKickKind() == SETPIECEKICK_THROW_IN_LONG;
            }
            if (cur >= 0 && type == script[cur].wantType) {
                const Forced &f = script[cur];
                SCOPED_TRACE(f.what);
                done.push_back(f.what);
                ASSERT_EQ(released, 1);
                Vector4 spot;
                SetPieceState_GetBallSpot(&spot);
                const int sign = atRelease.attackSign;
                switch (cur) {
                case 0:
                    EXPECT_EQ(atRelease.freeKickOption, SPFK_SHOT);
                    EXPECT_EQ(atRelease.kickKind, SETPIECEKICK_FREE_KICK_SECOND);
                    // Aimed at a point of the goal mouth; a bent shot's
                    // start direction may point outside the post it curls
                    // round.
                    EXPECT_LT(std::fabs(atRelease.target.z), 3.66f) << "target " << atRelease.target.x << " " << atRelease.target.z;
                    EXPECT_GT((float)sign * atRelease.target.x, 52.0f) << "target " << atRelease.target.x;
                    printf("central free kick: target %.2f %.2f, start direction crosses the line at %.2f\n", atRelease.target.x, atRelease.target.z, GoalLineZ(spot, atRelease.request.direction, sign));
                    break;
                case 1:
                    EXPECT_EQ(atRelease.freeKickOption, SPFK_SHORT_PASS);
                    EXPECT_GT((float)sign * std::cos(atRelease.request.direction), 0.0f) << "upfield";
                    EXPECT_LT(mateAtChoice, 1.0f);
                    break;
                case 2:
                    EXPECT_EQ(atRelease.throwOption, SPTHROW_LONG);
                    EXPECT_EQ(atRelease.kickKind, SETPIECEKICK_THROW_IN_LONG);
                    EXPECT_LT(mateAtChoice, 1.0f);
                    break;
                case 3:
                    EXPECT_GE(atRelease.penaltyZone, 0);
                    EXPECT_LT(atRelease.penaltyZone, SPPENALTY_ZONES);
                    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_PENALTY);
                    break;
                default:
                    break;
                }
                cur = -1;
            }
        }
        prevState = state;
        prevProgress = progress;
    });
    EXPECT_EQ(done.size(), script.size()) << "frames " << run.frames;
    std::printf("keeper's balls %d, throw-ins %d (%d long)\n", keeperBalls, throwIns, longThrows);
    EXPECT_GT(keeperBalls, 0);
}

} // namespace
