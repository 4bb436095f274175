/*
 * Keeps the custom teams as little-endian byte records in one working image and lets other code
 * read them as if they came from the player database. Ids count downwards from a first id, so team
 * and squad index follow from arithmetic alone. Database-shaped views are built from the working
 * records on first request, and replacing a team or the whole image marks them for rebuilding. A
 * saved image and a scratch image hold whole copies for undo and comparison. The created player is
 * one separate record in a save buffer got from GameData, with its own views and backup. Team
 * functions do nothing, or return an empty result, until CustomSquad_Enable has been called with a
 * nonzero value.
 */
#include "game/data/CustomSquad.h"
#include "game/characters/ManBlend.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/Clock.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/text/Language.h"
#include "game/common/DataReport.h"
#include "game/common/FileTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"

namespace {

// Attribute index -> slot of the 13 attribute slots.
constexpr int kSlotOf[WORLDDB_ATTRIBUTE_COUNT] = {7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5};
// Attributes 0..5 apply to everyone, 6..12 to outfield players, 13..18 to
// goalkeepers.
constexpr int kFirstOutfieldAttribute = 6;
constexpr int kFirstGoalkeeperAttribute = 13;
// The slot only outfield players fill in a view.
constexpr int kOutfieldOnlySlot = 6;
// Slot levels set with a skill level.
constexpr int kLevelSlots = 12;
// These slots repeat what kSlotOf gives for attributes 5, 3 and 2, so a change to that table must
// be made here too. Slot 12 lies outside the kLevelSlots loop and only ever gets its fixed value
// there.
constexpr int kSlotAttribute5 = 12, kSlotAttribute3 = 10, kSlotAttribute2 = 9;
constexpr int kSlotAttribute5Value = 75, kSlotAttribute3Value = 100, kCreatedSlotAttribute2Value = 50;

// Database-shaped view offsets.
enum DbViewField {
    // Byte offsets, not array indexes. Bytes 8 to 11 have no field and stay zero from the memset
    // in CustomSquad_MakeDbView.
    VIEW_KEY = 0, VIEW_FIRST_NAME = 4, VIEW_SURNAME = 6, VIEW_AGE = 12, VIEW_SHIRT = 13, VIEW_HEIGHT = 14,
    VIEW_WEIGHT = 15, VIEW_PACKED = 16, VIEW_POSITION0 = 20, VIEW_POSITION1 = 24, VIEW_SPECIALITY = 28,
    VIEW_SLOTS = 30,
};
// Fills the low 28 bits of the packed word, leaving the top four for the foot, which is why
// kFootShift is 28.
constexpr uint32_t kAppearanceCodesAllUnset = 0x0FFFFFFFu;
constexpr int kFootShift = 28;
// The squad list takes four bytes a player, so the 64 bytes from CLUB_SQUAD to CLUB_PREFERRED hold
// exactly sixteen ids. The 21 kit values end at 233, where the first colour byte starts.
enum ClubViewField {
    CLUB_ID = 0, CLUB_STADIUM = 2, CLUB_CROWD = 4, CLUB_MANAGER_FIRST = 8, CLUB_MANAGER_SURNAME = 10,
    CLUB_STYLE = 12, CLUB_SQUAD = 16, CLUB_PREFERRED = 80, CLUB_KIT_VALUES = 212, CLUB_COLOUR_A = 233,
    CLUB_COLOUR_B = 234,
};
constexpr int kClubPreferred = 5, kClubKitValues = 21;
constexpr int kClubColourA = 20, kClubColourB = 4;
// Random(45001) gives 0 to 45000, so a crowd value lies between 5000 and 50000 inclusive.
constexpr int32_t kCrowdSpread = 45001, kCrowdBase = 5000;
enum ListedField { LISTED_ID = 0, LISTED_BYTE = 2, LISTED_SECOND = 3, LISTED_WORDS = 4 };
// Speciality codes drawn for a view: 1 penalties, 2 free kicks, 3 corners.
constexpr int kSpecialities = 3;

// Player init values.
constexpr int kInitHeight = 185, kNeutralBody = 50, kInitAge = 25;
// Both are exclusive upper bounds for Random: flag codes 0 to 6 and feet 0 to 2 can be drawn.
constexpr int kFlagsCodesDrawn = 7, kFeet = 3;
// Same word layout as CustomSquad_BuildHeadParamsFromCodes writes. Words 19, 24, 30 and 35 hold 6,
// 3, 4 and 9, the values that function uses when code B selects nothing special.
constexpr int16_t kInitHead[CUSTOMSQUAD_HEAD_WORDS] = {4,  0,   0, 0,  2,  0,  0, 50, 50, 50, 0, 50, 50, 50,
                                                       0,  0,   50, 50, 50, 6, 0, 50, 50, 50, 3, 100, 0, 50,
                                                       50, 50, 4, 0,  50, 50, 50, 9, 0, 50, 50, 50};
constexpr int kNeutralFace = 50;
// One face value that must not start at the neutral 50: value is the index within the face block,
// setting the byte stored there.
struct FaceInit {
    int value, setting;
};
// The indexes 0, 4, 6, 10, 15 and 18 are the ones CustomSquad_SlidersToMorphs reads as choices.
// The other face values are sliders, for which 50 means no change.
constexpr FaceInit kInitFace[] = {{0, 4}, {4, 0}, {6, 6}, {10, 8}, {15, 0}, {18, 3}};

// The default teams.
constexpr int32_t kDefaultLevel = 99;
// The level in force until CustomSquad_CreateDefaultTeam raises it to kDefaultLevel;
// CustomSquad_Release puts it back.
constexpr int32_t kInitialTeamLevel = 50;
// Indexed by the player's line, like kAnyLine and the level arrays.
constexpr int32_t kTeamLevelValues[CUSTOMSQUAD_LINES] = {500, 550, 550, 550};
// CustomSquad_InitPlayer only tests these for nonzero, so they permit lines and do not set
// proportions.
constexpr int32_t kAnyLine[CUSTOMSQUAD_LINES] = {1, 1, 1, 1};
// Cuts the translated base name before the team number is appended, so that a long translation
// does not push the number out of the name field.
constexpr int kTeamNameCut = 12;
constexpr int32_t kDefaultKit[CUSTOMSQUAD_KIT_WORDS] = {1, 2, 3, 0, 1, 2, 3, 2, 3};
constexpr int kClasses = 3; // height and weight classes 1..3
// The built-in names of the default players (with a preset).
constexpr char kInitials[] = "JMRTDKALSPGNBCHW";
// Paired with kInitials by squad index: player 0 becomes J Hallbrook and player 15 W Wenlow. A
// larger squad needs new entries in both.
constexpr const char *kSurnames[CUSTOMSQUAD_TEAM_PLAYERS] = {
    "Hallbrook", "Marrowby", "Quenlow", "Tassford", "Dunmere", "Kelvane", "Ashcombe", "Lorrimer",
    "Strand",    "Pellow",   "Garnick", "Northey", "Brackwell", "Cordery", "Hesketh", "Wenlow"};

// The created player.
constexpr int32_t kNeverGoalkeeper[CUSTOMSQUAD_LINES] = {0, 1, 1, 1};
constexpr int32_t kCreatedLevels[CUSTOMSQUAD_LINES] = {10, 10, 10, 10};
constexpr int32_t kCreatedLevelValues[CUSTOMSQUAD_LINES] = {1000, 1000, 1000, 1000};

// The built views of one team. Each variant is a full set of buffers, so building one leaves
// pointers into another variant with their contents intact.
struct Views {
    uint8_t club[CUSTOMSQUAD_VARIANTS][CUSTOMSQUAD_CLUB_BYTES];
    // Null until BuildClub runs, then a pointer into club of this same object, so copying a Views
    // would leave the copy pointing at the original.
    uint8_t *currentClub;
    uint8_t player[CUSTOMSQUAD_VARIANTS][CUSTOMSQUAD_TEAM_PLAYERS][CUSTOMSQUAD_DBVIEW_BYTES];
    // Filled together with player by BuildPlayerViews, so the one variant number in currentPlayer
    // is right for both arrays.
    uint8_t listed[CUSTOMSQUAD_VARIANTS][CUSTOMSQUAD_TEAM_PLAYERS][CUSTOMSQUAD_LISTED_BYTES];
    int currentPlayer[CUSTOMSQUAD_TEAM_PLAYERS]; // variant, -1 before the first build
};

// The gate for the team functions. Switching it does not clear s_working; only CustomSquad_Release
// does that.
int s_enabled;
// The live image: the team records back to back, each with its players inside. Edits land here and
// the views are made from here.
uint8_t s_working[CUSTOMSQUAD_SAVED_BYTES];
// A second whole copy, independent of s_saved, so that a temporary change can be undone without
// touching what is to be saved.
uint8_t s_scratch[CUSTOMSQUAD_SAVED_BYTES];
int s_scratchHeld;
// Heap buffer for the saved image; its payload may be used only while valid is set.
SaveBuffer s_saved;
Views s_views[CUSTOMSQUAD_TEAMS];
// Zero-initialised storage would read as "variant 0 is current" for every player, so ResetViews
// has to run once before currentPlayer can be believed.
int s_viewsReady;
// One set of levels for all the teams, indexed by line, not one set per team.
int32_t s_teamLevel[CUSTOMSQUAD_LINES] = {kInitialTeamLevel, kInitialTeamLevel, kInitialTeamLevel, kInitialTeamLevel};
CustomSquadLookHooks s_look;

// Created player.
int s_createdActive;
// Set while s_createdBackup holds a copy that has not been restored yet; it stops a second backup
// from replacing the first.
int s_createdBackupHeld;
uint8_t s_createdBackup[CUSTOMSQUAD_CREATED_PLAYER_BYTES];
uint8_t s_createdView[CUSTOMSQUAD_DBVIEW_BYTES];
uint8_t s_createdListed[CUSTOMSQUAD_LISTED_BYTES];
// Cleared whenever the functions here replace the whole created record, so that the next request
// rebuilds both created views.
int s_createdViewsBuilt;

// The custom-head archive.
uint8_t *s_archive;
uint32_t s_archiveSize;
// 1 when the image was loaded here and must be freed here; 0 when it was handed in by
// CustomSquad_SetHeadArchive and remains the caller's.
int s_archiveOwned;

// Shared by every call of CustomSquad_GetTeamName, so a returned name lasts only until the next
// call.
char s_teamName[CUSTOMSQUAD_TEAM_NAME_BYTES];
const char s_empty[1] = "";

// Record fields sit at byte offsets in a fixed little-endian layout, so they are read and written
// through these helpers and not by casting to a struct.
int32_t Get32(const uint8_t *p) { return LittleEndian_S32(p); }
int16_t Get16(const uint8_t *p) { return LittleEndian_S16(p); }
void Put32(uint8_t *p, int32_t v) { LittleEndian_Put32(p, (uint32_t)v); }
// Keeps only the low 16 bits: -1, used for "none" in the views, is stored as FF FF.
void Put16(uint8_t *p, int v) { LittleEndian_Put16(p, (uint16_t)(int16_t)v); }

// Gives 0 to n - 1. The unsigned remainder keeps the result from being negative, and n of zero or
// less gives 0 without consuming a draw.
int Random(int n) { return n > 0 ? (int)((unsigned)CRand_Next() % (unsigned)n) : 0; }

// Copies at most max characters and a zero into a field of max + 1 bytes or
// more (the rest of the field zeroed).
void CopyName(char *field, int fieldBytes, const char *text, int max)
{
    // Clearing first supplies the final zero and removes the tail of a longer old name, which
    // would otherwise still count as a difference in CustomSquad_TeamChanged. It also means text
    // must not point into the same field. Null text leaves an empty name.
    memset(field, 0, (size_t)fieldBytes);
    if (!text) return;
    for (int i = 0; i < max && i < fieldBytes - 1 && text[i]; ++i) field[i] = text[i];
}

bool TeamInRange(int team) { return team >= 0 && team < CUSTOMSQUAD_TEAMS; }
// No range check here: callers test the index with TeamInRange or get it from a checked id.
uint8_t *WorkingTeam(int team) { return s_working + (size_t)team * CUSTOMSQUAD_TEAM_BYTES; }
// Requires s_saved.valid, since the payload pointer is used as it stands.
uint8_t *SavedTeam(int team) { return s_saved.payload + (size_t)team * CUSTOMSQUAD_TEAM_BYTES; }
uint8_t *PlayerOf(uint8_t *team, int index) { return team + CUSTOMSQUAD_T_PLAYERS + (size_t)index * CUSTOMSQUAD_PLAYER_BYTES; }

// Tells whether an attribute has a meaning for this player's line: attribute 3 fits everyone, 8
// only outfield players and 15 only goalkeepers.
bool Applicable(const uint8_t *record, int attribute)
{
    if (attribute < kFirstOutfieldAttribute) return true;
    const bool keeper = CustomSquad_IsGoalkeeperLine(record) != 0;
    return attribute < kFirstGoalkeeperAttribute ? !keeper : keeper;
}

// Expands a side code into the four bytes of a view position: line, left, centre, right.
// CUSTOMSQUAD_FLAGS_RIGHT_LEFT, for example, gives line, 1, 0, 1; a code not listed leaves all
// three sides 0.
void PositionFlags(int32_t code, uint8_t *position, int32_t line)
{
    int left = 0, centre = 0, right = 0;
    switch (code) {
    case CUSTOMSQUAD_FLAGS_LEFT: left = 1; break;
    case CUSTOMSQUAD_FLAGS_RIGHT: right = 1; break;
    case CUSTOMSQUAD_FLAGS_CENTRE: centre = 1; break;
    case CUSTOMSQUAD_FLAGS_RIGHT_LEFT: right = left = 1; break;
    case CUSTOMSQUAD_FLAGS_CENTRE_LEFT: centre = left = 1; break;
    case CUSTOMSQUAD_FLAGS_RIGHT_CENTRE: right = centre = 1; break;
    case CUSTOMSQUAD_FLAGS_ALL: left = centre = right = 1; break;
    default: break; // none
    }
    position[0] = (uint8_t)line;
    position[1] = (uint8_t)left;
    position[2] = (uint8_t)centre;
    position[3] = (uint8_t)right;
}

// Builds the short listed form of a record: its id cut to 16 bits, one appearance byte, and "none"
// in the remaining fields.
void MakeListed(const uint8_t *record, uint8_t *out)
{
    memset(out, 0, CUSTOMSQUAD_LISTED_BYTES);
    Put16(out + LISTED_ID, Get32(record + CUSTOMSQUAD_P_ID));
    out[LISTED_BYTE] = record[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_LISTED];
    out[LISTED_SECOND] = 0xFF;
    for (int k = 0; k < 4; ++k) Put16(out + LISTED_WORDS + 2 * k, -1);
}

void BuildClub(int team, int variant)
{
    uint8_t *c = s_views[team].club[variant];
    memset(c, 0, CUSTOMSQUAD_CLUB_BYTES);
    // Ids run downwards, so team 2 has the first team id minus 2.
    Put16(c + CLUB_ID, CUSTOMSQUAD_FIRST_TEAM_ID - team);
    Put16(c + CLUB_STADIUM, -1);
    // Drawn anew at each build, so a rebuilt club record can show a different crowd.
    Put32(c + CLUB_CROWD, Random(kCrowdSpread) + kCrowdBase);
    Put16(c + CLUB_MANAGER_FIRST, -1);
    Put16(c + CLUB_MANAGER_SURNAME, -1);
    // Custom clubs have no style of their own in the database, so the two style bytes are taken
    // from the edition's club.
    const int32_t edition = WorldDb_GetEditionClub();
    c[CLUB_STYLE] = (uint8_t)WorldDb_GetClubStyleByte(edition, 0);
    c[CLUB_STYLE + 1] = (uint8_t)WorldDb_GetClubStyleByte(edition, 1);
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i)
        Put32(c + CLUB_SQUAD + 4 * i, CUSTOMSQUAD_FIRST_PLAYER_ID - CUSTOMSQUAD_TEAM_PLAYERS * team - i);
    for (int k = 0; k < kClubPreferred; ++k) Put16(c + CLUB_PREFERRED + 2 * k, -1);
    for (int k = 0; k < kClubKitValues; ++k)
        c[CLUB_KIT_VALUES + k] = (uint8_t)WorldDb_GetClubKitValue(CUSTOMSQUAD_FIRST_TEAM_ID - team, k);
    c[CLUB_COLOUR_A] = kClubColourA;
    c[CLUB_COLOUR_B] = kClubColourB;
    // Set only after the record is complete, which makes this variant the one
    // CustomSquad_GetClubRecord returns.
    s_views[team].currentClub = c;
}

