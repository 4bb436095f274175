/*
 * Steps the off-ball runs by hand and checks who is sent, where to, and what ends or redirects a
 * run. A test typically places men and ball, gives a man possession, starts or requests runs,
 * calls PlayerRuns_Update once per frame and then reads the slots, counts and lanes. Three kinds
 * of run share the same slots: open-play box runs, set-piece runs and free-kick runs. The offside
 * line is worked out separately, so tests that depend on it refresh it after moving men and before
 * the update that reads it.
 */
#include "game/data/MatchPlayer.h"
#include "game/match/Attributes.h"
#include "tests/game/ai/OffBallFixture.h"

#include <cmath>

namespace {

// Side 0 attacks +x. The runs' men are placed by hand; the other men stand
// in their columns at x = -10 (side 0) and x = 10 (side 1), far from the box.
class PlayerRunsTest : public OffBallTest {
protected:
    // The holder out wide in the attacking end (pitch zone 8), too far from
    // the box point to be sent himself.
    void HoldWide(int team = 0)
    {
        // Only x is mirrored for team 1, which attacks -x; z stays at 30 for both teams.
        const float s = team ? -1.0f : 1.0f;
        Put(team, 5, s * 25.0f, 30.0f);
        PlaceBall(s * 25.0f, 30.0f);
        Hold(team, 5);
    }
    static const PlayerRunSlot *Run(int team, int slot) { return PlayerRuns_GetSlot(team, slot); }
    // Gives write access to the tuning itself, not a copy, so a value set in one case holds until
    // it is set again. Set it before the update that should use it.
    static SetPieceAITuning *Tuning() { return const_cast<SetPieceAITuning *>(SetPieceAITuning_Get()); }
    // A set piece of the team with its runs on.
    void SetPiece(int team, int kindFlag)
    {
        // The team and the in-progress flag are set first, so that the runs start in a set piece
        // already under way. A kindFlag of 1 gives RUNKIND_SET_PIECE runs and 0 gives
        // RUNKIND_FREE_KICK.
        SetPieceState_SetTeam(team);
        SetPieceState_SetInProgress(1);
        PlayerRuns_StartSetPieceRuns(kindFlag);
    }
    // Works the lines out from where the men stand now, so call it after the last Put that
    // matters.
    static void Offside() { Offside_UpdateLines(); }
};

} // namespace

// Six runs is the most that can be active at once. PlayerRuns_Start takes no team: the runs land
// under team 0, which holds the ball when the update comes before them.
TEST_F(PlayerRunsTest, ASeventhRunIsRefused)
{
    Hold(0, 5);
    PlayerRuns_Update();
    const Vector4 t = V(-5.0f, 0.0f);
    for (int m = 1; m <= 6; m++) ASSERT_EQ(PlayerRuns_Start(m, &t, RUNPHASE_RUNNING, 3), 1) << m;
    EXPECT_EQ(PlayerRuns_Start(7, &t, RUNPHASE_RUNNING, 3), 0);
    EXPECT_EQ(PlayerRuns_GetActiveCount(), 6);
    // A refused start leaves nothing behind, neither a slot nor the on-run mark on the footballer.
    EXPECT_EQ(PlayerRuns_GetSlot(0, 7), nullptr);
    EXPECT_EQ(Footballer_IsOnRun(Man(0, 6)), 1);
    EXPECT_EQ(Footballer_IsOnRun(Man(0, 7)), 0);
    // A man's new run replaces his old one rather than taking a second slot.
    EXPECT_EQ(PlayerRuns_Start(6, &t, RUNPHASE_WAITING, 3), 1);
    EXPECT_EQ(PlayerRuns_GetActiveCount(), 6);
}

