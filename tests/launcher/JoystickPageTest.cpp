// The joystick page over scripted pads: capture, presets, the incomplete
// question, the action-mapping dialog and the mapping text file.
#include "launcher/ActionMappingDialog.h"
#include "launcher/JoystickPage.h"
#include "tests/launcher/PadFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The preset cases expect this product to match no row, so its defaults depend on the button count
// alone.
constexpr const char *kPlain = "{56781234-0000-0000-0000-504944564944}";

// Each test gets its own page object. The page works on an index into the pad list, while the
// scripted input calls take `slot`, the number AddPad returned. The two differ as soon as a pad is
// left out of the list.
class JoystickPageTest : public PadFixture {
protected:
    std::unique_ptr<JoystickPage> page = std::make_unique<JoystickPage>();
    int slot = -1;

    // Lists the pads and opens the page on listed pad 0 with a store record.
    void Open()
    {
        // A failed ASSERT leaves only this helper and not the test that called it, so later
        // failures in a test may start here.
        ASSERT_EQ(Pads_Enumerate(), INPUT_OK);
        JoystickPage_Prepare(page.get(), 0);
        // The record is filed under the guid that Prepare gives the page, so it has to be added
        // after Prepare. It comes before Init so that the page finds a record to load.
        ASSERT_TRUE(Settings_AddController(&page->instanceGuid));
        JoystickPage_Init(page.get());
    }
    // Gives the values in field order: six button actions first, then the two goalkeeper axes.
    std::vector<int32_t> Values() const
    {
        std::vector<int32_t> v;
        for (const ButtonAssignField &f : page->fields)
            v.push_back(f.value);
        return v;
    }
    // Needs at least JOYSTICKPAGE_FIELDS values, as a shorter vector would be read past its end.
    // The values go in through the field's own setter and not by a direct write.
    void SetValues(std::vector<int32_t> values)
    {
        for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
            ButtonAssignField_SetValue(&page->fields[f], values[(size_t)f]);
    }
};

TEST_F(JoystickPageTest, PadsOfTwoButtonsOrFewerAreNotListed)
{
    AddPad("Two", 2);
    AddPad("Three", 3);
    AddPad("Many", 32, {0, 1, 3, 6});
    ASSERT_EQ(Pads_Enumerate(), INPUT_OK);
    ASSERT_EQ(Pads_Count(), 2);
    // The two-button pad takes no place in the list: "Three" was added second but is listed pad 0,
    // and "Many" is listed pad 1.
    EXPECT_STREQ(Pads_GetInfo(0)->name, "Three");
    EXPECT_EQ(Pads_GetInfo(1)->buttonCount, 32);
    // "Many" was given axes 0, 1, 3 and 6. Axis 3 is reported as RX and 6 as the slider, and the
    // gap at 2 means there is no Z.
    EXPECT_EQ(Pads_HasAxis(1, PADS_AXIS_RX), 1);
    EXPECT_EQ(Pads_HasAxis(1, PADS_AXIS_SLIDER), 1);
    EXPECT_EQ(Pads_HasAxis(1, PADS_AXIS_Z), 0);
    Pads_Release();
    EXPECT_EQ(Pads_Count(), 0);
    EXPECT_EQ(Pads_IsEnumerated(), 0);
    // The list was released just above, yet the count is 2 again, so this call has to enumerate
    // for itself. The two-button pad is left out here as well.
    EXPECT_EQ(Pads_CountAndRelease(), 2);
}

