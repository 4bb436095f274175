// The controllers page and the keyboard page over scripted pads and keys.
#include "launcher/KeyboardPage.h"
#include "launcher/PlayerPage.h"
#include "platform/input/InputKeys.h"
#include "tests/launcher/PadFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Fixture for the controllers page with default settings stored. PlayerPage_Init is left to each
// test, because the pads have to be added before it builds the lists.
class PlayerPageTest : public PadFixture {
protected:
    std::unique_ptr<PlayerPage> page = std::make_unique<PlayerPage>();

    void SetUp() override
    {
        PadFixture::SetUp();
        Settings_SetDefaults(0, 1);
        // The flag is cleared again after the defaults were stored, so each test starts with it at
        // 0.
        Settings_DefaultsApplied = 0;
    }

    // Copies the texts of a row up to its count, so a test can compare the whole list in one step,
    // order included.
    std::vector<std::string> Texts(int row) const
    {
        std::vector<std::string> out;
        for (int e = 0; e < page->lists[row].count; e++)
            out.push_back(page->lists[row].texts[e]);
        return out;
    }
    // Selects the entry of a row whose text is `text`.
    void Choose(int row, const std::string &text)
    {
        // Entries are found by text because their position depends on the attached pads. The
        // comparison is case-sensitive, so "Pad" and "PAD" are different here.
        for (int e = 0; e < page->lists[row].count; e++) {
            if (text == page->lists[row].texts[e]) {
                PlayerPage_Select(page.get(), row, e);
                return;
            }
        }
        // FAIL leaves only this helper; the test goes on with the selection unchanged.
        FAIL() << "no entry " << text << " in row " << row;
    }
    // Valid after PlayerPage_Init, which fills the pad pages. The index counts listed pads, not
    // list entries, which have the keyboard or no device in front.
    SettingsGuid PadGuid(int k) const { return page->padPages[k].instanceGuid; }
};

TEST_F(PlayerPageTest, ListsHoldTheKeyboardNoDeviceAndEveryPadWithUniqueNames)
{
    // The first two pads share a product and differ in serial and in the case of the name. That is
    // enough for the second to need a number.
    AddPad("Pad", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 1);
    AddPad("PAD", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 2);
    AddPad("Other", 8, {0, 1}, "{11112222-0000-0000-0000-504944564944}", 0, 3);
    PlayerPage_Init(page.get());
    ASSERT_EQ(page->padCount, 3);
    // Names compare as the list box does: case-blind.
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"STR_PC_KEYBOARD", "Pad", "PAD 1", "Other"}));
    // Only the first row offers the keyboard. The others have "no device" in its place, so pad k
    // stands at entry k + 1 in every row.
    for (int row = 1; row < 4; row++) {
        EXPECT_EQ(Texts(row), (std::vector<std::string>{"STR_PC_NONE", "Pad", "PAD 1", "Other"}));
        EXPECT_EQ(page->lists[row].enabled, 1);
    }
    EXPECT_EQ(page->lists[0].values[0], PLAYERPAGE_KIND_KEYBOARD);
    EXPECT_EQ(page->lists[1].values[0], PLAYERPAGE_KIND_NONE);
    // The bits above the low byte hold the pad index: 0x102 is pad 1 and 0x202 is pad 2. The low
    // byte is 2 for all three.
    EXPECT_EQ(page->lists[2].values[1], 0x002);
    EXPECT_EQ(page->lists[2].values[2], 0x102);
    EXPECT_EQ(page->lists[2].values[3], 0x202);
    // Labels count players from one, rows from zero.
    EXPECT_STREQ(page->labels[2], "STR_PC_PLAYER 3");
    // Equal product ids do not matter; the page tells the pads apart by instance GUID.
    EXPECT_FALSE(Settings_GuidEquals(&page->padPages[0].instanceGuid, &page->padPages[1].instanceGuid));
}