// The number started is the smaller of the tuned most and the six slots, so a most of 10 still
// gives 6.
TEST_F(PlayerRunsTest, SetPieceRequestsStartUpToTheTunedMost)
{
    struct Case {
        int most, started;
    } cases[] = {{3, 3}, {10, 6}, {0, 0}};
    for (const Case &c : cases) {
        Hold(0, 5);
        Tuning()->maxSetpieceRuns = (uint8_t)c.most;
        SetPiece(0, 1);
        // Asking is separate from starting: all ten requests are accepted whatever the limit,
        // which is applied only in the update.
        for (int m = 1; m <= 10; m++) EXPECT_EQ(PlayerRuns_Request(m), 1);
        EXPECT_EQ(PlayerRuns_Request(0), 0) << "the keeper never runs";
        PlayerRuns_Update();
        EXPECT_EQ(PlayerRuns_GetActiveCount(), c.started) << c.most;
        EXPECT_EQ(PlayerRuns_GetSetPieceRunCount(), c.started) << c.most;
        for (int m = 1; m <= 10; m++) {
            // Requests are served in slot order from man 1. A man who starts loses his request,
            // while those left over stay requested: with a most of 3, men 1 to 3 run and 4 to 10
            // still wait.
            const bool started = m <= c.started;
            EXPECT_EQ(PlayerRuns_IsRequested(m), started ? 0 : 1) << c.most << " " << m;
            EXPECT_EQ(PlayerRuns_GetKind(0, m), started ? RUNKIND_SET_PIECE : RUNKIND_NONE) << m;
        }
        // With a most of 0 man 1 is not on a run, so the refusal checked here would not apply.
        if (c.started) {
            EXPECT_EQ(PlayerRuns_Request(1), 0) << "a man on a run is not asked again";
        }
        // Runs switched off during the set piece end every run.
        PlayerRuns_StopSetPieceRuns();
        // The runs are checked as gone after the next update, which also leaves no team running
        // (-1).
        PlayerRuns_Update();
        EXPECT_EQ(PlayerRuns_GetActiveCount(), 0);
        EXPECT_EQ(PlayerRuns_GetTeam(), -1);
        SetPieceState_SetInProgress(0);
    }
    // The free-kick form.
    Tuning()->maxSetpieceRuns = 2;
    SetPiece(0, 0);
    PlayerRuns_Request(4);
    PlayerRuns_Update();
    EXPECT_EQ(PlayerRuns_GetKind(0, 4), RUNKIND_FREE_KICK);
}

TEST_F(PlayerRunsTest, BoxRunsGoOnePerLaneToTheNearestMenWithin25Metres)
{
    HoldWide();
    // Distances to the box point (46.96, 0): 8 about 10 m, 9 about 17 m,
    // 10 about 22 m, 7 about 27 m.
    Put(0, 8, 37.0f, 0.0f);
    Put(0, 9, 30.0f, 2.0f);
    Put(0, 10, 25.0f, -2.0f);
    Put(0, 7, 20.0f, 0.0f);
    PlayerRuns_Update();
    EXPECT_EQ(PlayerRuns_GetBoxRunCount(), 3);
    for (int lane = 0; lane < 3; lane++) EXPECT_EQ(PlayerRuns_IsLaneTaken(lane), 1);
    // Lanes are handed out by distance, the nearest man taking lane 0.
    EXPECT_EQ(Run(0, 8)->lane, 0);
    EXPECT_EQ(Run(0, 9)->lane, 1);
    EXPECT_EQ(Run(0, 10)->lane, 2);
    EXPECT_EQ(Run(0, 7), nullptr) << "27 m from the point is too far";
    for (int m : {8, 9, 10}) {
        EXPECT_EQ(Run(0, m)->kind, RUNKIND_BOX);
        EXPECT_EQ(Run(0, m)->phase, RUNPHASE_RUNNING) << "a box run starts at the next step";
        // At most 1.5 m beyond the box point's x of 46.96; the absolute value leaves the attacking
        // direction out of it.
        EXPECT_LE(std::fabs(Run(0, m)->target.x), 48.46f);
    }
    // The holder comes inside: the box runs end.
    Put(0, 5, 10.0f, 0.0f);
    PlayerRuns_Update();
    EXPECT_EQ(PlayerRuns_GetActiveCount(), 0);
    EXPECT_EQ(PlayerRuns_GetBoxRunCount(), 0);
    // The lane has to be freed along with the run, or no later runner could take it.
    EXPECT_EQ(PlayerRuns_IsLaneTaken(0), 0);
}