TEST_F(JoystickPageTest, OpeningShowsTheStoredMapAndTitle)
{
    slot = AddPad("Pad", 10, {0, 1, 3});
    Open();
    // The title counts players from 1, so listed pad 0 is player 1.
    EXPECT_STREQ(page->title, "Pad ( STR_PC_PLAYER 1 )");
    EXPECT_STREQ(page->actionNames[JOYSTICK_ACTION_KEEPER_V], "GOALKEEPER V");
    EXPECT_EQ(page->timerRunning, 1);
    // The list is packed: axes 0, 1 and 3 fill entries 0 to 2 with no gap for the absent axis 2,
    // and -1 marks the end.
    EXPECT_EQ(page->axisList[0], PADS_AXIS_X);
    EXPECT_EQ(page->axisList[2], PADS_AXIS_RX);
    EXPECT_EQ(page->axisList[3], -1);
    Settings_SetPadMapEntry(&page->instanceGuid, 1, 4);
    Settings_SetVibration(&page->instanceGuid, 1);
    // Init has already filled the fields, so a change made in the store shows only after the map
    // is loaded again.
    JoystickPage_LoadMap(page.get(), &page->instanceGuid);
    EXPECT_EQ(page->fields[1].value, 4);
    EXPECT_STREQ(page->fields[1].text, "STR_PC_ASSIGNEDBUTTON 4");
    EXPECT_STREQ(page->fields[0].text, "STR_PC_UNASSIGNED"); // a new record holds -1
    EXPECT_EQ(page->vibrationChecked, 1);
}

TEST_F(JoystickPageTest, APressedButtonMovesToTheArmedField)
{
    slot = AddPad("Pad", 10);
    Open();
    // Button 3 starts out on field 2, so capturing it for field 0 has to take it away from there.
    SetValues({0, 1, 3, -1, -1, -1, -1, -1});
    JoystickPage_Tick(page.get()); // the rest position
    // Gaining the focus arms the field and replaces its text with the prompt; the value underneath
    // stays until a button is captured.
    JoystickPage_SetFocus(page.get(), 0, 1);
    EXPECT_STREQ(page->fields[0].text, "STR_PC_PRESSBUTTON");
    InputScripted_SetPadButton(slot, 3, 1);
    JoystickPage_Tick(page.get());
    EXPECT_EQ(page->fields[0].value, 3);
    EXPECT_STREQ(page->fields[0].text, "STR_PC_ASSIGNEDBUTTON 3");
    // A button belongs to one field at a time, so the former holder drops to -1 and shows itself
    // as unassigned.
    EXPECT_EQ(page->fields[2].value, -1);
    EXPECT_STREQ(page->fields[2].text, "STR_PC_UNASSIGNED");
    // Losing the focus disarms the field, and the captured button's text stays.
    JoystickPage_SetFocus(page.get(), 0, 0);
    EXPECT_STREQ(page->fields[0].text, "STR_PC_ASSIGNEDBUTTON 3");
    EXPECT_EQ(page->fields[0].armed, 0);
}

TEST_F(JoystickPageTest, ButtonsPastThirtyTwoAreNotRead)
{
    slot = AddPad("Big", 40);
    Open();
    SetValues({0, 1, 2, 3, 4, 5, 6, 7});
    JoystickPage_Tick(page.get());
    JoystickPage_SetFocus(page.get(), 1, 1);
    // Button 35 is beyond the 32 that are read, so field 1 keeps its 1. Were the number wrapped at
    // 32, it would show up as button 3.
    InputScripted_SetPadButton(slot, 35, 1);
    JoystickPage_Tick(page.get());
    EXPECT_EQ(page->fields[1].value, 1);
    // 31 is the highest button that can be captured. Button 35 is still held down here and does
    // not get in the way.
    InputScripted_SetPadButton(slot, 31, 1);
    JoystickPage_Tick(page.get());
    EXPECT_EQ(page->fields[1].value, 31);
}

