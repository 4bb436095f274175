// The off-ball moves in seeded computer matches through the real game frame:
// the computer men walk to their move targets, nobody strays off the pitch,
// the back lines stay behind their forwards, a run into the attacking third
// is marked at once, and a man a human switches away from stands a moment.
#include "game/ai/IdleMen.h"
#include "game/actions/ManAction.h"
#include "game/match/FootballerAnim.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/RunTarget.h"
#include "game/ai/TeamShape.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;

bool OpenPlay() { return MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress(); }

bool IsReceiver(int t, int m)
{
    return Possession_IsPassInFlight() && Possession_GetPassTargetTeam() == t && Possession_GetPassTargetSlot() == m;
}

bool IsHolder(int t, int m)
{
    return Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == m;
}

float Depth(int t, float x) { return x * (float)MatchEntities_GetAttackSign(t); }

// The mean depth of the team's active men whose roles pass the test, of
// those the off-ball moves drive (a controller slot's man goes where his pad
// takes him); false with none.
template <typename Pred> bool LineDepth(int t, Pred pred, float *out)
{
    float sum = 0.0f;
    int n = 0;
    for (int m = 1; m < 11; m++) {
        if (!MatchEntities_IsManActive(t, m) || !pred(TeamShape_GetActiveRole(t, m))) continue;
        if (ActiveMan_GetControlMode(t, m) != CONTROL_CPU) continue;
        Vector4 p;
        MatchEntities_GetManPosition(&p, t, m);
        sum += Depth(t, p.x);
        n++;
    }
    if (n == 0) return false;
    *out = sum / (float)n;
    return true;
}

} // namespace

TEST(OffBallMatchTest, ComputerMenKeepToTheirTargetsOnThePitchInTheirLines)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    for (uint32_t seed : {2024u, 77u}) {
        SCOPED_TRACE(seed);
        std::vector<float> distances;
        int inPlay = 0, linesKept = 0, linesSeen = 0;
        // Each period opens with the men walking on or changing ends (no
        // kick-off places them): a side's lines count once it has come to
        // its shape, half its men within 5 m of their targets.
        int settledSign[2] = {0, 0};
        float worstOutside = 0.0f;
        const MatchRunResult r = MatchRun_Play(seed, 0, 40000, [&](int, int after) {
            if (!after) return;
            // Nobody ever stands more than 5 m outside the pitch.
            for (int t = 0; t < 2; t++)
                for (int m = 0; m < 11; m++) {
                    if (!MatchEntities_IsManActive(t, m)) continue;
                    Vector4 p;
                    MatchEntities_GetManPosition(&p, t, m);
                    const float out = std::max(std::fabs(p.x) - kHalfLength, std::fabs(p.z) - kHalfWidth);
                    worstOutside = std::max(worstOutside, out);
                }
            if (!OpenPlay()) return;
            inPlay++;
            for (int t = 0; t < 2; t++) {
                int near = 0, counted = 0;
                for (int m = 1; m < 11; m++) {
                    if (!MatchEntities_IsManActive(t, m) || ActiveMan_GetControlMode(t, m) != CONTROL_CPU) continue;
                    if (IsHolder(t, m) || IsReceiver(t, m)) continue;
                    Vector4 target, p;
                    IdleMen_GetMoveTarget(&target, t, m);
                    MatchEntities_GetManPosition(&p, t, m);
                    const float d = std::hypot(target.x - p.x, target.z - p.z);
                    distances.push_back(d);
                    counted++;
                    if (d < 5.0f) near++;
                }
                const int sign = MatchEntities_GetAttackSign(t);
                if (settledSign[t] != sign && counted > 0 && near * 2 >= counted) settledSign[t] = sign;
                if (settledSign[t] != sign) continue;
                float back = 0.0f, front = 0.0f;
                // A lone striker is often the side's controller slot man:
                // then the midfield is the line in front.
                const bool haveFront =
                    LineDepth(t, TeamShape_IsForwardRole, &front) || LineDepth(t, TeamShape_IsMidfieldRole, &front);
                if (LineDepth(t, TeamShape_IsDefenderRole, &back) && haveFront) {
                    linesSeen++;
                    if (back < front) linesKept++;
                }
            }
        });
        ASSERT_TRUE(r.started);
        EXPECT_TRUE(r.ended) << "the match runs to its end";
        ASSERT_GT(inPlay, 1000);
        ASSERT_FALSE(distances.empty());
        std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
        EXPECT_LT(distances[distances.size() / 2], 8.0f) << "median distance from the move targets";
        EXPECT_LE(worstOutside, 5.0f) << "metres outside the pitch";
        ASSERT_GT(linesSeen, 0);
        EXPECT_GT(linesSeen, inPlay) << "both sides' lines seen in most frames";
        EXPECT_GE((float)linesKept / (float)linesSeen, 0.95f) << linesKept << " of " << linesSeen;
    }
}

