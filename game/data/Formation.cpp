#include "game/data/Formation.h"

#include <cstring>

#include "game/common/DataReport.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Heap.h"
#include "game/common/FileTable.h"
#include "game/common/Tweak.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

namespace {
const uint8_t kRoles[FORMATION_COUNT][11] = {
    {0, 1, 3, 3, 1, 8, 6, 6, 8, 9, 9},  {0, 1, 3, 3, 1, 6, 6, 10, 9, 9, 10}, {0, 1, 3, 3, 1, 6, 6, 7, 10, 9, 10},
    {0, 1, 3, 3, 1, 8, 6, 6, 8, 7, 9},  {0, 3, 3, 3, 5, 5, 8, 6, 8, 9, 9},   {0, 1, 3, 3, 1, 2, 8, 6, 6, 8, 9},
    {0, 3, 3, 3, 8, 6, 6, 8, 10, 9, 10}, {0, 1, 3, 3, 3, 1, 2, 6, 6, 6, 9},  {0, 1, 3, 3, 1, 2, 6, 6, 10, 9, 10},
    {0, 1, 3, 3, 1, 2, 6, 6, 7, 9, 9},  {0, 1, 3, 1, 2, 8, 6, 6, 8, 9, 9},   {0, 3, 3, 3, 5, 5, 7, 10, 9, 9, 10},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
const char *const kNames[FORMATION_COUNT - 1] = {"4-4-2", "4-2-4", "4-3-3", "4-5-1", "3-5-2", "5-4-1",
                                                 "3-4-3", "6-3-1", "5-2-3", "5-3-2", "SWP",   "3-3-4"};
const float kDiagramDepth[11] = {0.05f, 0.3f, 0.2f, 0.3f, 0.45f, 0.45f, 0.5f, 0.6f, 0.5f, 0.7f, 0.7f};
const int kDiagramLine[11] = {0, 2, 1, 2, 4, 3, 4, 5, 4, 6, 6};

FormationTextLookup s_lookup;
FormationGroupQuery s_groupQuery;
// Copied at load: the match reads it while the file image is long gone.
uint8_t s_positions[FORMATION_POSITION_BYTES];
bool s_loaded;

bool Paired(int role)
{
    return role == ROLE_FULL_BACK || role == ROLE_WING_BACK || role == ROLE_WIDE_MIDFIELDER || role == ROLE_WINGER;
}
} // namespace

int Formation_GetSlotRole(int formation, int slot)
{
    if (formation < 0 || formation >= FORMATION_COUNT || slot < 0 || slot > 10) return FORMATION_NO_ROLE;
    return kRoles[formation][slot];
}

int Formation_GetSlotFlank(int formation, int slot)
{
    const int role = Formation_GetSlotRole(formation, slot);
    if (!Paired(role)) return 1;
    for (int i = 0; i < slot; i++)
        if (kRoles[formation][i] == role) return 0;
    return 2;
}

int Formation_RoleMatches(int role, int family)
{
    switch (family) {
    case ROLEFAMILY_FULL_BACKS: return role == ROLE_FULL_BACK || role == ROLE_WING_BACK;
    case ROLEFAMILY_CENTRAL_DEFENDERS: return role == ROLE_SWEEPER || role == ROLE_CENTRE_BACK;
    case ROLEFAMILY_DEFENSIVE_MIDFIELDER: return role == ROLE_DEFENSIVE_MIDFIELDER;
    case ROLEFAMILY_MIDFIELDERS: return role == ROLE_CENTRAL_MIDFIELDER || role == ROLE_WIDE_MIDFIELDER;
    case ROLEFAMILY_WIDE_PLAYERS: return role == ROLE_WING_BACK || role == ROLE_WIDE_MIDFIELDER;
    default: return family >= ROLE_GOALKEEPER && family <= ROLE_WINGER && role == family;
    }
}

int Formation_CountRoles(int formation, int family)
{
    int n = 0;
    for (int slot = 0; slot < 11; slot++) n += Formation_RoleMatches(Formation_GetSlotRole(formation, slot), family);
    return n;
}

void Formation_SetTextLookup(FormationTextLookup lookup) { s_lookup = lookup; }
void Formation_SetGroupQuery(FormationGroupQuery query) { s_groupQuery = query; }

const char *Formation_GetName(int formation)
{
    if (formation < 0 || formation >= FORMATION_COUNT) return nullptr;
    if (formation == FORMATION_CUSTOM) {
        const char *text = s_lookup ? s_lookup("STR_CUSTOMFORMATION") : nullptr;
        return text ? text : "STR_CUSTOMFORMATION";
    }
    return kNames[formation];
}

void Formation_GetDiagramLayout(int formation, FormationDiagramPoint out[11])
{
    for (int i = 0; i < 11; i++) out[i] = FormationDiagramPoint{0.0f, 0.0f};
    if (formation < 0 || formation >= FORMATION_COUNT) return;
    int lines[7][11], count[7] = {}, wingBacks[7] = {};
    for (int slot = 0; slot < 11; slot++) {
        const int role = kRoles[formation][slot];
        const int line = kDiagramLine[role];
        lines[line][count[line]++] = slot;
        if (role == ROLE_WING_BACK) wingBacks[line]++;
    }
    for (int line = 0; line < 7; line++) {
        const int n = count[line], w = wingBacks[line];
        for (int i = 0; i < n; i++) {
            const int slot = lines[line][i];
            const int step = w > 0 ? i + 1 - w / 2 : i + 1;
            out[slot] = FormationDiagramPoint{kDiagramDepth[kRoles[formation][slot]], (float)step / (float)(n + 1)};
        }
    }
    bool first = true;
    for (int slot = 0; slot < 11; slot++)
        if (kRoles[formation][slot] == 4) {
            out[slot].across = first ? 0.16f : 0.84f;
            first = false;
        }
}

int Formation_SetPositionImage(const uint8_t *data, uint32_t size)
{
    if (!data || size != FORMATION_POSITION_BYTES) return 2;
    std::memcpy(s_positions, data, FORMATION_POSITION_BYTES);
    s_loaded = true;
    return 0;
}

int Formation_LoadPositions()
{
    if (s_loaded) return 0;
    const FileId id = 14;
    if (!FileTable_Exists(id)) return 1;
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFile(id, &size);
    if (!image) {
        DataReport_File("Formation", FileTable_GetName(id), "refused: empty");
        return 1;
    }
    const int result = Formation_SetPositionImage(image, size);
    Heap_FreeIfNotNull(image);
    if (result) DataReport_File("Formation", FileTable_GetName(id), "refused: not the size of the position table");
    return result;
}

void Formation_FreePositions()
{
    s_loaded = false;
}

const uint8_t *Formation_GetPositionEntry(int row, int slot)
{
    if (!s_loaded || row < 0 || row >= FORMATION_POSITION_ROWS || slot < 0 || slot > 10) return nullptr;
    return s_positions + ((size_t)row * 11 + slot) * 12;
}

namespace {
constexpr float kPerMetreX = 1.0f / 52.46f;
constexpr float kPerMetreZ = 1.0f / 34.8025f;

// Whole-metre pushes {x, z} by phase and role: only the side in possession
// pushes its midfielders and forwards on.
const int8_t kTargetOffset[3][11][2] = {
    {},
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 0}, {4, 0}, {3, 0}},
    {},
};
} // namespace