// Each man in the window takes one of the three places, so two men leave one run. Man 7 is only
// about 6 m from the box point, nearer than man 8, yet the run goes to 8: men already in the
// window are not sent.
TEST_F(PlayerRunsTest, MenAlreadyInTheBoxLeaveRoomForFewerBoxRuns)
{
    HoldWide();
    Put(0, 8, 37.0f, 0.0f);
    Put(0, 9, 30.0f, 2.0f);
    Put(0, 10, 25.0f, -2.0f);
    // Two men in the box window (the ball is at z > 0: the window reaches
    // 20.22 m toward -z and 9.22 m toward +z).
    Put(0, 6, 45.0f, -18.0f);
    Put(0, 7, 44.0f, 5.0f);
    PlayerRuns_Update();
    EXPECT_EQ(PlayerRuns_GetBoxRunCount(), 1);
    EXPECT_NE(Run(0, 8), nullptr);
    EXPECT_EQ(Run(0, 9), nullptr);
}

// The window reaches further on the side away from the ball. With the ball at z = 5 it spans
// -20.22 to 9.22, so 9 is in and 10 is out; with the ball at -5 it flips to -9.22 to 20.22, so -10
// is out and 20 is in. In x it begins between 41 and 42 m, on the attacked side only.
TEST_F(PlayerRunsTest, TheBoxWindowFollowsTheBallsSide)
{
    struct Case {
        float x, z;
        int sign;
        float ballZ;
        int in;
    } cases[] = {
        {42.0f, -20.0f, 1, 5.0f, 1}, {42.0f, 9.0f, 1, 5.0f, 1}, {42.0f, 10.0f, 1, 5.0f, 0},
        {42.0f, -10.0f, 1, -5.0f, 0}, {42.0f, 20.0f, 1, -5.0f, 1}, {41.0f, 0.0f, 1, 5.0f, 0},
        {-42.0f, 0.0f, -1, 5.0f, 1}, {42.0f, 0.0f, -1, 5.0f, 0},
    };
    for (const Case &c : cases) {
        const Vector4 p = V(c.x, c.z);
        EXPECT_EQ(PlayerRuns_InBoxWindow(&p, c.sign, c.ballZ), c.in) << c.x << " " << c.z << " " << c.ballZ;
    }
}

TEST_F(PlayerRunsTest, BoxRunnersSwapLanesOnceBothHaveHeld)
{
    // The defenders deep on their line: the box is onside.
    for (int m = 0; m < 11; m++) Put(1, m, 50.0f, (float)m * 3.0f - 15.0f);
    Offside();
    HoldWide();
    Put(0, 8, 37.0f, 0.0f);
    Put(0, 9, 30.0f, 2.0f);
    PlayerRuns_Update();
    ASSERT_EQ(PlayerRuns_GetBoxRunCount(), 2);
    const int lane8 = Run(0, 8)->lane, lane9 = Run(0, 9)->lane;
    // The hold is 75 frames at a frame scale of 1 and changes inversely with the scale.
    const int hold = (int)(75 / FrameTiming_GetFrameScale());
    // Man 8 reaches his point and holds it; alone, he keeps holding.
    Put(0, 8, Run(0, 8)->target.x, Run(0, 8)->target.z);
    // Ten frames past the end of his hold he still has his lane: a finished hold does nothing
    // until a second runner has finished his.
    for (int i = 0; i < hold + 10; i++) PlayerRuns_Update();
    ASSERT_EQ(Run(0, 8)->phase, RUNPHASE_HOLDING);
    EXPECT_EQ(Run(0, 8)->lane, lane8);
    // Man 9 arrives too; when his hold is over the two change lanes.
    Put(0, 9, Run(0, 9)->target.x, Run(0, 9)->target.z);
    int frames = 0;
    // The cap of 200 frames ends the loop if the swap never comes. Man 8's hold is long over, so
    // man 9's alone decides the moment; the three spare frames allowed below cover his arrival and
    // the swap.
    while (Run(0, 9)->lane == lane9 && frames < 200) {
        PlayerRuns_Update();
        frames++;
    }
    EXPECT_EQ(Run(0, 8)->lane, lane9);
    EXPECT_EQ(Run(0, 9)->lane, lane8);
    // New lanes mean new points to reach, so both men go back to running.
    EXPECT_EQ(Run(0, 8)->phase, RUNPHASE_RUNNING);
    EXPECT_EQ(Run(0, 9)->phase, RUNPHASE_RUNNING);
    EXPECT_GE(frames, hold);
    EXPECT_LE(frames, hold + 3);
}