TEST_F(JoystickPageTest, AxisMovesGiveSixPlusButtonsPlusTheAxis)
{
    slot = AddPad("Pad", 10, {INPUT_AXIS_X, INPUT_AXIS_Y, INPUT_AXIS_RX});
    // The axes are centred before the first tick, because that tick's readings become the rest
    // position that later moves are measured from.
    for (int a : {INPUT_AXIS_X, INPUT_AXIS_Y, INPUT_AXIS_RX})
        InputScripted_SetPadAxis(slot, a, 128);
    Open();
    SetValues({0, 1, 2, 3, 4, 5, -1, -1});
    JoystickPage_Tick(page.get()); // takes the rest position
    JoystickPage_SetFocus(page.get(), 6, 1);
    // The move has to be greater than the threshold: exactly the threshold leaves the field at -1,
    // and one step more captures.
    InputScripted_SetPadAxis(slot, INPUT_AXIS_RX, 128 + JOYSTICKPAGE_AXIS_THRESHOLD);
    JoystickPage_Tick(page.get());
    EXPECT_EQ(page->fields[6].value, -1) << "a move of the threshold itself is no capture";
    InputScripted_SetPadAxis(slot, INPUT_AXIS_RX, 128 + JOYSTICKPAGE_AXIS_THRESHOLD + 1);
    JoystickPage_Tick(page.get());
    // The code is 6 + 10 buttons + axis 3 = 19. It uses the axis number, as RX's place in the
    // packed list is 2 and would give 18.
    EXPECT_EQ(page->fields[6].value, 19);
    // A captured axis is usually still held over. The capture therefore asks for a new reference,
    // and the next tick takes it and clears the request; against the old one, RX would count as
    // moved again.
    EXPECT_EQ(Pads_GetReferenceRequested(), 1);
    JoystickPage_Tick(page.get()); // the new rest position
    EXPECT_EQ(Pads_GetReferenceRequested(), 0);
    JoystickPage_SetFocus(page.get(), 6, 0);

    // Two axes at once: the later one of the list wins; the code moves fields.
    JoystickPage_SetFocus(page.get(), 7, 1);
    InputScripted_SetPadAxis(slot, INPUT_AXIS_X, 0);
    // RX now rests at 128 + threshold + 1, so letting it return to 128 is a move of threshold + 1
    // and counts. X moves too and would give 6 + 10 + 0 = 16, but the result is RX's 19.
    InputScripted_SetPadAxis(slot, INPUT_AXIS_RX, 128);
    JoystickPage_Tick(page.get());
    EXPECT_EQ(page->fields[7].value, 19);
    EXPECT_EQ(page->fields[6].value, -1);
}

TEST_F(JoystickPageTest, PresetsAndUnknownPads)
{
    struct Case {
        const char *product;
        int32_t buttons;
        int forceFeedback;
        std::vector<int32_t> fields;
        int checked;
    };
    // Products with a preset row take their fields from it. The others are numbered from button 0
    // up, and what the pad has no button for stays at -1: 7 buttons fill fields 0 to 6. With 10
    // buttons the first six fields hold 0 to 5 and the last two hold 0 and 1.
    const Case cases[] = {
        // Row 5: vibration 0, so the box stays as it was.
        {"{028E045E-0000-0000-0000-504944564944}", 10, 1, {0, 2, 5, 3, 4, 6, 19, 20}, 0},
        {"{C211046D-0000-0000-0000-504944564944}", 12, 1, {0, 3, 7, 5, 6, 2, 22, 23}, 1},
        // Without force feedback the row's vibration is not looked at.
        {"{C211046D-0000-0000-0000-504944564944}", 12, 0, {0, 3, 7, 5, 6, 2, 22, 23}, 0},
        // Row 14 is spelt in lower case: it never matches.
        {"{C216046D-0000-0000-0000-504944564944}", 4, 0, {0, 1, 2, 3, -1, -1, -1, -1}, 0},
        {kPlain, 4, 0, {0, 1, 2, 3, -1, -1, -1, -1}, 0},
        {kPlain, 7, 0, {0, 1, 2, 3, 4, 5, 6, -1}, 0},
        {kPlain, 10, 0, {0, 1, 2, 3, 4, 5, 0, 1}, 0},
    };
    for (const Case &c : cases) {
        // Scripted pads and the pad list outlive a case, so both are emptied; otherwise listed pad
        // 0 could still be the previous case's pad.
        InputScripted_Reset();
        Pads_Release();
        slot = AddPad("Pad", c.buttons, {0, 1}, c.product, c.forceFeedback);
        page = std::make_unique<JoystickPage>();
        Open();
        // Cleared after opening, so that a checked box can only come from ApplyDefaults.
        page->vibrationChecked = 0;
        JoystickPage_ApplyDefaults(page.get());
        EXPECT_EQ(Values(), c.fields) << c.product << " " << c.buttons;
        EXPECT_EQ(page->vibrationChecked, c.checked) << c.product;
    }
    // An unknown pad of 8 buttons or more names its callouts.
    char text[300];
    // Reads the page the loop left behind, the ten-button case, so that case has to stay last in
    // the table.
    ASSERT_EQ(DeviceImage_GetCalloutText(&page->image, InputDevice_ObjectId(INPUT_OBJECT_BUTTON, 1), text, 300),
              DEVICEIMAGE_OK);
    EXPECT_STREQ(text, "KICK");
    ASSERT_EQ(DeviceImage_GetCalloutText(&page->image, InputDevice_ObjectId(INPUT_OBJECT_ABSOLUTE_AXIS, 1), text, 300),
              DEVICEIMAGE_OK);
    EXPECT_STREQ(text, "GOALKEEPER V");
}

