/*
 * Tests the editor's tables: category ranges, squad styles and competitions, read from three files
 * beside the world database. Each test fills the specs and player attributes first and then starts
 * the world, because the files and the database are built from them at that point. The category
 * chosen for a player selects the row of ranges that turns his skills and rating into stars, and
 * the same ranges drive the squad generator in the other direction, from a level to skills. Later
 * tests cover which competitions are usable and how teams are ranked.
 */
#include "game/data/EditTables.h"
#include "game/data/CustomSquad.h"

#include <cstring>
#include <vector>

#include "Core/file/LittleEndian.h"
#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

namespace {

int32_t ClubId(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// Outfield skills 0..9 read these attributes.
const int kSkillAttribute[10] = {11, 8, 7, 10, 0, 6, 1, 2, 12, 9};

// Takes the skill number used by the edit tables and writes the attribute behind it, so the case
// tables below can list skills in order 0..9.
void SetSkill(WorldPlayerSpec *p, int skill, int8_t value) { WorldDbWriter_SetAttribute(p, kSkillAttribute[skill], value); }

// Fills the line and the left, centre and right flags of the first position. Of the second
// position only the line is set; its flags keep their defaults.
void SetPosition(WorldPlayerSpec *p, int line, int l, int c, int r, int line2 = 0)
{
    p->position[0][0] = (int8_t)line;
    p->position[0][1] = (int8_t)l;
    p->position[0][2] = (int8_t)c;
    p->position[0][3] = (int8_t)r;
    p->position[1][0] = (int8_t)line2;
}

class EditTablesTest : public testing::Test {
protected:
    void TearDown() override { world.Stop(); }
    // A null pointer means the file is not written at all, which differs from one of the wrong
    // size. Files must be in place before the world starts.
    void Start(const std::vector<uint8_t> *psc, const std::vector<uint8_t> *spu, const std::vector<uint8_t> *comps)
    {
        if (psc) world.WriteRaw("PSCTBL.DAT", *psc);
        if (spu) world.WriteRaw("SPUTBL.DAT", *spu);
        if (comps) world.WriteRaw("COMPS.DAT", *comps);
        world.Start(&attrib, &names);
    }
    // Builds the files from the specs as they stand now, so later changes to the specs have no
    // effect.
    void StartDefault()
    {
        std::vector<uint8_t> psc = EditTablesWriter_Psc(pscSpec), spu = EditTablesWriter_Spu(spuSpec),
                             comps = EditTablesWriter_Comps(compsSpec);
        Start(&psc, &spu, &comps);
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    EditPscSpec pscSpec;
    EditSpuSpec spuSpec;
    EditCompsSpec compsSpec;
    TestWorld world;
};

// The three files do not fail alike. A category table of the wrong size only loses the ranges, and
// a competition table of the wrong size only loses the competitions. A style table of the wrong
// size leaves everything unloaded, yet a missing one does no harm.
TEST_F(EditTablesTest, EachWrongFileSizeDisablesItsPart)
{
    TestWorld_MakePlayers(&attrib, &names, 2, {});
    pscSpec.ranges[12][10][0] = 100;
    pscSpec.ranges[12][10][1] = 900;
    compsSpec.head[0].id = 7;
    const std::vector<uint8_t> psc = EditTablesWriter_Psc(pscSpec), spu = EditTablesWriter_Spu(spuSpec),
                               comps = EditTablesWriter_Comps(compsSpec);
    std::vector<uint8_t> shortPsc(psc.begin(), psc.end() - 1), longSpu = spu, shortComps(comps.begin(), comps.end() - 4);
    longSpu.push_back(0);
    struct Case {
        const char *name;
        const std::vector<uint8_t> *psc, *spu, *comps;
        int loaded, rangesRead, compsRead;
    } cases[] = {
        {"all exact", &psc, &spu, &comps, 1, 1, 1},
        {"short category table", &shortPsc, &spu, &comps, 1, 0, 1},
        {"long style table", &psc, &longSpu, &comps, 0, 0, 0},
        {"style table missing", &psc, nullptr, &comps, 1, 1, 1},
        {"short competition table", &psc, &spu, &shortComps, 1, 1, 0},
        {"nothing", nullptr, nullptr, nullptr, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that a case which leaves a file out does not rely on an
        // earlier world's files.
        TestWorld w;
        if (c.psc) w.WriteRaw("PSCTBL.DAT", *c.psc);
        if (c.spu) w.WriteRaw("SPUTBL.DAT", *c.spu);
        if (c.comps) w.WriteRaw("COMPS.DAT", *c.comps);
        w.Start(&attrib, &names);
        EditTables *t = EditTables_Get();
        EXPECT_EQ(t->loaded, c.loaded);
        EXPECT_EQ(EditTables_IsLoaded(), c.loaded);
        // Starting from -5 shows that missing ranges are written as 0 and the outputs are not just
        // left alone.
        int32_t lo = -5, hi = -5;
        EditTables_GetRange(12, 10, &lo, &hi);
        EXPECT_EQ(lo, c.rangesRead ? 100 : 0);
        EXPECT_EQ(hi, c.rangesRead ? 900 : 0);
        const uint8_t *image = EditTables_GetCompsTable(t);
        EXPECT_EQ(image != nullptr, c.compsRead == 1);
        if (image) {
            // The first head competition's id lies at 16 in the table, just before its name at 20.
            EXPECT_EQ((int32_t)LittleEndian_U32(image + 16), 7);
        }
        // Category 21 is one past the last real category, 20, and stands for none.
        if (!c.loaded) {
            // Unloaded tables answer their defaults.
            EXPECT_EQ(EditTables_GetPlayerCategory(0), 21);
            EXPECT_EQ(EditTables_GetPlayerRating(0), -1);
            EXPECT_EQ(EditTables_GetPlayerStars(0), -1);
            EXPECT_EQ(EditTables_GetSkill(0, 0), -1);
            EXPECT_EQ(EditTables_MapSkillToAttribute(0), 19);
        }
        w.Stop();
        // A later run starts from the construction state.
        EditTables_Construct(EditTables_Get());
    }
}

// The line picks a branch, the flags narrow it and skill comparisons settle the rest. With the
// same skills, a defender with all three flags gets 2 and one without the centre flag gets 4.
// Level skills fall to a general result, 13 for a central midfielder and 19 for a central forward,
// and an unknown line gives 12.
TEST_F(EditTablesTest, CategoryTreeOverPositionsFlagsAndSkills)
{
    struct Case {
        const char *name;
        int line, l, c, r, line2;
        int8_t skills[10];
        int category;
    } cases[] = {
        {"goalkeeper", 0, 0, 1, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 20},
        {"defender l r c, skill 4 >= 3", 1, 1, 1, 1, 0, {50, 50, 50, 40, 60, 50, 50, 50, 50, 50}, 2},
        {"defender l r, centre clear", 1, 1, 0, 1, 0, {50, 50, 50, 40, 60, 50, 50, 50, 50, 50}, 4},
        {"defender right only", 1, 0, 0, 1, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 3},
        {"defender left only", 1, 1, 0, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 5},
        {"central defender, skill 3 best", 1, 0, 1, 0, 0, {50, 40, 50, 70, 50, 50, 50, 50, 50, 50}, 1},
        {"central defender, skill 1 best", 1, 0, 1, 0, 0, {50, 70, 50, 40, 50, 50, 50, 50, 50, 50}, 0},
        {"midfielder, second position defence, right", 2, 0, 0, 1, 1, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 8},
        {"midfielder, defence, all three, skill 0 < 4", 2, 1, 1, 1, 1, {40, 50, 50, 50, 60, 50, 50, 50, 50, 60}, 11},
        {"midfielder left only", 2, 1, 0, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 16},
        {"midfielder, no flags", 2, 0, 0, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 12},
        {"central midfielder, A best", 2, 0, 1, 0, 0, {50, 50, 50, 50, 50, 50, 70, 40, 50, 40}, 6},
        {"central midfielder, all equal", 2, 0, 1, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 13},
        {"forward left and right", 3, 1, 0, 1, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 15},
        {"central forward, A best", 3, 0, 1, 0, 0, {50, 50, 50, 70, 50, 50, 50, 50, 50, 50}, 17},
        {"central forward, B best", 3, 0, 1, 0, 0, {50, 50, 50, 40, 40, 70, 40, 50, 50, 50}, 18},
        {"central forward, level", 3, 0, 1, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 19},
        {"unknown line", 5, 0, 1, 0, 0, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 12},
    };
    const int n = (int)(sizeof cases / sizeof cases[0]);
    // One player per case, so the index i is both the player id and the case number.
    TestWorld_MakePlayers(&attrib, &names, n, {});
    for (int i = 0; i < n; i++) {
        SetPosition(&attrib.players[i], cases[i].line, cases[i].l, cases[i].c, cases[i].r, cases[i].line2);
        for (int s = 0; s < 10; s++) SetSkill(&attrib.players[i], s, cases[i].skills[s]);
    }
    StartDefault();
    for (int i = 0; i < n; i++) EXPECT_EQ(EditTables_GetPlayerCategory(i), cases[i].category) << cases[i].name;
    // Ratings sum the category's ten skills: 500 for an outfield player of 50s.
    EXPECT_EQ(EditTables_GetPlayerRating(n - 1), 500);
    // A custom player has his stored category; the created player has none
    // before he joins a team (his record holds career counters there).
    uint8_t *custom = CustomSquad_GetPlayer(-2);
    ASSERT_NE(custom, nullptr);
    custom[CUSTOMSQUAD_P_CATEGORY] = EDITTABLES_CATEGORY_STOPPER;
    EXPECT_EQ(EditTables_GetPlayerCategory(-2), EDITTABLES_CATEGORY_STOPPER);
    // An id that belongs to no player gives category 21 and rating 0, unlike the -1 rating of
    // unloaded tables.
    EXPECT_EQ(EditTables_GetPlayerCategory(-1000), 21);
    EXPECT_EQ(EditTables_GetPlayerRating(-1000), 0);
}

// Rating stars are (rating - min) / step + 1, where step is a tenth of the range in whole numbers
// and at least 1; the result is held within 1..10. For 495..503 the step 8 / 10 = 0 becomes 1,
// giving 5 / 1 + 1 = 6.
TEST_F(EditTablesTest, StarsStayWithinOneToTen)
{
    TestWorld_MakePlayers(&attrib, &names, 1, {}); // a general (category 12), rating 500
    StartDefault();
    struct Case {
        int32_t lo, hi, rating, stars;
    } cases[] = {
        {500, 900, 500, 1},  // at the minimum
        {100, 900, 500, 6},  // (500 - 100) / 80 + 1
        {100, 501, 500, 10}, // one below the maximum: 400 / 40 + 1 = 11 is clamped
        {495, 503, 500, 6},  // a range narrower than ten points: step 1, no division by zero
        {0, 0, 500, 10},     // an empty range
        {100, 500, 500, 10}, // at the maximum
    };
    EditTables *t = EditTables_Get();
    for (const Case &c : cases) {
        // A category has 22 ranges of 8 bytes, minimum then maximum. Ranges 0..9 belong to the
        // skills and 10 to the rating, so this one starts at (12 * 22 + 10) * 8 = 2192. Writing
        // into the loaded table avoids a restart for each case.
        LittleEndian_Put32(t->psc + (12 * 22 + 10) * 8, (uint32_t)c.lo);
        LittleEndian_Put32(t->psc + (12 * 22 + 10) * 8 + 4, (uint32_t)c.hi);
        EXPECT_EQ(EditTables_GetPlayerStars(0), c.stars) << c.lo << ".." << c.hi;
    }
    // Skill stars: within 0..10, 0 for a range that is not 0 < min < max.
    struct SkillCase {
        int32_t lo, hi, stars;
    } skillCases[] = {{10, 110, 4}, {60, 65, 0}, {1, 40, 10}, {0, 100, 0}, {50, 40, 0}, {45, 49, 5}};
    // The skill is 50 and, unlike the rating, gets no extra star: 10..110 has step 10 and gives 40
    // / 10 = 4. For 1..40 the step is 39 / 10 = 3, and 49 / 3 = 16 is cut to 10. A skill below the
    // minimum, as with 60..65, gives 0.
    for (const SkillCase &c : skillCases) {
        LittleEndian_Put32(t->psc + (12 * 22 + 0) * 8, (uint32_t)c.lo);
        LittleEndian_Put32(t->psc + (12 * 22 + 0) * 8 + 4, (uint32_t)c.hi);
        EXPECT_EQ(EditTables_GetSkillStars(0, 0), c.stars) << c.lo << ".." << c.hi;
    }
}

TEST_F(EditTablesTest, InvalidCompetitionsAreMarkedUnusable)
{
    TestWorld_MakePlayers(&attrib, &names, 1, {});
    WorldClubSpec a, b;
    a.id = (int16_t)ClubId(0);
    b.id = (int16_t)ClubId(1);
    attrib.clubs = {a, b};
    attrib.lists[0][0] = {a.id, b.id};
    // Fills the places with the two clubs in turn, so clubs repeat; the league of six below is
    // usable all the same. The loop stops at 32 clubs while the count is stored as given, which
    // lets a case claim 33 teams.
    auto comp = [&](int id, int count, int kind, int legs) {
        EditCompSpec c;
        c.id = id;
        c.teamCount = count;
        c.kind = kind;
        c.legs = legs;
        for (int i = 0; i < count && i < 32; i++) c.clubs[i] = i % 2 ? b.id : a.id;
        return c;
    };
    compsSpec.head[0] = comp(1, 2, 0, 1);  // a cup of two
    compsSpec.head[1] = comp(2, 33, 2, 1); // too many teams
    // Six teams cannot be halved down to a final pair, so the cup is refused, while the league of
    // six after it is accepted.
    compsSpec.head[2] = comp(3, 6, 1, 1);  // a cup of six
    compsSpec.head[3] = comp(4, 6, 2, 2);  // a league of six, two legs
    compsSpec.head[4] = comp(5, 4, 2, 3);  // three legs
    compsSpec.head[5] = comp(6, 4, 7, 1);  // unknown kind
    compsSpec.countries[0].clubCount = 2;
    compsSpec.countries[0].club[0] = comp(10, 2, 2, 1);
    compsSpec.countries[0].club[1] = comp(11, 2, 2, 1);
    compsSpec.countries[0].club[1].clubs[1] = 30000; // no such club
    compsSpec.countries[0].club[2] = comp(12, 2, 2, 1); // beyond the count
    compsSpec.countries[0].careerCount = 2;
    compsSpec.countries[0].career[0] = comp(20, 3, 0, 1); // three clubs and the custom team: four
    compsSpec.countries[0].career[0].a = -1;
    compsSpec.countries[0].career[1] = comp(21, 3, 0, 1); // replaces one of three
    compsSpec.countries[0].career[1].a = a.id;
    compsSpec.countries[1].clubCount = 9; // counts above five read only five
    StartDefault();
    const int head[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_HEAD, 0, i), head[i]) << i;
    EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CLUB, 0, 0), 1);
    EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CLUB, 0, 1), 0);
    EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CLUB, 0, 2), 0);
    EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CAREER, 0, 0), 1);
    EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CAREER, 0, 1), 0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CLUB, 1, i), 0);
    // A country or group number without a usable competition answers 0 instead of failing.
    EXPECT_EQ(EditTables_IsCompetitionUsable(EDITTABLES_COMP_CLUB, 9, 0), 0);
    EXPECT_EQ(EditTables_IsCompetitionUsable(3, 0, 0), 0);
}

