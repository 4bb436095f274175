// The kits the build generates: every team of the default world has a kit
// record, and (for a sample of teams) its kits build from the default kit archive with every part
// of the style in the record's colours; boots and gloves come from the
// common archive.
#include "game/characters/Kit.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "game/common/FileWrapper.h"
#include "game/data/WorldDb.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tests/support/TestPaths.h"

#include <string>

namespace {

std::string DataDir() { return TestPaths_BuildFile("bin/data"); }

class DefaultKits : public SceneFixture {
protected:
    void SetUp() override
    {
        for (const char *f : {"worlddat/KITS.DAT", "kits/kits.big", "kits/common.big"})
            ASSERT_FALSE(TestReadFile(DataDir() + "/" + f).empty()) << "the build did not make " << f;
        SceneFixture::SetUp();
        File_SetDataFolder(DataDir().c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        Kit_Init();
    }
    void TearDown() override
    {
        Kit_Shutdown();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
};

TEST_F(DefaultKits, EveryTeamsKitsBuildInTheirColours)
{
    const std::string table = TestReadFile(DataDir() + "/worlddat/KITS.DAT");
    static KitRecord records[KIT_RECORDS];
    ASSERT_EQ(Kit_ReadTable(table.data(), (uint32_t)table.size(), records), 0);
    int teams = 0;
    for (const KitRecord &r : records) {
        if (r.teamId == 0) continue;
        const KitRecord *held = Kit_GetRecord(r.teamId);
        ASSERT_NE(held, nullptr) << r.teamId;
        EXPECT_EQ(held->strips[1].shirt[2], r.strips[1].shirt[2]);
        // Every ninth team's kits are built: a sample keeps the run short.
        if (teams++ % 9) continue;
        for (int style : {0, 1, 3, 4}) {
            const int before = Kit_GetReportCount();
            Kit *k = nullptr;
            ASSERT_EQ(Kit_Create(&k, r.teamId, -1, 1, style, "HM"), 0);
            EXPECT_EQ(Kit_GetReportCount(), before) << Kit_GetLastReport();
            for (int p = 0; p < KIT_PARTS; ++p)
                EXPECT_EQ(k->parts[p] != nullptr, Kit_StyleLoadsPart(style, p) == 1) << r.teamId << " " << p;
            if (style >= 3) {
                const uint32_t shirt = WorldDb_GetKitColour(r.strips[0].shirt[0]);
                EXPECT_EQ(Palette_GetColours(Texture_GetPalette(k->parts[6]))[0], shirt) << r.teamId;
            }
            Kit_Destroy(&k);
        }
    }
    EXPECT_GT(teams, 300);
    for (const char *name : {"B_BLK", "B_ORANGE", "GLOVBLAK", "GLOVWITE", "BOOT", "GLOVE"})
        EXPECT_NE(Kit_FindCommonTexture(name), nullptr) << name;
    uint32_t size = 0;
    ASSERT_NE(Kit_GetClubList(&size), nullptr);
    EXPECT_GT(size, 0u);
}

} // namespace
