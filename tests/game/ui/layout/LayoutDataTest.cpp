// The layout resources: colour sets and corner colours, the packs' slot runs
// and their textures, the start-up from the layout file, the instantiation
// of scenes and record instances, and page definitions.
#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/system/System.h"
#include "Core/system/Timer.h"
#include "game/common/FileWrapper.h"
#include "game/common/VersionInfo.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"
#include "tools/common/HsdWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a pack whose images are all the same 4 x 4 white texture, named by stem and number:
// Pack("a", 3) holds a0.dds, a1.dds and a2.dds. Only the number of images matters to the tests,
// because it decides how many slots the pack takes.
std::vector<uint8_t> Pack(const std::string &stem, int images)
{
    uint32_t px[16];
    for (uint32_t &p : px) p = 0xFFFFFFFFu;
    const std::vector<uint8_t> dds = DdsWriter_Write(21, 4, 4, px, 1, 1);
    std::vector<BigWriterEntry> entries;
    for (int i = 0; i < images; i++) entries.push_back({stem + std::to_string(i) + ".dds", std::string(dds.begin(), dds.end())});
    return BigWriter_Build(entries);
}

// The default texture 185 is a slot number, not an image number. With the packs of WriteAll, fe
// takes slots 0 to 39 and gen 40 to 189, so slot 185 is image 145 of gen. Changing either pack's
// size can move it out of that run.
HsdWriterElement Box(uint32_t key, int x, int y, int w, int h, int layer, int bucket, uint16_t texture = 185)
{
    HsdWriterElement e;
    e.key = key;
    e.x = x;
    e.y = y;
    e.width = (int16_t)w;
    e.height = (int16_t)h;
    e.layer = layer;
    e.bucket = bucket;
    e.texture = texture;
    e.texWidth = 4;
    e.texHeight = 4;
    return e;
}

// With a repeat count, one definition stands for several text items stepY apart: repeat 4 and step
// 30 from y 60 give 60, 90, 120 and 150.
HsdWriterText Label(uint32_t key, int x, int y, int layer, int repeat = 0, int stepY = 0)
{
    HsdWriterText t;
    t.key = key;
    t.x = x;
    t.y = y;
    t.layer = layer;
    t.bucket = 2;
    t.repeat = repeat;
    t.stepY = stepY;
    t.colour = 1;
    return t;
}

// Scene 3: a list of four visible rows at a pitch of 30 with its row
// highlight, and a button; group 1: a box, a label and a button.
HsdWriterFile LayoutFile()
{
    HsdWriterFile f;
    f.groups.resize(2);
    f.scenes.resize(15);
    HsdWriterPayload &scene = f.scenes[3];
    scene.texts = {Label(10100, 50, 60, 4, 4, 30), Label(10110, 50, 300, 4)};
    // Only 21001 and 21003 are named by a menu item below. 21002 belongs to none, which makes it
    // the sprite that a scene must still place once.
    scene.elements = {Box(21001, 40, 58, 200, 20, 4, 1), Box(21002, 300, 58, 10, 100, 4, 1), Box(21003, 40, 298, 100, 20, 4, 1)};
    HsdWriterMenuItem list;
    list.type = 4;
    list.key = 500;
    list.rowPitch = 30;
    list.visibleRows = 4;
    list.panelLayer = 4;
    // The first pair decides the item's position, so the order matters. The list starts from its
    // label and the highlight box comes second.
    list.pairs = {{6, 10100}, {4, 21001}};
    HsdWriterMenuItem button;
    button.key = 501;
    button.panelLayer = 4;
    button.pairs = {{0, 21003}};
    scene.menuItems = {list, button};
    HsdWriterPageElement pe;
    pe.firstKind = 2;
    // Two page elements here and one in scene 5 make the total of three that the start-up test
    // counts across scenes.
    scene.pageElements = {pe, HsdWriterPageElement{}};
    f.scenes[5].pageElements = {HsdWriterPageElement{}};
    HsdWriterPayload &group = f.groups[1];
    group.elements = {Box(22001, 10, 10, 50, 20, 0, 3)};
    group.texts = {Label(10200, 20, 12, 0)};
    HsdWriterMenuItem g;
    g.key = 600;
    // The label comes first, so the item sits at the label's (20, 12) and not at the box's (10,
    // 10). The instance test relies on that difference.
    g.pairs = {{6, 10200}, {10, 22001}};
    group.menuItems = {g};
    HsdWriterColourEntry c;
    for (int i = 0; i < 4; i++) {
        // Each corner gets its own colour index and alpha, 5, 15, 25 and 35, so that no two
        // corners of the entry are alike.
        c.colour[i] = (uint16_t)i;
        c.alpha[i] = (uint8_t)(10 * i + 5);
    }
    f.colours = {c, HsdWriterColourEntry{}};
    return f;
}