TEST_F(PlayerPageTest, WithoutPadsTheOtherListsAreEmptyAndTheirDevicesStay)
{
    SettingsGuid gone;
    // This GUID belongs to no attached pad. It stands for a device stored earlier and now
    // unplugged.
    ASSERT_TRUE(DeviceGuid_Parse("{12345678-0000-0000-0000-504944564944}", &gone));
    Settings_SetPlayerGuid(1, &gone);
    AddPad("Two buttons", 2); // not listed
    PlayerPage_Init(page.get());
    EXPECT_EQ(page->padCount, 0);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"STR_PC_KEYBOARD"}));
    for (int row = 1; row < 4; row++) {
        EXPECT_EQ(page->lists[row].count, 0);
        EXPECT_EQ(page->lists[row].enabled, 0);
        EXPECT_EQ(page->configureEnabled[row], 0) << row;
    }
    // With an empty list there is nothing to choose from, so the stored device is left alone. Once
    // a pad is listed, binding replaces an unlisted device, as a later test shows.
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &gone));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(0), &KeyboardGuid));
    EXPECT_EQ(page->configureEnabled[0], 1);
}

TEST_F(PlayerPageTest, APadTakenByAnotherPlayerIsReleased)
{
    AddPad("A", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 1);
    AddPad("B", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 2);
    PlayerPage_Init(page.get());
    // A copy is kept, so the checks do not depend on what the page does with its pad data.
    const SettingsGuid a = PadGuid(0);

    Choose(2, "A");
    // A pad belongs to one player at a time. Taking it sets the former owner's stored device, list
    // selection and Configure state together.
    Choose(1, "A"); // player three loses it
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &a));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(2), &NoDeviceGuid));
    EXPECT_EQ(page->lists[2].selected, 0);
    // Entry 0 of this row means no device, which leaves nothing to configure.
    EXPECT_EQ(page->configureEnabled[2], 0);
    EXPECT_EQ(page->configureEnabled[1], 1);

    Choose(0, "A"); // player two loses it
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(0), &a));
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &NoDeviceGuid));

    // The first row has no "no device" entry, so losing the pad selects the keyboard, and
    // Configure stays on.
    Choose(1, "A"); // player one falls back to the keyboard
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(0), &KeyboardGuid));
    EXPECT_EQ(page->lists[0].selected, 0);
    EXPECT_EQ(page->configureEnabled[0], 1);
}

TEST_F(PlayerPageTest, APadsFirstSelectionMakesItsRecordOnce)
{
    AddPad("A", 8);
    PlayerPage_Init(page.get());
    const SettingsGuid a = PadGuid(0);
    // Listing a pad creates no record yet; the first selection does.
    ASSERT_FALSE(Settings_HasController(&a));
    int32_t before = Settings_GetControllerCount();
    Choose(1, "A");
    ASSERT_TRUE(Settings_HasController(&a));
    EXPECT_EQ(Settings_GetControllerCount(), before + 1);
    // A new record maps each of the first four actions to the button of the same number.
    for (int e = 0; e < 4; e++)
        EXPECT_EQ(Settings_GetPadMapEntry(&a, e), e);
    // The changed entry is the probe: if the second selection built the record anew, entry 0 would
    // be back at 0 instead of 7.
    Settings_SetPadMapEntry(&a, 0, 7);
    Choose(1, "STR_PC_NONE");
    Choose(1, "A"); // the record is kept as it is
    EXPECT_EQ(Settings_GetPadMapEntry(&a, 0), 7);
    // Deselecting and selecting again must not add a second record for the same pad.
    EXPECT_EQ(Settings_GetControllerCount(), before + 1);
}

