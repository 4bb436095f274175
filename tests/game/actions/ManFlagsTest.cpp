// The layered bit store and the footballer flags built on it: layout on this
// build, defined bits, layer order and ids, refusals, and the set-piece layers.
#include "game/actions/ActionUpdate.h"
#include "game/actions/BitLayers.h"
#include "game/actions/ManFlags.h"
#include "game/control/ActiveMan.h"
#include "tests/support/ActionScene.h"
#include "tests/support/TestEngine.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Exercises a store of bits whose base values can be covered by removable layers, then the
// footballer flags kept in such a store. The first fixture builds a small store by hand: a read
// takes the highest layer whose mask covers the bit, else the base, and layers are removed by the
// id their push returned. The second fixture goes through the flag module, where a layer is begun,
// filled and committed, and a man's own flag is read either alone or together with the match-wide
// row. Both modules hold global state, so each fixture starts them before use and stops them in
// TearDown.
class BitLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        BitLayers_ModuleStart();
        // The first number is the layer limit, the second the bit count. 20 bits round up to 3
        // bytes, which is why the value and mask arrays of this fixture have three elements.
        ASSERT_EQ(BitLayers_Create(3, 20, &store), 0);
        ASSERT_NE(store, nullptr);
        // Bits 0..15 defined, 16..19 not; bits 1 and 9 on.
        uint8_t values[3] = {0x02, 0x02, 0x00};
        // A zero mask byte leaves bits 16 to 23 undefined, so the store has both undefined bits
        // inside its size (16 to 19) and bits past it.
        uint8_t mask[3] = {0xFF, 0xFF, 0x00};
        BitLayers_LoadBase(store, values, mask);
    }
    void TearDown() override
    {
        // Destroy takes the pointer's address so that it can null it. The live count is read
        // before the module stops, so a leaked store would show up here.
        BitLayers_Destroy(&store);
        EXPECT_EQ(store, nullptr);
        EXPECT_EQ(BitLayers_GetLiveCount(), 0);
        BitLayers_ModuleStop();
        TestEngine_Stop();
    }
    // Pushes a layer covering one bit, e.g. bit 9 gives mask byte 1 = 0x02. With value 0 the mask
    // is still set, so the layer forces the bit off instead of letting lower ones through. A
    // refusal comes back as -100 minus the error code, which cannot be mistaken for a positive id.
    // The bit must lie in 0..23 because it indexes the arrays unchecked.
    int Push(int bit, int value, int kind)
    {
        uint8_t v[3] = {}, m[3] = {};
        m[bit / 8] = (uint8_t)(1u << (bit % 8));
        if (value) v[bit / 8] = m[bit / 8];
        int id = -1;
        int r = BitLayers_PushLayer(store, v, m, kind, &id);
        return r == 0 ? id : -100 - r;
    }
    BitLayers *store = nullptr;
};

TEST_F(BitLayersTest, DefinedBitsOnly)
{
    EXPECT_EQ(BitLayers_GetByteCount(store), 3);
    EXPECT_EQ(BitLayers_TestBit(store, 1), 1);
    EXPECT_EQ(BitLayers_TestBit(store, 0), 0);
    EXPECT_EQ(BitLayers_SetBit(store, 0, 1), BITLAYERS_SET);
    EXPECT_EQ(BitLayers_TestBit(store, 0), 1);
    // Undefined, past the end and negative bits are refused and test 0.
    for (int bit : {16, 19, 20, 800, -1, -9}) {
        // In C++ -1 / 8 is 0 while -9 / 8 is -1, so the two negative cases differ: a check on the
        // byte index alone would let -1 through.
        EXPECT_EQ(BitLayers_SetBit(store, bit, 1), BITLAYERS_ERR_BAD_BIT) << bit;
        EXPECT_EQ(BitLayers_TestBit(store, bit), 0) << bit;
    }
    uint8_t v[3] = {0, 0, 0x01}, m[3] = {0, 0, 0x01};
    int id = 0;
    // Bit 16 is undefined in the base, and one such bit in the mask refuses the whole layer.
    EXPECT_EQ(BitLayers_PushLayer(store, v, m, 0, &id), BITLAYERS_ERR_UNDEFINED);
    EXPECT_EQ(BitLayers_GetLayerCount(store), 0);
}

