// The action animations' reach data on the generated match bank: the
// stretch factor, the fixed builds and their double builds, the option
// records and a full store, the corners, the clamps per axis and side of z,
// the save-time windows, the angle limits and the default record.
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionHooks.h"

#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/control/OnBallEval.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Compares the reach records that ActionAnimData_Init builds with values worked out again here
// from the bank's contact points, displacements and lengths. The fixture loads a generated bank
// and then runs Init, in that order, since the records are derived from the bank. Qualifies and
// OptionSlots restate which animations get an option record and in what order, so counts and row
// numbers can be predicted. Tests that need exact limits overwrite a record and read it back
// through the clamps. The angle, stretch and distance tests load no bank.
constexpr float kDeg = 0.017453292f;
// Counts builds, not animations: an animation built twice adds two. Added to the option count it
// must give the record count after Init.
constexpr int kFixedBuilds = 52;

// The keeper's keyed saves have no option record: their reach is their
// contact point.
bool Qualifies(int animId)
{
    if (ActionHooks_Get()->gkActionIsSaveAnim(animId)) return false;
    // Any one of these is enough: an on-ball row's animation, or property 50, 56, 57 or 62. The
    // box test later treats 56 and 57 apart from the rest.
    return AnimProp_HasFlag(animId, 50) || OnBallEval_IsOptionAnim(animId) || AnimProp_HasFlag(animId, 62) ||
           AnimProp_HasFlag(animId, 57) || AnimProp_HasFlag(animId, 56);
}

// Slots of the option records in build order.
std::vector<int> OptionSlots()
{
    // Ascending slots matter: position k in this list is the k-th option build, which the row test
    // and the full-store test both index by.
    std::vector<int> out;
    for (int s = 0; s < AnimBank_GetSlotCount(); s++)
        if (Qualifies(AnimBank_GetAnimId(s))) out.push_back(s);
    return out;
}

// Reads the unscaled contact point, z sign included. EXPECT is used because ASSERT returns from
// the function without a value and so cannot stand in one that returns a Vector4.
Vector4 Contact(int animId)
{
    AnimInfo i;
    EXPECT_TRUE(AnimBank_GetInfo(&i, animId)) << animId;
    return i.contact1;
}

void ExpectVec(const Vector4 &got, float x, float y, float z, const char *what)
{
    EXPECT_NEAR(got.x, x, 1e-5f) << what;
    EXPECT_NEAR(got.y, y, 1e-5f) << what;
    EXPECT_NEAR(got.z, z, 1e-5f) << what;
}

// GoogleTest makes a new object for each test, so the bank member is constructed before SetUp runs
// Init, and records changed by one test are rebuilt for the next.
struct ReachDataTest : ::testing::Test {
    ActionBank bank{true};
    void SetUp() override
    {
        ASSERT_TRUE(bank.loaded);
        ActionAnimData_Init();
    }
    // A record with known corners (and factors 1) stored for an animation.
    static void StoreBox(int animId, Vector4 lowCorner, Vector4 highCorner)
    {
        // Value initialisation leaves the factors at 0; the two resets bring them to 1 before the
        // corners are set.
        ActionAnimData r{};
        ActionAnimData_ResetSpatialFactors(&r);
        ActionAnimData_ResetTimeFactors(&r);
        r.lowCorner = lowCorner;
        r.highCorner = highCorner;
        ASSERT_EQ(ActionAnimData_StoreForAnim(animId, &r), 0);
    }
};

// The cases fit (0.14 k + |v|) / (v v), cut off at 0: k = -2, v = 0.4 gives (-0.28 + 0.4) / 0.16 =
// 0.75, and k = -1, v = 0.1 gives a negative sum, hence 0. An extent of 0 or under the epsilon
// also gives 0 instead of a division by nearly nothing.
TEST(ActionAnimDataStretchTest, Values)
{
    struct Case {
        float k, v, want;
    } cases[] = {
        {2, 2, 0.57f},                              // (0.28 + 2) / 2 / 2
        {2, 0, 0}, {-1, 0, 0}, {6, 0, 0},           // no extent: no stretch
        {2, 0.4f, 4.25f},                           // (0.28 + 0.4) / 0.4 / 0.4
        {-2, 0.4f, 0.75f},                          // shrink
        {-1, 0.1f, 0},                              // shrunk below nothing
        {4, 1e-9f, 0},                              // under the epsilon
        {4, -0.12f, (0.56f + 0.12f) / 0.12f / 0.12f}, // both sides alike
    };
    for (const Case &c : cases)
        EXPECT_NEAR(ActionAnimData_StretchFactor(c.k, c.v), c.want, c.want * 1e-5f) << c.k << ", " << c.v;
    EXPECT_EQ(ActionAnimData_StretchFactor(4, -0.3f), ActionAnimData_StretchFactor(4, 0.3f));
}

