// Head sets from files: a loose set in the data folder and a packed head-set
// archive of sets written in the test, read into appearance records; the
// attribute defaults; heads whose shape or model files are missing or
// refused; the picker's list of packed sets and its groups.
#include "game/characters/HeadSet.h"

#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Shape.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/Tweak.h"
#include "game/data/ClubNameTable.h"
#include "game/data/WorldDb.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/game/characters/HeadSetFixture.h"
#include "tools/character/CharacterWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

using namespace headset_fixture;

std::string Str(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// The smallest INI that counts as a set: one eye key and a head count. The count need not match
// the heads packed with it, which lets the list test claim 12 heads without writing any.
std::string StatsOnly(int heads) { return "[eye]\n1=EYE_BL\n[stats]\nnumhedfiles=" + std::to_string(heads) + "\n"; }

// Heads 103 to 106 need their eye keys although their colours are not checked: an id that is not
// an eye key is replaced by the first one, 101, and would load instead of failing. The odd values
// for 102 exercise the defaults.
const char kLooseIni[] = "[ear]\n101=BL_EAR_2\n102=nonsense\n"
                         "[eye]\n101=EYE_GRN\n102=eye_br\nm_7=EYE_ORG\n103=EYE_BL\n104=EYE_BL\n105=EYE_BL\n106=EYE_BL\n"
                         "[homeboots]\n101=gold\n102=PURPLE\n"
                         "[awayboots]\n101=RED\n"
                         "[headscale]\n101=3.5\n"
                         "[stats]\nnumhedfiles=6\n";

// Head 201 has no away boots and 202 has no ear or head scale, so each shows a different default.
// The count of 3 includes "m_9", the extra head.
const char kPackedIni[] = "[ear]\n201=WH_EAR_3\n"
                          "[eye]\n201=EYE_DRK\n202=EYE_GRY\nm_9=EYE_BL\n"
                          "[homeboots]\n201=silver\n202=BLUE\n"
                          "[awayboots]\n202=NORMAL\n"
                          "[headscale]\n201=1.5\n"
                          "[stats]\nnumhedfiles=3\n";

class HeadSetTest : public CharacterDataFixture {
protected:
    // The texture that heads with an unknown or absent ear are expected to get. It stays null if
    // SetUp stops early, which TearDown checks for.
    TextureRecord *boot = nullptr;
    // Name table entries as they were before Clubs renamed them. The table outlives a test, so
    // TearDown copies them back.
    std::vector<ClubNameEntry> savedNames;

    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        BigFileWrapper_Init(nullptr);
        HeadLoad_Init();
        const std::vector<uint8_t> gen = BigWriter_Build(CharWriter_HeadArchive());
        ASSERT_TRUE(TestWriteFile(data.File("players/head/gen/gen.b64"), gen.data(), gen.size()));
        // Needed for head sets too, because the ear textures of a record are parts of this
        // archive.
        ASSERT_EQ(HeadLoad_OpenArchive(), 0);
        const std::vector<uint8_t> p = CharWriter_FlatPicture(4, 4, 0xFF000000u);
        boot = BigFileWrapper_CreateTexture(p.data(), (uint32_t)p.size(), 0, nullptr, "Boot", 0, 0);
        ASSERT_NE(boot, nullptr);
    }
    void TearDown() override
    {
        for (const ClubNameEntry &e : savedNames) *ClubNameTable_Find(e.clubId) = e;
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        if (boot) Texture_Destroy(boot);
        Morph_FreeWork();
        BigFileWrapper_DeInit();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    void Put(const std::string &path, const std::string &bytes)
    {
        ASSERT_TRUE(TestWriteFile(data.File(path), (const uint8_t *)bytes.data(), bytes.size()));
    }
    // Writes one head's files. One-letter extensions are pictures and join the name directly, as
    // in "101A.DDS"; the others follow a dot, as in "101.hed". The skip list holds bare extensions
    // such as "D" or "p3v".
    void PutLooseHead(const std::string &name, int seed, const std::vector<std::string> &skip = {})
    {
        for (auto &[ext, bytes] : HeadFiles(name, seed)) {
            if (std::find(skip.begin(), skip.end(), ext) != skip.end()) continue;
            const bool texture = ext.size() == 1;
            Put("players/toon/head/" + name + (texture ? ext + ".DDS" : "." + ext), bytes);
        }
    }
    void PutArchive(const std::vector<BigWriterEntry> &sets)
    {
        const std::vector<uint8_t> image = BigWriter_Build(sets);
        ASSERT_TRUE(TestWriteFile(data.File("players/head/headli44/heads.b2k"), image.data(), image.size()));
    }
    // Four-digit clubs of the name table that are not special, renamed.
    std::vector<int32_t> Clubs(std::initializer_list<const char *> names)
    {
        std::vector<int32_t> out;
        auto names_it = names.begin();
        for (int i = 0; i < ClubNameTable_GetCount() && names_it != names.end(); i++) {
            ClubNameEntry *e = ClubNameTable_GetEntry(i);
            // Four digits are required because the tests build archive entry names from a
            // four-digit id. Special clubs are passed over because the list puts each of them in a
            // group of its own, which would upset the expected grouping.
            if (e->clubId < 1000 || e->clubId > 9999) continue;
            if (std::find(std::begin(kHeadSetSpecialClubs), std::end(kHeadSetSpecialClubs), e->clubId) !=
                std::end(kHeadSetSpecialClubs))
                continue;
            // Saved before the rename, or the new name would be what TearDown restores.
            savedNames.push_back(*e);
            WorldDb_RenameClub(e->clubId, *names_it++);
            out.push_back(e->clubId);
        }
        // Shorter than the list of names if the table runs out of suitable clubs, which is why
        // callers check the size first.
        return out;
    }
    // Fills the records with a non-zero pattern, so that a null or -1 found afterwards must have
    // been written by the loader. The pointers in it are junk until then and must not be followed.
    static TeamHeads NoHeads()
    {
        TeamHeads t;
        memset(&t, 0x5A, sizeof t);
        return t;
    }
    // Finds a slot by the last letter of its name, the way the fixture models mark which picture
    // belongs where. A model without a skin gives null.
    static TextureRecord *SlotTexture(void *model, char last)
    {
        SkinRecord *skin = Smodel_GetSkin((SmodelRecord *)model, 0);
        for (uint32_t t = 0; skin && t < Skin_GetTextureCount(skin); ++t) {
            const char *n = Skin_GetTextureName(skin, t);
            if (n[strlen(n) - 1] == last) return Skin_GetTexture(skin, t);
        }
        return nullptr;
    }
    static std::string Name(void *texture)
    {
        char n[32] = {};
        Texture_GetName((TextureRecord *)texture, n);
        // Upper-cased so that the comparison does not depend on the case in which the loader
        // stored the name. The cast is there because toupper is not defined for negative char
        // values.
        for (char &c : n) c = (char)toupper((unsigned char)c);
        return n;
    }
    // The state of a record whose head could not be loaded. The set id is left out on purpose,
    // since a cleared record still carries the id of the set that was asked for.
    static void ExpectCleared(const ManAppearance &r, const char *what)
    {
        EXPECT_EQ(r.headShape, nullptr) << what;
        EXPECT_EQ(r.hairModel, nullptr) << what;
        EXPECT_EQ(r.faceTexture, nullptr) << what;
        EXPECT_EQ(r.thirdTexture, nullptr) << what;
        EXPECT_EQ(r.headId, -1) << what;
    }
};

TEST_F(HeadSetTest, LooseSetFillsRecordsWithDefaultsAndFallbacks)
{
    Put("players/toon/head/7.ini", kLooseIni);
    PutLooseHead("101", 0);
    PutLooseHead("102", 1, {"D"}); // a missing texture file is skipped
    int32_t list[1 + HEADLOAD_TEAM_HEADS];
    // Element 0 is the set id and the rest are head ids, where -1 marks an unused place.
    for (int32_t &v : list) v = -1;
    list[0] = 7;
    list[1] = 101;
    list[2] = 102;
    list[3] = 999; // not a key of "eye": the first "eye" key is read
    TeamHeads out = NoHeads();
    EXPECT_EQ(HeadSet_LoadFromIni(&out, list), HEADSET_OK);

    const ManAppearance &a = out.heads[0];
    EXPECT_EQ(a.skinIndex, 4); // BL_EAR_2
    EXPECT_EQ(a.earTexture, HeadLoad_GetPart(0, 4));
    EXPECT_EQ(a.eyeIndex, 8);  // EYE_GRN
    EXPECT_EQ(a.homeBoots, 2); // "gold" in any case
    EXPECT_EQ(a.awayBoots, 3);
    EXPECT_EQ(a.headScale, g_tweak.headSize); // the key is not read for loose heads
    EXPECT_EQ(a.headMorphFlag, 0);
    EXPECT_EQ(a.setId, 7);
    EXPECT_EQ(Name(a.faceTexture), "101A");
    EXPECT_EQ(Name(a.hairTexture), "101B");
    EXPECT_EQ(Name(a.thirdTexture), "101D");
    ASSERT_NE(a.headShape, nullptr);
    // The fixture gives the head at seed n a shape of 3 + n points, so the point count tells which
    // head was read: 3 is 101 and 4 is 102.
    EXPECT_EQ(Shape_GetCount(a.headShape), 3u);
    ASSERT_NE(a.hairModel, nullptr);
    // The model's slots must hold the same texture records as the appearance, not second copies.
    EXPECT_EQ(SlotTexture(a.hairModel, 'A'), a.faceTexture);
    EXPECT_EQ(SlotTexture(a.hairModel, 'B'), a.hairTexture);
    EXPECT_EQ(SlotTexture(a.hairModel, 'D'), a.thirdTexture);

    const ManAppearance &b = out.heads[1];
    // An unrecognised ear name gives skin 5 together with the "Boot" texture, so the two always
    // have to be checked as a pair.
    EXPECT_EQ(b.skinIndex, 5); // unknown ear
    EXPECT_EQ(b.earTexture, boot);
    EXPECT_EQ(b.eyeIndex, 6); // "eye_br"
    EXPECT_EQ(b.homeBoots, 1);
    EXPECT_EQ(b.awayBoots, 1);
    EXPECT_EQ(b.thirdTexture, nullptr);
    EXPECT_EQ(Shape_GetCount(b.headShape), 4u);

    // The fallback head is the first "eye" key: 101's shape again.
    const ManAppearance &c = out.heads[2];
    ASSERT_NE(c.headShape, nullptr);
    EXPECT_EQ(Shape_GetCount(c.headShape), 3u);
    EXPECT_EQ(c.faceTexture, a.faceTexture); // an existing texture of the name is used
    // An id of -1 reads nothing.
    EXPECT_EQ(out.heads[3].hairTexture, nullptr);
    EXPECT_EQ(out.heads[3].headId, -1);
    EXPECT_EQ(out.heads[3].setId, 7);
}

TEST_F(HeadSetTest, LooseHeadsWithMissingOrRefusedFilesAreLeftCleared)
{
    Put("players/toon/head/7.ini", kLooseIni);
    PutLooseHead("103", 0, {"hed"});
    PutLooseHead("104", 0, {"p3v"});
    PutLooseHead("105", 0);
    // The explicit length of 8 matters: without it the string would end at the first zero byte.
    Put("players/toon/head/105.hed", std::string("\x03\0\0\0\xff\xff\0\0", 8)); // size word past the file
    PutLooseHead("106", 0);
    Put("players/toon/head/106.p3s", "not a model part at all");
    int32_t list[1 + HEADLOAD_TEAM_HEADS];
    for (int32_t &v : list) v = -1;
    list[0] = 7;
    const int32_t ids[] = {103, 104, 105, 106};
    for (int i = 0; i < 4; i++) list[1 + i] = ids[i];
    TeamHeads out = NoHeads();
    // The report counter keeps running from test to test, so only the difference means anything.
    // At least four are expected, as a head may cause more than one report.
    const int before = HeadSet_GetReportCount();
    EXPECT_EQ(HeadSet_LoadFromIni(&out, list), HEADSET_HEAD_CLEARED);
    for (int i = 0; i < 4; i++) {
        ExpectCleared(out.heads[i], std::to_string(ids[i]).c_str());
        EXPECT_EQ(out.heads[i].setId, 7);
    }
    EXPECT_GE(HeadSet_GetReportCount(), before + 4);
    // Heads are read in list order, so the last report is about the last bad one.
    EXPECT_NE(strstr(HeadSet_GetLastReport(), "106"), nullptr);

    // A set without its INI reads nothing.
    list[0] = 8;
    EXPECT_EQ(HeadSet_LoadFromIni(&out, list), HEADSET_NO_INI);
    EXPECT_NE(strstr(HeadSet_GetLastReport(), "8.ini"), nullptr);
}

TEST_F(HeadSetTest, PackedSetFillsRecordsAndTheExtraHead)
{
    const std::vector<int32_t> clubs = Clubs({"Alpha"});
    ASSERT_EQ(clubs.size(), 1u);
    char entry[16];
    // The set is found by the four digits at the front of its entry name. The text after them does
    // not matter: the list test uses "x" where this one uses "set".
    snprintf(entry, sizeof entry, "%04dset", clubs[0]);
    PutArchive({{"npcheads", Str(SetImage(StatsOnly(1), {"1"}))},
                {entry, Str(SetImage(kPackedIni, {"201", "202", "m_9"}))}});

    HeadSetRequest req;
    req.setId = clubs[0];
    for (int32_t &h : req.heads) h = -1;
    req.heads[0] = 201;
    req.heads[1] = 202;
    req.heads[2] = 555; // not in the set
    req.substitute = 1;
    req.extraHead = 1;
    TeamHeads out = NoHeads();
    EXPECT_EQ(HeadSet_LoadFromArchive(&out, &req), HEADSET_OK);

    const ManAppearance &a = out.heads[0];
    EXPECT_EQ(a.headId, 201);
    EXPECT_EQ(a.setId, clubs[0]);
    EXPECT_EQ(a.skinIndex, 14); // WH_EAR_3
    EXPECT_EQ(a.earTexture, HeadLoad_GetPart(0, 14));
    EXPECT_EQ(a.eyeIndex, 10);
    EXPECT_EQ(a.headScale, 1.5f);
    EXPECT_EQ(a.homeBoots, 4); // silver
    // Head 201 has no away boots key. A packed head then takes over its home boots, here 4 for
    // silver.
    EXPECT_EQ(a.awayBoots, 4); // the home value
    EXPECT_EQ(Name(a.faceTexture), "201A");
    EXPECT_EQ(Name(a.hairTexture), "201B");
    EXPECT_EQ(a.thirdTexture, nullptr); // D only dresses the model
    uint32_t u = 0, v = 0;
    Texture_GetAddressMode((TextureRecord *)a.faceTexture, &u, &v);
    EXPECT_EQ(u, 1u); // wrap
    EXPECT_EQ(v, 1u);
    ASSERT_NE(a.hairModel, nullptr);
    EXPECT_EQ(SlotTexture(a.hairModel, 'A'), a.faceTexture);
    EXPECT_EQ(Name(SlotTexture(a.hairModel, 'D')), "201D");
    EXPECT_EQ(Shape_GetCount(a.headShape), 3u);

    const ManAppearance &b = out.heads[1];
    EXPECT_EQ(b.skinIndex, 5);
    EXPECT_EQ(b.earTexture, boot);
    EXPECT_EQ(b.headScale, 1.0f); // no "headscale" key
    EXPECT_EQ(b.homeBoots, 1);
    EXPECT_EQ(b.awayBoots, 8); // NORMAL
    EXPECT_EQ(Shape_GetCount(b.headShape), 4u);

    // Substituted by the fallback head (201), under the requested id.
    EXPECT_EQ(out.heads[2].headId, 555);
    EXPECT_EQ(Shape_GetCount(out.heads[2].headShape), 3u);
    // The extra head is the first "m_" key.
    EXPECT_EQ(out.extraHead, 1);
    ASSERT_NE(out.extra.headShape, nullptr);
    // "m_9" is third in the image, so its shape has 3 + 2 = 5 points.
    EXPECT_EQ(Shape_GetCount(out.extra.headShape), 5u);

    // Without the substitute flag an id outside the set stays cleared.
    req.substitute = 0;
    req.extraHead = 0;
    // Filled with the pattern again so that results of the first load cannot satisfy the checks
    // below.
    out = NoHeads();
    EXPECT_EQ(HeadSet_LoadFromArchive(&out, &req), HEADSET_OK);
    EXPECT_EQ(out.heads[2].hairTexture, nullptr);
    EXPECT_EQ(out.heads[2].headId, -1);
    EXPECT_EQ(out.extraHead, 0);
}

TEST_F(HeadSetTest, MissingSetsAndPackedHeadsWithMissingOrRefusedFiles)
{
    const std::vector<int32_t> clubs = Clubs({"Alpha", "Bravo", "Echo"});
    // The first club's set has damaged heads, the second is not in the archive at all, and the
    // third has no head count.
    ASSERT_EQ(clubs.size(), 3u);
    char entry[16], uncounted[16];
    snprintf(entry, sizeof entry, "%04dset", clubs[0]);
    snprintf(uncounted, sizeof uncounted, "%04dset", clubs[2]);
    // Takes the vertices from 201 and the shape from 202. Either loss must clear the whole record,
    // including the parts that could have been read.
    std::vector<uint8_t> image = SetImage(kPackedIni, {"201", "202", "m_9"}, {"201.p3v", "202.hed"});
    PutArchive({{entry, Str(image)}, {uncounted, Str(SetImage("[eye]\n201=EYE_BL\n", {"201"}))}});
    HeadSetRequest req;
    for (int32_t &h : req.heads) h = -1;
    req.heads[0] = 201;
    req.heads[1] = 202;
    req.substitute = 1;
    req.extraHead = 1;

    // A set missing from the archive reads nothing, substitute or not.
    for (int substitute : {0, 1}) {
        req.setId = clubs[1];
        req.substitute = substitute;
        TeamHeads out = NoHeads();
        EXPECT_EQ(HeadSet_LoadFromArchive(&out, &req), HEADSET_NO_SET);
        for (const ManAppearance &r : out.heads) {
            EXPECT_EQ(r.hairTexture, nullptr);
            EXPECT_EQ(r.headId, -1);
        }
        EXPECT_EQ(out.extraHead, 0);
    }
    // A set without a head count is skipped.
    req.setId = clubs[2];
    TeamHeads skipped = NoHeads();
    EXPECT_EQ(HeadSet_LoadFromArchive(&skipped, &req), HEADSET_NO_COUNT);
    EXPECT_EQ(skipped.heads[0].headId, -1);

    req.setId = clubs[0];
    TeamHeads out = NoHeads();
    const int before = HeadSet_GetReportCount();
    // The result tells of cleared heads even though the extra head loads, so a caller must look at
    // the records to see which ones are usable.
    EXPECT_EQ(HeadSet_LoadFromArchive(&out, &req), HEADSET_HEAD_CLEARED);
    ExpectCleared(out.heads[0], "no model vertices");
    ExpectCleared(out.heads[1], "no shape");
    EXPECT_EQ(out.heads[0].setId, clubs[0]);
    EXPECT_GE(HeadSet_GetReportCount(), before + 2);
    EXPECT_EQ(out.extraHead, 1); // m_9 is whole

    // No archive at all.
    ASSERT_EQ(File_Delete("players/head/headli44/heads.b2k"), 0);
    EXPECT_EQ(HeadSet_LoadFromArchive(&out, &req), HEADSET_NO_ARCHIVE);
    EXPECT_EQ(HeadSet_BuildList(), HEADSET_NO_ARCHIVE);
    // The index of the last group, so -1 means that there are none.
    EXPECT_EQ(HeadSet_GetLastGroup(), -1);
}

TEST_F(HeadSetTest, AttributeNamesAndKeys)
{
    HeadSetIni ini;
    memset(&ini, 0, sizeof ini);
    const char text[] = "[eye]\n12345678=EYE_BL\nM_4567=EYE_BL\n[stats]\nnumhedfiles=2\n";
    ASSERT_EQ(INIFile_Load(&ini.doc, text, sizeof text - 1, 0), 1);
    // Fills the key index by hand, as the two lookups work on that rather than on the document.
    // The bound keeps the loop inside the fixed arrays.
    for (int32_t i = 0; i < INIFile_GetKeyCount(&ini.doc) && i < HEADSET_INI_KEYS; i++)
        if (INIFile_GetKeyByIndex(&ini.doc, i, nullptr, nullptr, &ini.sections[i], &ini.keys[i])) ini.keyCount++;
    char name[8];
    EXPECT_EQ(HeadSet_FirstKey(&ini, name), 1);
    // Six characters and the terminator fit the 8-byte buffer; the full key of eight would not.
    EXPECT_STREQ(name, "123456"); // cut to 6
    EXPECT_EQ(HeadSet_FirstExtraKey(&ini, name), 1);
    EXPECT_STREQ(name, "M_456"); // "m_" in any case, cut to 5
    // Must come before the memset below, which would otherwise wipe the only hold on the loaded
    // document.
    INIFile_Free(&ini.doc);
    const char noExtra[] = "[eye]\nabc=1\n";
    memset(&ini, 0, sizeof ini);
    ASSERT_EQ(INIFile_Load(&ini.doc, noExtra, sizeof noExtra - 1, 0), 1);
    // There is a single key, so the call's result of 1 serves directly as the key count.
    ini.keyCount = INIFile_GetKeyByIndex(&ini.doc, 0, nullptr, nullptr, &ini.sections[0], &ini.keys[0]);
    EXPECT_EQ(HeadSet_FirstExtraKey(&ini, name), 1);
    EXPECT_STREQ(name, "abc"); // the fallback head
    INIFile_Free(&ini.doc);
    EXPECT_STREQ(kHeadSetBootNames[2], "GOLD");
}

TEST_F(HeadSetTest, ListGroupsSetsBySizeAndSpecialClubs)
{
    const std::vector<int32_t> clubs = Clubs({"Alpha", "Bravo", "Charlie", "Delta"});
    ASSERT_EQ(clubs.size(), 4u);
    auto Entry = [](int32_t club) {
        char n[16];
        snprintf(n, sizeof n, "%04dx", club);
        return std::string(n);
    };
    // Written out of order; one set without a head count is skipped.
    PutArchive({{Entry(clubs[2]), Str(SetImage(StatsOnly(5), {}))},
                {"npc", Str(SetImage(StatsOnly(3), {}))},
                {Entry(clubs[0]), Str(SetImage(StatsOnly(12), {}))},
                {Entry(5800), Str(SetImage(kPackedIni, {"201", "202", "m_9"}))},
                {Entry(clubs[3]), Str(SetImage("[eye]\n1=EYE_BL\n", {}))},
                {Entry(clubs[1]), Str(SetImage(StatsOnly(9), {}))}});
    ASSERT_EQ(HeadSet_BuildList(), HEADSET_OK);
    // Six entries are written, and the one without a count drops out. The three ordinary clubs
    // come first, in an order that differs from the archive's, followed by the two special sets.
    ASSERT_EQ(HeadSet_GetSetCount(), 5);
    EXPECT_EQ(HeadSet_GetSetClub(0), clubs[0]);
    EXPECT_EQ(HeadSet_GetSetClub(1), clubs[1]);
    EXPECT_EQ(HeadSet_GetSetClub(2), clubs[2]);
    for (int i = 3; i < 5; i++) EXPECT_EQ(HeadSet_IsSetSpecial(i), 1);
    // (12), (9, 5), then each special set alone.
    ASSERT_EQ(HeadSet_GetLastGroup(), 3);
    EXPECT_EQ(HeadSet_GetGroupSize(0), 1);
    EXPECT_EQ(HeadSet_GetGroupSize(1), 2);
    EXPECT_EQ(HeadSet_GetGroupClub(1, 1), clubs[2]);
    EXPECT_EQ(HeadSet_GetGroupClub(1, 2), -1);
    EXPECT_STREQ(HeadSet_GetGroupName(0), "Alpha");
    EXPECT_STREQ(HeadSet_GetGroupName(1), "Bravo - Charlie");
    EXPECT_STREQ(HeadSet_GetGroupName(4), "Invalid Index");
    EXPECT_STREQ(HeadSet_GetGroupName(-1), "Invalid Index");
    // The order of the two special sets is not assumed. The "npc" set has club 0, so it is looked
    // for in group 2 and otherwise taken to be in group 3; the other special group is then 5 minus
    // that index.
    int npcGroup = HeadSet_GetGroupClub(2, 0) == 0 ? 2 : 3;
    EXPECT_STREQ(HeadSet_GetGroupName(npcGroup), "Turfworks Dev");

    // A group's heads: every head of its sets, ids from their names.
    const int special = 5 - npcGroup;
    ASSERT_EQ(HeadSet_GetGroupClub(special, 0), 5800);
    ManAppearance records[8];
    ASSERT_EQ(HeadSet_LoadGroup(records, 0, special, 8), 3);
    EXPECT_EQ(records[0].headId, 201);
    EXPECT_EQ(records[1].headId, 202);
    // The id is the number read from the head's name. "m_9" does not start with a digit, so it
    // reads as 0 and is stored as -1, though its model is loaded like the others.
    EXPECT_EQ(records[2].headId, -1); // "m_9" has the value 0
    for (const ManAppearance &r : {records[0], records[1], records[2]}) {
        EXPECT_EQ(r.setId, 5800);
        EXPECT_NE(r.hairModel, nullptr);
    }
    EXPECT_EQ(HeadSet_LoadGroup(records, 0, special, 2), 2); // never past the caller's records
    // A group index past the last one loads nothing and gives 0.
    EXPECT_EQ(HeadSet_LoadGroup(records, 0, 9, 8), 0);
}

} // namespace
