// The power kick (cones, receiver by length, snap, keeper, caller, lead, own
// goal) and the restart kicks of the set-piece taker, per attack direction.
#include "game/actions/PowerKick.h"
#include "game/actions/RestartKick.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/KickAction.h"
#include "game/ai/CallForBall.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/control/PassTarget.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Runs power kicks and set-piece kicks against a small staged match and checks whom the kick
// picks, how long it is and where it points. A case sends everyone else far behind the kicker,
// puts back the few men it needs, kicks into a reset action plan, then reads the result from the
// plan and from the kick module's own receiver and length getters. Those getters report the latest
// kick, so they must be read before the next one. Tunings, callers, attributes and the kick table
// are shared state, which the fixture sets up for each test. Side 0 attacks toward +x and side 1
// toward -x, so many cases run once per side with mirrored signs.
constexpr float kPi = 3.1415927f;
constexpr float kDeg = 0.017453292f;

// Both tuning sets are global, so each half starts from the defaults and calls the init again
// after changing a value. Getters answer 0 for a refused index, and setters return 1 for a refusal
// and 0 for success.
TEST(PowerKickTuningTest, ValuesByIndexRatiosAndRefusedIndices)
{
    PowerKick_Init();
    RestartKick_Init();
    // Angles are held in radians, hence the factor on the 30 and 75 degree entries. The rest are
    // plain metres, ratios or factors, compared in index order.
    const float want[POWERKICK_VALUES] = {65, 5, 30 * kDeg, 65, 75 * kDeg, 35, 20, 5, 0.8f, 0.1f, 5, 10, 5.72f, 15, 0.7f, 0.005f};
    for (int i = 0; i < POWERKICK_VALUES; i++) EXPECT_NEAR(PowerKick_GetTuning(i), want[i], 1e-6f) << i;
    EXPECT_EQ(PowerKick_GetReach(), 65.0f);
    EXPECT_NEAR(PowerKick_GetConeRatio(0), 35.0f / 65.0f, 1e-6f);
    EXPECT_NEAR(PowerKick_GetConeRatio(1), 25.0f / 65.0f, 1e-6f);
    for (int bad : {-1, (int)POWERKICK_VALUES}) {
        EXPECT_EQ(PowerKick_GetTuning(bad), 0.0f);
        EXPECT_EQ(PowerKick_SetTuning(bad, 3.0f), 1);
        // There are only two ratios, so index 16, the first one past the tunings, is turned into 2
        // here to test the first one past the ratios.
        EXPECT_EQ(PowerKick_GetConeRatio(bad < 0 ? -1 : 2), 0.0f);
    }
    // The setter recomputes the ratios; a nil reach divides by nothing.
    EXPECT_EQ(PowerKick_SetTuning(POWERKICK_CONE_B_REACH, 13.0f), 0);
    // 13 m of cone B over the 65 m reach is 0.2; before the change it was 35 / 65.
    EXPECT_NEAR(PowerKick_GetConeRatio(0), 0.2f, 1e-6f);
    EXPECT_EQ(PowerKick_SetTuning(POWERKICK_REACH, 0.0f), 0);
    EXPECT_EQ(PowerKick_GetConeRatio(0), 0.0f);
    EXPECT_EQ(PowerKick_GetConeRatio(1), 0.0f);
    PowerKick_Init();

    // The long kick test below meets these again: receivers count from 52.09 m, a kick without one
    // goes 62.09 m, and 45 degrees is the full width of the cone, 22.5 to each side.
    const float band[3] = {52.09f, 62.09f, 45 * kDeg};
    for (int i = 0; i < 3; i++) EXPECT_NEAR(RestartKick_GetBand(i), band[i], 1e-6f);
    EXPECT_EQ(RestartKick_GetBand(3), 0.0f);
    EXPECT_EQ(RestartKick_GetBand(-1), 0.0f);
    EXPECT_EQ(RestartKick_SetBand(3, 1.0f), 1);
    EXPECT_EQ(RestartKick_SetBand(0, 50.0f), 0);
    EXPECT_EQ(RestartKick_GetBand(0), 50.0f);
    RestartKick_Init();

    struct Group {
        float distance;
        int group;
    } groups[] = {{10, 0}, {15.9f, 0}, {16.1f, 1}, {21.9f, 1}, {22.1f, 2}, {46, 2}};
    // The function takes a fraction of the longest throw, 36.9 m, not metres. The cases sit just
    // either side of 16 m and 22 m, and 46 m, a fraction of about 1.25, still falls in the last
    // group.
    for (const Group &g : groups) EXPECT_EQ(RestartKick_GoalThrowGroupOf(g.distance / 36.9f), g.group) << g.distance;
}

