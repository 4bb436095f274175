/*
 * Loads the attribute, names and stadium files into one WorldDb and answers questions about clubs
 * and players from them. The tables are pointers into the loaded images and are not copied, so
 * setters edit the images in place and WorldDb_Free ends every pointer into them. The accessors
 * reach the database through Db(), which gives null until GameData is loaded; Club() and Player()
 * then turn an id into a record and send custom ids to CustomSquad. WorldDb_CheckAllClubs also
 * works through Db(), so it has to run after WorldDb_Load's result is in GameData. Record fields
 * are read by byte offset in little-endian order, and missing data gives a neutral answer such as
 * 0, -1, null or a blank text.
 */
#include "game/data/WorldDb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/common/DataReport.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/system/FileLog.h"
#include "Core/text/Language.h"
#include "game/common/FileTable.h"
#include "game/common/VersionInfo.h"
#include "game/data/CustomSquad.h"
#include "game/data/ClubNameTable.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"

namespace {
WorldDbHooks s_hooks;
}

// The table is copied, so the caller's struct need not outlive the call. Null puts an empty table
// back, and WorldDb_GetFixtureStadium then skips its training-ground test.
void WorldDb_SetHooks(const WorldDbHooks *hooks) { s_hooks = hooks ? *hooks : WorldDbHooks{}; }