TEST_F(BitLayersTest, LayersOverrideInOrderAndComeOff)
{
    int a = Push(1, 0, 2);   // top: bit 1 off
    int b = Push(1, 1, 0);   // bottom: bit 1 on, but the top layer wins
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(BitLayers_TestBit(store, 1), 0);
    // A kind 1 layer goes above the kind 0 one and below the kind 2 one.
    int c = Push(1, 1, 1);
    ASSERT_GT(c, 0);
    EXPECT_EQ(BitLayers_TestBit(store, 1), 0);
    // Layers need not come off in reverse order of pushing: the id finds layer a wherever it sits.
    // With a gone, c and b both say on.
    EXPECT_EQ(BitLayers_RemoveLayer(store, a), 0);
    EXPECT_EQ(BitLayers_TestBit(store, 1), 1);
    EXPECT_EQ(BitLayers_RemoveLayer(store, a), BITLAYERS_ERR_NO_LAYER);
    // A base change under a layer shows only where the layer does not reach.
    EXPECT_EQ(BitLayers_SetBit(store, 1, 0), BITLAYERS_SET);
    // SetBit wrote 0 to the base, but TestBit reads the layered result, still 1 from c and b. The
    // 0 appears only after both are removed.
    EXPECT_EQ(BitLayers_TestBit(store, 1), 1);
    EXPECT_EQ(BitLayers_RemoveLayer(store, c), 0);
    EXPECT_EQ(BitLayers_RemoveLayer(store, b), 0);
    EXPECT_EQ(BitLayers_TestBit(store, 1), 0);
    EXPECT_EQ(BitLayers_RemoveLayer(store, b), BITLAYERS_ERR_NO_LAYER);
}

TEST_F(BitLayersTest, KindOneStacksAboveEarlierKindOnes)
{
    int k0 = Push(2, 1, 0);
    int first = Push(2, 0, 1);
    int second = Push(2, 1, 1);
    ASSERT_GT(k0, 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(BitLayers_TestBit(store, 2), 1); // the later kind 1 layer wins
    EXPECT_EQ(BitLayers_RemoveLayer(store, second), 0);
    // The kind 1 layer "first" is now on top and says off. A 1 here would mean the kind 0 layer k0
    // had been placed above it.
    EXPECT_EQ(BitLayers_TestBit(store, 2), 0);
}

TEST_F(BitLayersTest, FullStoreAndClear)
{
    // Identical layers are not merged: each takes one of the three places.
    for (int i = 0; i < 3; i++) EXPECT_GT(Push(3, 1, 0), 0);
    EXPECT_EQ(Push(3, 1, 0), -100 - BITLAYERS_ERR_FULL);
    EXPECT_EQ(BitLayers_TestBit(store, 3), 1);
    BitLayers_ClearLayers(store);
    EXPECT_EQ(BitLayers_GetLayerCount(store), 0);
    EXPECT_EQ(BitLayers_TestBit(store, 3), 0);
    // The store was just emptied, so this refusal is about kind 7 and not about room, though both
    // give the same code.
    EXPECT_EQ(Push(3, 1, 7), -100 - BITLAYERS_ERR_FULL);
}

TEST(BitLayersCreate, RefusesBadSizesAndCountsLiveStores)
{
    TestEngine_Start();
    BitLayers_ModuleStart();
    // A non-null start value proves that a refused Create writes null. The pointer is never
    // dereferenced.
    BitLayers *s = reinterpret_cast<BitLayers *>(1);
    EXPECT_EQ(BitLayers_Create(-1, 8, &s), 1);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(BitLayers_Create(2, 0, &s), 1);
    EXPECT_EQ(BitLayers_Create(2, -5, &s), 1);
    EXPECT_EQ(BitLayers_GetLiveCount(), 0);
    BitLayers *a = nullptr, *b = nullptr;
    // A limit of 0 layers is valid and gives a store with a base only, unlike a bit count of 0.
    ASSERT_EQ(BitLayers_Create(0, 1, &a), 0);
    ASSERT_EQ(BitLayers_Create(5, 800, &b), 0);
    EXPECT_EQ(BitLayers_GetLiveCount(), 2);
    BitLayers_Destroy(&a);
    BitLayers_Destroy(&b);
    EXPECT_EQ(BitLayers_GetLiveCount(), 0);
    BitLayers_ModuleStop();
    TestEngine_Stop();
}

class ManFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start must succeed before ActionUpdate_Init, which loads the flags into the store.
        ASSERT_EQ(ManFlags_Start(), 0);
        ActionUpdate_Init();
    }
    void TearDown() override { ManFlags_Stop(); }
    // As a fixture member the scene is built before SetUp and destroyed after TearDown, so it
    // outlives the flag module's use.
    ActionScene scene;
};

