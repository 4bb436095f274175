#include "game/data/TeamSheet.h"
#include "game/shell/ServiceLog.h"

#include <cstring>

namespace {
TeamSheetSide s_sides[2];
bool s_ready;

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

void TeamSheet_ApplySubstitution(int side, int substitutionSlot)
{
    (void)side;
    ServiceLog_Record("TeamSheet_ApplySubstitution", substitutionSlot);
}

void TeamSheet_Backup() { ServiceLog_Record("TeamSheet_Backup", 0); }
void TeamSheet_Restore() { ServiceLog_Record("TeamSheet_Restore", 0); }
void TeamSheet_SetInMatch(int a0) { ServiceLog_Record("TeamSheet_SetInMatch", a0); }
void TeamSheet_ResetMatchFlags(int a0) { ServiceLog_Record("TeamSheet_ResetMatchFlags", a0); }
void TeamSheet_EnsureGoalkeepers() { ServiceLog_Record("TeamSheet_EnsureGoalkeepers", 0); }
void TeamSheet_FillMatchPlayers() { ServiceLog_Record("TeamSheet_FillMatchPlayers", 0); }
int TeamSheet_GetClubId(int a0) { return ServiceLog_Answer("TeamSheet_GetClubId", a0, 0); }