namespace {
constexpr FileId kAttribFile = 158;
constexpr FileId kNamesFile = 159;
constexpr FileId kStadiumFile = 16;
constexpr int kClubBytes = 236;
constexpr int kPlayerBytes = 44;
constexpr int kLineupBytes = 92;
constexpr int kListedBytes = 14;

// Maps an attribute number to its byte after offset 30 of a player record. Attributes 6..12 and
// 13..18 share bytes 0..6: attribute 6 and attribute 13 both land on byte 30, so writing one
// changes the other. WorldDb_IsAttributeApplicable tells which reading fits the player.
const int kAttributeSlot[WORLDDB_ATTRIBUTE_COUNT] = {7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5};
const char *const kCountries[9] = {"ENGLAND", "SCOTLAND", "GERMANY", "ITALY", "SPAIN",
                                   "FRANCE",  "HOLLAND",  "PORTUGAL", "International"};
const char *const kFlags[12] = {"F_Eng", "F_Scotla", "F_German", "F_Italy", "F_Spain", "F_France",
                                "F_Hollan", "f_Cust2", "", "", "", ""};
const uint32_t kKitColours[WORLDDB_KIT_COLOURS] = {
    0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF980020, 0xFFA02058, 0xFFC83030, 0xFF000000, 0xFF686868,
    0xFF480888, 0xFFA058D8, 0xFF081890, 0xFF1838B8, 0xFF6088E8, 0xFFA0C0E8, 0xFF084020, 0xFF086028, 0xFF6090B0,
    0xFF88D0E8, 0xFF7840A0, 0xFFFBFBFB, 0xFFD86820, 0xFFD89020, 0xFFD8B820, 0xFFE0E040, 0xFFF0F0C0, 0xFF085850,
    0xFF488080, 0xFF108010, 0xFF48A030, 0xFF604820, 0xFF807048, 0xFFD0D888, 0xFFC9CED6, 0xFF2D2D5E, 0xFFFF91FF};
// One row per strength value of WorldDb_GetClubStrengths, one column per attribute. Each row adds
// up to 100, which is why the weighted sum is divided by 100 there; keep that total when changing
// a weight. The goalkeeping attributes from 13 up have weight 0.
const int kStrengthWeights[4][WORLDDB_ATTRIBUTE_COUNT] = {
    {5, 0, 0, 0, 5, 0, 10, 10, 10, 20, 10, 0, 30, 0, 0, 0, 0, 0, 0},
    {5, 20, 0, 0, 0, 5, 0, 0, 0, 0, 15, 55, 0, 0, 0, 0, 0, 0, 0},
    {80, 0, 10, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {5, 5, 2, 0, 5, 0, 10, 10, 15, 15, 8, 10, 15, 0, 0, 0, 0, 0, 0}};
// Body shape values per kind at body mass index 20, 24 and 28. WorldDb_GetPlayerBodyMorph blends
// linearly between neighbouring tables, so the three must keep the same order of kinds.
const float kMorph20[8] = {0.6f, 0, 0.6f, 0, 0.6f, 0, 0.6f, 0};
const float kMorph24[8] = {0, 0, 0, 0, 0, 0.2f, 0, 0};
const float kMorph28[8] = {0, 0.6f, 0, 0.3f, 0, 0.8f, 0, 0.5f};

char s_blank[1] = {0};
char s_space[2] = {' ', 0};
char s_abbrevText[4];
// One-letter first names of a database without a name pool.
char s_letters[256][2];

// Gives null while the game data is not loaded, so callers test the result before using it.
WorldDb *Db() { return GameData::IsLoaded() ? GameData::GetWorldDb() : nullptr; }

int32_t Get32(const uint8_t *p) { return (int32_t)LittleEndian_U32(p); }
int16_t Get16(const uint8_t *p) { return (int16_t)LittleEndian_U16(p); }

// Only -2..-6 name custom teams; the ids below them name no team.
bool CustomClub(int32_t id) { return CustomSquad_IsCustomTeamId(id) != 0; }

// Finds the record by a linear search on the 16-bit id at its start; the first match wins. The
// pointer is writable and leads straight into the image. A non-null result also proves that Db()
// is not null, which several callers rely on when they use db without a test of its own.
uint8_t *Club(int32_t clubId)
{
    if (CustomClub(clubId)) return Db() ? CustomSquad_GetClubRecord(clubId) : nullptr;
    WorldDb *db = Db();
    if (!db || !db->clubs) return nullptr;
    for (int32_t i = 0; i < db->clubCount; i++) {
        uint8_t *c = db->clubs + (size_t)i * kClubBytes;
        if (Get16(c) == clubId) return c;
    }
    return nullptr;
}

// Custom and created players answer through their views (read only: the
// setters write their records).
uint8_t *Player(int32_t playerId)
{
    if (CustomSquad_IsCustomPlayer(playerId))
        return Db() ? const_cast<uint8_t *>(CustomSquad_GetPlayerDbView(playerId)) : nullptr;
    WorldDb *db = Db();
    // A database player's id is simply his record number: player 3 starts at byte 3 x 44 = 132.
    // There is no search, so the range check is all that keeps a stray id out of the table.
    if (!db || !db->players || playerId < 0 || playerId >= db->playerCount) return nullptr;
    return db->players + (size_t)playerId * kPlayerBytes;
}

// Each byte value has its own small buffer, so several one-letter names can be in use at once
// without overwriting each other. Field value 65 gives "A".
const char *Letter(int value)
{
    char *s = s_letters[value & 0xFF];
    s[0] = (char)(value & 0xFF);
    s[1] = 0;
    return s;
}

// An offset outside the pool gives a single space, the same text that stands for no first name.
// WorldDb_MakeInitials tests for that leading space.
const char *PoolText(const WorldDb *db, int32_t offset)
{
    if (offset < 0 || offset >= db->poolSize) return s_space;
    return db->pool + offset;
}

const char *NameEntry(const WorldDb *db, int32_t index)
{
    if (!db->nameEntries || index < 0 || index >= db->nameCount) return s_blank;
    return db->nameEntries + (size_t)index * 16;
}

bool HasPool(const WorldDb *db) { return db->pool && db->poolSize > 0; }

// The field has two meanings. With a name pool it is an offset into the pool; without one it is
// the character code of a single letter. The value -1 means no name in both cases, so it is tested
// first.
const char *FirstNameOfField(const WorldDb *db, int16_t field)
{
    if (field == -1) return s_space;
    if (HasPool(db)) return PoolText(db, field);
    return field >= 0 ? Letter(field) : s_space;
}

// Byte 20 is the player's first position, and 0 there is the goalkeeper.
bool IsGoalkeeperRecord(const uint8_t *p) { return (int8_t)p[20] == 0; }

// Lists of a group: the highest group / the last list holding the id.
void FindInLists(int32_t clubId, int *group, int *list, int *index)
{
    *group = -1;
    *list = -1;
    *index = -1;
    // The loops run on after a hit, so a later one overwrites an earlier one: an id in groups 2
    // and 7 comes back as group 7. With no database or no hit all three results stay -1.
    WorldDb *db = Db();
    if (!db || !db->attribImage) return;
    for (int g = 0; g < WORLDDB_GROUP_COUNT; g++)
        for (int l = 0; l < 2; l++)
            for (int32_t i = 0; i < db->listLength[g][l]; i++)
                if (Get32(db->lists[g][l] + 4 * i) == clubId) {
                    *group = g;
                    *list = l;
                    *index = i;
                }
}

void Report(const char *file, int result)
{
    // One line on the debugger output: the game runs on the defaults.
    char text[160];
    if (result < 0) std::snprintf(text, sizeof text, "World database file %s missing\n", file);
    else std::snprintf(text, sizeof text, "World database file %s unusable (%d)\n", file, result);
    FileLog_DebugOutput(text);
}

// The size counts the end byte, so cap 4 copies at most three characters. It must be at least 1,
// because the end byte is written in any case.
void CopyCut(char *dst, const char *src, size_t cap)
{
    size_t n = 0;
    while (n + 1 < cap && src[n]) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = 0;
}
} // namespace

// ---- loading -----------------------------------------------------------------

int WorldDb_ReadAttrib(WorldDb *db, uint8_t *image, uint32_t size)
{
    if (!image || size < 128) return WORLDDB_SHORT;
    // The counts are held in 64 bits so that the size sum below cannot wrap: a damaged count near
    // 2^31 times 236 would not fit in 32 bits.
    int64_t c = Get32(image + 16), p = Get32(image + 100), n = Get32(image + 104), l = Get32(image + 108);
    if (c < 0 || p < 0 || n < 0 || l < 0) return WORLDDB_BAD_COUNT;
    int64_t total = 128;
    int32_t lengths[WORLDDB_GROUP_COUNT][2];
    // Each group has two list lengths side by side in the header, from byte 20: group 1 has them
    // at bytes 28 and 32.
    for (int g = 0; g < WORLDDB_GROUP_COUNT; g++)
        for (int k = 0; k < 2; k++) {
            lengths[g][k] = Get32(image + 20 + 8 * g + 4 * k);
            if (lengths[g][k] < 0) return WORLDDB_BAD_COUNT;
            total += 4 * (int64_t)lengths[g][k];
        }
    total += 4 * n + kClubBytes * c + kPlayerBytes * p + kLineupBytes * n + kListedBytes * l;
    // Nothing in db has been written up to here, so a refused image leaves the database as it was.
    // An image longer than the sum is accepted and its tail ignored.
    if (total > size) return WORLDDB_SIZE_MISMATCH;
    // The tables follow the 128-byte header without gaps: the group lists, edition ids, clubs,
    // players, edition line-ups, listed players. This order must match the file, since each start
    // is found only by adding up the sizes before it.
    uint8_t *at = image + 128;
    for (int g = 0; g < WORLDDB_GROUP_COUNT; g++)
        for (int k = 0; k < 2; k++) {
            db->lists[g][k] = at;
            db->listLength[g][k] = lengths[g][k];
            at += 4 * (size_t)lengths[g][k];
        }
    db->editionList = at;
    at += 4 * n;
    db->clubs = at;
    at += kClubBytes * c;
    db->players = at;
    at += kPlayerBytes * p;
    db->lineups = at;
    at += kLineupBytes * n;
    db->listed = at;
    db->clubCount = (int32_t)c;
    db->playerCount = (int32_t)p;
    db->editionCount = (int32_t)n;
    db->listedCount = (int32_t)l;
    // A first value taken from the record count; WorldDb_CheckAllClubs later replaces it with the
    // highest player id found in the listed clubs.
    db->maxPlayerIndex = (int32_t)p - 1;
    db->attribImage = image;
    db->attribSize = size;
    // The style bytes are fixed whatever the file holds.
    for (int32_t i = 0; i < db->clubCount; i++) {
        db->clubs[(size_t)i * kClubBytes + 12] = 4;
        db->clubs[(size_t)i * kClubBytes + 13] = 4;
    }
    return WORLDDB_OK;
}

// Layout: a 32-byte header, the pool of first names, 16-byte name entries, then 14-byte short
// entries. As in WorldDb_ReadAttrib, db is written only after the checks, and from then on it owns
// the image.
int WorldDb_ReadNames(WorldDb *db, uint8_t *image, uint32_t size)
{
    if (!image || size < 32) return WORLDDB_SHORT;
    int64_t s = Get32(image + 16), e = Get32(image + 20), f = Get32(image + 24);
    if (s < 0 || e < 0 || f < 0) return WORLDDB_BAD_COUNT;
    if (32 + s + 16 * e + 14 * f > size) return WORLDDB_SIZE_MISMATCH;
    db->namesImage = image;
    db->namesSize = size;
    db->pool = (char *)image + 32;
    db->poolSize = (int32_t)s;
    db->nameEntries = db->pool + s;
    db->nameCount = (int32_t)e;
    db->shortEntries = (const uint8_t *)db->nameEntries + 16 * e;
    db->shortCount = (int32_t)f;
    db->furtherCount = Get32(image + 28);
    // Every name ends inside its own bytes, whatever the file holds.
    if (s > 0) db->pool[s - 1] = 0;
    for (int64_t i = 0; i < e; i++) db->nameEntries[16 * i + 15] = 0;
    return WORLDDB_OK;
}

// Stadium records are 32 bytes each after a 20-byte header. Clubs point to them by index, see
// WorldDb_GetStadiumRecord.
int WorldDb_ReadStadiums(WorldDb *db, uint8_t *image, uint32_t size)
{
    if (!image || size < 20) return WORLDDB_SHORT;
    int64_t count = Get32(image + 16);
    if (count < 0) return WORLDDB_BAD_COUNT;
    if (20 + 32 * count > size) return WORLDDB_SIZE_MISMATCH;
    db->stadiumImage = image;
    db->stadiumSize = size;
    db->stadiums = image + 20;
    db->stadiumCount = (int32_t)count;
    return WORLDDB_OK;
}

namespace {
typedef int (*ImageReader)(WorldDb *, uint8_t *, uint32_t);

// Loads one file and hands it to its reader. On success db keeps the image; on refusal the image
// is freed here, which works because a reader stores no pointer before its checks have passed. A
// missing file is only noted on the debugger output.
void LoadOne(WorldDb *db, FileId id, ImageReader read)
{
    const char *name = FileTable_GetName(id);
    if (!FileTable_Exists(id)) {
        Report(name, -1);
        return;
    }
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFile(id, &size);
    // A failed load passes size 0 and comes back as WORLDDB_SHORT, so it is reported like a
    // damaged file.
    int result = read(db, image, image ? size : 0);
    if (result != WORLDDB_OK) {
        Report(name, result);
        // Present but unusable is damage, not a choice: say so where a
        // player sees it.
        DataReport_File("World database", name, "refused: short or inconsistent; its records are left out");
        Heap_FreeIfNotNull(image);
    }
}
} // namespace

// Returns null only when the struct itself cannot be allocated. A file that is missing or refused
// leaves its pointers null and its counts 0, and the accessors then give their neutral answers.
WorldDb *WorldDb_Load()
{
    WorldDb *db = (WorldDb *)Heap_Alloc(sizeof(WorldDb));
    if (!db) return nullptr;
    std::memset(db, 0, sizeof *db);
    db->maxPlayerIndex = -1;
    db->maxClubId = -1;
    LoadOne(db, kAttribFile, WorldDb_ReadAttrib);
    LoadOne(db, kNamesFile, WorldDb_ReadNames);
    LoadOne(db, kStadiumFile, WorldDb_ReadStadiums);
    return db;
}

// Only the three images and the separate tables are freed. The lists, clubs, players, names and
// stadiums point into the images and must not be freed on their own.
void WorldDb_Free(WorldDb *db)
{
    if (!db) return;
    Heap_FreeIfNotNull(db->attribImage);
    Heap_FreeIfNotNull(db->namesImage);
    Heap_FreeIfNotNull(db->stadiumImage);
    Heap_FreeIfNotNull(db->perClub);
    Heap_FreeIfNotNull(db->clashBits);
    Heap_FreeIfNotNull(db->clubTable);
    Heap_Free(db);
}

WorldDb *WorldDb_Get() { return GameData::GetWorldDb(); }

void WorldDb_CheckAllClubs()
{
    // Walks the squads of all listed clubs to find the highest player and club ids in use, then
    // makes a zeroed table with one word per club id.
    WorldDb *db = Db();
    if (!db || !db->attribImage) return;
    int32_t maxPlayer = -1, maxClub = -1;
    for (int g = 0; g < WORLDDB_GROUP_COUNT; g++)
        for (int l = 0; l < 2; l++)
            for (int32_t i = 0; i < db->listLength[g][l]; i++) {
                int32_t clubId = Get32(db->lists[g][l] + 4 * i);
                if (clubId == -1) continue;
                if (clubId > maxClub) maxClub = clubId;
                WorldDb_GetClubName(clubId);
                WorldDb_GetClubAbbrevText(clubId);
                uint8_t *club = Club(clubId);
                if (!club) continue;
                const bool edition = WorldDb_IsEditionClub(clubId) != 0;
                for (int s = 0; s < WORLDDB_SQUAD_SIZE; s++) {
                    int32_t playerId = Get32(club + 16 + 4 * s);
                    // The first free slot ends the squad here, so players are expected to stand
                    // together from slot 0.
                    if (playerId == -1) break;
                    uint8_t *p = Player(playerId);
                    // Moves the shirt number on by six and wraps it within 1..99: 20 becomes 26,
                    // 93 becomes 99 and 94 becomes 1. The record itself changes, so the numbers
                    // move again for a player listed under two clubs or on a second call. Edition
                    // clubs keep theirs.
                    if (!edition && p) p[13] = (uint8_t)(int8_t)(((int8_t)p[13] + 5) % 99 + 1);
                    // Every player examined counts for the highest id, the
                    // refused one too; only the ones after him are skipped.
                    if (playerId > maxPlayer) maxPlayer = playerId;
                    bool ok = true;
                    for (int a = 0; a < WORLDDB_ATTRIBUTE_COUNT && ok; a++) {
                        int32_t v = WorldDb_GetPlayerAttribute(playerId, a);
                        ok = v >= 0 && v <= 100;
                    }
                    if (!ok) break;
                }
            }
    db->maxPlayerIndex = maxPlayer;
    db->maxClubId = maxClub;
    // The old table goes first, so a repeated call does not leak it. With a highest club id of 500
    // the new one has 501 words, or 2004 bytes. It stays null when no club was found, the size
    // passes 32 bits or the allocation fails.
    Heap_FreeIfNotNull(db->perClub);
    db->perClub = nullptr;
    // One word per club id up to the highest: ids from a damaged file can be
    // too large for a table at all, and then there is none.
    const uint64_t perClubBytes = 4 * ((uint64_t)maxClub + 1);
    if (maxClub >= 0 && perClubBytes <= 0xFFFFFFFFu) {
        db->perClub = (int32_t *)Heap_Alloc((uint32_t)perClubBytes);
        if (db->perClub) std::memset(db->perClub, 0, (size_t)perClubBytes);
    }
}

// ---- clubs -------------------------------------------------------------------

const uint8_t *WorldDb_FindClub(int32_t clubId) { return Club(clubId); }

int32_t WorldDb_GetClubIndex(int32_t clubId)
{
    WorldDb *db = Db();
    // A custom team's record lies outside the clubs table, so it must leave before the pointer
    // subtraction below.
    if (CustomClub(clubId)) return -1;
    const uint8_t *c = Club(clubId);
    return c ? (int32_t)((c - db->clubs) / kClubBytes) : -1;
}

int32_t WorldDb_GetClubIdAt(int32_t index)
{
    WorldDb *db = Db();
    if (!db || !db->clubs || index < 0 || index >= db->clubCount) return 0;
    return Get16(db->clubs + (size_t)index * kClubBytes);
}

int32_t WorldDb_GetClubCount() { return Db() ? Db()->clubCount : 0; }
int32_t WorldDb_GetEditionClubCount() { return Db() ? Db()->editionCount : 0; }

int32_t WorldDb_GetGroupClubCount(int group, int list)
{
    WorldDb *db = Db();
    if (!db || group < 0 || group >= WORLDDB_GROUP_COUNT || list < 0 || list > 1) return 0;
    return db->listLength[group][list];
}

int32_t WorldDb_GetGroupClub(int group, int list, int i)
{
    if (i < 0 || i >= WorldDb_GetGroupClubCount(group, list)) return -1;
    return Get32(Db()->lists[group][list] + 4 * i);
}

// A club in no list also gets group 0; use WorldDb_IsListedClub to tell it from a real member of
// that group.
int32_t WorldDb_GetClubGroup(int32_t clubId)
{
    if (CustomClub(clubId)) return WORLDDB_GROUP_CUSTOM;
    int g, l, i;
    FindInLists(clubId, &g, &l, &i);
    return g < 0 ? 0 : g;
}

int32_t WorldDb_GetClubList(int32_t clubId)
{
    if (CustomClub(clubId)) return clubId < -7 ? 1 : 0;
    int g, l, i;
    FindInLists(clubId, &g, &l, &i);
    // The value 2 means that the club is in neither list.
    return l < 0 ? 2 : l;
}

int32_t WorldDb_GetClubListIndex(int32_t clubId)
{
    if (CustomClub(clubId)) return -clubId;
    int g, l, i;
    FindInLists(clubId, &g, &l, &i);
    return i;
}

int WorldDb_IsListedClub(int32_t clubId)
{
    int g, l, i;
    FindInLists(clubId, &g, &l, &i);
    return g >= 0 ? 1 : 0;
}

const char *WorldDb_GetClubName(int32_t clubId)
{
    if (CustomClub(clubId)) {
        const char *name = Db() ? CustomSquad_GetTeamName(CustomSquad_TeamIndexOf(clubId)) : nullptr;
        return name ? name : s_blank;
    }
    ClubNameEntry *e = ClubNameTable_Find(clubId);
    if (!e) return s_blank;
    // A renamed club holds its own text. Otherwise the entry's name is a language key and the
    // shown name comes from the language table, so the flag decides how the same field is read.
    if (e->renamed) return e->name;
    return Language_GetString(e->name, LANGUAGE_FRONTEND);
}

void WorldDb_MakeAbbrev(const char *name, char out[4])
{
    const char *starts[3];
    int words = 0;
    // A word starts at a character that is not a space and is either first or follows a space.
    // "One Two Three" gives "OTT". With fewer than three words the first three characters are
    // taken as they stand, so "One Two" gives "One".
    for (const char *p = name; *p && words < 3; p++)
        if (*p != ' ' && (p == name || p[-1] == ' ')) starts[words++] = p;
    if (words >= 3) {
        for (int i = 0; i < 3; i++) out[i] = *starts[i];
        out[3] = 0;
        return;
    }
    CopyCut(out, name, 4);
}

// Three sources: a renamed club's stored abbreviation, the language text under the entry's name
// plus " ABR", or, for custom teams and clubs without an entry, one made from the club's name.
void WorldDb_GetClubAbbrev(int32_t clubId, char out[4])
{
    ClubNameEntry *e = CustomClub(clubId) ? nullptr : ClubNameTable_Find(clubId);
    if (e) {
        if (e->renamed) {
            CopyCut(out, e->abbrev, 4);
        } else {
            char key[40];
            std::snprintf(key, sizeof key, "%.16s ABR", e->name);
            CopyCut(out, Language_GetString(key, LANGUAGE_FRONTEND), 4);
        }
        return;
    }
    WorldDb_MakeAbbrev(WorldDb_GetClubName(clubId), out);
}

// The text lives in one shared buffer that the next call overwrites. To hold two abbreviations at
// once, use WorldDb_GetClubAbbrev with separate buffers.
const char *WorldDb_GetClubAbbrevText(int32_t clubId)
{
    WorldDb_GetClubAbbrev(clubId, s_abbrevText);
    return s_abbrevText;
}

void WorldDb_RenameClub(int32_t clubId, const char *text)
{
    ClubNameEntry *e = ClubNameTable_Find(clubId);
    if (!e || !text) return;
    CopyCut(e->name, text, 16);
    // A text of more than 15 characters keeps its first 14 and ends in a full stop, which shows
    // that it was cut. The abbreviation is made afterwards, from the cut name.
    if (std::strlen(text) > 15) e->name[14] = '.';
    WorldDb_MakeAbbrev(e->name, e->abbrev);
    e->renamed = 1;
}

int32_t WorldDb_GetClubAudioId(int32_t clubId)
{
    const uint8_t *c = Club(clubId);
    return c ? Get32(c + 4) : -1;
}

const uint8_t *WorldDb_GetStadiumRecord(int32_t clubId)
{
    const uint8_t *c = Club(clubId);
    WorldDb *db = Db();
    // Testing c first also covers db, since Club() finds nothing without a database.
    if (!c || !db->stadiums) return nullptr;
    int16_t index = Get16(c + 2);
    return (index >= 0 && index < db->stadiumCount) ? db->stadiums + 32 * (size_t)index : nullptr;
}

const char *WorldDb_GetManagerFirstName(int32_t clubId)
{
    const uint8_t *c = Club(clubId);
    if (!c) return nullptr;
    WorldDb *db = Db();
    int16_t field = Get16(c + 8);
    if (HasPool(db)) return PoolText(db, field);
    return field < 0 ? s_space : Letter(field);
}

const char *WorldDb_GetManagerSurname(int32_t clubId)
{
    const uint8_t *c = Club(clubId);
    return c ? NameEntry(Db(), Get16(c + 10)) : nullptr;
}

bool WorldDb_GetClubPlayerIds(int32_t clubId, int32_t out[WORLDDB_SQUAD_SIZE])
{
    const uint8_t *c = Club(clubId);
    if (!c) return false;
    for (int i = 0; i < WORLDDB_SQUAD_SIZE; i++) out[i] = Get32(c + 16 + 4 * i);
    return true;
}

// Counts up to the first free slot, not all used slots: a squad of {10, -1, 12} counts 1. An
// unknown club gives -1, which differs from an empty squad's 0.
int32_t WorldDb_CountClubPlayers(int32_t clubId)
{
    int32_t ids[WORLDDB_SQUAD_SIZE];
    if (!WorldDb_GetClubPlayerIds(clubId, ids)) return -1;
    int32_t n = 0;
    while (n < WORLDDB_SQUAD_SIZE && ids[n] != -1) n++;
    return n;
}

// Frees the slot and leaves the other players where they are. The next WorldDb_AddClubPlayer fills
// the first free slot, so a removal followed by an addition keeps the squad together.
int WorldDb_RemoveClubPlayer(int32_t clubId, int32_t playerId)
{
    uint8_t *c = Club(clubId);
    if (!c) return 0;
    for (int i = 0; i < WORLDDB_SQUAD_SIZE; i++)
        if (Get32(c + 16 + 4 * i) == playerId) {
            LittleEndian_Put32(c + 16 + 4 * i, 0xFFFFFFFFu);
            return 1;
        }
    return 0;
}

// Puts the player into the first free slot and returns 0 when the club is unknown or full. The
// squad is not searched for him, so the caller must know that he is not already in it.
int WorldDb_AddClubPlayer(int32_t clubId, int32_t playerId)
{
    uint8_t *c = Club(clubId);
    if (!c) return 0;
    int32_t highest = 0;
    for (int i = 0; i < WORLDDB_SQUAD_SIZE; i++) {
        const int32_t id = Get32(c + 16 + 4 * i);
        if (id != -1) {
            const int32_t shirt = WorldDb_GetPlayerShirt(id);
            if (shirt > highest) highest = shirt;
            continue;
        }
        // Only a created player gets a new shirt: one above the highest number in the slots before
        // his, or 1 when he takes the first slot. Other players bring their own number along.
        if (CustomSquad_IsCreatedPlayer(playerId)) WorldDb_SetPlayerShirt(playerId, highest + 1);
        LittleEndian_Put32(c + 16 + 4 * i, (uint32_t)playerId);
        return 1;
    }
    return 0;
}

// Searches the database clubs only, not the custom teams, and returns the first in record order.
// The id must be a real one, because -1 would match a free slot.
int32_t WorldDb_FindPlayerClub(int32_t playerId)
{
    WorldDb *db = Db();
    if (!db || !db->clubs) return -1;
    for (int32_t i = 0; i < db->clubCount; i++) {
        const uint8_t *c = db->clubs + (size_t)i * kClubBytes;
        for (int s = 0; s < WORLDDB_SQUAD_SIZE; s++)
            if (Get32(c + 16 + 4 * s) == playerId) return Get16(c);
    }
    return -1;
}

int32_t WorldDb_GetClubStyleByte(int32_t clubId, int k)
{
    const uint8_t *c = Club(clubId);
    return (c && k >= 0 && k <= 1) ? (int8_t)c[12 + k] : 0;
}

int32_t WorldDb_GetClubSpecialPlayer(int32_t clubId, int k)
{
    const uint8_t *c = Club(clubId);
    return (c && k >= 0 && k <= 4) ? Get16(c + 80 + 2 * k) : -1;
}

int32_t WorldDb_GetClubKitValue(int32_t clubId, int k)
{
    if (k < 0 || k > 20) return -1;
    // Ids below -1 get fixed values and never reach a record. Values 0, 2..4 and 9..12 fall
    // through to 20.
    if (clubId < -1) {
        if (k == 1) return 4;
        if (k >= 5 && k <= 8) return 8;
        if (k >= 13) return 14;
        return 20;
    }
    const uint8_t *c = Club(clubId);
    return c ? (int8_t)c[212 + k] : -1;
}

const uint8_t *WorldDb_GetClubKit(int32_t clubId, int kit)
{
    const uint8_t *c = Club(clubId);
    // Three kit blocks of 40 bytes start at byte 92, so kit 1 is at 132. The third ends at 212,
    // where the values of WorldDb_GetClubKitValue begin.
    return (c && kit >= 0 && kit <= 2) ? c + 92 + 40 * kit : nullptr;
}

int32_t WorldDb_GetClubFlagA(int32_t clubId)
{
    const uint8_t *c = Club(clubId);
    return c ? (int8_t)c[233] : 0;
}

int32_t WorldDb_GetClubFlagB(int32_t clubId)
{
    const uint8_t *c = Club(clubId);
    return c ? (int8_t)c[234] : 0;
}

uint32_t WorldDb_GetKitColour(int index) { return (index >= 0 && index < WORLDDB_KIT_COLOURS) ? kKitColours[index] : 0; }

// Two custom teams are always taken to clash, and a custom team never clashes with a database
// club. Without the clash table, or for an unknown club, the answer is 0.
int WorldDb_ClubsClash(int32_t clubA, int32_t clubB)
{
    const bool customA = CustomClub(clubA), customB = CustomClub(clubB);
    if (customA && customB) return 1;
    if (customA || customB) return 0;
    WorldDb *db = Db();
    if (!db || !db->clashBits || db->clashRowLength <= 0) return 0;
    const int32_t rowA = WorldDb_GetClubIndex(clubA), rowB = WorldDb_GetClubIndex(clubB);
    if (rowA < 0 || rowB < 0 || rowA >= db->clashRowLength || rowB >= db->clashRowLength) return 0;
    // The table is a square of bits indexed by club record number, highest bit of each word first.
    // With a row length of 100, clubs 2 and 5 give bit 205: word 6, bit 13 from the top, hence a
    // shift of 18. The product is taken in 64 bits so that it cannot wrap.
    const uint64_t bit = (uint64_t)rowA * (uint64_t)db->clashRowLength + (uint64_t)rowB;
    if (bit / 32 >= db->clashWordCount) return 0;
    return (int)((db->clashBits[bit / 32] >> (31 - bit % 32)) & 1u);
}

void WorldDb_SetKitsByClash(int32_t homeClub, int32_t awayClub)
{
    MatchInfo_SetHomeKit(0);
    // The clash answer doubles as the kit number: the away side wears kit 1 on a clash, else kit
    // 0.
    MatchInfo_SetAwayKit(WorldDb_ClubsClash(homeClub, awayClub));
}

const uint8_t *WorldDb_GetClubTableRecord(int32_t) { return nullptr; }

int32_t WorldDb_GetFixtureStadium(const uint8_t *round, const uint8_t *fixture)
{
    if (!round || !fixture) return 0;
    // This kind of round picks one of two grounds at random. It uses up one CRand number, so
    // calling it an extra time shifts the random sequence for everything after it.
    if (round[1] == 6) return (CRand_Next() & 1) ? 5 : 9;
    int32_t home = (int32_t)(LittleEndian_U32(fixture) & 0x7FFF);
    // The home club is in the low 15 bits and can be negative: 0x7FFE has bit 14 set and becomes
    // 32766 - 32768 = -2.
    if (home & 0x4000) home -= 0x8000; // signed 15-bit
    int32_t group = WorldDb_GetClubGroup(home);
    if (group < 0 || group > 9) group = 0;
    const uint8_t *club = Club(home);
    int32_t crowd = club ? Get32(club + 4) : 0;
    // The club's figure picks the column and its group the row. A club with 22000 falls in band 2,
    // which is stadium 2 for groups 0 and 1 and stadium 6 for groups 2..6. A club without a record
    // counts as 0 and uses band 0.
    int band = crowd < 10000 ? 0 : crowd < 20000 ? 1 : crowd < 30000 ? 2 : crowd < 35000 ? 3 : crowd < 55000 ? 4 : 5;
    static const int kTable[3][6] = {{1, 0, 2, 3, 4, 8}, {1, 0, 6, 7, 4, 8}, {0, 0, 0, 0, 0, 0}};
    int row = group <= 1 ? 0 : group <= 6 ? 1 : 2;
    int number = kTable[row][band];
    // A number out of range, or one that the hook names as a training ground, falls back to
    // stadium 0.
    return (number < 0 || number > 35 || (s_hooks.stadiumIsTraining && s_hooks.stadiumIsTraining(number))) ? 0 : number;
}

// Gives four averages over the club's best outfield players, at most eleven. Each player gets four
// weighted values, the squad is ranked by their sum, and the leading values are averaged one by
// one. An unknown club gives four zeros.
void WorldDb_GetClubStrengths(int32_t clubId, int32_t out[4])
{
    for (int r = 0; r < 4; r++) out[r] = 0;
    int32_t ids[WORLDDB_SQUAD_SIZE];
    if (!WorldDb_GetClubPlayerIds(clubId, ids)) return;
    int32_t value[WORLDDB_SQUAD_SIZE][4] = {};
    int n = 0;
    for (int s = 0; s < WORLDDB_SQUAD_SIZE; s++) {
        // Goalkeepers and empty slots are left out and keep four zeros. They still take part in
        // the ranking below, where they add nothing to the sums.
        if (ids[s] == -1 || WorldDb_GetPlayerPosition(ids[s], 0) == 0) continue;
        if (!Player(ids[s])) continue;
        n++;
        for (int r = 0; r < 4; r++) {
            int32_t sum = 0;
            for (int a = 0; a < WORLDDB_ATTRIBUTE_COUNT; a++)
                sum += kStrengthWeights[r][a] * WorldDb_GetPlayerAttribute(ids[s], a);
            value[s][r] = sum / 100;
        }
    }
    bool taken[WORLDDB_SQUAD_SIZE] = {};
    int order[WORLDDB_SQUAD_SIZE];
    // Ranks all slots by picking the best remaining one each time. On equal sums the lower slot
    // wins, because only a larger sum replaces the current best.
    for (int k = 0; k < WORLDDB_SQUAD_SIZE; k++) {
        int best = -1;
        int32_t bestSum = 0;
        for (int s = 0; s < WORLDDB_SQUAD_SIZE; s++) {
            if (taken[s]) continue;
            int32_t sum = value[s][0] + value[s][1] + value[s][2] + value[s][3];
            if (best < 0 || sum > bestSum) {
                best = s;
                bestSum = sum;
            }
        }
        taken[best] = true;
        order[k] = best;
    }
    // The divisor is the number of real outfield players, capped at eleven. With seven of them the
    // four remaining places add 0 and the sum is divided by 7, so a small squad is not marked down
    // for its size. With none the zero sum is returned undivided.
    if (n > 11) n = 11;
    for (int r = 0; r < 4; r++) {
        int32_t sum = 0;
        for (int k = 0; k < 11; k++) sum += value[order[k]][r];
        out[r] = n > 0 ? sum / n : sum;
    }
}

const char *WorldDb_GetCountryName(int index) { return (index >= 0 && index <= 8) ? kCountries[index] : s_blank; }

const char *WorldDb_GetFlagPictureName(int index)
{
    if (index < 0) return s_blank;
    return index > 11 ? kFlags[0] : kFlags[index];
}

// ---- edition clubs -------------------------------------------------------------

int32_t WorldDb_GetEditionClubAt(int32_t i)
{
    WorldDb *db = Db();
    if (!db || !db->editionList || i < 0 || i >= db->editionCount) return -1;
    return Get32(db->editionList + 4 * i);
}

// The edition value of the running game is the index into the edition list; a value outside the
// list gives -1.
int32_t WorldDb_GetEditionClub() { return WorldDb_GetEditionClubAt(VersionInfo_GetSkuValue(nullptr)); }

int32_t WorldDb_GetEditionClubIndex(int32_t clubId)
{
    WorldDb *db = Db();
    if (!db) return -1;
    for (int32_t i = 0; i < db->editionCount; i++)
        if (Get32(db->editionList + 4 * i) == clubId) return i;
    return -1;
}

void WorldDb_GetClubSummary(int32_t, WorldDbClubSummary *out)
{
    if (out) *out = WorldDbClubSummary{};
}

int WorldDb_IsEditionClub(int32_t clubId) { return WorldDb_GetEditionClubIndex(clubId) >= 0 ? 1 : 0; }
int WorldDb_InEditionList(int32_t clubId) { return WorldDb_IsEditionClub(clubId); }
int32_t WorldDb_GetEditionClubGroup() { return WorldDb_GetClubGroup(WorldDb_GetEditionClub()); }

bool WorldDb_GetEditionLineup(int32_t clubId, int k, int32_t out[11])
{
    WorldDb *db = Db();
    if (!db || !db->lineups || k < 0 || k > 1) return false;
    for (int32_t i = 0; i < db->editionCount; i++) {
        const uint8_t *r = db->lineups + (size_t)i * kLineupBytes;
        if (Get32(r) != clubId) continue;
        // A 92-byte record holds the club id and two line-ups of eleven ids, 4 + 2 x 44 bytes.
        // Line-up 1 therefore starts at byte 48.
        for (int j = 0; j < 11; j++) out[j] = Get32(r + 4 + 44 * k + 4 * j);
        return true;
    }
    return false;
}

// ---- players -------------------------------------------------------------------

int WorldDb_IsCustomPlayer(int32_t playerId) { return (playerId <= -2 && playerId >= -81) || playerId == -1000; }

int WorldDb_IsValidPlayer(int32_t playerId)
{
    if (WorldDb_IsCustomPlayer(playerId)) return 1;
    const uint8_t *p = Player(playerId);
    // A first-name field of -1 marks an unused record. Custom ids have been accepted above without
    // a look at their record.
    return (p && Get16(p + 4) != -1) ? 1 : 0;
}

int32_t WorldDb_GetPlayerCount() { return Db() ? Db()->playerCount : 0; }
int32_t WorldDb_GetMaxPlayerIndex() { return Db() ? Db()->maxPlayerIndex : -1; }
int32_t WorldDb_GetMaxClubId() { return Db() ? Db()->maxClubId : -1; }

int32_t WorldDb_GetPlayerKey(int32_t playerId)
{
    // A custom player's key is his own id (the key search hands them back).
    if (WorldDb_IsCustomPlayer(playerId)) return playerId;
    const uint8_t *p = Player(playerId);
    return p ? Get32(p) : 0;
}

int32_t WorldDb_FindPlayerByKey(int32_t key)
{
    if (WorldDb_IsCustomPlayer(key)) return key;
    WorldDb *db = Db();
    if (!db || !db->players) return -1;
    // The search ends at the highest player id in use, so after WorldDb_CheckAllClubs a record
    // above it is not found even if its key matches.
    int32_t last = db->maxPlayerIndex < db->playerCount ? db->maxPlayerIndex : db->playerCount - 1;
    for (int32_t i = 0; i <= last; i++)
        if (Get32(db->players + (size_t)i * kPlayerBytes) == key) return i;
    return -1;
}

const char *WorldDb_GetPlayerFirstName(int32_t playerId)
{
    WorldDb *db = Db();
    if (!db) return nullptr;
    if (CustomSquad_IsCustomPlayer(playerId)) {
        const uint8_t *r = CustomSquad_GetPlayerRecord(playerId);
        return r ? CustomSquad_GetPlayerName(r, 0) : s_space;
    }
    const uint8_t *p = Player(playerId);
    if (!p) return s_space;
    return FirstNameOfField(db, Get16(p + 4));
}

const char *WorldDb_GetPlayerSurname(int32_t playerId)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        const uint8_t *r = Db() ? CustomSquad_GetPlayerRecord(playerId) : nullptr;
        return r ? CustomSquad_GetPlayerName(r, 1) : s_blank;
    }
    const uint8_t *p = Player(playerId);
    return p ? NameEntry(Db(), Get16(p + 6)) : s_blank;
}

