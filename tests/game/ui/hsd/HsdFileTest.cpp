// The HSD layout file: the bounded reader, the HUD layer's registration and
// the search by key, on files built with the layout-file writer, and the
// default file the build generates.
#include "game/ui/hsd/HsdFile.h"
#include "game/ui/hsd/HsdUi.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/common/HsdWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the layout reader and the HUD layer against files built in memory, so every expected
// value is known. Element and Text make records with fixed fields, Sample arranges them into
// groups and scenes, and Bytes turns that into file data. The HsdFile tests open such data
// directly, some after damaging a copy at a chosen offset. The HsdUi tests register it with
// HsdUi_ParseLayout first and then query the layer, which keeps the caller's buffer, so the data
// has to outlive the queries. The last test does the same with the generated file.
HsdWriterElement Element(uint32_t key, int x, int layer)
{
    HsdWriterElement e;
    e.key = key;
    e.x = x;
    e.y = 7;
    e.layer = layer;
    e.width = -30;
    e.height = 12;
    e.texture = 185;
    e.colourEntry = 2;
    e.texLeft = 1;
    e.texTop = 2;
    e.texWidth = 3;
    e.texHeight = 4;
    e.bucket = 5;
    return e;
}

// The fields have values that differ from one another, so a field read from the wrong place shows
// up; the negative y checks that the sign survives.
HsdWriterText Text(uint32_t key, int x, int layer)
{
    HsdWriterText t;
    t.key = key;
    t.x = x;
    t.y = -12;
    t.layer = layer;
    t.printFlags = 18;
    t.font = 5;
    t.scale = 150;
    t.repeat = 3;
    t.stepX = 100;
    t.colour = 62;
    t.alpha = 99;
    t.outline = 1;
    t.shadow = 2;
    return t;
}

// Two groups and 15 scenes; scene 1 places group 1 then group 0 and holds
// key 500 itself as well; every list of scene 2 has records.
HsdWriterFile Sample()
{
    HsdWriterFile f;
    f.groups.resize(2);
    // Given out of key order on purpose: the writer has to put 400 before 500.
    f.groups[0].elements = {Element(500, 10, 3), Element(400, 11, 3)};
    f.groups[1].texts = {Text(10010, 20, 4)};
    // Fifteen is the number of scenes the HUD layer insists on; with any other count it registers
    // groups only.
    f.scenes.resize(15);
    HsdWriterGroupRef a, b;
    a.group = 1;
    a.x = 100;
    a.y = 50;
    a.layer = 9;
    b.group = 0;
    b.x = 1;
    b.y = 2;
    b.layer = 12;
    // The order of the references counts, since a search goes through them in turn before the
    // scene's own lists.
    f.scenes[1].refs = {a, b};
    f.scenes[1].elements = {Element(500, 300, 6), Element(600, 301, 6), Element(2, 302, 6)};
    f.scenes[1].texts = {Text(10010, 30, 7), Text(10011, 31, 7)};
    HsdWriterPayload &all = f.scenes[2];
    // Filling the lists that come before the elements makes the reader step over records of
    // several sizes to reach the last one.
    all.eightWordRecords = 2;
    all.fourWordRecords = 3;
    all.pageElements = {HsdWriterPageElement{2, 1}, HsdWriterPageElement{0, 0}};
    all.nineWordRecords = 1;
    HsdWriterMenuItem item;
    item.type = HSD_MENU_ITEM_LIST;
    item.key = 40274;
    item.panelLayer = 7;
    item.visibleRows = 4;
    item.rowPitch = 22;
    item.pairs = {{6, 10984}, {4, 1003}};
    all.menuItems = {item};
    all.elements = {Element(700, 0, 1)};
    HsdWriterColourEntry c;
    // Only the second colour and alpha are set; the first alpha keeps the writer's default, which
    // reads back as 255.
    c.colour[1] = 44;
    c.alpha[1] = 77;
    f.colours = {c, c, c};
    return f;
}

std::vector<uint8_t> Bytes() { return HsdWriter_Build(Sample()); }

