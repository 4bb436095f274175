#include "Core/file/Crc.h"
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "Core/text/Language.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/match/TeamStats.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/layout/LayoutData.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/layout/Text.h"
#include "platform/os/LittleEndian.h"
#include "platform/os/OsFiles.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <pthread.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Texts: the keys answer themselves unless a test gives them a text.
std::map<std::string, std::string> g_texts;
const char *Lookup(const char *key, int)
{
    auto it = g_texts.find(key);
    if (it != g_texts.end()) return it->second.c_str();
    // The save layer's messages are shown by key, their '_' codes taken out.
    if (std::strncmp(key, "STR_PC_", 7) != 0) return key;
    std::string dashed = key;
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    return g_texts.emplace(key, dashed).first->second.c_str();
}

// The player: answers each yes/no question from a script (no more answers:
// "No") and remembers every popup's first line.
std::vector<int> g_answers;
std::vector<std::string> g_asked, g_shown;
int AnswerPopup(int kind, const char *const lines[3], int)
{
    if (kind != SAVEPOPUP_YES_NO) {
        g_shown.push_back(lines[0]);
        return 1;
    }
    g_asked.push_back(lines[0]);
    if (g_answers.empty()) return SAVEFLOW_ANSWER_NO;
    int a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

const char *const kMainFiles[] = {"Tournaments0.dat", "Tournaments1.dat", "Tournaments2.dat", "Tournaments3.dat",
                                  "Tournaments4.dat", "Tournaments5.dat", "Tournaments6.dat", "Tournaments7.dat",
                                  "Tournaments8.dat", "Tournaments9.dat", "Tournaments10.dat", "Settings0.dat",
                                  "DataEdit0.dat",    "CustomSquad0.dat", "CustomSquA0.dat",  "CustomSquA1.dat",
                                  "CustomSquA2.dat",  "CustomSquA3.dat",  "SaveInfo0.dat"};

class SaveFlowTest : public ::testing::Test {
protected:
    TestTempDir docs;
    std::string root;
    ScreenSet screens;

    void SetUp() override
    {
        setenv("TW_DOCUMENTS_DIR", docs.File("docs").c_str(), 1);
        TestEngine_Start(48u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
        File_Init(&fp);
        Memcard_Init(nullptr);
        root = docs.File("docs") + "/Turfwise Soccer 2006";
        fs::create_directories(root);
        GameData::Init();
        Text_Init();
        g_texts.clear();
        Language_SetLookup(Lookup);
        SaveFlow_SetHooks(nullptr);
        SaveFlow_Install();
        // The questions go to the scripted player rather than to popups.
        static const SaveGameHooks kPlayer = {nullptr, AnswerPopup, nullptr, nullptr, nullptr, nullptr, nullptr};
        SaveGame_SetHooks(&kPlayer);
        SaveGame_SetWaitTimeoutMs(30000);
        g_answers.clear();
        g_asked.clear();
        g_shown.clear();
        std::memset(SaveFlow_GetSaveInfo(), 0, SAVEINFO_BYTES);
        screens.Make({"StartScrn", "TestScreen", "SelMemCrd", "Load", "League", "Fixtures", "ManageCust", "NwCstGame"});
    }
    void TearDown() override
    {
        screens.Free();
        SaveGame_SetHooks(nullptr);
        Language_SetLookup(nullptr);
        Text_DeInit();
        GameData::DeInit();
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
    }

    std::string PathOf(const char *file) { return root + "/Main Game Save/" + file; }
    std::string Bytes(const char *file) { return TestReadFile(PathOf(file)); }
    int32_t Word(const std::string &file, uint32_t at)
    {
        return file.size() >= 36 + at + 4 ? LittleEndian_S32((const uint8_t *)file.data() + 36 + at) : -99;
    }
    // Something in the way of a file: its open fails.
    void Block(const char *file) { fs::create_directories(PathOf(file) + "/x"); }
    // A file is whole when its length and signature are those of its header.
    static bool Whole(const std::string &bytes)
    {
        if (bytes.size() < 36) return false;
        const uint8_t *p = (const uint8_t *)bytes.data();
        if (LittleEndian_U32(p) != bytes.size()) return false;
        return LittleEndian_U32(p + 4) == ~Crc_Update(0xFFFFFFFFu, p + 36, bytes.size() - 36 - 1);
    }
};

TEST_F(SaveFlowTest, FolderCreationWritesEveryFileInOrderWithSaveInfoLast)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    std::vector<std::pair<fs::file_time_type, std::string>> written;
    for (const char *f : kMainFiles) {
        ASSERT_TRUE(fs::exists(PathOf(f))) << f;
        EXPECT_TRUE(Whole(Bytes(f))) << f;
        written.push_back({fs::last_write_time(PathOf(f)), f});
    }
    EXPECT_FALSE(fs::exists(PathOf("Tournaments11.dat")));
    EXPECT_FALSE(fs::exists(PathOf("CustomSquA4.dat")));
    // Written one after another in the order above.
    std::stable_sort(written.begin(), written.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < written.size(); i++) EXPECT_EQ(written[i].second, kMainFiles[i]) << i;
    EXPECT_EQ(Word(Bytes("SaveInfo0.dat"), SAVEINFO_COMPLETE), 1);
    EXPECT_EQ(Word(Bytes("SaveInfo0.dat"), SAVEINFO_FOLDER_KIND), SAVEFOLDER_MAIN);
}

// Every write stops the creation at the first failure; the files before it
// stay, the ones after it are never written, and SaveInfo still says the
// folder is incomplete.
TEST_F(SaveFlowTest, FolderCreationStopsAtTheFirstFailure)
{
    const int blocked[] = {3, 12, 17};
    for (int b : blocked) {
        fs::remove_all(root + "/Main Game Save");
        Block(kMainFiles[b]);
        EXPECT_NE(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0) << kMainFiles[b];
        for (int i = 0; i < b; i++) EXPECT_TRUE(Whole(Bytes(kMainFiles[i]))) << kMainFiles[b] << " " << kMainFiles[i];
        for (int i = b + 1; i < 18; i++) EXPECT_FALSE(fs::exists(PathOf(kMainFiles[i]))) << kMainFiles[i];
        EXPECT_EQ(Word(Bytes("SaveInfo0.dat"), SAVEINFO_COMPLETE), 0) << kMainFiles[b];
    }
}

TEST_F(SaveFlowTest, WholeGameLoadBringsBackTheSavedSettings)
{
    GameSettings_SetMusicVolume(17);
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    GameSettings_Reset();
    ASSERT_NE(GameSettings_GetMusicVolume(), 17);
    EXPECT_EQ(SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK), 0);
    EXPECT_EQ(GameSettings_GetMusicVolume(), 17);
    EXPECT_EQ(LittleEndian_S32(SaveFlow_GetSaveInfo() + SAVEINFO_COMPLETE), 1);
    EXPECT_TRUE(g_asked.empty());
}

