#include "game/data/MatchPlayer.h"

namespace {
struct Record {
    int32_t attr[MATCHPLAYER_ATTRIBUTES];
    int32_t foot;
};
Record s_players[2][16];
bool s_ready;

Record *At(int side, int slot)
{
    if (!s_ready) MatchPlayer_ResetAll();
    if (side < 0 || side > 1 || slot < 0 || slot > 15) return nullptr;
    return &s_players[side][slot];
}
} // namespace

void MatchPlayer_ResetAll()
{
    s_ready = true;
    for (auto &side : s_players)
        for (Record &r : side) {
            for (int32_t &a : r.attr) a = 50;
            r.foot = 2;
        }
}

int32_t MatchPlayer_GetAttribute(int side, int slot, int attribute)
{
    Record *r = At(side, slot);
    if (!r || attribute < 0 || attribute >= MATCHPLAYER_ATTRIBUTES) return 0;
    bool keeper = slot == 0;
    if (!keeper && attribute >= 13) return 10;
    if (keeper && attribute >= 6 && attribute <= 12) return 10;
    return r->attr[attribute];
}

void MatchPlayer_SetAttribute(int side, int slot, int attribute, int32_t value)
{
    Record *r = At(side, slot);
    if (r && attribute >= 0 && attribute < MATCHPLAYER_ATTRIBUTES) r->attr[attribute] = value;
}

int32_t MatchPlayer_GetFoot(int side, int slot)
{
    Record *r = At(side, slot);
    return r ? r->foot : 2;
}

void MatchPlayer_SetFoot(int side, int slot, int32_t foot)
{
    Record *r = At(side, slot);
    if (r) r->foot = foot;
}

namespace {
int32_t s_playerIds[2][16];
bool s_idsReady;

int32_t *PlayerIdAt(int side, int slot)
{
    if (!s_idsReady) {
        s_idsReady = true;
        for (int sd = 0; sd < 2; sd++)
            for (int i = 0; i < 16; i++) s_playerIds[sd][i] = sd * 100 + i;
    }
    if (side < 0 || side > 1 || slot < 0 || slot > 15) return nullptr;
    return &s_playerIds[side][slot];
}
} // namespace

void MatchPlayer_SwapSlots(int side, int slotA, int slotB)
{
    Record *a = At(side, slotA);
    Record *b = At(side, slotB);
    int32_t *ia = PlayerIdAt(side, slotA);
    int32_t *ib = PlayerIdAt(side, slotB);
    if (!a || !b || !ia || !ib) return;
    Record t = *a;
    *a = *b;
    *b = t;
    int32_t id = *ia;
    *ia = *ib;
    *ib = id;
}

int32_t MatchPlayer_GetPlayerId(int side, int slot)
{
    int32_t *id = PlayerIdAt(side, slot);
    return id ? *id : -1;
}

void MatchPlayer_SetPlayerId(int side, int slot, int32_t playerId)
{
    if (int32_t *id = PlayerIdAt(side, slot)) *id = playerId;
}

int32_t MatchPlayer_GetRecordIndex(int side, int slot)
{
    if (side < 0 || side > 1 || slot < 0 || slot > 15) return -1;
    return side * 16 + slot;
}

int32_t MatchPlayer_GetSquadIndex(int side, int slot)
{
    if (side < 0 || side > 1 || slot < 0 || slot > 15) return -1;
    return slot;
}

int32_t MatchPlayer_CountUsed() { return 32; }

void MatchPlayer_ClearUsed() {}
