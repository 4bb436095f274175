// The interception ratings over the predicted ball path: the candidate list,
// the search against a plain scan, the condensed results and flags, and the
// extrapolation through the flight table against a directly stepped ball.
#include "game/ai/FlightTable.h"
#include "game/ai/Intercept.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Heading.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Changes only the flags. The active list has to be rebuilt afterwards, which Put does for each
// man it adds.
void SetAllActive(int on)
{
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, on);
}

// Starts each test with no active men, so the ratings cover just the men a test puts on the pitch.
// The man data outlives the fixture, so TearDown switches all 22 back on and rebuilds the list for
// whatever test runs next.
class InterceptTest : public ::testing::Test {
protected:
    ActionScene scene;
    float r = 0.0f;

    void SetUp() override
    {
        MatchInfo_ResetPorts();
        Heading_InitTuning();
        FlightTable_Build();
        Intercept_Init();
        r = Ball_GetRadius();
        SetAllActive(0);
        MatchEntities_BuildActiveList();
    }
    void TearDown() override
    {
        SetAllActive(1);
        MatchEntities_BuildActiveList();
    }

    // Activates the man and rebuilds the list before placing him. Men put earlier in the same test
    // stay active, so a test that needs a fresh set calls SetAllActive(0) first.
    static Footballer *Put(int team, int slot, float x, float z)
    {
        MatchEntities_SetManActive(ManRef{team, slot}, 1);
        MatchEntities_BuildActiveList();
        Footballer *f = ActionScene::Man(team, slot);
        ActionScene::Place(f, x, z, 0.0f);
        return f;
    }
    void Roll(float vx, float vz, float x = 0.0f, float z = 0.0f)
    {
        ActionScene::LaunchBall(Vector4{x, r, z, 1}, Vector4{vx, 0, vz, 0});
    }
    // A negative height, the default, starts the ball resting on the ground with its centre one
    // radius up.
    void Loft(float vx, float vy, float y = -1.0f)
    {
        ActionScene::LaunchBall(Vector4{0, y < 0.0f ? r : y, 0, 1}, Vector4{vx, vy, 0, 0});
    }
    // The first list position whose step the man can reach, by a plain scan.
    static int LinearScan(const Footballer *f)
    {
        // Intercept_TimeToStep gives squared frames, so the frame count is squared rather than
        // taking a root. Step s is s + 1 frames away: a man who needs 20 frames has the value 400,
        // and the first step that passes is 19, as 20 * 20 >= 400.
        for (int i = 0; i < Intercept_GetCandidateCount(); i++) {
            const int step = Intercept_GetCandidate(i);
            const float n = (float)(step + 1);
            if (n * n >= Intercept_TimeToStep(step, f)) return i;
        }
        return -1;
    }
    // Tells whether reach, once gained along the list, is never lost again. It can be lost when
    // the ball runs away from a man faster than he follows, and then a halving search need not
    // land on the first reachable position.
    static bool ReachMonotone(const Footballer *f)
    {
        bool seen = false;
        for (int i = 0; i < Intercept_GetCandidateCount(); i++) {
            const int step = Intercept_GetCandidate(i);
            const float n = (float)(step + 1);
            const bool reach = n * n >= Intercept_TimeToStep(step, f);
            if (seen && !reach) return false;
            seen = seen || reach;
        }
        return true;
    }
};

TEST_F(InterceptTest, BallAboveThePlayableHeightAllPathLeavesOnlyExtrapolatedSteps)
{
    // The launch height of 2 m matters: from the ground the first steps would be low enough to
    // play and would enter the list.
    Loft(0.1f, 0.55f, 2.0f);
    for (int i = 0; i < BALLPATH_POINTS; i++)
        ASSERT_GT(BallPath_GetPoint(i)->position.y, Intercept_GetPlayableHeight()) << "fixture: step " << i;
    Footballer *near = Put(0, 4, 0.5f, 0.0f);
    Footballer *far = Put(1, 4, 20.0f, 5.0f);
    Intercept_Update();
    // The 128 path steps are all too high, so the list holds just the extrapolated steps 128 to
    // 383, which is 256 entries.
    ASSERT_EQ(Intercept_GetCandidateCount(), 256);
    for (int i = 0; i < 256; i++) ASSERT_EQ(Intercept_GetCandidate(i), 128 + i);
    EXPECT_GE(Footballer_GetInterceptIndex(near, 1), 128);
    EXPECT_GE(Footballer_GetInterceptIndex(far, 1), 128);
    EXPECT_EQ(Intercept_IsInPath(), 0);
    EXPECT_EQ(Intercept_IsLowInPath(), 0);
    EXPECT_EQ(Intercept_IsLowWholePath(), 0);
    EXPECT_EQ(Intercept_HasLongLowRun(), 0);
    EXPECT_EQ(Intercept_GetAfterGap(), 0);
}