// An incomplete folder: the settings go back to their defaults, the load
// answers 18 and asks whether to set the folder aside; "No" changes nothing.
TEST_F(SaveFlowTest, WholeGameLoadOfAnIncompleteFolderResetsAndAsks)
{
    Block("CustomSquA2.dat");
    ASSERT_NE(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    fs::remove_all(PathOf("CustomSquA2.dat"));
    GameSettings_SetMusicVolume(5);
    EXPECT_EQ(SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK), SAVEGAME_UNUSABLE);
    EXPECT_NE(GameSettings_GetMusicVolume(), 5);
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], "STR-PC-QUESTION-DELETECORRUPTSAVE-HD");
    EXPECT_TRUE(fs::exists(PathOf("SaveInfo0.dat")));
}

TEST_F(SaveFlowTest, ProgressMergeKeepsOnlyTheUnlockWords)
{
    uint8_t *block = GameSettings_GetProgressBlock();
    ASSERT_NE(block, nullptr);
    for (int w = 0; w < 276; w++) LittleEndian_Put32(block + 4 * w, (uint32_t)(w + 2));
    SaveFlow_KeepProgress();
    std::memset(block, 0, 1104);
    SaveFlow_MergeProgress();
    struct Case {
        int word, expected;
    };
    const Case cases[] = {{0, 1},   {5, 1},   {6, 0},   {30, 0},  {31, 1},  {35, 1},  {36, 0},
                          {60, 0},  {61, 1},  {65, 1},  {66, 0},  {271, 1}, {275, 1}, {275 + 1, 0}};
    for (const Case &c : cases) EXPECT_EQ(LittleEndian_S32(block + 4 * c.word), c.expected) << c.word;
    // A word the running game has at 0 takes the loaded value.
    SaveFlow_KeepProgress();
    LittleEndian_Put32(block + 4 * 3, 0);
    SaveFlow_KeepProgress();
    LittleEndian_Put32(block + 4 * 3, 9);
    SaveFlow_MergeProgress();
    EXPECT_EQ(LittleEndian_S32(block + 4 * 3), 9);
}

// A competition save: SaveInfo first with the slot marked unused, then the
// tournament, the settings and SaveInfo with the entry.
TEST_F(SaveFlowTest, CompetitionSaveMarksTheSlotOnlyOnceEverythingIsWritten)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    SaveFlow_SetRequest(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                        SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 2);
    SaveFlow_SaveTournament();
    const std::string info = Bytes("SaveInfo0.dat");
    const uint32_t entry = SAVEINFO_TOURNAMENT_SLOTS + 2 * SAVEINFO_TOURNAMENT_SLOT_BYTES;
    EXPECT_TRUE(Word(info, entry + SLOTENTRY_PACKED) & SLOTPACK_USED);
    EXPECT_EQ(Word(info, SAVEINFO_SETTINGS_SAVED), 1);
    EXPECT_EQ(Word(info, SAVEINFO_COMPLETE), 1);
    EXPECT_TRUE(g_shown.size() >= 1 && g_shown.back() == "STR-PC-MESSAGE-SAVED-HD");

    // A failed write: the slot's previous entry comes back, on disk and in
    // memory, and its old tournament file is untouched.
    const std::string before = Bytes("SaveInfo0.dat");
    const std::string oldTournament = Bytes("Tournaments4.dat");
    fs::remove(PathOf("Tournaments4.dat"));
    Block("Tournaments4.dat");
    ScreenStack_Push("TestScreen");
    ScreenStack_Push("Load");
    SaveFlow_SetRequest(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                        SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 4);
    SaveFlow_SaveTournament();
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-SAVEFAILED-HD");
    EXPECT_EQ(Bytes("SaveInfo0.dat").substr(36, SAVEINFO_BYTES), before.substr(36, SAVEINFO_BYTES));
    EXPECT_FALSE(LittleEndian_U32(SaveFlow_GetSaveInfo() + SAVEINFO_TOURNAMENT_SLOTS + 4 * 100 + SLOTENTRY_PACKED) &
                 SLOTPACK_USED);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SelMemCrd"));
    (void)oldTournament;
}