const char *WorldDb_GetPlayerShortName(int32_t playerId) { return WorldDb_GetPlayerSurname(playerId); }

namespace {
// Where a database player's first name goes in the pool: a pool name that
// already reads as the text; else his own name when no other player or
// manager uses it; else a name nobody uses with room for the text; else
// (every long enough name in use) his own, shared one.
constexpr int32_t kPoolReach = 32768;

// The result is always an offset that fits the record's signed 16-bit field. The pool is not
// grown; the caller writes the text into the place returned here.
int32_t PoolPlaceFor(WorldDb *db, int32_t playerId, int32_t field, const char *text)
{
    const size_t length = std::strlen(text);
    // A name field reaches no further than its 16-bit offset.
    const int32_t reach = std::min(db->poolSize, kPoolReach);
    auto entryStart = [&](int32_t o) { return o == 0 || db->pool[o - 1] == 0; };
    // A name may only start at offset 0 or just after an end byte, so the tail of a longer name is
    // never taken for a match. In a pool of "Jan" and "Peter" the starts are 0 and 4.
    for (int32_t o = 0; o < reach; o++)
        if (entryStart(o) && std::strcmp(db->pool + o, text) == 0) return o;
    // The pool offsets in use, by players (this one aside) and managers.
    static uint8_t used[kPoolReach];
    // The marks are built anew on each call, since names change hands with every rename. The
    // buffer is static because of its 32 KB, so the function must not run twice at the same time.
    std::memset(used, 0, sizeof used);
    auto mark = [&](int16_t o) {
        if (o >= 0 && o < reach) used[(size_t)o] = 1;
    };
    for (int32_t i = 0; i < db->playerCount; i++)
        if (i != playerId) mark(Get16(db->players + (size_t)i * kPlayerBytes + 4));
    for (int32_t i = 0; db->clubs && i < db->clubCount; i++) mark(Get16(db->clubs + (size_t)i * kClubBytes + 8));
    // This player was left out when marking, so a mark on his own offset means that somebody else
    // reads the same text.
    if (field >= reach || !used[(size_t)field]) return field;
    for (int32_t o = 0; o < reach; o++)
        if (entryStart(o) && !used[(size_t)o] && std::strlen(db->pool + o) >= length) return o;
    return field;
}
} // namespace