TEST(OffBallMatchTest, ARunIntoTheAttackingThirdIsMarkedWithinASecond)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    struct Watch {
        int team = -1, runner = -1, startFrame = -1, markedFrame = -1, markerChecked = 0;
        int lastMarker = -1;
        Vector4 lastMark{};
    };
    std::vector<Watch> done;
    Watch w;
    int framesPerSecond = 0;
    int badMarks = 0;
    MatchRun_Play(31, 0, 40000, [&](int frame, int after) {
        if (!after) return;
        if (framesPerSecond == 0 && FrameTiming_GetDt() > 0.0f) framesPerSecond = (int)std::ceil(1.0f / FrameTiming_GetDt());
        if (w.runner >= 0) {
            // Given up when play or possession moves on before the second is out.
            if (!OpenPlay() || Possession_GetTeam() != w.team || !PlayerRuns_HasRun(w.team, w.runner)) {
                if (w.markedFrame >= 0) done.push_back(w);
                w = Watch{};
                return;
            }
            const MarkRunner *r = MarkRunners_GetRunner(w.runner);
            if (r->marker >= 1) {
                if (w.markedFrame < 0) w.markedFrame = frame;
                const int d = r->marker, def = 1 - w.team;
                Vector4 mark, target;
                if (MarkRunners_GetMarkingPosition(&mark, def, d)) {
                    // Goal-side of his defence line at the deepest (the line
                    // moves on with the men after the mark is set: 0.5 m).
                    const float sA = (float)MatchEntities_GetAttackSign(w.team);
                    if ((mark.x - Offside_GetDefenceLineX(def)) * sA > 0.5f) badMarks++;
                    // Between the ball's and the runner's lines to goal: on
                    // the mark line, z between theirs.
                    if (std::fabs(mark.z) > kHalfWidth + 0.01f) badMarks++;
                    // The defender is sent there (the moves run before the
                    // marking in a frame: last frame's mark).
                    IdleMen_GetMoveTarget(&target, def, d);
                    if (w.lastMarker == d && ActiveMan_GetControlMode(def, d) == CONTROL_CPU &&
                        (target.x != w.lastMark.x || target.z != w.lastMark.z))
                        badMarks++;
                    w.lastMarker = d;
                    w.lastMark = mark;
                    w.markerChecked++;
                }
            }
            if (frame - w.startFrame > 2 * framesPerSecond) {
                done.push_back(w);
                w = Watch{};
            }
            return;
        }
        if (done.size() >= 6 || !OpenPlay() || framesPerSecond == 0 || frame < 1500) return;
        // No kick-off is taken, so the ball is given to a side's man 6 at his
        // feet (the sides take turns).
        if (!Possession_HasTeamPossession()) {
            Footballer *f = MatchEntities_GetMan((int)done.size() % 2, 6);
            const Vector4 *p = Footballer_GetPosition(f);
            const Vector4 at{p->x, Ball_GetRadius(), p->z, 1.0f};
            Ball_Place(MatchEntities_GetBall(), &at);
            Possession_GiveBallTo(f);
            return;
        }
        // A computer attacker well short of the attacking third starts a run
        // to a box in front of goal, as the box runs do.
        const int t = Possession_GetTeam();
        for (int m = 2; m < 11; m++) {
            if (IsHolder(t, m) || ActiveMan_GetControlMode(t, m) != CONTROL_CPU) continue;
            Vector4 p;
            MatchEntities_GetManPosition(&p, t, m);
            if (Depth(t, p.x) > 10.0f || Depth(t, p.x) < -20.0f) continue;
            Vector4 target;
            RunTarget_BoxPoint(&target, m % 3, t);
            const int ok = PlayerRuns_Start(m, &target, RUNPHASE_RUNNING, RUNKIND_BOX);
            if (ok) {
                w = Watch{t, m, frame, -1, 0};
                return;
            }
        }
    });
    ASSERT_GE(done.size(), 3u) << "too few runs were watched";
    int markedInTime = 0;
    for (const Watch &d : done)
        if (d.markedFrame >= 0 && d.markedFrame - d.startFrame <= framesPerSecond) markedInTime++;
    EXPECT_EQ(markedInTime, (int)done.size());
    EXPECT_EQ(badMarks, 0);
}

