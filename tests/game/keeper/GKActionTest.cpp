// The keeper's pending contact and the kick it becomes when the executor
// runs a keeper action: the clearance (its power reduction, elevation clamp,
// deflection off the animation's contact direction and the own goal kept
// clear), the undirected touch, no kick at all without a pending
// animation; and the keyed save table's lookups.
#include "game/actions/AnimProp.h"
#include "game/common/Tweak.h"
#include "game/keeper/GKAction.h"
#include "Core/system/CRand.h"
#include "game/characters/AnimInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKRecover.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Radians in one degree. The clamp in g_tweak is in degrees, while the kick angles are in radians.
constexpr float kDeg = 0.017453292f;
constexpr int kSave = 1487; // a keyed save with ball contacts

// An animation without ball contacts: its contact directions are zero, so
// a clearance with it keeps the ball's own line (no deflection).
int ContactlessAnim()
{
    // Takes the first id from 900 to 2199 that can be copied and has both its first ball direction
    // and its first contact point at zero. It gives -1 if there is none, which SetUp refuses.
    for (int id = 900; id < 2200; id++) {
        AnimInfoCopy c{};
        if (!AnimBank_CopyInfo(&c, id)) continue;
        const Vector4 &d = c.info.ballDirection1, &p = c.info.contact1;
        if (d.x == 0 && d.y == 0 && d.z == 0 && p.x == 0 && p.y == 0 && p.z == 0) return id;
    }
    return -1;
}

bool Finite(const KickParams &k)
{
    // Covers power, elevation and direction; the spins are not looked at.
    return std::isfinite(k.power) && std::isfinite(k.elevation) && std::isfinite(k.direction);
}

// Tests the contact of team 0's keeper. Positions and speeds along x are multiplied by his attack
// sign, so the tests hold whichever way he plays: his own goal line lies at -sign * 52.46 and up
// the pitch is +sign. The usual path is Pend, which fills the pending contact, then Prepare, which
// turns it into a plan and uses it up.
class GKActionTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    Footballer *keeper = nullptr;
    int sign = 1;
    // Tweaks and attributes found at the start. They live outside the fixture, so TearDown puts
    // them back for later tests.
    float reduction = 0, clamp = 0;
    int still = -1;
    int saved13 = 0, saved14 = 0;
    void SetUp() override
    {
        // The search for an animation below reads the bank, so it must be loaded first.
        ASSERT_TRUE(scene.bank.loaded);
        still = ContactlessAnim();
        ASSERT_GE(still, 0);
        saved13 = MatchPlayer_GetAttribute(0, 0, 13);
        saved14 = MatchPlayer_GetAttribute(0, 0, 14);
        // A set flag would halve the deflection range, so each test starts with it clear.
        GKCover_GetRecord(0)->chosenSaveHalves = 0;
        AnimProp_Init();
        GKRecover_Init();
        GKAction_Init();
        keeper = ActionScene::Man(0, 0);
        sign = MatchEntities_GetAttackSign(0);
        // The keeper stands 0.8 in front of his goal line (52.46 - 51.66) and faces up the pitch:
        // heading 0 when he attacks +x, half a turn otherwise.
        ActionScene::Place(keeper, -sign * 51.66f, 0.0f, sign > 0 ? 0.0f : 3.1415927f);
        Footballer_SetTouchKind(keeper, TOUCHKIND_NONE);
        reduction = g_tweak.contactPowerReduction;
        clamp = g_tweak.contactAngleClamp;
    }
    void TearDown() override
    {
        g_tweak.contactPowerReduction = reduction;
        g_tweak.contactAngleClamp = clamp;
        Footballer_SetTouchKind(keeper, TOUCHKIND_NONE);
        MatchPlayer_SetAttribute(0, 0, 13, saved13);
        MatchPlayer_SetAttribute(0, 0, 14, saved14);
        GKCover_GetRecord(0)->chosenSaveHalves = 0;
    }
    // A pending contact with the ball coming at the keeper; by default with
    // an animation that leaves the clearance on the ball's own line.
    void Pend(int kind, float power, int anim = -2, Vector4 target = Vector4{0, 0, 0, 0})
    {
        // A w of 0 means that no target was given, since the points used here carry w = 1. The
        // default lies 1.46 in front of the goal line, half a unit up and at z 1.
        if (target.w == 0) target = Vector4{-sign * 51.0f, 0.5f, 1.0f, 1};
        GKAction_SetContactTarget(&target);
        GKAction_SetContactKind(kind);
        GKAction_SetContactPower(power);
        GKAction_SetContactHeading(Footballer_GetHeading(keeper));
        // The default of -2 picks the contactless animation. It differs from -1, which is the
        // empty value of a pending contact.
        GKAction_SetContactAnim(anim == -2 ? still : anim);
    }
    ActionPlan Prepare(const Vector4 &velocity)
    {
        BallState *ball = ActionScene::Ball();
        ball->velocity = velocity;
        ActionPlan plan{};
        // Power and class start at 99 so that a plan left unwritten cannot pass for one that was
        // set to nothing.
        plan.kick.power = 99.0f;
        plan.kickClass = 99;
        GKAction_PrepareContact(&plan, ball, keeper);
        return plan;
    }
};