TEST_F(ReachDataTest, StoreHoldsEveryBuildAndTheOptionRecords)
{
    const size_t options = OptionSlots().size();
    ASSERT_GT(options, 18u) << "the generated bank has too few option animations to show the rows";
    ASSERT_LE(kFixedBuilds + options, (size_t)ACTIONANIMDATA_RECORDS);
    // The five double builds keep both records counted.
    EXPECT_EQ(ActionAnimData_GetRecordCount(), kFixedBuilds + (int)options);
    // Init empties the store first.
    ActionAnimData_Init();
    EXPECT_EQ(ActionAnimData_GetRecordCount(), kFixedBuilds + (int)options);
}

// The records are built at match init, before the on-ball table's own
// reset: the rows' animations must count as options already then, or a
// second match (after a reset has filled the table) builds other records.
TEST_F(ReachDataTest, OptionRowAnimationsGetRecordsBeforeAndAfterTheOnBallReset)
{
    int rowAnims = 0;
    for (int i = 0; i < ONBALL_ROWS; i++) {
        const int id = AnimProp_ResolveId(OnBallEval_GetRow(i)->anim);
        AnimInfo info;
        // A negative resolved id, an animation the bank lacks and a keyed keeper save are passed
        // over, the last in line with Qualifies.
        if (id < 0 || !AnimBank_GetInfo(&info, id) || ActionHooks_Get()->gkActionIsSaveAnim(id)) continue;
        EXPECT_EQ(OnBallEval_IsOptionAnim(id), 1) << id;
        ActionAnimData r;
        EXPECT_EQ(ActionAnimData_Get(id, &r), 1) << id;
        rowAnims++;
    }
    ASSERT_GT(rowAnims, 0) << "the generated bank has none of the on-ball rows' animations";
    const int before = ActionAnimData_GetRecordCount();
    OnBallEval_Init();
    ActionAnimData_Init();
    EXPECT_EQ(ActionAnimData_GetRecordCount(), before);
}

