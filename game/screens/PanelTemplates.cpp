/*
 * Turns a competition prize id into a trophy sprite name or a display name, and holds the panel
 * template handlers, whose bodies are empty. Two prize ids have fixed answers; other non-zero ids
 * are searched for in the raw competition table, first among the international entries and then in
 * the national groups. The position found there indexes the sprite names, which must have been
 * filled beforehand, while the display name is copied into one shared buffer.
 */
#include "game/screens/PanelTemplates.h"

#include "game/data/Competition.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"

#include <cstdio>
#include <cstring>

namespace {
EditTables *s_splitListTables;

// Byte layout of the competition table's entries that carry a prize.
constexpr uint32_t kHeadBytes = 196, kHeadKey = 16, kHeadName = 20;
// The parts join without gaps: six heads of 196 bytes end at 1176, where the countries begin, and
// a country's five entries fill 944 + 5 * 180 = 1844 bytes.
constexpr uint32_t kCountryBase = 1176, kCountryBytes = 1844, kClubCountAt = 16;
constexpr uint32_t kClubBase = 944, kClubBytes = 180, kClubName = 4;
constexpr int kNameChars = 15;

const char *const kHeadGraphics[COMPNAME_HEADS] = {"CopaAmBig", "CupAfrNat", "CopaConcaca",
                                                   "CupAsiCup", "EuroChamp", "WorldCup"};
// Rows and columns match the group and entry numbers of the competition table. A null marks an
// entry without a sprite of its own.
const char *const kGroupGraphics[COMPNAME_GROUPS][COMPNAME_GROUP_ENTRIES] = {
    {"EuroChamp", "EuroClg", "EuroUefa", "TurfoLea", "TurfoSup"},
    {"EngPrem", "EngChamp", "EngCup", "EngLeague", "EngSuper"},
    {"FraLi1", "FraLi2", "FraCup", "FraLeague", nullptr},
    {"GerBund1", "GerBund2", "GerCup", "GerLeague", "GerDasUber"},
    {"HolEE1", "HolEE2", "HolDutch", "HolLeague", nullptr},
    {"ItaSeriaA", "ItaSeriaB", "ItaCup", "ItaLeague", "ItaSuper"},
    {"PorLigra", "PorSuper", "PorCup", "PorLeague", nullptr},
    {"ScoPrem", "ScoDiv1", "ScoCup", "ScoLeague", nullptr},
    {"SpaPrim", "SpaSegunda", "SpaCup", "SpaLeague", "SpaSuper"},
};

struct GraphicNames {
    const char *heads[COMPNAME_HEADS];
    const char *groups[COMPNAME_GROUPS][COMPNAME_GROUP_ENTRIES];
};
// All names are null until CompName_InitGraphicNames runs; before that, table prizes get the
// default sprite.
GraphicNames s_graphics;
// One buffer serves all calls, so a returned table name lasts only until the next one is looked
// up.
char s_prizeName[kNameChars + 1];

// Joins the bytes lowest first, so the record needs no alignment: 0B 00 00 00 reads as 11. The
// unsigned shifts keep a high top byte well defined.
int32_t Read32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// The head (group -1) or national entry with the key; false when none. The
// national lists are searched within their own counts.
bool FindPrize(const uint8_t *comps, int32_t prize, int *group, int *entry, const uint8_t **record)
{
    // Without a table nothing is found. The output arguments are written only on a match.
    if (!comps) return false;
    for (int h = 0; h < COMPNAME_HEADS; h++) {
        const uint8_t *e = comps + (uint32_t)h * kHeadBytes;
        if (Read32(e + kHeadKey) != prize) continue;
        *group = -1, *entry = h, *record = e + kHeadName;
        return true;
    }
    for (int g = 0; g < COMPNAME_GROUPS; g++) {
        const uint8_t *c = comps + kCountryBase + (uint32_t)g * kCountryBytes;
        int32_t n = Read32(c + kClubCountAt);
        // Clamps a damaged count to 0..5, so -1 searches nothing and 9 stops at five, inside both
        // the country's block and the sprite table.
        n = n < 0 ? 0 : n > COMPNAME_GROUP_ENTRIES ? COMPNAME_GROUP_ENTRIES : n;
        for (int i = 0; i < n; i++) {
            const uint8_t *e = c + kClubBase + (uint32_t)i * kClubBytes;
            if (Read32(e) != prize) continue;
            *group = g, *entry = i, *record = e + kClubName;
            return true;
        }
    }
    return false;
}
} // namespace

void TeamName_OnEnter(PanelItem *) {}
void TeamName_OnUpdate(PanelItem *, int, float) {}

void SquadList_OnEnter(PanelItem *) {}
void SquadList_OnUpdate(PanelItem *, int, float) {}

void SplitList_OnEnter(PanelItem *) {}
void SplitList_OnUpdate(PanelItem *, int, float) {}
// Only the pointer is kept, so the tables must outlive its use through the getter.
void SplitList_SetEditTables(EditTables *tables) { s_splitListTables = tables; }
EditTables *SplitList_GetEditTables() { return s_splitListTables; }

void NameEdit_OnEnter(PanelItem *) {}
void NameEdit_OnUpdate(PanelItem *, int, float) {}

void CompName_OnEnter(PanelItem *) {}
void CompName_OnUpdate(PanelItem *, int, float) {}
void CompName_OnLeave(PanelItem *) {}

void CompName_InitGraphicNames()
{
    for (int h = 0; h < COMPNAME_HEADS; h++) s_graphics.heads[h] = kHeadGraphics[h];
    for (int g = 0; g < COMPNAME_GROUPS; g++)
        for (int e = 0; e < COMPNAME_GROUP_ENTRIES; e++) s_graphics.groups[g][e] = kGroupGraphics[g][e];
}

const char *CompName_GetGraphicName(int32_t prize)
{
    if (prize == COMPNAME_PRIZE_LEAGUE) return "TurfoLea";
    if (prize == COMPNAME_PRIZE_CUP) return "TurfoSup";
    int group = 0, entry = 0;
    const uint8_t *record = nullptr;
    const char *name = nullptr;
    // Id 0 is refused before the search, where it could match an entry whose key is 0. A negative
    // group means the entry is an international one.
    if (prize != COMPNAME_PRIZE_NONE && FindPrize(FrontEnd_GetCompsTable(), prize, &group, &entry, &record))
        name = group < 0 ? s_graphics.heads[entry] : s_graphics.groups[group][entry];
    return name ? name : "DIYCupBig";
}

void CompName_ReleaseGraphics()
{
    // Goes through the constant tables, so it works even if the names were never filled. The first
    // group also covers the league and cup prize sprites.
    for (const char *name : kHeadGraphics) FeSprite_UnloadTexture(name);
    for (const auto &group : kGroupGraphics)
        for (const char *name : group)
            if (name) FeSprite_UnloadTexture(name);
    FeSprite_UnloadTexture("DIYCupBig");
}

const char *CompName_GetPrizeName(int32_t prize)
{
    if (prize == COMPNAME_PRIZE_LEAGUE) return "Turfwise League";
    if (prize == COMPNAME_PRIZE_CUP) return "Turfwise Cup";
    int group = 0, entry = 0;
    const uint8_t *record = nullptr;
    if (prize != COMPNAME_PRIZE_NONE && FindPrize(FrontEnd_GetCompsTable(), prize, &group, &entry, &record)) {
        // The table's name may be a user's text: copied, never a format.
        std::memcpy(s_prizeName, record, kNameChars);
        s_prizeName[kNameChars] = 0;
        return s_prizeName;
    }
    return Competition_GetName();
}
