/*
 * Drives the settings store through its public calls and compares the outcome with exact file
 * text, with what the game's reader sees and with what the launcher's own loader gives back. A
 * test fills the store, then takes its text from memory with Render() or goes through
 * Settings_Save and Settings_Load on the file at FilePath(). ExpectedDefaultsText() is the common
 * base: one test compares a saved file with it, and others edit it with Replace() to make altered
 * or damaged files. The store is global, so tests that try several cases in a row call
 * Settings_Reset between them.
 */
#include "launcher/Settings.h"

#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/file/Registry.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/ConfigPc.h"
#include "tests/launcher/SettingsFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kKeyboardText = "{00000000-0000-0000-494E-564100000002}";
const char *const kNoDeviceText = "{00000000-0000-0000-4B45-594200000001}";
const char *const kPadText = "{6F1D2B61-D5A0-11CF-BFC7-444553540000}";

SettingsGuid Guid(const char *text)
{
    SettingsGuid g;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_EQ(Settings_ParseGuid(text, &g), 1) << text;
    return g;
}

std::string Render()
{
    // The text is copied by its reported length. The buffer belongs to the caller and goes back
    // with Heap_Free.
    uint32_t length = 0;
    char *text = Settings_Render(&length);
    EXPECT_NE(text, nullptr);
    if (!text)
        return "";
    std::string out(text, length);
    Heap_Free(text);
    return out;
}

// Replaces the first occurrence of `from` (which must be there).
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    // "First" matters for the keyboard GUID, which the defaults text holds twice: the uid line
    // comes before player1, so the malformed uid case damages the controller record and not the
    // player.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class SettingsTest : public SettingsFixture {
protected:
    // ASSERT_TRUE returns from this helper alone; a failed write is recorded, but the calling test
    // runs on.
    void WriteFile(const std::string &text) { ASSERT_TRUE(TestWriteFile(FilePath(), text.data(), text.size())); }
};

// The defaults' keyboard codes by slot (set 0, set 1); -1 where no action is.
const int32_t kDefaultSet0[20] = {0x13, -1, -1, 0x39, 0x2C, 0x2D, -1, 0x0F, 0x36, -1,
                                  0xC8, 0xD0, 0xCB, 0xCD, -1, -1, -1, -1, -1, -1};
// 0xFFFF appears in the file as 65535 and stands for no key. It differs from -1, so the two must
// not be swapped here even though both load without complaint.
const int32_t kDefaultSet1[20] = {0, -1, -1, 0xFFFF, 0xFFFF, 0xFFFF, -1, 0xFFFF, 0, -1,
                                  0x48, 0x4C, 0x4B, 0x4D, -1, -1, -1, -1, -1, -1};

// Builds the text in the order the writer must keep: set 1 before set 0, and slots from 19 down to
// 0. The first key line is id_1_19=-1 and the last is id_0_0=19, from 0x13. The exact comparison
// makes any change of order, line ending or blank line in the writer a failure.
std::string ExpectedDefaultsText()
{
    std::string t = "[controller1]\r\n\r\n";
    for (int set = 1; set >= 0; set--) {
        for (int slot = 19; slot >= 0; slot--) {
            int32_t v = set ? kDefaultSet1[slot] : kDefaultSet0[slot];
            t += "id_" + std::to_string(set) + "_" + std::to_string(slot) + "=" + std::to_string(v) + "\r\n";
        }
    }
    // The keyboard's record is untyped in the defaults although its uid is the keyboard GUID; the
    // type is kept apart from the GUID.
    t += "type=none\r\n";
    t += std::string("uid=") + kKeyboardText + "\r\n";
    t += "OPT_VIBRATION=0\r\n";
    t += "\r\n[graphics]\r\n\r\n"
         "OPT_HIGHDETAIL=1\r\nOPT_PITCHDEG=1\r\nOPT_PLAYERSHAD=1\r\nOPT_SCORE=1\r\nOPT_STADSHAD=1\r\nOPT_DOF=1\r\n"
         "multisample_quality=0\r\nres_y=480\r\nres_x=640\r\nrefresh=60\r\n";
    t += "\r\n[controllers]\r\n\r\nnumcontrollers=1\r\n";
    t += "\r\n[players]\r\n\r\n";
    t += std::string("player4=") + kNoDeviceText + "\r\n";
    t += std::string("player3=") + kNoDeviceText + "\r\n";
    t += std::string("player2=") + kNoDeviceText + "\r\n";
    t += std::string("player1=") + kKeyboardText + "\r\n";
    return t;
}