// Builds from the working record, never from the saved one, and makes the variant current for this
// player alone. Callers check the ranges.
void BuildPlayerViews(int team, int index, int variant)
{
    const uint8_t *record = PlayerOf(WorkingTeam(team), index);
    CustomSquad_MakeDbView(record, s_views[team].player[variant][index]);
    MakeListed(record, s_views[team].listed[variant][index]);
    s_views[team].currentPlayer[index] = variant;
}

// Only forgets which variants are current; the view bytes stay as they were. Pointers given out
// earlier therefore still address static storage but keep the old contents until a rebuild writes
// there.
void ResetViews()
{
    for (Views &v : s_views) {
        v.currentClub = nullptr;
        for (int &p : v.currentPlayer) p = -1;
    }
    s_viewsReady = 1;
}

// The player's current view, rebuilt in variant 0 when stale.
int CurrentVariant(int team, int index)
{
    if (!s_viewsReady) ResetViews();
    int v = s_views[team].currentPlayer[index];
    const int32_t id = CUSTOMSQUAD_FIRST_PLAYER_ID - CUSTOMSQUAD_TEAM_PLAYERS * team - index;
    // The test for v < 0 must come first, as v is then used as an array index. Only the key is
    // compared, so a change to other fields does not by itself cause a rebuild; those paths call
    // ResetViews or CustomSquad_PrepareTeamViews.
    if (v < 0 || Get32(s_views[team].player[v][index] + VIEW_KEY) != id) {
        BuildPlayerViews(team, index, 0);
        v = 0;
    }
    return v;
}

