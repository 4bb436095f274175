// The cutscene archive as the build made it, read through the game's own
// cutscene player: a script for every category and variant the cutscene
// director can ask for, each loading with every member placed, binding
// with no node left out, a few seconds long with camera cuts, a cast, a
// crowd cue and an end node; the referee in the decisions he makes; every
// member type in use. Every failure here is a fault of the data.
#include <gtest/gtest.h>

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Wanted {
    int category;
    std::vector<int> variants;
    bool referee; // the decision is the referee's: he is in it
};
// What the director's category and variant tables can give.
const Wanted kWanted[] = {
    {CUTCAT_YELLOW_CARD, {1, 2, 3}, true},
    {CUTCAT_RED_CARD, {1, 2, 3}, true},
    {CUTCAT_SECOND_YELLOW, {2}, true},
    {CUTCAT_SUBSTITUTION, {1, 2}, false},
    {CUTCAT_SUBSTITUTION_INJURED, {1}, false},
    {CUTCAT_INJURY, {1}, false},
    {CUTCAT_GOAL_A, {1, 2}, false},
    {CUTCAT_SHOOTOUT_GOAL, {2, 3}, false},
    {CUTCAT_PENALTY, {1}, false},
    {CUTCAT_25, {1}, false},
    {CUTCAT_OFFSIDE, {3}, true},
    {CUTCAT_GOAL_B, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, false},
    {CUTCAT_LINE_UP, {1}, false},
    {CUTCAT_WINNER, {1}, false},
};

std::string BuiltData() { return TestPaths_BuildFile("bin/data"); }

int g_loaded;
int g_counts[CUTSCENE_MEMBER_TYPES];
std::vector<uint8_t> g_script;

class CutsceneGenTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(BuiltData() + "/cutscene/cutscene.big")) << "the cutscene archive was not built";
        TestEngine_Start();
        File_Init(nullptr);
        BigFile_Init(nullptr);
        File_SetDataFolder(BuiltData().c_str());
        root = System_SetFileRoot(FILE_ROOT_DATA);
        ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    }
    void TearDown() override
    {
        Cutscene_LoadArchive(0);
        System_SetFileRoot(root);
        File_SetDataFolder(nullptr);
        TestEngine_Stop();
    }
    int root = 0;
};

// Keeps what the player placed and its script's bytes, then ends the load
// (no match runs to play it in).
void OnLoaded()
{
    g_loaded++;
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) g_counts[t] = Cutscene_GetLoadedCount(t);
    Cutscene_Stop();
}

// Loads a cutscene through the player; its script's bytes from the archive.
bool Load(int category, int variant)
{
    g_loaded = 0;
    memset(g_counts, 0, sizeof g_counts);
    if (Cutscene_Play(category, variant, OnLoaded, 0) != 1) return false;
    for (int i = 0; i < 1000 && Cutscene_IsLoading(); i++) {
        File_PollAsync();
        Cutscene_Update();
    }
    if (g_loaded != 1 || Cutscene_GetLoadResult() != CUTLOAD_OK) return false;
    // The player holds the archive only while it loads: the script's bytes
    // are read from it afresh.
    if (BigFile_Open("cutscene\\cutscene.big", nullptr, 0) != 0) return false;
    char name[24];
    snprintf(name, sizeof name, "%.2d_%.2d.cut", category, variant);
    const int32_t at = BigFile_Find(name);
    const BigFileEntry *e = BigFile_GetEntry(at);
    bool read = false;
    if (e) {
        g_script.assign(e->size, 0);
        read = BigFile_Read(at, g_script.data(), 0, e->size) == 0;
    }
    BigFile_Close();
    return read;
}

TEST_F(CutsceneGenTest, EveryCutsceneTheDirectorCanAskForLoadsAndBindsWhole)
{
    std::set<int> typesUsed;
    for (const Wanted &w : kWanted)
        for (int v : w.variants) {
            SCOPED_TRACE(testing::Message() << w.category << "_" << v);
            ASSERT_EQ(Cutscene_HasScript(w.category, v), 1);
            ASSERT_TRUE(Load(w.category, v));
            for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++)
                if (g_counts[t] > 0) typesUsed.insert(t);
            const CutsceneBindLimits limits = {g_counts[CUTMEMBER_CLIPS], g_counts[CUTMEMBER_MORPHS],
                                               g_counts[CUTMEMBER_FREE_BALL]};
            auto script = std::make_unique<CutsceneScript>();
            ASSERT_EQ(CutsceneScript_Bind(g_script.data(), (uint32_t)g_script.size(), limits, script.get()), CUTBIND_OK);
            EXPECT_EQ(script->skipped, 0);
            // A few seconds, not a moment and not a long wait.
            EXPECT_GE(script->endMs, 2000);
            EXPECT_LE(script->endMs, 10000);
            int cuts = 0, crowd = 0, focusProp = 0, referee = 0;
            std::set<int> cast;
            for (int i = 0; i < script->count; i++) {
                const CutsceneNode &n = script->nodes[i];
                EXPECT_LE(n.startMs, script->endMs);
                cuts += n.element == CUTELEM_CAMERA && n.type == CUTNODE_CAMERA_CUT;
                focusProp += n.element == CUTELEM_CAMERA && n.type == CUTNODE_FOCUS_PROP;
                crowd += n.element == CUTELEM_CROWD && n.type == CUTNODE_CROWD_CLIP;
                if (n.type == CUTNODE_PLACE && n.element >= CUTELEM_CAST_FIRST && n.element <= CUTELEM_CAST_LAST) {
                    cast.insert(n.element);
                    EXPECT_GE(n.param, 0) << "a cast member without a clip";
                }
                referee += n.type == CUTNODE_PLACE && n.element == CUTELEM_EXTRA_FIRST;
            }
            EXPECT_GE(cuts, 2);
            EXPECT_EQ(focusProp, 1);
            EXPECT_GE(crowd, 1);
            EXPECT_GE(cast.size(), 2u);
            EXPECT_EQ(referee > 0, w.referee);
            if (w.category == CUTCAT_LINE_UP) {
                EXPECT_EQ(cast.size(), (size_t)CUTSCRIPT_CAST_MEMBERS) << "both teams line up";
            }
        }
    for (int t = CUTMEMBER_CLIPS; t < CUTSCENE_MEMBER_TYPES; t++) EXPECT_TRUE(typesUsed.count(t)) << "no cutscene has member type " << t;
}

TEST_F(CutsceneGenTest, TheArchiveIsSmall)
{
    const auto size = std::filesystem::file_size(BuiltData() + "/cutscene/cutscene.big");
    EXPECT_LT(size, 2u << 20);
    // The buffers a match keeps for it are a small part of that.
    uint64_t buffers = 0;
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++)
        for (int k = 0; k < Cutscene_GetSlotCount(t); k++) buffers += Cutscene_GetSlotCapacity(t, k);
    EXPECT_LT(buffers, 256u << 10);
}

} // namespace