TEST_F(SettingsTest, DefaultsFileHasTheExactText)
{
    // Low end 0 with ps11 1 is the pair that turns on all six OPT_ keys of the graphics section,
    // as the expected text has them.
    Settings_SetDefaults(0, 1);
    EXPECT_EQ(Settings_DefaultsApplied, 1);
    ASSERT_EQ(Settings_Save(), 1);
    EXPECT_EQ(TestReadFile(FilePath()), ExpectedDefaultsText());
    // No temporary is left beside the file.
    int files = 0;
    for (const auto &e : std::filesystem::directory_iterator(userDir)) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, TwoControllersComeInBucketOrder)
{
    Settings_SetDefaults(0, 1);
    SettingsGuid pad = Guid(kPadText);
    ASSERT_EQ(Settings_AddController(&pad), 1);
    std::string text = Render();
    size_t c1 = text.find("[controller1]"), c2 = text.find("[controller2]"), g = text.find("[graphics]"),
           cs = text.find("[controllers]"), p = text.find("[players]");
    // c2 is the start given to substr below, which throws for npos, so the test has to end here if
    // the section is not found.
    ASSERT_NE(c2, std::string::npos);
    EXPECT_LT(c1, c2);
    EXPECT_LT(c2, g);
    EXPECT_LT(g, cs);
    EXPECT_LT(cs, p);
    // The pad record carries its 32 map entries, last first, and no key ids.
    std::string padSection = text.substr(c2, g - c2);
    EXPECT_EQ(padSection.find("id_0_0="), std::string::npos);
    EXPECT_NE(padSection.find("[controller2]\r\n\r\naction_id_map_31="), std::string::npos);
    // Entry 0 closes the map and the type line follows directly. Adding the pad gave its record no
    // type, so it is written as none.
    EXPECT_NE(padSection.find("action_id_map_0=0\r\ntype=none\r\n"), std::string::npos);
}

TEST_F(SettingsTest, CardRuleSetsTheGraphicsOptions)
{
    // The first two fields are the arguments of Settings_SetDefaults, in that order. A low-end
    // card turns the six options off whatever ps11 says; otherwise ps11 decides option 0 alone and
    // the other five stay on.
    struct Case {
        int lowEnd, ps11;
        int32_t options[6];
    } cases[] = {
        {1, 1, {0, 0, 0, 0, 0, 0}},
        {1, 0, {0, 0, 0, 0, 0, 0}},
        {0, 1, {1, 1, 1, 1, 1, 1}},
        {0, 0, {0, 1, 1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        Settings_Reset();
        // A value other than the default goes in first, so the 0 expected below has to come from
        // Settings_SetDefaults and not from the reset.
        Settings_SetMultisampleQuality(3);
        Settings_SetDefaults(c.lowEnd, c.ps11);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(Settings_GetOption(i), c.options[i]) << c.lowEnd << c.ps11 << " option " << i;
        EXPECT_EQ(Settings_GetMultisampleQuality(), 0);
        EXPECT_EQ(Settings_GetResX(), 640);
        EXPECT_EQ(Settings_GetResY(), 480);
        EXPECT_EQ(Settings_GetRefresh(), 60);
    }
}

TEST_F(SettingsTest, DefaultsFillPadMapsAndPlayers)
{
    Settings_SetDefaults(0, 1);
    const int32_t padMap[8] = {0, 1, 2, -1, -1, -1, -1, -1};
    // The defaults count one controller, yet records 1 to 3 already hold a pad map: entries 0 to 2
    // map to themselves and 3 to 7 have no button.
    for (int r = 1; r <= 3; r++) {
        for (int e = 0; e < 8; e++)
            EXPECT_EQ(Settings_GetController(r)->codes[0][e], padMap[e]);
    }
    // The kind is judged from the GUID, not from a record's type: the keyboard's record is still
    // untyped here.
    EXPECT_EQ(Settings_GetDeviceKind(Settings_GetPlayerGuid(0)), SETTINGS_TYPE_KEYBOARD);
    for (int p = 1; p < 4; p++)
        EXPECT_EQ(Settings_GetDeviceKind(Settings_GetPlayerGuid(p)), SETTINGS_TYPE_NONE);
    // Table 1 of the keyboard page's second default button.
    Settings_ApplyKeyboardDefaults(1);
    // The preset replaces the key of SetDefaults: left was 0xCB in set 0 and is now 0x1E. Slot 1
    // has no action and stays -1.
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_LEFT, 0), 0x1E);
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, SETTINGS_SLOT_PASS, 1), 0x4C);
    EXPECT_EQ(Settings_GetKeyCode(&KeyboardGuid, 1, 0), -1);
}