TEST_F(InterceptTest, NoActiveMenLeavesNobodyRated)
{
    Roll(0.2f, 0.0f);
    Intercept_Update();
    // With nobody to rate, the results must be the no-step value and slot -1, not leftovers of an
    // earlier update.
    EXPECT_EQ(Intercept_GetBestStep(), INTERCEPT_NO_STEP);
    EXPECT_EQ(Intercept_GetTieCount(), 0);
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(Intercept_GetTeamBestStep(t), INTERCEPT_NO_STEP);
        EXPECT_EQ(Intercept_GetTeamBestSlot(t), -1);
    }
    EXPECT_EQ(Intercept_IsInPath(), 0);
    EXPECT_EQ(Intercept_GetAfterGap(), 0);
}

TEST_F(InterceptTest, ManWhoCannotReachEvenTheLastStepGets383)
{
    Roll(0.0f, 0.0f);
    // The last step, 383, is 384 frames away. Tuning value 2 is a squared speed, so its root times
    // 384 is the farthest a man gets; 5 m more puts him out of reach of a ball at rest.
    const float reach = std::sqrt(Heading_GetTuning(2)) * 384.0f;
    Footballer *f = Put(1, 7, reach + 5.0f, 0.0f);
    Intercept_Update();
    EXPECT_EQ(Footballer_GetInterceptIndex(f, 1), INTERCEPT_LAST_STEP);
    EXPECT_EQ(Intercept_GetBestStep(), INTERCEPT_LAST_STEP);
    EXPECT_EQ(Intercept_GetTeamBestStep(1), INTERCEPT_LAST_STEP);
    EXPECT_EQ(Intercept_GetTeamBestSlot(1), 7);
    // Being rated at the last step still makes man 7 his side's best, while the side without
    // active men keeps -1.
    EXPECT_EQ(Intercept_GetTeamBestSlot(0), -1);
}

TEST_F(InterceptTest, TiedMenCountAndTheFirstInTheActiveListIsBest)
{
    Roll(0.0f, 0.0f);
    // Three men stand exactly 4 m from the resting ball and a fourth 9 m away, so three share the
    // best step.
    Put(0, 3, -4.0f, 0.0f);
    Put(0, 6, 0.0f, 4.0f); // as near as slot 3: slot 3 comes first
    Put(1, 2, 4.0f, 0.0f);
    Put(1, 9, 9.0f, 0.0f);
    Intercept_Update();
    const int step = Footballer_GetInterceptIndex(ActionScene::Man(0, 3), 1);
    EXPECT_GT(step, 0);
    EXPECT_LT(step, 128);
    EXPECT_EQ(Intercept_GetBestStep(), step);
    // The count includes the best man himself: slots 3 and 6 of side 0 and slot 2 of side 1.
    EXPECT_EQ(Intercept_GetTieCount(), 3);
    EXPECT_EQ(Intercept_GetTeamBestStep(0), step);
    EXPECT_EQ(Intercept_GetTeamBestSlot(0), 3);
    EXPECT_EQ(Intercept_GetTeamBestStep(1), step);
    EXPECT_EQ(Intercept_GetTeamBestSlot(1), 2);
    EXPECT_GT(Footballer_GetInterceptIndex(ActionScene::Man(1, 9), 1), step);
    EXPECT_EQ(Intercept_IsInPath(), 1);
}