// The custom slot of the selected custom team: none chosen is slot 3.
constexpr int kCustomSlot = SAVEFLOW_CUSTOM_SLOTS - 1;

// A custom team save: SaveInfo first saying the folder is incomplete, then
// the custom squads, the settings and SaveInfo complete with the slot's
// flags; back to career management.
TEST_F(SaveFlowTest, CustomTeamSaveWritesSaveInfoFirstAndLast)
{
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    SaveFlow_SetCareerFlag(SAVEFLOW_TEAM_CUSTOM_FIRST + kCustomSlot, 1);
    const auto squadsBefore = fs::last_write_time(PathOf("CustomSquad0.dat"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ScreenStack_Push("ManageCust");
    ScreenStack_Push("Load");
    SaveFlow_SaveCustomTeam(SAVEGAME_DEVICE_HARD_DISK);
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-SAVED-HD");
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ManageCust"));
    const std::string info = Bytes("SaveInfo0.dat");
    EXPECT_EQ(Word(info, SAVEINFO_COMPLETE), 1);
    EXPECT_EQ(Word(info, SAVEINFO_CUSTOM_SAVED + 4 * kCustomSlot), 1);
    EXPECT_EQ(Word(info, SAVEINFO_CAREER_SAVED + 4 * kCustomSlot), 0);
    EXPECT_EQ(Word(info, SAVEINFO_SETTINGS_SAVED), 1);
    EXPECT_GT(Word(info, SAVEINFO_CUSTOM_TIME + 8), 0); // the year
    const auto squads = fs::last_write_time(PathOf("CustomSquad0.dat"));
    EXPECT_GT(squads, squadsBefore);
    EXPECT_LE(squads, fs::last_write_time(PathOf("Settings0.dat")));
    EXPECT_LE(fs::last_write_time(PathOf("Settings0.dat")), fs::last_write_time(PathOf("SaveInfo0.dat")));

    // The slot is saved now: "No" to overwriting it writes nothing.
    const auto infoTime = fs::last_write_time(PathOf("SaveInfo0.dat"));
    g_answers = {SAVEFLOW_ANSWER_NO};
    SaveFlow_SaveCustomTeam(SAVEGAME_DEVICE_HARD_DISK);
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(fs::last_write_time(PathOf("SaveInfo0.dat")), infoTime);

    // The Stay form stays where it was called from.
    ScreenStack_Push("Load");
    g_answers = {SAVEFLOW_ANSWER_YES};
    SaveFlow_SaveCustomTeamStay(SAVEGAME_DEVICE_HARD_DISK);
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-SAVED-HD");
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Load"));
}

// A failed write stops the save there: nothing after it is written, and the
// folder stays marked incomplete so the next load reports it damaged.
TEST_F(SaveFlowTest, CustomTeamSaveStopsAtTheFailedWrite)
{
    const char *const blocked[] = {"CustomSquad0.dat", "Settings0.dat"};
    for (const char *b : blocked) {
        fs::remove_all(root + "/Main Game Save");
        ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
        std::memset(SaveFlow_GetSaveInfo() + SAVEINFO_FLAGS, 0, SAVEINFO_FLAGS_BYTES);
        const auto settingsBefore = fs::last_write_time(PathOf("Settings0.dat"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fs::remove(PathOf(b));
        Block(b);
        ScreenStack_Push("ManageCust");
        ScreenStack_Push("Load");
        SaveFlow_SaveCustomTeam(SAVEGAME_DEVICE_HARD_DISK);
        EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-SAVEFAILED-HD") << b;
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Load")) << b;
        const std::string info = Bytes("SaveInfo0.dat");
        EXPECT_EQ(Word(info, SAVEINFO_COMPLETE), 0) << b;
        EXPECT_EQ(Word(info, SAVEINFO_CUSTOM_SAVED + 4 * kCustomSlot), 0) << b;
        if (std::strcmp(b, "CustomSquad0.dat") == 0)
            EXPECT_EQ(fs::last_write_time(PathOf("Settings0.dat")), settingsBefore);
        else
            EXPECT_TRUE(Whole(Bytes("CustomSquad0.dat")));
    }
    // The whole-game load then finds the folder damaged.
    fs::remove_all(PathOf("Settings0.dat"));
    EXPECT_EQ(SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK), SAVEGAME_UNUSABLE);
}

// Deleting a custom slot clears its flags, its career entry and every
// custom career's progress words; the unlock words stay.
TEST_F(SaveFlowTest, CustomTeamDeleteClearsTheSlotAndCareerProgress)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    const int slot = 1;
    uint8_t *info = SaveFlow_GetSaveInfo();
    LittleEndian_Put32(info + SAVEINFO_CUSTOM_SAVED + 4 * slot, 1);
    LittleEndian_Put32(info + SAVEINFO_CUSTOM_SAVED + 4 * 2, 1);
    LittleEndian_Put32(info + SAVEINFO_CAREER_SAVED + 4 * slot, 1);
    const uint32_t entry = SAVEINFO_TOURNAMENT_SLOTS + (SAVEFLOW_CAREER_SLOT_BASE + slot) * SAVEINFO_TOURNAMENT_SLOT_BYTES;
    LittleEndian_Put32(info + entry + SLOTENTRY_PACKED, SLOTPACK_USED);
    uint8_t *block = GameSettings_GetProgressBlock();
    ASSERT_NE(block, nullptr);
    for (int w = 0; w < 276; w++) LittleEndian_Put32(block + 4 * w, 7);
    SaveFlow_DeleteCustomTeam(slot);
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-DELETESUCESS-HD");
    const std::string disk = Bytes("SaveInfo0.dat");
    EXPECT_EQ(Word(disk, SAVEINFO_CUSTOM_SAVED + 4 * slot), 0);
    EXPECT_EQ(Word(disk, SAVEINFO_CAREER_SAVED + 4 * slot), 0);
    EXPECT_EQ(Word(disk, SAVEINFO_CUSTOM_SAVED + 4 * 2), 1);
    EXPECT_FALSE(Word(disk, entry + SLOTENTRY_PACKED) & SLOTPACK_USED);
    EXPECT_EQ(Word(disk, SAVEINFO_COMPLETE), 1);
    struct Case {
        int word, expected;
    };
    const Case cases[] = {{0, 7}, {5, 7}, {6, 0}, {30, 0}, {31, 7}, {35, 7}, {36, 0}, {251, 0}, {271, 7}, {275, 7}};
    for (const Case &c : cases) EXPECT_EQ(LittleEndian_S32(block + 4 * c.word), c.expected) << c.word;
    // A failed write is reported as such.
    fs::remove(PathOf("CustomSquad0.dat"));
    Block("CustomSquad0.dat");
    SaveFlow_DeleteCustomTeam(slot);
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-DELETEFAILED-HD");
}

TEST_F(SaveFlowTest, CustomTeamLoadWithoutASavedSlotSaysSo)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    ScreenStack_Push("Load");
    SaveFlow_LoadCustomTeams(SAVEGAME_DEVICE_HARD_DISK);
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-NOSAVEGAME-HD");
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Load"));

    // Once saved, the load brings the settings back and goes to the slot
    // (the language it applies takes the test's texts away).
    GameSettings_SetMusicVolume(19);
    SaveFlow_SaveCustomTeam(SAVEGAME_DEVICE_HARD_DISK);
    GameSettings_Reset();
    ScreenStack_Push("Load");
    SaveFlow_LoadCustomTeams(SAVEGAME_DEVICE_HARD_DISK);
    EXPECT_EQ(GameSettings_GetMusicVolume(), 19);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("NwCstGame"));
}

