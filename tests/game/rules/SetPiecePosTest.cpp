// The set-piece positioning, driven through its public functions on a
// hand-set restart: the free-kick grid, layout mirroring and slot swaps, the
// laws' distances, the jitter, the wall and the markers.
#include "game/data/MatchPlayer.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/SetPiecePos.h"
#include "tests/game/rules/SetPiecePosFixture.h"

#include "Core/system/Random.h"
#include "game/ai/TeamShape.h"
#include "game/keeper/GKCover.h"
#include "game/match/PitchGeom.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using SetPiecePosTest = SetPiecePosFixture;

constexpr int kCornerTakingRow0 = 14;    // formation 0
constexpr int kCornerDefendingRow0 = 17; // formation 0, variant 0

// ---- the free-kick grid ------------------------------------------------------------

TEST_F(SetPiecePosTest, FreeKickCellsAndMirrorFlagsClampAtTheGridsFarEdges)
{
    struct Case {
        const char *what;
        float x, z;
        int cell, mirrorX, mirrorZ;
    } cases[] = {
        {"first cell", -9.6f, 0.1f, 0, 0, 0},
        {"column 1, row 2", -(9.538181f + 5.5f), 10.0f, 1 * 7 + 2, 0, 0},
        {"mirrored in x", 9.538181f + 5.5f, 10.0f, 1 * 7 + 2, 1, 0},
        {"mirrored in z", -(9.538181f + 5.5f), -10.0f, 1 * 7 + 2, 0, 1},
        {"x = 0 counts as the x >= 0 end", 0.0f, 1.0f, 0, 1, 0},
        {"on the goal line: last column", -52.46f, 1.0f, 7 * 7 + 0, 0, 0},
        {"on the touchline: last row", -30.0f, 34.8025f, 3 * 7 + 6, 0, 0},
        {"corner of the grid", 52.46f, -34.8025f, 7 * 7 + 6, 1, 1},
        {"inside the halfway band", -5.0f, 3.0f, 0, 0, 0},
        {"beyond the touchline", -30.0f, 36.0f, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Vector4 ball = {c.x, 0, c.z, 1};
        int mx = -1, mz = -1;
        EXPECT_EQ(SetPiecePos_GetFreeKickCell(&ball, &mx, &mz), c.cell);
        EXPECT_EQ(mx, c.mirrorX);
        EXPECT_EQ(mz, c.mirrorZ);
    }
    EXPECT_EQ(SetPiecePos_GetFreeKickRow(1, 55), 113);
    EXPECT_EQ(SetPiecePos_GetFreeKickRow(0, 55), 169);
}

TEST_F(SetPiecePosTest, SlotSwapsBySideAndTeam)
{
    struct Case {
        int taking, side;
        std::vector<std::pair<int, int>> pairs;
    } cases[] = {
        {1, 0, {{8, 9}}},
        {0, 0, {{4, 5}, {8, 9}}},
        {1, 1, {{1, 2}, {4, 5}, {6, 10}}},
        {0, 1, {{1, 2}, {6, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "taking " << c.taking << " side " << c.side);
        for (int slot = 0; slot < 11; slot++) {
            int expected = slot;
            for (auto [a, b] : c.pairs) {
                if (slot == a) expected = b;
                if (slot == b) expected = a;
            }
            EXPECT_EQ(SetPiecePos_MirrorSlot(slot, c.taking, c.side), expected) << slot;
        }
    }
}

// ---- corners: quadrant mirroring, slot swaps, the second man -----------------------------

TEST_F(SetPiecePosTest, CornerLayoutsAreMirroredToTheBallsQuadrantWithTheirSlotSwaps)
{
    // Distinct stored places: taking slot s at (-40 - s, 2s + 1), flag on
    // odd slots; formation slot 1's entry is the mark of the second man.
    for (int s = 0; s < 11; s++) {
        Entry(kCornerTakingRow0, s, -40.0f - (float)s, 2.0f * (float)s + 1.0f, (uint32_t)(s % 2));
        Entry(kCornerDefendingRow0, s, -30.0f - (float)s, 1.5f * (float)s, (uint32_t)(s >= 3 ? 1 : 0));
    }
    Entry(kCornerTakingRow0, 1, 44.0f, 0.0f, 1);
    Load();
    struct Case {
        const char *what;
        float x, z;
        bool mirrorX, mirrorZ;
    } cases[] = {
        {"stored quadrant", -52.46f, 34.8025f, false, false},
        {"far end", 52.46f, 34.8025f, true, false},
        {"other side", -52.46f, -34.8025f, false, true},
        {"far end, other side", 52.46f, -34.8025f, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(RESTART_CORNER, c.x > 0 ? 0 : 1, c.x, c.z);
        const int taking = c.x > 0 ? 0 : 1, defending = 1 - taking;
        SetPiecePos_Corner();
        const int side = (c.mirrorX ? 1 : 0) ^ (c.mirrorZ ? 1 : 0);
        for (int s = 0; s < 11; s++) {
            const int read = SetPiecePos_MirrorSlot(s, 1, side);
            if (read == 1) continue; // the mark: no place of its own
            const float ex = -40.0f - (float)read, ez = 2.0f * (float)read + 1.0f;
            const Vector4 t = Target(taking, s);
            EXPECT_FLOAT_EQ(t.x, c.mirrorX ? -ex : ex) << s;
            EXPECT_FLOAT_EQ(t.z, c.mirrorZ ? -ez : ez) << s;
            EXPECT_EQ(t.y, 0.0f);
            EXPECT_EQ(t.w, 1.0f);
            EXPECT_EQ(SetPiecePos_GetTakingFlags()[s], read % 2) << s;
        }
        // Side 1 swaps formation slots 1 and 2 of the taking team: man 2
        // then reads the mark.
        EXPECT_EQ(SetPiecePos_GetSecondMan(), side ? 2 : 1);
        const int readD = SetPiecePos_MirrorSlot(6, 0, side);
        const Vector4 d = Target(defending, 6);
        EXPECT_FLOAT_EQ(d.x, c.mirrorX ? 30.0f + (float)readD : -30.0f - (float)readD);
        EXPECT_FLOAT_EQ(d.z, (c.mirrorZ ? -1.0f : 1.0f) * 1.5f * (float)readD);
    }
}

TEST_F(SetPiecePosTest, TheSecondManTakesOverTheTakersTargetAndTheCornerReceiverGoesToTheFarPost)
{
    Entry(kCornerTakingRow0, 3, 45.0f, 1.0f, 1);
    Entry(kCornerTakingRow0, 7, -52.0f, 34.0f, 1);
    Load();
    Restart(RESTART_CORNER, 1, -52.46f, 34.8025f);
    SetPiecePos_Corner();
    ASSERT_EQ(SetPiecePos_GetSecondMan(), 3);
    SetPieceState_SetTaker(7);
    SetPiecePos_TakeOverTakerSpot();
    EXPECT_FLOAT_EQ(Target(1, 3).x, -52.0f);
    EXPECT_FLOAT_EQ(Target(1, 3).z, 34.0f);
    // Team 1 attacks -x: the receiver goes 42.46 m along its attack, on the ball's side.
    SetPieceState_SetReceiver(9);
    SetPiecePos_ApplyTypeCorrections();
    EXPECT_FLOAT_EQ(Target(1, 9).x, -42.46f);
    EXPECT_FLOAT_EQ(Target(1, 9).z, 24.8025f);
    // With no mark the second man is man 1.
    Entry(kCornerTakingRow0, 3, -45.0f, 1.0f, 1);
    Load();
    SetPiecePos_Corner();
    EXPECT_EQ(SetPiecePos_GetSecondMan(), 1);
}

// ---- the laws' distances -------------------------------------------------------------------

TEST_F(SetPiecePosTest, PushOutPutsANearManExactly9144FromTheBall)
{
    const Vector4 ball = {20.0f, 0, -10.0f, 1};
    struct Case {
        float dx, dz;
        float expected; // distance after
    } cases[] = {
        {3.0f, 4.0f, 9.144f},   // 5 m out
        {0.0f, -9.1f, 9.144f},  // just inside
        {9.2f, 0.0f, 9.2f},     // outside: untouched
        {0.0f, 9.144f, 9.144f}, // on the circle
        {0.0f, 0.0f, 9.144f},   // on the ball
    };
    for (const Case &c : cases) {
        Vector4 t = {ball.x + c.dx, 0, ball.z + c.dz, 1};
        SetPiecePos_PushOutOfCircle(&t, &ball);
        EXPECT_NEAR(Dist(t, ball.x, ball.z), c.expected, 1e-4f) << c.dx << "," << c.dz;
        if (c.dx != 0.0f || c.dz != 0.0f) {
            // Along its own direction from the ball.
            EXPECT_NEAR((t.x - ball.x) * c.dz - (t.z - ball.z) * c.dx, 0.0f, 1e-4f);
            EXPECT_GT((t.x - ball.x) * c.dx + (t.z - ball.z) * c.dz, 0.0f);
        }
    }
}

TEST_F(SetPiecePosTest, AFarFreeKickLeavesNoOutfieldManWithin9144)
{
    for (float bx : {-20.0f, 0.0f, 30.0f}) {
        Restart(RESTART_FREE_KICK, 0, bx, 5.0f);
        SetPiecePos_FreeKick();
        for (int t = 0; t < 2; t++)
            for (int s = 1; s < 11; s++)
                EXPECT_GE(Dist(Target(t, s), bx, 5.0f), 9.144f - 1e-4f) << bx << " " << t << " " << s;
    }
}

TEST_F(SetPiecePosTest, KickOffCircleSendsEachManOutFartherThanTheLast)
{
    struct Case {
        float x, z;
        float radius; // distance after; 0: untouched
    } cases[] = {
        {-3.0f, 4.0f, 13.15f}, {-8.0f, -1.0f, 16.15f}, {-20.0f, 0.0f, 0.0f}, {-1.0f, 9.0f, 19.15f},
        {0.0f, 9.2f, 0.0f},    {0.0f, 0.0f, 22.15f},
    };
    int moved = 0;
    for (const Case &c : cases) {
        Vector4 t = {c.x, 0, c.z, 1};
        SetPiecePos_PushOutOfCentreCircle(&t, &moved, 1);
        const float d = std::hypot(t.x, t.z);
        if (c.radius == 0.0f) {
            EXPECT_FLOAT_EQ(t.x, c.x);
            EXPECT_FLOAT_EQ(t.z, c.z);
            continue;
        }
        EXPECT_NEAR(d, c.radius, 1e-4f) << c.x << "," << c.z;
        if (c.x != 0.0f || c.z != 0.0f) EXPECT_NEAR(t.x * c.z - t.z * c.x, 0.0f, 1e-3f); // same direction
        else EXPECT_LT(t.x, 0.0f); // from the spot itself: into the own half
    }
    EXPECT_EQ(moved, 4);
}

TEST_F(SetPiecePosTest, AfterAGoalEveryManIsInHisOwnHalfAndOutsideTheCircle)
{
    Restart(RESTART_KICKOFF_AFTER_GOAL, 0, 0.0f, 0.0f);
    SetPiecePos_Setup();
    for (int t = 0; t < 2; t++) {
        const float c = (float)MatchEntities_GetAttackSign(t);
        for (int s = 0; s < 11; s++) {
            const Vector4 got = Target(t, s);
            EXPECT_LE(got.x * c, -1.0f + 1e-4f) << t << " " << s;
            EXPECT_GE(std::hypot(got.x, got.z), 9.15f) << t << " " << s;
        }
    }
}

TEST_F(SetPiecePosTest, OnsideLineNeedsTwoOpponentsAndKeepsTheTakingSide25mBehindIt)
{
    // Team 0 attacks +x; team 1's targets give the line.
    for (int s = 0; s < 11; s++) {
        SetTarget(0, s, 45.0f, 0.0f);
        SetTarget(1, s, -10.0f, 0.0f);
    }
    SetTarget(1, 0, 51.0f, 0.0f); // keeper: 1.46 m from team 0's attacked line
    SetTarget(1, 4, 30.0f, 0.0f); // second-last: 82.46 m from team 0's own line
    SetPiecePos_KeepOnside(0, 2.5f);
    EXPECT_NEAR(Target(0, 5).x, 27.5f, 1e-4f);
    // A line short of halfway is held at halfway.
    for (int s = 0; s < 11; s++) SetTarget(0, s, 45.0f, 0.0f), SetTarget(1, s, -30.0f, 0.0f);
    SetPiecePos_KeepOnside(0, 2.5f);
    EXPECT_NEAR(Target(0, 5).x, -2.5f, 1e-4f);
    // One active opponent: the line is the far goal line.
    for (int s = 1; s < 11; s++) SetInactive(1, s);
    for (int s = 0; s < 11; s++) SetTarget(0, s, 51.0f, 0.0f);
    SetTarget(1, 0, -30.0f, 0.0f);
    SetPiecePos_KeepOnside(0, 2.5f);
    EXPECT_NEAR(Target(0, 5).x, 104.92f - 2.5f - 52.46f, 1e-4f);
    // Team 1 attacks -x: the limit is mirrored.
    for (int s = 1; s < 11; s++) MatchEntities_SetManActive(ManRef{1, s}, 1);
    MatchEntities_BuildActiveList();
    for (int s = 0; s < 11; s++) SetTarget(1, s, -45.0f, 0.0f), SetTarget(0, s, 10.0f, 0.0f);
    SetTarget(0, 0, -51.0f, 0.0f);
    SetTarget(0, 4, -30.0f, 0.0f);
    SetPiecePos_KeepOnside(1, 2.5f);
    EXPECT_NEAR(Target(1, 5).x, -27.5f, 1e-4f);
}

TEST_F(SetPiecePosTest, JitterStaysWithinItsRangesBothWaysAndInsideThePitch)
{
    TestEngine_Start();
    RandomParams params;
    Random_GetDefaults(&params);
    Random_Init(&params);
    int xPlus = 0, zPlus = 0;
    for (int i = 0; i < 400; i++) {
        Vector4 t = {10.0f, 0, -5.0f, 1};
        SetPiecePos_Jitter(&t, 0.5f, 1.5f, 1.0f, 5.0f);
        const float dx = t.x - 10.0f, dz = t.z + 5.0f;
        EXPECT_GE(std::fabs(dx), 0.5f - 1e-5f);
        EXPECT_LE(std::fabs(dx), 1.5f + 1e-5f);
        EXPECT_GE(std::fabs(dz), 1.0f - 1e-5f);
        EXPECT_LE(std::fabs(dz), 5.0f + 1e-5f);
        xPlus += dx > 0;
        zPlus += dz > 0;
    }
    EXPECT_GT(xPlus, 100);
    EXPECT_LT(xPlus, 300);
    EXPECT_GT(zPlus, 100);
    EXPECT_LT(zPlus, 300);
    for (int i = 0; i < 100; i++) {
        Vector4 t = {51.4f, 0, -33.8f, 1};
        SetPiecePos_Jitter(&t, 0.5f, 1.5f, 1.0f, 5.0f);
        EXPECT_LE(std::fabs(t.x), 51.46f);
        EXPECT_LE(std::fabs(t.z), 33.8025f);
    }
    TestEngine_Stop();
}

// ---- the wall ----------------------------------------------------------------------------

// The wall men's spots as offsets along the wall from its first man.
std::vector<float> WallOffsets(const std::vector<Vector4> &spots)
{
    std::vector<float> out;
    const float lx = spots.size() > 1 ? spots[1].x - spots[0].x : 0.0f;
    const float lz = spots.size() > 1 ? spots[1].z - spots[0].z : 0.0f;
    const float len = std::hypot(lx, lz);
    for (const Vector4 &p : spots)
        out.push_back(len > 0 ? ((p.x - spots[0].x) * lx + (p.z - spots[0].z) * lz) / len : 0.0f);
    return out;
}

TEST_F(SetPiecePosTest, TheWallStandsAcrossTheLineToGoalAndGrowsOnOneSideUntilThePitchEdge)
{
    struct Case {
        const char *what;
        float bx, bz;
        int count;
        float aimX, aimZ;
        int below, above; // men beyond the first man on each side
    } cases[] = {
        {"central, 22 m out", 30.46f, 2.0f, 4, 52.46f, 3.72f, 0, 3},
        {"near the goal line: flips at it", 50.0f, 30.0f, 7, 49.7168f, 0.0f, 2, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Restart(RESTART_FREE_KICK_NEAR, 0, c.bx, c.bz);
        std::vector<int> list;
        for (int i = 0; i < c.count; i++) list.push_back(1 + i);
        SetPiecePos_BuildWall(1, list.data(), c.count);
        std::vector<Vector4> spots;
        for (int m : list) spots.push_back(Target(1, m));
        // The first man 9.144 m from the ball on the line to the aim point.
        const float gx = c.aimX - c.bx, gz = c.aimZ - c.bz, gl = std::hypot(gx, gz);
        EXPECT_NEAR(spots[0].x, c.bx + gx / gl * 9.144f, 1e-4f);
        EXPECT_NEAR(spots[0].z, c.bz + gz / gl * 9.144f, 1e-4f);
        std::vector<float> offsets = WallOffsets(spots);
        int below = 0, above = 0;
        for (size_t i = 0; i < spots.size(); i++) {
            EXPECT_TRUE(PitchGeom_IsInsidePitch(&spots[i])) << i;
            // Across the line to goal.
            EXPECT_NEAR((spots[i].x - spots[0].x) * gx + (spots[i].z - spots[0].z) * gz, 0.0f, 1e-3f) << i;
            below += offsets[i] < -0.1f;
            above += offsets[i] > 0.1f;
        }
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(above, c.above);
        // 0.6 m apart with no gap.
        std::sort(offsets.begin(), offsets.end());
        for (size_t i = 1; i < offsets.size(); i++) EXPECT_NEAR(offsets[i] - offsets[i - 1], 0.6f, 1e-3f) << i;
        // The keeper's wall record and the restart's wall description.
        const KeeperArcRecord *cover = GKCover_GetRecord(1);
        EXPECT_EQ(cover->wallMode, 1);
        EXPECT_EQ(cover->wallLast, c.count - 1);
        EXPECT_EQ(cover->wallSlots[0], 1);
        EXPECT_FLOAT_EQ(cover->wallSpots[0].x, spots[0].x);
        EXPECT_EQ(SetPieceState_GetTargetRecord()->value, c.count);
        const float ends = std::hypot(SetPieceState_GetTargetRecord()->a.x - SetPieceState_GetTargetRecord()->b.x,
                                      SetPieceState_GetTargetRecord()->a.z - SetPieceState_GetTargetRecord()->b.z);
        EXPECT_NEAR(ends, 0.6f * (float)(c.count - 1), 1e-3f);
        // The wall's men flagged, its height the tallest of them plus 0.5 m.
        for (int m = 0; m < 11; m++)
            EXPECT_EQ(SetPieceState_GetTargetRecord()->slotFlags[m], m >= 1 && m <= c.count ? 1 : 0) << m;
        int tallest = 0;
        for (int m : list) tallest = std::max(tallest, (int)MatchPlayer_GetHeight(MatchEntities_TeamToSide(1), m));
        EXPECT_FLOAT_EQ(SetPieceState_GetTargetRecord()->height, 0.01f * (float)tallest + 0.5f);
    }
    EXPECT_FLOAT_EQ(FreeKickWall_GetHeight(1, nullptr, 0), 0.5f);
}

// ---- markers -------------------------------------------------------------------------------

TEST_F(SetPiecePosTest, MarkersGoFirstToTheDefenderWhoseChoiceMattersMost)
{
    // Defender 1 has two men close (A at 1 m, B at 1.4 m); defender 2 only
    // A, at 3 m. Nearest-first would give A to defender 1 and leave
    // defender 2 nobody; by priority defender 2 takes A and 1 takes B.
    for (int s = 0; s < 11; s++) SetTarget(0, s, 40.0f, 30.0f), SetTarget(1, s, -40.0f, -30.0f);
    SetTarget(1, 1, 0.0f, 0.0f);
    SetTarget(1, 2, 4.0f, 0.0f);
    SetTarget(0, 5, 1.0f, 0.0f);  // A
    SetTarget(0, 6, -1.4f, 0.0f); // B
    int flags[11] = {0, 1, 1};
    SetPiecePos_AssignMarkers(1, flags);
    int marked = -1;
    ASSERT_TRUE(SetPieceMarkerPairs_GetMarkedBy(2, &marked));
    EXPECT_EQ(marked, 5);
    ASSERT_TRUE(SetPieceMarkerPairs_GetMarkedBy(1, &marked));
    EXPECT_EQ(marked, 6);
    // Unflagged men and men beyond 10 m mark nobody; an inactive man is not marked.
    EXPECT_FALSE(SetPieceMarkerPairs_GetMarkedBy(3, &marked));
    SetPieceMarkerPairs_Clear();
    SetInactive(0, 5);
    SetPiecePos_AssignMarkers(1, flags);
    ASSERT_TRUE(SetPieceMarkerPairs_GetMarkedBy(1, &marked));
    EXPECT_EQ(marked, 6);
    EXPECT_FALSE(SetPieceMarkerPairs_GetMarkedBy(2, &marked));
}

TEST_F(SetPiecePosTest, ThrowInDefendersNearTheThrowStandGoalSideOfTheirMan)
{
    Restart(RESTART_THROW_IN, 0, 10.0f, 34.8025f);
    SetPiecePos_ThrowIn();
    const int *near = SetPiecePos_GetMarkingFlags();
    for (int s = 1; s < 11; s++) {
        const float x = Target(1, s).x;
        EXPECT_EQ(near[s], x >= -5.0f && x < 25.0f ? 1 : 0) << s;
    }
    // Give the men near the throw attackers close by, then set the defence.
    int flagged = 0;
    for (int s = 1; s < 11; s++) {
        if (!near[s]) continue;
        flagged++;
        const Vector4 d = Target(1, s);
        SetTarget(0, s, d.x + 0.5f, d.z);
    }
    ASSERT_GT(flagged, 0);
    SetPiecePos_SetUpDefence();
    for (int s = 1; s < 11; s++) {
        int marked = -1;
        if (!near[s] || !SetPieceMarkerPairs_GetMarkedBy(s, &marked)) continue;
        const Vector4 m = Target(0, marked), d = Target(1, s);
        EXPECT_FLOAT_EQ(d.z, m.z);
        EXPECT_GE(d.x - m.x, 1.0f - 1e-4f);
        EXPECT_LE(d.x - m.x, 2.98f + 1e-4f);
    }
}

TEST_F(SetPiecePosTest, PenaltyPlacesComeFromTheLayoutNegatedByTheAttack)
{
    Entry(57, 10, -40.0f, 0.5f);
    Entry(56, 3, -30.0f, 6.0f);
    Entry(170, 10, -2.0f, -6.0f);
    Load();
    Restart(RESTART_PENALTY, 0, 41.46f, 0.0f);
    SetPiecePos_Setup();
    EXPECT_FLOAT_EQ(Target(0, 10).x, 40.0f);
    EXPECT_FLOAT_EQ(Target(0, 10).z, -0.5f);
    EXPECT_FLOAT_EQ(Target(1, 3).x, 30.0f);
    // No onside limit at a penalty: a man beyond every defender stays there.
    Entry(57, 9, -51.0f, 10.0f);
    Load();
    SetPiecePos_Setup();
    EXPECT_FLOAT_EQ(Target(0, 9).x, 51.0f);
    // The shoot-out reads its own rows.
    MatchPhase_SetPeriod(5);
    SetPiecePos_Setup();
    EXPECT_FLOAT_EQ(Target(0, 10).x, 2.0f);
    EXPECT_FLOAT_EQ(Target(0, 10).z, 6.0f);
    // The shapes are back out of their restart mode.
    EXPECT_EQ(TeamShape_GetWidthMode(), 1);
}

} // namespace

namespace {

TEST_F(SetPiecePosTest, ANearFreeKickBuildsItsWallFromTheMarkedMenWithStandInsForMenOutOfPlay)
{
    // Team 0 attacks +x; the ball 22 m from goal, just right of centre:
    // both mirror flags set, so side 0 (defenders swap 4/5 and 8/9,
    // takers 8/9). Cell: column 3, row 0.
    const float bx = 30.46f, bz = -2.0f;
    const int cell = 3 * 7 + 0;
    for (int s = 0; s < 11; s++) {
        Entry(58 + cell, s, -20.0f - (float)s, 3.0f, 0);
        Entry(114 + cell, s, -40.0f, (float)s, s == 10 ? 0u : 1u);
    }
    Entry(58 + cell, 8, 45.0f, 0.0f, 1); // the second man's mark
    for (int s : {5, 6, 7}) Entry(114 + cell, s, 44.0f, 0.0f, 0); // wall marks
    Load();
    SetInactive(1, 6);
    Restart(RESTART_FREE_KICK_NEAR, 0, bx, bz);
    SetPiecePos_NearFreeKick();
    EXPECT_EQ(SetPiecePos_GetSecondMan(), 9);
    // Man 4 reads slot 5's mark; man 6 is out of play and man 10, the
    // spare unflagged man, takes his place at the end of the wall.
    const KeeperArcRecord *cover = GKCover_GetRecord(1);
    ASSERT_EQ(cover->wallLast, 2);
    EXPECT_EQ(cover->wallSlots[0], 4);
    EXPECT_EQ(cover->wallSlots[1], 7);
    EXPECT_EQ(cover->wallSlots[2], 10);
    EXPECT_NEAR(Dist(Target(1, 4), bx, bz), 9.144f, 1e-4f);
    EXPECT_NEAR(Dist(Target(1, 7), Target(1, 4).x, Target(1, 4).z), 0.6f, 1e-4f);
    EXPECT_NEAR(Dist(Target(1, 10), Target(1, 4).x, Target(1, 4).z), 1.2f, 1e-4f);
    // Toward the near post (z < 0 side).
    const float gx = 52.46f - bx, gz = -3.72f - bz, gl = std::hypot(gx, gz);
    EXPECT_NEAR(Target(1, 4).x, bx + gx / gl * 9.144f, 1e-4f);
    EXPECT_NEAR(Target(1, 4).z, bz + gz / gl * 9.144f, 1e-4f);
    // The wall men mark nobody; the other men keep their flags.
    const int *flags = SetPiecePos_GetMarkingFlags();
    for (int s = 1; s < 11; s++) EXPECT_EQ(flags[s], s == 4 || s == 6 || s == 7 || s == 10 ? 0 : 1) << s;
    // Mirrored to the ball's end and side: a marker stored at (-40, z).
    EXPECT_FLOAT_EQ(Target(1, 1).x, 40.0f);
    EXPECT_FLOAT_EQ(Target(1, 1).z, -1.0f);
}

} // namespace

namespace {

TEST_F(SetPiecePosTest, ALayoutEntryOffThePitchLeavesTheManWhereHeStands)
{
    const float nan = std::nanf("");
    Entry(kCornerTakingRow0, 4, nan, 3.0f);
    Entry(kCornerTakingRow0, 5, -40.0f, 1e30f);
    Entry(kCornerTakingRow0, 6, -60.0f, 3.0f);
    Entry(kCornerTakingRow0, 7, -40.0f, 3.0f);
    Load();
    Restart(RESTART_CORNER, 1, -52.46f, 34.8025f);
    SetPiecePos_Corner();
    for (int s : {4, 5, 6}) {
        const Vector4 *place = Footballer_GetLocation(MatchEntities_GetMan(1, s));
        EXPECT_FLOAT_EQ(Target(1, s).x, place->x) << s;
        EXPECT_FLOAT_EQ(Target(1, s).z, place->z) << s;
    }
    EXPECT_FLOAT_EQ(Target(1, 7).x, -40.0f);
}

} // namespace
