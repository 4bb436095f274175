/*
 * Tests how the launcher turns string keys into texts in the registry's language. Table images are
 * built in memory and packed into lang.big under a temporary data folder, and the language name is
 * written to the registry. A test then calls Launcher_GetLanguage, Launcher_LoadStrings and
 * Launcher_Text in that order. A key without a text comes back as itself, so comparing a result
 * with its key tells whether a text was found. The last test reads the archive made by the build
 * instead.
 */
#include "launcher/Launcher.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/system/System.h"
#include "game/common/FeString.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/common/BigWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A ".loc" image: count, the keys, then the texts, UTF-16 with terminators.
std::string Loc(const std::vector<std::pair<std::string, std::u16string>> &rows)
{
    // Four bytes are reserved for the count, which is filled in low byte first: two rows give 02
    // 00 00 00.
    std::string out(4, '\0');
    uint32_t n = (uint32_t)rows.size();
    for (int i = 0; i < 4; i++)
        out[i] = (char)(n >> (8 * i));
    // Each UTF-16 unit goes out low byte first, so U+2019 becomes 19 20, and two zero bytes end
    // the string.
    auto put = [&out](const std::u16string &s) {
        for (char16_t c : s) {
            out += (char)(c & 0xFF);
            out += (char)(c >> 8);
        }
        out += std::string(2, '\0');
    };
    // A text belongs to the key at the same position, so both loops must walk the rows in the same
    // order.
    for (const auto &r : rows)
        put(std::u16string(r.first.begin(), r.first.end()));
    for (const auto &r : rows)
        put(r.second);
    return out;
}

class LauncherStringsTest : public ::testing::Test {
protected:
    TestTempDir tmp;

    void SetUp() override
    {
        // The folders are redirected before the engine starts, so that start-up already runs with
        // the temporary ones.
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
        TestEngine_Start();
        File_SetDataFolder(tmp.File("data").c_str());
        File_Init(nullptr);
        Registry_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
    }

    void TearDown() override
    {
        FeString_FreeTables();
        FeString_SetHooks(nullptr);
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        unsetenv("TW_CONFIG_DIR");
        unsetenv("TW_DOCUMENTS_DIR");
    }

    void WriteArchive(const std::vector<BigWriterEntry> &entries)
    {
        std::filesystem::create_directories(tmp.File("data/frontend/strings"));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(BigWriter_WriteFile(tmp.File("data/frontend/strings/lang.big"), BigWriter_Build(entries)));
    }

