// Buffered button requests: stored per pad slot with the bar power, armed and
// freed only for the man and code they hold.
#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/actions/Situation.h"
#include "game/control/ActiveMan.h"
#include "game/control/PowerBar.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

class BufferedRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ActiveMan_Init();
        ActiveMan_SetSlots(0, 2, 2);
        ActiveMan_Assign(0, 0, 7);
        ActiveMan_Assign(0, 1, 3);
        PowerBar_Init();
        ActionRequest_Init();
    }
    void TearDown() override
    {
        ActionRequest_BufferReset();
        ActiveMan_Init();
    }
    ActionScene scene;
};

TEST_F(BufferedRequestTest, StoreArmAndExecute)
{
    EXPECT_EQ(ActionRequest_HasBuffered(), 0);
    PowerBar_SetPower(0, 0.25f);
    ActionRequest_StoreBuffered(0, 7, 0, 1);
    const BufferedRequest *r = ActionRequest_GetBuffered(0, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->state, 1);
    EXPECT_EQ(r->code, 1);
    EXPECT_FLOAT_EQ(r->power, 0.25f);
    EXPECT_EQ(ActionRequest_HasBuffered(), 1);
    // Another code, or a man whose pad slot record is not his, arms nothing.
    ActionRequest_ArmCode(8, 0, 7);
    ActionRequest_ArmCode(1, 0, 3);
    ActionRequest_ArmCode(1, 0, 5);
    EXPECT_EQ(r->state, 1);
    ActionRequest_ArmBuffered(17, 0, 7); // play option 17 is code 1
    EXPECT_EQ(r->state, 2);
    ActionRequest_OnExecuted(8, 0, 7);
    EXPECT_EQ(r->state, 2);
    ActionRequest_OnExecuted(1, 0, 7);
    EXPECT_EQ(r->state, 0);
    EXPECT_EQ(ActionRequest_HasBuffered(), 0);
}

TEST_F(BufferedRequestTest, ManWithoutPadSlotHasNoRecord)
{
    ActionRequest_StoreBuffered(0, 7, 0, 15);
    ActiveMan_Assign(0, 0, -1); // he is no longer the slot's active man
    ActionRequest_ArmCode(15, 0, 7);
    EXPECT_EQ(ActionRequest_GetBuffered(0, 0)->state, 1);
    EXPECT_EQ(ActionRequest_GetBuffered(0, 4), nullptr);
    EXPECT_EQ(ActionRequest_GetBuffered(2, 0), nullptr);
    ActionRequest_StoreBuffered(0, 7, 4, 15); // outside the table: ignored
    ActionRequest_StoreBuffered(-1, 7, 0, 15);
    ActionRequest_BufferReset();
    EXPECT_EQ(ActionRequest_HasBuffered(), 0);
    ActionRequest_Init();
    EXPECT_EQ(ActionRequest_GetBuffered(0, 0)->state, 0);
}

} // namespace

namespace {

class ChargedPostTest : public BufferedRequestTest {};

TEST_F(ChargedPostTest, ChargesTheBarThenPosts)
{
    Footballer *f = ActionScene::Man(0, 7);
    SituationRecord s{};
    s.canAct = 1;
    s.inPlay = 1;
    s.hasBall = 1;
    BufferedRequest r{0, 7, 2, 13, 0.0f};
    ASSERT_EQ(ActionRequest_PostCharged(f, &s, &r, 11, 13), 1);
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    EXPECT_EQ(PowerBar_GetButton(0), 5);
    EXPECT_EQ(PowerBar_GetKickVariant(0), 1);
    EXPECT_FLOAT_EQ(PowerBar_GetPower(0), 0.5f);
    EXPECT_EQ(ManAction_IsRequestPending(f), 1);
    EXPECT_EQ(ManAction_GetRequestCode(f), 13);

    // Code 15 charges with button 7, no variant, the record's power.
    ManAction_ClearPending(f);
    r.power = 0.3f;
    ASSERT_EQ(ActionRequest_PostCharged(f, &s, &r, 11, 15), 1);
    EXPECT_EQ(PowerBar_GetButton(0), 7);
    EXPECT_EQ(PowerBar_GetKickVariant(0), 0);
    EXPECT_FLOAT_EQ(PowerBar_GetPower(0), 0.3f);
    EXPECT_EQ(ManAction_GetRequestCode(f), 15);
}

TEST_F(ChargedPostTest, NothingWhenTheSituationCannotCharge)
{
    Footballer *f = ActionScene::Man(0, 7);
    SituationRecord s{};
    s.canAct = 1;
    s.inPlay = 1;
    s.hasBall = 1;
    s.ballHigh = 1; // a high ball cannot be charged for
    BufferedRequest r{0, 7, 2, 8, 0.4f};
    EXPECT_EQ(ActionRequest_PostCharged(f, &s, &r, 11, 8), 0);
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
    // Charged, but the class asked for is not met: the bar runs, nothing posted.
    s.ballHigh = 0;
    EXPECT_EQ(ActionRequest_PostCharged(f, &s, &r, 17, 8), 0);
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
}

} // namespace

namespace {

TEST_F(BufferedRequestTest, ConversionWhileReceivingAndBack)
{
    SituationRecord receiving{};
    EXPECT_EQ(ActionRequest_ConvertCode(&receiving, 1, 0, 7), 41);
    SituationRecord holding{};
    holding.hasBall = 1;
    EXPECT_EQ(ActionRequest_ConvertCode(&holding, 41, 0, 7), 1);
    EXPECT_EQ(ActionRequest_ConvertCode(&holding, 1, 0, 7), 1);
    // No partner: a class 0 or 5 code arms the man's buffered record.
    ActionRequest_StoreBuffered(0, 7, 0, 89);
    EXPECT_EQ(ActionRequest_ConvertCode(&holding, 89, 0, 7), 89);
    EXPECT_EQ(ActionRequest_GetBuffered(0, 0)->state, 2);
    ActionRequest_StoreBuffered(0, 3, 1, 52);
    EXPECT_EQ(ActionRequest_ConvertCode(&holding, 52, 0, 3), 52);
    EXPECT_EQ(ActionRequest_GetBuffered(0, 1)->state, 1);
}

} // namespace