// Columns run x, y, z, time, extra for the high side and then the low side. F(k, d) stretches by
// displacement: at d = 0.4, F(2) is 4.25 and F(-1) is (-0.14 + 0.4) / 0.16 = 1.625, while d = 0
// gives 0 on both sides.
TEST_F(ReachDataTest, FixedBuildFactors)
{
    auto F = ActionAnimData_StretchFactor;
    struct Case {
        int anim;
        float hx, hy, hz, ht, he, lx, ly, lz, lt, le;
    };
    // Displacements made non-negative, and contact points, as the builders read them.
    auto dx = [](int anim) {
        AnimInfo i;
        AnimBank_GetInfo(&i, anim);
        return fabsf(i.displacement.x);
    };
    auto dz = [](int anim) {
        AnimInfo i;
        AnimBank_GetInfo(&i, anim);
        return fabsf(i.displacement.z);
    };
    // 101 stretches y, and 100 all three axes, by the contact point instead of the displacement.
    // Signed values can go in as they are, since F treats both signs alike.
    const float cy101 = Contact(101).y;
    const Vector4 c100 = Contact(100);
    const Case cases[] = {
        {998, 1.1f, 1, 1.1f, 2, 1, 0.9f, 1, 0.9f, 0.95f, 1},
        {978, 1.1f, 1, 1, 2, 1, 0.9f, 1, 0.9f, 0.95f, 1},
        {977, 1, 1, 1, 2, 1, 1, 1, 1, 0.95f, 1},
        {976, F(2, dx(976)), 1, F(2, dz(976)), 2, 1, F(-1, dx(976)), 1, F(-1, dz(976)), 0.95f, 1},
        {437, F(2, dx(437)), 1, F(2, dz(437)), 1, 1, F(-1, dx(437)), 1, F(-1, dz(437)), 0.2f, 1},
        {417, F(2, dx(417)), 1, F(2, dz(417)), 1, 1, F(-1, dx(417)), 1, F(-1, dz(417)), 0.1f, 1},
        {416, F(2, dx(416)), 1, F(2, dz(416)), 1, 1, F(-1, dx(416)), 1, F(-1, dz(416)), 0.3f, 1},
        {1539, F(2, dx(1539)), 1, F(2, dz(1539)), 1, 1, F(-1, dx(1539)), 1, F(-1, dz(1539)), 1, 1},
        {931, F(6, dx(931)), 1, F(6, dz(931)), 1, 1, F(-3, dx(931)), 1, F(-3, dz(931)), 0.95f, 1},
        {965, F(3, dx(965)), 1, F(3, dz(965)), 2, 1, F(-3, dx(965)), 1, F(-3, dz(965)), 0.95f, 1},
        {939, 1.1f, 1, 1.1f, 2, 1, 0.9f, 1, 0.9f, 0.5f, 1},
        {956, F(2, dz(956)), 1, F(2, dz(956)), 1.2f, 1, F(-1, dz(956)), 1, F(-1, dz(956)), 0.7f, 1},
        {929, F(2, dx(929)), 1, F(5, dz(929)), 2, 1.2f, F(-2, dx(929)), 1, F(-3, dz(929)), 0.66f, 0.1f},
        {1604, 1.1f, 1, 1, 2, 1.2f, 0.9f, 1, 1, 0.66f, 0.9f},
        {110, 1.1f, 1, 1, 1.5f, 1.5f, 0.9f, 1, 1, 0.75f, 0.8f},
        {916, 1.1f, 1, 1.1f, 1.2f, 1.2f, 0.9f, 1, 0.9f, 0.8f, 0.9f},
        {932, 1.1f, 1, 1.1f, 1.2f, 1.2f, 0.9f, 1, 0.9f, 0.8f, 0.9f},
        {914, 1.1f, 1, 1.1f, 1.2f, 1.1f, 0.9f, 1, 0.9f, 0.8f, 0.9f},
        {915, 1.1f, 1, 1.2f, 1.2f, 1.2f, 0.9f, 1, 0.9f, 0.8f, 0.9f},
        // Built twice: the second build answers.
        {102, 1.2f, 1, 1.2f, 1.2f, 1.2f, 0.9f, 1, 0.9f, 0.8f, 0.9f},
        {117, 1.2f, 1, 1.2f, 1.2f, 1.2f, 0.9f, 1, 0.9f, 0.8f, 0.9f},
        {121, 1.2f, 1.1f, 1.2f, 1.2f, 1.2f, 0.9f, 0.9f, 0.9f, 0.8f, 0.9f},
        {101, 1.2f, F(2.75f, cy101), 1.2f, 1.2f, 3.2f, 0.9f, F(-1, cy101), 0.9f, 0.8f, 0.9f},
        {100, F(4, c100.x), F(2.75f, c100.y), F(4, c100.z), 1.2f, 1, F(-1, c100.x), F(-1, c100.y), F(-1, c100.z),
         0.8f, 1},
    };
    // With no x displacement, F(2) and F(-2) would both be 0 and 929's row could not tell its high
    // factor from its low one.
    ASSERT_GT(dx(929), 0.0f);
    ASSERT_GT(dz(917), 0.0f);
    for (const Case &c : cases) {
        ActionAnimData r;
        ASSERT_FALSE(Qualifies(c.anim)) << c.anim << ": an option record would replace its fixed one";
        ASSERT_EQ(ActionAnimData_Get(c.anim, &r), 1) << c.anim;
        const float got[] = {r.highFactorX, r.highFactorY, r.highFactorZ, r.highTimeFactor, r.highExtraFactor,
                             r.lowFactorX,  r.lowFactorY,  r.lowFactorZ,  r.lowTimeFactor,  r.lowExtraFactor};
        const float want[] = {c.hx, c.hy, c.hz, c.ht, c.he, c.lx, c.ly, c.lz, c.lt, c.le};
        for (int k = 0; k < 10; k++) EXPECT_NEAR(got[k], want[k], 1e-4f * fabsf(want[k]) + 1e-6f) << c.anim << " #" << k;
        EXPECT_EQ(r.highFactorW, 1.0f);
        EXPECT_EQ(r.lowFactorW, 1.0f);
    }
}