// A name field with no zero inside it would be read on into the next field, so names are tested
// with this before they are used as strings.
bool NameTerminated(const uint8_t *field, int bytes) { return memchr(field, 0, (size_t)bytes) != nullptr; }

uint8_t *CreatedRecord() { return CustomSquad_GetCreatedPlayer(); }

// Compares at most n characters without regard to case and ends at a shared zero. The casts to
// unsigned char are needed because tolower is undefined for negative values other than EOF.
bool EqualNoCase(const char *a, const char *b, int n)
{
    for (int i = 0; i < n; ++i) {
        const int ca = std::tolower((unsigned char)a[i]), cb = std::tolower((unsigned char)b[i]);
        if (ca != cb) return false;
        if (!ca) return true;
    }
    return true;
}

// A preset entry's bytes when it holds at least `need` bytes; null otherwise.
const uint8_t *PresetEntry(int32_t index, uint32_t need)
{
    // A failed FindPreset gives -1, which ends here as null, so the two calls can be chained
    // without a test in between.
    if (!s_archive || index < 0) return nullptr;
    if (BigFile_MemGetSize(s_archive, s_archiveSize, index) < need) return nullptr;
    return (const uint8_t *)BigFile_MemGetData(s_archive, s_archiveSize, index);
}

int32_t FindPreset(int32_t id)
{
    if (!s_archive) return -1;
    // The longest name, "CS2147483648.cpr", needs 17 bytes with its zero.
    char name[24];
    CustomSquad_PresetName(id, name, (int)sizeof name);
    return BigFile_MemFind(s_archive, s_archiveSize, name);
}

} // namespace

// ---- ids ----------------------------------------------------------------------

int CustomSquad_IsCustomTeamId(int32_t clubId)
{
    // The first id is the greatest, so the range is tested from the top down.
    return clubId <= CUSTOMSQUAD_FIRST_TEAM_ID && clubId >= CUSTOMSQUAD_LAST_TEAM_ID ? 1 : 0;
}

int CustomSquad_IsCustomPlayerId(int32_t playerId)
{
    return playerId <= CUSTOMSQUAD_FIRST_PLAYER_ID && playerId >= CUSTOMSQUAD_LAST_PLAYER_ID ? 1 : 0;
}

int CustomSquad_IsCreatedPlayer(int32_t playerId) { return playerId == CUSTOMSQUAD_CREATED_PLAYER ? 1 : 0; }

int CustomSquad_IsCustomPlayer(int32_t playerId)
{
    return CustomSquad_IsCustomPlayerId(playerId) || CustomSquad_IsCreatedPlayer(playerId);
}

int32_t CustomSquad_MakePlayerId(int team, int index)
{
    // The inverse of CustomSquad_SplitPlayerId. Being disabled counts as a failure too and gives
    // CUSTOMSQUAD_NO_ID.
    if (!s_enabled || !TeamInRange(team) || index < 0 || index >= CUSTOMSQUAD_TEAM_PLAYERS) return CUSTOMSQUAD_NO_ID;
    return CUSTOMSQUAD_FIRST_PLAYER_ID - CUSTOMSQUAD_TEAM_PLAYERS * team - index;
}

int CustomSquad_SplitPlayerId(int32_t playerId, int *team, int *index)
{
    // Both outputs become -1 on failure; either pointer may be null if the caller does not need
    // that part.
    int t = -1, i = -1;
    const bool ok = CustomSquad_IsCustomPlayerId(playerId) != 0;
    if (ok) {
        // With sixteen players a team, an id 35 below the first gives team 35 / 16 = 2 and index
        // 35 % 16 = 3.
        const int n = CUSTOMSQUAD_FIRST_PLAYER_ID - playerId;
        t = n / CUSTOMSQUAD_TEAM_PLAYERS;
        i = n % CUSTOMSQUAD_TEAM_PLAYERS;
    }
    if (team) *team = t;
    if (index) *index = i;
    return ok ? 0 : -1;
}

int CustomSquad_TeamIndexOf(int32_t clubId)
{
    return CustomSquad_IsCustomTeamId(clubId) ? (int)(CUSTOMSQUAD_FIRST_TEAM_ID - clubId) : -1;
}

// ---- records --------------------------------------------------------------------

uint8_t *CustomSquad_GetTeamByIndex(int team) { return s_enabled && TeamInRange(team) ? WorkingTeam(team) : nullptr; }

// An id outside the custom range becomes index -1, which the index lookup turns into null.
uint8_t *CustomSquad_GetTeam(int32_t clubId) { return CustomSquad_GetTeamByIndex(CustomSquad_TeamIndexOf(clubId)); }

uint8_t *CustomSquad_GetTeamPlayer(int team, int index)
{
    uint8_t *t = CustomSquad_GetTeamByIndex(team);
    return t && index >= 0 && index < CUSTOMSQUAD_TEAM_PLAYERS ? PlayerOf(t, index) : nullptr;
}

uint8_t *CustomSquad_GetPlayer(int32_t playerId)
{
    int team, index;
    if (CustomSquad_SplitPlayerId(playerId, &team, &index) != 0) return nullptr;
    return CustomSquad_GetTeamPlayer(team, index);
}

const uint8_t *CustomSquad_GetPlayerRecord(int32_t playerId)
{
    // The created player's record is returned even while custom squads are disabled, since it
    // lives in its own save buffer.
    if (CustomSquad_IsCreatedPlayer(playerId)) return CreatedRecord();
    return CustomSquad_GetPlayer(playerId);
}

void CustomSquad_MakeDbView(const uint8_t *record, uint8_t *out)
{
    if (!out) return;
    // Clears the buffer before looking at the record, so a null record yields an all-zero view and
    // not the previous contents.
    memset(out, 0, CUSTOMSQUAD_DBVIEW_BYTES);
    if (!record) return;
    Put32(out + VIEW_KEY, Get32(record + CUSTOMSQUAD_P_ID));
    Put16(out + VIEW_FIRST_NAME, -1);
    // The surname comes from the borrowed database key, cut to 16 bits, and not from the typed
    // name, which stays in the record itself.
    Put16(out + VIEW_SURNAME, Get32(record + CUSTOMSQUAD_P_BORROWED));
    out[VIEW_AGE] = (uint8_t)Get32(record + CUSTOMSQUAD_P_AGE);
    out[VIEW_SHIRT] = (uint8_t)Get16(record + CUSTOMSQUAD_P_SHIRT);
    out[VIEW_HEIGHT] = record[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT];
    out[VIEW_WEIGHT] = 0;
    const uint32_t foot = (uint32_t)Get32(record + CUSTOMSQUAD_P_FOOT) & 0xFu;
    // A foot of 1 gives 0x10000000 | 0x0FFFFFFF = 0x1FFFFFFF.
    LittleEndian_Put32(out + VIEW_PACKED, kAppearanceCodesAllUnset | foot << kFootShift);
    const int32_t line = Get32(record + CUSTOMSQUAD_P_LINE);
    const int32_t code = Get32(record + CUSTOMSQUAD_P_FLAGS);
    PositionFlags(code, out + VIEW_POSITION0, line);
    PositionFlags(code, out + VIEW_POSITION1, line);
    // Defenders get their random speciality in the second byte, midfielders and forwards in the
    // first, and goalkeepers none. The draw happens at each build, so a rebuilt view may carry
    // another one.
    switch (line) {
    case CUSTOMSQUAD_LINE_DEFENDER: out[VIEW_SPECIALITY + 1] = (uint8_t)(1 + Random(kSpecialities)); break;
    case CUSTOMSQUAD_LINE_MIDFIELDER:
    case CUSTOMSQUAD_LINE_FORWARD: out[VIEW_SPECIALITY] = (uint8_t)(1 + Random(kSpecialities)); break;
    default: break;
    }
    for (int s = 0; s < CUSTOMSQUAD_SLOTS; ++s) {
        // Goalkeeper attributes 13 to 18 use slots 0 to 5 only, so slot 6 has no meaning for them
        // and stays 0 in the view.
        if (s == kOutfieldOnlySlot && line == CUSTOMSQUAD_LINE_GOALKEEPER) continue;
        out[VIEW_SLOTS + s] = record[CUSTOMSQUAD_P_SLOTS + s];
    }
}

const uint8_t *CustomSquad_GetPlayerDbView(int32_t playerId)
{
    if (!s_enabled) return nullptr;
    if (CustomSquad_IsCreatedPlayer(playerId)) {
        if (!CreatedRecord()) return nullptr;
        if (!s_createdViewsBuilt) CustomSquad_BuildCreatedViews();
        return s_createdView;
    }
    int team, index;
    if (CustomSquad_SplitPlayerId(playerId, &team, &index) != 0) return nullptr;
    // CurrentVariant may build the view before it returns. The result points into static storage
    // that a later build of the same variant overwrites.
    return s_views[team].player[CurrentVariant(team, index)][index];
}