int Formation_IsPhase(int kind, float x, float sign)
{
    switch (kind) {
    case FORMATIONPHASE_ATTACK: return sign * x > 9.999f;
    case FORMATIONPHASE_ANY: return 1;
    case FORMATIONPHASE_DEFENCE: return sign * x < -29.999f;
    default: return 0;
    }
}

int Formation_GetSlotTarget(Vector4 *out, int side, int slot)
{
    if (!out) return 0;
    *out = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    const int32_t restart = SetPieceState_GetRestartType();
    if (SetPieceState_IsInProgress() && (restart == RESTART_KICKOFF_AFTER_GOAL || restart == RESTART_KICKOFF_PERIOD || restart == RESTART_KICKOFF_PERIOD_2)) return 0;
    if (!MatchEntities_GetMan(side, slot)) return 0;
    const int formation = TeamSheet_GetActiveFormation(side);
    const int role = Formation_GetSlotRole(formation, slot);
    if (role > ROLE_WINGER) return 0;
    const int flank = Formation_GetSlotFlank(formation, slot);
    const int attack = MatchEntities_GetAttackSign(side);
    const float flankSign = flank == 1 ? 0.0f : ((flank == 0) == (attack == -1) ? 1.0f : -1.0f);
    int phase = 0;
    if (Possession_HasTeamPossession()) {
        const float x = Ball_GetPosition(MatchEntities_GetBall())->x;
        if (Possession_GetTeam() == side) {
            if (Formation_IsPhase(FORMATIONPHASE_ATTACK, x, (float)attack)) phase = 1;
        } else if (Formation_IsPhase(FORMATIONPHASE_DEFENCE, x, (float)attack)) {
            phase = 2;
        }
    }
    out->x = (float)kTargetOffset[phase][role][0] * kPerMetreX;
    out->z = (float)kTargetOffset[phase][role][1] * flankSign * kPerMetreZ;
    return 1;
}

int Formation_GetSlotDepth(Vector4 *out, int side, int slot)
{
    if (!out) return 0;
    *out = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    if (!MatchEntities_GetMan(side, slot)) return 0;
    const float onBall[11] = {0.0f, g_tweak.swOnBall, g_tweak.defOnBall, g_tweak.fbOnBall, g_tweak.wbOnBall,
                              g_tweak.defmidOnBall, g_tweak.midOnBall, g_tweak.widemidOnBall, g_tweak.attmidOnBall,
                              g_tweak.wideattOnBall, g_tweak.attOnBall};
    const float offBall[11] = {0.0f, g_tweak.swOffBall, g_tweak.defOffBall, g_tweak.fbOffBall, g_tweak.wbOffBall,
                               g_tweak.defmidOffBall, g_tweak.midOffBall, g_tweak.widemidOffBall, g_tweak.attmidOffBall,
                               g_tweak.wideattOffBall, g_tweak.attOffBall};
    const int group = s_groupQuery ? s_groupQuery(side, slot) : 0;
    if (group < 1 || group > 10) return 0; // the goalkeeper has no depth variable
    const bool hasBall = Possession_HasTeamPossession() && Possession_GetTeam() == side;
    const float d = hasBall ? onBall[group] : -offBall[group];
    out->x = 0.019062143f * d;
    return d != 0.0f ? 1 : 0;
}
