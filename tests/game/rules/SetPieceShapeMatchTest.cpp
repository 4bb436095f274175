// The set-piece shape in real matches: at a forced corner men make
// incidental moves (wanderers wait one to three seconds at their points,
// markers follow their men goal-side), up to "MaxSetpieceRuns" attackers run
// into the box, each is marked and none is sent beyond the offside line;
// after the ball comes down the men relax for their corner times and the
// shape ends with the relax. At kick-offs, penalties and the keeper's ball
// nobody makes incidental moves or runs.
#include "game/ai/MarkRunners.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/IncidentalMove.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceRelax.h"
#include "game/rules/SetPieceShape.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The distance of either goal centre from the middle of the pitch along x. Multiplied by a team's
// attack sign it gives the goal that team attacks.
constexpr float kGoalX = 52.46f;

// One step of the script: kind is a REQUEST_ value and team the side that gets the restart.
struct Forced {
    int kind, team;
};

// Tallies kept over the whole run. Most checks sit behind conditions inside the callback and would
// pass silently if the situation never came up, so the end of the test requires these counts to be
// above zero.
struct Seen {
    int corners = 0, wanderersWaiting = 0, followersGoalSide = 0, cornerRelaxes = 0, relaxTimesChecked = 0;
    int shapeEndsWithRelax = 0;
    int runners = 0, runnersMarked = 0, runnersUnmarked = 0, beyondLine = 0, mostRuns = 0;
    // Indexed by the restart type's own value, so the quiet types must all stay below 12.
    int quietTypes[12] = {}; // set pieces of the quiet types seen
};