TEST_F(PlayerPageTest, BindChoosesEachPlayersStoredDevice)
{
    AddPad("A", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 1);
    AddPad("B", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 2);
    PlayerPage_Init(page.get());
    const SettingsGuid b = PadGuid(1);
    // The stored devices are changed behind the page's back, including values a row cannot show.
    // PlayerPage_Bind has to correct the rows and write the corrections to the store.
    Settings_SetPlayerGuid(0, &NoDeviceGuid); // the keyboard entry stands for it
    Settings_SetPlayerGuid(2, &b);
    Settings_SetPlayerGuid(3, &KeyboardGuid); // only player one can have it
    PlayerPage_Bind(page.get());
    EXPECT_EQ(page->lists[0].selected, 0);
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(0), &KeyboardGuid));
    // Pad B has index 1 and stands behind "no device" and pad A, hence entry 2.
    EXPECT_EQ(page->lists[2].selected, 2);
    EXPECT_EQ(page->configureEnabled[2], 1);
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(3), &NoDeviceGuid));
    // A stored pad that is not listed: the first entry, Configure off.
    SettingsGuid gone;
    DeviceGuid_Parse("{99999999-0000-0000-0000-504944564944}", &gone);
    Settings_SetPlayerGuid(1, &gone);
    PlayerPage_Bind(page.get());
    EXPECT_EQ(page->lists[1].selected, 0);
    EXPECT_EQ(page->configureEnabled[1], 0);
    // Pads are listed here, so the unlisted device does not stay stored but becomes no device.
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(1), &NoDeviceGuid));
}

TEST_F(PlayerPageTest, SetDefaultsGivesThePadsFromTheLastEntryDown)
{
    struct Case {
        int pads;
        std::vector<int> expectPad; // per player: listed pad index, -1 keyboard, -2 no device
    };
    // Pads are handed out from the end of the list: with two pads, player 0 gets pad 1 and player
    // 1 gets pad 0. Player 0 has the keyboard only when there is no pad at all.
    const Case cases[] = {
        {0, {-1, -2, -2, -2}},
        {1, {0, -2, -2, -2}},
        {2, {1, 0, -2, -2}},
    };
    for (const Case &c : cases) {
        // Each case starts over: the pads of the case before are dropped, the stored devices reset
        // and a new page made. Otherwise an old assignment could pass for a default.
        InputScripted_Reset();
        Settings_SetDefaults(0, 1);
        for (int p = 0; p < c.pads; p++)
            AddPad("Pad", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, p + 1);
        page = std::make_unique<PlayerPage>();
        PlayerPage_Init(page.get());
        PlayerPage_SetDefaults(page.get());
        for (int player = 0; player < 4; player++) {
            const SettingsGuid *g = Settings_GetPlayerGuid(player);
            int want = c.expectPad[(size_t)player];
            if (want == -1)
                EXPECT_TRUE(Settings_GuidEquals(g, &KeyboardGuid)) << c.pads << " pads, player " << player;
            else if (want == -2)
                EXPECT_TRUE(Settings_GuidEquals(g, &NoDeviceGuid)) << c.pads << " pads, player " << player;
            else {
                // PadGuid returns a value, and the comparison needs an address, so the result is
                // kept in a local.
                const SettingsGuid want16 = PadGuid(want);
                EXPECT_TRUE(Settings_GuidEquals(g, &want16)) << c.pads << " pads, player " << player;
            }
        }
    }
}

TEST_F(PlayerPageTest, OnlyTheFirstEightPadsAreListed)
{
    for (int p = 0; p < 10; p++)
        AddPad("Pad", 8, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, p + 1);
    PlayerPage_Init(page.get());
    // The pad module knows all ten; the limit belongs to the page and its lists.
    EXPECT_EQ(Pads_Count(), 10);
    EXPECT_EQ(page->padCount, PLAYERPAGE_MAX_PADS);
    EXPECT_EQ(page->lists[0].count, 1 + PLAYERPAGE_MAX_PADS);
    // Entry 0 is the keyboard and entry 1 the plain "Pad". Numbering starts with "Pad 1" at entry
    // 2, so the eighth pad at entry 8 is "Pad 7".
    EXPECT_STREQ(page->lists[0].texts[8], "Pad 7");
}