TEST_F(SettingsTest, GuidTextAndKinds)
{
    // The text form takes 38 characters, 32 digits, four dashes and two braces, plus the
    // terminator.
    char text[40];
    Settings_FormatGuid(&KeyboardGuid, text);
    EXPECT_STREQ(text, kKeyboardText);
    Settings_FormatGuid(&NoDeviceGuid, text);
    EXPECT_STREQ(text, kNoDeviceText);
    SettingsGuid pad = Guid(kPadText);
    Settings_FormatGuid(&pad, text);
    EXPECT_STREQ(text, kPadText);
    // No record was added for this pad; the GUID alone is enough to call it a pad.
    EXPECT_EQ(Settings_GetDeviceKind(&pad), SETTINGS_TYPE_PAD);
    SettingsGuid bad;
    // The closing brace is left off here, and the last case has neither braces nor the later
    // groups; both must be refused.
    EXPECT_EQ(Settings_ParseGuid("{6F1D2B61-D5A0-11CF-BFC7-444553540000", &bad), 0);
    EXPECT_EQ(Settings_ParseGuid(nullptr, &bad), 0);
    EXPECT_EQ(Settings_ParseGuid("6F1D2B61", &bad), 0);
}

// A store with the keyboard, two pads and every field away from its default.
void FillStore()
{
    Settings_SetDefaults(0, 1);
    SettingsGuid padA = Guid(kPadText);
    SettingsGuid padB = Guid("{0000ABCD-0001-0002-0304-050607080910}");
    ASSERT_EQ(Settings_AddController(&padA), 1);
    ASSERT_EQ(Settings_AddController(&padB), 1);
    for (int e = 0; e < 32; e++) {
        // Pad A gets its first eight entries reversed, so entry 0 is 7 and entry 7 is 0, with -1
        // after them. Pad B maps each entry to itself except entry 6. The maps differ, so a reader
        // that mixes up the records is caught.
        Settings_SetPadMapEntry(&padA, e, e < 8 ? 7 - e : -1);
        // Pad entries are not held to the range of key codes: 0x105 is 261 and loads, while 256 in
        // an id key makes a file corrupt.
        Settings_SetPadMapEntry(&padB, e, e == 6 ? 0x105 : e);
    }
    Settings_SetVibration(&padA, 1);
    Settings_SetKeyCode(&KeyboardGuid, SETTINGS_SLOT_KICK, 0x1C, 0);
    Settings_SetPlayerGuid(1, &padA);
    Settings_SetPlayerGuid(2, &padB);
    Settings_SetResX(1024);
    Settings_SetResY(768);
    Settings_SetRefresh(75);
    Settings_SetMultisampleQuality(2);
    Settings_SetOption(SETTINGS_OPT_DOF, 0);
    Settings_SetOption(SETTINGS_OPT_SCORE, 0);
}

