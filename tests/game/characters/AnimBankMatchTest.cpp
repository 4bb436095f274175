// A custom-boot match over the build's default data set, which has no
// animation bank yet: the match builds and runs, each missing bank file is
// reported once (never fatally), and every animation lookup fails softly.
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"

#include <gtest/gtest.h>

#include "Core/file/File.h"
#include "game/characters/AnimMorph.h"
#include "game/shell/Core.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class AnimBankMatchTest : public ::testing::Test {
protected:
    TestTempDir data;
    TestTempDir user;
    bool started = false;

    void SetUp() override
    {
        ASSERT_TRUE(MatchRun_PrepareFolders(data, user, 1)) << "the build's default data set is missing";
        std::filesystem::remove_all(data.File("actions"));
        started = true;
        MatchRun_StartEngine(data.path);
    }
    void TearDown() override
    {
        if (started) TestEngine_Stop();
        File_SetDataFolder(nullptr);
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }
};

TEST_F(AnimBankMatchTest, CustomBootMatchRunsWithoutABank)
{
    int reports = AnimBank_GetReportCount();
    Main_GameInitialise();
    for (int frame = 0; frame < 5; frame++) ASSERT_EQ(Main_GameFrame(), 0) << frame;
    ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    // The keyframe archive, the facing, morph and cutscene files and the
    // ball tracks are missing; the table is not read without the keyframes.
    int first = AnimBank_GetReportCount() - reports;
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 5);
    EXPECT_NE(std::string(AnimBank_GetLastReport()).find("missing"), std::string::npos);

    // Lookups fail softly.
    AnimInfoCopy c;
    EXPECT_EQ(AnimBank_CopyInfo(&c, 908), 0);
    EXPECT_EQ(AnimBank_GetSlot(908), -1);
    EXPECT_EQ(AnimBank_GetLength(908), 0.0f);
    EXPECT_EQ(AnimBank_GetStartPose(908, 0), POSETYPE_NONE);
    EXPECT_EQ(AnimBank_GetSideClass(908), 0);
    EXPECT_EQ(AnimFacing_GetTotalTurn(908), 0.0f);
    EXPECT_EQ(AnimMorph_Get(0), nullptr);
    EXPECT_EQ(AnimBallPos_Has(908), 0);
    AnimBallSample s;
    EXPECT_EQ(AnimBallPos_GetFirstBall(&s, 908), 0);
    int flag = -1;
    EXPECT_EQ(AnimFlags_Test(&flag, 908, 4), 0);
    EXPECT_EQ(flag, 0);

    // A second build reports nothing again.
    for (int frame = 0; frame < 5; frame++) ASSERT_EQ(Main_GameFrame(), 0);
    AnimBank_Unload();
    EXPECT_NE(AnimBank_Load(0), 0);
    EXPECT_EQ(AnimBank_GetReportCount() - reports, first);
    Main_GameShutdown();
    Core_SetReady(0);
}

} // namespace