// Seeding twice with the same value lets the test see the draw that the flip is about to use.
// Direction and sidespin must change sign together, from one draw, or the ball would curl the
// wrong way for its direction.
TEST(PowerKickTuningTest, RandomFlipNegatesOnOddDraws)
{
    for (uint32_t seed = 1; seed < 9; seed++) {
        CRand_Seed(seed);
        const int r = CRand_Next();
        CRand_Seed(seed);
        KickParams k{};
        k.direction = 0.1f;
        k.sidespin = -0.02f;
        BallContact_RandomFlip(&k);
        const float sign = (r & 1) ? -1.0f : 1.0f;
        EXPECT_EQ(k.direction, 0.1f * sign) << seed;
        EXPECT_EQ(k.sidespin, -0.02f * sign) << seed;
    }
}

class PowerKickTest : public ::testing::Test {
protected:
    // The scene holds the men and the ball that the static helpers reach through ActionScene, so
    // it has to live as long as the test.
    ActionScene scene;
    void SetUp() override
    {
        KickExec_Init();
        PowerKick_Init();
        RestartKick_Init();
        CallForBall_ClearCaller(0);
        CallForBall_ClearCaller(1);
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        std::ifstream in(TestPaths_BuildFile("bin/data/mech/distance.bin"), std::ios::binary);
        // The kicks take their direction and power from this built table. A failed assert here
        // ends the set-up and skips the test body, so a missing build file shows as this message
        // and not as wrong kicks.
        ASSERT_TRUE(in.good()) << "the kick table was not built";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 0);
        // No attribute error unless a test asks for it.
        Attributes_Init();
        Attributes_SetDisabled(1);
    }
    void TearDown() override
    {
        Attributes_SetDisabled(0);
        Mechanics_FreeDistanceTable();
        Possession_ClearPassState();
    }
    // The kicker (slot 5, or the keeper for the restarts) at a spot facing a heading; every other man of
    // both sides out of the way behind him.
    static Footballer *Kicker(int team, float x, float z, float heading, int slot = 5)
    {
        Footballer *f = ActionScene::Man(team, slot);
        ActionScene::Place(f, x, z, heading);
        Footballer_SetEndHeading(f, heading);
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                if (t == team && s == slot) continue;
                // The others stand 70 to 80 m back, with side 1 shifted by 1 m in x so that no two
                // men share a spot. Even with that shift they are at least 69 m away, beyond the
                // 65 m reach, the 62.09 m long kick and the 36.9 m throw. They therefore stay out
                // of it even when a restart goes against the taker's heading.
                const float back = 70.0f + (float)s;
                ActionScene::Place(ActionScene::Man(t, s), x - back * std::cos(heading) + (float)t,
                                   z - back * std::sin(heading), 0.0f);
            }
        // Men are reused from case to case, so a pushed direction or a pending action left by an
        // earlier one is wiped here.
        const Vector4 none = {0, 0, 0, 0};
        ManAction_SetDirection(f, &none);
        ManAction_ClearPending(f);
        return f;
    }
    // A mate at a distance and an angle off the kicker's heading.
    static Footballer *Mate(Footballer *kicker, int slot, float distance, float offDeg)
    {
        const Vector4 *p = Footballer_GetPosition(kicker);
        const float a = Footballer_GetHeading(kicker) + offDeg * kDeg;
        Footballer *m = ActionScene::Man(Footballer_GetTeam(kicker), slot);
        ActionScene::Place(m, p->x + distance * std::cos(a), p->z + distance * std::sin(a), 0.0f);
        return m;
    }
    // The largest direction offset of a kick entry of the angle section.
    static float MaxOffset(int length)
    {
        float most = 0.0f;
        for (int v = 0; v < 3; v++) {
            KickParams k{};
            Mechanics_GetKickByAngle(&k, 0, length, v);
            most = std::fmax(most, std::fabs(k.direction));
        }
        return most;
    }
    // The plan is reset first so that nothing from an earlier kick in the same plan reaches the
    // checks.
    static int Kick(Footballer *f, float power, ActionPlan *plan)
    {
        KickAction_ResetActionPlan(plan);
        return KickExec_PowerKick(plan, ActionScene::Ball(), f, power);
    }
};