TEST_F(GKActionTest, SettersFillAndClearEmptiesThePendingContact)
{
    Pend(GKCONTACT_CLEARANCE, 0.4f, kSave);
    // This points at the live record, so the checks after the clear read the same pointer again
    // and see the new values.
    const GKPendingContact *c = GKAction_GetContact();
    EXPECT_EQ(c->anim, kSave);
    EXPECT_EQ(c->kind, GKCONTACT_CLEARANCE);
    EXPECT_FLOAT_EQ(c->power, 0.4f);
    EXPECT_FLOAT_EQ(c->target.y, 0.5f);
    GKAction_ClearContact();
    EXPECT_EQ(c->anim, -1);
    EXPECT_EQ(c->kind, GKCONTACT_NONE);
    EXPECT_FLOAT_EQ(c->target.x, 0.0f);
    EXPECT_FLOAT_EQ(c->power, 0.0f);
}

TEST_F(GKActionTest, WithoutAPendingAnimationThePlanCarriesNoKick)
{
    // Nothing is pended, so the animation is still at its empty value from GKAction_Init. The plan
    // must still be written: the 99s give way to no kick and no power, and the keeper's touch kind
    // is left alone.
    const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, 0, 0, 0});
    EXPECT_EQ(plan.kickClass, KICKCLASS_NONE);
    EXPECT_EQ(plan.actionKind, KICKKIND_NONE);
    EXPECT_FLOAT_EQ(plan.kick.power, 0.0f);
    EXPECT_EQ(Footballer_GetTouchKind(keeper), TOUCHKIND_NONE);
}

TEST_F(GKActionTest, ClearanceWithoutContactDirectionsKeepsTheBallsLine)
{
    g_tweak.contactPowerReduction = 0.5f;
    Pend(GKCONTACT_CLEARANCE, 0.4f);
    // The ball comes at the keeper's goal and a little across.
    const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, 0.0f, 0.1f, 0});
    EXPECT_EQ(plan.kickClass, KICKCLASS_KEEPER_CLEARANCE);
    EXPECT_EQ(plan.actionKind, KICKKIND_KEEPER_CLEARANCE);
    EXPECT_EQ(Footballer_GetTouchKind(keeper), TOUCHKIND_KEEPER_CLEARANCE);
    // The contact's power of 0.4 is converted by Ball_PerSecond and then multiplied by the
    // reduction of 0.5. The ball's own speed does not enter.
    EXPECT_NEAR(plan.kick.power, Ball_PerSecond(0.4f) * 0.5f, 1e-4f);
    // The clearance goes back along the ball's line, so both horizontal parts of the velocity
    // change sign: (-0.4 * sign, 0.1) leaves as (0.4 * sign, -0.1).
    EXPECT_NEAR(plan.kick.direction, atan2f(-0.1f, sign * 0.4f), 1e-5f);
    EXPECT_NEAR(plan.kick.elevation, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(plan.kick.sidespin, 0.0f);
    EXPECT_FLOAT_EQ(plan.kick.topspin, GKACTION_CONTACT_TOPSPIN);
    EXPECT_EQ(GKAction_GetClearedForward(), 1);
    // The contact is used up.
    EXPECT_EQ(GKAction_GetContact()->anim, -1);
    EXPECT_EQ(GKAction_GetContact()->kind, GKCONTACT_NONE);
}

