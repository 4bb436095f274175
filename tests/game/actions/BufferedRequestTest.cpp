// Buffered button requests: stored per pad slot with the bar power, armed and
// freed only for the man and code they hold.
#include "game/actions/ActionRequest.h"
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