TEST_F(PowerKickTest, ConesLengthsSnapAndKeeper)
{
    struct Case {
        const char *what;
        float power, distance, offDeg;
        int slot; // the mate placed; 0 the keeper
        int taken;
        float length;
    } cases[] = {
        {"full power, mate at 62 m: snapped", 1.0f, 62.0f, 0.0f, 9, 1, 62.0f},
        {"15 m short of the wanted length: not snapped", 1.0f, 50.0f, 10.0f, 9, 1, 65.0f},
        {"power 0.1, mate 30 m: 23.5 m off", 0.1f, 30.0f, 0.0f, 9, 0, 6.5f},
        {"power 0.1, mate 10 m: snapped", 0.1f, 10.0f, 0.0f, 9, 1, 10.0f},
        {"outside cone A, beyond cone B", 0.5f, 40.0f, 30.0f, 9, 0, 32.5f},
        {"inside cone B", 0.5f, 30.0f, 30.0f, 9, 1, 30.0f},
        {"outside both cones", 0.5f, 30.0f, 40.0f, 9, 0, 32.5f},
        {"nearer than the minimum", 0.5f, 4.0f, 0.0f, 9, 0, 32.5f},
        {"no power: the minimum", 0.0f, 30.0f, 90.0f, 9, 0, 5.0f},
        {"to the keeper: 0.8 of his distance", 0.5f, 30.0f, 0.0f, 0, 1, 24.0f},
    };
    for (const Case &c : cases) {
        Footballer *f = Kicker(0, -20.0f, 0.0f, 0.0f);
        Mate(f, c.slot, c.distance, c.offDeg);
        ActionPlan plan{};
        Kick(f, c.power, &plan);
        // Slot -1 means no receiver was found. The kick class follows from it: 4 for a kick to a
        // man, 5 for one into space.
        EXPECT_EQ(PowerKick_GetReceiver().slot, c.taken ? c.slot : -1) << c.what;
        EXPECT_EQ(plan.kickClass, c.taken ? 4 : 5) << c.what;
        EXPECT_NEAR(PowerKick_GetLength(), c.length, 1e-3f) << c.what;
        EXPECT_EQ(plan.actionKind, 4) << c.what;
        EXPECT_FLOAT_EQ(plan.kick.topspin, -0.004f) << c.what;
    }
}

// The three mates are 12.5, 1.5 and 12.5 m off the wanted 32.5 m, so slot 8 wins although slot 9
// is exactly on the line. Length decides here, not angle.
TEST_F(PowerKickTest, NearestFreeMateToTheWantedLength)
{
    Footballer *f = Kicker(1, 10.0f, 0.0f, -kPi);
    Mate(f, 7, 20.0f, 5.0f);
    Mate(f, 8, 31.0f, -5.0f);
    Mate(f, 9, 45.0f, 0.0f);
    ActionPlan plan{};
    Kick(f, 0.5f, &plan); // wants 32.5 m
    EXPECT_EQ(PowerKick_GetReceiver().team, 1);
    EXPECT_EQ(PowerKick_GetReceiver().slot, 8);
    EXPECT_NEAR(PowerKick_GetLength(), 31.0f, 1e-3f);
    // The pass starts to him after the fit.
    PowerKick_StartPass(f);
    EXPECT_EQ(Possession_GetPassTargetTeam(), 1);
    EXPECT_EQ(Possession_GetPassTargetSlot(), 8);
}