TEST_F(SettingsTest, GameReadsWhatTheLauncherWrote)
{
    FillStore();
    ASSERT_EQ(Settings_Save(), 1);

    ConfigPc_Load();
    // The keyboard from the defaults and the two pads of FillStore.
    EXPECT_EQ(ConfigPc_GetNumControllers(), 3);
    const PlayerConfig *players = ConfigPc_GetPlayers();
    EXPECT_EQ(players[0].kind, CONFIGPC_KIND_KEYBOARD);
    EXPECT_EQ(players[0].map.keyIds[0][SETTINGS_SLOT_KICK], 0x1C);
    EXPECT_EQ(players[0].map.keyIds[0][SETTINGS_SLOT_LEFT], 0xCB);
    EXPECT_EQ(players[0].map.keyIds[1][SETTINGS_SLOT_SPRINT], CONFIGPC_NO_KEY);
    EXPECT_EQ(players[1].kind, CONFIGPC_KIND_PAD);
    EXPECT_EQ(players[1].vibration, 1);
    EXPECT_EQ(std::memcmp(&players[1].map.pad.guid, Settings_GetPlayerGuid(1), 16), 0);
    for (int e = 0; e < 32; e++)
        EXPECT_EQ(players[1].map.pad.actionIdMap[e], e < 8 ? 7 - e : -1) << e;
    EXPECT_EQ(players[2].kind, CONFIGPC_KIND_PAD);
    EXPECT_EQ(players[2].vibration, 0);
    EXPECT_EQ(players[2].map.pad.actionIdMap[6], 0x105);
    EXPECT_EQ(players[3].kind, CONFIGPC_KIND_NONE);
    const DisplayConfig *d = ConfigPc_GetDisplay();
    EXPECT_EQ(d->resX, 1024);
    EXPECT_EQ(d->resY, 768);
    EXPECT_EQ(d->refresh, 75);
    EXPECT_EQ(d->multisampleQuality, 2);
    // FillStore turned DOF and SCORE off. HIGHDETAIL is still 1 in the store, but no bit for it is
    // expected in the game's option word.
    EXPECT_EQ(d->options, (1 << CONFIGPC_OPT_STADIUM_SHADOWS) | (1 << CONFIGPC_OPT_PLAYER_SHADOWS) |
                              (1 << CONFIGPC_OPT_PITCH_DEGRADATION));

    // And the launcher's own reader gives the same store back.
    std::string written = Render();
    Settings_Reset();
    ASSERT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
    EXPECT_EQ(Settings_GetController(0)->type, SETTINGS_TYPE_NONE); // never typed before the first read
    std::string again = Render();
    EXPECT_EQ(again, written);
}

TEST_F(SettingsTest, TypesReadBackAfterARoundTrip)
{
    Settings_SetDefaults(0, 1);
    // The type name is matched without regard to case, and the writer puts it back in lower case.
    WriteFile(Replace(ExpectedDefaultsText(), "type=none", "type=KeyBoard"));
    ASSERT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
    EXPECT_EQ(Settings_GetController(0)->type, SETTINGS_TYPE_KEYBOARD);
    EXPECT_NE(Render().find("type=keyboard\r\n"), std::string::npos);
}

