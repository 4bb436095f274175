// Club kit textures streamed from fixture archives: a headline archive with
// a custom team's blocks, a generic archive with three clubs' lines and the
// club-id list of "kits\common.big".
#include "game/characters/KitStream.h"

#include "game/characters/Kit.h"
#include "game/characters/Model.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "game/common/BigFileWrapper.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tools/character/CharacterWriter.h"
#include "tools/common/BigWriter.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kCustomClub = -2;   // a finished set: the headline archive, set line 21
constexpr int32_t kHeadlineBlock = 910; // 14 + 56 x 16
constexpr int32_t kGenericClub = 4077; // the second line of the club list

std::string Picture(uint32_t argb)
{
    const std::vector<uint8_t> p = CharWriter_FlatPicture(4, 4, argb);
    return std::string(p.begin(), p.end());
}

// `count` entries, each a picture whose colour names the entry.
std::vector<BigWriterEntry> Entries(int count)
{
    std::vector<BigWriterEntry> e;
    for (int i = 0; i < count; i++) e.push_back({"e" + std::to_string(i), Picture(0xFF000000u | (uint32_t)i)});
    return e;
}

// Starts the file and kit modules over three small archives written for each test, and offers Run
// to drive a stream to its end. A test may write an archive again before KitStream_Start to change
// what the stream finds.
class KitStreamTest : public CharacterDataFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        BigFileWrapper_Init(nullptr);
        // The headline archive ends exactly with the custom club's second strip: 910 + 28 + 14 =
        // 952 entries. The generic one has 14 + 3 x 56 = 182, enough for the three clubs listed
        // below.
        Write("kits/Headline.big", Entries(kHeadlineBlock + 28 + 14));
        Write("kits/Generic.big", Entries(14 + 56 * 3));
        Write("kits/common.big", {{"clubs", "1234 first\n4077 second\n100\n"}});
        Kit_Init();
    }
    void TearDown() override
    {
        // The cancel comes first so that no read is under way when textures and wrappers go.
        // Release then runs for all four side and strip pairs, loaded or not.
        KitStream_Cancel();
        for (int side = 0; side < 2; side++)
            for (int strip = 0; strip < 2; strip++) KitStream_Release(side, strip);
        Kit_Shutdown();
        BigFileWrapper_DeInit();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        // A failed ASSERT returns from Write alone; the calling test or SetUp goes on.
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }
    // Frames of completions and polls until the stream ends; the entry of
    // each block read, in order.
    std::vector<int32_t> Run()
    {
        std::vector<int32_t> blocks;
        // The limit of 200 frames turns a stuck stream into a failed test instead of a hang.
        for (int frame = 0; frame < 200 && !KitStream_IsDone() && KitStream_GetState() != KITSTREAM_CANCELLED;
             frame++) {
            File_PollAsync();
            // The entry has to be noted between the two polls: File_PollAsync can bring the state
            // to KITSTREAM_BLOCK_READ, and KitStream_Poll then moves the stream on.
            if (KitStream_GetState() == KITSTREAM_BLOCK_READ) blocks.push_back(KitStream_GetBlockEntry());
            KitStream_Poll();
        }
        return blocks;
    }
    static bool Has(const char *name) { return Texture_Find(name) != nullptr; }
};

// An entry is 56 x line, plus 28 for strip 1, plus 14 when the second argument is 3 or 4 but not
// when it is 0. So (21, 4, 1) gives 896 + 28 + 14 = 938. The line comes from a table: 0 maps to 5,
// 21 to 16 and 22 to 17.
TEST(KitStreamIndexTest, EntryIndexAndBlockSize)
{
    int32_t e = -7;
    EXPECT_EQ(KitStream_EntryIndex(0, 3, 0, &e), 0);
    EXPECT_EQ(e, 14 + 56 * 5);
    EXPECT_EQ(KitStream_EntryIndex(21, 4, 1, &e), 0);
    EXPECT_EQ(e, 3 * 14 + 56 * 16);
    EXPECT_EQ(KitStream_EntryIndex(22, 0, 1, &e), 0);
    EXPECT_EQ(e, 2 * 14 + 56 * 17);
    // The set table has 23 lines: a club index past it is no entry.
    e = -7;
    // A refused index must leave the output alone, which the -7 set just before makes visible.
    EXPECT_EQ(KitStream_EntryIndex(23, 3, 0, &e), -1);
    EXPECT_EQ(KitStream_EntryIndex(-1, 3, 0, &e), -1);
    EXPECT_EQ(e, -7);
    // Sizes are rounded up to whole units of 2048: an end of 2049 needs two, and 5000 needs three,
    // 6144.
    const struct {
        uint32_t end, size;
    } sizes[] = {{1, 2048}, {2048, 2048}, {2049, 4096}, {4096, 4096}, {5000, 6144}};
    for (const auto &c : sizes) EXPECT_EQ(KitStream_BlockSize(c.end), c.size) << c.end;
}