// The man's step is the smallest step he reaches in time, and nothing
// before it is reachable.
TEST_F(InterceptTest, StepIsTheFirstReachableStep)
{
    Roll(0.25f, 0.0f);
    Footballer *f = Put(0, 5, 12.0f, 3.0f);
    Intercept_Update();
    const int step = Footballer_GetInterceptIndex(f, 1);
    // Below 128 the step lies on the predicted path, which the check below needs because it reads
    // path points directly.
    ASSERT_LT(step, 128);
    const float speed = std::sqrt(Heading_GetTuning(2));
    auto reachable = [&](int s) {
        const Vector4 &b = BallPath_GetPoint(s)->position;
        const float dx = b.x - 12.0f, dz = b.z - 3.0f;
        // Works with plain distances instead of the squared comparison the search uses; the small
        // factor absorbs the rounding between the two.
        return std::sqrt(dx * dx + dz * dz) <= speed * (float)(s + 1) * 1.0001f;
    };
    EXPECT_TRUE(reachable(step));
    for (int s = 0; s < step; s++) EXPECT_FALSE(reachable(s)) << s;
}

struct PathCase {
    const char *name;
    float x, y, vx, vy, vz;
};

// Wherever reachability only grows along the list, the doubling and halving
// search finds the same position as a plain scan.
TEST_F(InterceptTest, SearchMatchesALinearScanOnATableOfPaths)
{
    const PathCase paths[] = {
        {"at rest", 0, 0, 0, 0, 0},
        {"slow roll", 0, 0, 0.1f, 0, 0.05f},
        {"fast roll", -20, 0, 0.9f, 0, 0},
        {"low lob", 0, 0, 0.3f, 0.15f, 0},
        {"high lob", 0, 0, 0.2f, 0.35f, 0.1f},
        {"high all path", 0, 2.0f, 0.1f, 0.55f, 0},
        {"dropping", 0, 6.0f, -0.2f, 0.0f, 0.1f},
    };
    const float spots[][2] = {{0.5f, 0}, {6, 2}, {-8, -3}, {25, 0}, {40, 10}, {70, -20}, {-60, 30}};
    int compared = 0;
    for (const PathCase &p : paths) {
        // A height of 0 in the table stands for a ball on the ground and is replaced by the
        // radius.
        ActionScene::LaunchBall(Vector4{p.x, p.y > 0.0f ? p.y : r, 0, 1}, Vector4{p.vx, p.vy, p.vz, 0});
        // Clears the men of the previous path, so each path is rated with the same seven.
        SetAllActive(0);
        int slot = 0;
        for (const auto &s : spots) {
            Put(slot < 7 ? 0 : 1, slot % 11, s[0], s[1]);
            slot++;
        }
        Intercept_Update();
        slot = 0;
        for (const auto &s : spots) {
            const Footballer *f = ActionScene::Man(slot < 7 ? 0 : 1, slot % 11);
            slot++;
            // Where reach is lost again along the list, the search and the scan may rightly
            // differ, so that man is left out.
            if (!ReachMonotone(f)) continue;
            const int want = LinearScan(f);
            int position = -2;
            const int step = Intercept_Search(f, &position);
            // The scan yields a list position, not a step; the candidate list translates it. A man
            // who reaches nothing is expected at the last step.
            const int expected = want < 0 ? INTERCEPT_LAST_STEP : Intercept_GetCandidate(want);
            EXPECT_EQ(step, expected) << p.name << " man at " << s[0] << ", " << s[1];
            if (want >= 0) {
                EXPECT_EQ(position, want) << p.name;
            }
            // The update must have stored the same step in the man as a direct search returns.
            EXPECT_EQ(Footballer_GetInterceptIndex(f, 1), step) << p.name;
            compared++;
        }
    }
    // Seven paths with seven men make 49 pairs, so at most eight may be skipped before the test
    // counts as too thin.
    EXPECT_GT(compared, 40);
}