// A style holds row numbers per category, and the row supplies the level. A skill becomes minimum
// + level * step, the step being a tenth of the category's range: row 2 has level 4, so the
// goalkeeper gets 20 + 4 * 5 = 40. The goalkeeper comes out first although his category number is
// the highest.
TEST_F(EditTablesTest, GeneratedSquadFollowsTheStyleRows)
{
    TestWorld_MakePlayers(&attrib, &names, 1, {});
    spuSpec.rows[2][0] = 4;          // row 2: level 4
    spuSpec.rows[5][0] = 10;         // row 5: level 10
    spuSpec.styles[3][20][0] = 2;    // style 3: a goalkeeper of row 2
    spuSpec.styles[3][19][0] = 5;    // a poacher of row 5
    spuSpec.styles[3][19][1] = 2;    // and one of row 2
    spuSpec.styles[3][0][2] = 99;    // not a row: skipped
    for (int k = 0; k < 22; k++) {
        pscSpec.ranges[20][k][0] = 20;
        pscSpec.ranges[20][k][1] = 70; // step 5
        pscSpec.ranges[19][k][0] = 30;
        pscSpec.ranges[19][k][1] = 90; // step 6
    }
    // With a minimum of 0 the range 0..90 gives no step of its own, so the 6 from skill 2 carries
    // over. At level 10 the skill is then 60, where a step of 9 would have made 90.
    pscSpec.ranges[19][3][0] = 0; // unusable range: the previous step is kept
    StartDefault();
    std::vector<uint8_t> team(CUSTOMTEAM_BYTES, 0);
    ASSERT_EQ(EditTables_GenerateSquad(team.data(), 3), 1);
    EXPECT_EQ((int32_t)LittleEndian_U32(&team[CUSTOMTEAM_STYLE]), 3);
    const uint8_t *keeper = &team[0], *first = &team[CUSTOMPLAYER_BYTES], *second = &team[2 * CUSTOMPLAYER_BYTES];
    EXPECT_EQ(EditTables_GetCustomCategory(keeper), 20);
    EXPECT_EQ((int32_t)LittleEndian_U32(keeper + CUSTOMPLAYER_LINE), 0);
    EXPECT_EQ((int32_t)LittleEndian_U32(keeper + CUSTOMPLAYER_FLAGS), 7);
    // This byte holds the row as a letter, not the level: 'A' + 2 is 'C' and 'A' + 5 is 'F'.
    EXPECT_EQ(keeper[CUSTOMPLAYER_LEVEL], 'C');
    EXPECT_EQ(EditTables_GetCustomSkill(keeper, 11), 20 + 4 * 5);
    EXPECT_EQ(EditTables_GetCustomCategory(first), 19);
    EXPECT_EQ((int32_t)LittleEndian_U32(first + CUSTOMPLAYER_LINE), 3);
    EXPECT_EQ(first[CUSTOMPLAYER_LEVEL], 'F');
    EXPECT_EQ(EditTables_GetCustomSkill(first, 0), 30 + 10 * 6);
    EXPECT_EQ(EditTables_GetCustomSkill(first, 3), 0 + 10 * 6); // previous step, its own minimum
    EXPECT_EQ(second[CUSTOMPLAYER_LEVEL], 'C');
    EXPECT_EQ(EditTables_GetCustomSkill(second, 0), 30 + 4 * 6);
    // Only three players were made.
    EXPECT_EQ(team[3 * CUSTOMPLAYER_BYTES + CUSTOMPLAYER_LEVEL], 0);
    EXPECT_EQ(EditTables_FindCustomPlayerByByte(team.data(), 'F'), first);
    EXPECT_EQ(EditTables_FindCustomPlayerByByte(team.data(), 'Z'), nullptr);

    // Upgrading: min + step x min(stars + own stars, 10).
    std::vector<uint8_t> record(second, second + CUSTOMPLAYER_BYTES);
    // Taken before the upgrade, which rewrites the skills in the record.
    const int32_t own = EditTables_GetCustomPlayerStars(record.data());
    EditTables_UpgradePlayer(record.data(), 2);
    const int32_t n = own + 2 > 10 ? 10 : own + 2;
    // The cap of 10 keeps the result inside the range: at most 30 + 6 * 10 = 90, the maximum.
    EXPECT_EQ(EditTables_GetCustomSkill(record.data(), 1), 30 + 6 * n);
    EXPECT_EQ(EditTables_GenerateSquad(team.data(), 8), 0);
}