TEST_F(ManFlagsTest, LoadedFlagsTestOnAcrossTheStore)
{
    EXPECT_EQ(ManFlags_IsLoaded(), 1);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            EXPECT_EQ(ManFlags_Test(t, s, 0), 1);
            EXPECT_EQ(ManFlags_Test(t, s, 22), 1);
            EXPECT_EQ(ManFlags_Test(t, s, 23), 0);
            EXPECT_EQ(ManFlags_GetShadowWord(t, s), kManFlagsManWord);
        }
    EXPECT_EQ(ManFlags_TestMatch(22), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(1, 1), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(1, 2), 0);
    EXPECT_EQ(ManFlags_TestEffective(1, 10, 9), 1);
}

TEST_F(ManFlagsTest, SetTouchesOnlyItsOwnBit)
{
    ManFlags_Set(0, 10, 9, 0);
    EXPECT_EQ(ManFlags_Test(0, 10, 9), 0);
    // 1/0 and 0/9 are the men after and before 0/10 in team and slot order, the ones a wrong row
    // offset would hit.
    EXPECT_EQ(ManFlags_Test(1, 0, 9), 1);
    EXPECT_EQ(ManFlags_Test(0, 9, 9), 1);
    // Out-of-range team, slot or flag numbers change nothing.
    struct Case { int team, slot, flag; } bad[] = {{2, 0, 9}, {-1, 0, 9}, {0, 11, 9}, {0, -1, 9}, {0, 0, 32}, {0, 0, -1}, {1, 11, 0}};
    // Each argument needs its own range check: with an index of team * 11 + slot, team 0 slot 11
    // would land on team 1 slot 0.
    for (const Case &c : bad) {
        ManFlags_Set(c.team, c.slot, c.flag, 0);
        EXPECT_EQ(ManFlags_Test(c.team, c.slot, c.flag), 0);
    }
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++)
            EXPECT_EQ(ManFlags_GetShadowWord(t, s), (t == 0 && s == 10) ? (kManFlagsManWord & ~(1u << 9)) : kManFlagsManWord);
    EXPECT_EQ(ManFlags_TestMatch(9), 1);
    ManFlags_SetMatch(40, 0);
    ManFlags_SetTeamRow(0, 2, 0);
    EXPECT_EQ(ManFlags_TestTeamRow(0, 0), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(1, 0), 1);
    // Flag 25 changes the shadow word only: it never exists in the store.
    ManFlags_Set(1, 3, 25, 1);
    EXPECT_EQ(ManFlags_GetShadowWord(1, 3), kManFlagsManWord | (1u << 25));
    EXPECT_EQ(ManFlags_Test(1, 3, 25), 0);
    ManFlags_SetForTeam(1, 17, 0);
    for (int s = 0; s < 11; s++) EXPECT_EQ(ManFlags_Test(1, s, 17), 0);
    EXPECT_EQ(ManFlags_Test(0, 4, 17), 1);
    ManFlags_SetForAll(17, 1);
    EXPECT_EQ(ManFlags_Test(1, 4, 17), 1);
}