TEST_F(JoystickPageTest, OpeningAfterASettingsResetAppliesThePreset)
{
    slot = AddPad("Pad", 10, {0, 1}, "{028E045E-0000-0000-0000-504944564944}");
    // Must be set before Open. Without it the fields would come from the new record, which holds
    // -1 throughout.
    Settings_DefaultsApplied = 1;
    Open();
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 2, 5, 3, 4, 6, 19, 20}));
}

TEST_F(JoystickPageTest, OkAsksWhenAFieldIsUnassigned)
{
    slot = AddPad("Pad", 10);
    Open();
    SetValues({0, 1, 2, 3, 4, 5, 6, -1});
    page->vibrationChecked = 1;
    PadHooks().answer = 0;
    // Answering no gives -1, which is not a dialog result. Answering yes accepts the map with its
    // gap.
    EXPECT_EQ(JoystickPage_Ok(page.get()), -1);
    ASSERT_EQ(PadHooks().questions.size(), 1u);
    EXPECT_EQ(PadHooks().questions[0], "STR_PC_PADCONF_INCOMPLETE");
    PadHooks().answer = 1;
    EXPECT_EQ(JoystickPage_Ok(page.get()), LAUNCHER_DIALOG_OK);
    SetValues({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(JoystickPage_Ok(page.get()), LAUNCHER_DIALOG_OK);
    // Still two questions after three calls: the full map was accepted without asking.
    EXPECT_EQ(PadHooks().questions.size(), 2u);
    // The map and the vibration box are written to the store by this separate call.
    JoystickPage_SaveMap(page.get(), &page->instanceGuid);
    EXPECT_EQ(Settings_GetPadMapEntry(&page->instanceGuid, 7), 7);
    EXPECT_EQ(Settings_GetVibration(&page->instanceGuid), 1);
}

TEST_F(JoystickPageTest, AnUnpluggedPadIsToldAndCapturesNothing)
{
    slot = AddPad("Pad", 10);
    ASSERT_EQ(Pads_Enumerate(), INPUT_OK);
    // Unplugged after the enumeration, so the pad is still listed and the failure comes only when
    // the page tries to use it. Open is not used, as it enumerates and opens in one go.
    InputScripted_UnplugPad(slot);
    JoystickPage_Prepare(page.get(), 0);
    JoystickPage_Init(page.get());
    // Without the timer no tick runs, so nothing can be captured.
    EXPECT_EQ(page->timerRunning, 0);
    ASSERT_EQ(PadHooks().messages.size(), 1u);
    EXPECT_EQ(PadHooks().messages[0], "Couldn't set directinput co-op level");
}

TEST_F(JoystickPageTest, TheMappingDialogGivesAFreeButtonToItsAction)
{
    slot = AddPad("Pad", 10);
    Open();
    SetValues({0, 1, 2, 3, 4, 5, 6, 7});
    // The field clicked is armed by its focus; under the dialog it is not, so
    // the page's own step cannot take the button the dialog waits for.
    JoystickPage_SetFocus(page.get(), JOYSTICK_ACTION_SPRINT, 1);
    // The hook holds this by reference, so changing it below changes the button the next dialog
    // run presses.
    int pressed = 8;
    // Takes the place of the dialog's modal loop: one tick with nothing pressed, then one that
    // sees the button. The button is released at the end, so the next run starts with none held.
    PadHooks().mapping = [&](ActionMappingDialog *d) {
        EXPECT_EQ(page->fields[JOYSTICK_ACTION_SPRINT].armed, 0);
        EXPECT_STREQ(d->feedback, "(Press button)");
        EXPECT_EQ(ActionMappingDialog_Tick(d), 0);
        InputScripted_SetPadButton(slot, pressed, 1);
        EXPECT_EQ(ActionMappingDialog_Tick(d), 1);
        InputScripted_SetPadButton(slot, pressed, 0);
        return d->result;
    };
    JoystickPage_OnCommand(page.get(), JOYSTICKPAGE_FIELD_SPRINT, 0);
    EXPECT_EQ(page->fields[JOYSTICK_ACTION_SPRINT].value, 8);
    // A button given through the dialog is shown in a different wording from one captured by the
    // armed field.
    EXPECT_STREQ(page->fields[JOYSTICK_ACTION_SPRINT].text, "Button 8");
    // A button a field already holds is not given.
    pressed = 4;
    JoystickPage_OnCommand(page.get(), JOYSTICKPAGE_FIELD_PASS, 0);
    EXPECT_EQ(page->fields[JOYSTICK_ACTION_PASS].value, 0);
    // Cancel changes nothing; other controls and codes capture nothing.
    PadHooks().mapping = [](ActionMappingDialog *) { return (int)LAUNCHER_DIALOG_CANCEL; };
    JoystickPage_OnCommand(page.get(), JOYSTICKPAGE_FIELD_BENCH, 0);
    EXPECT_EQ(page->fields[JOYSTICK_ACTION_BENCH].value, 3);
    int runs = 0;
    // Counts the runs, since a cancelled dialog changes no field and would otherwise leave no
    // trace.
    PadHooks().mapping = [&](ActionMappingDialog *) { return ++runs, (int)LAUNCHER_DIALOG_CANCEL; };
    JoystickPage_OnCommand(page.get(), 2, 0);
    JoystickPage_OnCommand(page.get(), JOYSTICKPAGE_FIELD_PASS, 0x100);
    EXPECT_EQ(runs, 0);
}

// ---- mapping text file --------------------------------------------------------------

class MappingFileTest : public JoystickPageTest {
protected:
    std::string path;
    void SetUp() override
    {
        // The base set-up goes first, before the temporary folder and the scripted pads are used.
        JoystickPageTest::SetUp();
        path = tmp.File("mapping.txt");
        slot = AddPad("Pad", 10);
        Open();
    }
    // Builds one block with CRLF line ends: a brace, the id line, one "0 -> 9 // x" line for each
    // pair, and the closing brace. Import succeeds with "x" as every label, so it goes by the
    // numbers and not by the action names.
    std::string Block(const char *guid, std::vector<std::pair<int, int>> lines, const char *id = "JID")
    {
        std::string b = std::string("{\r\n") + id + " " + guid + " (Pad)\r\n";
        for (auto &l : lines)
            b += std::to_string(l.first) + " -> " + std::to_string(l.second) + " // x\r\n";
        return b + "}\r\n";
    }
    std::string Guid() const
    {
        // A guid in braces has 38 characters, 39 with the terminating zero, so 40 are enough.
        char text[40];
        DeviceGuid_Format(&page->instanceGuid, text);
        return text;
    }
};

TEST_F(MappingFileTest, ExportThenImportGivesTheFieldsBack)
{
    SetValues({9, 8, 7, 6, 5, 4, 20, 21});
    ASSERT_EQ(JoystickPage_ExportMapping(page.get(), path.c_str()), 1);
    ASSERT_EQ(JoystickPage_ExportMapping(page.get(), path.c_str()), 1); // appended after a sound block
    std::string text = TestReadFile(path);
    EXPECT_EQ(text.substr(0, 7), "{\r\nJID ");
    EXPECT_NE(text.find(Guid() + " (Pad)\r\n0 -> 9 // PASS\r\n"), std::string::npos) << text;
    // The axis lines count from 0 again, so field 7 is written as "1 -> 21".
    EXPECT_NE(text.find("1 -> 21 // GOALKEEPER V\r\n}\r\n"), std::string::npos);
    SetValues({0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(JoystickPage_ImportMapping(page.get(), path.c_str()), 1);
    EXPECT_EQ(Values(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 20, 21}));
    EXPECT_TRUE(PadHooks().messages.empty());
}

TEST_F(MappingFileTest, ImportSkipsKeyboardAndOtherPadsBlocks)
{
    std::vector<std::pair<int, int>> other = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {0, 1}, {1, 1}};
    // A line's place decides its kind, six buttons and then two axes, and its left number decides
    // the field. So "5 -> 0" puts 0 in field 5, and the last line, "0 -> 31", puts 31 in field 6.
    std::vector<std::pair<int, int>> mine = {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}, {1, 30}, {0, 31}};
    std::string text = Block("{00000000-0000-0000-0000-000000000000}", other, "KID") +
                       Block("{11111111-2222-3333-4444-555555555555}", other) + Block(Guid().c_str(), mine);
    ASSERT_TRUE(TestWriteFile(path, text.data(), text.size()));
    ASSERT_EQ(JoystickPage_ImportMapping(page.get(), path.c_str()), 1);
    EXPECT_EQ(Values(), (std::vector<int32_t>{5, 4, 3, 2, 1, 0, 31, 30}));
}

TEST_F(MappingFileTest, DamagedFilesAreFileErrors)
{
    std::vector<std::pair<int, int>> good = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {0, 1}, {1, 1}};
    // Replaces one line of a sound block, so that each such case has exactly one thing wrong.
    auto with = [&](size_t line, std::pair<int, int> value) {
        auto lines = good;
        lines[line] = value;
        return Block(Guid().c_str(), lines);
    };
    const std::string cases[] = {
        "",                                                         // no block at all
        "JID\r\n",                                                  // no opening brace
        Block("{11111111-2222-3333-4444-555555555555}", good),      // no block for this pad
        "{\r\nKID {0}\r\n0 -> 1\r\n",                               // a block that never closes
        "{\r\nXYZ\r\n}\r\n",                                        // neither keyboard nor pad
        with(2, {6, 1}),                                            // an action past the six buttons
        with(0, {-1, 1}),
        with(7, {2, 1}),                                            // an axis past the two
        Block(Guid().c_str(), {{0, 1}, {1, 1}}),                    // lines missing
        "{\r\nJID " + Guid() + "\r\n0 => 1\r\n",                    // not "%d -> %d"
    };
    for (const std::string &text : cases) {
        PadHooks().messages.clear();
        SetValues({9, 9, 9, 9, 9, 9, 9, 9});
        ASSERT_TRUE(TestWriteFile(path, text.data(), text.size()));
        EXPECT_EQ(JoystickPage_ImportMapping(page.get(), path.c_str()), 0) << text;
        // A failed import does not keep the old map: the nines are gone, and the same three
        // buttons are set however far the reading got.
        EXPECT_EQ(Values(), (std::vector<int32_t>{0, 1, 2, -1, -1, -1, -1, -1})) << text;
        ASSERT_EQ(PadHooks().messages.size(), 1u) << text;
        EXPECT_NE(PadHooks().messages[0].find(path), std::string::npos);
    }
    // A missing file too.
    EXPECT_EQ(JoystickPage_ImportMapping(page.get(), tmp.File("none.txt").c_str()), 0);
}