TEST_F(ReachDataTest, CornersFromTheContactPointWithZMadePositive)
{
    // 102's contact point is on the left (z < 0): both corners come out on
    // the positive side.
    const Vector4 c = Contact(102);
    ASSERT_LT(c.z, 0.0f);
    ActionAnimData r;
    ASSERT_EQ(ActionAnimData_Get(102, &r), 1);
    ExpectVec(r.highCorner, c.x * 1.2f, c.y, -c.z * 1.2f, "102 high");
    ExpectVec(r.lowCorner, c.x * 0.9f, c.y, -c.z * 0.9f, "102 low");
    // The scaled corners the on-ball evaluation reads.
    Vector4 s;
    // The second argument picks the side, 1 low and 0 high. Another 0.9 or 1.1 goes on top of the
    // stored corner, y included: x comes to 0.81 of the contact point on the low side and 1.32 on
    // the high side.
    ActionAnimData_GetScaledCorner(102, 1, &s);
    ExpectVec(s, c.x * 0.9f * 0.9f, c.y * 0.9f, -c.z * 0.9f * 0.9f, "102 scaled low");
    ActionAnimData_GetScaledCorner(102, 0, &s);
    ExpectVec(s, c.x * 1.2f * 1.1f, c.y * 1.1f, -c.z * 1.2f * 1.1f, "102 scaled high");
    // A left-side contact stretched by F: finite and the same as on the right.
    ASSERT_EQ(ActionAnimData_Get(100, &r), 1);
    const Vector4 c100 = Contact(100);
    // The stretch factor multiplies the size of z, so a contact at z = -0.4 would give (0.56 +
    // 0.4) / 0.16 = 6 and a corner of 2.4 on the positive side.
    EXPECT_NEAR(r.highCorner.z, fabsf(c100.z) * ActionAnimData_StretchFactor(4, fabsf(c100.z)), 1e-4f);
}

TEST_F(ReachDataTest, OptionRecordsTakeTheRowsInSlotOrder)
{
    const std::vector<int> slots = OptionSlots();
    ASSERT_GT(slots.size(), 18u);
    // Rows 11 and 12 sit on either side of the change in the low y factor from 0.6 to 0.7. The row
    // number counts option records, not slots, hence the lookup through slots.
    struct Case {
        size_t row;
        float ly;
    } cases[] = {{0, 0.6f}, {11, 0.6f}, {12, 0.7f}, {17, 0.7f}};
    int fixed = 0;
    for (const Case &c : cases) {
        ActionAnimData r;
        ASSERT_EQ(ActionAnimData_GetRecord(&r, slots[c.row]), 1) << c.row;
        if (AnimProp_HasFlag(AnimBank_GetAnimId(slots[c.row]), 62)) {
            // A keeper save's row is on the keeper reach table's scale.
            EXPECT_GE(r.highFactorX, 70.0f) << c.row;
            EXPECT_GE(r.highFactorZ, 70.0f) << c.row;
            EXPECT_EQ(r.lowFactorX, 0.0f) << c.row;
            continue;
        }
        const float got[] = {r.highFactorX, r.highFactorY, r.highFactorZ, r.lowFactorX, r.lowFactorY, r.lowFactorZ};
        const float want[] = {1.5f, 1.5f, 1.5f, 0, c.ly, 0};
        for (int k = 0; k < 6; k++) EXPECT_FLOAT_EQ(got[k], want[k]) << "row " << c.row << " #" << k;
        EXPECT_EQ(r.highTimeFactor, 1.0f);
        EXPECT_EQ(r.lowExtraFactor, 1.0f);
        fixed++;
    }
    EXPECT_GT(fixed, 0);
}

TEST_F(ReachDataTest, OptionAndSaveBoxesWithoutExtentTakeTheFactors)
{
    // Property 50 or 62, or an on-ball row's animation: a high corner
    // component at or below 1e-6 (the contact point behind, or on the
    // mid-line) becomes the factor, and its low component the low factor.
    // Property 56 or 57 alone keeps it.
    int replaced = 0, kept = 0;
    for (int s : OptionSlots()) {
        const int id = AnimBank_GetAnimId(s);
        const Vector4 c = Contact(id);
        ActionAnimData r;
        ASSERT_EQ(ActionAnimData_GetRecord(&r, s), 1);
        const float pc[3] = {c.x, c.y, c.z};
        const float hf[3] = {r.highFactorX, r.highFactorY, r.highFactorZ};
        const float lf[3] = {r.lowFactorX, r.lowFactorY, r.lowFactorZ};
        const float hc[3] = {r.highCorner.x, r.highCorner.y, r.highCorner.z};
        const float lc[3] = {r.lowCorner.x, r.lowCorner.y, r.lowCorner.z};
        const bool boxed = AnimProp_HasFlag(id, 50) || OnBallEval_IsOptionAnim(id) || AnimProp_HasFlag(id, 62);
        for (int k = 0; k < 3; k++) {
            // Rebuilds the corner as contact times factor. z is made positive first, so a
            // left-side contact counts as having extent and z falls in the replaced case only near
            // the mid-line.
            float h = pc[k] * hf[k], l = pc[k] * lf[k];
            if (k == 2) {
                h = fabsf(h);
                l = fabsf(l);
            }
            // The high component alone decides for both corners: with contact x = -0.2, a high
            // factor of 1.5 and a low factor of 0, the product is -0.3, so the corners become 1.5
            // high and 0 low.
            if (boxed && h <= 1e-6f) {
                EXPECT_EQ(hc[k], hf[k]) << id << " #" << k;
                EXPECT_EQ(lc[k], lf[k]) << id << " #" << k;
                replaced++;
            } else {
                EXPECT_NEAR(hc[k], h, 1e-6f) << id << " #" << k;
                EXPECT_NEAR(lc[k], l, 1e-6f) << id << " #" << k;
                kept += !boxed && h <= 1e-6f;
            }
        }
    }
    EXPECT_GT(replaced, 0);
    EXPECT_GT(kept, 0);
}