const uint8_t *CustomSquad_GetListedRecord(int32_t playerId)
{
    if (!s_enabled) return nullptr;
    if (CustomSquad_IsCreatedPlayer(playerId)) {
        if (!CreatedRecord()) return nullptr;
        if (!s_createdViewsBuilt) CustomSquad_BuildCreatedViews();
        return s_createdListed;
    }
    int team, index;
    if (CustomSquad_SplitPlayerId(playerId, &team, &index) != 0) return nullptr;
    return s_views[team].listed[CurrentVariant(team, index)][index];
}

// Returns the current club record, building variant 0 when none has been built since the last
// reset or the id does not match. Null for an id that is not a custom team.
uint8_t *CustomSquad_GetClubRecord(int32_t clubId)
{
    const int team = CustomSquad_TeamIndexOf(clubId);
    if (!s_enabled || team < 0) return nullptr;
    if (!s_viewsReady) ResetViews();
    const uint8_t *c = s_views[team].currentClub;
    if (!c || Get16(c + CLUB_ID) != clubId) BuildClub(team, 0);
    return s_views[team].currentClub;
}

// Builds one whole team into the chosen variant and makes it current, even if valid views exist
// already, so this also brings edits made to the records into the views.
void CustomSquad_PrepareTeamViews(int32_t clubId, int variant)
{
    const int team = CustomSquad_TeamIndexOf(clubId);
    if (!s_enabled || team < 0 || variant < 0 || variant >= CUSTOMSQUAD_VARIANTS) return;
    if (!s_viewsReady) ResetViews();
    BuildClub(team, variant);
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i) BuildPlayerViews(team, i, variant);
}

const char *CustomSquad_GetTeamName(int team)
{
    const uint8_t *t = CustomSquad_GetTeamByIndex(team);
    if (!t) return s_empty;
    CopyName(s_teamName, (int)sizeof s_teamName, (const char *)t + CUSTOMSQUAD_T_NAME, CUSTOMSQUAD_TEAM_NAME_CHARS);
    return s_teamName;
}

void CustomSquad_SetTeamName(int team, const char *text)
{
    uint8_t *t = CustomSquad_GetTeamByIndex(team);
    if (t) CopyName((char *)t + CUSTOMSQUAD_T_NAME, CUSTOMSQUAD_TEAM_NAME_BYTES, text, CUSTOMSQUAD_TEAM_NAME_CHARS);
}

// The caller's buffer must hold CUSTOMSQUAD_TEAM_NAME_CHARS + 1 bytes. An unknown team gives an
// empty string, with the rest of the buffer zeroed.
void CustomSquad_CopyTeamName(int team, char *out)
{
    if (!out) return;
    const uint8_t *t = CustomSquad_GetTeamByIndex(team);
    CopyName(out, CUSTOMSQUAD_TEAM_NAME_CHARS + 1, t ? (const char *)t + CUSTOMSQUAD_T_NAME : s_empty,
             CUSTOMSQUAD_TEAM_NAME_CHARS);
}

int32_t CustomSquad_GetTeamStyle(const uint8_t *team)
{
    return team ? Get32(team + CUSTOMSQUAD_T_STYLE) : CUSTOMSQUAD_STYLE_NONE;
}

void CustomSquad_SetTeamStyle(uint8_t *team, int32_t style)
{
    if (team) Put32(team + CUSTOMSQUAD_T_STYLE, style);
}

uint8_t *CustomSquad_GetTrophyCounters(uint8_t *team) { return team ? team + CUSTOMSQUAD_T_TROPHIES : nullptr; }

// The highest index wins when two players share a number. No match and no team both give 0, which
// the caller cannot tell from player 0.
int CustomSquad_FindPlayerIndex(int team, int value)
{
    uint8_t *t = CustomSquad_GetTeamByIndex(team);
    if (!t) return 0;
    int found = 0;
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i)
        if (Get16(PlayerOf(t, i) + CUSTOMSQUAD_P_SHIRT) == value) found = i;
    return found;
}

const char *CustomSquad_GetPlayerName(const uint8_t *record, int surname)
{
    if (!record) return s_empty;
    const uint8_t *field = record + (surname ? CUSTOMSQUAD_P_SURNAME : CUSTOMSQUAD_P_FIRST_NAME);
    // A field without a final zero is treated as an empty name, so the caller never reads past it.
    return NameTerminated(field, CUSTOMSQUAD_NAME_BYTES) ? (const char *)field : s_empty;
}

void CustomSquad_SetPlayerName(uint8_t *record, int surname, const char *text)
{
    if (!record) return;
    CopyName((char *)record + (surname ? CUSTOMSQUAD_P_SURNAME : CUSTOMSQUAD_P_FIRST_NAME), CUSTOMSQUAD_NAME_BYTES,
             text, CUSTOMSQUAD_NAME_CHARS);
}

// Treats the 32-bit words from the age onwards as an array, so option 0 is the age. An index out
// of range reads as 0, and the setter ignores it.
int32_t CustomSquad_GetOptionWord(const uint8_t *record, int k)
{
    if (!record || k < 0 || k >= CUSTOMSQUAD_OPTION_WORDS) return 0;
    return Get32(record + CUSTOMSQUAD_P_AGE + 4 * k);
}

void CustomSquad_SetOptionWord(uint8_t *record, int k, int32_t value)
{
    if (record && k >= 0 && k < CUSTOMSQUAD_OPTION_WORDS) Put32(record + CUSTOMSQUAD_P_AGE + 4 * k, value);
}

int CustomSquad_GetAppearanceByte(const uint8_t *record, int k)
{
    return record && k >= 0 && k < CUSTOMSQUAD_APPEARANCE_BYTES ? record[CUSTOMSQUAD_P_APPEARANCE + k] : 0;
}

void CustomSquad_SetAppearanceByte(uint8_t *record, int k, int value)
{
    if (record && k >= 0 && k < CUSTOMSQUAD_APPEARANCE_BYTES) record[CUSTOMSQUAD_P_APPEARANCE + k] = (uint8_t)value;
}

int CustomSquad_GetFaceValue(const uint8_t *record, int k)
{
    return record && k >= 0 && k < CUSTOMSQUAD_FACE_VALUES ? record[CUSTOMSQUAD_P_FACE + k] : 0;
}

void CustomSquad_SetFaceValue(uint8_t *record, int k, int value)
{
    if (record && k >= 0 && k < CUSTOMSQUAD_FACE_VALUES) record[CUSTOMSQUAD_P_FACE + k] = (uint8_t)value;
}

int32_t CustomSquad_GetAttribute(const uint8_t *record, int attribute)
{
    if (!record || attribute < 0 || attribute >= WORLDDB_ATTRIBUTE_COUNT || !Applicable(record, attribute))
        return CUSTOMSQUAD_INAPPLICABLE_ATTRIBUTE;
    // Attributes 6 and 13 both live in slot 0; the player's line decides which is meant, and
    // Applicable has already ruled out the other. The cast restores the sign of a stored negative
    // value.
    return (int8_t)record[CUSTOMSQUAD_P_SLOTS + kSlotOf[attribute]];
}

void CustomSquad_SetAttribute(uint8_t *record, int attribute, int32_t value)
{
    if (!record || attribute < 0 || attribute >= WORLDDB_ATTRIBUTE_COUNT || !Applicable(record, attribute)) return;
    record[CUSTOMSQUAD_P_SLOTS + kSlotOf[attribute]] = (uint8_t)(int8_t)value;
}

int32_t CustomSquad_GetStoredCategory(const uint8_t *categoryWord)
{
    return categoryWord ? Get32(categoryWord) : CUSTOMSQUAD_CATEGORY_NONE;
}

// Choosing "none" keeps the category already stored; it cannot clear it.
void CustomSquad_SetCategoryUnlessNone(uint8_t *categoryWord, int32_t category)
{
    if (categoryWord && category != CUSTOMSQUAD_CATEGORY_NONE) Put32(categoryWord, category);
}

int CustomSquad_IsGoalkeeperLine(const uint8_t *record)
{
    return record && Get32(record + CUSTOMSQUAD_P_LINE) == CUSTOMSQUAD_LINE_GOALKEEPER ? 1 : 0;
}

int32_t CustomSquad_GetTeamLevel(int line)
{
    return line >= 0 && line < CUSTOMSQUAD_LINES ? s_teamLevel[line] : 0;
}

int32_t CustomSquad_GetTeamLevelValue(int line)
{
    return line >= 0 && line < CUSTOMSQUAD_LINES ? kTeamLevelValues[line] : 0;
}