TEST_F(PlayerPageTest, TheTimerTickChangesNothing)
{
    AddPad("Pad", 6, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 1);
    AddPad("Pad", 6, {0, 1}, "{56781234-0000-0000-0000-504944564944}", 0, 2);
    PlayerPage_Init(page.get());
    // A selection other than the first entry is made, so a tick that rebuilt the rows with their
    // first entries would be noticed.
    Choose(1, "Pad 1");
    auto lists = std::make_unique<PlayerPageList[]>(PLAYERPAGE_ROWS);
    int32_t configure[PLAYERPAGE_ROWS];
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        lists[r] = page->lists[r];
        configure[r] = page->configureEnabled[r];
    }
    SettingsGuid players[PLAYERPAGE_ROWS];
    // The GUIDs are copied by value. Kept as pointers, they could show the new values after the
    // tick and the comparison would always succeed.
    for (int p = 0; p < PLAYERPAGE_ROWS; p++)
        players[p] = *Settings_GetPlayerGuid(p);
    PlayerPage_Tick(page.get());
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        // Compares the whole structure byte by byte, so entries beyond the count must stay the
        // same too.
        EXPECT_EQ(std::memcmp(&page->lists[r], &lists[r], sizeof(PlayerPageList)), 0) << r;
        EXPECT_EQ(page->configureEnabled[r], configure[r]) << r;
        EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(r), &players[r])) << r;
    }
}

TEST_F(PlayerPageTest, LeavingWithoutPlayerOneIsRefused)
{
    PlayerPage_Init(page.get());
    EXPECT_EQ(PlayerPage_CanLeave(page.get()), 1);
    // The empty selection is forced by hand; after PlayerPage_Init the first row has an entry
    // selected.
    page->lists[0].selected = -1;
    // Refusal means the result 0 and one message for the player. The successful call before must
    // not have left a message.
    EXPECT_EQ(PlayerPage_CanLeave(page.get()), 0);
    ASSERT_EQ(PadHooks().messages.size(), 1u);
    EXPECT_EQ(PadHooks().messages[0], "STR_PC_VALID_PLAYERONE");
}

TEST_F(PlayerPageTest, ConfigureRunsThePlayersPageAndStoresOnlyOnOk)
{
    AddPad("A", 8);
    PlayerPage_Init(page.get());
    Choose(1, "A");
    const SettingsGuid a = PadGuid(0);
    int keyboardRuns = 0, padRuns = 0;
    // Plays the user: focuses the Pass field, presses Q and lets a tick capture it. The same edit
    // is made in both runs, with Cancel the first time and OK the second, so only the result can
    // explain a difference in the store.
    PadHooks().keyboard = [&](KeyboardPage *k) {
        keyboardRuns++;
        EXPECT_EQ(k->player, 0);
        KeyboardPage_SetFocus(k, KEYBOARD_ROW_PASS, 0, 1);
        KeyboardPage_KeyEvent(k, KEY_Q, 1);
        KeyboardPage_Tick(k);
        return keyboardRuns == 1 ? LAUNCHER_DIALOG_CANCEL : LAUNCHER_DIALOG_OK;
    };
    // Changes one action and the vibration box, then leaves through the page's own OK handler and
    // passes its result on.
    PadHooks().joystick = [&](JoystickPage *j) {
        padRuns++;
        EXPECT_EQ(j->player, 1);
        ButtonAssignField_SetValue(&j->fields[JOYSTICK_ACTION_REPLAY], 6);
        j->vibrationChecked = 1;
        return JoystickPage_Ok(j);
    };
    PlayerPage_Configure(page.get(), 0);
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_PASS, 0), 0x2C) << "Cancel keeps the stored key";
    PlayerPage_Configure(page.get(), 0);
    // The runner only returned OK and never called KeyboardPage_Ok, so the keys are saved on the
    // way back from the page.
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_PASS, 0), KEY_Q);
    PlayerPage_Configure(page.get(), 1);
    EXPECT_EQ(Settings_GetPadMapEntry(&a, JOYSTICK_ACTION_REPLAY), 6);
    EXPECT_EQ(Settings_GetVibration(&a), 1);
    // No Configure for no device.
    PlayerPage_Configure(page.get(), 2);
    // Player 2 has no device, so the third kind of call must not have run either page.
    EXPECT_EQ(keyboardRuns, 2);
    EXPECT_EQ(padRuns, 1);
}

// ---- keyboard page ----------------------------------------------------------------