TEST_F(GKActionTest, ReductionAboveOneLeavesFullPower)
{
    // The reduction is a factor, so at exactly 1 the full converted power remains.
    g_tweak.contactPowerReduction = 1.0f;
    Pend(GKCONTACT_CLEARANCE, 0.3f);
    const ActionPlan plan = Prepare(Vector4{-sign * 0.3f, 0, 0, 0});
    EXPECT_NEAR(plan.kick.power, Ball_PerSecond(0.3f), 1e-4f);
}

TEST_F(GKActionTest, ElevationIsClampedAndShallowOnesKept)
{
    struct Case {
        float vy;
        float expected; // radians
    } cases[] = {
        {-1.0f, 35.0f * kDeg},             // steep: leaves at the clamp
        {-0.2f, atanf(0.2f / 0.4f)},       // about 26.6 degrees: kept
        {0.2f, -atanf(0.2f / 0.4f)},       // a rising ball is sent down
    };
    // Elevation reverses the ball's vertical movement. Falling at 1.0 against 0.4 forward would
    // leave at about 68 degrees and is cut to 35, while 0.2 against 0.4 gives about 26.6 and
    // passes unchanged. A rising ball gives the same angle downwards.
    g_tweak.contactAngleClamp = 35.0f;
    for (const Case &c : cases) {
        Pend(GKCONTACT_CLEARANCE, 0.4f);
        const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, c.vy, 0, 0});
        EXPECT_NEAR(plan.kick.elevation, c.expected, 1e-5f) << c.vy;
    }
}

TEST_F(GKActionTest, BackwardClearanceIsNotForwardAndMissesTheGoal)
{
    MatchPlayer_SetAttribute(0, 0, 13, 50);
    // Attribute 13 widens the goal to be avoided by 0.01 a point, so 50 puts the post at 3.72 +
    // 0.5 = 4.22. The attribute is read back so that the sum uses the stored value.
    const float post = 3.72f + (float)MatchPlayer_GetAttribute(0, 0, 13) * 0.01f;
    Pend(GKCONTACT_CLEARANCE, 0.4f);
    // A ball moving up the pitch would be cleared into the keeper's own
    // goal: it goes to the widened post on its side instead.
    const ActionPlan plan = Prepare(Vector4{sign * 0.4f, 0, 0, 0});
    EXPECT_EQ(GKAction_GetClearedForward(), 0);
    const float lineX = -sign * 52.46f;
    // The contact is at z 1, so a straight clearance would cross the line at 1, on the positive
    // side. It is aimed at that post instead: 4.22 - 1 = 3.22 across for 1.46 back.
    EXPECT_NEAR(plan.kick.direction, atan2f(post - 1.0f, lineX - (-sign * 51.0f)), 1e-4f);
}

