// Computer-v-computer matches through the real game frame, measured from the
// first kick-off's kick to the final whistle: the ball is in play and moving
// most of the time, men are near it, every restart is kicked in time by the
// computer taker, each kind of restart is taken, corners mostly short or
// crossed into the corner area, and attackers start box runs in open play.
// Corners and free kicks are rare in these matches: the kinds the seeds did
// not bring are forced in one more match.
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceTaker.h"
#include "game/rules/Restart.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Plays whole matches and judges them from a callback that runs before and after the frame's work.
// The call before may request a forced restart; the call after samples ball, men and set-piece
// state, and finds a restart's beginning and end by comparing progress with the previous sample.
// PlaySeed keeps the statistics of one match to itself and adds restart and corner counts to a
// Totals shared by the matches. The test plays the measured seeds first, because their totals
// decide which restarts the last match has to force.
constexpr float kFrameS = 0.02f;

// byType is indexed by the RESTART_ type a restart had when it ended. The corner counters are
// filled separately, so a corner whose taker never reached the aiming states with a kick chosen is
// in byType but not in corners.
struct Totals {
    int byType[16] = {};
    int corners = 0, cornersPlayed = 0;
};

// A restart to force in open play; the goal line is the one the awarded
// team attacks, or its own.
struct Wanted {
    // kind holds a REQUEST_ value, not the RESTART_ value that indexes Totals::byType.
    int kind, team, side;
    bool ownEnd;
    Vector4 spot;
    int orientTeam;
};

// inPlay and moving are shares of frames, while near is sampled only in play and so is a share of
// inPlay.
struct SeedStats {
    int frames = 0, inPlay = 0, moving = 0, near = 0;
    int boxRunsStarted = 0, lastBoxRuns = 0;
    float travelled = 0.0f;
};

// A point of the corner area in pitch coordinates for a side attacking
// toward sign from the corner on side zSign.
bool InCornerArea(const Vector4 &p, int sign, int zSign)
{
    // Both coordinates are folded to the positive quadrant before comparing, so one set of limits
    // serves all four corners: with sign -1, x = -50 is tested as 50. The tuning's Y limits apply
    // to pitch z.
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const float gx = sign > 0 ? p.x : -p.x, gz = zSign > 0 ? p.z : -p.z;
    return gx >= t->cornerAreaMinX - 0.01f && gx <= t->cornerAreaMaxX + 0.01f && gz >= t->cornerAreaMinY - 0.01f &&
           gz <= t->cornerAreaMaxY + 0.01f;
}

