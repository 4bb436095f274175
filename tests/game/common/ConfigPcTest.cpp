/*
 * Runs the PC configuration loader on real files in a temporary directory and checks what it
 * publishes. A typical test writes configpc.ini into the user folder, or a language name into the
 * registry, calls ConfigPc_Load, and reads the result back through the getters for players,
 * display, language and status. Input must be in place before the load, because the getters report
 * what the loader took from it. The fixture starts the engine, the file system and the registry
 * around each test and takes the folder overrides away afterwards. A few tests call the GUID
 * parser directly, without a load.
 */
#include "game/common/ConfigPc.h"

#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/common/VersionInfo.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// The bytes 49 4E 56 41 in the last two groups are the ASCII letters INVA, followed by the number
// 2. The letters do not describe the device: INVA belongs to the keyboard and KEYB to the
// no-device GUID, so the two texts must not be swapped to suit their letters.
const char *const kKeyboardGuidText = "{00000000-0000-0000-494E-564100000002}";
const char *const kNoDeviceGuidText = "{00000000-0000-0000-4B45-594200000001}";
const char *const kPadGuidText = "{6F1D2B61-D5A0-11CF-BFC7-444553540000}";

// Config text from pieces. Appending into one string keeps GCC 12's bounds
// check quiet, where long chains of + on temporaries trip it falsely.
std::string Join(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

// Gives each test its own documents, config and data folders, so that no test sees the
// configuration of another. gtest creates a new fixture object for each test, which makes the
// paths new as well.
class ConfigPcTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    std::string docsDir;
    std::string userDir;

    void SetUp() override
    {
        docsDir = tmp.File("docs");
        userDir = docsDir + "/Turfwise Soccer 2006";
        // Both variables are in place before the engine, file and registry modules start, so these
        // find the temporary folders and not those of the machine.
        setenv("TW_DOCUMENTS_DIR", docsDir.c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        TestEngine_Start();
        File_SetDataFolder(tmp.File("data").c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        // This name has to match the last part of userDir. If they differ, WriteConfig puts the
        // file where the loader does not look, and the tests see a first run instead.
        std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
        File_Init(&fp);
        Registry_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
    }

    void TearDown() override
    {
        // The engine stops while the folder overrides are still in force; the variables go last,
        // so that they do not leak into other tests of the same process.
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }

    void WriteConfig(const std::string &text)
    {
        // A failed ASSERT in a helper leaves just the helper, so the calling test goes on and its
        // own checks fail too.
        ASSERT_TRUE(TestWriteFile(userDir + "/configpc.ini", text.data(), text.size()));
    }

    void SetLanguage(const char *name)
    {
        int32_t slot = -1;
        // The key is the same name that ConfigPc_GetRegistryKeyName returns, so the loader finds
        // the value written here.
        ASSERT_EQ(Registry_Open(&slot, "Turfwise Soccer 2006", REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OK);
        ASSERT_EQ(Registry_WriteString(slot, "Language", name), REGISTRY_OK);
        Registry_Close(slot);
    }
};

// Parses a text that must be valid. It uses EXPECT because an ASSERT cannot stand in a function
// that returns a value; after a failure the caller still gets the parser's output.
ConfigGuid Guid(const char *text)
{
    ConfigGuid g;
    EXPECT_EQ(ConfigPc_ParseGuid(&g, text), 1) << text;
    return g;
}

TEST_F(ConfigPcTest, PseudoGuidsMatchTheLauncherBytes)
{
    const uint8_t noDevice[16] = {0, 0, 0, 0, 0, 0, 0, 0, 'K', 'E', 'Y', 'B', 0, 0, 0, 1};
    const uint8_t keyboard[16] = {0, 0, 0, 0, 0, 0, 0, 0, 'I', 'N', 'V', 'A', 0, 0, 0, 2};
    // Comparing the raw 16 bytes pins the memory layout, not just the field values. The first
    // three fields are zero, so the byte order of the machine plays no part here.
    EXPECT_EQ(std::memcmp(&CONFIGPC_NO_DEVICE_GUID, noDevice, 16), 0);
    EXPECT_EQ(std::memcmp(&CONFIGPC_KEYBOARD_GUID, keyboard, 16), 0);
    ConfigGuid g = Guid(kKeyboardGuidText);
    EXPECT_TRUE(ConfigPc_GuidEquals(&g, &CONFIGPC_KEYBOARD_GUID));
    g = Guid(kNoDeviceGuidText);
    EXPECT_TRUE(ConfigPc_GuidEquals(&g, &CONFIGPC_NO_DEVICE_GUID));

    // The first three groups become numbers, while the last two are taken byte by byte in written
    // order: BFC7 gives BF, C7, and 444553540000 gives the other six bytes of data4.
    g = Guid(kPadGuidText);
    EXPECT_EQ(g.data1, 0x6F1D2B61u);
    EXPECT_EQ(g.data2, 0xD5A0);
    EXPECT_EQ(g.data3, 0x11CF);
    const uint8_t tail[8] = {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(g.data4, tail, 8), 0);
}

TEST_F(ConfigPcTest, MalformedGuidTextsAreRefused)
{
    // In order: empty, empty braces, no braces, a last group two digits short, no closing brace,
    // and digits that are not hexadecimal.
    const char *bad[] = {
        "", "{}", "6F1D2B61-D5A0-11CF-BFC7-444553540000", "{6F1D2B61-D5A0-11CF-BFC7-4445535400}",
        "{6F1D2B61-D5A0-11CF-BFC7-444553540000", "{ZZZZZZZZ-D5A0-11CF-BFC7-444553540000}",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        ConfigGuid g;
        // The fill pattern makes the zero check meaningful: a parser that returned 0 without
        // touching its output would leave 0xAB bytes behind.
        std::memset(&g, 0xAB, sizeof(g));
        EXPECT_EQ(ConfigPc_ParseGuid(&g, text), 0);
        const ConfigGuid zero = {};
        EXPECT_TRUE(ConfigPc_GuidEquals(&g, &zero));
    }
    ConfigGuid g;
    EXPECT_EQ(ConfigPc_ParseGuid(&g, nullptr), 0);
}

TEST_F(ConfigPcTest, KeyboardPlayerGetsItsKeysAndMissingIdsReadNoKey)
{
    // In id_S_N the first number picks the key set and the second the slot, so id_0_12=205 lands
    // in keyIds[0][12]. Slot 1 of set 0 and slot 0 of set 1 are left out on purpose.
    WriteConfig(Join({"[controllers]\r\nnumcontrollers=1\r\n[players]\r\nplayer1=", kKeyboardGuidText,
                      "\r\n[controller1]\r\nuid=", kKeyboardGuidText,
                      "\r\nOPT_VIBRATION=1\r\nid_0_0=203\r\nid_0_12=205\r\nid_1_19=30\r\nid_1_3=999\r\n"}));
    ConfigPc_Load();
    EXPECT_EQ(ConfigPc_GetNumControllers(), 1);
    const PlayerConfig *p = ConfigPc_GetPlayers();
    EXPECT_EQ(p[0].kind, CONFIGPC_KIND_KEYBOARD);
    EXPECT_EQ(p[0].vibration, 1);
    EXPECT_EQ(p[0].map.keyIds[0][0], 203);
    EXPECT_EQ(p[0].map.keyIds[0][12], 205);
    EXPECT_EQ(p[0].map.keyIds[1][19], 30);
    EXPECT_EQ(p[0].map.keyIds[0][1], CONFIGPC_NO_KEY);
    EXPECT_EQ(p[0].map.keyIds[1][0], CONFIGPC_NO_KEY);
    // A key code no keyboard has is no key.
    EXPECT_EQ(p[0].map.keyIds[1][3], CONFIGPC_NO_KEY);
    // Players without a line have no device.
    for (int n = 1; n < CONFIGPC_PLAYERS; n++) {
        EXPECT_EQ(p[n].kind, CONFIGPC_KIND_NONE) << n;
        EXPECT_EQ(p[n].vibration, 0) << n;
    }
}

TEST_F(ConfigPcTest, PadAndNoDevicePlayers)
{
    // Players and controller sections are joined by uid, not by number. Three players have lines
    // but there are just two sections, and controller2 serves both player2 and player3 because
    // they carry the same GUID.
    WriteConfig(Join({"[controllers]\r\nnumcontrollers=2\r\n[players]\r\nplayer1=", kNoDeviceGuidText, "\r\nplayer2=",
                      kPadGuidText, "\r\nplayer3=", kPadGuidText, "\r\n[controller1]\r\nuid=", kNoDeviceGuidText,
                      "\r\nOPT_VIBRATION=1\r\n[controller2]\r\nuid=", kPadGuidText,
                      "\r\nOPT_VIBRATION=0\r\naction_id_map_0=3\r\naction_id_map_1=0\r\naction_id_map_31=7\r\n"}));
    ConfigPc_Load();
    const PlayerConfig *p = ConfigPc_GetPlayers();
    // The no-device record is matched (its vibration read) but maps nothing.
    EXPECT_EQ(p[0].kind, CONFIGPC_KIND_NONE);
    EXPECT_EQ(p[0].vibration, 1);

    // The array counts from 0, so 1 and 2 are player2 and player3.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(p[n].kind, CONFIGPC_KIND_PAD);
        EXPECT_EQ(p[n].vibration, 0);
        ConfigGuid pad = Guid(kPadGuidText);
        EXPECT_TRUE(ConfigPc_GuidEquals(&p[n].map.pad.guid, &pad));
        EXPECT_EQ(p[n].map.pad.actionIdMap[0], 3);
        EXPECT_EQ(p[n].map.pad.actionIdMap[1], 0);
        // An action without a line must differ from action 0, which is a valid mapping and is set
        // for index 1 above.
        EXPECT_EQ(p[n].map.pad.actionIdMap[2], CONFIGPC_NO_ACTION);
        EXPECT_EQ(p[n].map.pad.actionIdMap[31], 7);
        for (int32_t w : p[n].map.pad.unused)
            EXPECT_EQ(w, 0);
    }
    EXPECT_EQ(p[3].kind, CONFIGPC_KIND_NONE);
    EXPECT_EQ(ConfigPc_GetPlayerWord(1, 0), 0);                 // vibration
    // The GUID's 16 bytes fill words 1 to 4, which puts the first action at word 5.
    EXPECT_EQ(ConfigPc_GetPlayerWord(1, 1), (int32_t)0x6F1D2B61); // first GUID word
    EXPECT_EQ(ConfigPc_GetPlayerWord(1, 5), 3);                 // first action
    EXPECT_EQ(ConfigPc_GetPlayerWord(4, 0), 0);
    EXPECT_EQ(ConfigPc_GetPlayerWord(0, 41), 0);
}

TEST_F(ConfigPcTest, OfSeveralSectionsWithTheSameUidTheLastWins)
{
    // controller1 and controller3 have the same uid. The later section replaces the earlier one
    // whole and is not merged with it: id_0_1=17 from controller1 must be gone, although
    // controller3 says nothing about that slot.
    WriteConfig(Join({"[controllers]\r\nnumcontrollers=3\r\n[players]\r\nplayer1=", kKeyboardGuidText,
                      "\r\n[controller1]\r\nuid=", kKeyboardGuidText,
                      "\r\nOPT_VIBRATION=1\r\nid_0_0=16\r\nid_0_1=17\r\n", "[controller2]\r\nuid=", kPadGuidText,
                      "\r\nOPT_VIBRATION=1\r\n", "[controller3]\r\nuid=", kKeyboardGuidText,
                      "\r\nOPT_VIBRATION=0\r\nid_0_0=30\r\n"}));
    ConfigPc_Load();
    const PlayerConfig *p = ConfigPc_GetPlayers();
    EXPECT_EQ(p[0].kind, CONFIGPC_KIND_KEYBOARD);
    EXPECT_EQ(p[0].vibration, 0);
    EXPECT_EQ(p[0].map.keyIds[0][0], 30);
    EXPECT_EQ(p[0].map.keyIds[0][1], CONFIGPC_NO_KEY);
}

TEST_F(ConfigPcTest, ControllerCountBeyondTheLauncherCapacityIsBounded)
{
    // The count still fits in 32 bits and is reported unchanged, but the search for sections stops
    // at a fixed limit. controller9 has the uid of player1 and lies beyond that limit, so the
    // player ends up without a device.
    std::string text = Join({"[controllers]\r\nnumcontrollers=2000000000\r\n[players]\r\nplayer1=", kPadGuidText,
                             "\r\n[controller9]\r\nuid=", kPadGuidText, "\r\nOPT_VIBRATION=1\r\n"});
    WriteConfig(text);
    ConfigPc_Load();
    EXPECT_EQ(ConfigPc_GetNumControllers(), 2000000000);
    EXPECT_EQ(ConfigPc_GetPlayers()[0].kind, CONFIGPC_KIND_NONE);
}

// The file exactly as the launcher's writer renders it: sections by bucket,
// keys in reverse order, CRLF, keys the game does not read ("type",
// "OPT_HIGHDETAIL").
TEST_F(ConfigPcTest, ReadsTheFileAsTheLauncherWritesIt)
{
    std::string text = "[controller1]\r\n\r\n";
    // Counting down gives the reverse key order. Values are written in decimal: 0xCB as 203, 0x2C
    // as 44, and 0xFFFF as 65535 for a slot without a key.
    for (int set = 1; set >= 0; set--)
        for (int slot = 19; slot >= 0; slot--)
            text += Join({"id_", std::to_string(set), "_", std::to_string(slot), "=",
                          std::to_string(set == 0 && slot == 12 ? 0xCB : set == 0 && slot == 4 ? 0x2C : 0xFFFF),
                          "\r\n"});
    text += Join({"type=keyboard\r\nuid=", kKeyboardGuidText, "\r\nOPT_VIBRATION=1\r\n"});
    text += "\r\n[graphics]\r\n\r\nOPT_HIGHDETAIL=1\r\nOPT_PITCHDEG=1\r\nOPT_PLAYERSHAD=0\r\nOPT_SCORE=1\r\n"
            "OPT_STADSHAD=1\r\nOPT_DOF=1\r\nmultisample_quality=2\r\nres_y=768\r\nres_x=1024\r\nrefresh=75\r\n";
    text += "\r\n[controllers]\r\n\r\nnumcontrollers=1\r\n";
    // Here the players follow the controller sections, while the shorter tests put them first.
    // Both orders must load alike.
    text += Join({"\r\n[players]\r\n\r\nplayer4=", kNoDeviceGuidText, "\r\nplayer3=", kNoDeviceGuidText,
                  "\r\nplayer2=", kNoDeviceGuidText, "\r\nplayer1=", kKeyboardGuidText, "\r\n"});
    WriteConfig(text);
    ConfigPc_Load();

    const PlayerConfig *p = ConfigPc_GetPlayers();
    EXPECT_EQ(p[0].kind, CONFIGPC_KIND_KEYBOARD);
    EXPECT_EQ(p[0].vibration, 1);
    EXPECT_EQ(p[0].map.keyIds[0][12], 0xCB);
    EXPECT_EQ(p[0].map.keyIds[0][4], 0x2C);
    // The 65535 written for this slot must come back as no key.
    EXPECT_EQ(p[0].map.keyIds[1][7], CONFIGPC_NO_KEY);
    for (int n = 1; n < CONFIGPC_PLAYERS; n++)
        EXPECT_EQ(p[n].kind, CONFIGPC_KIND_NONE);

    const DisplayConfig *d = ConfigPc_GetDisplay();
    EXPECT_EQ(d->resX, 1024);
    EXPECT_EQ(d->resY, 768);
    EXPECT_EQ(d->refresh, 75);
    EXPECT_EQ(d->multisampleQuality, 2);
    EXPECT_EQ(d->screenShot, 0);
    // Five of the six options in the file are 1, but OPT_HIGHDETAIL is not read, which leaves four
    // bits: 1 + 2 + 4 + 16 = 23. The missing 8 is OPT_PLAYERSHAD=0.
    EXPECT_EQ(d->options, 1 | 2 | 4 | 16);
}

TEST_F(ConfigPcTest, OptionFlagsAndDepthOfFieldQuery)
{
    // OPT_SCORE=5 and screen_shot=3 check that a value other than 1 still counts as on; the screen
    // shot flag is stored as 1.
    WriteConfig("[graphics]\r\nOPT_DOF=1\r\nOPT_STADSHAD=0\r\nOPT_SCORE=5\r\nOPT_PITCHDEG=1\r\nscreen_shot=3\r\n");
    ConfigPc_Load();
    struct Case {
        int n;
        int enabled;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {-1, 0}};
    // Number 0 answers 0 although bit 0 of the options is set, as the check after the loop shows,
    // so that option has to be read from the options word. Numbers outside the range, here 5 and
    // -1, answer 0 too.
    for (const Case &c : cases)
        EXPECT_EQ(ConfigPc_IsOptionEnabled(c.n), c.enabled) << c.n;
    EXPECT_EQ(ConfigPc_GetDisplay()->options & 1, 1);
    EXPECT_EQ(ConfigPc_GetDisplay()->screenShot, 1);
    // Missing display keys take their defaults.
    EXPECT_EQ(ConfigPc_GetDisplay()->resX, 640);
    EXPECT_EQ(ConfigPc_GetDisplay()->resY, 480);
    EXPECT_EQ(ConfigPc_GetDisplay()->refresh, 60);
    EXPECT_EQ(ConfigPc_GetDisplay()->multisampleQuality, 0);
}

// No file (first run), a file that does not parse, or a mode no screen
// has: the players are cleared and the display is the default mode rather
// than 0 x 0.
TEST_F(ConfigPcTest, MissingBrokenOrUnusableFileGivesDefaultMode)
{
    struct Case {
        const char *name;
        const char *text; // null: no file
        // -1 means that no file could be read or parsed; 0 means that the file parsed but has no
        // numcontrollers key.
        int32_t numControllers;
    } cases[] = {
        {"no file", nullptr, -1},
        {"cannot be opened", "folder", -1},
        {"not INI", "[graphics\r\nres_x=1024\r\n", -1},
        {"duplicate key", "[graphics]\r\nres_x=1024\r\nres_x=800\r\n", -1},
        {"zero size", "[graphics]\r\nres_x=0\r\nres_y=0\r\nrefresh=60\r\n", 0},
        {"negative", "[graphics]\r\nres_x=-800\r\nres_y=600\r\nrefresh=-1\r\n", 0},
        {"text size", "[graphics]\r\nres_x=wide\r\nres_y=high\r\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round may have left a file or a folder under this name, and remove_all
        // takes away either, or nothing.
        std::filesystem::remove_all(userDir + "/configpc.ini");
        // The text "folder" is a marker, not content: a directory of that name exists but cannot
        // be opened as a file.
        if (c.text && std::strcmp(c.text, "folder") == 0)
            std::filesystem::create_directories(userDir + "/configpc.ini");
        else if (c.text)
            WriteConfig(c.text);
        ConfigPc_Load();
        // A load without a usable file still counts as done.
        EXPECT_EQ(ConfigPc_IsLoaded(), 1);
        EXPECT_EQ(ConfigPc_GetNumControllers(), c.numControllers);
        const DisplayConfig *d = ConfigPc_GetDisplay();
        // The mode is replaced as a whole. In the negative case res_y=600 would be usable alone,
        // yet the height becomes 480 along with the width of 640.
        EXPECT_EQ(d->resX, 640);
        EXPECT_EQ(d->resY, 480);
        EXPECT_EQ(d->refresh, 60);
        EXPECT_EQ(d->options, 0);
        for (int n = 0; n < CONFIGPC_PLAYERS; n++)
            EXPECT_EQ(ConfigPc_GetPlayers()[n].kind, CONFIGPC_KIND_NONE);
    }
}

TEST_F(ConfigPcTest, LoadMakesTheUserFolderAndRestoresTheFileRoot)
{
    // A first run: the launcher has never made the folder.
    System_SetFileRoot(FILE_ROOT_USER);
    // With the user root selected, the empty subfolder stands for the user folder itself.
    File_SetSubFolder("");
    ASSERT_FALSE(File_DirExists(""));
    // Root and subfolder are set to values that the load has to change for its own work, so a
    // missing restore would show in the two checks after it.
    System_SetFileRoot(FILE_ROOT_DRIVE);
    File_SetRootSubFolder(FILE_ROOT_USER, "saves");
    ConfigPc_Load();
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DRIVE);
    EXPECT_STREQ(File_GetRootSubFolder(FILE_ROOT_USER), "saves");
    System_SetFileRoot(FILE_ROOT_USER);
    // Clears "saves" again; otherwise the last check would look at that subfolder and not at the
    // user folder.
    File_SetSubFolder("");
    EXPECT_TRUE(File_DirExists(""));
}

TEST_F(ConfigPcTest, RegistryLanguageNames)
{
    // Case does not matter, but the name must be the English one: "german" gives 4 and "Deutsch"
    // gives -1.
    struct Case {
        const char *value; // null: no value in the store
        int32_t index;
        int shown;
    } cases[] = {
        {"English", 0, 1}, {"FRENCH", 1, 1}, {"italian", 2, 1}, {"Spanish", 3, 1}, {"german", 4, 1},
        {"Catalan", 5, 0}, {"Dutch", 6, 0},  {"Deutsch", -1, 0}, {"", -1, 0},     {nullptr, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        if (c.value)
            SetLanguage(c.value);
        else
            std::remove((tmp.File("config") + "/registry.ini").c_str());
        // 99 is none of the expected results, so a load that left the language alone would fail
        // the check.
        Language_SetLanguageId(99);
        ConfigPc_Load();
        EXPECT_EQ(ConfigPc_GetRegistryLanguage(), c.index);
        EXPECT_EQ(Language_GetLanguageId(), c.index);
        // Only the first five have front-end text; the others start in English.
        EXPECT_EQ(VersionInfo_IsLanguageSupported(c.index), c.shown);
    }
    EXPECT_EQ(ConfigPc_LanguageIndex(nullptr), -1);
    EXPECT_STREQ(ConfigPc_GetRegistryKeyName(), "Turfwise Soccer 2006");
}

TEST_F(ConfigPcTest, ClearLoadedAndStatusWords)
{
    ConfigPc_Load();
    // The pointer is a live view, not a snapshot: after the clear, words[2] changes without being
    // fetched again.
    const int32_t *words = ConfigPc_GetStatusWords();
    EXPECT_EQ(words[2], 1);
    EXPECT_EQ(words[1], ConfigPc_GetRegistryLanguage());
    VersionInfo_ClearLoaded();
    EXPECT_EQ(ConfigPc_IsLoaded(), 0);
    EXPECT_EQ(words[2], 0);
}

} // namespace