TEST(SetPieceShapeMatchTest, CornerMovesAndRelaxQuietRestartsStayStill)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    // The game's own start: the engine's random generators run as in the
    // game, so the chances of the moves are drawn for real.
    MatchRun_SetGameStart(1);
    const std::vector<Forced> script = {
        {REQUEST_CORNER, 0}, {REQUEST_PENALTY, 1}, {REQUEST_CORNER, 1}, {REQUEST_CORNER, 0}};
    size_t next = 0;
    // A prevState of -1 matches no real state, which rules out a request on the first call. A
    // relaxOffAt of -1 means that no relax has ended yet.
    int prevState = -1, prevRelax = RELAX_STATE_OFF, relaxOffAt = -1;
    // Each man's move state as of the last look, or -1 for no move. Comparing it with the present
    // state finds the frame of a change, so a wait or a walk is counted once and not on each of
    // its frames.
    int moveState[2][11];
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) moveState[t][s] = -1;
    Seen seen;
    const int32_t ms = FrameTiming_GetMsPerFrame();
    // Per attacker at a corner: the frame his run began, and whether a
    // defender has marked him since.
    int runFrom[11], marked[11];
    for (int s = 0; s < 11; s++) runFrom[s] = marked[s] = -1;
    // A second in whole frames, rounded up. At 16 ms a frame this would be 62 + 1 = 63.
    const int second = 1000 / ms + 1;
    // A run watched for a second without a marker counts against the marking.
    auto closeRun = [&](int s, int frame) {
        // Called on every frame for men who aren't running, so a man with no open run has to fall
        // through at once. A run that ends unmarked within the second counts neither way.
        if (runFrom[s] < 0) return;
        if (marked[s] >= 0) seen.runnersMarked++;
        else if (frame - runFrom[s] > second) seen.runnersUnmarked++;
        runFrom[s] = marked[s] = -1;
    };
    const MatchRunResult run = MatchRun_Play(5, 0, 16000, [&](int frame, int after) {
        const int state = MatchPhase_GetState();
        if (!after) {
            // A request needs open play on two calls in a row and no set piece under way. The
            // entries fall due after frames 2500, 5500, 8500 and 11500, and a busy moment only
            // postpones them.
            if (state == MATCHSTATE_IN_PLAY && prevState == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() &&
                next < script.size() && frame > 2500 + 3000 * (int)next) {
                const Forced &f = script[next++];
                const Vector4 none{0, 0, 0, 1};
                ForcedRestart_Request(
                    ForcedRestart{f.kind, f.team, 1, MatchEntities_GetAttackSign(f.team), none, -1});
            }
            prevState = state;
            return;
        }
        const int type = SetPieceState_GetRestartType();
        const int progress = SetPieceState_IsInProgress();
        if (progress && (type == RESTART_KICKOFF_AFTER_GOAL || type == RESTART_KICKOFF_PERIOD ||
                         type == RESTART_KICKOFF_PERIOD_2 || type == RESTART_PENALTY || type == RESTART_KEEPER_HOLDS)) {
            // Added once per frame, so a single penalty adds as many as the frames it lasts.
            seen.quietTypes[type]++;
            EXPECT_EQ(IncidentalMove_GetCount(), 0) << "type " << type << " frame " << frame;
            EXPECT_EQ(SetPieceShape_GetIncidentalCount(), 0) << "type " << type;
            EXPECT_EQ(SetPieceShape_AreIncidentalsOn(), 0) << "type " << type;
            EXPECT_EQ(SetPieceShape_GetRunCount(), 0) << "type " << type;
            EXPECT_EQ(PlayerRuns_GetActiveCount(), 0) << "type " << type << " frame " << frame;
        }
        // Runs into the box at corners.
        if (SetPieceShape_IsActive() && type == RESTART_CORNER && progress) {
            const int awarded = SetPieceState_GetTeam();
            // Multiplying by the sign lets one comparison serve both directions. For a side
            // attacking -x with the line at -40 and a target at -41, (-41 + 40) x -1 = 1, which is
            // beyond the allowance.
            const float sign = (float)MatchEntities_GetAttackSign(awarded);
            const int most = SetPieceAITuning_Get()->maxSetpieceRuns;
            // The cap is checked on the shape's own count and on the count of runs in the run
            // table, which could drift apart.
            EXPECT_LE(SetPieceShape_GetRunCount(), most);
            EXPECT_LE(PlayerRuns_GetSetPieceRunCount(), most);
            seen.mostRuns = std::max(seen.mostRuns, PlayerRuns_GetSetPieceRunCount());
            for (int s = 1; s < 11; s++) {
                const PlayerRunSlot *r = PlayerRuns_GetSlot(awarded, s);
                // A slot that is empty or holds another kind of run closes the watch on that man,
                // so a later set-piece run is timed afresh.
                if (!r || (r->kind != RUNKIND_SET_PIECE && r->kind != RUNKIND_FREE_KICK)) {
                    closeRun(s, frame);
                    continue;
                }
                // The line moves on with the men after the check: 0.5 m.
                if ((r->target.x - Offside_GetLineX(awarded)) * sign > 0.5f) {
                    seen.beyondLine++;
                    ADD_FAILURE() << "runner " << s << " sent to " << r->target.x << " beyond the line at "
                                  << Offside_GetLineX(awarded) << ", frame " << frame;
                }
                // The target is checked in whatever phase the run is, but the second for finding a
                // marker starts when he is really running.
                if (r->phase != RUNPHASE_RUNNING) continue;
                if (runFrom[s] < 0) {
                    runFrom[s] = frame;
                    seen.runners++;
                }
                const MarkRunner *m = MarkRunners_GetRunner(s);
                // The first frame with a marker is kept. Losing him later does not turn the run
                // into an unmarked one.
                if (m && m->marker >= 1 && marked[s] < 0) marked[s] = frame;
            }
        } else {
            for (int s = 0; s < 11; s++) closeRun(s, frame);
        }
        // Incidental moves at corners.
        if (SetPieceShape_IsActive() && type == RESTART_CORNER) {
            const int awarded = SetPieceState_GetTeam();
            for (int t = 0; t < 2; t++)
                for (int s = 0; s < 11; s++) {
                    const IncidentalMove *mv = IncidentalMove_Get(ManRef{t, s});
                    if (!mv) {
                        // Forgetting the state here keeps his next move from being compared with
                        // the last state of the old one.
                        moveState[t][s] = -1;
                        continue;
                    }
                    const int was = moveState[t][s];
                    // Stored before the checks, because the continue further down would otherwise
                    // skip it and leave an old state behind.
                    moveState[t][s] = mv->state;
                    if (t == awarded && was == INCIDENTAL_STATE_WALKING && mv->state == INCIDENTAL_STATE_WAITING) {
                        EXPECT_GE(mv->duration, 1000);
                        EXPECT_LE(mv->duration, 3000);
                        seen.wanderersWaiting++;
                    }
                    if (t != awarded && was == INCIDENTAL_STATE_DELAY && mv->state == INCIDENTAL_STATE_WALKING) {
                        Vector4 followed;
                        // A follower whose man has no move has no goal-side point to check.
                        if (!IncidentalMove_GetTarget(ManRef{awarded, mv->param}, &followed)) continue;
                        const float gx = (float)MatchEntities_GetAttackSign(awarded) * kGoalX;
                        const float before = std::hypot(gx - followed.x, followed.z);
                        const float after2 = std::hypot(gx - mv->target.x, mv->target.z);
                        // The follower's point lies on the straight line from his man's target to
                        // the goal centre, so the two distances differ by the full 0.7 m.
                        EXPECT_NEAR(before - after2, 0.7f, 1e-3f) << "goal-side of his man";
                        seen.followersGoalSide++;
                    }
                }
        }
        // The relax after a corner.
        const int relax = SetPieceRelax_GetState();
        // Looks at the one frame on which the countdown begins, since the times shrink from then
        // on.
        if (type == RESTART_CORNER && relax == RELAX_STATE_RUNNING && prevRelax == RELAX_STATE_KICKED) {
            seen.cornerRelaxes++;
            const SetPieceAITuning *tu = SetPieceAITuning_Get();
            const int awarded = SetPieceState_GetTeam();
            const float gx = (float)MatchEntities_GetAttackSign(awarded) * kGoalX;
            for (int t = 0; t < 2; t++)
                for (int s = 1; s < 11; s++) {
                    if (!SetPieceRelax_IsFree(t, s)) continue;
                    Vector4 spot;
                    SetPieceRelax_GetSpot(t, s, &spot);
                    const bool att = t == awarded;
                    // Works the time out again from the captured spot and the tuning for his side,
                    // so the test follows whatever the data set holds.
                    const float want = SetPieceRelax_CornerTime(
                        std::hypot(spot.x - gx, spot.z), att ? tu->cornerAttackMaxRelaxTime : tu->cornerDefendMaxRelaxTime,
                        att ? tu->cornerAttackMinRelaxTime : tu->cornerDefendMinRelaxTime,
                        att ? tu->cornerAttackRelaxRadius : tu->cornerDefendRelaxRadius);
                    // One frame has already been taken off by the time the callback sees the new
                    // state.
                    EXPECT_NEAR(SetPieceRelax_GetTime(t, s), want - (float)ms, 0.5f) << t << "/" << s;
                    seen.relaxTimesChecked++;
                }
        }
        // Checked one frame after the relax went off, and skipped if another set piece is under
        // way, as that one has a shape of its own.
        if (relaxOffAt >= 0 && frame == relaxOffAt + 1 && !progress) {
            EXPECT_EQ(SetPieceShape_IsActive(), 0) << "the shape ends with the relax";
            seen.shapeEndsWithRelax++;
        }
        if (relax == RELAX_STATE_OFF && prevRelax != RELAX_STATE_OFF) relaxOffAt = frame;
        if ((relax == RELAX_STATE_KICKED || relax == RELAX_STATE_RUNNING) && !progress) {
            EXPECT_EQ(SetPieceShape_IsActive(), 1) << "the shape lives while the relax runs";
        }
        prevRelax = relax;
    });
    ASSERT_TRUE(run.started);
    // Counts the requests made; the tallies below show that corners and penalties really followed.
    EXPECT_EQ(next, script.size()) << "every forced restart was made";
    std::printf("runners %d (most at once %d), marked %d, unmarked %d, beyond the line %d\n", seen.runners,
                seen.mostRuns, seen.runnersMarked, seen.runnersUnmarked, seen.beyondLine);
    std::printf("wanderers waiting %d, followers goal-side %d, corner relaxes %d (%d men), shape ended with relax %d, "
                "kick-off frames %d, penalty frames %d, keeper's ball frames %d\n",
                seen.wanderersWaiting, seen.followersGoalSide, seen.cornerRelaxes, seen.relaxTimesChecked,
                seen.shapeEndsWithRelax, seen.quietTypes[RESTART_KICKOFF_AFTER_GOAL] + seen.quietTypes[RESTART_KICKOFF_PERIOD],
                seen.quietTypes[RESTART_PENALTY], seen.quietTypes[RESTART_KEEPER_HOLDS]);
    EXPECT_GT(seen.runners, 0);
    EXPECT_GT(seen.runnersMarked, 0);
    // These two must be zero, which means something only together with the runner counts above
    // being positive.
    EXPECT_EQ(seen.runnersUnmarked, 0);
    EXPECT_EQ(seen.beyondLine, 0);
    EXPECT_GT(seen.wanderersWaiting, 0);
    EXPECT_GT(seen.followersGoalSide, 0);
    EXPECT_GT(seen.cornerRelaxes, 0);
    EXPECT_GT(seen.relaxTimesChecked, 0);
    EXPECT_GT(seen.shapeEndsWithRelax, 0);
    EXPECT_GT(seen.quietTypes[RESTART_KICKOFF_PERIOD] + seen.quietTypes[RESTART_KICKOFF_AFTER_GOAL], 0);
    EXPECT_GT(seen.quietTypes[RESTART_PENALTY], 0);
}

} // namespace
