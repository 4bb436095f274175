// Hand-made heads grouped in head sets, read into appearance records: a
// head-description INI per set and per head a shape (".hed"), a skinned
// model (".p3s" model part, ".p3v" vertex part) and the A (face), B (hair)
// and D (third) textures. Sets come as loose files under
// "players\toon\head\" or packed in the head-set archive (one BIGF image per
// set, named after its club). A list of the packed sets, grouped for a
// picker, is offered as well. Nothing in the game starts these readers.
//
// Every head file and set image is outside data: a head whose shape or
// model cannot be read is left cleared (reported); images, INI texts,
// shapes, models and pictures go through readers that check their bounds.
#pragma once
#include <cstdint>

#include "Core/file/INIFile.h"
#include "game/characters/HeadLoad.h"
#include "game/common/FileTable.h"

constexpr FileId HEADSET_ARCHIVE = 112; // "players\head\headli44\heads.b2k"

constexpr int HEADSET_NAME_CHARS = 6;       // a head name ("%i" of its id)
constexpr int HEADSET_EXTRA_NAME_CHARS = 5; // the extra head's name
constexpr int HEADSET_EAR_NAMES = 15;
constexpr int HEADSET_EYE_NAMES = 12;
constexpr int HEADSET_BOOT_NAMES = 9;
constexpr int32_t HEADSET_DEFAULT_SKIN = 5;
constexpr int32_t HEADSET_DEFAULT_EYE = 1;
constexpr int32_t HEADSET_DEFAULT_BOOTS = 1;
constexpr float HEADSET_PACKED_HEAD_SCALE = 1.0f;
constexpr int32_t HEADSET_NPC_CLUB = 0;      // the non-player set ("npc...")
constexpr int HEADSET_CLUB_CHARS = 4;        // a set entry's club id prefix
constexpr int HEADSET_GROUP_HEADS = 20;      // heads a group may gather
constexpr int HEADSET_MAX_SETS = 512;        // sets the list holds
constexpr int HEADSET_SPECIAL_CLUBS = 21;
constexpr int32_t HEADSET_NO_HEAD = -1;

// Ear, eye and boots names in index order.
extern const char *const kHeadSetEarNames[HEADSET_EAR_NAMES];
extern const char *const kHeadSetEyeNames[HEADSET_EYE_NAMES];
extern const char *const kHeadSetBootNames[HEADSET_BOOT_NAMES];
extern const int32_t kHeadSetSpecialClubs[HEADSET_SPECIAL_CLUBS];

enum HeadSetResult {
    HEADSET_OK = 0,
    HEADSET_NO_ARCHIVE = 1,  // the head-set archive is missing or refused
    HEADSET_NO_SET = 2,      // no set of that club in the archive
    HEADSET_BAD_SET = 3,     // the set image or its INI is refused
    HEADSET_NO_INI = 4,      // the loose set's INI is missing or refused
    HEADSET_NO_COUNT = 5,    // the INI has no "stats"/"numhedfiles": the set is skipped
    HEADSET_HEAD_CLEARED = 6, // a head's shape or model could not be read (its record cleared)
    HEADSET_BAD_ARGUMENT = 7,
};

constexpr int HEADSET_INI_KEYS = 1024; // keys of a set's INI that are looked at

// A set's INI with its head count ("stats"/"numhedfiles") and its keys in
// file order (section and key names owned by the document).
struct HeadSetIni {
    IniDocument doc;
    int32_t headCount;
    int32_t keyCount;
    const char *sections[HEADSET_INI_KEYS];
    const char *keys[HEADSET_INI_KEYS];
};

// A set image held in memory (`size` bytes).
struct HeadSetImage {
    uint8_t *data;
    uint32_t size;
};

// A packed set to read: the set's club, 17 head ids (-1 none), the
// substitute flag (ids not in the set read the fallback head) and the
// extra-head flag.
struct HeadSetRequest {
    int32_t setId;
    int32_t heads[HEADLOAD_TEAM_HEADS];
    int32_t substitute;
    int32_t extraHead;
};

// `list` = the set number followed by 17 head ids (-1 none). Clears the
// hair and third textures and head id of the 17 records, reads "%d.ini" and
// every listed head (the fallback head for an id that is not a key of
// "eye"); each record takes the set number as its set id.
int HeadSet_LoadFromIni(TeamHeads *out, const int32_t *list);
// Reads the club's set image, its INI and every requested head (head id =
// the requested id, set id = the club); with the extra-head flag also the
// extra head into the extra record. A set not in the archive leaves the
// records cleared, with or without the substitute flag.
int HeadSet_LoadFromArchive(TeamHeads *out, const HeadSetRequest *request);
// Every head of every set of a list group into `records` (at most
// `capacity`): head id = the decimal value of the head's name (-1 for 0),
// set id = the club. The second argument is not read. The number of heads
// read; the list must have been built.
int HeadSet_LoadGroup(ManAppearance *records, int32_t unused, int group, int capacity);

// The attribute readers: a loose head by name, a packed head from its set
// image. 0, or HEADSET_HEAD_CLEARED with the record cleared.
int HeadSet_ReadLooseHead(ManAppearance *record, HeadSetIni *ini, const char *name);
int HeadSet_ReadPackedHead(HeadSetIni *ini, HeadSetImage *image, const char *name, ManAppearance *record);

// Loose head files: the converted shape (null when missing or refused,
// reported; the caller owns it); the model as the record's hair model (0,
// or 1 when missing or refused, reported); the A, B and D textures (files
// that do not open are skipped).
void *HeadSet_LoadShapeFile(const char *name);
int HeadSet_LoadModelFiles(const char *name, ManAppearance *record);
void HeadSet_LoadTextureFiles(ManAppearance *record, const char *name);
// The same from a set image, searching from entry `first` on.
void *HeadSet_FindShape(HeadSetImage *image, const char *name, int32_t first);
int HeadSet_FindModel(HeadSetImage *image, ManAppearance *record, const char *name, int32_t first);
void HeadSet_FindTextures(int32_t first, ManAppearance *record, HeadSetImage *image, const char *name);
// The fallback head (first key of "eye", cut to 6 characters) and the extra
// head (first "eye" key starting with "m_", cut to 5 characters, else the
// fallback head). `out` holds 7 bytes; 1 when a name was found.
int HeadSet_FirstKey(HeadSetIni *ini, char *out);
int HeadSet_FirstExtraKey(HeadSetIni *ini, char *out);

// ---- the list of packed sets -----------------------------------------------------
// Reads every set of the archive, flags the special clubs, sorts and groups
// the sets. 0, or HEADSET_NO_ARCHIVE (the list is then empty).
int HeadSet_BuildList();
// "<first club>" or "<first club> - <last club>"; "Invalid Index" past the
// last group.
const char *HeadSet_GetGroupName(int group);
int HeadSet_GetGroupSize(int group);
// The club of the group's k-th set, or -1.
int32_t HeadSet_GetGroupClub(int group, int k);
// Number of groups - 1 (-1 when the list is empty).
int HeadSet_GetLastGroup();
// The list's sets in order: count, and per set its heads, club and flag.
int HeadSet_GetSetCount();
int32_t HeadSet_GetSetHeads(int index);
int32_t HeadSet_GetSetClub(int index);
int32_t HeadSet_IsSetSpecial(int index);

int HeadSet_GetReportCount();
const char *HeadSet_GetLastReport();