TEST_F(PlayerRunsTest, BoxRunnersCheckOffsideAtTheirAttributesRate)
{
    // A better attribute means more frequent checks: every 10 frames at 100, every 21 at 0.
    EXPECT_EQ(PlayerRuns_OffsideCheckFrames(100), 10);
    EXPECT_EQ(PlayerRuns_OffsideCheckFrames(0), 21);
    struct Case {
        int attribute, frames;
    } cases[] = {{100, 10}, {0, 21}};
    for (const Case &c : cases) {
        PlayerRuns_Init();
        HoldWide();
        MatchPlayer_SetAttribute(MatchEntities_TeamToSide(0), 9, PLAYERRUNS_OFFSIDE_ATTRIBUTE, c.attribute);
        // The attribute is written by side but read by team, so this confirms that the value
        // reached the right man before any frames are counted.
        ASSERT_EQ(Attributes_Get(ManRef{0, 9}, PLAYERRUNS_OFFSIDE_ATTRIBUTE, 0), c.attribute);
        // Holding a point beyond the defenders (side 1's line is at x = 10).
        Put(0, 9, 40.0f, 0.0f);
        Offside();
        ASSERT_EQ(Offside_IsInOffsidePosition(0, 9), 1);
        PlayerRuns_Update();
        const Vector4 t = V(40.0f, 0.0f);
        // Started directly in the holding phase, so the count begins at a fresh hold and not at
        // whatever the update gave him.
        ASSERT_EQ(PlayerRuns_Start(9, &t, RUNPHASE_HOLDING, RUNKIND_BOX), 1);
        int frames = 0;
        // The slot is looked up anew each time, as the run could end and leave a null pointer.
        while (Run(0, 9) && Run(0, 9)->phase == RUNPHASE_HOLDING && frames < 100) {
            PlayerRuns_Update();
            frames++;
        }
        EXPECT_EQ(frames, c.frames) << c.attribute;
        ASSERT_NE(Run(0, 9), nullptr);
        EXPECT_EQ(Run(0, 9)->phase, RUNPHASE_RETURNING) << "caught offside while holding, he comes back";
    }
}

TEST_F(PlayerRunsTest, ARunnerCaughtOffsideIsRedirected)
{
    HoldWide();
    // At 100 the check comes every 10 frames, so the ten updates below just reach the first one.
    MatchPlayer_SetAttribute(MatchEntities_TeamToSide(0), 9, PLAYERRUNS_OFFSIDE_ATTRIBUTE, 100);
    struct Case {
        float px, pz, tz;
        float dz; // sign of the new z's offset
    } cases[] = {{20.0f, 0.0f, 6.0f, 1.0f}, {20.0f, 4.0f, -2.0f, -1.0f}, {44.0f, 3.0f, 3.0f, 0.0f}};
    for (const Case &c : cases) {
        PlayerRuns_Init();
        Put(0, 9, c.px, c.pz);
        Offside();
        ASSERT_EQ(Offside_IsInOffsidePosition(0, 9), 1);
        PlayerRuns_Update();
        const Vector4 t = V(46.0f, c.tz);
        ASSERT_EQ(PlayerRuns_Start(9, &t, RUNPHASE_RUNNING, RUNKIND_BOX), 1);
        for (int i = 0; i < 10; i++) PlayerRuns_Update();
        const PlayerRunSlot *r = Run(0, 9);
        ASSERT_NE(r, nullptr);
        const float line = Offside_GetLineX(0);
        const float defence = RunTarget_GetExpectedDefenceLineX(1);
        // The length of the old run is kept but turned sideways, toward the side he was heading
        // for. From (20, 0) to (46, 6) is about 26.7 m, so the new z is about 26.7; with no
        // sideways part, as in the last case, z stays his own.
        const float d = std::hypot(46.0f - c.px, c.tz - c.pz);
        // A man short of the expected defence line is sent halfway between it and the offside
        // line; one level with it or beyond comes back to 3 m short of the offside line, so x = 7
        // for a line at 10.
        const float wantX = std::fabs(c.px) < std::fabs(defence) ? line + (defence - line) * 0.5f : line - 3.0f;
        EXPECT_NEAR(r->target.x, wantX, 1e-4f) << c.px;
        EXPECT_NEAR(r->target.z, c.pz + c.dz * d, 1e-4f) << c.px;
        EXPECT_FLOAT_EQ(r->runTarget.x, r->target.x);
        EXPECT_EQ(r->phase, RUNPHASE_RUNNING);
    }
}