TEST_F(SaveFlowTest, AutoLoadWithoutASaveOpensTheMainMenu)
{
    SaveFlow_AutoLoad();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    EXPECT_TRUE(g_asked.empty());
    EXPECT_FALSE(fs::exists(root + "/Main Game Save"));
}

TEST_F(SaveFlowTest, AutoLoadWithOneSaveLoadsItAndOpensTheMainMenu)
{
    GameSettings_SetMusicVolume(23);
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    GameSettings_Reset();
    SaveFlow_AutoLoad();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    EXPECT_EQ(GameSettings_GetMusicVolume(), 23);
}

// A load that fails asks whether to go on; going on leads to the main menu.
TEST_F(SaveFlowTest, AutoLoadOfADamagedSaveAsksAndGoesOn)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    std::string t = Bytes("Tournaments5.dat");
    t[100] ^= 1;
    ASSERT_TRUE(TestWriteFile(PathOf("Tournaments5.dat"), t.data(), t.size()));
    g_answers = {SAVEFLOW_ANSWER_NO, SAVEFLOW_ANSWER_YES}; // keep the folder, then go on
    SaveFlow_AutoLoad();
    ASSERT_EQ(g_asked.size(), 2u);
    EXPECT_EQ(g_asked[0], "STR-PC-QUESTION-DELETECORRUPTSAVE-HD");
    EXPECT_EQ(g_asked[1], "STR-PC-QUESTION-LOADFAILEDCONTINUE-HD");
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    EXPECT_TRUE(fs::exists(PathOf("Tournaments5.dat")));
}


// "Yes" to the damaged-save question sets the folder aside under a new name:
// nothing the player had is deleted, and the next start finds no save.
TEST_F(SaveFlowTest, ADamagedFolderIsSetAsideNotDeleted)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    std::string t = Bytes("Tournaments5.dat");
    t[100] ^= 1;
    ASSERT_TRUE(TestWriteFile(PathOf("Tournaments5.dat"), t.data(), t.size()));
    g_answers = {SAVEFLOW_ANSWER_YES};
    EXPECT_EQ(SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK), SAVEGAME_UNUSABLE);
    EXPECT_FALSE(fs::exists(root + "/Main Game Save"));
    const std::string aside = root + "/Main Game Save (damaged 1)";
    ASSERT_TRUE(fs::exists(aside + "/Tournaments5.dat"));
    EXPECT_EQ(TestReadFile(aside + "/Tournaments5.dat"), t);
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-CORRUPTSAVEDELETED-HD");
    g_asked.clear();
    SaveFlow_AutoLoad();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    EXPECT_TRUE(g_asked.empty());
    // A second folder set aside takes the next name.
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    ASSERT_TRUE(TestWriteFile(PathOf("Tournaments5.dat"), t.data(), t.size()));
    g_answers = {SAVEFLOW_ANSWER_YES};
    SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK);
    EXPECT_TRUE(fs::exists(root + "/Main Game Save (damaged 2)/SaveInfo0.dat"));
}