class KeyboardPageTest : public PadFixture {
protected:
    std::unique_ptr<KeyboardPage> page = std::make_unique<KeyboardPage>();
    void SetUp() override
    {
        PadFixture::SetUp();
        Settings_SetDefaults(0, 1);
        // The device must be set before KeyboardPage_Init, which reads the stored keys of that
        // device into the fields.
        page->device = KeyboardGuid;
        KeyboardPage_Init(page.get());
    }
    // Holds all given keys down together in the focused field, ticks once, then releases them and
    // takes the focus away. The tick has to come before the release, since it captures keys that
    // are down at that moment.
    void Press(int row, int set, std::vector<int32_t> keys)
    {
        KeyboardPage_SetFocus(page.get(), row, set, 1);
        for (int32_t k : keys)
            KeyboardPage_KeyEvent(page.get(), k, 1);
        KeyboardPage_Tick(page.get());
        for (int32_t k : keys)
            KeyboardPage_KeyEvent(page.get(), k, 0);
        KeyboardPage_SetFocus(page.get(), row, set, 0);
    }
};

TEST_F(KeyboardPageTest, OpensWithTheStoredKeysAndTheirNames)
{
    // Field columns are the two key sets: 0 is the assigned key, 1 the alternate.
    EXPECT_EQ(page->fields[KEYBOARD_ROW_LEFT][0].code, 0xCB);
    EXPECT_EQ(page->fields[KEYBOARD_ROW_LEFT][1].code, 0x4B);
    EXPECT_EQ(page->fields[KEYBOARD_ROW_PASS][0].code, 0x2C);
    EXPECT_STRNE(page->fields[KEYBOARD_ROW_PASS][0].text, "");
    // The no-key value shows nothing.
    EXPECT_EQ(page->fields[KEYBOARD_ROW_PASS][1].code, SETTINGS_NO_KEY);
    EXPECT_STREQ(page->fields[KEYBOARD_ROW_PASS][1].text, "");
    EXPECT_STREQ(page->title, "STR_PC_P1KEYBOARDCONFIG");
    // Keys the game's names leave blank still show.
    EXPECT_STREQ(page->fields[KEYBOARD_ROW_SPRINT][0].text, "Space");
    EXPECT_STREQ(page->fields[KEYBOARD_ROW_KEEPER][0].text, "Right Shift");
    // Code 0 has no name, so a field with it looks empty although a code is stored.
    EXPECT_STREQ(page->keyNames[0], "");
}

TEST_F(KeyboardPageTest, TheHighestPressedKeyIsCapturedOnlyIntoTheFocusedField)
{
    KeyboardPage_KeyEvent(page.get(), KEY_A, 1);
    KeyboardPage_Tick(page.get()); // nothing focused
    // Kick keeps its stored key: without focus, a held key goes nowhere.
    EXPECT_EQ(page->fields[KEYBOARD_ROW_KICK][0].code, 0x2D);
    // A must be released here, or it would still be down when the next tick looks for keys.
    KeyboardPage_KeyEvent(page.get(), KEY_A, 0);
    // Three keys are down in one tick. The highest code wins, not the first or the last one
    // pressed.
    Press(KEYBOARD_ROW_KICK, 0, {KEY_A, KEY_UP, KEY_B});
    EXPECT_EQ(page->fields[KEYBOARD_ROW_KICK][0].code, KEY_UP);
}

TEST_F(KeyboardPageTest, AKeyHeldByAnotherFieldMovesAndOkAcceptsTheEmptiedRow)
{
    // Z is Pass's key: Kick takes it, Pass holds -1 and shows nothing.
    Press(KEYBOARD_ROW_KICK, 1, {KEY_Z});
    EXPECT_EQ(page->fields[KEYBOARD_ROW_KICK][1].code, KEY_Z);
    // A key serves one field at a time, across rows and across both key sets: the alternate of
    // Kick empties the assigned key of Pass.
    EXPECT_EQ(page->fields[KEYBOARD_ROW_PASS][0].code, -1);
    EXPECT_STREQ(page->fields[KEYBOARD_ROW_PASS][0].text, "");
    // An emptied field holds -1, and the question is asked for 0 only, so OK passes although Pass
    // has no key left.
    EXPECT_EQ(KeyboardPage_Ok(page.get()), LAUNCHER_DIALOG_OK);
    EXPECT_TRUE(PadHooks().questions.empty());
}