TEST_F(InterceptTest, AfterGapMarksABallThatDropsIntoReach)
{
    // Rises out of reach at once and lands far away: the far man's step
    // follows steps too high to play.
    Loft(0.3f, 0.3f);
    int landing = -1;
    // Starts at step 10 to pass over the low steps just after the kick; the first low step from
    // there on is the landing.
    for (int i = 10; i < BALLPATH_POINTS && landing < 0; i++)
        if (BallPath_GetPoint(i)->position.y <= Intercept_GetPlayableHeight()) landing = i;
    ASSERT_GT(landing, 20);
    const Vector4 land = BallPath_GetPoint(landing + 5)->position;
    // Five steps past the landing, the man waits where the ball is already low, far from the kick
    // he cannot get to.
    Put(0, 8, land.x, land.z);
    Intercept_Update();
    const int best = Intercept_GetBestStep();
    ASSERT_LT(best, 128);
    ASSERT_GT(best, 0);
    // The step before the best one is too high to play, which is the condition the gap flag
    // reports.
    EXPECT_GT(BallPath_GetPoint(best - 1)->position.y, Intercept_GetPlayableHeight());
    EXPECT_EQ(Intercept_GetAfterGap(), 1);

    // A man at a ball at rest plays it at step 0: no gap.
    Roll(0.0f, 0.0f);
    // At 5 cm he needs less than one frame, so step 0 is his; nothing comes before it that could
    // be a gap.
    Put(1, 1, 0.05f, 0.0f);
    Intercept_Update();
    EXPECT_EQ(Intercept_GetBestStep(), 0);
    EXPECT_EQ(Intercept_GetAfterGap(), 0);
}

// The search looks at positions 2, 4, 8, ... first: a man left at the spot
// of a lofted kick, who reaches only its first step, is rated where the
// ball comes down, not at the kick.
TEST_F(InterceptTest, KickerAtTheSpotOfALoftedBallIsRatedWhereItComesDown)
{
    Loft(0.3f, 0.3f);
    Footballer *kicker = Put(0, 9, 0.05f, 0.0f);
    Intercept_Update();
    // Less than 1 squared frame means step 0 is within his reach, yet the rating below comes out
    // beyond step 4.
    EXPECT_LT(Intercept_TimeToStep(0, kicker), 1.0f);
    EXPECT_GT(Footballer_GetInterceptIndex(kicker, 1), 4);
}

TEST_F(InterceptTest, AfterGapAtTheListsFirstPositionWhenTheBallStartsHigh)
{
    // Dropping from high up: the first candidate is the first low step.
    ActionScene::LaunchBall(Vector4{0, 8.0f, 0, 1}, Vector4{0, 0, 0, 0});
    const int first = [] {
        for (int i = 0; i < BALLPATH_POINTS; i++)
            if (BallPath_GetPoint(i)->position.y <= 1.45f) return i;
        return -1;
    }();
    // A first low step above 0 proves that the ball starts too high, so steps are missing ahead of
    // the list's first entry.
    ASSERT_GT(first, 0);
    Put(0, 2, 0.5f, 0.0f);
    Intercept_Update();
    ASSERT_EQ(Intercept_GetCandidate(0), first);
    EXPECT_EQ(Intercept_GetBestStep(), first);
    // There is no earlier list position to compare with here; the gap lies between the start of
    // the path and the first candidate.
    EXPECT_EQ(Intercept_GetAfterGap(), 1);
    EXPECT_EQ(Intercept_IsLowInPath(), 1);
}

TEST_F(InterceptTest, LowPathFlags)
{
    struct Case {
        const char *name;
        float vx, vy;
        int lowInPath, longLowRun, lowWholePath;
    };
    // The lob fails only the whole-path flag, since it is too high in mid-flight. The climbing
    // ball is low just after the kick, which is enough for the in-path flag but not for a long low
    // run.
    const Case cases[] = {
        {"rolling", 0.3f, 0.0f, 1, 1, 1},
        {"lob that lands and rolls on", 0.2f, 0.2f, 1, 1, 0},
        {"ball that climbs and never comes back", 0.1f, 0.6f, 1, 0, 0},
    };
    Put(0, 5, 3.0f, 3.0f);
    for (const Case &c : cases) {
        Loft(c.vx, c.vy);
        Intercept_Update();
        EXPECT_EQ(Intercept_IsLowInPath(), c.lowInPath) << c.name;
        EXPECT_EQ(Intercept_HasLongLowRun(), c.longLowRun) << c.name;
        EXPECT_EQ(Intercept_IsLowWholePath(), c.lowWholePath) << c.name;
    }
}

TEST_F(InterceptTest, ResetAllStopsTheUpdates)
{
    Roll(0.0f, 0.0f);
    Put(0, 5, 2.0f, 0.0f);
    Intercept_Update();
    const int best = Intercept_GetBestStep();
    ASSERT_LT(best, 128);
    Intercept_Reset();
    // Moving the man from 2 m to 30 m would raise his step if the update still ran, so an
    // unchanged best step shows that it does nothing until the next Intercept_Init.
    ActionScene::Place(ActionScene::Man(0, 5), 30.0f, 0.0f, 0.0f);
    Intercept_Update();
    EXPECT_EQ(Intercept_GetBestStep(), best);
    Intercept_Init();
    Intercept_Update();
    EXPECT_GT(Intercept_GetBestStep(), best);
}