// The record of a custom or created player to write, null otherwise.
namespace {
uint8_t *CustomRecordToWrite(int32_t playerId)
{
    return Db() ? const_cast<uint8_t *>(CustomSquad_GetPlayerRecord(playerId)) : nullptr;
}
} // namespace

void WorldDb_SetPlayerFirstName(int32_t playerId, const char *text)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        if (text) CustomSquad_SetPlayerName(CustomRecordToWrite(playerId), 0, text);
        return;
    }
    uint8_t *p = Player(playerId);
    if (!p || !text) return;
    WorldDb *db = Db();
    int16_t field = Get16(p + 4);
    if (field == -1 || !HasPool(db)) {
        if (field < 0 && field != -1) return;
        LittleEndian_Put16(p + 4, (uint16_t)(uint8_t)text[0]);
        return;
    }
    if (field < 0 || field >= db->poolSize) return;
    // Players share pool names: the player takes a name the pool already
    // holds, or a name of his own, so that renaming him renames no one else.
    const int32_t offset = PoolPlaceFor(db, playerId, field, text);
    LittleEndian_Put16(p + 4, (uint16_t)offset);
    // Never longer than the name it replaces.
    char *dst = db->pool + offset;
    // The room is the length of the text now in place, so the names behind it stay intact:
    // "Alexander" written over "Peter" becomes "Alexa". A shorter text also leaves less room for
    // the next rename there. When the pool already held the text, this writes the same characters
    // again.
    size_t room = std::strlen(dst);
    size_t n = 0;
    while (n < room && text[n]) {
        dst[n] = text[n];
        n++;
    }
    dst[n] = 0;
}