TEST(ActionAnimDataStoreTest, FullStoreDropsLaterBuilds)
{
    ActionBank bank(true);
    ASSERT_TRUE(bank.loaded);
    // Five more option animations than the store has room for.
    int room = ACTIONANIMDATA_RECORDS - kFixedBuilds - (int)OptionSlots().size();
    std::vector<int> extra;
    for (int s = AnimBank_GetSlotCount() - 1; s >= 0 && (int)extra.size() < room + 3; s--)
        if (!Qualifies(AnimBank_GetAnimId(s))) {
            // Property 57 alone makes an animation an option, as long as it is no keyed keeper
            // save. It has to be set before Init, which picks the options as it builds.
            ActionBank::SetProperty(s, 57);
            extra.push_back(s);
        }
    ActionAnimData_Init();
    EXPECT_EQ(ActionAnimData_GetRecordCount(), ACTIONANIMDATA_RECORDS);
    // The last three in slot order were dropped and answer with the default.
    const std::vector<int> slots = OptionSlots();
    for (size_t k = 0; k < slots.size(); k++) {
        // Written as k + 3 >= size because size - 3 would wrap on an unsigned type if there were
        // fewer than three options. Builds go in slot order, so the overflow falls on the highest
        // option slots.
        const bool dropped = k + 3 >= slots.size();
        EXPECT_EQ(ActionAnimData_HasRecord(slots[k]), dropped ? 0 : 1) << "option " << k;
    }
    const int last = AnimBank_GetAnimId(slots.back());
    ActionAnimData r;
    EXPECT_EQ(ActionAnimData_Get(last, &r), 0);
    EXPECT_EQ(r.highFactorX, 1.0f);
    EXPECT_EQ(r.lowFactorY, 1.0f);
    // Storing more fails too.
    EXPECT_EQ(ActionAnimData_StoreForAnim(last, &r), -1);
}

TEST_F(ReachDataTest, DefaultRecordOfAnAnimationWithoutOne)
{
    // A loaded animation with a contact point and no record.
    int anim = -1;
    for (int s = 0; s < AnimBank_GetSlotCount() && anim < 0; s++) {
        AnimInfo i;
        AnimInfo_GetBySlot(&i, s);
        if ((i.infoFlags & ANIMINFO_HAS_CONTACTS) && !ActionAnimData_HasRecord(s)) anim = AnimBank_GetAnimId(s);
    }
    ASSERT_GE(anim, 0);
    const Vector4 c = Contact(anim);
    ActionAnimData r;
    EXPECT_EQ(ActionAnimData_Get(anim, &r), 0);
    // Both corners are the contact point as it stands: z keeps its sign here, unlike in the built
    // records.
    ExpectVec(r.highCorner, c.x, c.y, c.z, "high");
    ExpectVec(r.lowCorner, c.x, c.y, c.z, "low");
    const float factors[] = {r.highFactorX, r.highFactorY, r.highFactorZ, r.highFactorW, r.highTimeFactor,
                             r.highExtraFactor, r.lowFactorX, r.lowFactorY, r.lowFactorZ, r.lowFactorW,
                             r.lowTimeFactor, r.lowExtraFactor};
    for (float f : factors) EXPECT_EQ(f, 1.0f);
    // Not a loaded animation: corners at the origin.
    EXPECT_EQ(ActionAnimData_Get(-3, &r), 0);
    ExpectVec(r.highCorner, 0, 0, 0, "absent");
}