void PlaySeed(uint32_t seed, Totals *totals, bool measure, const std::vector<Wanted> &forced = {})
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    size_t nextForced = 0;
    int prevState = -1;
    SeedStats st;
    int started = 0, prevProgress = 0, pendingAt = -1, releaseAt = -1, lastType = 0, fromPeriod = 0;
    int menSetAt = -1, cornerCounted = 0;
    Vector4 prevBall{};
    const MatchRunResult r = MatchRun_Play(seed, 0, 200000, [&](int frame, int after) {
        if (!after) {
            // Forced restarts 30 s apart, each made in open play.
            const int state = MatchPhase_GetState();
            // Two successive calls must see open play. The thresholds count from the start of the
            // match, frames 3000, 4500, 6000 and so on, so a request delayed by a stoppage does
            // not push back the next one.
            if (started && state == MATCHSTATE_IN_PLAY && prevState == MATCHSTATE_IN_PLAY &&
                !SetPieceState_IsInProgress() && nextForced < forced.size() &&
                frame > 3000 + 1500 * (int)nextForced) {
                const Wanted &w = forced[nextForced++];
                // The attack sign is read at the moment of the request, so the chosen end fits the
                // direction the team is attacking then.
                const int toward = MatchEntities_GetAttackSign(w.team);
                ForcedRestart_Request(ForcedRestart{w.kind, w.team, w.side, w.ownEnd ? -toward : toward, w.spot,
                                                    w.orientTeam});
            }
            prevState = state;
            return;
        }
        BallState *ball = MatchEntities_GetBall();
        const Vector4 b = *Ball_GetPosition(ball);
        const int progress = SetPieceState_IsInProgress();
        const int state = MatchPhase_GetState();
        if (!started) {
            // From the first kick-off's kick.
            if (prevProgress && !progress) started = 1;
            prevProgress = progress;
            prevBall = b;
            return;
        }
        // Idle frames with no restart pending stay out of the shares, but the ball's place is
        // still stored, so a move made meanwhile is not added to the distance travelled.
        if (state == MATCHSTATE_IDLE && !progress) {
            prevBall = b;
            return;
        }
        st.frames++;
        const int playing = state == MATCHSTATE_IN_PLAY && !progress;
        if (playing) {
            st.inPlay++;
            // The start value stays if no man is active, and the frame then does not count as
            // near.
            float best = 1e9f;
            for (int team = 0; team < 2; team++)
                for (int slot = 0; slot < 11; slot++) {
                    if (!MatchEntities_IsManActive(team, slot)) continue;
                    const Footballer *f = MatchEntities_GetManChecked(team, slot);
                    if (!f) continue;
                    const Vector4 *p = Footballer_GetPosition(f);
                    best = std::fmin(best, std::hypot(p->x - b.x, p->z - b.z));
                }
            if (best <= 5.0f) st.near++;
            const int boxRuns = PlayerRuns_GetBoxRunCount();
            // Only rises in the count are added, so counts of 0, 2, 1, 3 give 4 runs started. A
            // run that ends in the same frame as another begins hides it, which makes the figure a
            // lower bound.
            if (boxRuns > st.lastBoxRuns) st.boxRunsStarted += boxRuns - st.lastBoxRuns;
            st.lastBoxRuns = boxRuns;
        } else {
            st.lastBoxRuns = 0;
        }
        const float step = std::sqrt((b.x - prevBall.x) * (b.x - prevBall.x) + (b.y - prevBall.y) * (b.y - prevBall.y) +
                                     (b.z - prevBall.z) * (b.z - prevBall.z));
        // 0.02 m in a 0.02 s frame means the ball counts as moving above 1 m/s, height included.
        if (step > 0.02f) st.moving++;
        st.travelled += step;
        prevBall = b;

        SetPieceTakerView v;
        SetPieceTaker_GetView(&v);
        if (progress && !prevProgress) {
            pendingAt = frame;
            releaseAt = -1;
            menSetAt = -1;
            fromPeriod = 0;
            cornerCounted = 0;
            lastType = SetPieceState_GetRestartType();
        }
        if (progress) {
            const int type = SetPieceState_GetRestartType();
            // A change of type while a restart is pending starts a new clock here, and the end
            // check then applies the shorter period kick-off limit from this frame instead of the
            // 10 s one.
            if (type != lastType) {
                fromPeriod = 1;
                menSetAt = frame;
                lastType = type;
            }
            if (v.active && v.state == SPTAKER_RELEASE && releaseAt < 0) releaseAt = frame;
            // The limit is checked on each such frame, not at the kick, so a taker who never
            // releases fails too. One frame of slack allows 3.02 s, or 151 frames.
            if (v.active && v.state == SPTAKER_RELEASE && releaseAt >= 0 && SetPieceState_GetCoverSlot() == -1) {
                SetPieceCpuKick k{};
                SetPieceState_GetCpuKick(&k);
                if (!k.armed && lastType != RESTART_KICKOFF_PERIOD && lastType != RESTART_PENALTY &&
                    lastType != RESTART_KEEPER_HOLDS) {
                    EXPECT_LE((float)(frame - releaseAt) * kFrameS, 3.0f + kFrameS)
                        << "restart type " << lastType << " not released 3 s into its release state";
                }
            }
            // Each corner is judged once, on the first frame with a kick chosen between aiming and
            // release. The range test relies on the order of the SPTAKER_ values.
            if (type == RESTART_CORNER && !cornerCounted && v.active && v.state >= SPTAKER_AIM &&
                v.state <= SPTAKER_RELEASE && v.kickKind != SETPIECEKICK_NONE) {
                cornerCounted = 1;
                totals->corners++;
                if (v.cornerShort || (v.kickKind == SETPIECEKICK_CORNER && v.releaseKind == SPRELEASE_MATE_NEARER &&
                                      InCornerArea(v.target, v.attackSign, v.target.z > 0.0f ? 1 : -1)))
                    totals->cornersPlayed++;
            }
        }
        // The restart is over on the first sample without progress; lastType still holds the type
        // it ended with.
        if (!progress && prevProgress && pendingAt >= 0) {
            const float waited = (float)(frame - pendingAt) * kFrameS;
            if (fromPeriod) EXPECT_LE((float)(frame - menSetAt) * kFrameS, 2.0f + 0.5f) << "period kick-off";
            else EXPECT_LE(waited, 10.0f) << "restart type " << lastType << " pending at frame " << pendingAt;
            if (lastType >= 0 && lastType < 16) totals->byType[lastType]++;
            pendingAt = -1;
        }
        prevProgress = progress;
    });
    EXPECT_EQ(r.ended, 1) << "full time reached";
    // Guards the divisions below. A fatal failure here leaves only PlaySeed, and the calling test
    // goes on.
    ASSERT_GT(st.frames, 0);
    const float inPlay = (float)st.inPlay / (float)st.frames, moving = (float)st.moving / (float)st.frames;
    const float near = st.inPlay ? (float)st.near / (float)st.inPlay : 0.0f;
    std::printf("seed %u: %d frames, in play %.1f %%, moving %.1f %%, near %.1f %%, ball %.0f m, box runs %d\n", seed,
                st.frames, 100.0f * inPlay, 100.0f * moving, 100.0f * near, st.travelled, st.boxRunsStarted);
    // The forced match skips the share limits, since its play is interrupted on purpose, but the
    // time limits inside the callback have already applied to it.
    if (!measure) return;
    EXPECT_GT(st.boxRunsStarted, 0) << "box runs in open play";
    EXPECT_GE(inPlay, 0.60f);
    EXPECT_GE(moving, 0.25f);
    EXPECT_GE(near, 0.50f);
}

