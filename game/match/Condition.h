// What the match has done to each squad player (16 per team, by squad slot:
// 0 to 10 on the pitch, 11 to 15 on the bench): cards, substitution, injury,
// entry minute, stamina and sprint energy; and how many men a team can still
// field. Arguments outside the table are refused.
#pragma once
#include <cstdint>

struct Footballer;

enum ConditionInjury {
    INJURY_NONE = 0,
    INJURY_INJURED = 1,
    INJURY_BAD = 2,
    INJURY_NOT_COUNTED = 3,
};

struct Condition {
    int32_t sentOff;
    int32_t bookings;
    int32_t substitutedOff;
    int32_t injury; // ConditionInjury
    int32_t initialStamina;
    int32_t entryMinute;
    float stamina;
    float sprintEnergy;
};
static_assert(sizeof(Condition) == 32, "eight words");

void Condition_Reset();
void Condition_SendOff(int team, int slot);
// A second booking sends the man off.
void Condition_Book(int team, int slot);
int Condition_IsSentOff(int team, int slot);
int32_t Condition_GetBookings(int team, int slot);
int32_t Condition_GetInjury(int team, int slot);
void Condition_SetInjury(int team, int slot, int32_t state);
int Condition_IsSubstitutedOff(int team, int slot);
void Condition_SetSubstitutedOff(int team, int slot);
int32_t Condition_GetEntryMinute(int team, int slot);
void Condition_SetEntryMinute(int team, int slot, int32_t minute);
int32_t Condition_GetInitialStamina(int team, int slot);
float Condition_GetStamina(int team, int slot);
float Condition_GetSprintEnergy(int team, int slot);
int32_t Condition_GetStaminaPercent(int team, int slot);
void Condition_SetStamina(int team, int slot, float value);
void Condition_SetSprintEnergy(int team, int slot, float value);
// Every squad player's sprint energy rises by the tweak "V36 sprint energy
// top up" per cent of his initial stamina, at most up to that stamina (the
// start of a second half).
void Condition_TopUpSprintEnergy();
// 1 when the man's sprint energy is at least 0.0001.
int Condition_HasSprintEnergy(const Footballer *f);
int32_t Condition_GetAvailableCount(int team);
// Available men less the injured (states 1 and 2) who are not sent off.
int32_t Condition_CountFitPlayers(int team);
void Condition_Swap(int team, int slotA, int slotB);
// Rebuilds the team's records in a new order of player ids.
void Condition_Reorder(int team, const int32_t newIds[16], const int32_t oldIds[16]);
const Condition *Condition_Get(int team, int slot);
