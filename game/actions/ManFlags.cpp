#include "game/actions/ManFlags.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/BitLayers.h"
#include "game/match/MatchEntities.h"

#include "Core/math/MathFunctions.h"

#include <cstring>

namespace {

constexpr int kTeams = 2;
constexpr int kSlots = 11;
constexpr int kFlags = 32;
constexpr int kMatchBase = 704;
constexpr int kTeamRowBase = 736;
constexpr int kWords = 25;
constexpr int kMatchWord = 22;
constexpr int kTeamWord = 23;
constexpr int kBytes = kManFlagsBits / 8;
constexpr int kAutoTackle = 3;

BitLayers *s_store;
int s_started;
int s_loaded;
uint32_t s_shadow[kWords];
int s_pendingOpen;
uint8_t s_pendingValues[kBytes];
uint8_t s_pendingMask[kBytes];

bool SlotOk(int slot) { return slot >= 0 && slot < kSlots; }
bool FlagOk(int flag) { return flag >= 0 && flag < kFlags; }

int ManBit(int team, int slot, int flag) { return flag + 32 * slot + 352 * team; }

void SetWordBit(uint32_t &w, int flag, int on)
{
    if (on)
        w |= 1u << flag;
    else
        w &= ~(1u << flag);
}

void SetBytesBit(uint8_t *bytes, int bit, int on)
{
    uint8_t m = (uint8_t)(1u << (bit & 7));
    if (on)
        bytes[bit >> 3] |= m;
    else
        bytes[bit >> 3] &= (uint8_t)~m;
}

void PutWord(uint8_t *bytes, int firstBit, uint32_t w)
{
    for (int f = 0; f < kFlags; f++) SetBytesBit(bytes, firstBit + f, (w >> f) & 1u);
}

} // namespace

int ManFlags_Start()
{
    s_started = 1;
    BitLayers_ModuleStart();
    BitLayers_Destroy(&s_store);
    return BitLayers_Create(kManFlagsLayers, kManFlagsBits, &s_store);
}

void ManFlags_Stop()
{
    BitLayers_Destroy(&s_store);
    BitLayers_ModuleStop();
    s_started = 0;
    s_loaded = 0;
    s_pendingOpen = 0;
    std::memset(s_shadow, 0, sizeof(s_shadow));
}

int ManFlags_IsStarted() { return s_started; }

void ManFlags_Load()
{
    s_loaded = 1;
    s_pendingOpen = 0;
    uint8_t init[kBytes] = {};
    for (int w = 0; w <= kMatchWord; w++) {
        s_shadow[w] = kManFlagsManWord;
        PutWord(init, 32 * w, kManFlagsManWord);
    }
    for (int t = 0; t < kTeams; t++) {
        s_shadow[kTeamWord + t] = kManFlagsTeamWord;
        PutWord(init, kTeamRowBase + 32 * t, kManFlagsTeamWord);
    }
    // The mask equals the initial values: the flags not set now never exist.
    if (s_store) BitLayers_LoadBase(s_store, init, init);
}

void ManFlags_Unload() { s_loaded = 0; }
int ManFlags_IsLoaded() { return s_loaded; }

void ManFlags_Set(int team, int slot, int flag, int on)
{
    if (!MatchEntities_IsValidTeam(team) || !SlotOk(slot) || !FlagOk(flag)) return;
    SetWordBit(s_shadow[team * kSlots + slot], flag, on);
    BitLayers_SetBit(s_store, ManBit(team, slot, flag), on);
}

void ManFlags_SetMatch(int flag, int on)
{
    if (!FlagOk(flag)) return;
    SetWordBit(s_shadow[kMatchWord], flag, on);
    BitLayers_SetBit(s_store, kMatchBase + flag, on);
}

void ManFlags_SetTeamRow(int flag, int team, int on)
{
    if (!MatchEntities_IsValidTeam(team) || !FlagOk(flag)) return;
    SetWordBit(s_shadow[kTeamWord + team], flag, on);
    BitLayers_SetBit(s_store, kTeamRowBase + 32 * team + flag, on);
}