TEST(SetPieceMatchTest, ComputerRestartsKeepTheBallInPlay)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    Totals totals;
    for (uint32_t seed : {4321u, 77u, 2024u}) PlaySeed(seed, &totals, true);
    std::vector<Wanted> forced;
    const Vector4 none = {0, 0, 0, 1};
    // One corner for each team, on opposite sides.
    if (totals.byType[RESTART_CORNER] < 2) {
        forced.push_back({REQUEST_CORNER, 0, 1, false, none, -1});
        forced.push_back({REQUEST_CORNER, 1, -1, false, none, -1});
    }
    if (totals.byType[RESTART_FREE_KICK] + totals.byType[RESTART_FREE_KICK_NEAR] == 0)
        forced.push_back({REQUEST_FREE_KICK_AT_SPOT, 1, 1, false, {-20.0f, 0.0f, -12.0f, 1.0f}, 1});
    if (totals.byType[RESTART_GOAL_KICK] == 0) forced.push_back({REQUEST_GOAL_KICK, 0, 1, true, none, -1});
    if (totals.byType[RESTART_THROW_IN] == 0) forced.push_back({REQUEST_THROW_IN, 1, 1, false, none, -1});
    // At most five restarts are forced, so the last becomes due after frame 3000 + 4 * 1500 =
    // 9000, three minutes in.
    if (!forced.empty()) PlaySeed(3u, &totals, false, forced);
    std::string seen;
    for (int t = 0; t < 16; t++)
        if (totals.byType[t]) seen += " " + std::to_string(t) + ":" + std::to_string(totals.byType[t]);
    std::printf("restarts (type:count)%s; corners %d, short or crossed to the area %d\n", seen.c_str(), totals.corners,
                totals.cornersPlayed);
    EXPECT_GT(totals.byType[RESTART_GOAL_KICK], 0);
    EXPECT_GT(totals.byType[RESTART_CORNER], 0);
    EXPECT_GT(totals.byType[RESTART_THROW_IN], 0);
    EXPECT_GT(totals.byType[RESTART_FREE_KICK] + totals.byType[RESTART_FREE_KICK_NEAR], 0);
    // At least half, in whole numbers: of 3 corners, 2 must qualify.
    EXPECT_GE(2 * totals.cornersPlayed, totals.corners);
}

} // namespace