TEST(HsdFile, AWrittenFileReadsBackRecordForRecord)
{
    const std::vector<uint8_t> file = Bytes();
    HsdFile f;
    // The last argument asks for the magic to be checked; 0 lets a file with another magic
    // through.
    ASSERT_EQ(HsdFile_Open(&f, file.data(), (uint32_t)file.size(), 1), HSD_OK);
    EXPECT_EQ(f.groupCount, 2u);
    EXPECT_EQ(f.sceneCount, 15u);
    EXPECT_EQ(f.colourCount, 3u);
    const HsdColourEntry c = HsdFile_ReadColourEntry(&f, 2);
    EXPECT_EQ(c.colour[1], 44);
    EXPECT_EQ(c.alpha[1], 77);
    EXPECT_EQ(c.alpha[0], 255);

    // Elements are written sorted by key.
    HsdListView v;
    ASSERT_EQ(HsdFile_GetList(HsdFile_GetScene(&f, 1), HSD_LIST_ELEMENTS, &v), 0);
    ASSERT_EQ(v.count, 3u);
    EXPECT_EQ(HsdFile_ReadElement(v.first).key, 2u);
    EXPECT_EQ(HsdFile_ReadElement(v.first + HSD_ELEMENT_DEF_SIZE).key, 500u);
    // Records of this list have one size, so the third, key 600 after 2 and 500, lies two sizes on
    // from the first.
    const HsdElementDef e = HsdFile_ReadElement(v.first + 2 * HSD_ELEMENT_DEF_SIZE);
    EXPECT_EQ(e.key, 600u);
    EXPECT_EQ(e.x, 301);
    EXPECT_EQ(e.y, 7);
    EXPECT_EQ(e.layer, 6);
    // Negative on purpose: an unsigned read would give a large positive width.
    EXPECT_EQ(e.width, -30);
    EXPECT_EQ(e.height, 12);
    EXPECT_EQ(e.texture, 185);
    EXPECT_EQ(e.colourEntry, 2);
    EXPECT_EQ(e.texLeft + e.texTop + e.texWidth + e.texHeight, 10);
    EXPECT_EQ(e.bucket, 5);

    ASSERT_EQ(HsdFile_GetList(HsdFile_GetScene(&f, 1), HSD_LIST_TEXTS, &v), 0);
    const HsdTextDef t = HsdFile_ReadText(v.first);
    EXPECT_EQ(t.key, 10010u);
    EXPECT_EQ(t.x, 30);
    EXPECT_EQ(t.y, -12);
    EXPECT_EQ(t.printFlags, 18);
    EXPECT_EQ(t.font, 5);
    EXPECT_EQ(t.scale, 150);
    EXPECT_EQ(t.repeat, 3);
    EXPECT_EQ(t.stepX, 100);
    EXPECT_EQ(t.colour, 62);
    EXPECT_EQ(t.alpha, 99);
    EXPECT_EQ(t.outline, 1);
    EXPECT_EQ(t.shadow, 2);

    // Lists behind the variable-size ones are reached by stepping by size.
    const HsdPayload all = HsdFile_GetScene(&f, 2);
    ASSERT_EQ(HsdFile_GetList(all, HSD_LIST_PAGE_ELEMENTS, &v), 0);
    EXPECT_EQ(v.count, 2u);
    // The first page element was written with counts 2 and 1, so its size is 88 + 2 * 64 + 72 =
    // 288 bytes. A wrong size would lead the reader astray for every list behind it.
    EXPECT_EQ(HsdFile_ReadPageElement(v.first).size, 88u + 2 * 64 + 72);
    ASSERT_EQ(HsdFile_GetList(all, HSD_LIST_MENU_ITEMS, &v), 0);
    const HsdMenuItemDef m = HsdFile_ReadMenuItem(v.first);
    EXPECT_EQ(m.key, 40274u);
    EXPECT_EQ(m.type, HSD_MENU_ITEM_LIST);
    EXPECT_EQ(m.panelLayer, 7);
    EXPECT_EQ(m.visibleRows, 4);
    EXPECT_EQ(m.rowPitch, 22);
    EXPECT_EQ(m.pairCount, 2u);
    EXPECT_EQ(v.bytes, 12u + 16u);
    // The elements lie behind all the lists above, so finding exactly one shows that every step
    // over them had the right length.
    ASSERT_EQ(HsdFile_GetList(all, HSD_LIST_ELEMENTS, &v), 0);
    EXPECT_EQ(v.count, 1u);
}