TEST_F(SettingsTest, CompletenessRules)
{
    SettingsGuid pad = Guid(kPadText);
    std::string base = ExpectedDefaultsText();
    // The keys of a controller record and of the graphics section must be present, while a player
    // line or the controller count may be absent. The checks after the loop pick rows 7 and 8 by
    // index, so a new row belongs at the end.
    struct Case {
        const char *what;
        std::string text;
        int result;
    } cases[] = {
        {"as written", base, SETTINGS_LOAD_OK},
        {"an id key missing", Replace(base, "id_0_7=15\r\n", ""), SETTINGS_LOAD_CORRUPT},
        {"type missing", Replace(base, "type=none\r\n", ""), SETTINGS_LOAD_CORRUPT},
        {"uid missing", Replace(base, std::string("uid=") + kKeyboardText + "\r\n", ""), SETTINGS_LOAD_CORRUPT},
        {"vibration missing", Replace(base, "OPT_VIBRATION=0\r\n", ""), SETTINGS_LOAD_CORRUPT},
        {"a graphics key missing", Replace(base, "OPT_HIGHDETAIL=1\r\n", ""), SETTINGS_LOAD_CORRUPT},
        {"refresh missing", Replace(base, "refresh=60\r\n", ""), SETTINGS_LOAD_CORRUPT},
        {"unknown type still present", Replace(base, "type=none", "type=joystick"), SETTINGS_LOAD_OK},
        {"player3 missing", Replace(base, std::string("player3=") + kNoDeviceText + "\r\n", ""), SETTINGS_LOAD_OK},
        {"numcontrollers missing", Replace(base, "numcontrollers=1\r\n", ""), SETTINGS_LOAD_OK},
        {"nine controllers", Replace(base, "numcontrollers=1", "numcontrollers=9"), SETTINGS_LOAD_CORRUPT},
        {"negative count", Replace(base, "numcontrollers=1", "numcontrollers=-1"), SETTINGS_LOAD_CORRUPT},
        {"a huge count", Replace(base, "numcontrollers=1", "numcontrollers=2000000000"), SETTINGS_LOAD_CORRUPT},
        {"no-key value", Replace(base, "id_0_1=-1", "id_0_1=65535"), SETTINGS_LOAD_OK},
        {"key code 256", Replace(base, "id_0_1=-1", "id_0_1=256"), SETTINGS_LOAD_CORRUPT},
        {"key code -2", Replace(base, "id_0_1=-1", "id_0_1=-2"), SETTINGS_LOAD_CORRUPT},
        {"key as text", Replace(base, "id_0_1=-1", "id_0_1=left"), SETTINGS_LOAD_CORRUPT},
        {"malformed uid", Replace(base, kKeyboardText, "{00000000-0000}"), SETTINGS_LOAD_CORRUPT},
        {"no-device record", Replace(base, std::string("uid=") + kKeyboardText, std::string("uid=") + kNoDeviceText),
         SETTINGS_LOAD_CORRUPT},
        {"not INI text", "this is not [an ini file", SETTINGS_LOAD_CORRUPT},
        {"empty file", "", SETTINGS_LOAD_CORRUPT},
    };
    for (const Case &c : cases) {
        Settings_Reset();
        // Gives player index 2, which is player3 in the file, a device other than the default
        // before each load.
        Settings_SetPlayerGuid(2, &pad);
        WriteFile(c.text);
        EXPECT_EQ(Settings_Load(), c.result) << c.what;
        // Holds for refused files too: a count of 9 or 2000000000 must not stay in the store,
        // where it would run past the records.
        EXPECT_LE(Settings_GetControllerCount(), SETTINGS_MAX_CONTROLLERS) << c.what;
        // The loader must leave no INI object behind, whether it accepts the file or not.
        EXPECT_EQ(Settings_GetIni(), nullptr) << c.what;
    }
    // A missing player line keeps the player's previous device.
    Settings_Reset();
    Settings_SetPlayerGuid(2, &pad);
    WriteFile(cases[8].text);
    ASSERT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
    EXPECT_TRUE(Settings_GuidEquals(Settings_GetPlayerGuid(2), &pad));
    // PAD in upper case is a pad record; joystick reads as none.
    Settings_Reset();
    WriteFile(Replace(base, "type=none", "type=PAD"));
    Settings_Load();
    // The uid is still the keyboard's, so the pad type can have come from the type line alone.
    EXPECT_EQ(Settings_GetController(0)->type, SETTINGS_TYPE_PAD);
    Settings_Reset();
    WriteFile(cases[7].text);
    Settings_Load();
    EXPECT_EQ(Settings_GetController(0)->type, SETTINGS_TYPE_NONE);
}