// Builds a colour file: a 20-byte header, then 256 bytes a set, of which 63 four-byte colours fill
// 252 and the last four stay zero. Each colour carries its own set and index, so a value tells
// where it was read from: set 22, colour 62 is 0xFF163E40.
std::vector<uint8_t> Palette(int sets)
{
    std::vector<uint8_t> b(20 + 256 * (size_t)sets, 0);
    for (int s = 0; s < sets; s++)
        for (int i = 0; i < 63; i++) {
            uint8_t *p = b.data() + 20 + 256 * s + 4 * i;
            p[0] = 0xFF;
            p[1] = (uint8_t)s;
            p[2] = (uint8_t)i;
            p[3] = 0x40;
        }
    return b;
}

// Every test starts with an empty temporary data folder and an initialised but unloaded layout. A
// test writes the files it wants and then calls the load functions, so what is left unwritten is a
// missing file to the loader.
class LayoutData : public TextureFixture {
protected:
    TestTempDir tmp;

    void SetUp() override
    {
        TextureFixture::SetUp();
        File_SetDataFolder(tmp.File("data").c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 8;
        Timer_Init(&tp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        wp.retryAttempts = 1;
        FileWrapper_Init(&wp);
        const std::string version = "[config]\r\nsku=eng\r\n";
        // The edition must be known before any layout load: "eng" selects colour set 5 and appears
        // in the names of the second bank's packs, such as eng_fe.b64.
        ASSERT_EQ(VersionInfo_LoadFromText(version.data(), (uint32_t)version.size()), 1);
        Text_Init();
        PanelTween_Enable();
        Layout_Init();
    }
    void TearDown() override
    {
        // The menu data goes first, while the layout and text modules are still up, and the base
        // fixture goes last because everything here was started on top of it.
        Layout_UnloadMenuData();
        Layout_Shutdown();
        Text_DeInit();
        TextureFixture::TearDown();
    }
    void Write(const std::string &name, const std::vector<uint8_t> &data)
    {
        // A failed ASSERT in a helper leaves only the helper. The calling test goes on and then
        // fails at its load checks, so the first message reported is the one to read.
        ASSERT_TRUE(TestWriteFile(tmp.File("data/hsd/" + name), data.data(), data.size()));
    }
    // The whole default set: layout, colours and packs (fe 40, gen 150).
    void WriteAll()
    {
        Write("HSDExpNw.bin", HsdWriter_Build(LayoutFile()));
        Write("HSDPal.bin", Palette(23));
        Write("g_fe.b64", Pack("a", 40));
        Write("g_gen.b64", Pack("b", 150));
    }
};

TEST_F(LayoutData, ColourSetsReadBigEndianAndFallBackToRed)
{
    std::vector<uint8_t> file = Palette(23);
    // Offset 20 is the first byte after the header, so these four bytes are colour 0 of set 0.
    // Reading them as 0x80112233 shows that the highest byte, the alpha, is stored first.
    file[20] = 0x80, file[21] = 0x11, file[22] = 0x22, file[23] = 0x33;
    EXPECT_EQ(Layout_ReadColourSet(file.data(), (uint32_t)file.size(), 0), 0);
    EXPECT_EQ(Layout_GetPaletteColour(0), 0x80112233u);
    EXPECT_EQ(Layout_GetBaseColour(0), 0x80112233u);
    // A set has colours 0 to 62. Index 63 falls on the padding and gives the unloaded colour
    // instead of the bytes found there.
    EXPECT_EQ(Layout_GetPaletteColour(63), LAYOUT_UNLOADED_COLOUR);
    EXPECT_EQ(Layout_ReadColourSet(file.data(), (uint32_t)file.size(), 22), 0);
    EXPECT_EQ(Layout_GetPaletteColour(62), 0xFF163E40u);
    // A set outside 0..22, or a file too short for the set: red.
    struct Case {
        int set;
        uint32_t size;
    };
    // Set 5 starts at 20 + 256 * 5 = 1300 and needs 252 bytes for its 63 colours; 251 leaves the
    // last one a byte short. The padding after the colours is not part of the test.
    const Case bad[] = {{23, (uint32_t)file.size()}, {-1, (uint32_t)file.size()}, {5, 20 + 256 * 5 + 251}, {0, 0}};
    for (const Case &c : bad) {
        // Set 22 is still loaded when the loop starts, so the first case also shows that a refused
        // read replaces the old colours and does not keep them.
        EXPECT_EQ(Layout_ReadColourSet(file.data(), c.size, c.set), 1) << c.set;
        EXPECT_EQ(Layout_GetPaletteColour(10), LAYOUT_FALLBACK_COLOUR);
        EXPECT_EQ(Layout_GetBaseColour(62), LAYOUT_FALLBACK_COLOUR);
    }
    // The colour set is the club value plus 2, and 20 is the last value that has one: 20 gives set
    // 22, the highest that can be read, while 21 gives -1.
    EXPECT_EQ(Layout_GetClubColourSet(3), 5);
    EXPECT_EQ(Layout_GetClubColourSet(20), 22);
    EXPECT_EQ(Layout_GetClubColourSet(21), -1);
    // A colour file too short for the edition's set leaves red, reported.
    Write("HSDPal.bin", Palette(2));
    Layout_LoadColourSet(5);
    EXPECT_EQ(Layout_GetPaletteColour(0), LAYOUT_FALLBACK_COLOUR);
}

TEST_F(LayoutData, CornerColoursAndLerp)
{
    std::vector<uint8_t> file = Palette(1);
    Layout_CreateColourEntries(1);
    // Four corners of four bytes: a colour index with its low byte first, an alpha and an unused
    // byte. Corner 0 is colour 2 with alpha 0x7F, corner 2 the out-of-range colour 70.
    uint8_t entry[16] = {2, 0, 0x7F, 0, 3, 0, 0x10, 0, 70, 0, 0xFF, 0, 1, 0, 0, 0};
    Layout_AddColourEntry(entry);
    Layout_AddColourEntry(entry); // past the capacity: dropped
    EXPECT_EQ(Layout_GetColourEntryCount(), 1);
    // The set is read after the entry was added, so the corners have to follow the current palette
    // and not the one in force when the entry came in.
    Layout_ReadColourSet(file.data(), (uint32_t)file.size(), 0);
    // The entry's alpha replaces the palette's: colour 2 of set 0 is 0xFF000240, and with alpha
    // 0x7F it becomes 0x7F000240.
    EXPECT_EQ(Layout_GetCornerColour(0, 0), 0x7F000240u);
    EXPECT_EQ(Layout_GetBaseCornerColour(0, 1), 0x10000340u);
    EXPECT_EQ(Layout_GetCornerColour(0, 2), 0xFFFF8000u); // colour 70 is past the set
    EXPECT_EQ(Layout_GetCornerColour(1, 0), LAYOUT_UNLOADED_COLOUR);
    // Each channel is blended on its own, alpha included, and cut down to a whole number: 127.5
    // becomes 0x7F. In the next case alpha 63.75 becomes 0x3F and red 191.25 becomes 0xBF.
    EXPECT_EQ(Layout_LerpColour(0xFF000000u, 0xFFFFFFFFu, 0.5f), 0xFF7F7F7Fu);
    EXPECT_EQ(Layout_LerpColour(0x00FF0000u, 0xFF000000u, 0.25f), 0x3FBF0000u);
    Layout_FreeColourEntries();
    EXPECT_EQ(Layout_IsColourModuleReady(), 0);
}

TEST_F(LayoutData, PackRunsSkipMissingPacksAndStopAtTheTable)
{
    Write("g_fe.b64", Pack("a", 40));
    Write("g_load.b64", Pack("c", 3));
    Write("eng_fe.b64", Pack("d", 5));
    std::vector<uint8_t> broken = Pack("e", 2);
    // Spoiling the first byte makes the pack unreadable although the file exists. It must then
    // count as missing, with -1, and take no slots.
    broken[0] = 'X';
    Write("g_osd.b64", broken);
    Layout_LoadTexturePacks();
    EXPECT_EQ(Layout_ArePacksLoaded(), 1);
    // Runs follow one another without gaps: fe has slots 0 to 39, gen is missing and takes none,
    // load has 40 to 42, and eng_fe of the second bank starts at 43.
    EXPECT_EQ(Layout_GetPackFirstSlot(0, 0), 0);
    EXPECT_EQ(Layout_GetPackCount(0, 0), 40);
    EXPECT_EQ(Layout_GetPackFirstSlot(0, 1), -1);
    EXPECT_EQ(Layout_GetPackCount(0, 1), -1);
    EXPECT_EQ(Layout_GetPackFirstSlot(0, 2), 40);
    EXPECT_EQ(Layout_GetPackCount(0, 3), -1);
    EXPECT_EQ(Layout_GetPackFirstSlot(1, 0), 43);
    char name[64];
    Layout_GetPackName(1, 4, name, sizeof name);
    EXPECT_STREQ(name, "hsd\\eng_tr.b64");
    // Textures are made on demand, into their slots, and freed again.
    EXPECT_EQ(Layout_GetPackTexture(44), nullptr);
    Layout_LoadTexturePack(1, 0);
    EXPECT_NE(Layout_GetPackTexture(44), nullptr);
    // The run of five images covers slots 43 to 47, so 48 is the first slot that loading this pack
    // must leave alone.
    EXPECT_EQ(Layout_GetPackTexture(48), nullptr);
    Layout_FreeTexturePack(1, 0);
    EXPECT_EQ(Layout_GetPackTexture(44), nullptr);
    // More images than the table holds: the run stops at slot 277.
    Write("g_gen.b64", Pack("f", 260));
    Layout_LoadTexturePacks();
    // The run starts at 40 after fe, so 277 - 40 = 237 of the 260 images fit. The load pack behind
    // it exists but finds no room, and its count is 0, not the -1 of a missing pack.
    EXPECT_EQ(Layout_GetPackCount(0, 1), 237);
    EXPECT_EQ(Layout_GetPackCount(0, 2), 0);
}

TEST_F(LayoutData, StartUpKeepsScenesElementsColoursAndTheEditionsSet)
{
    Layout_LoadMenuData();
    EXPECT_EQ(Layout_IsMenuDataLoaded(), 0); // no file: the game runs on
    WriteAll();
    Layout_LoadMenuData();
    ASSERT_EQ(Layout_IsMenuDataLoaded(), 1);
    EXPECT_NE(Layout_GetMenuFile(), nullptr);
    EXPECT_EQ(Layout_GetMenuSceneCount(), 15);
    EXPECT_EQ(Layout_GetMenuGroupCount(), 2);
    EXPECT_EQ(Layout_GetPageElementCount(), 3);
    EXPECT_EQ(Layout_GetColourEntryCount(), 2);
    // "eng": club value 3, colour set 5.
    EXPECT_EQ(Layout_GetPaletteColour(7), 0xFF050740u);
    const uint8_t *e = Layout_GetSceneElement(70000);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(Layout_GetElementPart(e, 1), nullptr);
    EXPECT_EQ(Layout_GetElementPart(e, 2), nullptr);
    // Page elements are numbered through all scenes from 70000, so with three of them 70003 is the
    // first number past the end.
    EXPECT_EQ(Layout_GetSceneElement(70003), nullptr);
    EXPECT_EQ(Layout_GetPackCount(0, 1), 150);
    // A file without the magic is not taken.
    std::vector<uint8_t> bad = HsdWriter_Build(LayoutFile());
    bad[0] = 'X';
    Write("HSDExpNw.bin", bad);
    // A good file was loaded before this call. The refused one must clear the loaded state, not
    // leave the earlier data in use.
    Layout_LoadMenuData();
    EXPECT_EQ(Layout_IsMenuDataLoaded(), 0);
}

TEST_F(LayoutData, SceneRowsRepeatAndUnusedSpritesAppearOnce)
{
    WriteAll();
    Layout_LoadMenuData();
    // The boxes use slot 185, which lies in gen, pack 1 of bank 0. Its textures are made only on
    // demand, so this comes before the scene is shown.
    Layout_LoadTexturePack(0, 1);
    ASSERT_NE(Layout_GetPackTexture(185), nullptr);
    ASSERT_EQ(Layout_ShowScene(3), 0);
    EXPECT_EQ(Layout_GetCurrentScene(), 3);
    // Four list rows at y, y + 30, ..., then the two other boxes once.
    EXPECT_EQ(Layout_GetSpriteCount(), 6);
    for (int row = 0; row < 4; row++) {
        float x = 0, y = 0;
        Layout_GetSpritePosition(Layout_GetSpriteIndex(21001, row), &x, &y);
        EXPECT_FLOAT_EQ(y, 58.0f + 30.0f * (float)row);
    }
    // The repeated label: four text items 30 apart.
    EXPECT_FLOAT_EQ(Text_GetItemY(10100, 3), 150.0f);
    // Items take their first element's position and resolved sprites.
    float x = 0, y = 0;
    Layout_GetItemPosition(501, &x, &y);
    EXPECT_FLOAT_EQ(x, 40.0f);
    EXPECT_FLOAT_EQ(y, 298.0f);
    const LayoutItem *button = Layout_GetItem(501);
    // Bits 5 to 15 of an item's element word hold the sprite index, here the sprite made for box
    // 21003.
    EXPECT_EQ((int)(button->elements[0] >> 5 & 0x7FFu), Layout_GetSpriteIndex(21003, 0));
    EXPECT_EQ(Layout_GetListRows(500), 4);
    // The row pitch sits in six bits of the flags, from bit 22, so 63 is the largest pitch that
    // fits.
    EXPECT_EQ(Layout_GetItem(500)->flags >> 22 & 0x3Fu, 30u);
}

TEST_F(LayoutData, RecordInstancesOffsetTheirPartsAndKeepTheirLayers)
{
    WriteAll();
    Layout_LoadMenuData();
    Layout_LoadTexturePack(0, 1);
    // The arguments are the group, the x and y offset, the layer whose instance list it joins, and
    // the panel layer its parts are drawn on. Instance ids run on across layers: these three calls
    // give 0, 1 and 2, though the third is the first on layer 6.
    ASSERT_EQ(Layout_AddRecordInstance(1, 100, 200, 5, 9), 0);
    ASSERT_EQ(Layout_AddRecordInstance(1, 300, 50, 5, 10), 0);
    ASSERT_EQ(Layout_AddRecordInstance(1, 0, 0, 6, 11), 0);
    EXPECT_EQ(Layout_GetLayerInstanceCount(5), 2);
    EXPECT_EQ(Layout_GetLayerInstanceCount(6), 1);
    int panel = -1;
    EXPECT_EQ(Layout_GetLayerInstance(5, 1, &panel), 1);
    EXPECT_EQ(panel, 10);
    EXPECT_EQ(Layout_GetLayerInstance(6, 0, &panel), 2);
    // Each instance's sprite: offset, on the instance's panel layer.
    ASSERT_EQ(Layout_GetSpriteCount(), 3);
    float x = 0, y = 0;
    Layout_GetSpritePosition(1, &x, &y);
    // The box's own (10, 10) plus the second instance's offset (300, 50) gives (310, 60).
    EXPECT_FLOAT_EQ(x, 310.0f);
    EXPECT_FLOAT_EQ(y, 60.0f);
    EXPECT_EQ(Layout_GetSpritePanelLayer(1), 10);
    // The low five bits of the sprite's first word hold the id of its instance.
    EXPECT_EQ((int)(Layout_GetSprite(1)->word0 & 0x1Fu), 1);
    EXPECT_EQ(Text_GetItemRecord(10200, 1)->instance, 1);
    EXPECT_FLOAT_EQ(Text_GetItemX(10200, 1), 320.0f);
    // The instance's item: the offset once, from its own first element.
    EXPECT_EQ(Layout_GetItemCount(), 3);
    LayoutItem *second = Layout_GetItemByIndex(1);
    // The label's x of 20 plus 300. Adding the offset to a label that had already been moved would
    // give 620.
    EXPECT_FLOAT_EQ(second->x, 320.0f);
    EXPECT_FLOAT_EQ(second->y, 62.0f);
    // Eight a layer, then refused; ids stay within 0..30.
    for (int i = 0; i < 6; i++) EXPECT_EQ(Layout_AddRecordInstance(1, 0, 0, 5, 9), 0);
    EXPECT_EQ(Layout_AddRecordInstance(1, 0, 0, 5, 9), 1);
    // These loops ask for 40 more on top of nine, beyond the 31 ids there are. The results are
    // ignored on purpose: what counts is that each id listed afterwards is still within 0 to 30.
    for (int layer = 7; layer < 12; layer++)
        for (int i = 0; i < 8; i++) Layout_AddRecordInstance(1, 0, 0, layer, 9);
    for (int layer = 5; layer < 12; layer++)
        for (int i = 0; i < Layout_GetLayerInstanceCount(layer); i++) {
            const int id = Layout_GetLayerInstance(layer, i, nullptr);
            EXPECT_GE(id, 0);
            EXPECT_LE(id, 30);
        }
    EXPECT_EQ(Layout_AddRecordInstance(2, 0, 0, 5, 9), 1); // no such group
}

TEST_F(LayoutData, AGroupPlacedTwiceDrawsTwiceAndHiddenPanelsNotAtAll)
{
    WriteAll();
    Layout_LoadMenuData();
    Layout_LoadTexturePack(0, 1);
    ASSERT_EQ(Blitter2D_Init(nullptr), 0);
    PanelTween_ShowAllNow();
    // Clears the device log, renders one menu frame and counts both kinds of draw call, so each
    // result covers that frame alone.
    auto draws = [&] {
        GpuNull_ClearLog(gpu);
        Layout_RenderMenu();
        return GpuNull_Count(gpu, "DrawIndexedPrimitive") + GpuNull_Count(gpu, "DrawPrimitive");
    };
    const int none = draws();
    ASSERT_EQ(Layout_AddRecordInstance(1, 100, 200, 5, 9), 0);
    const int one = draws();
    ASSERT_EQ(Layout_AddRecordInstance(1, 300, 50, 8, 10), 0);
    const int two = draws();
    EXPECT_GT(one, none);
    // Compared as differences, because the empty menu may have draw calls of its own. The second
    // placing must add as many as the first, though it is on another layer and panel layer.
    EXPECT_EQ(two - one, one - none);
    // 10 is the second instance's panel layer; its instance layer is 8. Hiding it must bring the
    // count back to that of the first instance alone.
    PanelTween_HideLayerNow(10);
    EXPECT_EQ(draws(), one);
    Blitter2D_DeInit();
}

// A definition: children, the two skipped lists, page elements, 16-byte
// entries, text keys.
struct Def {
    std::vector<std::pair<uint32_t, uint32_t>> children; // position word, index
    std::vector<std::vector<uint8_t>> elements;
    std::vector<uint32_t> entries;
    std::vector<uint32_t> texts;
};

// Appends a word with its low byte first, whatever the host's byte order.
void Put(std::vector<uint8_t> &b, uint32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

// Definitions are written back to back with no table of offsets, and each list is a count followed
// by its entries. The place of a definition therefore depends on the lengths of all those before
// it, and one wrong entry size would throw off everything after it.
std::vector<uint8_t> Build(const std::vector<Def> &defs)
{
    std::vector<uint8_t> b;
    for (const Def &d : defs) {
        Put(b, (uint32_t)d.children.size());
        for (auto &c : d.children) {
            Put(b, c.first);
            Put(b, 0);
            Put(b, c.second);
        }
        // The first skipped list has one 24-byte entry and the second is empty, so a reader has to
        // step over real data as well as a bare zero count.
        Put(b, 1);
        b.insert(b.end(), 24, 0);
        Put(b, 0);
        Put(b, (uint32_t)d.elements.size());
        for (auto &e : d.elements) b.insert(b.end(), e.begin(), e.end());
        Put(b, (uint32_t)d.entries.size());
        for (uint32_t e : d.entries) {
            Put(b, e);
            b.insert(b.end(), 12, 0);
        }
        Put(b, (uint32_t)d.texts.size());
        for (uint32_t t : d.texts) Put(b, t);
    }
    return b;
}

// Makes a 52-byte element: the key, then the type in the low bits of the second word, then x and y
// in 11 bits each. The masks keep a negative coordinate from spilling into its neighbour. The word
// at byte 32 holds the width of 200 from bit 10 up.
std::vector<uint8_t> PageElement(int32_t key, int type, int x, int y)
{
    std::vector<uint8_t> r(52, 0);
    uint32_t w[3] = {(uint32_t)key, (uint32_t)type | 4u << 10, ((uint32_t)x & 0x7FFu) | ((uint32_t)y & 0x7FFu) << 11};
    std::memcpy(r.data(), w, sizeof w);
    uint32_t size = 20u | 200u << 10;
    std::memcpy(r.data() + 32, &size, 4);
    return r;
}

// A child's position uses the same 11-bit fields as an element's, but x starts at bit 7 and y at
// bit 18.
uint32_t Position(int x, int y) { return ((uint32_t)x & 0x7FFu) << 7 | ((uint32_t)y & 0x7FFu) << 18; }

TEST_F(LayoutData, PageDefinitionsBuildChildrenAreasAndMoveEntries)
{
    // Definition 1 is a child built at (10, 20); 0, 3 and 34 are skipped.
    std::vector<uint8_t> defs = Build({Def{{}, {PageElement(90, 0, 0, 0)}, {}, {}},
                                       Def{{}, {PageElement(91, 1, 5, 5), PageElement(92, 6, 1, 2)}, {}, {}},
                                       Def{}, Def{{}, {PageElement(93, 0, 0, 0)}, {}, {}}});
    // Children 0 and 3 point at definitions that do hold elements, 90 and 93, so building them by
    // mistake would show. Child 34 lies past the four definitions, yet the page must still build
    // without an error.
    std::vector<uint8_t> scenes = Build({Def{{{Position(10, 20), 1}, {0, 0}, {0, 3}, {0, 34}},
                                             {PageElement(95, 0, 100, 100)},
                                             {1000u << 6 | 1020u << 16 | 0x3Fu},
                                             {}}});
    Layout_SetPageDefinitions(defs.data(), (uint32_t)defs.size(), scenes.data(), (uint32_t)scenes.size());
    ASSERT_EQ(Layout_BuildPageFromDefinition(1, 40, 4), 0);
    // Only element 91 becomes an item. Element 92, of type 6, becomes a text area, moved by the
    // same offset: x 1 + 40 = 41.
    EXPECT_EQ(Layout_GetItemCount(), 1);
    float x = 0, y = 0;
    Layout_GetItemPosition(91, &x, &y);
    EXPECT_FLOAT_EQ(x, 45.0f);
    LayoutTextArea area{};
    ASSERT_EQ(Layout_GetTextArea(92, &area), 1);
    EXPECT_EQ(area.x, 41);
    EXPECT_EQ(area.width, 200);
    // Key 91 is built a second time below, now as a child at (10, 20). Its position changing from
    // 45 to 5 + 10 = 15 shows that the new build is the one found.
    Layout_CreatePage();
    ASSERT_EQ(Layout_BuildPageFromScene(0), 0);
    EXPECT_NE(Layout_FindNavEntry(91), nullptr);
    EXPECT_EQ(Layout_FindNavEntry(90), nullptr);
    EXPECT_EQ(Layout_FindNavEntry(93), nullptr);
    Layout_GetItemPosition(91, &x, &y);
    EXPECT_FLOAT_EQ(x, 15.0f);
    EXPECT_FLOAT_EQ(y, 25.0f);
    // Offsets wrap modulo 1024 in the entry itself.
    uint32_t at = 0;
    ASSERT_EQ(Layout_FindDefinition(scenes.data(), (uint32_t)scenes.size(), 0, &at), 0);
    // Counted from the end of the buffer: the scene closes with a text count of zero, four bytes,
    // and before that comes its single 16-byte entry.
    const size_t entry = scenes.size() - 4 - 16;
    uint32_t w = 0;
    std::memcpy(&w, scenes.data() + entry, 4);
    EXPECT_EQ(w & 0x3Fu, 0x3Fu);
    // The build changes the entry in the caller's buffer. Both fields are ten bits wide: 1000 + 30
    // and 1020 + 10 each make 1030, which wraps to 6.
    ASSERT_EQ(Layout_BuildFromDefinition(scenes.data(), (uint32_t)scenes.size(), 0, 30, 10, 0), 0);
    std::memcpy(&w, scenes.data() + entry, 4);
    EXPECT_EQ(w >> 6 & 0x3FFu, 6u);
    EXPECT_EQ(w >> 16 & 0x3FFu, 6u);
    // A definition cut short is refused; a missing index too.
    EXPECT_EQ(Layout_BuildFromDefinition(scenes.data(), (uint32_t)scenes.size() - 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(Layout_BuildPageFromDefinition(9, 0, 0), 1);
    // The two buffers are locals of this test, so the definitions are withdrawn before they go out
    // of scope and before TearDown runs.
    Layout_SetPageDefinitions(nullptr, 0, nullptr, 0);
}

} // namespace
