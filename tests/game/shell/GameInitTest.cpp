#include "tests/game/shell/ShellTestSupport.h"

#include <cstdlib>
#include <string>

#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/system/Timer.h"
#include "game/shell/CoreInit.h"
#include "game/common/FileWrapper.h"
#include "game/common/Ini.h"
#include "game/shell/Main.h"

namespace {

// The game's start-up and shutdown over the engine bottom, the file layer
// and a small data set; the neighbouring services are recorded.
class GameInitTest : public ::testing::Test {
protected:
    TestTempDir data;
    TestTempDir user;

    void StartEngine(const std::string &media, const char *language, const std::string &extraIni = "")
    {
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
        File_SetDataFolder(data.path.c_str());

        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        int32_t tag = 0;
        Registry_GetDefaults(&tag);
        Registry_Init(&tag);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
        ServiceLog_SetEnabled(1);
        ServiceLog_Clear();
    }

    void TearDown() override
    {
        ServiceLog_Clear();
        ServiceLog_SetEnabled(0);
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }
};

TEST_F(GameInitTest, StartsEveryModuleInOrderAndEndsWithTheFrontEnd)
{
    StartEngine("HD", "English");
    Main_GameInitialise();

    const char *order[] = {
        "SaveGame_InitWarn", "GameData::Init", "TextResource_Init", "TextResource_SetLanguage",
        "WorldDb_CheckAllClubs", "PadMap_SetPortsEnabled", "DepthOfField_Reset", "MatchOverlay_ResetTimers",
        "TextResource_LanguageSet", "Text_Init", "Layout_Init", "View_StartupReset", "PadMap_InitTimers",
        "PadMap_Init", "Audio::Audio_Init", "Video_Reset", "Video_PlayFullScreen", "StateRender_Init",
        "StartScrn_LoadSplashPicture", "StartScrn_DrawSplashPicture", "StateRender_SetState", "View_Init",
        "Man_Init", "Kit_Init", "Audio_InitStreams", "Menu_Init", "PadMap_Update", "Menu_StartFrontEnd",
    };
    int last = -1;
    for (const char *name : order) {
        int at = ServiceLog_IndexOf(name, last + 1);
        EXPECT_GT(at, last) << name;
        if (at > last)
            last = at;
    }
    EXPECT_EQ(ServiceLog_GetCount() - 1, ServiceLog_IndexOf("Menu_StartFrontEnd", 0));
    // The two intro videos by number.
    int video = ServiceLog_IndexOf("Video_PlayFullScreen", 0);
    EXPECT_EQ(ServiceLog_GetArgument(video), 27);
    EXPECT_EQ(ServiceLog_GetArgument(ServiceLog_IndexOf("Video_PlayFullScreen", video + 1)), 28);
    EXPECT_EQ(ServiceLog_GetArgument(ServiceLog_IndexOf("StateRender_SetState", 0)), 1);
    EXPECT_EQ(ServiceLog_GetArgument(ServiceLog_IndexOf("PadMap_SetPortsEnabled", 0)), 1);

    EXPECT_EQ(Core_IsReady(), 1);
    EXPECT_EQ(Core_IsInactive(), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(MatchFlow_IsInitialised(), 1);
    EXPECT_EQ(FileWrapper_GetTraceSwitch(1), 1); // dump_file_open
    EXPECT_EQ(FileWrapper_GetTraceSwitch(0), 0);
    EXPECT_EQ(Ini_IsSaveEnabled(), 1);

    ServiceLog_Clear();
    Main_GameShutdown();
    EXPECT_STREQ(ServiceLog_GetName(0), "Menu_Shutdown");
    EXPECT_STREQ(ServiceLog_GetName(ServiceLog_GetCount() - 1), "FrontEnd_FreeResourceTable");
    EXPECT_LT(ServiceLog_IndexOf("Audio_DeInit", 0), ServiceLog_IndexOf("GameData::DeInit", 0));
    EXPECT_LT(ServiceLog_IndexOf("GameData::DeInit", 0), ServiceLog_IndexOf("StateRender_DeInit", 0));
    EXPECT_EQ(ServiceLog_GetArgument(ServiceLog_IndexOf("PadMap_SetPortsEnabled", 0)), 0);
    EXPECT_EQ(MatchFlow_IsInitialised(), 0);
    EXPECT_EQ(Ini_IsInitialised(), 0);
    Core_SetReady(0);
}

TEST_F(GameInitTest, CustomBootSkipsTheVideosAndGoesStraightIntoAMatch)
{
    StartEngine("HD", "English", "[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=1\n");
    Main_GameInitialise();
    EXPECT_EQ(ServiceLog_CountOf("Video_PlayFullScreen"), 0);
    EXPECT_EQ(ServiceLog_CountOf("Menu_StartFrontEnd"), 0);
    // The start request waits for the first frame.
    ASSERT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 1);
    EventPair p = {0, 0};
    EventQueue_Pop(EVENTQ_REQUESTS, &p);
    EXPECT_EQ(p.message, REQUEST_START_MATCH);
    Main_GameShutdown();
    Core_SetReady(0);
}

TEST_F(GameInitTest, OnlyAHardDiskInstallationWritesItsSettingsBack)
{
    StartEngine("CD", "English");
    Main_GameInitialise();
    EXPECT_EQ(Ini_IsSaveEnabled(), 0);
    Main_GameShutdown();
    Core_SetReady(0);
}

struct LanguageCase {
    const char *registry;
    int expected;
};

class GameInitLanguageTest : public GameInitTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(GameInitLanguageTest, RegistryLanguageChoosesTheStringTables)
{
    StartEngine("HD", GetParam().registry);
    Main_GameInitialise();
    int at = ServiceLog_IndexOf("TextResource_SetLanguage", 0);
    ASSERT_GE(at, 0);
    EXPECT_EQ(ServiceLog_GetArgument(at), GetParam().expected);
    Main_GameShutdown();
    Core_SetReady(0);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameInitLanguageTest,
                         ::testing::Values(LanguageCase{"English", 0}, LanguageCase{"french", 1},
                                           LanguageCase{"Italian", 2}, LanguageCase{"Spanish", 3},
                                           LanguageCase{"GERMAN", 4}, LanguageCase{"Catalan", 0},
                                           LanguageCase{"Dutch", 0}, LanguageCase{nullptr, 0},
                                           LanguageCase{"Klingon", 0}),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) {
                             return std::string(info.param.registry ? info.param.registry : "None");
                         });

} // namespace