TEST_F(SettingsTest, MissingFileAndUnreadableFile)
{
    EXPECT_EQ(Settings_Load(), SETTINGS_LOAD_MISSING);
    // A folder where the file should be cannot be opened: the open's status.
    std::filesystem::create_directories(FilePath());
    // The result must be none of the three named codes, so a caller can tell a failed open from an
    // absent or damaged file.
    int result = Settings_Load();
    EXPECT_NE(result, SETTINGS_LOAD_OK);
    EXPECT_NE(result, SETTINGS_LOAD_MISSING);
    EXPECT_NE(result, SETTINGS_LOAD_CORRUPT);
    // Nor can it be written, and that is reported.
    Settings_SetDefaults(0, 1);
    EXPECT_EQ(Settings_Save(), 0);
    // A failed save must leave what stands at the path as it was, here the folder.
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
}

// A named pipe in the file's place is refused at once as a file that cannot
// be opened (an open that waited for a writer would hang the launcher).
TEST_F(SettingsTest, NamedPipeIsRefusedWithoutWaiting)
{
    // No save has run in this test, so the folder that mkfifo needs is made by hand.
    std::filesystem::create_directories(userDir);
    ASSERT_EQ(mkfifo(FilePath().c_str(), 0600), 0);
    alarm(20); // a regression ends the test program instead of hanging it
    const int result = Settings_Load();
    // Cancels the pending alarm, which would otherwise end the program during a later test.
    alarm(0);
    EXPECT_NE(result, SETTINGS_LOAD_OK);
    EXPECT_NE(result, SETTINGS_LOAD_MISSING);
    EXPECT_NE(result, SETTINGS_LOAD_CORRUPT);
}

TEST_F(SettingsTest, ControllerRecordsAreBounded)
{
    Settings_SetDefaults(0, 1);
    // Starts at 1 because the keyboard already has record 0. A different data1 makes each GUID
    // new, so seven pads fill the eight records.
    for (int i = 1; i < SETTINGS_MAX_CONTROLLERS; i++) {
        SettingsGuid g = Guid(kPadText);
        g.data1 = (uint32_t)i;
        ASSERT_EQ(Settings_AddController(&g), 1) << i;
    }
    EXPECT_EQ(Settings_GetControllerCount(), 8);
    SettingsGuid ninth = Guid(kPadText);
    ninth.data1 = 99;
    EXPECT_EQ(Settings_AddController(&ninth), 0);
    EXPECT_EQ(Settings_GetControllerCount(), 8);
    EXPECT_EQ(Settings_HasController(&ninth), 0);
    // An existing GUID is not added twice.
    SettingsGuid first = Guid(kPadText);
    first.data1 = 1;
    // Success although the store is full: a GUID that has a record is found before the limit is
    // applied.
    EXPECT_EQ(Settings_AddController(&first), 1);
    EXPECT_EQ(Settings_GetControllerCount(), 8);
    // No record: getters answer their defaults, setters do nothing.
    EXPECT_EQ(Settings_GetKeyCode(&ninth, 0, 0), -1);
    EXPECT_EQ(Settings_GetPadMapEntry(&ninth, 0), -1);
    EXPECT_EQ(Settings_GetVibration(&ninth), 0);
    Settings_SetVibration(&ninth, 1);
    EXPECT_EQ(Settings_GetVibration(&ninth), 0);
}

TEST_F(SettingsTest, FindPlayerByKeyAndCountTypes)
{
    Settings_SetDefaults(0, 1);
    // Unlike the device kind, the key search goes by the record's type, so the keyboard GUID alone
    // is not enough.
    EXPECT_EQ(Settings_FindPlayerByKey(0xCB), -1); // the keyboard record is untyped until read
    ASSERT_EQ(Settings_Save(), 1);
    WriteFile(Replace(ExpectedDefaultsText(), "type=none", "type=keyboard"));
    ASSERT_EQ(Settings_Load(), SETTINGS_LOAD_OK);
    // 0xCB is slot 12 of set 0, the left key, and player 0 holds the keyboard. 0x99 is bound to no
    // slot.
    EXPECT_EQ(Settings_FindPlayerByKey(0xCB), 0);
    EXPECT_EQ(Settings_FindPlayerByKey(0x99), -1);
    EXPECT_EQ(Settings_CountControllersOfType(SETTINGS_TYPE_KEYBOARD), 1);
}

} // namespace