TEST_F(MappingFileTest, ExportRefusesAFileOfBrokenBlocks)
{
    const std::string broken = "{\r\nJID x\r\n0 -> 1\r\n";
    ASSERT_TRUE(TestWriteFile(path, broken.data(), broken.size()));
    EXPECT_EQ(JoystickPage_ExportMapping(page.get(), path.c_str()), 0);
    // The file is unchanged to the byte, so the check of the existing blocks comes before any
    // writing.
    EXPECT_EQ(TestReadFile(path), broken);
    ASSERT_EQ(PadHooks().messages.size(), 1u);
    // A last block without its line end still gets the new block on a line of its own.
    const std::string unended = "{\r\nKID {0}\r\n}";
    ASSERT_TRUE(TestWriteFile(path, unended.data(), unended.size()));
    ASSERT_EQ(JoystickPage_ExportMapping(page.get(), path.c_str()), 1);
    // The 5 extra characters are the added line end, the brace and its own line end.
    EXPECT_EQ(TestReadFile(path).substr(0, unended.size() + 5), unended + "\r\n{\r\n");
    SetValues({1, 1, 1, 1, 1, 1, 1, 1});
    // The keyboard block in front is skipped and the block just exported is read.
    EXPECT_EQ(JoystickPage_ImportMapping(page.get(), path.c_str()), 1);
}

} // namespace