// Writes the level to slots 0 to 11, then puts the two fixed values over it, so the order matters.
// Level 99 leaves 99 in slots 0 to 9 and 11, 100 in slot 10 and 75 in slot 12. The last parameter
// is ignored.
void CustomSquad_SetSkillLevel(uint8_t *record, int32_t level, int32_t levelValue, int)
{
    if (!record) return;
    Put16(record + CUSTOMSQUAD_P_LEVEL_VALUE, levelValue);
    for (int s = 0; s < kLevelSlots; ++s) record[CUSTOMSQUAD_P_SLOTS + s] = (uint8_t)(int8_t)level;
    record[CUSTOMSQUAD_P_SLOTS + kSlotAttribute5] = kSlotAttribute5Value;
    record[CUSTOMSQUAD_P_SLOTS + kSlotAttribute3] = kSlotAttribute3Value;
}

// Fills a record with starting values on a randomly drawn permitted line. Id, names and shirt
// number are not set here, so callers must supply them.
void CustomSquad_InitPlayer(uint8_t *record, const int32_t weights[4], const int32_t levels[4],
                            const int32_t levelValues[4])
{
    if (!record || !weights || !levels || !levelValues) return;
    int line = CUSTOMSQUAD_LINE_GOALKEEPER;
    bool any = false;
    for (int l = 0; l < CUSTOMSQUAD_LINES; ++l) any = any || weights[l] != 0;
    // Without one nonzero weight the loop below would never end; in that case the player stays a
    // goalkeeper.
    if (any) {
        // Draws again until a permitted line comes up. The mask works as a range limit only while
        // CUSTOMSQUAD_LINES is a power of two.
        do line = CRand_Next() & (CUSTOMSQUAD_LINES - 1);
        while (weights[line] == 0);
    }
    Put32(record + CUSTOMSQUAD_P_LINE, line);
    CustomSquad_SetSkillLevel(record, levels[line], levelValues[line], line);
    record[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_HEIGHT] = kInitHeight;
    for (int k = CUSTOMSQUAD_APP_BODY_FIRST; k <= CUSTOMSQUAD_APP_BODY_LAST; ++k)
        record[CUSTOMSQUAD_P_APPEARANCE + k] = kNeutralBody;
    record[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_LISTED] = 0;
    record[CUSTOMSQUAD_P_APPEARANCE + CUSTOMSQUAD_APP_UNUSED] = 0;
    for (int w = 0; w < CUSTOMSQUAD_HEAD_WORDS; ++w) Put16(record + CUSTOMSQUAD_P_HEAD + 2 * w, kInitHead[w]);
    // The neutral fill comes first, because the loop after it overwrites the few values that are
    // choices.
    memset(record + CUSTOMSQUAD_P_FACE, kNeutralFace, CUSTOMSQUAD_FACE_VALUES);
    for (const FaceInit &f : kInitFace) record[CUSTOMSQUAD_P_FACE + f.value] = (uint8_t)f.setting;
    Put32(record + CUSTOMSQUAD_P_AGE, kInitAge);
    Put32(record + CUSTOMSQUAD_P_FOOT, Random(kFeet));
    Put32(record + CUSTOMSQUAD_P_FLAGS, Random(kFlagsCodesDrawn));
    const int32_t highest = WorldDb_GetMaxPlayerIndex();
    // When the database reports no positive highest index, player 0 lends the key.
    const int32_t pick = highest > 0 ? Random(highest) : 0;
    Put32(record + CUSTOMSQUAD_P_BORROWED, WorldDb_GetPlayerKey(pick));
    Put16(record + CUSTOMSQUAD_P_WORD182, 0);
}

// ---- faces and heads ------------------------------------------------------------

void CustomSquad_SlidersToMorphs(const uint8_t *values, FaceSetting *out)
{
    if (!values || !out) return;
    // Together with kSliders this covers the face values 0 to 20, each once: six are copied as
    // they are and fifteen become weight pairs.
    static const int kChoices[FACE_CHOICES] = {0, 4, 6, 10, 15, 18};
    static const int kSliders[15] = {1, 2, 3, 5, 7, 8, 9, 11, 12, 13, 14, 16, 17, 19, 20};
    for (int i = 0; i < FACE_CHOICES; ++i) out->choices[i] = values[kChoices[i]];
    for (int i = 0; i < 15; ++i) {
        // A value past the slider's end would push a weight past 1.
        const int v = values[kSliders[i]] > 100 ? 100 : values[kSliders[i]];
        // Each slider becomes two opposite weights, of which at least one is 0. A value of 30
        // gives 0.4 and 0, 50 gives 0 and 0, and 80 gives 0 and 0.6.
        out->sliders[2 * i] = (float)(50 - (v < 50 ? v : 50)) * 0.02f;
        out->sliders[2 * i + 1] = (float)((v > 50 ? v : 50) - 50) * 0.02f;
    }
}

namespace {

// Code A: skin tone 0..4 and shade 0..2 (tone x 3 + shade), and the eye
// colours that go with it (columns: the twelve eye textures, dark blue to
// orange). Row 5 is the default for a code outside the table.
const int16_t kLookTone[CUSTOMSQUAD_LOOK_A] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
const int16_t kLookShade[CUSTOMSQUAD_LOOK_A] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
const uint8_t kLookEyes[CUSTOMSQUAD_LOOK_A][12] = {
    {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0},
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0},
    {0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0}, {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1},
    {0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0}, {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1}, {1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1}};
constexpr int kLookADefault = 5;
// Code C: the 47 hair styles in their groups (0..5, 6..10, 11..19, 20..32,
// 33..46).
const int kGroupFirst[5] = {0, 6, 11, 20, 33};
// Code D: the colour set of the hair and face layers. Sets are hue,
// saturation, value, contrast in hundredths (a negative value leaves the
// property alone).
const int16_t kColourSets[8][4] = {
    {0, 40, 0, 30},    // black
    {2, 55, 25, 41},   // dark brown
    {0, 62, 57, 41},   // brown (the reference brown unchanged)
    {2, 50, 80, 41},   // light brown
    {5, 45, 100, 35},  // blond
    {97, 100, 80, 50}, // ginger
    {-100, 0, 70, 41}, // grey
    {-100, 0, 100, 30}, // white
};
// Codes 8 to 11 reuse the sets 0, 1, 2 and 4, so several codes can share one colour.
const uint8_t kLookColourSet[CUSTOMSQUAD_LOOK_D] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 4};

// The position counts 16-bit words, not bytes: word 3 starts at byte 6.
void PutWord(uint8_t *out, int word, int v) { LittleEndian_Put16(out + 2 * word, (uint16_t)(int16_t)v); }

} // namespace

void CustomSquad_BuildHeadParams(uint8_t *out, int32_t playerId)
{
    CustomSquad_BuildHeadParamsFromCodes(out, WorldDb_GetPlayerLookA(playerId), WorldDb_GetPlayerLookB(playerId),
                                         WorldDb_GetPlayerLookC(playerId), WorldDb_GetPlayerLookD(playerId));
}

void CustomSquad_BuildHeadParamsFromCodes(uint8_t *out, int a, int b, int c, int d)
{
    if (!out) return;
    memset(out, 0, CUSTOMSQUAD_HEAD_PARAMS);
    if (a < 0 || a >= CUSTOMSQUAD_LOOK_A) a = kLookADefault;
    // Code 7 gives tone 2 and shade 1. A code out of range was replaced above, since it also
    // selects the eye row below.
    PutWord(out, 0, kLookTone[a]);
    PutWord(out, 2, kLookShade[a]);
    // A random allowed eye colour; the draws are bounded, then the first
    // allowed one.
    int eye = -1;
    for (int tries = 0; tries < 64 && eye < 0; ++tries) {
        const int e = Random(12);
        if (kLookEyes[a][e]) eye = e;
    }
    for (int e = 0; e < 12 && eye < 0; ++e)
        if (kLookEyes[a][e]) eye = e;
    PutWord(out, 3, eye < 0 ? 1 : eye);
    if (c < 0 || c >= CUSTOMSQUAD_LOOK_C) c = 0;
    // Walks down from the last group until its first style is not above c. Style 25 ends in group
    // 3, which starts at 20, and is stored as style 5 within it.
    int group = 4;
    while (group > 0 && kGroupFirst[group] > c) --group;
    PutWord(out, 4, group);
    PutWord(out, 5, c - kGroupFirst[group]);
    if (d < 0 || d >= CUSTOMSQUAD_LOOK_D) d = 0;
    const int16_t *set = kColourSets[kLookColourSet[d]];
    // Each number is the first of four consecutive words for one layer, so all six layers get the
    // same hue, saturation, value and contrast.
    for (int first : {6, 15, 20, 26, 31, 36})
        for (int k = 0; k < 4; ++k) PutWord(out, first + k, set[k]);
    PutWord(out, 25, 0);
    // Code B picks at most one of words 19, 30 and 35 to be random. The value otherwise written is
    // one past the drawn range, here 6 after 0 to 5.
    PutWord(out, 19, b == 3 ? Random(6) : 6);
    PutWord(out, 30, b == 4 ? Random(4) : 4);
    PutWord(out, 14, Random(12));
    PutWord(out, 35, b == 5 ? Random(9) : 9);
    PutWord(out, 24, 3);
    // Must follow the general writes to words 35 and 30, as it replaces them for codes 1 and 2.
    if (b == 1 || b == 2) {
        PutWord(out, 35, 4);
        PutWord(out, 30, 3);
    }
}