TEST(HsdFile, EmptyPayloadsStillTakeTheirHeaders)
{
    HsdWriterFile f;
    f.groups.resize(1);
    f.scenes.resize(15);
    std::vector<uint8_t> file = HsdWriter_Build(f);
    HsdFile h;
    ASSERT_EQ(HsdFile_Open(&h, file.data(), (uint32_t)file.size(), 1), HSD_OK);
    // Eight zero counts: 32 bytes of payload, so scene 0 starts 44 bytes on.
    EXPECT_EQ(h.scenesAt, 44u + (12u + 32u) + 4u);
    EXPECT_EQ(HsdFile_GetScene(&h, 1).data, HsdFile_GetScene(&h, 0).data + 44);

    // A payload of size 0 occupies only its header and holds nothing.
    std::vector<uint8_t> zero(file.begin(), file.begin() + 44);
    // The first 44 bytes are kept, the 44 bytes of group 0 give way to 12 zeros, and copying goes
    // on at byte 88. The scenes therefore start at 60 instead of 92.
    zero.insert(zero.end(), 12, 0);                         // group 0: size 0
    zero.insert(zero.end(), file.begin() + 44 + 44, file.end()); // the scenes and colours
    ASSERT_EQ(HsdFile_Open(&h, zero.data(), (uint32_t)zero.size(), 1), HSD_OK);
    EXPECT_EQ(h.scenesAt, 44u + 12u + 4u);
    HsdListView v;
    // The list must come back empty, not with a count taken from the bytes of the next payload.
    ASSERT_EQ(HsdFile_GetList(HsdFile_GetGroup(&h, 0), HSD_LIST_MENU_ITEMS, &v), 0);
    EXPECT_EQ(v.count, 0u);
    // No groups and no place for a result are both allowed; a miss is simply 0.
    EXPECT_EQ(HsdFile_FindByKey(HsdFile_GetGroup(&h, 0), nullptr, 0, HSD_LIST_ELEMENTS, 0, nullptr), 0);
}

TEST(HsdFile, BrokenFilesAreRefusedBeforeAnythingIsRead)
{
    const std::vector<uint8_t> good = Bytes();
    HsdFile f;
    // Every cut of the file is refused.
    for (uint32_t n = 0; n < good.size(); n++)
        ASSERT_NE(HsdFile_Open(&f, good.data(), n, 1), HSD_OK) << n;
    // One byte short of the 44 that come before the first group. The loop above only asks for a
    // refusal, this for its reason.
    EXPECT_EQ(HsdFile_Open(&f, good.data(), 43, 1), HSD_TRUNCATED);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(HsdFile_Open(&f, longer.data(), (uint32_t)longer.size(), 1), HSD_TRAILING_BYTES);
    std::vector<uint8_t> magic = good;
    magic[2] = 'X';
    EXPECT_EQ(HsdFile_Open(&f, magic.data(), (uint32_t)magic.size(), 1), HSD_BAD_MAGIC);
    EXPECT_EQ(HsdFile_Open(&f, magic.data(), (uint32_t)magic.size(), 0), HSD_OK); // the layout menu's reading
    // Huge counts are checked against the length, not walked.
    std::vector<uint8_t> counts = good;
    // The group count is the four bytes just before the first group at 44; this makes it
    // 0xFFFFFFFF.
    counts[40] = counts[41] = counts[42] = counts[43] = 0xFF;
    EXPECT_EQ(HsdFile_Open(&f, counts.data(), (uint32_t)counts.size(), 1), HSD_TRUNCATED);
    std::vector<uint8_t> colours = good;
    // The colours end the file: three entries of 16 bytes with their count in the four bytes
    // before them.
    const size_t c = good.size() - 3 * 16 - 4;
    // Setting the top byte turns the count 3 into 0x10000003. Times 16 that is 0x100000030, which
    // in 32 bits would wrap to 48, exactly the bytes that are there, so the length check must not
    // multiply in 32 bits.
    colours[c + 3] = 0x10;
    EXPECT_EQ(HsdFile_Open(&f, colours.data(), (uint32_t)colours.size(), 1), HSD_TRUNCATED);
    // A list count inside a payload that reaches past the payload.
    std::vector<uint8_t> list = good;
    const uint32_t groupPayload = 44 + 12;
    // Group 0 has no texts, so the top byte makes its text count 0x01000000. The file's own length
    // is still right, which is why the result is a bad payload and not a truncated file.
    list[groupPayload + 4 + 3] = 0x01; // the text count of group 0
    EXPECT_EQ(HsdFile_Open(&f, list.data(), (uint32_t)list.size(), 1), HSD_BAD_PAYLOAD);
    // A missing buffer is reported as such even when a length is given with it.
    EXPECT_EQ(HsdFile_Open(&f, nullptr, 100, 1), HSD_NO_FILE);
    EXPECT_STRNE(HsdFile_ResultText(HSD_BAD_PAYLOAD), "");
}