void WorldDb_SetPlayerSurname(int32_t playerId, const char *text)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        if (text) CustomSquad_SetPlayerName(CustomRecordToWrite(playerId), 1, text);
        return;
    }
    const uint8_t *p = Player(playerId);
    WorldDb *db = Db();
    if (!p || !text || !db->nameEntries) return;
    int16_t index = Get16(p + 6);
    if (index < 0 || index >= db->nameCount) return;
    // The record keeps its index and the entry's text is rewritten, cut to 15 characters, so the
    // new surname shows wherever that index is used.
    CopyCut(db->nameEntries + 16 * (size_t)index, text, 16);
}

int32_t WorldDb_GetPlayerAge(int32_t playerId)
{
    const uint8_t *p = Player(playerId);
    return p ? (int8_t)p[12] : 0;
}

int32_t WorldDb_GetPlayerShirt(int32_t playerId)
{
    const uint8_t *p = Player(playerId);
    return p ? (int8_t)p[13] : 0;
}

// Returns the number he wore before, so that a caller can put it back; an unknown player gives 0.
int32_t WorldDb_SetPlayerShirt(int32_t playerId, int32_t number)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        uint8_t *r = CustomRecordToWrite(playerId);
        if (!r) return 0;
        const int32_t old = (int8_t)LittleEndian_U16(r + CUSTOMSQUAD_P_SHIRT);
        LittleEndian_Put16(r + CUSTOMSQUAD_P_SHIRT, (uint16_t)(int16_t)number);
        // A created player is read through a view built from his record, so the views are rebuilt
        // or WorldDb_GetPlayerShirt would go on giving the old number.
        if (CustomSquad_IsCreatedPlayer(playerId)) CustomSquad_BuildCreatedViews();
        return old;
    }
    uint8_t *p = Player(playerId);
    if (!p) return 0;
    int32_t old = (int8_t)p[13];
    p[13] = (uint8_t)number;
    return old;
}