void ManFlags_SetForTeam(int team, int flag, int on)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    for (int s = 0; s < kSlots; s++) ManFlags_Set(team, s, flag, on);
}

void ManFlags_SetForAll(int flag, int on)
{
    for (int t = 0; t < kTeams; t++) ManFlags_SetForTeam(t, flag, on);
}

int ManFlags_Test(int team, int slot, int flag)
{
    if (!MatchEntities_IsValidTeam(team) || !SlotOk(slot) || !FlagOk(flag)) return 0;
    return BitLayers_TestBit(s_store, ManBit(team, slot, flag));
}

int ManFlags_TestMatch(int flag)
{
    if (!FlagOk(flag)) return 0;
    return BitLayers_TestBit(s_store, kMatchBase + flag);
}

int ManFlags_TestTeamRow(int team, int flag)
{
    if (!MatchEntities_IsValidTeam(team) || !FlagOk(flag)) return 0;
    return BitLayers_TestBit(s_store, kTeamRowBase + 32 * team + flag);
}

int ManFlags_TestEffective(int team, int slot, int flag)
{
    if (!ManFlags_TestMatch(flag) || !ManFlags_Test(team, slot, flag)) return 0;
    if (flag == kAutoTackle) {
        const Footballer *f = MatchEntities_GetManChecked(team, slot);
        if (f && ActionHooks_Get()->supportIsSupporter(team, slot)) return 0;
        Vector4 target;
        if (f && ActionHooks_Get()->activeManIsHumanControlled(team, slot) &&
            !ActionHooks_Get()->selectionGetTargetPoint(f, &target))
            return 0;
    }
    return 1;
}

uint32_t ManFlags_GetShadowWord(int team, int slot)
{
    if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot > 12) return 0;
    if (slot < kSlots) return s_shadow[team * kSlots + slot];
    if (slot == kSlots) return s_shadow[kMatchWord];
    return s_shadow[kTeamWord + team];
}

void ManFlags_BeginLayer()
{
    if (s_pendingOpen) return;
    s_pendingOpen = 1;
    std::memset(s_pendingValues, 0, sizeof(s_pendingValues));
    std::memset(s_pendingMask, 0, sizeof(s_pendingMask));
}

void ManFlags_LayerSetBit(int rowKind, int flag, int on, int team, int slot)
{
    if (!s_pendingOpen || !FlagOk(flag)) return;
    int bit;
    if (rowKind == MANFLAGS_ROW_MAN) {
        if (!MatchEntities_IsValidTeam(team) || !SlotOk(slot)) return;
        bit = ManBit(team, slot, flag);
    } else if (rowKind == MANFLAGS_ROW_TEAM) {
        if (!MatchEntities_IsValidTeam(team)) return;
        bit = kTeamRowBase + 32 * team + flag;
    } else if (rowKind == MANFLAGS_ROW_MATCH) {
        bit = kMatchBase + flag;
    } else {
        return;
    }
    SetBytesBit(s_pendingMask, bit, 1);
    SetBytesBit(s_pendingValues, bit, on);
}

void ManFlags_LayerSetFlags(int rowKind, int on, int team, int slot)
{
    int last = rowKind == MANFLAGS_ROW_TEAM ? 1 : 22;
    for (int f = 0; f <= last; f++) ManFlags_LayerSetBit(rowKind, f, on, team, slot);
}

int ManFlags_CommitLayer(int kind)
{
    if (!s_pendingOpen) return 0;
    s_pendingOpen = 0;
    if (kind != 0 && kind != 1) return 0;
    int id = 0;
    if (BitLayers_PushLayer(s_store, s_pendingValues, s_pendingMask, kind, &id) != BITLAYERS_OK) return 0;
    return id;
}

int ManFlags_RemoveLayer(int id) { return BitLayers_RemoveLayer(s_store, id); }

int ManFlags_GetLayerCount() { return BitLayers_GetLayerCount(s_store); }

void ManFlags_StartHook() {}
void ManFlags_ResetHook() { ManFlags_Unload(); }