TEST_F(ReachDataTest, ClampToReachPerAxisAndSideOfZ)
{
    const int anim = AnimBank_GetAnimId(0);
    // Near (0.9, 0.45, 0.18) and far (2.2, 1.65, 0.66) after the 0.9 and 1.1.
    StoreBox(anim, Vector4{1.0f, 0.5f, 0.2f, 1}, Vector4{2.0f, 1.5f, 0.6f, 1});
    // The axes are bits: 2 for x, 4 for y, 8 for z, so 14 is all three and 1 touches nothing. The
    // result is 1 when a component moved. The limits are low corner times 0.9 and high corner
    // times 1.1, for x 0.9 and 2.2, and z is limited by size with its sign put back.
    struct Case {
        int axes;
        Vector4 in;
        int clamped;
        float x, y, z;
    } cases[] = {
        {2, {5, 5, 5, 1}, 1, 2.2f, 5, 5},
        {4, {5, 5, 5, 1}, 1, 5, 1.65f, 5},
        {8, {5, 5, 5, 1}, 1, 5, 5, 0.66f},
        {14, {0, 0, 0.01f, 1}, 1, 0.9f, 0.45f, 0.18f},
        {14, {1, 1, 0.3f, 1}, 0, 1, 1, 0.3f},
        {8, {1, 1, -5, 1}, 1, 1, 1, -0.66f},     // the left side keeps its side
        {8, {1, 1, -0.05f, 1}, 1, 1, 1, -0.18f},
        {8, {1, 1, 0, 1}, 1, 1, 1, 0.18f},       // zero counts as the right side
        {0, {5, 5, 5, 1}, 0, 5, 5, 5},
        {1, {5, 5, 5, 1}, 0, 5, 5, 5},           // no axis bit
    };
    for (const Case &c : cases) {
        Vector4 p = c.in;
        EXPECT_EQ(ActionAnimData_ClampToReach(anim, c.axes, &p), c.clamped) << c.axes << " " << c.in.z;
        ExpectVec(p, c.x, c.y, c.z, "clamped point");
    }
    Vector4 p{5, 0, 0, 1};
    // The scale multiplies both limits: 2.2 x 2 = 4.4 at the far side, and in the next call 0.9 x
    // 0.5 = 0.45 at the near side.
    EXPECT_EQ(ActionAnimData_ClampToReachScaled(anim, 2, 2.0f, &p), 1);
    EXPECT_NEAR(p.x, 4.4f, 1e-5f);
    p = Vector4{0, 0, 0, 1};
    EXPECT_EQ(ActionAnimData_ClampToReachScaled(anim, 2, 0.5f, &p), 1);
    EXPECT_NEAR(p.x, 0.45f, 1e-5f);
}

TEST_F(ReachDataTest, ZeroZEndsAtTheSmallerPositiveCorner)
{
    // A stored corner on the left counts on the point's side: z = 0 is
    // clamped between 0.18 and 0.66.
    const int anim = AnimBank_GetAnimId(1);
    // The low corner lies at z = -0.2. Taken with its sign, the range would be -0.18 to 0.66 and z
    // = 0 would pass unchanged; taken on the point's side it starts at 0.18.
    StoreBox(anim, Vector4{1, 1, -0.2f, 1}, Vector4{2, 2, 0.6f, 1});
    Vector4 p{1.5f, 1.5f, 0, 1};
    EXPECT_EQ(ActionAnimData_ClampToReach(anim, 8, &p), 1);
    EXPECT_NEAR(p.z, 0.18f, 1e-6f);
}

TEST_F(ReachDataTest, ClampToDisplacementUsesTheScaledDisplacement)
{
    // 916 steps (0.3, 0, 0.5) with factors 1.1 and 0.9 on x and z.
    AnimInfo i;
    ASSERT_TRUE(AnimBank_GetInfo(&i, 916));
    ASSERT_FALSE(Qualifies(916)) << "an option record would replace its fixed one";
    const Vector4 d = i.displacement;
    Vector4 far, near;
    ActionAnimData_GetScaledDisplacement(916, 0, &far, 0);
    ActionAnimData_GetScaledDisplacement(916, 1, &near, 0);
    ExpectVec(far, d.x * 1.1f, d.y, d.z * 1.1f, "high");
    ExpectVec(near, d.x * 0.9f, d.y, d.z * 0.9f, "low");
    EXPECT_EQ(far.w, 1.0f);
    Vector4 p{5, 0, 5, 1};
    // Axis bits 2 and 8 together, x and z. With a step of (0.3, 0, 0.5) the limits are 0.33 and
    // 0.55 far, 0.27 and 0.45 near: the factors apply without the further 0.9 and 1.1 of the
    // corner clamps.
    EXPECT_EQ(ActionAnimData_ClampToDisplacement(916, 10, &p), 1);
    ExpectVec(p, d.x * 1.1f, 0, fabsf(d.z) * 1.1f, "far side");
    p = Vector4{0, 0, -0.01f, 1};
    EXPECT_EQ(ActionAnimData_ClampToDisplacement(916, 10, &p), 1);
    ExpectVec(p, d.x * 0.9f, 0, -fabsf(d.z) * 0.9f, "near, left");
}