// ---- the custom-head archive ------------------------------------------------------

void CustomSquad_OpenHeadArchive()
{
    // An archive already present is kept, whether it was loaded here or handed in.
    if (s_archive) return;
    // Without the archive the default players keep their plain look.
    if (!FileTable_Exists((FileId)CUSTOMSQUAD_HEAD_ARCHIVE_FILE)) return;
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFileHigh((FileId)CUSTOMSQUAD_HEAD_ARCHIVE_FILE, &size);
    if (!image || !BigFile_MemIsWhole(image, size)) {
        // A cut or damaged archive is dropped whole: the presets it still
        // held could be any bytes.
        Heap_FreeIfNotNull(image);
        DataReport_File("Custom squads", FileTable_GetName((FileId)CUSTOMSQUAD_HEAD_ARCHIVE_FILE),
                        "refused: not a whole archive; the default players keep their plain look");
        return;
    }
    s_archive = image;
    s_archiveSize = size;
    s_archiveOwned = 1;
}

void CustomSquad_CloseHeadArchive()
{
    // An image handed in by a caller is only forgotten, not freed.
    if (s_archiveOwned) Heap_FreeIfNotNull(s_archive);
    s_archive = nullptr;
    s_archiveSize = 0;
    s_archiveOwned = 0;
}

const uint8_t *CustomSquad_GetHeadArchive(uint32_t *size)
{
    if (size) *size = s_archive ? s_archiveSize : 0;
    return s_archive;
}

void CustomSquad_SetHeadArchive(uint8_t *image, uint32_t size)
{
    // Closing first frees an image loaded here and clears the owned flag. The new image is
    // therefore borrowed: the caller must keep it alive until it is closed or replaced.
    CustomSquad_CloseHeadArchive();
    if (!image) return;
    s_archive = image;
    s_archiveSize = size;
}

void CustomSquad_PresetName(int32_t id, char *out, int outSize)
{
    if (!out || outSize <= 0) return;
    // Negative ids are written without the sign: -12 becomes "CS12.cpr" and 12 becomes "12.cpr".
    // Widening before the negation keeps the smallest 32-bit id from overflowing.
    if (id < 0) std::snprintf(out, (size_t)outSize, "CS%lld.cpr", -(long long)id);
    else std::snprintf(out, (size_t)outSize, "%d.cpr", id);
}

// Needs an entry that reaches only to the end of the face values, so one shorter than a full
// player record will still do. Returns 1 when found; outValues may be null to test for presence.
// The second parameter is ignored.
int CustomSquad_LoadPreset(int32_t id, void *, uint8_t *outValues)
{
    const uint8_t *p = PresetEntry(FindPreset(id), CUSTOMSQUAD_P_FACE + CUSTOMSQUAD_FACE_VALUES);
    if (!p) return 0;
    if (outValues) memcpy(outValues, p + CUSTOMSQUAD_P_FACE, CUSTOMSQUAD_FACE_VALUES);
    return 1;
}

int CustomSquad_LoadPresetRecord(int32_t id, uint8_t *outRecord)
{
    // Here the entry must hold a whole record, because all of it is copied.
    const uint8_t *p = PresetEntry(FindPreset(id), CUSTOMSQUAD_PLAYER_BYTES);
    if (!p) return 0;
    if (outRecord) memcpy(outRecord, p, CUSTOMSQUAD_PLAYER_BYTES);
    return 1;
}

// The preset pick draws from a generator of its own, the same steps as the
// game's: heads load while a match is being set up, and reseeding the
// shared sequence there with a player's key would make every match between
// the same clubs play out alike.
namespace {
uint32_t s_presetRandom;
int NextPresetRandom() { return CRand_NextFrom(&s_presetRandom); }
} // namespace

void CustomSquad_SeedRandom(int32_t seed)
{
    // A seed of -1 takes the clock; other seeds give the same sequence each time.
    s_presetRandom = seed == -1 ? (uint32_t)Clock_GetMilliseconds() : (uint32_t)seed;
}

int CustomSquad_PickRandomPreset(int32_t seed, void *, uint8_t *outValues)
{
    // Reseeded on every call, so the same seed and archive always pick the same preset.
    CustomSquad_SeedRandom(seed);
    const uint32_t n = s_archive ? BigFile_MemGetCount(s_archive, s_archiveSize) : 0;
    if (n == 0) return 0;
    // An entry too short for the face values counts as a failure; no second draw is made.
    const uint8_t *p = PresetEntry((int32_t)((uint32_t)NextPresetRandom() % n), CUSTOMSQUAD_P_FACE + CUSTOMSQUAD_FACE_VALUES);
    if (!p) return 0;
    if (outValues) memcpy(outValues, p + CUSTOMSQUAD_P_FACE, CUSTOMSQUAD_FACE_VALUES);
    return 1;
}

// ---- life cycle and copies ----------------------------------------------------------

void CustomSquad_Enable(int on)
{
    s_enabled = on ? 1 : 0;
    ResetViews();
}

int CustomSquad_IsEnabled() { return s_enabled; }

int CustomSquad_AllocSaved()
{
    if (!s_enabled) return SAVEGAME_OK;
    // An existing buffer is kept with its contents. Success is also reported while disabled,
    // without allocating, so CustomSquad_HasSaved is the test for a usable buffer.
    if (s_saved.valid) return SAVEGAME_OK;
    return SaveGame_AllocBuffer(&s_saved, CUSTOMSQUAD_SAVED_BYTES);
}

void CustomSquad_FreeSaved()
{
    if (s_saved.valid) SaveGame_FreeBuffer(&s_saved);
    s_saved = SaveBuffer{};
}

void CustomSquad_Release()
{
    CustomSquad_FreeSaved();
    CustomSquad_CloseHeadArchive();
    s_scratchHeld = 0;
    s_enabled = 0;
    // The next start begins as the program does: no teams, the first levels.
    memset(s_working, 0, sizeof s_working);
    for (int32_t &l : s_teamLevel) l = kInitialTeamLevel;
    ResetViews();
}

int CustomSquad_HasSaved() { return s_saved.valid ? 1 : 0; }
SaveBuffer *CustomSquad_GetSavedSquads() { return s_saved.valid ? &s_saved : nullptr; }

// Copies working to saved. Views are left alone, as the working records do not change.
void CustomSquad_BackupAll()
{
    if (s_enabled && s_saved.valid) memcpy(s_saved.payload, s_working, CUSTOMSQUAD_SAVED_BYTES);
}

void CustomSquad_RestoreAll()
{
    if (!s_enabled || !s_saved.valid) return;
    memcpy(s_working, s_saved.payload, CUSTOMSQUAD_SAVED_BYTES);
    ResetViews();
}

// Copies one team from saved to working, dropping its edits, and so has to reset the views.
void CustomSquad_RevertTeam(int team)
{
    if (!s_enabled || !s_saved.valid || !TeamInRange(team)) return;
    memcpy(WorkingTeam(team), SavedTeam(team), CUSTOMSQUAD_TEAM_BYTES);
    ResetViews();
}

// Copies from working to saved, the opposite direction to CustomSquad_RestoreAll: the team's
// current state becomes its saved state and CustomSquad_TeamChanged then gives 0.
void CustomSquad_RestoreTeam(int team)
{
    if (s_enabled && s_saved.valid && TeamInRange(team))
        memcpy(SavedTeam(team), WorkingTeam(team), CUSTOMSQUAD_TEAM_BYTES);
}

int CustomSquad_TeamChanged(int team)
{
    if (!s_enabled || !s_saved.valid || !TeamInRange(team)) return 0;
    return memcmp(WorkingTeam(team), SavedTeam(team), CUSTOMSQUAD_TEAM_BYTES) != 0 ? 1 : 0;
}

// Copies CUSTOMSQUAD_SAVED_BYTES without examining them, so the caller must supply a whole image.
void CustomSquad_SetSaved(const uint8_t *image)
{
    if (s_enabled && s_saved.valid && image) memcpy(s_saved.payload, image, CUSTOMSQUAD_SAVED_BYTES);
}

void CustomSquad_SetWorking(const uint8_t *image)
{
    if (!s_enabled || !image) return;
    memcpy(s_working, image, CUSTOMSQUAD_SAVED_BYTES);
    ResetViews();
}

void CustomSquad_SetTeamImage(const uint8_t *image, int32_t clubId)
{
    uint8_t *team = CustomSquad_GetTeam(clubId);
    if (!team || !image) return;
    memcpy(team, image, CUSTOMSQUAD_TEAM_BYTES);
    ResetViews();
}

void CustomSquad_StoreScratch()
{
    if (!s_enabled) return;
    memcpy(s_scratch, s_working, CUSTOMSQUAD_SAVED_BYTES);
    s_scratchHeld = 1;
}