TEST_F(PlayerRunsTest, ASetPieceRunnerStopsShortOfTheOffsideLine)
{
    // From (0, 0) toward a target 20 m up and 10 m across, the line 10 m
    // away in x: 95 % of the 11.18 m to the line along the run.
    struct Case {
        int team;
        float space;
        bool moves;
    } cases[] = {{0, 1.0f, true}, {1, 1.0f, true}, {0, 11.0f, false}, {1, 11.0f, false}};
    // The needed space is 1 m or 11 m. The gap to the line is 10 m in x and the shortened run
    // 10.62 m, so 11 is more than either and he stays put.
    for (const Case &c : cases) {
        PlayerRuns_Init();
        const float s = c.team ? -1.0f : 1.0f;
        Hold(c.team, 5);
        Tuning()->maxSetpieceRuns = 4;
        Tuning()->setpieceRunOffsideSpace = c.space;
        SetPiece(c.team, 1);
        Put(c.team, 9, 0.0f, 0.0f);
        Offside();
        ASSERT_NEAR(Offside_GetLineX(c.team), s * 10.0f, 1e-4f);
        const Vector4 t = V(s * 20.0f, 10.0f);
        ASSERT_EQ(PlayerRuns_Start(9, &t, RUNPHASE_RUNNING, RUNKIND_SET_PIECE), 1);
        PlayerRuns_Update();
        const PlayerRunSlot *r = Run(c.team, 9);
        ASSERT_NE(r, nullptr);
        const float share = 0.95f * std::hypot(10.0f, 5.0f);
        if (c.moves) {
            // 10.62 m along the run comes to 9.5 m in x and 4.75 m in z, half a metre short of the
            // line. Team 1 mirrors x only.
            EXPECT_NEAR(r->target.x, s * share * 20.0f / std::hypot(20.0f, 10.0f), 1e-3f) << c.team;
            EXPECT_NEAR(r->target.z, share * 10.0f / std::hypot(20.0f, 10.0f), 1e-3f) << c.team;
        } else {
            EXPECT_FLOAT_EQ(r->target.x, 0.0f) << "too little room: he stays";
            EXPECT_FLOAT_EQ(r->target.z, 0.0f);
        }
        SetPieceState_SetInProgress(0);
    }
}

// Both men stand at x = 20, beyond the line at 10; only the phase differs. The one already running
// turns back, the one still waiting is dropped.
TEST_F(PlayerRunsTest, ASetPieceRunnerBeyondTheLineGoesBackOrDropsHisRun)
{
    Hold(0, 5);
    Tuning()->maxSetpieceRuns = 4;
    SetPiece(0, 1);
    Put(0, 8, 20.0f, 0.0f);
    Put(0, 9, 20.0f, 4.0f);
    Offside();
    const Vector4 t = V(30.0f, 0.0f);
    ASSERT_EQ(PlayerRuns_Start(8, &t, RUNPHASE_RUNNING, RUNKIND_SET_PIECE), 1);
    ASSERT_EQ(PlayerRuns_Start(9, &t, RUNPHASE_WAITING, RUNKIND_SET_PIECE), 1);
    // PlayerRuns_Start has no argument for the duration, so the record is copied, changed and
    // started again. The copy must be taken before PlayerRuns_End gives up the slot. The long wait
    // keeps him from starting to run in the update below.
    PlayerRunSlot wait = *Run(0, 9);
    wait.duration = 1000; // still waiting
    PlayerRuns_End(Run(0, 9));
    ASSERT_EQ(PlayerRuns_StartRecord(&wait), 1);
    PlayerRuns_Update();
    ASSERT_NE(Run(0, 8), nullptr);
    EXPECT_EQ(Run(0, 8)->phase, RUNPHASE_RETURNING);
    EXPECT_EQ(Run(0, 9), nullptr) << "a waiting runner beyond the line loses his run";
}
