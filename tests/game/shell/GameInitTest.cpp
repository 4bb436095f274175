#include "tests/game/shell/ShellTestSupport.h"

#include <cstdlib>
#include <string>

#include "Core/file/File.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/common/Ini.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/match/Ball.h"
#include "game/presentation/Audio.h"
#include "game/presentation/replay/Replay.h"
#include "game/shell/Core.h"
#include "game/shell/Main.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/layout/Text.h"
#include "game/ui/TextResource.h"
#include "game/world/camera/View.h"
#include "game/shell/StateRender.h"
#include "tests/support/IntroVideos.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestWorld.h"
#include "game/data/WorldDb.h"
#include "tools/worlddb/WorldDbWriter.h"

namespace {

// The game's start-up and shutdown over the engine bottom, the file layer
// and a small data set; the intro videos go to a player that keeps their
// file ids.
class GameInitTest : public ::testing::Test {
protected:
    // The game's data folder; the one below takes the user's documents and configuration. Both are
    // fresh for each test, so written settings do not reach the next one.
    TestTempDir data;
    TestTempDir user;

    // Media is the installation kind put in config.ini. A null language leaves the registry
    // without a Language line. The extra ini text follows the [res] section, so it has to open
    // with its own section header.
    void StartEngine(const std::string &media, const char *language, const std::string &extraIni = "")
    {
        // Set before the engine starts, so that the registry file written below is the one it
        // finds.
        setenv("TW_DOCUMENTS_DIR", user.path.c_str(), 1);
        setenv("TW_CONFIG_DIR", user.path.c_str(), 1);
        std::string registry = "[HKLM\\SOFTWARE\\Wendmoor\\Turfwise Soccer 2006]\n";
        if (language)
            registry += std::string("Language=") + language + "\n";
        TestWriteFile(user.File("registry.ini"), registry.data(), registry.size());
        std::string tw = "[ini]\nsave=1\n[res]\ndump_file_open=1\n" + extraIni;
        std::string config = "[config]\nversion_build=dev\nmedia=" + media + "\n";
        TestWriteFile(data.File("ini/tw.ini"), tw.data(), tw.size());
        TestWriteFile(data.File("ini/config.ini"), config.data(), config.size());
        MatchRun_StartEngine(data.path);
        IntroVideos_Install();
    }