// Power 0.2 asks for 13 m, and the mate stands 80 degrees off, so the ordinary search would refuse
// him at each of these distances. Only the call makes him the receiver at 40 m; 9 m and 51 m lie
// outside the window a caller is allowed.
TEST_F(PowerKickTest, CallerInHisWindowIsTheReceiver)
{
    struct Case {
        float distance;
        int taken;
    } cases[] = {{40.0f, 1}, {9.0f, 0}, {51.0f, 0}};
    for (const Case &c : cases) {
        Footballer *f = Kicker(0, -20.0f, 0.0f, 0.0f);
        Mate(f, 7, c.distance, 80.0f); // outside the cones
        CallForBall_SetCaller(0, 7);
        ActionPlan plan{};
        Kick(f, 0.2f, &plan);
        EXPECT_EQ(PowerKick_GetReceiver().slot, c.taken ? 7 : -1) << c.distance;
        // His distance as it is, not clamped to the wanted length.
        if (c.taken) {
            EXPECT_NEAR(PowerKick_GetLength(), c.distance, 1e-3f);
        }
        // The caller is shared state and would otherwise still be set when the next case starts.
        CallForBall_ClearCaller(0);
    }
}

TEST_F(PowerKickTest, ReceiverAheadIsLedAlongTheAttackBehindIsNot)
{
    for (int team = 0; team < 2; team++) {
        const int s = team == 0 ? 1 : -1;
        const float facing = team == 0 ? 0.0f : -kPi;
        // Ahead, a little across.
        Footballer *f = Kicker(team, (float)s * -10.0f, 0.0f, facing);
        Footballer *m = Mate(f, 9, 30.0f, 10.0f);
        ActionPlan plan{};
        // Power 0.45 asks for 29.25 m, close enough to snap to the mate's 30 m. That is why the
        // table offset is looked up for length 30.
        Kick(f, 0.45f, &plan);
        ASSERT_EQ(PowerKick_GetReceiver().slot, 9) << team;
        const Vector4 *p = Footballer_GetPosition(f), *r = Footballer_GetPosition(m);
        std::vector<float> wanted;
        for (int v = 0; v < 3; v++) {
            // The lead is in whole metres, added to the receiver's x in the attack direction, and
            // depends on the variant. For side 0 he is 29.5 m ahead and 5.2 m across, at 10
            // degrees; a lead of 6 m brings the aim down to about 8.3 degrees.
            const int lead = PowerKick_Lead(p, r, s, v);
            EXPECT_GE(lead, 1);
            EXPECT_LE(lead, 6);
            wanted.push_back(std::atan2(r->z - p->z, r->x - p->x + (float)(lead * s)));
        }
        // Starts above pi, the largest size a wrapped angle can have, so the first comparison
        // replaces it.
        float best = 10.0f;
        for (float w : wanted) best = std::fmin(best, std::fabs(Angle_Wrap(plan.kick.direction - w)));
        EXPECT_LE(best, MaxOffset(30) + 1e-4f) << team;
        // The lead points further along the attack than the man himself.
        EXPECT_LT(std::fabs(Angle_Wrap(wanted[0] - facing)), std::fabs(Angle_Wrap(std::atan2(r->z - p->z, r->x - p->x) - facing)));

        // Behind (facing back toward the own half): the plain direction.
        f = Kicker(team, (float)s * 10.0f, 0.0f, Angle_Wrap(facing + kPi));
        // The kicker now stands in the attacking half and looks back, so the same 30 m and 10
        // degrees put the mate behind him as the attack runs. The aim must then be the man
        // himself, with no metres added to x.
        m = Mate(f, 9, 30.0f, 10.0f);
        Kick(f, 0.45f, &plan);
        ASSERT_EQ(PowerKick_GetReceiver().slot, 9) << team;
        p = Footballer_GetPosition(f);
        r = Footballer_GetPosition(m);
        EXPECT_LE(std::fabs(Angle_Wrap(plan.kick.direction - std::atan2(r->z - p->z, r->x - p->x))), MaxOffset(30) + 1e-4f)
            << team;
    }
}