TEST(KitStreamIndexTest, GenericLineByTheFirstFourCharacters)
{
    // Four characters compared: "100" matches a line holding it alone, not
    // "100 x".
    const std::string list = "1234 first\n4077 second\n100\n77\n12345\n100 x\n";
    const struct {
        int32_t club, line;
    } cases[] = {{1234, 0}, {4077, 1}, {100, 2}, {77, 3}, {9999, 0}, {12, 0}};
    // Lines count from 0, and 0 is also the answer when nothing matches, so the result for 9999
    // cannot be told from that for the first club.
    for (const auto &c : cases)
        EXPECT_EQ(KitStream_GenericLine(list.data(), (uint32_t)list.size(), c.club), c.line) << c.club;
    EXPECT_EQ(KitStream_GenericLine(nullptr, 0, 4077), 0);
    // Only `size` bytes are read.
    EXPECT_EQ(KitStream_GenericLine(list.data(), 11, 4077), 0);
}

TEST(KitStreamIndexTest, Prefixes)
{
    EXPECT_STREQ(KitStream_Prefix(0, 0), "HH");
    EXPECT_STREQ(KitStream_Prefix(0, 1), "HA");
    EXPECT_STREQ(KitStream_Prefix(1, 0), "AH");
    EXPECT_STREQ(KitStream_Prefix(1, 1), "AA");
}

// A last argument of 1 asks for both strips of each side. The other strip lies 28 entries further
// on: the away club goes from 70 to 98, the home club from 910 to 938. Of the fourteen part names
// checked, seven become textures and seven do not.
TEST_F(KitStreamTest, BothStripsLoadHomeAwayAwaysOtherAndHomesOther)
{
    EXPECT_EQ(KitStream_Start(kCustomClub, kGenericClub, 0, 0, 1), 0);
    const std::vector<int32_t> blocks = Run();
    ASSERT_TRUE(KitStream_IsDone());
    EXPECT_EQ(blocks, (std::vector<int32_t>{kHeadlineBlock, 14 + 56, 42 + 56, kHeadlineBlock + 28}));
    EXPECT_EQ(KitStream_GetSideSwitched(), 1);
    for (const char *prefix : {"HH", "HA", "AH", "AA"}) {
        for (const char *part : {"GLOVE", "SOCK_R", "SHOR_L", "SHOR_R", "COLLAR", "SHIR_F", "SHIR_B"})
            EXPECT_TRUE(Has((std::string(prefix) + part).c_str())) << prefix << part;
        for (const char *part : {"SOCK_L", "SLEV_L", "SLEV_R", "SLV_LB", "SLV_LT", "SLV_RB", "SLV_RT"})
            EXPECT_FALSE(Has((std::string(prefix) + part).c_str())) << prefix << part;
    }
    EXPECT_EQ(BigFile_IsOpen(), 0);
    // A release covers one side and strip only, so the home side's other strip stays loaded.
    KitStream_Release(0, 0);
    EXPECT_FALSE(Has("HHSHIR_F"));
    EXPECT_TRUE(Has("HASHIR_F"));
}

TEST_F(KitStreamTest, OneStripEachAndTheArchiveKeptOrReopened)
{
    // Both generic: the away block is read from the archive still open.
    EXPECT_EQ(KitStream_Start(1234, kGenericClub, 1, 0, 0), 0);
    // Only the file poll runs here, so the stream waits with its first block read. The single
    // KitStream_Poll after it then shows whether the next block needs an archive opened.
    for (int frame = 0; frame < 50 && KitStream_GetState() != KITSTREAM_BLOCK_READ; frame++) File_PollAsync();
    ASSERT_EQ(KitStream_GetState(), KITSTREAM_BLOCK_READ);
    EXPECT_EQ(KitStream_GetBlockEntry(), 42);
    KitStream_Poll();
    EXPECT_EQ(BigFileWrapper_IsOpenPending(), 0);
    // The home block was taken by hand above, so Run sees the away block alone.
    EXPECT_EQ(Run(), (std::vector<int32_t>{14 + 56}));
    EXPECT_TRUE(KitStream_IsDone());
    EXPECT_EQ(KitStream_GetSideSwitched(), 0);
    EXPECT_TRUE(Has("HASHIR_F"));
    EXPECT_TRUE(Has("AHSHIR_F"));
    EXPECT_FALSE(Has("AASHIR_F"));
    // A finished set then a generic club: the archive is reopened; club -1
    // searches for 100, an unknown club takes line 0.
    KitStream_Release(0, 1);
    KitStream_Release(1, 0);
    EXPECT_EQ(KitStream_Start(kCustomClub, -1, 0, 0, 0), 0);
    for (int frame = 0; frame < 50 && KitStream_GetState() != KITSTREAM_BLOCK_READ; frame++) File_PollAsync();
    KitStream_Poll();
    // The home block came from the headline archive and the next one lies in the generic archive,
    // so an open is now pending.
    EXPECT_EQ(BigFileWrapper_IsOpenPending(), 1);
    EXPECT_EQ(Run(), (std::vector<int32_t>{14 + 56 * 2}));
    EXPECT_TRUE(Has("AHCOLLAR"));
}

