/*
 * Checks how a match's developer tool is chosen and how the custom boot sets up a first match. The
 * tool can come from a direct call, from the round kind or from the ini settings, and together
 * with the number of human sides it determines a set of flags. These are global, so tests that
 * change them put tool 0 back. Tests that need settings use a fixture that starts the engine, file
 * system and game data over a temporary folder, then write an ini file there and load it before
 * the code under test reads it.
 */
#include "game/devtools/CustomBoot.h"
#include "game/common/MatchDevTool.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/common/Ini.h"
#include "tests/support/TestEngine.h"

namespace {

// ---- tools by round kind and settings -----------------------------------

struct RoundCase {
    int roundKind;
    int tool;
};

// Kinds 7 to 15 give the tool 6 lower, so 7 gives 1 and 15 gives 9. The next two are crossed, 16
// giving 11 and 17 giving 10, so the rule cannot simply be extended. The other kinds tried,
// including -1, give tool 0.
TEST(MatchDevToolTest, RoundKindSelectsTheTool)
{
    const RoundCase cases[] = {{0, 0},  {3, 0},  {6, 0},  {7, 1},   {8, 2},   {9, 3},   {10, 4}, {11, 5},
                               {12, 6}, {13, 7}, {14, 8}, {15, 9},  {16, 11}, {17, 10}, {18, 0}, {-1, 0}};
    for (const RoundCase &c : cases) {
        MatchDevTool_SetFromRoundKind(c.roundKind);
        EXPECT_EQ(MatchDevTool_GetTool(), c.tool) << "round kind " << c.roundKind;
    }
}

// Flags as bits: normal 1, tool N bit N, 8/9 bit 12, developer bit 13,
// one human side bit 14, not one human side bit 15.
int Flags()
{
    int f = 0;
    // The position in the array is the bit number. Slot 8 stays 0 because tool 8 is reported
    // through the query it shares with tool 9, which has its own bit below.
    const int tools[12] = {MatchDevTool_IsNormalMatch(), MatchDevTool_IsTool1(), MatchDevTool_IsTool2(),
                           MatchDevTool_IsTool3(),       MatchDevTool_IsTool4(), MatchDevTool_IsTool5(),
                           MatchDevTool_IsTool6(),       MatchDevTool_IsTool7(), 0,
                           MatchDevTool_IsTool9(),       MatchDevTool_IsTool10(), MatchDevTool_IsTool11()};
    for (int i = 0; i < 12; i++) f |= tools[i] ? 1 << i : 0;
    f |= MatchDevTool_IsTool8Or9() ? 1 << 12 : 0;
    f |= MatchDevTool_IsDeveloperMode() ? 1 << 13 : 0;
    f |= MatchDevTool_IsOneHumanSide() ? 1 << 14 : 0;
    f |= MatchDevTool_IsNotOneHumanSide() ? 1 << 15 : 0;
    return f;
}

struct FlagCase {
    int tool;
    int humanSides;
    int flags;
};

// Comparing the whole mask also catches a flag that is set when it should not be. Tool 5 counts as
// one human side whether 0 or 2 are set; the other tools follow the number, and 0 counts as not
// one. Tool 9 sets both its own bit and the shared one. The out-of-range tools 12 and -3 behave
// like a normal match.
TEST(MatchDevToolTest, EachToolSetsItsFlags)
{
    constexpr int DEV = 1 << 13, ONE = 1 << 14, NOT_ONE = 1 << 15, T89 = 1 << 12;
    const FlagCase cases[] = {
        {0, 1, 1 | ONE},          {0, 2, 1 | NOT_ONE},          {1, 0, 1 << 1 | NOT_ONE},
        {2, 1, 1 << 2 | ONE},     {3, 1, 1 << 3 | DEV | ONE},   {4, 2, 1 << 4 | NOT_ONE},
        {5, 2, 1 << 5 | ONE},     {5, 0, 1 << 5 | ONE},         {6, 1, 1 << 6 | DEV | ONE},
        {7, 1, 1 << 7 | ONE},     {8, 1, T89 | DEV | ONE},      {9, 2, 1 << 9 | T89 | DEV | NOT_ONE},
        {10, 1, 1 << 10 | DEV | ONE}, {11, 1, 1 << 11 | DEV | ONE}, {12, 1, 1 | ONE},
        {-3, 2, 1 | NOT_ONE},
    };
    for (const FlagCase &c : cases) {
        MatchDevTool_SetHumanSides(c.humanSides);
        MatchDevTool_SetTool(c.tool);
        EXPECT_EQ(Flags(), c.flags) << "tool " << c.tool << " sides " << c.humanSides;
    }
    // The tool outlives the test, so it is put back for the ones that follow.
    MatchDevTool_SetTool(0);
}

TEST(MatchDevToolTest, HumanSidesChangeRecomputesTheFlags)
{
    // The tool is set before the sides here, the reverse of the table test, so the flags are right
    // only if SetHumanSides recomputes them and keeps the tool.
    MatchDevTool_SetTool(3);
    MatchDevTool_SetHumanSides(1);
    EXPECT_TRUE(MatchDevTool_IsOneHumanSide());
    MatchDevTool_SetHumanSides(2);
    EXPECT_FALSE(MatchDevTool_IsOneHumanSide());
    EXPECT_TRUE(MatchDevTool_IsNotOneHumanSide());
    EXPECT_TRUE(MatchDevTool_IsTool3());
    EXPECT_EQ(MatchDevTool_GetHumanSides(), 2);
    EXPECT_STREQ(MatchDevTool_GetSectionName(), "match");
    MatchDevTool_SetTool(0);
}

// ---- settings file ---------------------------------------------------------

class DevSettingsTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    std::string dataDir;
    // The data folder is named before the file system starts, and game data is loaded once the
    // file root points at it. The folder path is kept in a member, so the pointer handed over
    // stays valid until TearDown clears it.
    void SetUp() override
    {
        dataDir = tmp.File("data");
        TestEngine_Start();
        File_SetDataFolder(dataDir.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        GameData::Init();
        Competition_Reset();
        MatchInfo_ResetPorts();
    }
    void TearDown() override
    {
        GameData::DeInit();
        Ini_FreeLayers();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        MatchDevTool_SetTool(0);
    }
    // Writes the ini file and then loads it, so it has to run before the settings are read. A
    // failed ASSERT leaves only this helper, and the calling test carries on.
    void WriteData(const std::string &text)
    {
        ASSERT_TRUE(TestWriteFile(dataDir + "/ini/tw.ini", text.data(), text.size()));
        Ini_Init();
        ASSERT_TRUE(Ini_IsDataLayerLoaded());
    }
};

TEST_F(DevSettingsTest, SettingsToolIsOverruledByTheRoundKind)
{
    WriteData("[match]\r\ntool=9\r\nBallPath=3\r\n");
    MatchDevTool_ReadSettings();
    EXPECT_EQ(MatchDevTool_GetTool(), 9);
    EXPECT_EQ(MatchDevTool_GetBallPath(), 3);
    // What the match start does next: a normal match's round kind wins.
    MatchDevTool_SetFromRoundKind(0);
    EXPECT_EQ(MatchDevTool_GetTool(), 0);
    EXPECT_TRUE(MatchDevTool_IsNormalMatch());
    EXPECT_FALSE(MatchDevTool_IsTool9());
}

TEST_F(DevSettingsTest, MissingSettingsGiveToolZero)
{
    WriteData("[other]\r\nx=1\r\n");
    // Sets another tool first, so the 0 below shows that a missing key resets the tool instead of
    // leaving it alone.
    MatchDevTool_SetTool(4);
    MatchDevTool_ReadSettings();
    EXPECT_EQ(MatchDevTool_GetTool(), 0);
    EXPECT_EQ(MatchDevTool_GetBallPath(), 0);
}

// ---- custom boot -----------------------------------------------------------

struct BootCase {
    const char *keys;
    int roundKind;
};

TEST(CustomBootTest, RoundKindFromTheKeys)
{
    // Builds a key set from positions in the `fields` list, so {2, 5} sets cplTool and headViewer.
    // The pointers refer to the local `k`, which is returned by value after they have been used.
    auto keys = [](std::initializer_list<int> set) {
        CustomBootKeys k = {};
        int *fields[] = {&k.practice, &k.matchTool, &k.cplTool, &k.mechanicsEditor,
                         &k.trainingGames, &k.headViewer, &k.ballTool, &k.forceNumPlayersPerTeam};
        for (int i : set) *fields[i] = 1;
        return k;
    };
    // The pairs fix which key wins: practice before cplTool, matchTool before cplTool, cplTool
    // before headViewer, headViewer before ballTool. The forced player count gives 11 like
    // practice and also beats ballTool.
    struct Case {
        CustomBootKeys k;
        int roundKind;
    } cases[] = {
        {keys({}), 0},        {keys({0}), 11},      {keys({0, 2}), 11}, // practice wins over the CPL tool
        {keys({2, 5}), 8},    {keys({1, 2}), 0},    {keys({3}), 12},
        {keys({4}), 14},      {keys({5}), 13},      {keys({6}), 7},
        {keys({7}), 11},      {keys({6, 7}), 11},   {keys({5, 6}), 13},
    };
    for (const Case &c : cases) EXPECT_EQ(CustomBoot_RoundKindFor(&c.k), c.roundKind);
    EXPECT_EQ(CustomBoot_RoundKindFor(nullptr), 0);
}

TEST(CustomBootTest, PrototypeTeamNumbersMapToClampedClubIds)
{
    // The number is clamped to 0 to 4 and the club id is -2 minus the result, so 1 gives -3 and 9
    // gives -6. The largest int shows that the clamp has to come first, as subtracting it from -2
    // would overflow.
    const int cases[][2] = {{-1, -2}, {0, -2}, {1, -3}, {4, -6}, {5, -6}, {9, -6}, {-100, -2}, {2147483647, -6}};
    for (const auto &c : cases) EXPECT_EQ(CustomBoot_PrototypeClub(c[0]), c[1]) << c[0];
}

TEST_F(DevSettingsTest, CustomBootSetsUpTheFirstMatch)
{
    // The team numbers lie outside the range on purpose: -1 is clamped to 0 and gives club -2, 9
    // is clamped to 4 and gives club -6.
    WriteData("[CustomBoot]\r\nCustomBootEnabled=1\r\nNumPlayers=2\r\nCPLTool=1\r\nHeadViewer=1\r\n"
              "UseTurfoPrototypeTeams=1\r\nTeamA=-1\r\nTeamB=9\r\nPlayersTeamA=3\r\nPlayersTeamB=4\r\n");
    CustomBoot_ReadEnabled();
    EXPECT_EQ(CustomBoot_IsEnabled(), 1);
    EXPECT_EQ(CustomBoot_IsSettingsRead(), 1);
    CustomBoot_Start();
    EXPECT_EQ(CustomBoot_GetRoundKind(), 8); // the first set of CPLTool and HeadViewer
    EXPECT_EQ(Competition_GetTeamCount(), 2); // the prototype teams only
    // The match information names the two prototype clubs, with their kits.
    EXPECT_EQ(MatchInfo_GetHomeClub(), -2);
    EXPECT_EQ(MatchInfo_GetAwayClub(), -6);
    EXPECT_EQ(MatchInfo_GetHomeKit(), 0);
    EXPECT_EQ(MatchInfo_GetAwayKit(), 1);
    EXPECT_EQ(CustomBoot_GetPlayersTeamA(), 3);
    EXPECT_EQ(CustomBoot_GetPlayersTeamB(), 4);
    EXPECT_EQ(CustomBoot_GetForceNumPlayersPerTeam(), 0);
    // The entry is dereferenced on the next line, so a null pointer has to stop the test here.
    ASSERT_NE(MatchInfo_GetPortEntry(1), nullptr);
    EXPECT_EQ(MatchInfo_GetPortEntry(1)->slot, 1);
    EXPECT_EQ(MatchInfo_CountActivePorts(), 2);
}

TEST_F(DevSettingsTest, CustomBootOffWhenAbsentAndForcedCountMeansPractice)
{
    WriteData("[CustomBoot]\r\nForceNumPlayersPerTeam=1\r\nNumPlayers=1\r\n");
    CustomBoot_ReadEnabled();
    EXPECT_EQ(CustomBoot_IsEnabled(), 0);
    // Start is called although the boot is not enabled, and it still applies the keys. The forced
    // count alone gives round kind 11, with no Practice key in the file.
    CustomBoot_Start();
    EXPECT_EQ(CustomBoot_GetRoundKind(), 11);
    EXPECT_EQ(CustomBoot_GetForceNumPlayersPerTeam(), 1);
    // No teams given: the edition's club and the 14th club of its list.
    EXPECT_EQ(Competition_GetTeamCount(), 2);
    EXPECT_EQ(MatchInfo_CountActivePorts(), 1);
}

} // namespace