void CustomSquad_RestoreScratch()
{
    // The flag stays set after a restore, so the same scratch copy can be restored more than once.
    if (!s_enabled || !s_scratchHeld) return;
    memcpy(s_working, s_scratch, CUSTOMSQUAD_SAVED_BYTES);
    ResetViews();
}

// Numbers every team and player by its place in the image, so an image brought in with other ids
// fits the id arithmetic used here.
void CustomSquad_ResetIds()
{
    if (!s_enabled) return;
    for (int t = 0; t < CUSTOMSQUAD_TEAMS; ++t) {
        uint8_t *team = WorkingTeam(t);
        Put32(team + CUSTOMSQUAD_T_ID, CUSTOMSQUAD_FIRST_TEAM_ID - t);
        for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i)
            Put32(PlayerOf(team, i) + CUSTOMSQUAD_P_ID, CUSTOMSQUAD_FIRST_PLAYER_ID - CUSTOMSQUAD_TEAM_PLAYERS * t - i);
    }
    ResetViews();
}

void CustomSquad_SetLookHooks(const CustomSquadLookHooks *hooks) { s_look = hooks ? *hooks : CustomSquadLookHooks{}; }

// Builds one team in two passes: plain players first, then names and, where the archive has an
// entry for the player's id, the preset look. The shared team levels change as well, and the saved
// copy is not touched.
void CustomSquad_CreateDefaultTeam(int t)
{
    if (!s_enabled || !TeamInRange(t)) return;
    uint8_t *team = WorkingTeam(t);
    memset(team, 0, CUSTOMSQUAD_TEAM_BYTES);
    Put32(team + CUSTOMSQUAD_T_ID, CUSTOMSQUAD_FIRST_TEAM_ID - t);
    char name[CUSTOMSQUAD_TEAM_NAME_BYTES + 16];
    std::snprintf(name, sizeof name, "%.*s%d", kTeamNameCut, Language_GetString("CUSTOM_NAME", LANGUAGE_FRONTEND), t + 1);
    CopyName((char *)team + CUSTOMSQUAD_T_NAME, CUSTOMSQUAD_TEAM_NAME_BYTES, name, CUSTOMSQUAD_TEAM_NAME_CHARS);
    for (int k = 0; k < CUSTOMSQUAD_KIT_WORDS; ++k) {
        Put32(team + CUSTOMSQUAD_T_HOME_KIT + 4 * k, kDefaultKit[k]);
        Put32(team + CUSTOMSQUAD_T_AWAY_KIT + 4 * k, kDefaultKit[k]);
    }
    for (int32_t &l : s_teamLevel) l = kDefaultLevel;
    const int32_t levels[CUSTOMSQUAD_LINES] = {kDefaultLevel, kDefaultLevel, kDefaultLevel, kDefaultLevel};
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i) {
        uint8_t *p = PlayerOf(team, i);
        Put32(p + CUSTOMSQUAD_P_ID, CUSTOMSQUAD_FIRST_PLAYER_ID - CUSTOMSQUAD_TEAM_PLAYERS * t - i);
        Put16(p + CUSTOMSQUAD_P_SHIRT, i + 1);
        CustomSquad_InitPlayer(p, kAnyLine, levels, kTeamLevelValues);
    }
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i) {
        uint8_t *p = PlayerOf(team, i);
        // Plain names are letters: player 3 of team 1 becomes "B D". They remain when no preset is
        // found, since the loop then moves on.
        const char first[2] = {(char)('A' + t), 0}, last[2] = {(char)('A' + i), 0};
        CustomSquad_SetPlayerName(p, 0, first);
        CustomSquad_SetPlayerName(p, 1, last);
        uint8_t preset[CUSTOMSQUAD_PLAYER_BYTES];
        if (!CustomSquad_LoadPresetRecord(Get32(p + CUSTOMSQUAD_P_ID), preset)) continue;
        memcpy(p + CUSTOMSQUAD_P_HEAD, preset + CUSTOMSQUAD_P_HEAD, CUSTOMSQUAD_HEAD_PARAMS);
        // One copy covers first name and surname, which relies on the two fields being adjacent.
        // The built-in names replace both a few lines below.
        memcpy(p + CUSTOMSQUAD_P_FIRST_NAME, preset + CUSTOMSQUAD_P_FIRST_NAME, 2 * CUSTOMSQUAD_NAME_BYTES);
        memcpy(p + CUSTOMSQUAD_P_APPEARANCE, preset + CUSTOMSQUAD_P_APPEARANCE,
               CUSTOMSQUAD_APPEARANCE_BYTES + CUSTOMSQUAD_FACE_VALUES);
        const char initial[2] = {kInitials[i], 0};
        CustomSquad_SetPlayerName(p, 0, initial);
        CustomSquad_SetPlayerName(p, 1, kSurnames[i]);
        Put32(p + CUSTOMSQUAD_P_FOOT, Random(2));
        Put32(p + CUSTOMSQUAD_P_CATEGORY, CUSTOMSQUAD_CATEGORY_NONE);
        p[CUSTOMSQUAD_P_HEIGHT_CLASS] = (uint8_t)(1 + Random(kClasses));
        p[CUSTOMSQUAD_P_WEIGHT_CLASS] = (uint8_t)(1 + Random(kClasses));
        p[CUSTOMSQUAD_P_FACE_PRESET] = 0;
        p[CUSTOMSQUAD_P_LOOK] = (uint8_t)Random(CUSTOMSQUAD_LOOKS);
        if (s_look.applyClasses) s_look.applyClasses(p);
        // The hook works on native 16-bit values, so the head words are converted out of the
        // record and back again. Without a hook the preset's head stays as it is.
        if (s_look.applyLook) {
            int16_t head[CUSTOMSQUAD_HEAD_WORDS];
            for (int w = 0; w < CUSTOMSQUAD_HEAD_WORDS; ++w) head[w] = Get16(p + CUSTOMSQUAD_P_HEAD + 2 * w);
            s_look.applyLook(head, p[CUSTOMSQUAD_P_LOOK]);
            for (int w = 0; w < CUSTOMSQUAD_HEAD_WORDS; ++w) Put16(p + CUSTOMSQUAD_P_HEAD + 2 * w, head[w]);
        }
        const int32_t line = Get32(p + CUSTOMSQUAD_P_LINE);
        // Done last, from the line now in the record, so the standard levels replace whatever the
        // steps above left in the level slots.
        CustomSquad_SetSkillLevel(p, kDefaultLevel, CustomSquad_GetTeamLevelValue(line), line);
    }
    ResetViews();
}

void CustomSquad_CreateDefaultTeams()
{
    // Needs the saved buffer to exist although only working teams are written, so
    // CustomSquad_AllocSaved has to come first.
    if (!s_enabled || !s_saved.valid) return;
    for (int t = 0; t < CUSTOMSQUAD_TEAMS; ++t) CustomSquad_CreateDefaultTeam(t);
}

// ---- loaded images ---------------------------------------------------------------------

int CustomSquad_CheckTeamImage(const uint8_t *team, uint32_t size)
{
    // The size must match exactly, so that the fixed offsets read below lie inside the image.
    if (!team || size != CUSTOMSQUAD_TEAM_BYTES) return CUSTOMSQUAD_CHECK_UNUSABLE;
    if (!NameTerminated(team + CUSTOMSQUAD_T_NAME, CUSTOMSQUAD_TEAM_NAME_BYTES)) return CUSTOMSQUAD_CHECK_UNUSABLE;
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i) {
        const uint8_t *p = team + CUSTOMSQUAD_T_PLAYERS + (size_t)i * CUSTOMSQUAD_PLAYER_BYTES;
        if (!NameTerminated(p + CUSTOMSQUAD_P_FIRST_NAME, CUSTOMSQUAD_NAME_BYTES) ||
            !NameTerminated(p + CUSTOMSQUAD_P_SURNAME, CUSTOMSQUAD_NAME_BYTES))
            return CUSTOMSQUAD_CHECK_UNUSABLE;
        const int32_t category = Get32(p + CUSTOMSQUAD_P_CATEGORY);
        const int32_t line = Get32(p + CUSTOMSQUAD_P_LINE);
        const int32_t code = Get32(p + CUSTOMSQUAD_P_FLAGS);
        // CUSTOMSQUAD_CATEGORY_NONE is itself a legal value, the highest one.
        if (category < 0 || category > CUSTOMSQUAD_CATEGORY_NONE) return CUSTOMSQUAD_CHECK_UNUSABLE;
        // The line is later used as an index into the level tables.
        if (line < 0 || line >= CUSTOMSQUAD_LINES) return CUSTOMSQUAD_CHECK_UNUSABLE;
        if (code < 0 || code >= CUSTOMSQUAD_FLAGS_CODES) return CUSTOMSQUAD_CHECK_UNUSABLE;
    }
    return CUSTOMSQUAD_CHECK_OK;
}