int32_t WorldDb_GetPlayerHeight(int32_t playerId)
{
    const uint8_t *p = Player(playerId);
    return p ? p[14] : 0;
}

int32_t WorldDb_GetPlayerWeight(int32_t playerId)
{
    const uint8_t *p = Player(playerId);
    return p ? p[15] : 0;
}

namespace {
// Cuts a signed field out of the word at byte 16. The five callers together use all 32 bits: four
// fields of 7 and one of 4.
int32_t LookBits(int32_t playerId, int shift, int bits)
{
    const uint8_t *p = Player(playerId);
    if (!p) return 0;
    uint32_t word = LittleEndian_U32(p + 16);
    int32_t v = (int32_t)((word >> shift) & ((1u << bits) - 1));
    // The field's top bit is its sign. For 7 bits, 63 stays 63 and 127 becomes 127 - 128 = -1,
    // giving a range of -64..63.
    if (v & (1 << (bits - 1))) v -= 1 << bits;
    return v;
}
} // namespace

int32_t WorldDb_GetPlayerLookA(int32_t playerId) { return LookBits(playerId, 0, 7); }
int32_t WorldDb_GetPlayerLookB(int32_t playerId) { return LookBits(playerId, 7, 7); }
int32_t WorldDb_GetPlayerLookC(int32_t playerId) { return LookBits(playerId, 14, 7); }
int32_t WorldDb_GetPlayerLookD(int32_t playerId) { return LookBits(playerId, 21, 7); }
int32_t WorldDb_GetPlayerFoot(int32_t playerId) { return LookBits(playerId, 28, 4); }

