#include "tests/game/world/fx/FxFixture.h"


namespace {

class FxEditorTest : public FxFixture {
protected:
    int32_t sw = 0;
    int16_t sh = 10;
    int32_t in1 = 5, in5 = 50;
    float fl = 1.0f;

    void SetUp() override
    {
        FxFixture::SetUp();
        FxEditor_Init();
    }
    void TearDown() override
    {
        FxEditor_DeInit();
        FxFixture::TearDown();
    }
    void Input(std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        FxEditorInput in;
        memset(&in, 0, sizeof(in));
        for (int slot : pressed) in.pressed[slot] = 1, in.held[slot] = 1;
        for (int slot : held) in.held[slot] = 1;
        FxEditor_HandleInputRecord(&in);
    }
    // A page "P" with one item of each kind, shown and open on the items.
    void BuildAndOpen()
    {
        uint8_t p = FxEditor_AddPage("P");
        FxEditor_AddSwitch(p, "switch", &sw);
        FxEditor_AddShort(p, "short", &sh, 12, 8, 1);
        FxEditor_AddInt(p, "int5", &in5, 60, 40, 5);
        FxEditor_AddFloat(p, "float", &fl, 1.25f, 0.5f, 0.1f);
        FxEditor_Toggle();
        Input({FXEDITOR_SLOT_SELECT}); // page open
        Input({FXEDITOR_SLOT_SELECT}); // section open, item 0 highlighted
    }
    void EditItem(int index)
    {
        for (int i = 0; i < index; i++) Input({FXEDITOR_SLOT_DOWN});
        Input({FXEDITOR_SLOT_SELECT});
    }
};

TEST_F(FxEditorTest, FullTablesDropTheAdditionInsteadOfFilingItElsewhere)
{
    for (int i = 0; i < FXEDITOR_MAX_PAGES; i++) EXPECT_EQ(FxEditor_AddPage(("p" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(FxEditor_AddPage("ninth"), FXEDITOR_NONE);
    int32_t v = 0;
    EXPECT_EQ(FxEditor_AddSwitch(FXEDITOR_NONE, "lost", &v), FXEDITOR_NONE);
    EXPECT_EQ(FxEditor_GetPage(0)->sections[0].itemCount, 0);
    for (int i = 1; i < FXEDITOR_MAX_SECTIONS; i++) EXPECT_EQ(FxEditor_AddSection(1, "s"), i);
    EXPECT_EQ(FxEditor_AddSection(1, "extra"), FXEDITOR_NONE);
    for (int i = 0; i < FXEDITOR_MAX_ITEMS; i++) EXPECT_EQ(FxEditor_AddSwitch(2, "i", &v), i);
    EXPECT_EQ(FxEditor_AddSwitch(2, "extra", &v), FXEDITOR_NONE);
    EXPECT_EQ(FxEditor_GetPage(2)->sections[0].itemCount, FXEDITOR_MAX_ITEMS);
    // Long names are cut to 31 characters.
    FxEditor_AddSwitch(3, "0123456789012345678901234567890123456789", &v);
    EXPECT_EQ(strlen(FxEditor_GetPage(3)->sections[0].items[0].label), 31u);
    EXPECT_EQ(FxEditor_GetPage(0)->state, FXEDITOR_HIGHLIGHTED);
}

TEST_F(FxEditorTest, CursorWrapsOnEveryLevel)
{
    FxEditor_AddPage("A");
    FxEditor_Toggle();
    Input({FXEDITOR_SLOT_DOWN});
    int page = -1;
    FxEditor_GetCursor(&page, nullptr, nullptr);
    EXPECT_EQ(page, 0); // one page: nowhere to go
    FxEditor_AddPage("B");
    FxEditor_AddPage("C");
    Input({FXEDITOR_SLOT_UP});
    FxEditor_GetCursor(&page, nullptr, nullptr);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(FxEditor_GetPage(2)->state, FXEDITOR_HIGHLIGHTED);
    EXPECT_EQ(FxEditor_GetPage(0)->state, FXEDITOR_PLAIN);
    Input({FXEDITOR_SLOT_DOWN});
    FxEditor_GetCursor(&page, nullptr, nullptr);
    EXPECT_EQ(page, 0);
    Input({FXEDITOR_SLOT_UP, FXEDITOR_SLOT_DOWN}); // up wins
    FxEditor_GetCursor(&page, nullptr, nullptr);
    EXPECT_EQ(page, 2);
}

TEST_F(FxEditorTest, ValuesChangeByKindStepAndPressWithinTheirLimits)
{
    BuildAndOpen();
    // Switch: each press flips it, the held state alone does nothing.
    EditItem(0);
    Input({FXEDITOR_SLOT_INCREASE});
    EXPECT_EQ(sw, 1);
    Input({}, {FXEDITOR_SLOT_INCREASE});
    EXPECT_EQ(sw, 1);
    Input({FXEDITOR_SLOT_DECREASE});
    EXPECT_EQ(sw, 0);
    Input({FXEDITOR_SLOT_BACK}); // item back to highlighted
    // 16-bit step 1: once per press, clamped at max.
    EditItem(1);
    for (int i = 0; i < 5; i++) Input({}, {FXEDITOR_SLOT_INCREASE});
    EXPECT_EQ(sh, 10);
    for (int i = 0; i < 5; i++) Input({FXEDITOR_SLOT_INCREASE});
    EXPECT_EQ(sh, 12);
    Input({FXEDITOR_SLOT_BACK});
    // 32-bit step 5: every frame held, clamped at min.
    EditItem(1);
    for (int i = 0; i < 5; i++) Input({}, {FXEDITOR_SLOT_DECREASE});
    EXPECT_EQ(in5, 40);
    Input({}, {FXEDITOR_SLOT_DECREASE, FXEDITOR_SLOT_INCREASE}); // decrease wins
    EXPECT_EQ(in5, 40);
    Input({FXEDITOR_SLOT_BACK});
    // Float: every frame held, set to max once past it.
    EditItem(1);
    Input({}, {FXEDITOR_SLOT_INCREASE});
    EXPECT_FLOAT_EQ(fl, 1.1f);
    for (int i = 0; i < 3; i++) Input({}, {FXEDITOR_SLOT_INCREASE});
    EXPECT_FLOAT_EQ(fl, 1.25f);
}

TEST_F(FxEditorTest, BackStepsOutOneLevelAtATime)
{
    BuildAndOpen();
    EditItem(0);
    const FxEditorPage *p = FxEditor_GetPage(0);
    EXPECT_EQ(p->sections[0].items[0].state, FXEDITOR_OPEN);
    Input({FXEDITOR_SLOT_BACK});
    EXPECT_EQ(p->sections[0].items[0].state, FXEDITOR_HIGHLIGHTED);
    Input({FXEDITOR_SLOT_BACK});
    EXPECT_EQ(p->sections[0].state, FXEDITOR_HIGHLIGHTED);
    EXPECT_EQ(p->sections[0].items[0].state, FXEDITOR_PLAIN);
    Input({FXEDITOR_SLOT_BACK});
    EXPECT_EQ(p->state, FXEDITOR_HIGHLIGHTED);
    Input({FXEDITOR_SLOT_BACK}); // a highlighted page does not react
    EXPECT_EQ(p->state, FXEDITOR_HIGHLIGHTED);
    EXPECT_EQ(FxEditor_IsActive(), 1);
}

TEST_F(FxEditorTest, HiddenEditorIgnoresInputAndDrawsNothing)
{
    uint8_t p = FxEditor_AddPage("P");
    FxEditor_AddSwitch(p, "switch", &sw);
    Input({FXEDITOR_SLOT_SELECT});
    EXPECT_EQ(FxEditor_GetPage(0)->state, FXEDITOR_HIGHLIGHTED);
    Clear();
    FxEditor_Render();
    EXPECT_EQ(Count("Draw"), 0);
}

TEST_F(FxEditorTest, TheDebugMenuButtonShowsTheEditor)
{
    const char(*texts)[64] = DebugMenu_GetTexts(FXEDITOR_DEBUG_BANK);
    int item = -1;
    for (int i = 0; i < DEBUGMENU_ITEMS_PER_BANK; i++) {
        int32_t id = FXEDITOR_DEBUG_BANK * DEBUGMENU_ITEMS_PER_BANK + i;
        if (strcmp(texts[i], "Toggle Special Effects Editor") == 0 && DebugMenu_IsItemInUse(id)) item = id;
    }
    ASSERT_GE(item, 0);
    EXPECT_EQ(DebugMenu_RunAction(item, FXEDITOR_DEBUG_BUTTON), 1);
    EXPECT_EQ(FxEditor_IsActive(), 1);
    FxEditor_DeInit();
    EXPECT_EQ(FxEditor_IsActive(), 0);
    EXPECT_FALSE(DebugMenu_IsItemInUse(item));
}

TEST_F(FxEditorTest, ShownEditorDrawsRowsAndAValueBarWhileEditing)
{
    BuildAndOpen();
    Clear();
    FxEditor_Render();
    int plain = Count("Draw");
    EXPECT_GT(plain, 0); // connector lines at least
    EditItem(3); // the float: its value bar adds six lines
    Clear();
    FxEditor_Render();
    EXPECT_GT(Count("Draw"), plain);
}

// The pads reach the editor through the hook the game installs, once a frame
// from the effect update while the editor is shown.
FxEditorInput g_scripted;
int ScriptedInput(FxEditorInput *out)
{
    *out = g_scripted;
    return 0;
}

TEST_F(FxEditorTest, TheEffectUpdateFeedsThePadsToTheShownEditor)
{
    FxEditor_DeInit();
    const FxEditorHooks hooks = {nullptr, ScriptedInput};
    FxEditor_SetHooks(&hooks);
    FxMain_Init();
    memset(&g_scripted, 0, sizeof(g_scripted));
    g_scripted.pressed[FXEDITOR_SLOT_SELECT] = 1;
    FxMain_Update(); // hidden: nothing happens
    EXPECT_EQ(FxEditor_GetPage(0)->state, FXEDITOR_HIGHLIGHTED);
    FxEditor_Toggle();
    FxMain_Update(); // page "Main" opens
    FxMain_Update(); // its section opens on "Use fast random nums"
    FxMain_Update(); // editing it
    memset(&g_scripted, 0, sizeof(g_scripted));
    g_scripted.pressed[FXEDITOR_SLOT_DECREASE] = g_scripted.held[FXEDITOR_SLOT_DECREASE] = 1;
    EXPECT_EQ(FxManager_GetTuning()->useFastRandom, 1); // switched on by the layer
    FxMain_Update();
    EXPECT_EQ(FxManager_GetTuning()->useFastRandom, 0);
    FxMain_DeInit();
    FxEditor_SetHooks(nullptr);
}

} // namespace
