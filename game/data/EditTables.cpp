/*
 * Keeps one shared set of tables, read from three data files, and answers questions from it about
 * players, teams and competitions. A player's positions and skills give a category, the category
 * picks ten attributes whose sum is the rating, and the category's range turns that rating into
 * stars. Squad and club averages and the sorted team list build on those steps, and squad
 * generation works from the same ranges. The shared object must first be filled by EditTables_Load
 * or EditTables_SetImages; until then player ratings read -1. Competitions are checked once, at
 * the first question about them.
 */
#include "game/data/EditTables.h"

#include <cstdint>

#include <algorithm>
#include <cstring>

#include "game/common/DataReport.h"
#include "Core/file/LittleEndian.h"
#include "Core/file/File.h"
#include "game/data/CustomSquad.h"
#include "game/data/WorldDb.h"

namespace {
int32_t ClampToInt32(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (int32_t)v;
}
} // namespace

namespace {
EditTables s_tables;
bool s_constructed;
EditTablesCustomTeamQuery s_customTeamQuery;

// Attribute numbers in skill order: skills 0 to 9 index the outfield list, skills 11 to 20 the
// keeper list. Skill 3 gives attribute 10; skill 14 gives entry 14 - 11 = 3, attribute 17. Numbers
// 10 and 21 have no attribute, as they stand for the rating.
const int kOutfieldSkills[10] = {11, 8, 7, 10, 0, 6, 1, 2, 12, 9};
const int kKeeperSkills[10] = {16, 15, 13, 17, 0, 4, 1, 2, 18, 14};

// The shared object is constructed at its first use, so that empty entries read -1 rather than 0
// even when nothing was loaded.
EditTables *Tables()
{
    if (!s_constructed) {
        EditTables_Construct(&s_tables);
        s_constructed = true;
    }
    return &s_tables;
}

bool Loaded() { return Tables()->loaded != 0; }

int32_t Get32(const uint8_t *p) { return (int32_t)LittleEndian_U32(p); }
void Put32(uint8_t *p, int32_t v) { LittleEndian_Put32(p, (uint32_t)v); }

// The style image opens with 16 rows of six 32-bit words, 16 * 24 = 384 bytes.
int32_t StyleRowWord(const EditTables *t, int row, int word) { return Get32(t->spu + (row * 6 + word) * 4); }
// After the rows come three row numbers for each category of each of eight styles. Style 1,
// category 2, j 0 is number (21 + 2) * 3 = 69, at byte 384 + 276 = 660.
int32_t StyleRowNumber(const EditTables *t, int style, int category, int j)
{
    return Get32(t->spu + 384 + ((style * 21 + category) * 3 + j) * 4);
}

bool CategoryOk(int c) { return c >= 0 && c <= 20; }
int RatingEntry(int category) { return category == EDITTABLES_CATEGORY_GOALKEEPER ? 21 : 10; }

// A skill's attribute under a category's rules (ratings and unknown skills: none).
int SkillAttribute(int skill)
{
    if (skill >= 0 && skill <= 9) return kOutfieldSkills[skill];
    if (skill >= 11 && skill <= 20) return kKeeperSkills[skill - 11];
    return EDITTABLES_ATTRIBUTE_NONE;
}

// The range step, at least 1: a range narrower than 10 points would divide by zero.
int32_t Step(int32_t lo, int32_t hi)
{
    const int32_t step = (int32_t)(((int64_t)hi - lo) / 10);
    return step < 1 ? 1 : step;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Gives 1 to 10 stars. For a range of 400 to 700 the step is 30, so 465 gives 65 / 30 + 1 = 3. The
// clamp is needed when the step was rounded down: in 0 to 105 the step is 10, and 104 would give
// 11.
int32_t StarsFor(int32_t lo, int32_t hi, int32_t rating)
{
    if (rating <= lo) return 1;
    if (rating >= hi) return 10;
    return Clamp((int32_t)(((int64_t)rating - lo) / Step(lo, hi) + 1), 1, 10);
}

// Skill stars run from 0 to 10, without the extra 1 that ratings get: in a range of 50 to 90 the
// step is 4, and 71 gives 21 / 4 = 5. A range that does not start above 0 and rise counts as
// absent and gives 0.
int32_t SkillStarsFor(int category, int skill, int32_t value)
{
    if (!CategoryOk(category) || skill < 0 || skill > 21) return 0;
    int32_t lo, hi;
    EditTables_GetRange(category, skill, &lo, &hi);
    if (!(0 < lo && lo < hi)) return 0;
    return Clamp((int32_t)(((int64_t)value - lo) / Step(lo, hi)), 0, 10);
}

// Reads an attribute either from the database or from a custom record.
typedef int32_t (*AttributeReader)(const void *who, int attribute);
// The pointer must suit the reader: this one takes the address of a player id, RecordAttribute the
// start of a custom record.
int32_t DbAttribute(const void *who, int attribute) { return WorldDb_GetPlayerAttribute(*(const int32_t *)who, attribute); }
int32_t RecordAttribute(const void *who, int attribute)
{
    return EditTables_GetCustomAttribute((const uint8_t *)who, attribute);
}

// The rating is the plain sum of the ten attributes the category uses, keeper or outfield; a
// category outside 0 to 20 rates 0.
int32_t RatingOf(int category, AttributeReader read, const void *who)
{
    if (!CategoryOk(category)) return 0;
    const int *skills = category == EDITTABLES_CATEGORY_GOALKEEPER ? kKeeperSkills : kOutfieldSkills;
    int32_t sum = 0;
    for (int i = 0; i < 10; i++) sum += read(who, skills[i]);
    return sum;
}

const uint8_t *CustomRecord(int32_t playerId) { return CustomSquad_GetPlayerRecord(playerId); }

// A power of two has a single bit set, so clearing the lowest one leaves nothing: 16 & 15 is 0,
// while 12 & 11 is 8. The number 1 is refused.
bool PowerOfTwo(int32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

// Custom teams are -2..-6 only; no other negative id names a club.
bool KnownClub(int32_t id) { return id < 0 ? CustomSquad_IsCustomTeamId(id) != 0 : WorldDb_FindClub(id) != nullptr; }

// Checks one competition: id, team count, kind, groups, legs and clubs.
// `fields` points at {kind, groups, teams per group, qualifiers, legs}.
bool CompetitionOk(const uint8_t *countAt, const uint8_t *clubsAt, const uint8_t *fields, int extraTeams)
{
    const int32_t count = Get32(countAt);
    // The limit of 32 also keeps the club loop below inside the entry: 32 ids take 128 bytes, the
    // distance from the club list to the fields in each of the three layouts.
    if (count < 1 || count > 32) return false;
    const int32_t kind = Get32(fields), groups = Get32(fields + 4), perGroup = Get32(fields + 8);
    const int32_t qualifiers = Get32(fields + 12), legs = Get32(fields + 16);
    if (kind < 0 || kind > 2) return false;
    if (legs < 1 || legs > 2) return false;
    // An extra team counts towards the total but has no id in the list, so 15 stored clubs and one
    // joining make 16.
    const int32_t total = count + extraTeams;
    if (total > 32) return false;
    // Kinds 0 and 1 need a power of two. Kind 2 is judged by its groups instead: 8 groups of 4 fit
    // the limit of 32, 8 of 5 do not.
    if (kind <= 1) {
        if (!PowerOfTwo(total)) return false;
    } else if (groups < 0 || groups > 32 || perGroup < 0 || perGroup > 32 || (int64_t)groups * perGroup > 32 ||
               qualifiers < 0 || qualifiers > 32) {
        return false;
    }
    for (int i = 0; i < count; i++)
        if (!KnownClub(Get32(clubsAt + 4 * i))) return false;
    return true;
}

// Refills the three flag arrays. An id of -1 marks an empty entry, as EditTables_Construct leaves
// it. Clubs are looked up in the world database, so that has to be filled before this runs.
void ValidateComps(EditTables *t)
{
    std::memset(t->headUsable, 0, sizeof t->headUsable);
    std::memset(t->careerUsable, 0, sizeof t->careerUsable);
    std::memset(t->clubUsable, 0, sizeof t->clubUsable);
    if (!t->compsLoaded) return;
    for (int h = 0; h < EDITTABLES_HEAD_COMPS; h++) {
        const uint8_t *r = t->comps + h * EDITTABLES_HEAD_BYTES;
        t->headUsable[h] = Get32(r + 16) != -1 && CompetitionOk(r + 36, r + 48, r + 176, 0);
    }
    for (int c = 0; c < EDITTABLES_COUNTRIES; c++) {
        const uint8_t *country = t->comps + EDITTABLES_COUNTRY_BASE + c * EDITTABLES_COUNTRY_BYTES;
        // The counts need no clamp: the loop stops at the table size, and a negative count admits
        // no index.
        const int32_t clubCount = Get32(country + 16), careerCount = Get32(country + 20);
        for (int i = 0; i < EDITTABLES_COUNTRY_COMPS; i++) {
            const uint8_t *e = country + 24 + i * EDITTABLES_CAREER_BYTES;
            // The user's custom team replaces a club or joins as one more.
            const int extra = Get32(e + 24) == -1 ? 1 : 0;
            t->careerUsable[c][i] = i < careerCount && Get32(e) != -1 && CompetitionOk(e + 20, e + 36, e + 164, extra);
            const uint8_t *k = country + 944 + i * EDITTABLES_CLUBCOMP_BYTES;
            t->clubUsable[c][i] = i < clubCount && Get32(k) != -1 && CompetitionOk(k + 20, k + 32, k + 160, 0);
        }
    }
}

// -1 when the file does not open, 0 when it has another size (or the read
// fails), 1 when its `size` bytes were read into dest.
int ReadExact(const char *path, uint8_t *dest, uint32_t size)
{
    FileHandle handle = -1;
    uint32_t actual = 0;
    if (File_Open(&handle, path, &actual, FILE_FLAG_READ) != 0) return -1;
    int result = 0;
    if (actual == size) result = File_Read(handle, dest, size) == 0 ? 1 : 0;
    File_Close(handle);
    if (result == 0) DataReport_File("Edit tables", path, "refused: not the size of its table; the table is left out");
    return result;
}
} // namespace

EditTables *EditTables_Get() { return Tables(); }

// Besides zeroing, which also clears the loaded flag, this writes -1 where 0 would look like a
// real entry: in the 8 * 21 * 3 = 504 row numbers of the styles, the first word of each of the 16
// rows, and the competition ids.
void EditTables_Construct(EditTables *t)
{
    std::memset(t, 0, sizeof *t);
    for (int i = 0; i < 504; i++) Put32(t->spu + 384 + 4 * i, -1);
    for (int r = 0; r < 16; r++) Put32(t->spu + r * 24, -1);
    for (int h = 0; h < EDITTABLES_HEAD_COMPS; h++) Put32(t->comps + h * EDITTABLES_HEAD_BYTES + 16, -1);
    for (int c = 0; c < EDITTABLES_COUNTRIES; c++) {
        uint8_t *country = t->comps + EDITTABLES_COUNTRY_BASE + c * EDITTABLES_COUNTRY_BYTES;
        for (int i = 0; i < EDITTABLES_COUNTRY_COMPS; i++) {
            Put32(country + 24 + i * EDITTABLES_CAREER_BYTES, -1);
            Put32(country + 944 + i * EDITTABLES_CLUBCOMP_BYTES, -1);
        }
    }
}

// The images are treated differently. A style image of the wrong size refuses the call and leaves
// loaded at 0, while a range or competition image of the wrong size is just left out. A null image
// keeps what the object already holds, and the call can still succeed.
int EditTables_SetImages(EditTables *t, const uint8_t *psc, size_t pscSize, const uint8_t *spu, size_t spuSize,
                         const uint8_t *comps, size_t compsSize)
{
    if (!t) return 0;
    t->loaded = 0;
    if (psc && pscSize == EDITTABLES_PSC_BYTES) std::memcpy(t->psc, psc, EDITTABLES_PSC_BYTES);
    if (spu && spuSize != EDITTABLES_SPU_BYTES) return 0;
    if (spu) std::memcpy(t->spu, spu, EDITTABLES_SPU_BYTES);
    if (comps && compsSize == EDITTABLES_COMPS_BYTES) {
        std::memcpy(t->comps, comps, EDITTABLES_COMPS_BYTES);
        t->compsLoaded = 1;
    }
    // New images void the earlier check, so the usable flags are worked out again at the next
    // question.
    t->compsChecked = 0;
    t->loaded = 1;
    return 1;
}

int EditTables_Load(EditTables *t)
{
    if (!t) return 0;
    EditTables_Construct(t);
    // Read through scratch images: a short read must not leave half a table.
    static uint8_t psc[EDITTABLES_PSC_BYTES], spu[EDITTABLES_SPU_BYTES], comps[EDITTABLES_COMPS_BYTES];
    const int pscRead = ReadExact("worlddat\\PSCTBL.DAT", psc, sizeof psc);
    const int spuRead = ReadExact("worlddat\\SPUTBL.DAT", spu, sizeof spu);
    if (spuRead == 0) return 0; // a wrong-sized style table leaves every table unusable
    const int compsRead = ReadExact("worlddat\\COMPS.DAT", comps, sizeof comps);
    // Only a result of 1 passes an image on. A missing style file gets here with -1, so the
    // constructed defaults stay and the load still succeeds.
    return EditTables_SetImages(t, pscRead == 1 ? psc : nullptr, sizeof psc, spuRead == 1 ? spu : nullptr, sizeof spu,
                                compsRead == 1 ? comps : nullptr, sizeof comps);
}

// Nothing is released: the images live inside the object and stay there, and only the loaded flag
// is cleared.
void EditTables_Free(EditTables *t)
{
    if (t) t->loaded = 0;
}

int EditTables_IsLoaded() { return Loaded() ? 1 : 0; }

int EditTables_MapSkillToAttribute(int skill) { return Loaded() ? SkillAttribute(skill) : EDITTABLES_ATTRIBUTE_NONE; }

int32_t EditTables_GetSkill(int32_t playerId, int skill)
{
    if (!Loaded()) return -1;
    return WorldDb_GetPlayerAttribute(playerId, SkillAttribute(skill));
}

void EditTables_SetSkill(int32_t playerId, int skill, int32_t value)
{
    const int attribute = SkillAttribute(skill);
    if (Loaded() && attribute != EDITTABLES_ATTRIBUTE_NONE) WorldDb_SetPlayerAttribute(playerId, attribute, value);
}

// Each category has 22 pairs of 8 bytes; category 2, entry 3 starts at (44 + 3) * 8 = 376. Bad
// indexes or missing tables give 0 and 0. The pair is returned as stored, even when it does not
// rise.
void EditTables_GetRange(int category, int entry, int32_t *outMin, int32_t *outMax)
{
    int32_t lo = 0, hi = 0;
    if (Loaded() && CategoryOk(category) && entry >= 0 && entry < 22) {
        const uint8_t *p = Tables()->psc + (category * 22 + entry) * 8;
        lo = Get32(p);
        hi = Get32(p + 4);
    }
    if (outMin) *outMin = lo;
    if (outMax) *outMax = hi;
}

int32_t EditTables_StarsForRating(int category, int32_t rating)
{
    int32_t lo, hi;
    EditTables_GetRange(category, RatingEntry(category), &lo, &hi);
    return StarsFor(lo, hi, rating);
}

// Custom players carry their category; for the rest it follows from the first position's line,
// then its flanks, then skill comparisons. The tests run in order and the first match decides, so
// moving one changes the result for players who meet several.
int EditTables_GetPlayerCategory(int32_t playerId)
{
    if (!Loaded()) return EDITTABLES_CATEGORY_NONE;
    if (CustomSquad_IsCustomPlayerId(playerId)) return EditTables_GetCustomCategory(CustomRecord(playerId));
    // The created player's record holds his career counters where a custom
    // player stores his category: his category comes from his positions and
    // skills, as a database player's, once he is in a team.
    if (CustomSquad_IsCreatedPlayer(playerId) && (!CustomRecord(playerId) || !CustomSquad_IsCreatedPlayerActive()))
        return EDITTABLES_CATEGORY_NONE;
    const int line = WorldDb_GetPlayerPosition(playerId, 0);
    const int line2 = WorldDb_GetPlayerPosition(playerId, 1);
    const bool l = WorldDb_GetPlayerPositionFlag(playerId, 0, WORLDDB_FLANK_LEFT) != 0;
    const bool c = WorldDb_GetPlayerPositionFlag(playerId, 0, WORLDDB_FLANK_CENTRE) != 0;
    const bool r = WorldDb_GetPlayerPositionFlag(playerId, 0, WORLDDB_FLANK_RIGHT) != 0;
    auto s = [playerId](int skill) { return EditTables_GetSkill(playerId, skill); };
    switch (line) {
    case WORLDDB_LINE_GOALKEEPER: return EDITTABLES_CATEGORY_GOALKEEPER;
    case WORLDDB_LINE_DEFENDER: {
        // A centre who also plays a side counts as a side player only if skill 4 is at least skill
        // 3. A defender with no flank flag at all falls through to the skill tests below.
        const bool flanked = !c || ((l || r) && s(4) >= s(3));
        if (flanked && (l || r)) {
            if (r && !l) return EDITTABLES_CATEGORY_RIGHT_FULL_BACK;
            if (l && !r) return EDITTABLES_CATEGORY_LEFT_FULL_BACK;
            return c ? EDITTABLES_CATEGORY_MARKER : EDITTABLES_CATEGORY_FULL_BACK;
        }
        // The comparisons are strict: a skill must beat both others, so a tie such as 80, 80, 70
        // makes him a marker.
        if (s(3) > s(1) && s(3) > s(4)) return EDITTABLES_CATEGORY_STOPPER;
        if (s(1) > s(3) && s(1) > s(4)) return EDITTABLES_CATEGORY_SWEEPER;
        return EDITTABLES_CATEGORY_MARKER;
    }
    case WORLDDB_LINE_MIDFIELDER: {
        // Unlike a defender, a midfielder without flank flags stays in the flanked branch and ends
        // as general. The second position matters only inside that branch, where a defender's line
        // selects its own set of categories.
        const bool flanked = !c || ((l || r) && s(4) + s(9) >= s(0) + s(1));
        if (flanked) {
            if (line2 == WORLDDB_LINE_DEFENDER) {
                if (l && r && c) return s(0) < s(4) ? EDITTABLES_CATEGORY_UTILITY : EDITTABLES_CATEGORY_ANCHOR;
                if (l && r) return EDITTABLES_CATEGORY_WING_BACK;
                if (l) return EDITTABLES_CATEGORY_LEFT_WING_BACK;
                if (r) return EDITTABLES_CATEGORY_RIGHT_WING_BACK;
                return EDITTABLES_CATEGORY_GENERAL;
            }
            if (l && r && c) return s(1) < s(4) ? EDITTABLES_CATEGORY_WINGER : EDITTABLES_CATEGORY_PLAYMAKER;
            if (l && r) return EDITTABLES_CATEGORY_WINGER;
            if (l) return EDITTABLES_CATEGORY_LEFT_WINGER;
            if (r) return EDITTABLES_CATEGORY_RIGHT_WINGER;
            return EDITTABLES_CATEGORY_GENERAL;
        }
        // Sums of two skills compete. With a 130, b 130, d 120 and e 110 neither a nor b wins
        // alone, but one of them reaches d, so he is a playmaker; general is left for d strictly
        // above the other three.
        const int32_t a = s(0) + s(6), b = s(0) + s(7), d = s(7) + s(1), e = s(1) + s(9);
        if (a > b && a > d && a > e) return EDITTABLES_CATEGORY_HATCHET;
        if (b > a && b > d && b > e) return EDITTABLES_CATEGORY_ANCHOR;
        if (a >= d || b >= d || e >= d) return EDITTABLES_CATEGORY_PLAYMAKER;
        return EDITTABLES_CATEGORY_GENERAL;
    }
    case WORLDDB_LINE_FORWARD: {
        if (!c && l && r) return EDITTABLES_CATEGORY_WINGER;
        if (!c && l) return EDITTABLES_CATEGORY_LEFT_WINGER;
        if (!c && r) return EDITTABLES_CATEGORY_RIGHT_WINGER;
        // Reached with a centre flag or no flag at all. Ties for the highest sum, and a highest d,
        // end as poacher.
        const int32_t a = s(3) + s(6), b = s(2) + s(5), d = s(4) + s(2);
        if (a > b && a > d) return EDITTABLES_CATEGORY_TARGET_MAN;
        if (b > a && b > d) return EDITTABLES_CATEGORY_STRIKER;
        return EDITTABLES_CATEGORY_POACHER;
    }
    default: return EDITTABLES_CATEGORY_GENERAL;
    }
}

int32_t EditTables_GetPlayerRating(int32_t playerId)
{
    if (!Loaded()) return -1;
    if (WorldDb_IsCustomPlayer(playerId)) {
        const uint8_t *record = CustomRecord(playerId);
        if (!record) return 0;
        // The created player needs a worked-out category, while other custom players use the
        // stored one; both sum the attributes in the record.
        if (CustomSquad_IsCreatedPlayer(playerId))
            return RatingOf(EditTables_GetPlayerCategory(playerId), RecordAttribute, record);
        return EditTables_GetCustomPlayerRating(record);
    }
    return RatingOf(EditTables_GetPlayerCategory(playerId), DbAttribute, &playerId);
}

int32_t EditTables_GetPlayerStars(int32_t playerId)
{
    if (!Loaded()) return -1;
    return EditTables_StarsForRating(EditTables_GetPlayerCategory(playerId), EditTables_GetPlayerRating(playerId));
}

int32_t EditTables_GetSkillStars(int32_t playerId, int skill)
{
    if (!Loaded()) return 0;
    return SkillStarsFor(EditTables_GetPlayerCategory(playerId), skill, EditTables_GetSkill(playerId, skill));
}

// ---- custom records ----------------------------------------------------------

int EditTables_GetCustomCategory(const uint8_t *record)
{
    if (!record || !Loaded()) return EDITTABLES_CATEGORY_NONE;
    const int32_t c = Get32(record + CUSTOMPLAYER_CATEGORY);
    return CategoryOk(c) ? c : EDITTABLES_CATEGORY_NONE;
}

// Attributes are held in 13 slots of one signed byte, so a stored 255 reads as -1. An attribute
// without a slot reads 0.
int32_t EditTables_GetCustomAttribute(const uint8_t *record, int attribute)
{
    const int slot = WorldDb_GetAttributeSlot(attribute);
    if (!record || slot < 0 || slot >= 13) return 0;
    return (int8_t)record[CUSTOMPLAYER_SLOTS + slot];
}

int32_t EditTables_GetCustomPlayerRating(const uint8_t *record)
{
    if (!Loaded()) return -1;
    if (!record) return 0;
    return RatingOf(EditTables_GetCustomCategory(record), RecordAttribute, record);
}

int32_t EditTables_GetCustomPlayerStars(const uint8_t *record)
{
    if (!Loaded()) return -1;
    return EditTables_StarsForRating(EditTables_GetCustomCategory(record), EditTables_GetCustomPlayerRating(record));
}

// Numbers 10 and 21 are the rating entries of the ranges, so the whole rating is returned and
// EditTables_GetCustomSkillStars can measure it against them.
int32_t EditTables_GetCustomSkill(const uint8_t *record, int skill)
{
    if (skill == 10 || skill == 21) return EditTables_GetCustomPlayerRating(record);
    return EditTables_GetCustomAttribute(record, SkillAttribute(skill));
}

int32_t EditTables_GetCustomSkillStars(const uint8_t *record, int skill)
{
    if (!record || !Loaded()) return 0;
    return SkillStarsFor(EditTables_GetCustomCategory(record), skill, EditTables_GetCustomSkill(record, skill));
}

// Expects 16 records in a row and divides by 16 whatever they hold, so a weak record pulls the
// average down. The division drops the fraction: 77 / 16 gives 4.
int32_t EditTables_GetSquadAverageStars(const uint8_t *records)
{
    if (!records) return 0;
    int32_t sum = 0;
    for (int i = 0; i < 16; i++) sum += EditTables_GetCustomPlayerStars(records + i * CUSTOMPLAYER_BYTES);
    return sum / 16;
}

int32_t EditTables_GetSquadAverageRating(const uint8_t *records)
{
    if (!records) return 0;
    int32_t sum = 0;
    for (int i = 0; i < 16; i++) sum += EditTables_GetCustomPlayerRating(records + i * CUSTOMPLAYER_BYTES);
    return sum / 16;
}

namespace {
// The list is preset to -1, so a failed lookup that writes nothing reads as an empty squad and
// averages 0. Counting stops at the first -1, and the sum is divided by the players found rather
// than the squad size.
int32_t ClubAverage(int32_t clubId, int32_t (*of)(int32_t))
{
    int32_t squad[WORLDDB_SQUAD_SIZE];
    for (int32_t &id : squad) id = -1;
    WorldDb_GetClubPlayerIds(clubId, squad);
    int32_t sum = 0;
    int n = 0;
    while (n < WORLDDB_SQUAD_SIZE && squad[n] != -1) sum += of(squad[n++]);
    return n ? sum / n : 0;
}
} // namespace

int32_t EditTables_GetClubAverageStars(int32_t clubId)
{
    if (clubId < 0) {
        const uint8_t *team = CustomSquad_GetTeam(clubId);
        return team ? EditTables_GetSquadAverageStars(team) : 0;
    }
    // Without the tables a player's stars read -1: count them as none.
    return ClubAverage(clubId, [](int32_t playerId) {
        const int32_t stars = EditTables_GetPlayerStars(playerId);
        return stars > 0 ? stars : 0;
    });
}
int32_t EditTables_GetClubAverageRating(int32_t clubId) { return ClubAverage(clubId, EditTables_GetPlayerRating); }

int32_t EditTables_GetAverageStars(const int32_t *clubIds, int n)
{
    if (!clubIds || n <= 0) return 0;
    int32_t sum = 0;
    for (int i = 0; i < n; i++) sum += EditTables_GetClubAverageStars(clubIds[i]);
    return sum / n;
}

void EditTables_SetCustomTeamQuery(EditTablesCustomTeamQuery query) { s_customTeamQuery = query; }

namespace {
// The value -100 means no custom team is selected; it is also the answer while no query is set.
int32_t SelectedCustomTeam() { return s_customTeamQuery ? s_customTeamQuery() : -100; }
} // namespace

// Rebuilds the list inside the shared object on each call, so a pointer returned earlier shows the
// new contents. The list stops at EDITTABLES_TEAM_CAPACITY, and the custom team is added last if
// room remains.
const EditTablesTeamEntry *EditTables_GetTeamTable(int32_t *outCount)
{
    EditTables *t = Tables();
    int32_t n = 0;
    for (int g = 0; g < 8; g++)
        for (int list = 0; list < 2; list++) {
            const int32_t count = WorldDb_GetGroupClubCount(g, list);
            for (int32_t i = 0; i < count && n < EDITTABLES_TEAM_CAPACITY; i++) {
                const int32_t id = WorldDb_GetGroupClub(g, list, i);
                t->teams[n++] = EditTablesTeamEntry{id, EditTables_GetClubAverageRating(id), EditTables_GetClubAverageStars(id)};
            }
        }
    const int32_t custom = SelectedCustomTeam();
    if (custom != -100 && n < EDITTABLES_TEAM_CAPACITY) {
        const uint8_t *team = CustomSquad_GetTeam(custom);
        t->teams[n++] = EditTablesTeamEntry{custom, EditTables_GetSquadAverageRating(team), EditTables_GetSquadAverageStars(team)};
    }
    // Highest average rating first. The sort is stable, so equal teams keep their group order and
    // the custom team comes after database teams of the same rating.
    std::stable_sort(t->teams, t->teams + n, [](const EditTablesTeamEntry &a, const EditTablesTeamEntry &b) {
        return a.averageRating > b.averageRating;
    });
    t->teamCount = n;
    if (outCount) *outCount = n;
    return t->teams;
}

// Searches the list as EditTables_GetTeamTable last left it; before the first build it is empty
// and the result is -1.
int EditTables_FindTeamEntry(int32_t clubId)
{
    const EditTables *t = Tables();
    for (int i = 0; i < t->teamCount; i++)
        if (t->teams[i].clubId == clubId) return i;
    return -1;
}

int EditTables_CountSelectableTeams()
{
    int n = 0;
    for (int g = 0; g < 8; g++)
        for (int list = 0; list < 2; list++) n += WorldDb_GetGroupClubCount(g, list);
    return n + (SelectedCustomTeam() != -100 ? 1 : 0);
}

const uint8_t *EditTables_GetCompsTable(EditTables *t) { return (t && t->compsLoaded) ? t->comps : nullptr; }

int EditTables_IsCompetitionUsable(int kind, int country, int index)
{
    EditTables *t = Tables();
    if (!t->loaded) return 0;
    // Checked once and then cached: later changes to the clubs in the database do not alter the
    // flags until new images are set.
    if (!t->compsChecked) {
        ValidateComps(t);
        t->compsChecked = 1;
    }
    switch (kind) {
    case EDITTABLES_COMP_HEAD: return index >= 0 && index < EDITTABLES_HEAD_COMPS ? t->headUsable[index] : 0;
    case EDITTABLES_COMP_CAREER:
    case EDITTABLES_COMP_CLUB:
        if (country < 0 || country >= EDITTABLES_COUNTRIES || index < 0 || index >= EDITTABLES_COUNTRY_COMPS) return 0;
        return kind == EDITTABLES_COMP_CAREER ? t->careerUsable[country][index] : t->clubUsable[country][index];
    default: return 0;
    }
}

// ---- custom squads -------------------------------------------------------------

int EditTables_SetCustomCategory(int k, uint8_t *record)
{
    // Position line and flank code follow from the category. Sweeper, general and playmaker also
    // compare attributes in the record, so for them the values present at the time of the call
    // decide the code. A bad category changes nothing.
    if (!record || !CategoryOk(k)) return 0;
    auto a = [record](int attribute) { return EditTables_GetCustomAttribute(record, attribute); };
    int line = WORLDDB_LINE_DEFENDER, code = CUSTOMPOS_CENTRE;
    switch (k) {
    case EDITTABLES_CATEGORY_SWEEPER: code = (a(8) >= a(10) && a(8) >= a(0)) ? CUSTOMPOS_CENTRE : CUSTOMPOS_ALL; break;
    case EDITTABLES_CATEGORY_STOPPER:
    case EDITTABLES_CATEGORY_MARKER: code = CUSTOMPOS_CENTRE; break;
    case EDITTABLES_CATEGORY_RIGHT_FULL_BACK: code = CUSTOMPOS_RIGHT; break;
    case EDITTABLES_CATEGORY_FULL_BACK: code = CUSTOMPOS_ALL; break;
    case EDITTABLES_CATEGORY_LEFT_FULL_BACK: code = CUSTOMPOS_LEFT; break;
    case EDITTABLES_CATEGORY_HATCHET:
    case EDITTABLES_CATEGORY_ANCHOR: line = WORLDDB_LINE_MIDFIELDER, code = CUSTOMPOS_CENTRE; break;
    case EDITTABLES_CATEGORY_RIGHT_WING_BACK: line = WORLDDB_LINE_MIDFIELDER, code = CUSTOMPOS_RIGHT; break;
    case EDITTABLES_CATEGORY_WING_BACK:
    case EDITTABLES_CATEGORY_UTILITY: line = WORLDDB_LINE_MIDFIELDER, code = CUSTOMPOS_ALL; break;
    case EDITTABLES_CATEGORY_LEFT_WING_BACK: line = WORLDDB_LINE_MIDFIELDER, code = CUSTOMPOS_LEFT; break;
    case EDITTABLES_CATEGORY_GENERAL: {
        // These attributes are skills 7 and 1, the d sum of EditTables_GetPlayerCategory, set
        // against its a, b and e. With v 130 against 120, 125 and 131 the last is larger, so the
        // code becomes CUSTOMPOS_ALL.
        const int32_t v = a(2) + a(8);
        line = WORLDDB_LINE_MIDFIELDER;
        code = (v < a(11) + a(1) || v < a(11) + a(2) || v < a(8) + a(9)) ? CUSTOMPOS_ALL : CUSTOMPOS_CENTRE;
        break;
    }
    case EDITTABLES_CATEGORY_PLAYMAKER: {
        const int32_t v = a(8) + a(9);
        line = WORLDDB_LINE_MIDFIELDER;
        code = (v < a(11) + a(1) || v < a(11) + a(2) || v < a(2) + a(9)) ? CUSTOMPOS_ALL : CUSTOMPOS_CENTRE;
        break;
    }
    case EDITTABLES_CATEGORY_RIGHT_WINGER:
    case EDITTABLES_CATEGORY_WINGER: line = WORLDDB_LINE_FORWARD, code = CUSTOMPOS_ALL; break;
    case EDITTABLES_CATEGORY_LEFT_WINGER: line = WORLDDB_LINE_FORWARD, code = CUSTOMPOS_LEFT; break;
    case EDITTABLES_CATEGORY_TARGET_MAN:
    case EDITTABLES_CATEGORY_STRIKER:
    case EDITTABLES_CATEGORY_POACHER: line = WORLDDB_LINE_FORWARD, code = CUSTOMPOS_CENTRE; break;
    default: line = WORLDDB_LINE_GOALKEEPER, code = CUSTOMPOS_NONE; break;
    }
    Put32(record + CUSTOMPLAYER_LINE, line);
    Put32(record + CUSTOMPLAYER_FLAGS, code);
    Put32(record + CUSTOMPLAYER_CATEGORY, k);
    return 1;
}

namespace {
void SetRecordAttribute(uint8_t *record, int attribute, int32_t value)
{
    const int slot = WorldDb_GetAttributeSlot(attribute);
    // A signed byte holds -128 to 127; without the clamp 130 would be stored as -126.
    if (slot >= 0 && slot < 13) record[CUSTOMPLAYER_SLOTS + slot] = (uint8_t)(int8_t)Clamp(value, -128, 127);
}
} // namespace

int EditTables_GenerateSquad(uint8_t *team, int style)
{
    if (!team || style < 0 || style > 7 || !Loaded()) return 0;
    const EditTables *t = Tables();
    Put32(team + CUSTOMTEAM_STYLE, style);
    int next = 0;
    // Categories are taken from 20 down, so the keeper category fills the first records. Filling
    // stops at 16 players; if the style names fewer, the remaining records are not touched.
    for (int k = 20; k >= 0 && next < 16; k--)
        for (int j = 0; j < 3 && next < 16; j++) {
            const int32_t row = StyleRowNumber(t, style, k, j);
            if (row < 0 || row > 15) continue; // -1 none; other values are not rows
            uint8_t *record = team + next++ * CUSTOMPLAYER_BYTES;
            EditTables_SetCustomCategory(k, record);
            // The row is kept as a letter, row 2 as 'C', which EditTables_FindCustomPlayerByByte
            // can search for.
            record[CUSTOMPLAYER_LEVEL] = (uint8_t)('A' + row);
            const int32_t level = StyleRowWord(t, row, 0);
            const int first = k == 20 ? 11 : 0;
            int32_t step = 0;
            for (int skill = first; skill < first + 10; skill++) {
                int32_t lo, hi;
                EditTables_GetRange(k, skill, &lo, &hi);
                // With a range of 50 to 90 and level 6 the step is 4 and the value 50 + 6 * 4 =
                // 74. The condition also keeps hi - lo from overflowing, as both are then
                // positive.
                if (0 < lo && lo < hi) step = (hi - lo) / 10;
                SetRecordAttribute(record, SkillAttribute(skill), ClampToInt32((int64_t)lo + (int64_t)level * step));
            }
        }
    return next > 0 ? 1 : 0;
}

void EditTables_UpgradePlayer(uint8_t *record, int32_t stars)
{
    if (!record || !Loaded()) return;
    const int category = EditTables_GetCustomCategory(record);
    if (!CategoryOk(category)) return;
    // The current stars are read before the loop, because the loop rewrites the attributes they
    // come from. The ten skills are then set to one star level rather than raised one by one: 3
    // stars plus 2 in a range of 50 to 90 gives 50 + 4 * 5 = 70.
    const int32_t n = std::min<int32_t>(stars + EditTables_GetCustomPlayerStars(record), 10);
    const int first = category == 20 ? 11 : 0;
    for (int skill = first; skill < first + 10; skill++) {
        int32_t lo, hi;
        EditTables_GetRange(category, skill, &lo, &hi);
        // Ranges come from the file: worked in 64 bits, so no pair overflows.
        SetRecordAttribute(record, SkillAttribute(skill),
                           ClampToInt32((int64_t)lo + ((int64_t)hi - lo) / 10 * n));
    }
}

uint8_t *EditTables_FindCustomPlayerByByte(uint8_t *records, int value)
{
    if (!records) return nullptr;
    // Only the low byte of value is compared, and the first match wins.
    for (int i = 0; i < 16; i++)
        if (records[i * CUSTOMPLAYER_BYTES + CUSTOMPLAYER_LEVEL] == (uint8_t)value) return records + i * CUSTOMPLAYER_BYTES;
    return nullptr;
}