// The kicker is 7.46 m from his own goal line and looks straight at it. The mate at 6 m is in
// line, yet the kick must treat him as nobody and turn away from the goal instead.
TEST_F(PowerKickTest, NoPassOutOfTheOwnBoxAndClearancesMissTheMouth)
{
    for (int team = 0; team < 2; team++) {
        const int s = team == 0 ? 1 : -1;
        // Near his own goal, facing it, a mate right ahead.
        const float facing = team == 0 ? -kPi : 0.0f;
        Footballer *f = Kicker(team, (float)s * -45.0f, 0.0f, facing);
        Mate(f, 9, 6.0f, 0.0f);
        ActionPlan plan{};
        Kick(f, 0.2f, &plan);
        EXPECT_EQ(PowerKick_GetReceiver().slot, -1) << team;
        EXPECT_EQ(plan.kickClass, 5);
        // Not into the own mouth widened to 5.72 m (the entry's offset aside).
        const Vector4 *p = Footballer_GetPosition(f);
        const float gx = (float)-s * 52.46f;
        // These are the directions from the kicker to the two edges of the widened mouth, about
        // 37.5 degrees either side of straight on, since 5.72 / 7.46 is the tangent.
        const float a = std::atan2(5.72f - p->z, gx - p->x), b = std::atan2(-5.72f - p->z, gx - p->x);
        const float off = MaxOffset((int)PowerKick_GetLength());
        const float d = plan.kick.direction;
        // The table offset is added after the aim is moved clear, so a direction may end up inside
        // again. It passes if it lies no deeper past the nearer edge than the largest offset.
        const float inside = std::fmin(std::fabs(Angle_Wrap(d - a)), std::fabs(Angle_Wrap(d - b)));
        EXPECT_TRUE(!Angle_IsBetween(d, a, b, 0) || inside <= off + 1e-4f) << team;
        // A clearance shorter than 15 m goes softer.
        ASSERT_NEAR(PowerKick_GetLength(), 13.0f, 1e-4f);
        bool softer = false;
        // The variant is unknown, so it is enough that the power equals 0.7 times one of the three
        // table powers for 13 m.
        for (int v = 0; v < 3; v++) {
            KickParams e{};
            Mechanics_GetKickByAngle(&e, 0, 13, v);
            softer = softer || std::fabs(plan.kick.power - 0.7f * e.power) < 1e-4f;
        }
        EXPECT_TRUE(softer) << team;
    }
}

// A poor passer's kick strays, within the fixed table's ranges: direction
// by up to min(Q x 0.004, 4 degrees), power by up to min(Q x 0.0025, 0.06)
// of itself, Q the squared distance to the receiver.
TEST_F(PowerKickTest, AttributeErrorStaysInItsRanges)
{
    // The fixture switches attribute errors off; this is the one test that needs them, with the
    // kicker's attribute 8 at its lowest.
    Attributes_SetDisabled(0);
    MatchPlayer_SetAttribute(0, 5, 8, 0);
    Footballer *f = Kicker(0, -20.0f, 0.0f, 0.0f);
    Footballer *m = Mate(f, 9, 30.0f, 0.0f);
    (void)m;
    int strayed = 0;
    // The error is random, so one kick would prove little. Each of the 40 must keep within the
    // limits. At 30 m Q is 900, and 900 x 0.0025 = 2.25 is far over the 0.06 cap, so the cap is
    // what the power check uses.
    for (int i = 0; i < 40; i++) {
        ActionPlan plan{};
        Kick(f, 0.45f, &plan);
        ASSERT_EQ(PowerKick_GetReceiver().slot, 9);
        // The same kick without the error: one of the variants' entries.
        float nearestDir = 10.0f, nearestPower = 1e9f, entryPower = 0.0f;
        for (int v = 0; v < 3; v++) {
            KickParams e{};
            Mechanics_GetKickByAngle(&e, 0, 30, v);
            const Vector4 *p = Footballer_GetPosition(f), *r = Footballer_GetPosition(m);
            const int lead = PowerKick_Lead(p, r, 1, v);
            const float base = std::atan2(r->z - p->z, r->x - p->x + (float)lead);
            // Both signs are tried because the table direction may have been flipped.
            for (float sgn : {-1.0f, 1.0f}) {
                const float d = std::fabs(Angle_Wrap(plan.kick.direction - (base + sgn * e.direction)));
                nearestDir = std::fmin(nearestDir, d);
            }
            // The power is compared with its closest variant, whose own value is kept because the
            // limit is 6 percent of it. This may be a different variant from the one closest in
            // direction.
            if (std::fabs(plan.kick.power - e.power) < nearestPower) {
                nearestPower = std::fabs(plan.kick.power - e.power);
                entryPower = e.power;
            }
        }
        EXPECT_LE(nearestDir, 4.0f * kDeg + 1e-4f);
        EXPECT_LE(nearestPower, 0.06f * entryPower + 1e-4f);
        if (nearestDir > 1e-4f || nearestPower > 1e-4f) strayed++;
    }
    // Without this the limits would also hold if no error were applied at all.
    EXPECT_GT(strayed, 0);
}