TEST(HsdUi, RegistersFifteenScenesAndRefusesWhatDoesNotHoldTogether)
{
    const std::vector<uint8_t> good = Bytes();
    ASSERT_EQ(HsdUi_ParseLayout(good.data(), (uint32_t)good.size()), HSD_OK);
    EXPECT_EQ(HsdUi_GetGroupCount(), 2);
    EXPECT_EQ(HsdUi_GetSceneCount(), 15);
    // The same address comes back, so the layer holds the caller's data and makes no copy.
    EXPECT_EQ(HsdUi_GetLayoutBuffer(), good.data());

    // Not 15 scenes: groups only.
    HsdWriterFile f = Sample();
    f.scenes.resize(14);
    std::vector<uint8_t> fourteen = HsdWriter_Build(f);
    EXPECT_EQ(HsdUi_ParseLayout(fourteen.data(), (uint32_t)fourteen.size()), HSD_OK);
    EXPECT_EQ(HsdUi_GetGroupCount(), 2);
    EXPECT_EQ(HsdUi_GetSceneCount(), 0);

    // A reference to group 11 or more stops registration at its scene.
    f = Sample();
    HsdWriterGroupRef bad;
    // The parse still succeeds and scenes 0 to 4 stay registered, which gives a count of 5; scene
    // 5 itself has no payload.
    bad.group = 11;
    f.scenes[5].refs = {bad};
    std::vector<uint8_t> eleven = HsdWriter_Build(f);
    EXPECT_EQ(HsdUi_ParseLayout(eleven.data(), (uint32_t)eleven.size()), HSD_OK);
    EXPECT_EQ(HsdUi_GetSceneCount(), 5);
    EXPECT_EQ(HsdUi_GetScenePayload(5).data, nullptr);

    // No magic, or a file cut short: nothing registered.
    std::vector<uint8_t> magic = good;
    magic[0] = 'h';
    // The parse before this one left two groups and five scenes, so the zeros below show that a
    // failed parse also drops what was registered.
    EXPECT_EQ(HsdUi_ParseLayout(magic.data(), (uint32_t)magic.size()), HSD_BAD_MAGIC);
    EXPECT_EQ(HsdUi_GetGroupCount(), 0);
    EXPECT_EQ(HsdUi_GetSceneCount(), 0);
    EXPECT_EQ(HsdUi_ParseLayout(good.data(), (uint32_t)good.size() - 1), HSD_TRUNCATED);
    EXPECT_EQ(HsdUi_GetSceneCount(), 0);
    EXPECT_EQ(HsdUi_ParseLayout(nullptr, 0), HSD_NO_FILE);
}