TEST_F(InterceptTest, TimeToStepIsTheSquaredGroundDistanceOverTheSquaredReachSpeed)
{
    // The ground offset is 3 and 4, so the squared distance is 9 + 16 = 25; counting the height of
    // 5 would make it 50.
    ActionScene::LaunchBall(Vector4{3.0f, 5.0f, 4.0f, 1}, Vector4{0, 0, 0, 0});
    Footballer *f = Put(0, 1, 0.0f, 0.0f);
    // Height plays no part.
    EXPECT_NEAR(Intercept_TimeToStep(0, f), 25.0f / Heading_GetTuning(2), 1e-3f);
}

// Beyond the path the ball goes on from the path's last step.
TEST_F(InterceptTest, StepsBeyondThePathExtrapolateFromItsLastStep)
{
    Roll(0.6f, 0.0f, -40.0f, 0.0f);
    InterceptBall ball;
    Intercept_LastStepBall(&ball, 200);
    const BallPathPoint *last = BallPath_GetPoint(BallPath_GetLastStep());
    EXPECT_EQ(ball.position.x, last->position.x);
    EXPECT_EQ(ball.velocity.x, last->velocity.x);
    EXPECT_EQ(ball.spin, BallPath_GetLastStepSpin());
    // Frames are counted from the path's last step, 127: 200 - 127 = 73.
    EXPECT_EQ(ball.frames, 73.0f);

    Vector4 viaPath, direct;
    // With the flag at 1, a step on the path is read from the path and a later one is extrapolated
    // from the given ball.
    Intercept_PathPoint(&viaPath, &ball, 1, 200);
    Intercept_Extrapolate(&ball, &direct);
    EXPECT_EQ(viaPath.x, direct.x);
    EXPECT_EQ(viaPath.z, direct.z);
    Intercept_PathPoint(&viaPath, &ball, 1, 50);
    EXPECT_EQ(viaPath.x, BallPath_GetPoint(50)->position.x);
    // With the flag at 0 the path is bypassed even for step 50: the result is the given ball
    // carried on by its own 73 frames.
    Intercept_PathPoint(&viaPath, &ball, 0, 50);
    EXPECT_EQ(viaPath.x, direct.x);

    // A man standing on the extrapolated point needs no time, which ties the time calculation to
    // the same extrapolation.
    Footballer *f = Put(0, 1, direct.x, direct.z);
    EXPECT_NEAR(Intercept_TimeToStep(200, f), 0.0f, 1e-6f);
}

TEST_F(InterceptTest, BallWithoutGroundSpeedStaysWhereItIs)
{
    // Without ground speed there is no direction to carry the ball in. The whole position is kept,
    // height included, despite the downward speed and the 100 frames.
    InterceptBall ball = {{4, 2, -3, 1}, {0, -0.2f, 0, 0}, 0.01f, 100};
    Vector4 out;
    Intercept_Extrapolate(&ball, &out);
    EXPECT_EQ(out.x, 4.0f);
    EXPECT_EQ(out.y, 2.0f);
    EXPECT_EQ(out.z, -3.0f);
}

// ---- flight table -----------------------------------------------------------