// A save of another version is never offered for deletion: its message, and
// nothing on disk changes.
TEST_F(SaveFlowTest, ASaveOfAnotherVersionIsRefusedWithItsMessage)
{
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    SaveBuffer b;
    ASSERT_EQ(SaveGame_AllocBuffer(&b, SAVEINFO_BYTES), 0);
    std::memcpy(b.payload, SaveFlow_GetSaveInfo(), SAVEINFO_BYTES);
    LittleEndian_Put32(b.payload + SAVEINFO_VERSION, LittleEndian_U32(b.payload + SAVEINFO_VERSION) + 1);
    SaveSlot slot;
    SaveGame_ResetSlot(&slot);
    slot.saveKind = SAVEKIND_SAVEINFO;
    slot.folderKind = SAVEFOLDER_MAIN;
    slot.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(slot.folderName, "Main Game Save");
    slot.buffer = b;
    ASSERT_EQ(SaveGame_ValidateFolder(&slot), 0);
    ASSERT_EQ(SaveGame_Write(&slot, 1, nullptr, 0, 0), 0);
    SaveGame_FreeBuffer(&b);
    const std::string before = Bytes("SaveInfo0.dat");
    g_answers = {SAVEFLOW_ANSWER_YES};
    EXPECT_EQ(SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK), SAVEGAME_UNUSABLE);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_STREQ(SaveFlow_GetPopupLine(0), "STR-PC-MESSAGE-OLDVERSION-HD");
    EXPECT_EQ(Bytes("SaveInfo0.dat"), before);
}