// Each round lets one more file poll pass before the cancel, from 0 to 3, so the cancel meets the
// stream at different points. KitStream_Start must answer 0 every round: a cancelled stream can be
// started again.
TEST_F(KitStreamTest, CancelInEachStateLeavesNothingPending)
{
    for (int wait = 0; wait < 4; wait++) {
        SCOPED_TRACE(wait);
        ASSERT_EQ(KitStream_Start(kGenericClub, 1234, 0, 0, 0), 0);
        for (int i = 0; i < wait; i++) File_PollAsync();
        KitStream_Cancel();
        EXPECT_EQ(KitStream_GetState(), KITSTREAM_CANCELLED);
        EXPECT_EQ(File_WaitAllAsync(1), 0);
        EXPECT_EQ(BigFileWrapper_IsOpenPending(), 0);
        EXPECT_EQ(BigFile_IsOpen(), 0);
        EXPECT_EQ(KitStream_Poll(), KITSTREAM_CANCELLED - 1);
        KitStream_Release(0, 0);
    }
    // Done: a cancel changes nothing.
    ASSERT_EQ(KitStream_Start(kGenericClub, 1234, 0, 0, 0), 0);
    Run();
    KitStream_Cancel();
    EXPECT_TRUE(KitStream_IsDone());
}

TEST_F(KitStreamTest, ABlockPastTheArchiveIsRefused)
{
    // The generic archive holds one club's lines: the second club's block
    // lies past it, and loads nothing.
    Write("kits/Generic.big", Entries(14 + 56));
    // With entries 0 to 69 in the archive, the home block at 70 starts just past the end. The
    // stream still passes through that block and goes on to the away block at 14, so one refused
    // side does not stop the other.
    EXPECT_EQ(KitStream_Start(kGenericClub, 1234, 0, 0, 0), 0);
    EXPECT_EQ(Run(), (std::vector<int32_t>{14 + 56, 14}));
    EXPECT_TRUE(KitStream_IsDone());
    EXPECT_FALSE(Has("HHSHIR_F"));
    EXPECT_TRUE(Has("AHSHIR_F"));
}

TEST_F(KitStreamTest, AModelTakesTheSixNamedTextures)
{
    // The fixture does not start the model module, so this test does it before loading a model.
    ASSERT_EQ(Smodel_Init(nullptr), 0);
    ASSERT_EQ(KitStream_Start(kCustomClub, kGenericClub, 0, 0, 0), 0);
    Run();
    CharBoxMesh m;
    float x = 0;
    // Six boxes with six different slot names give the mesh six textures, and the step of 20 keeps
    // the boxes, 10 wide, apart.
    for (const char *slot : {"a", "b", "c", "d", "e", "f"}) m.boxes.push_back({2, x += 20, 100, 0, 10, 10, 10, slot});
    const CharModelParts parts = CharWriter_ModelParts(CharWriter_BuildMesh(m).model);
    SmodelRecord *model = Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 0, parts.vertices.data(),
                                         (uint32_t)parts.vertices.size());
    ASSERT_NE(model, nullptr);
    SkinRecord *mesh = Smodel_GetSkin(model, 0);
    ASSERT_EQ(Skin_GetTextureCount(mesh), 6u);
    KitStream_ApplyToModel(model, 0, 0);
    // Textures are given by position in the mesh, not by slot name. Position 1 gets none, and the
    // right half of the shorts comes before the left.
    const char *want[6] = {"HHSHIR_F", nullptr, "HHSHOR_R", "HHSHOR_L", "HHSHIR_B", "HHCOLLAR"};
    for (uint32_t t = 0; t < 6; t++)
        EXPECT_EQ(Skin_GetTexture(mesh, t), want[t] ? Texture_Find(want[t]) : nullptr) << t;
    // The away side's second strip was not loaded, so applying it empties the position instead of
    // leaving the home shirt there.
    KitStream_ApplyToModel(model, 1, 1);
    EXPECT_EQ(Skin_GetTexture(mesh, 0), nullptr);
    Model_Destroy(model);
}

} // namespace