TEST_F(GKActionTest, OwnGoalRayMovesOnlyClearancesBetweenThePosts)
{
    MatchPlayer_SetAttribute(0, 0, 13, 40);
    const float post = 3.72f + (float)MatchPlayer_GetAttribute(0, 0, 13) * 0.01f;
    const float lineX = -sign * 52.46f;
    // The clearance starts at z 0.5 and 4.46 in front of the line. The side is chosen by where it
    // would cross, not by its sideways direction: -0.4 across ends at 0.1 and goes to the positive
    // post, -0.6 ends at -0.1 and goes to the other. With the post at 4.12, the wide case crosses
    // near 8.5 and is left alone.
    const Vector4 from{-sign * 48.0f, 0.4f, 0.5f, 1};
    const struct {
        const char *name;
        Vector4 dir;
        int moved;
        float crossZ; // where the re-aimed clearance meets the line
    } cases[] = {
        {"just right of the middle", Vector4{-sign * 4.46f, 0.3f, -0.6f, 0}, 1, -post},
        {"just left of the middle", Vector4{-sign * 4.46f, 0.3f, -0.4f, 0}, 1, post},
        {"inside the left post", Vector4{-sign * 4.48f, 0.0f, 3.0f, 0}, 1, post},
        {"inside the right post", Vector4{-sign * 4.48f, 0.0f, -3.0f, 0}, 1, -post},
        {"wide", Vector4{-sign * 4.48f, 0.0f, 8.0f, 0}, 0, 0},
        {"up the pitch", Vector4{sign * 2.0f, 0.0f, 0.0f, 0}, 0, 0},
        {"along the line", Vector4{0.0f, 0.0f, 2.0f, 0}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // GKAction_AvoidOwnGoal takes the starting point from the pending contact, so only the
        // target has to be set.
        GKAction_SetContactTarget(&from);
        Vector4 dir = c.dir;
        EXPECT_EQ(GKAction_AvoidOwnGoal(0, &dir), c.moved);
        if (!c.moved) {
            EXPECT_FLOAT_EQ(dir.x, c.dir.x);
            EXPECT_FLOAT_EQ(dir.z, c.dir.z);
            // Unmoved cases stop here, because the one along the line has an x of 0 and the
            // division below would fail.
            continue;
        }
        // Height kept; the horizontal line now meets the goal line at the post.
        EXPECT_FLOAT_EQ(dir.y, c.dir.y);
        // The multiple of dir that reaches the goal line. Its z at that point shows which post was
        // aimed at, whatever the length of dir.
        const float t = (lineX - from.x) / dir.x;
        EXPECT_NEAR(from.z + t * dir.z, c.crossZ, 1e-3f);
    }
    // No plan was prepared to use up the contact, so the target is cleared by hand.
    GKAction_ClearContact();
}

TEST_F(GKActionTest, DeflectionRangeFollowsAttributesAndIsHalvedByTheChosenSave)
{
    MatchPlayer_SetAttribute(0, 0, 13, 40);
    MatchPlayer_SetAttribute(0, 0, 14, 60);
    const float spread = (float)(MatchPlayer_GetAttribute(0, 0, 13) + MatchPlayer_GetAttribute(0, 0, 14));
    // The mean of the two attributes, as a percentage of a full turn: 40 and 60 give 0.5 of a
    // turn, about 3.14 radians, and the chosen save cuts that to about 1.57.
    const float full = spread * 0.5f * 0.01f * 2.0f * 3.1415927f;
    EXPECT_NEAR(GKAction_GetDeflectRange(0), full, 1e-5f);
    GKCover_GetRecord(0)->chosenSaveHalves = 1;
    EXPECT_NEAR(GKAction_GetDeflectRange(0), full * 0.5f, 1e-5f);
}

TEST_F(GKActionTest, DeflectionTurnsTheContactDirectionAndKeepsTheLength)
{
    const float r = 0.70710677f;
    const struct {
        const char *name;
        Vector4 dirA, dirB;
        float angle;
        // The expected return value: 1 when dir was turned, 0 when there was no axis and dir was
        // left as it came in.
        int turned;
        Vector4 expected; // unit direction; the length of dir is kept
    } cases[] = {
        {"no turn gives the contact direction", {1, 0, 0, 0}, {0, 0, 1, 0}, 0.0f, 1, {1, 0, 0, 0}},
        // About the horizontal axis (cos 22.5, 0, sin 22.5): a half turn
        // reflects dirA across it.
        {"half turn", {1, 0, 0, 0}, {0, 0, 1, 0}, 3.1415927f, 1, {r, 0, r, 0}},
        {"height of dirA kept", {0.6f, 0.8f, 0, 0}, {0.6f, 0.8f, 0, 0}, 1.0f, 1, {0.6f, 0.8f, 0, 0}},
        // Zero sums have no axis: the clearance keeps its own line.
        {"contact direction opposite the contact point", {1, 0, 0, 0}, {-1, 0, 0, 0}, 1.0f, 0, {0, 0, -1, 0}},
        {"animation without contacts", {0, 0, 0, 0}, {0, 0, 0, 0}, 1.0f, 0, {0, 0, -1, 0}},
        {"contact point only", {0, 0, 0, 0}, {0, 0, 1, 0}, 1.0f, 0, {0, 0, -1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The length is 2.5 and not 1, so a result left at unit length is noticed. The half turn
        // must give 2.5 * 0.7071, about 1.77, in both x and z.
        Vector4 dir{0, 0, -2.5f, 0};
        EXPECT_EQ(GKAction_DeflectDirection(&c.dirA, &c.dirB, c.angle, &dir), c.turned);
        // The cases with a zero sum would turn into invalid numbers if they were normalised, so
        // finiteness is checked apart from the values.
        EXPECT_TRUE(std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z));
        EXPECT_NEAR(sqrtf(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z), 2.5f, 1e-4f);
        EXPECT_NEAR(dir.x, c.expected.x * 2.5f, 1e-4f);
        EXPECT_NEAR(dir.y, c.expected.y * 2.5f, 1e-4f);
        EXPECT_NEAR(dir.z, c.expected.z * 2.5f, 1e-4f);
    }
}

TEST_F(GKActionTest, KeyedSaveClearanceLeavesAlongItsContactDirection)
{
    // The clearance leaves off the animation's contact direction whatever
    // the ball's line; every kick value is finite.
    // The same draw for both (the game's generator seeded alike).
    float directions[2];
    int i = 0;
    for (const Vector4 &v : {Vector4{-sign * 0.4f, 0, 0.1f, 0}, Vector4{-sign * 0.2f, -0.1f, -0.3f, 0}}) {
        // Seeding inside the loop gives both clearances the same random turn. What is left to
        // differ is the velocity, and that must not change the direction.
        CRand_Seed(77);
        Pend(GKCONTACT_CLEARANCE, 0.4f, kSave, Vector4{-sign * 48.0f, 0.5f, 10.0f, 1});
        const ActionPlan plan = Prepare(v);
        EXPECT_TRUE(Finite(plan.kick));
        directions[i++] = plan.kick.direction;
    }
    EXPECT_NEAR(directions[0], directions[1], 1e-5f);
}

TEST_F(GKActionTest, ClearanceIsFiniteForEveryKeyedSave)
{
    // High attributes make the range wide: 90 and 90 give 0.9 of a turn, about 5.65 radians, so
    // the random turns can land far from the contact direction.
    MatchPlayer_SetAttribute(0, 0, 13, 90);
    MatchPlayer_SetAttribute(0, 0, 14, 90);
    for (int row = 0; row < GKACTION_KEYED_SAVES; row++) {
        const GKKeyedSaveRow *r = GKAction_GetKeyedRow(row);
        // All three columns of the row are tried, as a clearance can be pended with the save
        // itself or with either of its follow-ups.
        for (int anim : {r->save, r->hold, r->parry}) {
            Pend(GKCONTACT_CLEARANCE, 0.4f, anim);
            const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, -0.05f, 0.1f, 0});
            EXPECT_TRUE(Finite(plan.kick)) << anim;
            // Only the upper bound is checked. The tweak is converted from degrees, with a little
            // room for rounding.
            EXPECT_LE(plan.kick.elevation, g_tweak.contactAngleClamp * kDeg + 1e-5f) << anim;
        }
    }
}

