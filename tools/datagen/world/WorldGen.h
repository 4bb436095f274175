// The default world: clubs, national teams, players, names, the set-piece
// layouts, the edit tables and the competitions, made from one seed by a
// fixed sequence of draws (the same seed gives the same bytes). Names are
// built from syllables. Stands alone: the world database and edit-table
// writers only, no engine and no game, so the club-name table it writes can
// be compiled into the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t WORLDGEN_SEED = 20061214u;
constexpr int WORLDGEN_TABLE_SIZE = 368; // entries of the built-in club-name table
constexpr int WORLDGEN_COUNTRIES = 8;
// How many appearance codes the head building tells apart: skins (code A),
// hair styles (code C) and hair colours (code D).
constexpr int WORLDGEN_LOOK_SKINS = 15, WORLDGEN_LOOK_HAIR_STYLES = 47, WORLDGEN_LOOK_HAIR_COLOURS = 12;

// One team of the club-name table, in table order (clubs of groups 0..7,
// then the national teams of group 8).
struct WorldGenTeam {
    int32_t id;
    std::string key;    // string key of its name (at most 15 characters)
    std::string name;   // English text of the key
    std::string abbrev; // English text of "<key> ABR" (three letters)
    int group, list;
    int strength;       // 0..100
    int firstPlayer;    // player id of squad entry 0 (the squad is 16 ids in a row)
    int category[16];   // the playing category each squad entry was made for
};

struct WorldGenOutput {
    std::vector<uint8_t> attrib, names, stadiums, position, psc, spu, comps;
    std::vector<WorldGenTeam> teams;
    std::vector<int32_t> edition; // the edition-club list
    // The club-name table's entries as C++ initialisers, and the string
    // table lines ("KEY<tab>text") of every name, abbreviation, country and
    // region key the world uses.
    std::string tableSource;
    std::string strings;
};

// The national team ids by region (the front end's region table), -1 ended.
extern const int32_t WorldGen_NationalIds[8][21];
extern const char *const WorldGen_RegionKeys[8];
// The country keys of groups 0..7.
extern const char *const WorldGen_CountryKeys[8];

void WorldGen_Build(uint32_t seed, WorldGenOutput *out);

// Competition keys: the international competitions 1..6, the continental
// club competitions 7..11 (two of them the prizes of their own), then five
// per country.
constexpr int32_t WORLDGEN_HEAD_KEY_FIRST = 1;
constexpr int32_t WORLDGEN_KEY_TURFWISE_CUP = 10;
constexpr int32_t WORLDGEN_KEY_TURFWISE_LEAGUE = 11;
constexpr int32_t WORLDGEN_COUNTRY_KEY_FIRST = 12;
constexpr int32_t WORLDGEN_KEY_LAST = 51;

// Unlock kinds of the competition table.
enum WorldGenUnlockKind : int32_t {
    WORLDGEN_UNLOCK_SHIRT = 0,
    WORLDGEN_UNLOCK_SHORTS = 1,
    WORLDGEN_UNLOCK_BOOTS = 2,
    WORLDGEN_UNLOCK_PITCH = 3,
    WORLDGEN_UNLOCK_BALL = 4,
    WORLDGEN_UNLOCK_HAIRSTYLE = 5,
};
// The editors' lock lists and the item numbers each locks: hair styles of
// the last head group, boots 4 to 10 ("BOOTS_4" on), the shirt specials
// after the 16 plain styles, the shorts specials after the 4 plain ones.
constexpr int WORLDGEN_LOCK_LISTS = 4;
constexpr int WORLDGEN_HAIR_LOCKS = 10, WORLDGEN_BOOTS_LOCKS = 7, WORLDGEN_SHIRT_LOCKS = 9, WORLDGEN_SHORTS_LOCKS = 9;
constexpr int32_t WORLDGEN_HAIR_FIRST = 37, WORLDGEN_HAIR_LAST = 46;
constexpr int32_t WORLDGEN_BOOTS_FIRST = 4, WORLDGEN_BOOTS_LAST = 10;
constexpr int32_t WORLDGEN_SHIRT_FIRST = 16, WORLDGEN_SHIRT_LAST = 24;
constexpr int32_t WORLDGEN_SHORTS_FIRST = 6, WORLDGEN_SHORTS_LAST = 15;
struct WorldGenLockList {
    int32_t kind;
    const int32_t *keys;
    int count;
    int32_t first, last; // the item numbers the list may grant
};
extern const WorldGenLockList WorldGen_LockLists[WORLDGEN_LOCK_LISTS];
// The unlock of the competition with the key: the lock list's kind and
// item number when a list holds the key, else a pitch or a ball by turns
// (`others` counts those handed out).
void WorldGen_UnlockForKey(int32_t key, int32_t *kind, int32_t *number, int32_t *others);

// The set-piece layout table (172 rows x 11 slots of {x, z, flags}), as
// stored: the ball at the end x < 0 and on the side z >= 0.
std::vector<uint8_t> WorldGen_Positions();
// The formation roles the layouts are made for (formation 0..12, slot 0..10).
int WorldGen_SlotRole(int formation, int slot);
// Men in the wall of a near free kick's defending row, by grid cell 0..55
// (0 outside): up to 6 centrally near goal, fewer out wide and far out.
int WorldGen_FreeKickWallSize(int cell);