TEST(OffBallMatchTest, AManTheHumanSwitchesAwayFromStandsThenWalksBack)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    std::vector<int> idleFrames;
    int flagged[11] = {0};
    int since[11], freedAt[11];
    for (int &s : since) s = -1;
    for (int &f : freedAt) f = -1;
    int walkedBack = 0;
    MatchRun_Play(
        8, 0, 12000,
        [&](int frame, int after) {
            if (frame == 0 && !after) {
                ScriptedPads_Install();
                ScriptedPads_Connect(0, 1);
            }
            if (!after) {
                g_tweak.deSelectedPlayerIdleTimeMs = 1000;
                // The port takes its side's restarts with the pass button.
                ScriptedPads_ClearActions();
                ScriptedPads_PassAtRestarts(0);
                return;
            }
            // Past the kick-off the ball is handed to one of side 0's men now
            // and then, and the port's control follows it.
            if (OpenPlay() && frame > 1500 && frame % 150 == 0) {
                Footballer *f = MatchEntities_GetMan(0, 6 + (frame / 150) % 3);
                const Vector4 *p = Footballer_GetPosition(f);
                const Vector4 at{p->x, Ball_GetRadius(), p->z, 1.0f};
                Ball_Place(MatchEntities_GetBall(), &at);
                Possession_GiveBallTo(f);
            }
            for (int m = 1; m < 11; m++) {
                const int now = IdleMen_IsDeselected(0, m);
                if (now && !flagged[m]) since[m] = frame;
                if (!now && flagged[m] && since[m] >= 0) {
                    // Cleared by the idle time (not by a job or a new selection).
                    if (OpenPlay() && ActiveMan_GetControlMode(0, m) == CONTROL_CPU && !MarkRunners_IsMarking(0, m) &&
                        !PlayerRuns_GetSlot(0, m))
                        idleFrames.push_back(frame - since[m]);
                    since[m] = -1;
                }
                if (!now && flagged[m]) freedAt[m] = frame;
                // Once free again his footballer heads for his move target.
                if (!now && freedAt[m] >= 0 && frame > freedAt[m] && frame <= freedAt[m] + 5 && OpenPlay() &&
                    ActiveMan_GetControlMode(0, m) == CONTROL_CPU) {
                    Vector4 target;
                    IdleMen_GetMoveTarget(&target, 0, m);
                    const Vector4 *t = Footballer_GetTargetPosition(MatchEntities_GetMan(0, m));
                    if (t->x == target.x && t->z == target.z) walkedBack++;
                }
                flagged[m] = now;
            }
        },
        1);
    ScriptedPads_Remove();
    ASSERT_FALSE(idleFrames.empty()) << "nobody was switched away from";
    const int expected = 1000 / FrameTiming_GetMsPerFrame() + 1;
    int onTime = 0;
    for (int f : idleFrames)
        if (f >= expected - 1 && f <= expected + 1) onTime++;
    EXPECT_GE(onTime * 2, (int)idleFrames.size()) << "most idle spells last the tweak's second";
    EXPECT_GT(walkedBack, 0);
}