// Far forward and wide, a man at negative z gets sector 0 and one at positive z sector 8, the same
// for both sides since z is not mirrored. With x only 25 or z only 5 the result is the straight
// sector 4. The turn value is returned as given for a stick pushed up to 90 degrees off the
// heading, or not pushed; at 135 and 180 degrees it drops to 0.005.
TEST_F(PowerKickTest, KickSectorAcrossOutWideAndStickTurn)
{
    struct Case {
        int team;
        float x, z;
        int sector;
    } cases[] = {{0, 35, -15, 0}, {0, 35, 15, 8}, {1, -35, 15, 8}, {1, -35, -15, 0}, {0, 25, 15, 4}, {0, 35, 5, 4}};
    for (const Case &c : cases) {
        Footballer *f = Kicker(c.team, c.x, c.z, 0.0f);
        EXPECT_EQ(PowerKick_KickSector(f), c.sector) << c.team << " " << c.x << " " << c.z;
    }
    Footballer *f = Kicker(0, 0, 0, 0.0f);
    struct Turn {
        Vector4 pushed;
        float value;
    } turns[] = {{{1, 0, 0, 0}, 0.3f}, {{0, 0, 1, 0}, 0.3f}, {{-1, 0, 1, 0}, 0.005f}, {{-1, 0, 0, 0}, 0.005f},
                 {{0, 0, 0, 0}, 0.3f}};
    for (const Turn &t : turns) {
        ManAction_SetDirection(f, &t.pushed);
        EXPECT_FLOAT_EQ(PowerKick_StickTurnValue(f, 0.3f), t.value) << t.pushed.x << " " << t.pushed.z;
    }
}

TEST_F(PowerKickTest, LongKickSectorsReceiversAndError)
{
    // The keeper takes them; attributes read 100 (the fixture's switch), so
    // his kicking attribute 15 takes nothing off the reach.
    struct Case {
        int team;
        float facing; // the taker's heading
        int sector;
    } cases[] = {{0, kPi / 2, 3}, {0, 0.0f, 4}, {0, -kPi / 2, 5}, {1, kPi / 2, 13}, {1, -kPi, 12}, {1, -kPi / 2, 11}};
    // Facing the touchline moves the kick only one sector off the attack: 3 or 5 around 4 for side
    // 0, 13 or 11 around 12 for side 1. Nobody is in range, so the result is -1 and the full
    // length is used.
    for (const Case &c : cases) {
        Footballer *f = Kicker(c.team, 0.0f, 0.0f, c.facing, 0);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        EXPECT_EQ(RestartKick_LongKick(&plan, ActionScene::Ball(), f), -1);
        EXPECT_NEAR(RestartKick_GetLength(), 62.09f, 1e-4f);
        EXPECT_EQ(plan.kickClass, 4);
        KickParams e{};
        float off = 0.0f;
        for (int v = 0; v < 3; v++) {
            Mechanics_GetKickByAngleFirst(&e, 62, v);
            off = std::fmax(off, std::fabs(e.direction));
        }
        EXPECT_LE(std::fabs(Angle_Wrap(plan.kick.direction - Angle_FromSector(c.sector))), off + 1e-4f)
            << c.team << " " << c.facing;
    }
    // Receivers: beyond 52.09 m within 22.5 degrees; the one nearest the line.
    for (int team = 0; team < 2; team++) {
        const int s = team == 0 ? 1 : -1;
        Footballer *f = Kicker(team, (float)s * -30.0f, 0.0f, team == 0 ? 0.0f : -kPi, 0);
        const float kick = Angle_FromSector(team == 0 ? 4 : 12);
        const Vector4 *p = Footballer_GetPosition(f);
        // Measures from the sector's line and not from the taker's heading as Mate does, because
        // the cone is centred on that line.
        auto place = [&](int slot, float d, float offDeg) {
            const float a = kick + offDeg * kDeg;
            ActionScene::Place(ActionScene::Man(team, slot), p->x + d * std::cos(a), p->z + d * std::sin(a), 0.0f);
        };
        place(7, 50.0f, 0.0f);  // too near
        place(8, 58.0f, 15.0f);
        place(9, 56.0f, -5.0f); // nearest the line
        place(10, 58.0f, 30.0f); // outside the cone
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        EXPECT_EQ(RestartKick_LongKick(&plan, ActionScene::Ball(), f), 9) << team;
        EXPECT_NEAR(RestartKick_GetLength(), 56.0f, 1e-3f);
        // The long kick sets the pass target itself, whereas the power kick leaves that to a
        // separate start call.
        EXPECT_EQ(Possession_GetPassTargetSlot(), 9);
    }
}

