#include "game/data/TeamSheet.h"

#include <cstring>

#include "game/data/MatchPlayer.h"

namespace {
TeamSheetSide s_sides[2];
bool s_ready;

struct SubstitutionEntry {
    int32_t off;
    int32_t on;
    int32_t done;
};
SubstitutionEntry s_substitutions[2][3];
int s_inMatch;

void Ready()
{
    if (!s_ready) TeamSheet_ResetDefaults();
}

TeamSheetSide *Side(int side)
{
    Ready();
    return (side == 0 || side == 1) ? &s_sides[side] : nullptr;
}
} // namespace

void TeamSheet_ResetDefaults()
{
    s_ready = true;
    for (int s = 0; s < 2; s++) {
        TeamSheetSide &t = s_sides[s];
        std::memset(&t, 0, sizeof t);
        t.altFormation[0] = 1;
        t.altFormation[1] = 2;
        for (int i = 0; i < 4; i++) t.routine[i] = i;
        for (int i = 0; i < 16; i++) t.player[i] = s * 100 + i;
        for (int i = 0; i < 11; i++) {
            t.slotPair[i][0] = (int16_t)t.player[i];
            t.slotPair[i][1] = -1;
        }
        for (int k = 0; k < 5; k++) t.taker[k] = k + 1;
        for (SubstitutionEntry &e : s_substitutions[s]) e = SubstitutionEntry{-1, -1, 0};
    }
}

TeamSheetSide *TeamSheet_GetSide(int side) { return Side(side); }
int32_t TeamSheet_GetFormation(int side) { return Side(side) ? Side(side)->formation : 0; }

void TeamSheet_SetFormation(int side, int32_t formation)
{
    if (Side(side) && formation >= 0 && formation <= 12) Side(side)->formation = formation;
}

int32_t TeamSheet_GetBaseFormation(int side) { return Side(side) ? Side(side)->baseFormation : 0; }

int32_t TeamSheet_GetAltFormation(int side, int i)
{
    return (Side(side) && i >= 0 && i < 2) ? Side(side)->altFormation[i] : -1;
}

int32_t TeamSheet_GetRoutine(int side, int i) { return (Side(side) && i >= 0 && i < 4) ? Side(side)->routine[i] : -1; }

void TeamSheet_SetRoutine(int side, int i, int32_t value)
{
    if (Side(side) && i >= 0 && i < 4 && value >= 0 && value <= 8) Side(side)->routine[i] = value;
}

int16_t *TeamSheet_GetSlotPairPtr(int side, int slot)
{
    return (Side(side) && slot >= 0 && slot < 11) ? Side(side)->slotPair[slot] : nullptr;
}

int32_t TeamSheet_GetPlayer(int side, int index)
{
    return (Side(side) && index >= 0 && index < 16) ? Side(side)->player[index] : -1;
}

float TeamSheet_GetSlotTacticA(int side, int slot)
{
    return (Side(side) && slot >= 0 && slot < 11) ? Side(side)->tacticA[slot] / 127.0f : 0.0f;
}

float TeamSheet_GetSlotTacticB(int side, int slot)
{
    return (Side(side) && slot >= 0 && slot < 11) ? Side(side)->tacticB[slot] / 127.0f : 0.0f;
}

int32_t TeamSheet_GetSlotRoleOption(int side, int formation, int slot)
{
    if (!Side(side) || formation < 0 || formation > 12 || slot < 0 || slot > 10) return 0;
    return Side(side)->roleOption[formation][slot];
}

int32_t TeamSheet_GetTaker(int side, int kind) { return (Side(side) && kind >= 0 && kind < 5) ? Side(side)->taker[kind] : -1; }

namespace {
SubstitutionEntry *Entry(int side, int entry)
{
    Ready();
    return ((side == 0 || side == 1) && entry >= 0 && entry < 3) ? &s_substitutions[side][entry] : nullptr;
}
bool LineUpIndex(int32_t index) { return index >= 0 && index < 16; }
} // namespace

void TeamSheet_SetSubstitution(int side, int entry, int32_t off, int32_t on)
{
    if (SubstitutionEntry *e = Entry(side, entry)) *e = SubstitutionEntry{off, on, 0};
}

void TeamSheet_ApplySubstitution(int side, int substitutionSlot)
{
    SubstitutionEntry *e = Entry(side, substitutionSlot);
    if (!e) return;
    if (LineUpIndex(e->off) && LineUpIndex(e->on)) {
        int32_t *player = s_sides[side].player;
        int32_t id = player[e->off];
        player[e->off] = player[e->on];
        player[e->on] = id;
    }
    e->done = 1;
}

int TeamSheet_IsSubstitutionDone(int side, int entry)
{
    const SubstitutionEntry *e = Entry(side, entry);
    return e ? e->done : 0;
}

void TeamSheet_Backup() {}
void TeamSheet_Restore() {}
void TeamSheet_SetInMatch(int inMatch) { s_inMatch = inMatch ? 1 : 0; }
int TeamSheet_IsInMatch() { return s_inMatch; }
void TeamSheet_ResetMatchFlags(int) {}
void TeamSheet_EnsureGoalkeepers() {}
void TeamSheet_FillMatchPlayers()
{
    MatchPlayer_Reset();
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < 16; i++) MatchPlayer_Fill(side, i, TeamSheet_GetPlayer(side, i));
}
int TeamSheet_GetClubId(int) { return 0; }
