// The two team sheets of the current match (formation, routines, line-up,
// marking, tactics, takers). (So far the least form: a plain store with
// default values that tests and the match can read and set.)
#pragma once
#include <cstdint>

struct TeamSheetSide {
    int32_t formation;     // 0 to 12
    int32_t baseFormation; // 0 to 11
    int32_t altFormation[2];
    int32_t routine[4];    // set-play choices 0 to 8
    int16_t slotPair[11][2];
    int32_t player[16];
    int8_t tacticA[11], tacticB[11];
    uint8_t roleOption[13][11];
    int32_t taker[5];
};

// The store of a side (0 or 1), for set-up code and tests; null otherwise.
TeamSheetSide *TeamSheet_GetSide(int side);
// Default sheets: formation 0, routines 0..3, players side x 100 + index.
void TeamSheet_ResetDefaults();

int32_t TeamSheet_GetFormation(int side);
void TeamSheet_SetFormation(int side, int32_t formation);
int32_t TeamSheet_GetBaseFormation(int side);
int32_t TeamSheet_GetAltFormation(int side, int i);
int32_t TeamSheet_GetRoutine(int side, int i);
void TeamSheet_SetRoutine(int side, int i, int32_t value);
int16_t *TeamSheet_GetSlotPairPtr(int side, int slot);
int32_t TeamSheet_GetPlayer(int side, int index);
float TeamSheet_GetSlotTacticA(int side, int slot);
float TeamSheet_GetSlotTacticB(int side, int slot);
int32_t TeamSheet_GetSlotRoleOption(int side, int formation, int slot);
int32_t TeamSheet_GetTaker(int side, int kind);

// Applies a carried-out substitution (substitution slot 0 to 2) to the sheet.
void TeamSheet_ApplySubstitution(int side, int substitutionSlot);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void TeamSheet_Backup();
void TeamSheet_Restore();
void TeamSheet_SetInMatch(int a0);
void TeamSheet_ResetMatchFlags(int a0);
void TeamSheet_EnsureGoalkeepers();
void TeamSheet_FillMatchPlayers();
int TeamSheet_GetClubId(int a0);