TEST_F(KeyboardPageTest, OkAsksOnlyForAnAssignedKeyOfZero)
{
    // The code is set directly, since 0 is no key that could be pressed.
    KeyCaptureField_SetCode(&page->fields[KEYBOARD_ROW_REPLAY][0], 0);
    PadHooks().answer = 0;
    // Answering No turns OK into -1. Answering Yes lets it through with the same field still at 0.
    EXPECT_EQ(KeyboardPage_Ok(page.get()), -1);
    PadHooks().answer = 1;
    EXPECT_EQ(KeyboardPage_Ok(page.get()), LAUNCHER_DIALOG_OK);
    // Both tries asked, so an earlier answer is not remembered.
    ASSERT_EQ(PadHooks().questions.size(), 2u);
    EXPECT_EQ(PadHooks().questions[0], "STR_PC_KEYCONF_INCOMPLETE");
    // An alternate key of 0 is no question.
    PadHooks().questions.clear();
    // Replay gets a real key again, leaving the alternate key of Left as the only 0 on the page.
    KeyCaptureField_SetCode(&page->fields[KEYBOARD_ROW_REPLAY][0], KEY_R);
    KeyCaptureField_SetCode(&page->fields[KEYBOARD_ROW_LEFT][1], 0);
    EXPECT_EQ(KeyboardPage_Ok(page.get()), LAUNCHER_DIALOG_OK);
    EXPECT_TRUE(PadHooks().questions.empty());
}

TEST_F(KeyboardPageTest, DefaultButtonsFillBothTables)
{
    for (int table = 0; table < 2; table++) {
        KeyboardPage_ApplyDefaults(page.get(), table);
        for (int row = 0; row < KEYBOARDPAGE_ROWS; row++) {
            for (int set = 0; set < 2; set++) {
                // The settings order keys by slot, the page by row. Going through
                // KeyboardPage_GetRowSlot keeps the test independent of how the two orders differ.
                int32_t want = Settings_GetDefaultKey(table, KeyboardPage_GetRowSlot(row), set);
                EXPECT_EQ(page->fields[row][set].code, want) << table << " " << row << " " << set;
                // Codes above 255 stand for no nameable key, so the field must show nothing.
                if (want > 255) {
                    EXPECT_STREQ(page->fields[row][set].text, "");
                }
            }
        }
    }
    // Right handed: A for Left, no alternate.
    EXPECT_EQ(page->fields[KEYBOARD_ROW_LEFT][0].code, KEY_A);
    // The loop ended with table 1, so these two checks describe that table.
    EXPECT_EQ(page->fields[KEYBOARD_ROW_LEFT][1].code, SETTINGS_NO_KEY);
}

TEST_F(KeyboardPageTest, SaveAndLoadGoThroughTheSlotTable)
{
    // The value 77 is a marker in a slot that no row of the page covers.
    Settings_SetKeyCode(&KeyboardGuid, 1, 77, 0); // a slot without an action
    KeyCaptureField_SetCode(&page->fields[KEYBOARD_ROW_SPRINT][1], KEY_LEFT_SHIFT);
    KeyCaptureField_SetCode(&page->fields[KEYBOARD_ROW_BENCH][0], -1);
    KeyboardPage_SaveKeys(page.get(), &KeyboardGuid);
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_SPRINT, 1), KEY_LEFT_SHIFT);
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_BENCH, 0), -1);
    // Saving writes the uncovered slot as well: the 77 is replaced by -1 and not kept.
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, 1, 0), -1);

    // A second page shows what was really stored, because it shares no field contents with the
    // first one.
    auto fresh = std::make_unique<KeyboardPage>();
    fresh->device = KeyboardGuid;
    KeyboardPage_Init(fresh.get());
    EXPECT_EQ(fresh->fields[KEYBOARD_ROW_SPRINT][1].code, KEY_LEFT_SHIFT);
    // A stored -1 leaves the field at its opening 0.
    EXPECT_EQ(fresh->fields[KEYBOARD_ROW_BENCH][0].code, 0);
}

} // namespace