    // The videos are removed and the engine stopped while the data folder is still set. The
    // environment variables go last, because they belong to the process and would affect later
    // tests.
    void TearDown() override
    {
        IntroVideos_Remove();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }
};

TEST_F(GameInitTest, StartsEveryModuleAndEndsWithTheFrontEnd)
{
    StartEngine("HD", "English");
    Main_GameInitialise();

    EXPECT_EQ(GameData::IsLoaded(), 1);
    EXPECT_EQ(TextResource_IsInitialised(), 1);
    EXPECT_EQ(TextResource_GetLanguage(), 0);
    EXPECT_EQ(PadMap_IsReady(), 1);
    EXPECT_EQ(PadMap_IsInitialised(), 1);
    EXPECT_EQ(Text_IsInitialised(), 1);
    EXPECT_EQ(Layout_IsInitialised(), 1);
    EXPECT_EQ(Audio_IsInitialised(), 1);
    // The two intro videos by number, in order.
    EXPECT_EQ(IntroVideos_GetPlayed(), (std::vector<int>{FILEID_VIDEO_STING, FILEID_VIDEO_ATTRACT}));
    // The render dispatcher is started before it is given the splash state 1.
    EXPECT_EQ(StateRender_IsInitialised(), 1);
    // The front end's start leaves the dispatcher drawing the menus.
    int renderState = -1;
    StateRender_GetState(&renderState);
    EXPECT_EQ(renderState, 5);
    EXPECT_EQ(View_IsInitialised(), 1);
    EXPECT_EQ(Man_IsInitialised(), 1);
    EXPECT_EQ(Kit_IsInitialised(), 1);
    EXPECT_EQ(Menu_IsInitialised(), 1);
    // The script-driven and the shipped front end both report running here; the test without
    // custom boot tells them apart by the script host.
    EXPECT_EQ(FrontEnd_IsRunning(), 1);

    EXPECT_EQ(Core_IsReady(), 1);
    EXPECT_EQ(Core_IsInactive(), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(MatchFlow_IsInitialised(), 1);
    EXPECT_EQ(FileWrapper_GetTraceSwitch(1), 1); // dump_file_open
    EXPECT_EQ(FileWrapper_GetTraceSwitch(0), 0);
    // Needs both save=1 in tw.ini and the HD medium: the CD test below has the same save=1 and
    // still ends with saving off.
    EXPECT_EQ(Ini_IsSaveEnabled(), 1);

    // The modules are asked again after the shutdown, so one that was started but not taken down
    // is noticed.
    Main_GameShutdown();
    EXPECT_EQ(Menu_IsInitialised(), 0);
    EXPECT_EQ(FrontEnd_IsRunning(), 0);
    EXPECT_EQ(MatchFlow_IsInitialised(), 0);
    EXPECT_EQ(View_IsInitialised(), 0);
    EXPECT_EQ(Audio_IsInitialised(), 0);
    EXPECT_EQ(Text_IsInitialised(), 0);
    EXPECT_EQ(TextResource_IsInitialised(), 0);
    EXPECT_EQ(GameData::IsLoaded(), 0);
    EXPECT_EQ(PadMap_IsReady(), 0);
    EXPECT_EQ(Ini_IsInitialised(), 0);
    EXPECT_EQ(StateRender_IsInitialised(), 0);
    EXPECT_EQ(Man_IsInitialised(), 0);
    EXPECT_EQ(Kit_IsInitialised(), 0);
    // The start-up sets the ready flag to 1. It is cleared by hand, so that the next test does not
    // begin with a core that claims to be ready.
    Core_SetReady(0);
}

// The start installs the calls the lower folders make up before anything
// runs: the game data's replay save comes from the replay store, and a ball
// contact lands in the replay's record.
TEST_F(GameInitTest, InstallsTheLowerFoldersCallsUpFirst)
{
    // Both sets of hooks are emptied first. Hooks left over from an earlier test would otherwise
    // hide a start-up that does not install them.
    GameData::SetHooks(nullptr);
    Ball_SetHooks(nullptr);
    StartEngine("HD", "English");
    Main_GameInitialise();
    ASSERT_EQ(GameData::GetReplaySave()->valid, 1);
    EXPECT_EQ(GameData::GetReplaySave()->payloadSize, REPLAY_SAVE_BYTES);

    *Replay_GetBallContactRecord() = ReplayBallContact{};
    BallState ball{};
    const Vector4 point = {1.0f, 0.11f, 2.0f, 1.0f}, velocity = {0.0f, 3.0f, 0.0f, 0.0f};
    Matrix matrix;
    MathFunctions_MatrixIdentity(&matrix);
    Ball_RecordContact(&ball, &point, &matrix, 0.5f, &velocity, 0.0f, 0.0f, 1);
    EXPECT_EQ(Replay_GetBallContactRecord()->valid, 1);
    // The z of the point passed in, which shows that the record holds this very contact and not
    // just a raised flag.
    EXPECT_EQ(Replay_GetBallContactRecord()->point.z, 2.0f);

    Main_GameShutdown();
    Core_SetReady(0);
}

// With world files the start-up loads them and checks every club once the
// string tables are up: a non-edition club's shirt numbers are renumbered.
TEST_F(GameInitTest, LoadsAndChecksTheWorldDatabase)
{
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld_MakePlayers(&attrib, &names, 2, {0});
    // A number the check is expected to replace. The player is second in the club, and his shirt
    // is expected to come out as 2.
    attrib.players[1].shirt = 95;
    WorldClubSpec club;
    club.id = 3;
    club.players[0] = 0;
    club.players[1] = 1;
    attrib.clubs.push_back(club);
    // Puts club 3 into list 2, which is the group the test reads back for it below.
    attrib.lists[2][0] = {3};
    const std::vector<uint8_t> a = WorldDbWriter_Attrib(attrib), n = WorldDbWriter_Names(names);
    // Both world files are written before the engine starts, so the start-up finds them in the
    // data folder.
    TestWriteFile(data.File("worlddat/AttribNw.bin"), a.data(), a.size());
    TestWriteFile(data.File("worlddat/NamesNw.bin"), n.data(), n.size());
    StartEngine("HD", "English");
    Main_GameInitialise();
    EXPECT_EQ(WorldDb_GetClubCount(), 1);
    EXPECT_EQ(WorldDb_GetClubGroup(3), 2);
    EXPECT_EQ(WorldDb_GetPlayerShirt(1), 2);
    // The highest index, not the number of players: the two players are 0 and 1.
    EXPECT_EQ(WorldDb_GetMaxPlayerIndex(), 1);
    EXPECT_STREQ(WorldDb_GetPlayerSurname(1), "P1");
    Main_GameShutdown();
    EXPECT_EQ(WorldDb_GetClubCount(), 0);
    Core_SetReady(0);
}

// With custom boot off the game starts the front end from the shipped
// scripts and steps it by 1/60 s a frame (the start screen's fade-in is a
// quarter of a second).
TEST_F(GameInitTest, WithoutCustomBootTheShippedFrontEndRuns)
{
    // The shipped front end needs its built files, so they are copied into the temporary data
    // folder. A missing one stops the test here with its name, before the start-up can fail less
    // clearly.
    for (const char *f : {"screens.big", "panels.big", "sprites.lua"}) {
        std::string bytes = TestReadFile(TestPaths_BuildFile(std::string("bin/data/frontend/") + f));
        ASSERT_FALSE(bytes.empty()) << f << " was not built";
        TestWriteFile(data.File(std::string("frontend/") + f), bytes.data(), bytes.size());
    }
    StartEngine("HD", "English", "[CustomBoot]\nCustomBootEnabled=0\n");
    Main_GameInitialise();
    EXPECT_EQ(FrontEnd_IsRunning(), 1);
    EXPECT_EQ(ScriptHost_IsOpen(), 0);
    EXPECT_EQ(Screen_GetCount(), 47);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_EQ(ScreenStack_IsCurrentScreenNamed("StartScrn"), 1);
    Screen *start = ScreenStack_GetCurrentScreen();
    // Each queued notice costs the front end a step of its own.
    while (EventQueue_HasEvents(EVENTQ_NOTICES)) {
        EventPair p = {0, 0};
        EventQueue_Pop(EVENTQ_NOTICES, &p);
    }
    // Each frame adds PANELITEM_PLAIN_RATE / 60 to the progress. After five frames the screen is
    // still opening, and the three that follow complete it.
    for (int frame = 0; frame < 5; frame++) Main_GameFrame();
    EXPECT_EQ(start->state, PANELITEM_OPENING);
    EXPECT_NEAR(start->progress, PANELITEM_PLAIN_RATE * 5.0f / 60.0f, 1e-4f);
    for (int frame = 0; frame < 3; frame++) Main_GameFrame();
    EXPECT_EQ(start->state, PANELITEM_OPEN);
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_MENU);
    Main_GameShutdown();
    Core_SetReady(0);
}

TEST_F(GameInitTest, CustomBootSkipsTheVideosAndGoesStraightIntoAMatch)
{
    StartEngine("HD", "English", "[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=1\n");
    Main_GameInitialise();
    EXPECT_TRUE(IntroVideos_GetPlayed().empty());
    EXPECT_EQ(FrontEnd_IsRunning(), 0);
    // The start request waits for the first frame.
    ASSERT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 1);
    // The request is taken off the queue by hand because no frame is run here, so no match is
    // started.
    EventPair p = {0, 0};
    EventQueue_Pop(EVENTQ_REQUESTS, &p);
    EXPECT_EQ(p.message, REQUEST_START_MATCH);
    Main_GameShutdown();
    Core_SetReady(0);
}