TEST_F(ReachDataTest, ScaledDisplacementLowYAndW)
{
    const int anim = AnimBank_GetAnimId(2);
    ActionAnimData r{};
    ActionAnimData_ResetSpatialFactors(&r);
    ActionAnimData_ResetTimeFactors(&r);
    r.lowFactorY = 0.5f;
    r.lowFactorW = 0.25f;
    r.highFactorW = 3.0f;
    ASSERT_EQ(ActionAnimData_StoreForAnim(anim, &r), 0);
    Vector4 out;
    // w is not a scaled length: it comes straight from the w factor of the side asked for, 0.25
    // low and 3 high.
    ActionAnimData_GetScaledDisplacement(anim, 1, &out, 0);
    EXPECT_EQ(out.w, 0.25f);
    ActionAnimData_GetScaledDisplacement(anim, 0, &out, 0);
    EXPECT_EQ(out.w, 3.0f);
}

TEST_F(ReachDataTest, SaveTimeWindows)
{
    // Low limits carry the extra factor 0.97656244 and high ones do not: for 416, 800 x 0.9 x
    // 0.97656244 = 703.1, cut to 703, against 800 x 1. For 940, 1600 x 1.5 comes to 2343.75, cut
    // to 2343.
    struct Case {
        int anim;
        float low, high; // trunc(L q 0.97656244), trunc(L x)
    } cases[] = {
        {416, 703, 800},   // 800 x (0.9, 1)
        {417, 195, 400},   // 400 x (0.5, 1)
        {929, 781, 800},   // 800 x (1, 1)
        {1559, 366, 500},  // 500 x (0.75, 1)
        {940, 2343, 3200}, // 1600 x (1.5, 2)
        {953, 781, 1280},  // 800 x (1, 1.6)
        {976, 937, 1200},  // 800 x (1.2, 1.5)
        {102, 468, 480},   // 480, any other
    };
    for (const Case &c : cases) {
        ASSERT_GT(AnimBank_GetLength(c.anim), 0.0f) << c.anim;
        float t = 0;
        EXPECT_EQ(ActionAnimData_ClampSaveTime(c.anim, &t), 1);
        EXPECT_EQ(t, c.low) << c.anim;
        t = 99999;
        EXPECT_EQ(ActionAnimData_ClampSaveTime(c.anim, &t), 1);
        EXPECT_EQ(t, c.high) << c.anim;
        t = c.low;
        EXPECT_EQ(ActionAnimData_ClampSaveTime(c.anim, &t), 0);
        t = c.high;
        EXPECT_EQ(ActionAnimData_ClampSaveTime(c.anim, &t), 0);
        EXPECT_EQ(t, c.high);
    }
}

TEST(ActionAnimDataAngleTest, PairsSwappedToThePositiveTurn)
{
    // The noted lists in braces are two pairs, and the output holds the second pair first. A pair
    // is swapped if the short way from its first to its second angle is negative: 60 to -100 is
    // -160, so it becomes -100 to 60, while 160 to -40 is -200, or +160 the short way, and stays.
    struct Case {
        int anim;
        float v[4]; // degrees
    } cases[] = {
        {2104, {-100, 60, -60, 40}}, // {40, -60, 60, -100}: both pairs swapped
        {1292, {-100, 60, -60, 40}},
        {2105, {160, -40, 40, 100}}, // {100, 40, 160, -40}: the short way from 160 to -40 is positive
        {1229, {91, -91, -46, 46}},   // {46, -46, 91, -91}: 91 to -91 the short way is positive
        {512, {92, -90, 40, 160}},
        {500, {-120, -10, -22, 22}},
    };
    for (const Case &c : cases) {
        float out[4];
        ActionAnimData_GetAngleLimits(c.anim, out);
        for (int k = 0; k < 4; k++) EXPECT_NEAR(out[k], c.v[k] * kDeg, 1e-6f) << c.anim << " #" << k;
    }
}