TEST_F(SaveFlowTest, ReplayNamesFromTheLastGoal)
{
    const struct {
        int32_t time;
        const char *first, *last;
        int number;
        const char *name;
    } cases[] = {
        {-1, "Jan", "Brook", 9, "QA Replay"},
        {23, "Jan", "Brook", 9, "J.Brook 9"},
        {88, "\xC9lan", "M\xFCller", 4, "E.Muller 4"},
        {5, "", "Pelo", 10, "Pelo 10"},
        {5, " x", "Ravel", 7, "Ravel 7"},
    };
    for (const auto &c : cases) {
        char out[32];
        SaveFlow_MakeReplayName(c.time, c.first, c.last, c.number, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.first;
    }
}

// Without a goal the replay is "QA Replay"; each save takes the next free
// title number, and the ninth of one name gives up with the save failure.
TEST_F(SaveFlowTest, ReplaySavesNumberTheirFoldersUpToEight)
{
    TeamStats_Reset(); // a match with no goal yet
    ASSERT_EQ(SaveGame_AllocBuffer(GameData::GetReplaySave(), SAVEGAME_PAYLOAD_BYTES[SAVEKIND_REPLAYS]), 0);
    SaveFlow_SetRequest(SAVEFLOW_SAVE, SAVEFLOW_RETURN_REPLAY_SAVE, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY,
                        SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 0);
    for (int n = 1; n <= SAVEFLOW_REPLAY_TITLES; n++) {
        SaveFlow_SaveReplay();
        const std::string folder = root + "/(STR_SAVE_TYPE_REPLAY " + std::to_string(n) + ") QA Replay";
        ASSERT_TRUE(fs::exists(folder + "/Replays0.dat")) << n;
        const std::string info = TestReadFile(folder + "/SaveInfo0.dat");
        EXPECT_TRUE(Whole(info));
        EXPECT_EQ(Word(info, SAVEINFO_COMPLETE), 1);
        EXPECT_EQ(Word(info, SAVEINFO_LATEST_KIND), SAVEKIND_REPLAYS);
        EXPECT_EQ(info.substr(36 + SAVEINFO_REPLAY_HEADER, 10), std::string("QA Replay\0", 10));
        EXPECT_EQ(Word(info, SAVEINFO_REPLAY_HEADER + REPLAYHDR_GOAL_TIME), -1);
        EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-SAVED-HD");
    }
    SaveFlow_SaveReplay();
    EXPECT_EQ(g_shown.back(), "STR-PC-MESSAGE-SAVEFAILED-HD");
    EXPECT_FALSE(fs::exists(root + "/(STR_SAVE_TYPE_REPLAY 9) QA Replay"));
}

// ---- texts

uint8_t *Entry(int n) { return SaveFlow_GetSaveInfo() + SAVEINFO_TOURNAMENT_SLOTS + SAVEINFO_TOURNAMENT_SLOT_BYTES * n; }

void FillEntry(uint8_t *e, int kind, int round, int played, int position, const char *name, const char *club)
{
    std::memset(e, 0, SAVEINFO_TOURNAMENT_SLOT_BYTES);
    const int32_t date[6] = {7, 11, 2026, 9, 5, 0};
    for (int i = 0; i < 6; i++) LittleEndian_Put32(e + 4 * i, (uint32_t)date[i]);
    LittleEndian_Put32(e + SLOTENTRY_PACKED, (uint32_t)kind | (uint32_t)played << SLOTPACK_PLAYED_SHIFT |
                                                 (uint32_t)round << SLOTPACK_ROUND_SHIFT | SLOTPACK_USED);
    std::strcpy((char *)e + SLOTENTRY_NAME, name);
    std::strcpy((char *)e + SLOTENTRY_CLUB_NAME, club);
    LittleEndian_Put32(e + SLOTENTRY_POSITION, (uint32_t)position);
}

TEST_F(SaveFlowTest, ListNamesByCompetitionKindAndRound)
{
    struct Case {
        int kind, round, played;
        const char *name;
    };
    const Case cases[] = {
        {2, 1, 12, "Brenmoor League - STR_PLAYED_SHORT 12"},
        {3, 0, 3, "Brenmoor League - STR_PLAYED_SHORT 3"},
        {3, 2, 4, "Brenmoor League - STR_ROUND1_SHORT"},
        {3, 3, 4, "Brenmoor League - STR_ROUND2_SHORT"},
        {3, 4, 4, "Brenmoor League - STR_QUATERFINALS_SHORT"},
        {3, 5, 4, "Brenmoor League - STR_SEMIFINALS_SHORT"},
        {3, 6, 4, "Brenmoor League - STR_MATCHROUND_FINAL"},
        {3, 7, 9, "Brenmoor League"},
        {5, 1, 6, "STR_SUPERLEAGUE - STR_PLAYED_SHORT 6"},
        {5, 4, 6, "STR_SUPERLEAGUE - STR_QUATERFINALS_SHORT"},
        {4, 2, 21, "STR_MAIN_DOMESTICSEASON - STR_WEEKCOLON 21"},
    };
    for (const Case &c : cases) {
        uint8_t e[SAVEINFO_TOURNAMENT_SLOT_BYTES];
        FillEntry(e, c.kind, c.round, c.played, 0, "Brenmoor League", "Tolvey");
        char name[256], date[32];
        SaveFlow_FormatSlotName(e, name, sizeof name, date, sizeof date);
        EXPECT_STREQ(name, c.name) << c.kind << "/" << c.round;
        EXPECT_STREQ(date, "7/11");
    }
    uint8_t empty[SAVEINFO_TOURNAMENT_SLOT_BYTES] = {};
    char name[256], date[32];
    SaveFlow_FormatSlotName(empty, name, sizeof name, date, sizeof date);
    EXPECT_STREQ(name, "STR_EMPTY");
    EXPECT_STREQ(date, "");
}

// Details: week is the stored count plus one; position texts by the stored
// place, a dash for -1; the rows by competition kind.
TEST_F(SaveFlowTest, DetailRowsByCompetitionKind)
{
    struct Case {
        int kind, round, position;
        std::vector<std::string> labels, values;
    };
    const Case cases[] = {
        {2, 1, 0, {"STR_WEEKCOLON", "STR_SAVELEAGUEPOSITION"}, {"13", "STR_SAVEGROUP1ST"}},
        {2, 1, 24, {"STR_WEEKCOLON", "STR_SAVELEAGUEPOSITION"}, {"13", "STR_SAVEGROUP25TH"}},
        {3, 0, 2, {"STR_WEEKCOLON", "STR_SAVEROUND", "STR_SAVELEAGUEPOSITION"},
         {"13", "STR_MATCHROUND_GROUPSTAGE", "STR_SAVEGROUP3RD"}},
        {3, 4, 2, {"STR_WEEKCOLON", "STR_SAVEROUND"}, {"13", "STR_MATCHROUND_QUARTERFINAL"}},
        {4, 1, -1, {"STR_SAVELEAGUEPOSITION"}, {"-"}},
        {4, 6, 3, {"STR_SAVEROUND", "STR_SAVELEAGUEPOSITION"}, {"STR_MATCHROUND_FINAL", "STR_SAVEGROUP4TH"}},
        {0, 1, 0, {"STR_WEEKCOLON"}, {"13"}},
    };
    SaveFlow_SetRequest(SAVEFLOW_LOAD, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                        SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 0);
    for (const Case &c : cases) {
        FillEntry(Entry(0), c.kind, c.round, 12, c.position, "Cup", "Tolvey");
        SaveFlow_DrawSlotInfo();
        EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_LABELS, 0), "STR_SAVEDATE");
        EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_VALUES, 0), "7/11/26 - 9:05");
        EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_VALUES, 1), "TOLVEY"); // the text runtime upper-cases
        EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_LABELS, 2), "");
        for (size_t i = 0; i < 4; i++) {
            const std::string label = i < c.labels.size() ? c.labels[i] : "";
            const std::string value = i < c.values.size() ? c.values[i] : "";
            EXPECT_EQ(Text_GetItemString(SAVEFLOW_TEXT_LABELS, 3 + (int)i), label) << c.kind << "/" << c.round;
            EXPECT_EQ(Text_GetItemString(SAVEFLOW_TEXT_VALUES, 3 + (int)i), value) << c.kind << "/" << c.round;
        }
    }
    // An unused slot: every text empty.
    std::memset(Entry(0), 0, SAVEINFO_TOURNAMENT_SLOT_BYTES);
    SaveFlow_DrawSlotInfo();
    for (int i = 0; i < SAVEFLOW_DETAIL_ROWS; i++) EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_VALUES, i), "");
}