// An unknown player or index gives 0, the same value as a goalkeeper, so check the player first
// where that matters.
int WorldDb_GetPlayerPosition(int32_t playerId, int k)
{
    const uint8_t *p = Player(playerId);
    return (p && k >= 0 && k <= 1) ? (int8_t)p[20 + 4 * k] : 0;
}

int32_t WorldDb_GetPlayerPositionFlag(int32_t playerId, int k, int j)
{
    const uint8_t *p = Player(playerId);
    // Two groups of four bytes start at byte 20, each a position followed by its three flags. The
    // last flag, k 1 and j 2, is byte 27, just before the specialities at 28.
    return (p && k >= 0 && k <= 1 && j >= 0 && j <= 2) ? (int8_t)p[21 + 4 * k + j] : 0;
}

int32_t WorldDb_GetPlayerSpeciality(int32_t playerId, int k)
{
    const uint8_t *p = Player(playerId);
    return (p && k >= 0 && k <= 1) ? (int8_t)p[28 + k] : 0;
}

int32_t WorldDb_GetPlayerAttribute(int32_t playerId, int attribute)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        const uint8_t *r = Db() ? CustomSquad_GetPlayerRecord(playerId) : nullptr;
        return r && attribute >= 0 && attribute < WORLDDB_ATTRIBUTE_COUNT ? CustomSquad_GetAttribute(r, attribute) : 0;
    }
    const uint8_t *p = Player(playerId);
    if (!p || attribute < 0 || attribute >= WORLDDB_ATTRIBUTE_COUNT) return 0;
    return (int8_t)p[30 + kAttributeSlot[attribute]];
}

void WorldDb_SetPlayerAttribute(int32_t playerId, int attribute, int32_t value)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        CustomSquad_SetAttribute(CustomRecordToWrite(playerId), attribute, value);
        return;
    }
    uint8_t *p = Player(playerId);
    if (!p || attribute < 0 || attribute >= WORLDDB_ATTRIBUTE_COUNT) return;
    p[30 + kAttributeSlot[attribute]] = (uint8_t)value;
}

// Attributes 0..5 apply to everyone, 6..12 to outfield players and 13 upwards to goalkeepers. An
// unknown player is treated as an outfield player.
int WorldDb_IsAttributeApplicable(int32_t playerId, int attribute)
{
    if (attribute < 0 || attribute >= WORLDDB_ATTRIBUTE_COUNT) return 0;
    if (attribute <= 5) return 1;
    const uint8_t *p = Player(playerId);
    bool keeper = p ? IsGoalkeeperRecord(p) : false;
    return (keeper ? attribute >= 13 : attribute <= 12) ? 1 : 0;
}

int WorldDb_GetAttributeSlot(int attribute)
{
    return (attribute >= 0 && attribute < WORLDDB_ATTRIBUTE_COUNT) ? kAttributeSlot[attribute] : -1;
}