TEST(ActionAnimDataAngleTest, EveryKeyHasLimitsAndOthersTheDefault)
{
    const int keys[] = {2104, 2108, 2112, 2115, 1227, 1274, 1279, 1281, 1284, 1287, 1290, 1291, 1292, 2105,
                        2109, 2114, 2117, 1231, 1276, 1283, 1286, 1289, 2113, 2116, 1229, 1275, 1280, 1282,
                        1285, 1288, 512,  515,  516,  517,  537,  500,  211,  501,  502,  503,  504,  505,
                        506,  508,  510,  511,  513,  514,  519,  536,  1061, 1062, 1063, 1064, 1065, 1066,
                        1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1212, 1213, 1214, 1216, 1217, 1218,
                        1223, 1224, 1225, 1226, 1228, 1230, 1277, 1278, 2106, 2107, 2110, 2111};
    static_assert(sizeof(keys) / sizeof(keys[0]) == 82);
    const float def[4] = {-1.5707964f, 1.5707964f, -0.7853982f, 0.7853982f};
    for (int id : keys) {
        float out[4];
        ActionAnimData_GetAngleLimits(id, out);
        // One differing limit is enough: a key may share some of the default's plus or minus 90
        // and 45 degrees, but not all four.
        EXPECT_FALSE(out[0] == def[0] && out[1] == def[1] && out[2] == def[2] && out[3] == def[3]) << id;
        // Each window is ordered the positive way.
        EXPECT_LT(out[0], 4.0f) << id;
    }
    // Ids in the gaps or just outside the runs of keys, such as 507 between 506 and 508 or 1293
    // after 1292, show that a neighbour of a key does not share its limits.
    for (int id : {507, 509, 518, 1075, 1215, 1293, 2103, 102, -1}) {
        float out[4];
        ActionAnimData_GetAngleLimits(id, out);
        for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(out[k], def[k]) << id;
    }
}

TEST(ActionAnimDataGeomTest, DistanceSqXZIgnoresHeight)
{
    // The differences are 3, 8 and 4: 9 + 16 = 25, and the 8 in height must not count.
    const Vector4 a{1, 5, 2, 1}, b{4, -3, 6, 1};
    EXPECT_FLOAT_EQ(ActionAnimData_DistanceSqXZ(&a, &b), 25.0f);
}

TEST_F(ReachDataTest, FurtherAccessors)
{
    // 102: length 480, times 0.8 / 1.2, extras 0.9 / 1.2.
    ASSERT_EQ(AnimBank_GetLength(102), 480.0f);
    EXPECT_NEAR(ActionAnimData_ScaleTime(102, 1), 384.0f, 1e-3f);
    EXPECT_NEAR(ActionAnimData_ScaleTime(102, 0), 576.0f, 1e-3f);
    EXPECT_NEAR(ActionAnimData_ScaleExtra(102, 1, 10.0f), 9.0f, 1e-5f);
    float t = 1000;
    EXPECT_EQ(ActionAnimData_ClampTime(102, &t), 1);
    EXPECT_NEAR(t, 576.0f, 1e-3f);
    t = 500;
    EXPECT_EQ(ActionAnimData_ClampTime(102, &t), 0);
    float v = 1;
    // An extra of 10 gives a window from 10 x 0.9 = 9 to 10 x 1.2 = 12, and 1 is below it.
    EXPECT_EQ(ActionAnimData_ClampExtra(102, 10.0f, &v), 1);
    EXPECT_NEAR(v, 9.0f, 1e-5f);

    // New factors recompute the corners from the contact point.
    const int slot = AnimBank_GetSlot(102);
    const Vector4 c = Contact(102);
    const Vector4 high{2, 1, 2, 1}, low{0.5f, 1, 0.5f, 1};
    // SetFactors starts again from the contact point, so the old 1.2 and 0.9 do not multiply with
    // the new factors.
    ASSERT_EQ(ActionAnimData_SetFactors(slot, &high, &low), 0);
    ActionAnimData r;
    ASSERT_EQ(ActionAnimData_GetSlotRecord(slot, &r), 1);
    ExpectVec(r.highCorner, c.x * 2, c.y, fabsf(c.z) * 2, "new high");
    ExpectVec(r.lowCorner, c.x * 0.5f, c.y, fabsf(c.z) * 0.5f, "new low");
    const Vector4 corner{3, 3, 3, 1};
    // Side 0 is the high corner. It is stored as given, and the 1.1 comes on reading: 3 x 1.1 =
    // 3.3.
    ASSERT_EQ(ActionAnimData_SetCorner(slot, 0, &corner), 0);
    Vector4 s;
    ActionAnimData_GetScaledCorner(102, 0, &s);
    ExpectVec(s, 3.3f, 3.3f, 3.3f, "set corner");

    // A slot without a record refuses changes.
    int bare = -1;
    for (int k = 0; k < AnimBank_GetSlotCount() && bare < 0; k++)
        if (!ActionAnimData_HasRecord(k)) bare = k;
    ASSERT_GE(bare, 0);
    EXPECT_EQ(ActionAnimData_SetFactors(bare, &high, &low), -1);
    EXPECT_EQ(ActionAnimData_SetCorner(bare, 1, &corner), -1);
    EXPECT_EQ(ActionAnimData_GetSlotRecord(bare, &r), 0);
    EXPECT_EQ(ActionAnimData_StoreForSlot(ANIMBANK_SLOTS, &r), -1);
}

} // namespace