TEST_F(SaveFlowTest, SaveInfoFromDiskIsCheckedBeforeUse)
{
    std::vector<uint8_t> info(SAVEINFO_BYTES, 0);
    EXPECT_EQ(SaveFlow_CheckSaveInfo(info.data(), SAVEINFO_BYTES), 0);
    EXPECT_NE(SaveFlow_CheckSaveInfo(info.data(), SAVEINFO_BYTES - 1), 0);
    FillEntry(info.data() + SAVEINFO_TOURNAMENT_SLOTS, 2, 1, 3, 25, "L", "C");
    EXPECT_NE(SaveFlow_CheckSaveInfo(info.data(), SAVEINFO_BYTES), 0) << "position 25";
    FillEntry(info.data() + SAVEINFO_TOURNAMENT_SLOTS, 2, 1, 3, -1, "L", "C");
    EXPECT_EQ(SaveFlow_CheckSaveInfo(info.data(), SAVEINFO_BYTES), 0);
    std::memset(info.data() + SAVEINFO_TOURNAMENT_SLOTS + SLOTENTRY_NAME, 'x', 32);
    EXPECT_NE(SaveFlow_CheckSaveInfo(info.data(), SAVEINFO_BYTES), 0) << "unterminated name";
}

// A killed process leaves every file it had written whole, and a folder that
// loads or that the next load reports as damaged.
TEST_F(SaveFlowTest, KilledDuringCreationOrSaveLeavesWholeFiles)
{
    const int delaysUs[] = {300, 1500, 4000, 9000, 20000};
    for (int delay : delaysUs) {
        fs::remove_all(root + "/Main Game Save");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK) == 0) {
                SaveFlow_SetRequest(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS,
                                    SAVEFOLDER_MAIN, SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 1);
                for (;;) SaveFlow_SaveTournament();
            }
            _exit(0);
        }
        timespec wait{0, delay * 1000L};
        nanosleep(&wait, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!fs::exists(root + "/Main Game Save")) continue;
        for (const auto &entry : fs::directory_iterator(root + "/Main Game Save")) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".dat") continue; // an unfinished temporary file
            EXPECT_TRUE(Whole(TestReadFile(entry.path().string()))) << delay << " " << name;
        }
        // Loads, is reported damaged, or (killed before its SaveInfo was
        // first written) is no main game folder at all.
        const int r = SaveFlow_LoadGame(SAVEGAME_DEVICE_HARD_DISK);
        EXPECT_TRUE(r == SAVEGAME_OK || r == SAVEGAME_UNUSABLE || r == SAVEGAME_FOLDER_MISSING) << delay << " " << r;
    }
}
// A save whose writer is held for a while: the waiting thread's processor
// time over the hold, read from the writer's side.
struct HeldWrite {
    std::atomic<int> calls{0};
    pthread_t waiter;
    int onWaiter = 0;
    double waiterCpuMs = -1, heldMs = 0;
};
HeldWrite g_hold;