float WorldDb_GetPlayerBodyMorph(int32_t playerId, int kind)
{
    if (CustomSquad_IsCustomPlayer(playerId)) {
        // Kinds 0/1, 2/3, 4/5, 6/7 follow body sliders 1, 3, 2, 4.
        static const int kSliderOfPair[4] = {1, 3, 2, 4};
        const uint8_t *r = Db() ? CustomSquad_GetPlayerRecord(playerId) : nullptr;
        if (!r || kind < 0 || kind > 7) return 0.0f;
        const int v = CustomSquad_GetAppearanceByte(r, kSliderOfPair[kind / 2]);
        // A slider at 50 is neutral. Even kinds measure how far it lies below, odd kinds how far
        // above: at 30 the even kind gives 0.4 and the odd one 0, and at 100 the odd kind gives 1.
        return (kind % 2 == 0 ? (float)(50 - std::min(v, 50)) : (float)(std::max(v, 50) - 50)) * 0.02f;
    }
    const uint8_t *p = Player(playerId);
    if (!p || kind < 0 || kind > 7) return 0.0f;
    float height = p[14], weight = p[15];
    if (height <= 0.0f) return 0.0f; // no size known: no body shape
    // This is the body mass index, with the weight in kilograms and the height in centimetres. A
    // player of 180 cm and 81 kg has 25.
    float m = weight * 10000.0f / (height * height);
    if (m < 20.0f) return kMorph20[kind];
    // Between two tables the nearer one weighs more. At index 25 the last line gives kind 5 the
    // value (3 x 0.2 + 1 x 0.8) / 4 = 0.35. Below 20 and above 28 the shape no longer changes.
    if (m < 24.0f) return ((24.0f - m) * kMorph20[kind] + (m - 20.0f) * kMorph24[kind]) / 4.0f;
    if (m > 28.0f) m = 28.0f;
    return ((28.0f - m) * kMorph24[kind] + (m - 24.0f) * kMorph28[kind]) / 4.0f;
}

// A null result means that the player is not on the list. The list only decides this; the text
// itself comes from his normal surname.
const char *WorldDb_GetListedPlayerSurname(int32_t playerId)
{
    if (CustomSquad_IsCustomPlayer(playerId))
        return Db() && CustomSquad_GetListedRecord(playerId) ? WorldDb_GetPlayerSurname(playerId) : nullptr;
    WorldDb *db = Db();
    if (!db || !db->listed || !Player(playerId)) return nullptr;
    for (int32_t i = 0; i < db->listedCount; i++)
        if (Get16(db->listed + (size_t)i * kListedBytes) == playerId) return WorldDb_GetPlayerSurname(playerId);
    return nullptr;
}

const char *WorldDb_FirstNameOfField(const WorldDb *db, int32_t field)
{
    // The range is checked before the value is narrowed to 16 bits; otherwise 65536 would wrap to
    // 0 and pick a wrong name.
    if (!db || field < INT16_MIN || field > INT16_MAX) return s_space;
    return FirstNameOfField(db, (int16_t)field);
}

const char *WorldDb_NameEntryText(const WorldDb *db, int32_t index) { return db ? NameEntry(db, index) : s_blank; }

// Writes at most two letters and the end byte, so out needs room for three. With a first name it
// takes both initials. Without one it takes the surname's first letter and that of its next word:
// "von Berg" gives "VB" and "Berg" gives "B". With no names the result is empty.
void WorldDb_MakeInitials(char *out, const char *firstName, const char *surname)
{
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; };
    int n = 0;
    if (firstName && firstName[0] && firstName[0] != ' ') {
        out[n++] = up(firstName[0]);
        if (surname && surname[0]) out[n++] = up(surname[0]);
    } else if (surname && surname[0]) {
        out[n++] = up(surname[0]);
        size_t len = std::strlen(surname);
        if (len > 2)
            for (size_t i = 1; i + 1 < len; i++) {
                char c = surname[i + 1];
                if (surname[i] == ' ' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                    out[n++] = up(c);
                    break;
                }
            }
    }
    out[n] = 0;
}

// Gives the player's place in his club by surname, counting from 0. Names are compared byte by
// byte, so capitals sort before small letters, and players with equal surnames get the same place.
int32_t WorldDb_CountPlayersBefore(int32_t clubId, int32_t playerId)
{
    int32_t ids[WORLDDB_SQUAD_SIZE];
    if (!WorldDb_GetClubPlayerIds(clubId, ids)) return 0;
    const char *mine = WorldDb_GetPlayerSurname(playerId);
    int32_t n = 0;
    for (int32_t id : ids)
        if (id != -1 && std::strncmp(WorldDb_GetPlayerSurname(id), mine, 16) < 0) n++;
    return n;
}

const char *WorldDb_GetBlankName() { return s_blank; }

// ---- text helpers --------------------------------------------------------------

void WorldDb_FoldAccents(char *text)
{
    // The bytes are read as unsigned, because with a signed char the codes from 0x80 up would be
    // negative and match none of the tests. Each character is replaced by exactly one other, so
    // the text keeps its length; 0xE9 becomes "e".
    for (unsigned char *p = (unsigned char *)text; *p; p++) {
        unsigned c = *p;
        char r = 0;
        if (c == '\'') r = 'T';
        else if (c == 0xC1 || c == 0xC4 || c == 0xC5) r = 'A';
        else if (c == 0xC7) r = 'C';
        else if (c == 0xC9) r = 'E';
        else if (c == 0xD1) r = 'N';
        else if (c == 0xD3 || c == 0xD6) r = 'O';
        else if (c == 0xDA || c == 0xDC) r = 'U';
        else if (c == 0xDF) r = 's';
        else if (c >= 0xE0 && c <= 0xE5) r = 'a';
        else if (c == 0xE7) r = 'c';
        else if (c >= 0xE8 && c <= 0xEB) r = 'e';
        else if (c >= 0xEC && c <= 0xEF) r = 'i';
        else if (c == 0xF1) r = 'n';
        else if ((c >= 0xF2 && c <= 0xF4) || c == 0xF6 || c == 0xF8) r = 'o';
        else if (c >= 0xF9 && c <= 0xFC) r = 'u';
        else if (c == 0xFF) r = 'y';
        if (r) *p = (unsigned char)r;
    }
}

void WorldDb_FixQuotes(char *text)
{
    for (unsigned char *p = (unsigned char *)text; *p; p++) {
        unsigned c = *p;
        // Turns the various quote and accent characters, among them the curly quotes 145 and 146
        // of the Windows character set, into the plain apostrophe. Like WorldDb_FoldAccents it
        // works in place and keeps the length.
        if (c == 22 || c == 23 || c == 96 || c == 145 || c == 146 || c == 149 || c == 168 || c == 180) *p = '\'';
        else if (c == 127) *p = ' ';
        else if (c == 132) *p = 188;
        else if (c == 150) *p = '-';
    }
}

// Copies the text and replaces "_T" plus a number with that club's name. A null text gives an
// empty result. When out is full the rest is dropped, and the end byte always fits because put
// leaves room for it.
void WorldDb_ExpandClubNames(const char *text, char *out, int outSize)
{
    if (!out || outSize <= 0) return;
    int n = 0;
    auto put = [&](char c) {
        if (n + 1 < outSize) out[n++] = c;
    };
    for (const char *p = text; p && *p;) {
        if (*p != '_') {
            put(*p++);
            continue;
        }
        if (p[1] == 'T' && p[2] >= '0' && p[2] <= '9') {
            int32_t id = 0;
            p += 2;
            while (*p >= '0' && *p <= '9') {
                // The limit keeps the number from overflowing: it can reach 999999 at most.
                // Further digits are still read past, so they do not show up in the output.
                if (id < 100000) id = id * 10 + (*p - '0');
                p++;
            }
            // The name goes straight to the output and is not searched for codes again. A club
            // without a name adds nothing.
            for (const char *s = WorldDb_GetClubName(id); *s; s++) put(*s);
            continue;
        }
        // Any other code is dropped together with the character after the underscore. An
        // underscore at the very end skips one character only, so p does not run past the end
        // byte.
        p += p[1] ? 2 : 1;
    }
    out[n] = 0;
}