TEST_F(GKActionTest, OtherKindsTouchWithoutPower)
{
    // GKCONTACT_NONE behaves like a touch here because an animation is pending: the animation
    // decides whether there is a contact at all, and the kind only decides what it becomes.
    for (int kind : {GKCONTACT_TOUCH, GKCONTACT_NONE}) {
        // Reset in each pass, so the second kind cannot pass on the touch kind left by the first.
        Footballer_SetTouchKind(keeper, TOUCHKIND_NONE);
        Pend(kind, 0.4f);
        const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, -0.3f, 0, 0});
        EXPECT_EQ(plan.kickClass, KICKCLASS_KEEPER_TOUCH) << kind;
        EXPECT_EQ(plan.actionKind, KICKKIND_KEEPER_CONTACT) << kind;
        EXPECT_EQ(Footballer_GetTouchKind(keeper), TOUCHKIND_KEEPER_CONTACT) << kind;
        // The pended 0.4 and the falling ball are both ignored: an undirected touch has no power
        // and no angles, but it keeps the contact topspin and still uses up the contact.
        EXPECT_FLOAT_EQ(plan.kick.power, 0.0f);
        EXPECT_FLOAT_EQ(plan.kick.elevation, 0.0f);
        EXPECT_FLOAT_EQ(plan.kick.direction, 0.0f);
        EXPECT_FLOAT_EQ(plan.kick.topspin, GKACTION_CONTACT_TOPSPIN);
        EXPECT_EQ(GKAction_GetContact()->anim, -1);
    }
}