// Only the medium differs from the other tests: tw.ini still asks for saving, but with CD the
// start-up turns it off.
TEST_F(GameInitTest, OnlyAHardDiskInstallationWritesItsSettingsBack)
{
    StartEngine("CD", "English");
    Main_GameInitialise();
    EXPECT_EQ(Ini_IsSaveEnabled(), 0);
    Main_GameShutdown();
    Core_SetReady(0);
}

struct LanguageCase {
    // Null stands for a registry without a Language line, which differs from a line naming an
    // unknown language; both must end in table 0.
    const char *registry;
    int expected;
};

// Adds the parameter to the fixture, so each language runs through a complete start-up and
// shutdown of its own.
class GameInitLanguageTest : public GameInitTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(GameInitLanguageTest, RegistryLanguageChoosesTheStringTables)
{
    StartEngine("HD", GetParam().registry);
    Main_GameInitialise();
    EXPECT_EQ(TextResource_GetLanguage(), GetParam().expected);
    Main_GameShutdown();
    Core_SetReady(0);
}

// Lower and upper case spellings are mixed in to show that case does not matter: french gives 1
// and GERMAN gives 4. Names without a string table of their own, such as Dutch, fall back to 0.
INSTANTIATE_TEST_SUITE_P(Languages, GameInitLanguageTest,
                         ::testing::Values(LanguageCase{"English", 0}, LanguageCase{"french", 1},
                                           LanguageCase{"Italian", 2}, LanguageCase{"Spanish", 3},
                                           LanguageCase{"GERMAN", 4}, LanguageCase{"Catalan", 0},
                                           LanguageCase{"Dutch", 0}, LanguageCase{nullptr, 0},
                                           LanguageCase{"Klingon", 0}),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) {
                             // The test framework needs a distinct name of letters, digits or
                             // underscores for each case, and a string cannot be built from null,
                             // so the case without a language is called None.
                             return std::string(info.param.registry ? info.param.registry : "None");
                         });

} // namespace