TEST(FlightTableClasses, SampleFramesAndClassEdges)
{
    // Nine samples, 28 or 29 frames apart; index 9 is one past the end and gives -1.
    const int frames[FLIGHT_SAMPLES] = {1, 29, 57, 86, 114, 142, 171, 199, 227};
    for (int k = 0; k < FLIGHT_SAMPLES; k++) EXPECT_EQ(FlightTable_SampleFrame(k), frames[k]);
    EXPECT_EQ(FlightTable_SampleFrame(9), -1);

    struct C {
        float value;
        int speed, rise, spin;
    };
    // Each value goes through all three classifiers, whose edges differ: 0.21 is still speed class
    // 0 but already rise class 2 and spin class 4. Negative and very large values fall into the
    // end classes.
    const C cases[] = {
        {-1.0f, 0, 0, 0},   {0.0f, 0, 0, 0},    {0.0015f, 0, 0, 0}, {0.0025f, 0, 0, 1}, {0.0055f, 0, 0, 1},
        {0.0065f, 0, 0, 2}, {0.0135f, 0, 0, 3}, {0.0155f, 0, 0, 4}, {0.1f, 0, 0, 4},    {0.11f, 0, 1, 4},
        {0.2f, 0, 1, 4},    {0.21f, 0, 2, 4},   {0.34f, 1, 2, 4},   {0.7f, 2, 2, 4},    {5.0f, 2, 2, 4},
    };
    for (const C &c : cases) {
        EXPECT_EQ(FlightTable_SpeedClass(c.value), c.speed) << c.value;
        EXPECT_EQ(FlightTable_RiseClass(c.value), c.rise) << c.value;
        EXPECT_EQ(FlightTable_SpinClass(c.value), c.spin) << c.value;
    }
    // Comparisons with NaN are false, so the result depends on how the classifier is written; it
    // must still be a valid class.
    EXPECT_EQ(FlightTable_SpeedClass(std::nanf("")), 0);
    // The nearest sample is chosen. Frame 15 lies midway between 1 and 29 and goes to the lower
    // one, 16 to the next; times outside 1 to 227 take the end samples.
    const float times[][2] = {{-5, 0}, {1, 0}, {15, 0}, {16, 1}, {29, 1}, {227, 8}, {256, 8}, {1000, 8}};
    for (const auto &t : times) EXPECT_EQ(FlightTable_TimeSample(t[0]), (int)t[1]) << t[0];
}

class FlightTableTest : public InterceptTest {
protected:
    // A ball launched like the table's, from elsewhere and along a heading.
    static BallState Launch(const Vector4 &from, float speed, float rise, float spin, float heading)
    {
        BallState b{};
        Ball_Reset(&b, &from);
        Ball_SetNoEvents(&b, 1);
        Ball_SetNoGuide(&b, 1);
        // The heading turns only the ground speed in the x-z plane; the rise is the same for every
        // heading.
        const Vector4 v = {speed * std::cos(heading), rise, speed * std::sin(heading), 0};
        Ball_SetVelocity(&b, &v);
        Ball_SetSideSpin(&b, spin);
        return b;
    }
};

TEST_F(FlightTableTest, ExtrapolationAtSampleFramesIsTheSteppedBall)
{
    ASSERT_TRUE(FlightTable_IsBuilt());
    // The table's samples hold a distance and a height but no direction, so several headings check
    // that the extrapolation turns the distance back along the ball's own ground velocity.
    const float headings[] = {0.0f, 2.1f, -0.7f};
    for (int a = 0; a < FLIGHT_SPEED_CLASSES; a++)
        for (int b = 0; b < FLIGHT_RISE_CLASSES; b++)
            for (float heading : headings) {
                const Vector4 from = {-12.0f, r, 7.0f, 1};
                BallState ball = Launch(from, FlightTable_ClassSpeed(a), FlightTable_ClassRise(b), 0.0f, heading);
                const InterceptBall start = {ball.position, ball.velocity, 0.0f, 0.0f};
                int k = 0;
                for (int frame = 1; frame <= 227; frame++) {
                    Ball_StepFrame(&ball);
                    // Only sample frames are compared, as between them the table interpolates and
                    // need not match the stepped ball closely.
                    if (frame != FlightTable_SampleFrame(k)) continue;
                    k++;
                    InterceptBall at = start;
                    at.frames = (float)frame;
                    Vector4 out;
                    Intercept_Extrapolate(&at, &out);
                    // The tolerance grows with the distance covered along x: 0.001 near the start,
                    // 0.011 after 10 m.
                    const float tol = 1e-3f * (1.0f + std::fabs(ball.position.x - from.x));
                    EXPECT_NEAR(out.x, ball.position.x, tol) << a << b << " frame " << frame;
                    EXPECT_NEAR(out.y, ball.position.y, 1e-3f) << a << b << " frame " << frame;
                    EXPECT_NEAR(out.z, ball.position.z, tol) << a << b << " frame " << frame;
                }
                // Guards against a loop that passes because it compared too few frames: all nine
                // samples must have come up.
                EXPECT_EQ(k, FLIGHT_SAMPLES);
            }
}