TEST_F(PowerKickTest, GoalThrowStaysInItsBandAndArc)
{
    // Attribute 15 reads 100 (the fixture's switch): no shortening.
    for (int team = 0; team < 2; team++) {
        const int s = team == 0 ? 1 : -1;
        const float attack = team == 0 ? 0.0f : -kPi;
        // Facing back at his own goal: the throw still goes within 45 degrees
        // of the attack.
        Footballer *f = Kicker(team, (float)s * -48.0f, 0.0f, Angle_Wrap(attack + kPi), 0);
        // The throw has a random part, so its limits are checked over 20 throws.
        for (int round = 0; round < 20; round++) {
            ActionPlan plan{};
            KickAction_ResetActionPlan(&plan);
            EXPECT_EQ(RestartKick_GoalThrow(&plan, f, Footballer_GetPosition(f)), -1);
            EXPECT_GE(RestartKick_GetLength(), 20.0f);
            EXPECT_LE(RestartKick_GetLength(), 36.9f + 1e-4f);
            EXPECT_LE(std::fabs(Angle_Wrap(plan.kick.direction - attack)), kPi / 4 + 1e-4f) << team;
            EXPECT_EQ(plan.kick.sidespin, 0.0f);
            EXPECT_EQ(plan.kickClass, 4);
        }
        // Mates in the throw's sector: the one nearest its reach; secondary
        // marks only when no primary.
        f = Kicker(team, (float)s * -48.0f, 0.0f, attack, 0);
        // Against the longest throw of 36.9 m, slot 8 is 2.9 m short and slot 7 is 11.9 m. Slot 9
        // is nearer still, but he stands in the next sector and counts only when the throw's own
        // sector is empty.
        Mate(f, 7, 25.0f, 0.0f);
        Mate(f, 8, 34.0f, 2.0f);
        Mate(f, 9, 36.0f, 25.0f); // the next sector
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        EXPECT_EQ(RestartKick_GoalThrow(&plan, f, Footballer_GetPosition(f)), 8) << team;
        EXPECT_NEAR(RestartKick_GetLength(), 34.0f, 1e-3f);
        // Moving both men 60 degrees aside empties the sector, so the same throw must now fall
        // back on slot 9. The taker is not placed again, as that would send slot 9 away too.
        Mate(f, 7, 25.0f, 60.0f);
        Mate(f, 8, 34.0f, 60.0f);
        KickAction_ResetActionPlan(&plan);
        EXPECT_EQ(RestartKick_GoalThrow(&plan, f, Footballer_GetPosition(f)), 9) << team;
    }
}