// The stored position is a code and not a set of bits, as left alone is 0. Right is 1, centre 2,
// left with right 6, and the goalkeeper has 7.
TEST_F(EditTablesTest, CustomCategoryPositions)
{
    TestWorld_MakePlayers(&attrib, &names, 1, {});
    StartDefault();
    struct Case {
        int category, line, code;
    } cases[] = {{1, 1, 2}, {3, 1, 1}, {4, 1, 6}, {5, 1, 0}, {7, 2, 2}, {8, 2, 1}, {9, 2, 6},
                 {10, 2, 0}, {14, 3, 6}, {16, 3, 0}, {18, 3, 2}, {20, 0, 7}};
    // The same record serves all the cases, so each call has to overwrite what the last one
    // stored.
    uint8_t record[CUSTOMPLAYER_BYTES] = {};
    for (const Case &c : cases) {
        ASSERT_EQ(EditTables_SetCustomCategory(c.category, record), 1);
        EXPECT_EQ((int32_t)LittleEndian_U32(record + CUSTOMPLAYER_LINE), c.line) << c.category;
        EXPECT_EQ((int32_t)LittleEndian_U32(record + CUSTOMPLAYER_FLAGS), c.code) << c.category;
        EXPECT_EQ((int32_t)LittleEndian_U32(record + CUSTOMPLAYER_CATEGORY), c.category);
    }
    // 21 is the answer for no category and cannot be set as one.
    EXPECT_EQ(EditTables_SetCustomCategory(21, record), 0);
    EXPECT_EQ(EditTables_SetCustomCategory(-1, record), 0);
    // A stored category outside 0..20 counts as none.
    LittleEndian_Put32(record + CUSTOMPLAYER_CATEGORY, 40);
    EXPECT_EQ(EditTables_GetCustomCategory(record), 21);
    EXPECT_EQ(EditTables_GetCustomSkillStars(record, 0), 0);
}