int CustomSquad_CheckImage(const uint8_t *image, uint32_t size)
{
    if (!image || size != CUSTOMSQUAD_SAVED_BYTES) return CUSTOMSQUAD_CHECK_UNUSABLE;
    for (int t = 0; t < CUSTOMSQUAD_TEAMS; ++t)
        if (CustomSquad_CheckTeamImage(image + (size_t)t * CUSTOMSQUAD_TEAM_BYTES, CUSTOMSQUAD_TEAM_BYTES) !=
            CUSTOMSQUAD_CHECK_OK)
            return CUSTOMSQUAD_CHECK_UNUSABLE;
    return CUSTOMSQUAD_CHECK_OK;
}

int CustomSquad_LoadImage(const uint8_t *image, uint32_t size)
{
    // Everything is checked before the first byte is copied, so a refused image leaves the working
    // teams as they were.
    if (CustomSquad_CheckImage(image, size) != CUSTOMSQUAD_CHECK_OK) return CUSTOMSQUAD_CHECK_UNUSABLE;
    if (!s_enabled) return CUSTOMSQUAD_CHECK_UNUSABLE;
    memcpy(s_working, image, CUSTOMSQUAD_SAVED_BYTES);
    CustomSquad_ResetIds();
    // Must follow CustomSquad_ResetIds: the saved copy then has the same ids, and no team counts
    // as changed just after loading.
    CustomSquad_BackupAll();
    return CUSTOMSQUAD_CHECK_OK;
}

int CustomSquad_LoadTeamImage(const uint8_t *image, uint32_t size, int32_t clubId)
{
    uint8_t *team = CustomSquad_GetTeam(clubId);
    if (!team || CustomSquad_CheckTeamImage(image, size) != CUSTOMSQUAD_CHECK_OK) return CUSTOMSQUAD_CHECK_UNUSABLE;
    memcpy(team, image, CUSTOMSQUAD_TEAM_BYTES);
    const int t = CustomSquad_TeamIndexOf(clubId);
    // An image may come from another team's place, so team and player ids are rewritten for this
    // one. The saved copy is not updated.
    Put32(team + CUSTOMSQUAD_T_ID, clubId);
    for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i)
        Put32(PlayerOf(team, i) + CUSTOMSQUAD_P_ID, CUSTOMSQUAD_FIRST_PLAYER_ID - CUSTOMSQUAD_TEAM_PLAYERS * t - i);
    ResetViews();
    return CUSTOMSQUAD_CHECK_OK;
}

// ---- the created player ------------------------------------------------------------------

int CustomSquad_InitCreatedPlayer(SaveBuffer *save)
{
    // The flags are cleared before the allocation, so they are reset even when it fails.
    s_createdActive = 0;
    s_createdBackupHeld = 0;
    s_createdViewsBuilt = 0;
    const int r = SaveGame_AllocBuffer(save, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
    if (r == SAVEGAME_OK && save->payload) memset(save->payload, 0, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
    return r;
}

uint8_t *CustomSquad_GetCreatedPlayer()
{
    // Asked for on each call and not kept, because the buffer belongs to GameData; null while it
    // is not valid.
    SaveBuffer *save = GameData::GetCreatedPlayerSave();
    return save && save->valid ? save->payload : nullptr;
}

void CustomSquad_SetCreatedPlayer(const uint8_t *image)
{
    uint8_t *r = CreatedRecord();
    if (!r || !image) return;
    memcpy(r, image, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
    s_createdViewsBuilt = 0;
}

// Makes a new outfield player, puts him in the edition's club and, if that club is a user team in
// a running competition, into its squad there as well.
void CustomSquad_CreatePlayer()
{
    uint8_t *r = CreatedRecord();
    if (!r) return;
    memset(r, 0, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
    CustomSquad_InitPlayer(r, kNeverGoalkeeper, kCreatedLevels, kCreatedLevelValues);
    // Has to come after CustomSquad_InitPlayer, which set this slot to the general level of 10.
    r[CUSTOMSQUAD_P_SLOTS + kSlotAttribute2] = kCreatedSlotAttribute2Value;
    Put32(r + CUSTOMSQUAD_P_ID, CUSTOMSQUAD_CREATED_PLAYER);
    CopyName((char *)r + CUSTOMSQUAD_P_FIRST_NAME, CUSTOMSQUAD_NAME_BYTES, Language_GetString("STR_UNNAMED", LANGUAGE_FRONTEND),
             CUSTOMSQUAD_NAME_CHARS);
    CopyName((char *)r + CUSTOMSQUAD_P_SURNAME, CUSTOMSQUAD_NAME_BYTES, Language_GetString("STR_PLAYER", LANGUAGE_FRONTEND),
             CUSTOMSQUAD_NAME_CHARS);
    const int32_t edition = WorldDb_GetEditionClub();
    WorldDb_AddClubPlayer(edition, CUSTOMSQUAD_CREATED_PLAYER);
    if (Competition_GetTeamCount() > 0 && Competition_IsUserTeam(edition))
        Competition_ReplacePlayer(edition, CUSTOMSQUAD_CREATED_PLAYER);
    s_createdActive = 1;
    s_createdViewsBuilt = 0;
}

// Takes the player out of the database club and marks him inactive; the record itself keeps its
// contents.
void CustomSquad_RemoveCreatedPlayer()
{
    WorldDb_RemoveClubPlayer(WorldDb_GetEditionClub(), CUSTOMSQUAD_CREATED_PLAYER);
    s_createdActive = 0;
}

void CustomSquad_BuildCreatedViews()
{
    const uint8_t *r = CreatedRecord();
    if (!r) return;
    CustomSquad_MakeDbView(r, s_createdView);
    MakeListed(r, s_createdListed);
    s_createdViewsBuilt = 1;
}

int CustomSquad_IsCreatedPlayerActive() { return s_createdActive; }
void CustomSquad_SetCreatedPlayerActive(int active) { s_createdActive = active ? 1 : 0; }

void CustomSquad_AddCareerStat(int key, int32_t n)
{
    uint8_t *r = CreatedRecord();
    if (!r || key < 0 || key >= CUSTOMSQUAD_CAREER_KEYS) return;
    uint8_t *c = r + CUSTOMSQUAD_CAREER_OFFSET + 2 * key;
    // Adds in unsigned 16 bits: 5 plus -2 gives 3, and 65535 plus 1 wraps to 0.
    LittleEndian_Put16(c, (uint16_t)(LittleEndian_U16(c) + (uint32_t)n));
}

int32_t CustomSquad_GetCareerStat(int key)
{
    const uint8_t *r = CreatedRecord();
    if (!r || key < 0 || key >= CUSTOMSQUAD_CAREER_KEYS) return 0;
    return LittleEndian_U16(r + CUSTOMSQUAD_CAREER_OFFSET + 2 * key);
}

// Career points share the signed 16-bit level value, which a new player starts at 1000; adding 250
// makes 1250.
void CustomSquad_AddCareerPoints(int32_t n)
{
    uint8_t *r = CreatedRecord();
    if (r) Put16(r + CUSTOMSQUAD_P_LEVEL_VALUE, Get16(r + CUSTOMSQUAD_P_LEVEL_VALUE) + n);
}

int32_t CustomSquad_GetCareerPoints()
{
    const uint8_t *r = CreatedRecord();
    return r ? Get16(r + CUSTOMSQUAD_P_LEVEL_VALUE) : 0;
}

void CustomSquad_ResetCareer()
{
    uint8_t *r = CreatedRecord();
    if (!r) return;
    // Clears only the counters and the points; names, look and attributes remain.
    memset(r + CUSTOMSQUAD_CAREER_OFFSET, 0, 2 * CUSTOMSQUAD_CAREER_KEYS);
    Put16(r + CUSTOMSQUAD_P_LEVEL_VALUE, 0);
}

void CustomSquad_BackupCreatedPlayer()
{
    const uint8_t *r = CreatedRecord();
    // The first backup is kept until it is restored, so repeated calls cannot replace the original
    // with an altered record.
    if (!r || s_createdBackupHeld) return;
    memcpy(s_createdBackup, r, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
    s_createdBackupHeld = 1;
}

int CustomSquad_HasCreatedBackup() { return s_createdBackupHeld; }

void CustomSquad_RestoreCreatedPlayer()
{
    uint8_t *r = CreatedRecord();
    if (!r || !s_createdBackupHeld) return;
    memcpy(r, s_createdBackup, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
    s_createdBackupHeld = 0;
    // The record has just changed under the created views, so they must be built again.
    s_createdViewsBuilt = 0;
}

int CustomSquad_IsCreatedPlayerNamed(const char *firstName, const char *surname)
{
    const uint8_t *r = CreatedRecord();
    // An inactive created player never matches, even if his record still holds the name.
    if (!r || !s_createdActive || !firstName || !surname) return 0;
    return EqualNoCase(CustomSquad_GetPlayerName(r, 0), firstName, CUSTOMSQUAD_NAME_BYTES) &&
                   EqualNoCase(CustomSquad_GetPlayerName(r, 1), surname, CUSTOMSQUAD_NAME_BYTES)
               ? 1
               : 0;
}