TEST_F(ManFlagsTest, SetPieceLayerSwitchesFlagsOffAndBack)
{
    ManFlags_BeginLayer();
    // Turns the whole match row off first; the bits switched on afterwards would be lost if the
    // order were swapped.
    ManFlags_LayerSetFlags(MANFLAGS_ROW_MATCH, 0, 0, 0);
    ManFlags_LayerSetBit(MANFLAGS_ROW_MATCH, 12, 1, 0, 0);
    ManFlags_LayerSetBit(MANFLAGS_ROW_MATCH, 22, 1, 0, 0);
    ManFlags_LayerSetFlags(MANFLAGS_ROW_TEAM, 0, 0, 0);
    ManFlags_LayerSetFlags(MANFLAGS_ROW_TEAM, 0, 1, 0);
    int start = ManFlags_CommitLayer(1);
    ASSERT_GT(start, 0);
    EXPECT_EQ(ManFlags_Test(0, 3, 9), 1);
    // The man's own flag 9 is still on, but the effective test also needs the match row, where the
    // layer holds 9 off.
    EXPECT_EQ(ManFlags_TestEffective(0, 3, 9), 0);
    EXPECT_EQ(ManFlags_TestEffective(0, 3, 12), 1);
    EXPECT_EQ(ManFlags_TestEffective(1, 7, 22), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(0, 0), 0);
    EXPECT_EQ(ManFlags_TestTeamRow(1, 1), 0);
    // The kick's layer: flag 16 off for the target man only.
    ManFlags_BeginLayer();
    ManFlags_LayerSetBit(MANFLAGS_ROW_MAN, 16, 0, 1, 4);
    int kick = ManFlags_CommitLayer(0);
    ASSERT_GT(kick, 0);
    EXPECT_EQ(ManFlags_Test(1, 4, 16), 0);
    EXPECT_EQ(ManFlags_Test(1, 5, 16), 1);
    // A commit uses up the pending layer, so a second one pushes nothing and returns 0 instead of
    // an id.
    EXPECT_EQ(ManFlags_CommitLayer(0), 0); // nothing pending
    EXPECT_EQ(ManFlags_GetLayerCount(), 2);
    EXPECT_EQ(ManFlags_RemoveLayer(start), 0);
    EXPECT_EQ(ManFlags_TestEffective(0, 3, 9), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(0, 0), 1);
    EXPECT_EQ(ManFlags_RemoveLayer(start), BITLAYERS_ERR_NO_LAYER);
    EXPECT_EQ(ManFlags_RemoveLayer(kick), 0);
    EXPECT_EQ(ManFlags_Test(1, 4, 16), 1);
}

TEST_F(ManFlagsTest, SixthLayerIsRefused)
{
    for (int i = 0; i < 5; i++) {
        ManFlags_BeginLayer();
        ManFlags_LayerSetBit(MANFLAGS_ROW_MAN, 1, 0, 0, 0);
        EXPECT_GT(ManFlags_CommitLayer(0), 0);
    }
    ManFlags_BeginLayer();
    ManFlags_LayerSetBit(MANFLAGS_ROW_MAN, 1, 0, 0, 0);
    // A full store also yields 0, so a caller must treat 0 as having no layer to remove later.
    EXPECT_EQ(ManFlags_CommitLayer(0), 0);
    EXPECT_EQ(ManFlags_GetLayerCount(), 5);
    ActionUpdate_Init(); // a new load clears every layer
    EXPECT_EQ(ManFlags_GetLayerCount(), 0);
    EXPECT_EQ(ManFlags_Test(0, 0, 1), 1);
}

TEST_F(ManFlagsTest, AutoTackleOffForHumanManWithoutTarget)
{
    EXPECT_EQ(ManFlags_TestEffective(0, 5, 3), 1);
    ActiveMan_SetSlots(0, 1, 1);
    ActiveMan_Assign(0, 0, 5);
    // Flag 3 is masked only for the man a human slot drives; his other flags and his team-mates
    // keep theirs.
    EXPECT_EQ(ManFlags_TestEffective(0, 5, 3), 0);
    EXPECT_EQ(ManFlags_TestEffective(0, 5, 9), 1);
    EXPECT_EQ(ManFlags_TestEffective(0, 6, 3), 1);
    ActiveMan_SetSlots(0, 1, 0); // the computer drives the slot
    EXPECT_EQ(ManFlags_TestEffective(0, 5, 3), 1);
    // The fixture makes no ActiveMan call of its own, so the test clears the slot it set up.
    ActiveMan_Init();
}

TEST_F(ManFlagsTest, StoppedFlagsTestOff)
{
    ManFlags_Stop();
    EXPECT_EQ(ManFlags_Test(0, 0, 0), 0);
    EXPECT_EQ(ManFlags_GetShadowWord(0, 0), 0u);
    ManFlags_Set(0, 0, 0, 1);
    EXPECT_EQ(ManFlags_CommitLayer(0), 0);
    // TearDown stops the module again, so it is brought back up first.
    ASSERT_EQ(ManFlags_Start(), 0);
    ManFlags_Load();
}

} // namespace