TEST_F(PowerKickTest, RestartPassGoesToTheMateAlongItsSectorAroundBlockers)
{
    // The pass depends on who controls the taker, so the ports, pads, active men and pass targets
    // are set up first, in this order. The control mode is asserted below before it is relied on.
    MatchInfo_ResetPorts();
    PadSlot_Init();
    ActiveMan_Init();
    PassTarget_Init();
    for (int kind = 0; kind < 4; kind++) PassTarget_SetTuning(19 + kind, 0.0f); // no spread
    for (int team = 0; team < 2; team++) {
        const int sign = team == 0 ? 1 : -1;
        const float attack = team == 0 ? 0.0f : -kPi;
        // The side's pad man (a computer pad slot) takes it.
        Footballer *f = Kicker(team, (float)sign * -20.0f, 0.0f, attack, 10);
        ASSERT_EQ(ActiveMan_GetControlMode(team, 10), CONTROL_CPU_SLOT);
        Mate(f, 7, 20.0f, 0.0f);
        KickParams k{};
        ManRef receiver{};
        EXPECT_EQ(RestartKick_Pass(&k, &receiver, f), 7) << team;
        EXPECT_EQ(receiver.team, team);
        EXPECT_EQ(receiver.slot, 7);
        EXPECT_NEAR(RestartKick_GetLength(), 20.0f, 1e-3f) << team;
        EXPECT_NEAR(Angle_Wrap(k.direction - attack), 0.0f, 1e-4f) << team;
        EXPECT_GT(k.power, 0.0f);

        // An opponent on the line: the ball goes through the nearest gap,
        // never more than 45 degrees off.
        const Vector4 *p = Footballer_GetPosition(f);
        // The opponent stands halfway to the mate and only 0.2 m off the line. The receiver must
        // stay the same while the direction changes.
        ActionScene::Place(ActionScene::Man(1 - team, 4), p->x + (float)sign * 10.0f, p->z + 0.2f, 0.0f);
        EXPECT_EQ(RestartKick_Pass(&k, &receiver, f), 7) << team;
        const float off = std::fabs(Angle_Wrap(k.direction - attack));
        EXPECT_GT(off, 1e-3f) << team;
        EXPECT_LE(off, kPi / 4 + 1e-4f) << team;

        // Beyond the primary reach straight ahead: the mate a sector aside
        // takes it, and a pass past 59 m is not asked of the table.
        f = Kicker(team, (float)sign * -20.0f, 0.0f, attack, 10);
        // Slot 7 is exactly in line but at 40 m, so the nearer man at 45 degrees gets the ball.
        // Placing the kicker again has also taken the opponent off the line.
        Mate(f, 7, 40.0f, 0.0f);
        Mate(f, 8, 18.0f, 45.0f);
        EXPECT_EQ(RestartKick_Pass(&k, &receiver, f), 8) << team;
        EXPECT_NEAR(RestartKick_GetLength(), 18.0f, 1e-3f) << team;
    }
}

// A taker turned sideways passes two sectors off the attack, 2 or 6 around 4 and 14 or 10 around
// 12, while one facing straight forward or straight back uses the attack line. With no mate in
// range the result is -1, and the ball still gets a length of 10 m and some power, so play can go
// on.
TEST_F(PowerKickTest, RestartPassSectorsPerAttackSign)
{
    struct Case {
        int team;
        float facing;
        int sector;
    } cases[] = {{0, kPi / 2, 2},  {0, -kPi / 2, 6}, {0, -kPi, 4},    {0, 0.0f, 4},  {0, kPi / 4, 2},
                 {1, kPi / 2, 14}, {1, 0.0f, 12},    {1, -kPi / 2, 10}, {1, -kPi, 12}, {1, -3 * kPi / 4, 10}};
    for (const Case &c : cases) {
        Footballer *f = Kicker(c.team, 0.0f, 0.0f, c.facing);
        KickParams k{};
        ManRef receiver{};
        EXPECT_EQ(RestartKick_Pass(&k, &receiver, f), -1);
        EXPECT_EQ(receiver.slot, -1);
        EXPECT_NEAR(k.direction, Angle_FromSector(c.sector), 1e-6f) << c.team << " " << c.facing;
        EXPECT_NEAR(RestartKick_GetLength(), 10.0f, 1e-6f);
        EXPECT_GT(k.power, 0.0f);
    }
    // The small bank has no pass animation: no timing, no division.
    EXPECT_EQ(RestartKick_PassTiming(2.0f), 0.0f);
    EXPECT_EQ(RestartKick_PassTiming(0.0f), 0.0f);
}

} // namespace