TEST_F(GKActionTest, KeyedTableLookupsByColumn)
{
    const struct {
        int column, anim, row;
    } cases[] = {
        {GKKEYED_COLUMN_SAVE, 1464, 0},   {GKKEYED_COLUMN_SAVE, 1870, 30},  {GKKEYED_COLUMN_HOLD, 1836, 7},
        {GKKEYED_COLUMN_PARRY, 1858, 6},  {GKKEYED_COLUMN_PARRY, 1483, -1}, {GKKEYED_COLUMN_HOLD, 1464, -1},
        {GKKEYED_COLUMN_SAVE, 1847, -1},  {7, 1464, -1},
    };
    for (const auto &c : cases) {
        // Starting at 99 shows that a miss writes its results too: row -1 and found 0. An id
        // counts only in the column asked for, so 1464 is row 0 among the saves and missing among
        // the holds. A column number that does not exist is also a miss.
        int row = 99, found = 99;
        GKAction_FindKeyedRowIn(c.column, c.anim, &row, &found);
        EXPECT_EQ(row, c.row) << c.column << " " << c.anim;
        EXPECT_EQ(found, c.row >= 0 ? 1 : 0) << c.column << " " << c.anim;
    }
    const struct {
        // Goes from a hold or parry back to the save of its row: 1800 and 1801 both lead to 1499.
        // Given 1499 itself, a save, the lookup finds nothing and returns -1.
        int anim, found, save;
    } followUps[] = {{1800, 1, 1499}, {1801, 1, 1499}, {1858, 1, 1482}, {1499, 0, -1}, {1845, 0, -1}};
    for (const auto &f : followUps) {
        int found = 99, save = 99;
        GKAction_GetSaveOfFollowUp(f.anim, &found, &save);
        EXPECT_EQ(found, f.found) << f.anim;
        EXPECT_EQ(save, f.save) << f.anim;
    }
}

TEST_F(GKActionTest, MeasuredOffsetsScaleWithHeightAndUnkeyedIdsGiveNone)
{
    Vector4 o{}, scaled{};
    float ms = 0;
    int frames = -1;
    ASSERT_EQ(GKAction_GetSaveAnimInfo(kSave, &o, &ms), 1);
    ASSERT_EQ(GKAction_GetScaledSaveAnimInfo(kSave, 2.0f, &scaled, &frames), 1);
    // The offset grows with the keeper's height divided by 1.85, since 0.5405405 is 1 / 1.85. At
    // height 2 the factor is about 1.081, and at 1.85 it would be 1.
    EXPECT_NEAR(scaled.x, o.x * 2.0f * 0.5405405f, 1e-5f);
    EXPECT_NEAR(scaled.z, o.z * 2.0f * 0.5405405f, 1e-5f);
    EXPECT_EQ(frames, GKAction_GetKeyedData(GKAction_FindKeyedRow(kSave))->contactFrames);
    float a[2], b[2];
    int hold = 0;
    EXPECT_EQ(GKAction_GetKeyedSaveData(kSave, a, b, &hold), 1);
    EXPECT_EQ(hold, 1488);
    // An id without a key returns 0 but still overwrites the results of the calls above: a zero
    // offset with w 1, no frames, no hold and zeroed data.
    EXPECT_EQ(GKAction_GetScaledSaveAnimInfo(908, 1.85f, &scaled, &frames), 0);
    EXPECT_FLOAT_EQ(scaled.w, 1.0f);
    EXPECT_FLOAT_EQ(scaled.x, 0.0f);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(GKAction_GetKeyedSaveData(908, a, b, &hold), 0);
    EXPECT_EQ(hold, -1);
    EXPECT_FLOAT_EQ(a[0], 0.0f);
}