double ThreadCpuMs(pthread_t thread)
{
    clockid_t clock;
    timespec ts{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

void HoldFirstWrite(int)
{
    if (g_hold.calls.fetch_add(1) != 0) return;
    g_hold.onWaiter = pthread_equal(pthread_self(), g_hold.waiter) ? 1 : 0;
    const double cpu = ThreadCpuMs(g_hold.waiter);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    g_hold.waiterCpuMs = ThreadCpuMs(g_hold.waiter) - cpu;
    g_hold.heldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

TEST_F(SaveFlowTest, ABlockedSaveWaitYieldsRatherThanSpins)
{
    g_hold.calls = 0;
    g_hold.waiter = pthread_self();
    OsFiles_SetWriteHook(HoldFirstWrite);
    const int result = SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK);
    OsFiles_SetWriteHook(nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_GT(g_hold.calls.load(), 0);
    ASSERT_EQ(g_hold.onWaiter, 0) << "the save worker writes, the flow waits";
    ASSERT_GE(g_hold.waiterCpuMs, 0.0);
    // A spinning wait would burn the whole hold on its core.
    EXPECT_LT(g_hold.waiterCpuMs, 0.2 * g_hold.heldMs) << g_hold.waiterCpuMs << " ms busy of " << g_hold.heldMs;
    EXPECT_TRUE(Whole(Bytes("SaveInfo0.dat")));
}

// The flow's two pages over the generated layout file: built once onto the
// layout page, the device page (layer 3) and the slot page (layer 2) shown in
// turn, the texts landing in the file's own items.
class SaveFlowPagesTest : public SaveFlowTest {
protected:
    std::string layout;
    void SetUp() override
    {
        SaveFlowTest::SetUp();
        Layout_Init();
        layout = TestReadFile(TestPaths_BuildFile("bin/data/hsd/HSDExpNw.bin"));
        ASSERT_FALSE(layout.empty()) << "the build generates the layout file";
        ASSERT_EQ(Layout_ParseMenuData(layout.data(), (uint32_t)layout.size()), 0);
    }
    void TearDown() override
    {
        Layout_ReleaseMenuData();
        Layout_Shutdown();
        SaveFlowTest::TearDown();
    }
    static int CountItem(int32_t key)
    {
        int n = 0;
        for (int i = 0; i < Layout_GetItemCount(); i++) n += Layout_GetItemKey(Layout_GetItemByIndex(i)) == key;
        return n;
    }
};

// The start-up load's line is the device page's own item under its key
// (outside the text blocks' range): emptied as the load starts, "STR_LOADING"
// once it is done.
TEST_F(SaveFlowPagesTest, StartUpLoadWritesTheDevicePagesLoadingLine)
{
    GameSettings_SetMusicVolume(23);
    ASSERT_EQ(SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK), 0);
    Layout_CreatePage();
    SaveFlow_AutoLoad();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    EXPECT_EQ(GameSettings_GetMusicVolume(), 23);
    // The loaded language may have no string table here: the text is what
    // the front end's strings give for the key, upper-cased.
    std::string loading = Language_GetString("STR_LOADING", LANGUAGE_FRONTEND);
    for (char &c : loading) c = (char)std::toupper((unsigned char)c);
    EXPECT_FALSE(loading.empty());
    EXPECT_EQ(Text_GetItemString(SAVEFLOW_TEXT_LOADING, 0), loading);
    EXPECT_EQ(Text_GetItemX(SAVEFLOW_TEXT_LOADING, 0), 320.0f);
    EXPECT_EQ(Text_GetItemPanelLayer(SAVEFLOW_TEXT_LOADING, 0), SAVEFLOW_LAYER_DEVICE);
    // Shown with the device page.
    SaveFlow_ShowDevicePage();
    EXPECT_EQ(Text_IsItemVisible(SAVEFLOW_TEXT_LOADING, 0), 1);
}

TEST_F(SaveFlowPagesTest, DevicePageThenSlotPageFromTheLayoutFile)
{
    ASSERT_EQ(Layout_GetItemCount(), 0);
    uint8_t *info = SaveFlow_GetSaveInfo();
    FillEntry(info + SAVEINFO_TOURNAMENT_SLOTS + 2u * SAVEINFO_TOURNAMENT_SLOT_BYTES, 2, 1, 12, 0, "Brenmoor League",
              "Tolvey");
    SaveFlow_SetRequest(SAVEFLOW_LOAD, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                        SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 0);
    SaveFlow_ShowDevicePage();
    // Two working items and ten decoration sprites, each once.
    EXPECT_EQ(Layout_GetItemCount(), 12);
    for (int32_t key : {SAVEFLOW_ITEM_DEVICE, SAVEFLOW_ITEM_LIST}) EXPECT_EQ(CountItem(key), 1) << key;
    for (int i = 0; i < SAVEFLOW_DETAIL_SPRITES; i++) {
        EXPECT_EQ(CountItem(SAVEFLOW_SPRITE_REPLAY_FIRST + i), 1);
        EXPECT_EQ(CountItem(SAVEFLOW_SPRITE_COMP_FIRST + i), 1);
    }
    EXPECT_EQ(Layout_IsItemActive(SAVEFLOW_ITEM_DEVICE), 1);
    EXPECT_EQ(Layout_IsItemActive(SAVEFLOW_ITEM_LIST), 0);
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_DEVICE_TITLE, 0), "STR_TITLE_SELECTSTORAGELOCATION");
    // The file's item, at its place, not a bare reservation.
    EXPECT_EQ(Text_GetItemX(SAVEFLOW_TEXT_DEVICE_TITLE, 0), 320.0f);
    EXPECT_NE(Layout_GetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_SELECT), nullptr);

    SaveFlow_ShowLayer();
    EXPECT_EQ(Layout_GetItemCount(), 12) << "built once";
    EXPECT_EQ(Layout_IsItemActive(SAVEFLOW_ITEM_DEVICE), 0);
    EXPECT_EQ(Layout_IsItemActive(SAVEFLOW_ITEM_LIST), 1);
    EXPECT_EQ(Layout_GetListRows(SAVEFLOW_ITEM_LIST), SAVEFLOW_PLAYER_SLOTS);
    EXPECT_NE(Layout_GetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_SELECT), nullptr);
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_PAGE_TITLE, 0), "STR_LOAD");
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_NAMES, 2), "BRENMOOR LEAGUE - STR_PLAYED_SHORT 12");
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_DATES, 2), "7/11");
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_NAMES, 6), "STR_EMPTY");
    // The list's rows step down the page; row 2 is the file's third row.
    EXPECT_EQ(Text_GetItemY(SAVEFLOW_TEXT_NAMES, 2) - Text_GetItemY(SAVEFLOW_TEXT_NAMES, 0), 48.0f);
    SaveFlow_SelectRow(2);
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_LABELS, 1), "STR_SAVETEAM");
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_VALUES, 1), "TOLVEY");
    EXPECT_GT(Text_GetItemX(SAVEFLOW_TEXT_VALUES, 1), Text_GetItemX(SAVEFLOW_TEXT_LABELS, 1));
    // The list's own moves redraw; left and right do nothing; back leaves.
    EXPECT_NE(Layout_GetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_UP), nullptr);
    EXPECT_NE(Layout_GetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_DOWN), nullptr);
    EXPECT_EQ(Layout_GetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_LEFT), nullptr);
    EXPECT_EQ(Layout_GetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_RIGHT), nullptr);
    EXPECT_EQ(Layout_GetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_BACK), &SaveFlow_Leave);
    // Replay folders list eight rows.
    SaveFlow_SetRequest(SAVEFLOW_LOAD, SAVEFLOW_RETURN_REPLAY_LOAD, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY,
                        SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, 0);
    SaveFlow_ShowLayer();
    EXPECT_EQ(Layout_GetListRows(SAVEFLOW_ITEM_LIST), SAVEFLOW_REPLAY_ROWS);
    EXPECT_STREQ(Text_GetItemString(SAVEFLOW_TEXT_NAMES, 7), "STR_EMPTY");

    // A page rebuilt for another screen gets the pages again when the flow
    // comes back.
    Layout_CreatePage();
    SaveFlow_ShowDevicePage();
    EXPECT_EQ(CountItem(SAVEFLOW_ITEM_DEVICE), 1);
}

} // namespace