TEST_F(FlightTableTest, SpinClassesKeepTheDistanceCovered)
{
    for (int c = 1; c < FLIGHT_SPIN_CLASSES; c++) {
        const Vector4 from = {0, r, 0, 1};
        BallState ball = Launch(from, FlightTable_ClassSpeed(2), FlightTable_ClassRise(1), FlightTable_ClassSpin(c), 1.0f);
        // Frame 86 is a sample frame, so no interpolation error enters the comparison.
        const InterceptBall start = {ball.position, ball.velocity, -FlightTable_ClassSpin(c), 86.0f};
        for (int frame = 1; frame <= 86; frame++) Ball_StepFrame(&ball);
        Vector4 out;
        Intercept_Extrapolate(&start, &out);
        // Only the straight distance from the origin is compared, not the direction in which the
        // ball ends up.
        const float got = std::hypot(out.x, out.z), want = std::hypot(ball.position.x, ball.position.z);
        EXPECT_NEAR(got, want, 1e-3f * want) << c;
    }
}

TEST_F(FlightTableTest, BetweenSamplesTheBallIsInterpolatedAndStaysClose)
{
    const Vector4 from = {0, r, 0, 1};
    // A rolling ball of the middle speed class: nearly linear slow-down.
    BallState ball = Launch(from, FlightTable_ClassSpeed(1), FlightTable_ClassRise(0), 0.0f, 0.0f);
    const InterceptBall start = {ball.position, ball.velocity, 0.0f, 0.0f};
    float previous = 0.0f;
    // Runs past the last sample at 227, so the frames beyond the table are covered too.
    for (int frame = 1; frame <= 256; frame++) {
        Ball_StepFrame(&ball);
        InterceptBall at = start;
        at.frames = (float)frame;
        Vector4 out;
        Intercept_Extrapolate(&at, &out);
        EXPECT_GE(out.x, previous - 1e-4f) << "goes back at frame " << frame;
        previous = out.x;
        // Closeness is required only after the second sample; in the frames before it the ball
        // must merely not go back.
        if (frame > 29) {
            EXPECT_NEAR(out.x, ball.position.x, 0.1f * ball.position.x) << frame;
        }
    }
}

TEST_F(FlightTableTest, FallingBallTakesTheHeightDownwards)
{
    // Only the sign of the vertical speed differs between the two balls, and 29 is a sample frame.
    InterceptBall up = {{0, 3, 0, 1}, {FlightTable_ClassSpeed(0), FlightTable_ClassRise(1), 0, 0}, 0, 29};
    InterceptBall down = up;
    down.velocity.y = -up.velocity.y;
    Vector4 a, b;
    Intercept_Extrapolate(&up, &a);
    Intercept_Extrapolate(&down, &b);
    EXPECT_EQ(a.x, b.x);
    // The height must really change, or the mirror check below would hold trivially. If the rising
    // ball ends at 3.5, the falling one must end at 2.5.
    EXPECT_NE(a.y, 3.0f);
    EXPECT_NEAR(b.y - 3.0f, -(a.y - 3.0f), 1e-6f);
}

TEST_F(FlightTableTest, BallAtRestRepeatsItsRestingSample)
{
    BallState ball = Launch(Vector4{0, r, 0, 1}, FlightTable_ClassSpeed(0), FlightTable_ClassRise(0), 0.0f, 0.0f);
    int rest = -1;
    for (int frame = 1; frame <= 227 && rest < 0; frame++) {
        Ball_StepFrame(&ball);
        if (ball.atRest) rest = frame;
    }
    ASSERT_GT(rest, 0) << "fixture: the slowest ball rests before the last sample";
    // Resting before frame 199 leaves at least the samples at 199 and 227 to check below.
    ASSERT_LT(rest, 199);
    const FlightSample *row = FlightTable_Get()->samples[0][0][0];
    for (int k = 0; k < FLIGHT_SAMPLES; k++) {
        if (FlightTable_SampleFrame(k) < rest) continue;
        // The ball starts at x = 0 and rolls along +x, so its x is the distance covered. The
        // height is relative to the launch, hence 0 although the centre lies one radius up.
        EXPECT_NEAR(row[k].distance, ball.position.x, 1e-4f) << k;
        EXPECT_NEAR(row[k].height, 0.0f, 1e-5f) << k;
    }
}

} // namespace