    void SetLanguage(const char *name)
    {
        int32_t slot = -1;
        ASSERT_EQ(Registry_Open(&slot, "Turfwise Soccer 2006", REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OK);
        ASSERT_EQ(Registry_WriteString(slot, "Language", name), REGISTRY_OK);
        Registry_Close(slot);
    }
};

TEST_F(LauncherStringsTest, TextsOfTheRegistryLanguage)
{
    WriteArchive({
        {"engPLATFORM.loc", Loc({{"STR_PC_SAVE", u"Save"}})},
        {"frePLATFORM.loc", Loc({{"STR_PC_SAVE", u"Enregistrer"}, {"STR_PC_CANCEL", u"Annuler \u2019\u00E9"}})},
        {"freGLOBAL.loc", Loc({{"STR_QUIT", u"Quitter"}})},
    });
    SetLanguage("French");
    ASSERT_EQ(Launcher_GetLanguage(), 1);
    Launcher_LoadStrings();
    EXPECT_STREQ(Launcher_Text("STR_PC_SAVE"), "Enregistrer");
    // The lookup ignores the case of the key. In the text, U+2019 becomes a plain apostrophe and
    // U+00E9 the single byte E9.
    EXPECT_STREQ(Launcher_Text("str_pc_cancel"), "Annuler '\xE9");
    EXPECT_STREQ(Launcher_Text("STR_QUIT"), "Quitter"); // through GLOBAL
    EXPECT_STREQ(Launcher_Text("STR_PC_TURFWISE"), "STR_PC_TURFWISE");

    // Catalan reads the English tables.
    SetLanguage("Catalan");
    Launcher_GetLanguage();
    Launcher_LoadStrings();
    EXPECT_STREQ(Launcher_Text("STR_PC_SAVE"), "Save");
    // The archive has no engGLOBAL.loc, and the French "Quitter" of the first load must not
    // survive the second.
    EXPECT_STREQ(Launcher_Text("STR_QUIT"), "STR_QUIT");
}

TEST_F(LauncherStringsTest, DamagedTablesStayEmpty)
{
    std::string oversized = Loc({{"A", u"a"}});
    // Only the low byte of the count changes: the image claims 200 rows but still carries one.
    oversized[0] = (char)200; // more entries than PLATFORM holds
    std::string cut = Loc({{"STR_PC_SAVE", u"Save"}, {"STR_PC_CANCEL", u"Cancel"}});
    // sizeof counts the terminators, so the keys take 12 + 14 = 26 units. With the count that
    // makes 4 + 52 = 56 bytes, and the first text would start right there.
    cut.resize(4 + 2 * (sizeof("STR_PC_SAVE") + sizeof("STR_PC_CANCEL"))); // the keys without their texts
    WriteArchive({{"engPLATFORM.loc", oversized}, {"engGLOBAL.loc", cut}});
    Launcher_GetLanguage();
    Launcher_LoadStrings();
    EXPECT_STREQ(Launcher_Text("A"), "A");
    EXPECT_STREQ(Launcher_Text("STR_PC_CANCEL"), "STR_PC_CANCEL");
}

TEST_F(LauncherStringsTest, NoArchiveShowsKeys)
{
    Launcher_GetLanguage();
    Launcher_LoadStrings();
    EXPECT_STREQ(Launcher_Text("STR_PC_SAVE"), "STR_PC_SAVE");
}

// The launcher's windows and messages have texts of their own in the
// game's default tables, in every registry language.
TEST_F(LauncherStringsTest, DefaultTablesHoldEveryLauncherKey)
{
    const std::string data = TestPaths_BuildFile("bin/data");
    ASSERT_TRUE(std::filesystem::exists(data + "/frontend/strings/lang.big")) << "the build makes the string tables";
    // Replaces the temporary data folder set by SetUp, which holds no archive in this test.
    File_SetDataFolder(data.c_str());
    static const char *const kKeys[] = {
        "STR_PC_TURFWISE", "STR_PLAY_SETTINGS", "STR_SETTINGS", "STR_VIEWREADME", "STR_QUIT",
        "STR_PC_CONFIG_WINDOW_TITLE", "STR_PC_SAVE", "STR_PC_CANCEL", "STR_OPTIONS_GRAPHICS",
        "STR_PC_GRAPHICS_RESOLUTION", "STR_PC_GRAPHICS_ANTIALIASING", "STR_PC_HIGHGRAPHICS_QUALITY",
        "STR_PC_SET_DEFAULTS", "STR_PC_PLEASE_NOTE_MESS2", "STR_PC_PLEASE_NOTE_MESS4", "STR_PC_CORRUPT_CONFIG",
        "STR_PC_CONFIG_SAVE_ERROR", "STR_PC_DI_INIT_FAILED", "STR_PC_DX_NOT_INSTALLED", "STR_PC_UNABLE_TO_START",
        "STR_PC_INVALIDGFXCARD",
        // The controller pages and their action names.
        "STR_PC_OPTIONS_CONTOLLERS", "STR_PC_PLAYER", "STR_PC_CONFIGURE_BUTTON", "STR_PC_REFRESH", "STR_PC_KEYBOARD",
        "STR_PC_NONE", "STR_PC_VALID_PLAYERONE", "STR_PC_LEFT", "STR_PC_RIGHT", "STR_PC_UP", "STR_PC_DOWN", "PASS",
        "KICK", "STR_SPRINT", "SUBS", "STR_GOALIE", "STR_REPLAY", "STR_PC_OK", "STR_OK",
        "STR_CONTROLLERALLOCATION_CONFIG_A", "STR_CONTROLLERALLOCATION_CONFIG_B", "STR_PC_P1KEYBOARDCONFIG",
        "STR_PC_P2KEYBOARDCONFIG", "STR_PC_P3KEYBOARDCONFIG", "STR_PC_P4KEYBOARDCONFIG", "STR_PC_ASSIGNEDKEY",
        "STR_PC_ALTERNATEKEY", "STR_PC_KEYCONF_INCOMPLETE", "GKCONTROL", "GOALKEEPER", "VIBRATION",
        "STR_PC_SETTINGS_LABEL_ASSIGN", "STR_PC_ASSIGNEDBUTTON", "STR_PC_UNASSIGNED", "STR_PC_PRESSBUTTON",
        "STR_PC_PADCONF_INCOMPLETE",
    };
    for (const char *language : {"English", "French", "Italian", "Spanish", "German", "Catalan", "Dutch"}) {
        SetLanguage(language);
        ASSERT_GE(Launcher_GetLanguage(), 0) << language;
        Launcher_LoadStrings();
        // A missing text would come back as the key, so any difference from the key counts as
        // found.
        for (const char *key : kKeys)
            EXPECT_STRNE(Launcher_Text(key), key) << language;
    }
    // Dutch was loaded last and reads the English tables, hence the English word.
    EXPECT_STREQ(Launcher_Text("STR_PC_SAVE"), "Save");
}

} // namespace