TEST(HsdUi, SearchByKeyLooksInReferencedGroupsFirst)
{
    const std::vector<uint8_t> file = Bytes();
    ASSERT_EQ(HsdUi_ParseLayout(file.data(), (uint32_t)file.size()), HSD_OK);
    // x, y, layer and group are what the search reports about the placing; defX is the x inside
    // the record found, which tells apart two records with the same key.
    struct Case {
        int list;
        uint32_t key;
        bool found;
        int x, y, layer, group, defX;
    };
    // Key 500 is in group 0 at x 10 and in the scene at x 300. The group wins, and the result
    // carries the reference's 1, 2 and layer 12 without adding the record's own position. A hit in
    // the scene gives 0, 0 and the record's own layer.
    const Case cases[] = {
        {HSD_LIST_ELEMENTS, 500, true, 1, 2, 12, 0, 10},              // in group 0 and in the scene: the group's
        {HSD_LIST_ELEMENTS, 600, true, 0, 0, 6, HSD_IN_SCENE, 301},   // the scene's own, with its own layer
        {HSD_LIST_ELEMENTS, 400, true, 1, 2, 12, 0, 11},
        {HSD_LIST_TEXTS, 10010, true, 100, 50, 9, 1, 20},             // group 1 is referenced first
        {HSD_LIST_TEXTS, 10011, true, 0, 0, 7, HSD_IN_SCENE, 31},
        {HSD_LIST_ELEMENTS, 10010, false, 0, 0, 0, 0, 0},             // by list
        {HSD_LIST_ELEMENTS, 999, false, 0, 0, 0, 0, 0},
        {HSD_LIST_GROUP_REFS, 0, false, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        HsdFound found{};
        ASSERT_EQ(HsdUi_FindDefinition(1, c.list, c.key, &found), c.found ? 1 : 0);
        if (!c.found) continue;
        EXPECT_EQ(found.x, c.x);
        EXPECT_EQ(found.y, c.y);
        EXPECT_EQ(found.layer, c.layer);
        EXPECT_EQ(found.group, c.group);
        // The record is only a pointer into the file, so the list searched decides which reader
        // fits it.
        EXPECT_EQ(c.list == HSD_LIST_TEXTS ? HsdFile_ReadText(found.record).x : HsdFile_ReadElement(found.record).x, c.defX);
    }
    // The result may be null when only the answer matters.
    EXPECT_EQ(HsdUi_FindDefinition(2, HSD_LIST_MENU_ITEMS, 40274, nullptr), 1);
    EXPECT_EQ(HsdUi_FindDefinition(0, HSD_LIST_ELEMENTS, 500, nullptr), 0); // scene 0 places nothing
    // Scenes run from 0 to 14, so 15 is a plain miss.
    EXPECT_EQ(HsdUi_FindDefinition(15, HSD_LIST_ELEMENTS, 500, nullptr), 0);
}

TEST(HsdUi, TheDefaultFileHoldsTheDebugMenuPage)
{
    const std::string data = TestReadFile(TestPaths_BuildFile("bin/data/hsd/HSDExpNw.bin"));
    // Stops here if the file could not be read, so a missing build step is not reported as a parse
    // error.
    ASSERT_FALSE(data.empty()) << "the build generates the layout file";
    ASSERT_EQ(HsdUi_ParseLayout(data.data(), (uint32_t)data.size()), HSD_OK);
    EXPECT_EQ(HsdUi_GetSceneCount(), HSD_SCENES);
    // Every key the DEBUG MENU screen uses, in its scene (10).
    const uint32_t texts[] = {10984, 10980, 10979, 10978, 10977, 10007, 10985, 11443, 11444, 11447,
                              11448, 11449, 11450, 11451, 11452, 11453, 11454, 11455, 11474, 11475};
    for (uint32_t key : texts) EXPECT_EQ(HsdUi_FindDefinition(10, HSD_LIST_TEXTS, key, nullptr), 1) << key;
    for (uint32_t key = 40274; key <= 40278; key++)
        EXPECT_EQ(HsdUi_FindDefinition(10, HSD_LIST_MENU_ITEMS, key, nullptr), 1) << key;
    for (uint32_t key = 40529; key <= 40539; key++)
        EXPECT_EQ(HsdUi_FindDefinition(10, HSD_LIST_MENU_ITEMS, key, nullptr), 1) << key;
    // Element definitions are sorted by key in every list.
    HsdFile f;
    // Opened again with the plain reader, which gives the group and scene counts for the walk
    // below.
    ASSERT_EQ(HsdFile_Open(&f, data.data(), (uint32_t)data.size(), 1), HSD_OK);
    // One index runs over the groups and then the scenes: with 2 groups, 2 would be scene 0.
    for (uint32_t s = 0; s < f.groupCount + f.sceneCount; s++) {
        const HsdPayload p = s < f.groupCount ? HsdFile_GetGroup(&f, s) : HsdFile_GetScene(&f, s - f.groupCount);
        HsdListView v;
        ASSERT_EQ(HsdFile_GetList(p, HSD_LIST_ELEMENTS, &v), 0);
        // Starting at 1 leaves nothing to compare in a list of none or one. The comparison is
        // strict, so a key that appears twice in a list fails too.
        for (uint32_t i = 1; i < v.count; i++)
            EXPECT_LT(HsdFile_RecordKey(HSD_LIST_ELEMENTS, v.first + (i - 1) * HSD_ELEMENT_DEF_SIZE),
                      HsdFile_RecordKey(HSD_LIST_ELEMENTS, v.first + i * HSD_ELEMENT_DEF_SIZE));
    }
}

} // namespace