// Club B averages 600 and club A 500, ten skills of 60 against ten of 50, and club C has no
// players. The table runs from the highest average down, so the order differs from the order in
// which the clubs were added.
TEST_F(EditTablesTest, TeamTableIsSortedByAverageRating)
{
    TestWorld_MakePlayers(&attrib, &names, 6, {});
    for (int s = 0; s < 10; s++) {
        SetSkill(&attrib.players[2], s, 60); // club B's first man is better
        SetSkill(&attrib.players[3], s, 60);
    }
    WorldClubSpec a, b, c;
    a.id = (int16_t)ClubId(0);
    b.id = (int16_t)ClubId(1);
    c.id = (int16_t)ClubId(2);
    a.players[0] = 0;
    a.players[1] = 1;
    b.players[0] = 2;
    b.players[1] = 3;
    // The squad ends at the empty place 2. Counting this player of 500 would lower the average to
    // 1700 / 3 = 566.
    b.players[3] = 4; // after the first empty entry: not counted
    attrib.clubs = {a, b, c};
    attrib.lists[0][0] = {a.id};
    attrib.lists[7][1] = {b.id, c.id};
    attrib.lists[8][0] = {c.id}; // group 8 is not a team group
    StartDefault();
    EXPECT_EQ(EditTables_GetClubAverageRating(b.id), 600);
    EXPECT_EQ(EditTables_GetClubAverageRating(c.id), 0); // empty squad
    int32_t n = 0;
    const EditTablesTeamEntry *table = EditTables_GetTeamTable(&n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(table[0].clubId, b.id);
    EXPECT_EQ(table[1].clubId, a.id);
    EXPECT_EQ(table[2].clubId, c.id);
    // The result is a position in the sorted table, or -1 for a club that is not in it.
    EXPECT_EQ(EditTables_FindTeamEntry(a.id), 1);
    EXPECT_EQ(EditTables_FindTeamEntry(-77), -1);
    // The club with the empty squad is counted too.
    EXPECT_EQ(EditTables_CountSelectableTeams(), 3);
}

} // namespace