TEST_F(GKActionTest, KickRangesById)
{
    // Many ids sit at the edge of a range: 1409 still gives 6 to 12, 1410 gives nothing and 1411
    // starts 1 to 1.2. Ids outside the ranges, -1 included, give 0 and 0.
    const struct {
        int anim;
        float a, b;
    } cases[] = {{425, 6, 12},   {1499, 6, 12},    {1409, 6, 12},    {1410, 0, 0}, {1411, 1, 1.2f},
                 {1414, 1, 1.2f}, {1415, 0, 0},    {402, 12, 15},    {419, 12, 15}, {421, 12, 15},
                 {422, 0, 0},    {1403, 12, 15},   {447, 12, 15},    {448, 0, 0},  {-1, 0, 0}};
    for (const auto &c : cases) {
        // Neither result starts at 0, so the cases expecting 0 and 0 show that both are written.
        float a = -1, b = -1;
        GKAction_GetKickRange(c.anim, &a, &b);
        EXPECT_FLOAT_EQ(a, c.a) << c.anim;
        EXPECT_FLOAT_EQ(b, c.b) << c.anim;
    }
}

TEST_F(GKActionTest, FollowUpsAreTheHoldAndParryColumns)
{
    EXPECT_EQ(GKAction_IsSaveFollowUp(1488), 1); // hold of 1487
    EXPECT_EQ(GKAction_IsSaveFollowUp(1858), 1); // parry of 1482
    EXPECT_EQ(GKAction_IsSaveFollowUp(1487), 0); // a save
    EXPECT_EQ(GKAction_IsSaveFollowUp(1846), 0); // a recovery
}

TEST_F(GKActionTest, ContactTellsTheCaptionsByTheAnimationsKind)
{
    // A non-keyed save (property 62) hands the clearance's forward flag to
    // the description; a keyed follow-up has the caption chosen; a keyed
    // save itself does neither.
    const int plainSave = 481, followUp = 1488;
    // These two confirm what the test assumes about the animation. If the data no longer fits, the
    // test ends here and does not go on to check the wrong branch.
    ASSERT_TRUE(AnimProp_Flag62(plainSave));
    ASSERT_EQ(GKAction_IsSaveAnim(plainSave), 0);
    const struct {
        int anim;
        bool told; // the description gets the forward flag
        // The captions start at GKCAPTION_INDEX_NONE. For the follow-up, GKCAPTION_INDEX_NOT_FOUND
        // shows that a choice was tried without a match, while the other two leave the index
        // untouched.
        int index;
    } cases[] = {
        {plainSave, true, GKCAPTION_INDEX_NONE},
        {kSave, false, GKCAPTION_INDEX_NONE},
        {followUp, false, GKCAPTION_INDEX_NOT_FOUND},
    };
    for (const auto &c : cases) {
        // Cleared up the pitch from a point the deflection cannot turn
        // into the goal.
        for (float vz : {0.0f, 0.4f, -0.4f}) {
            // Started afresh in every pass, so a flag or index from the previous one cannot
            // satisfy the checks.
            GKCaption_Init();
            Pend(GKCONTACT_CLEARANCE, 0.4f, c.anim, Vector4{-sign * 40.0f, 0.5f, 0.0f, 1});
            Prepare(Vector4{-sign * 0.4f, 0, vz, 0});
            const int forward = GKAction_GetClearedForward();
            // The forward flag depends on how the clearance came out, so the expected value is
            // read from GKAction and not fixed. Animations that tell the description nothing must
            // leave it at 0.
            EXPECT_EQ(GKCaption_GetDescription()->clearedForward, c.told ? forward : 0) << c.anim;
            EXPECT_EQ(GKCaption_GetIndex(), c.index) << c.anim;
        }
    }
}

} // namespace
