/*
 * Keeps one record per team and squad slot in a static table, beside each team's squad size and a
 * running count of available men. Condition_Reset fills all three from TeamStats and
 * MatchEntities, so those must hold the match's teams first. Lookups by slot go through At, which
 * turns a bad team or slot into null; the number getters then answer 0 and the setters do nothing.
 * Cards are also passed on to TeamStats, and after the reset only a sending-off changes the
 * running count.
 */
#include "game/match/Condition.h"

#include "game/common/Tweak.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamStats.h"

namespace {
constexpr int SQUAD = 16;
Condition s_table[2][SQUAD];
int32_t s_squadSize[2];
int32_t s_available[2];

Condition *At(int team, int slot)
{
    if (team < 0 || team > 1 || slot < 0 || slot >= SQUAD) return nullptr;
    return &s_table[team][slot];
}

// Indexes the table unchecked, so both callers test the slot with At first.
void SendOff(int team, int slot)
{
    s_table[team][slot].sentOff = 1;
    TeamStats_AddRedCard(team, slot);
    s_available[team]--;
}
} // namespace

void Condition_Reset()
{
    for (int t = 0; t < 2; t++) {
        int32_t size = TeamStats_GetSquadSize(t);
        if (size < 0) size = 0;
        // The loops over a squad trust this size, so it must stay within the 16 records of the
        // table.
        if (size > SQUAD) size = SQUAD;
        s_squadSize[t] = size;
        s_available[t] = MatchEntities_GetMenCount(t);
        for (int i = 0; i < size; i++) s_table[t][i] = Condition{0, 0, 0, 0, 100, 0, 100.0f, 100.0f};
    }
}

void Condition_SendOff(int team, int slot)
{
    if (At(team, slot)) SendOff(team, slot);
}

void Condition_Book(int team, int slot)
{
    Condition *c = At(team, slot);
    if (!c) return;
    c->bookings++;
    // The first booking is recorded as a plain caution. The second is recorded as a second
    // caution, and SendOff then adds the red card and takes one man off the available count.
    if (c->bookings == 2) {
        TeamStats_AddSecondCaution(team, slot);
        SendOff(team, slot);
    } else {
        TeamStats_AddCaution(team, slot);
    }
}

int Condition_IsSentOff(int team, int slot) { return At(team, slot) ? At(team, slot)->sentOff : 0; }
int32_t Condition_GetBookings(int team, int slot) { return At(team, slot) ? At(team, slot)->bookings : 0; }
int32_t Condition_GetInjury(int team, int slot) { return At(team, slot) ? At(team, slot)->injury : 0; }

void Condition_SetInjury(int team, int slot, int32_t state)
{
    if (At(team, slot)) At(team, slot)->injury = state;
}

int Condition_IsSubstitutedOff(int team, int slot) { return At(team, slot) ? At(team, slot)->substitutedOff : 0; }

void Condition_SetSubstitutedOff(int team, int slot)
{
    if (At(team, slot)) At(team, slot)->substitutedOff = 1;
}

int32_t Condition_GetEntryMinute(int team, int slot) { return At(team, slot) ? At(team, slot)->entryMinute : 0; }

void Condition_SetEntryMinute(int team, int slot, int32_t minute)
{
    if (At(team, slot)) At(team, slot)->entryMinute = minute;
}

int32_t Condition_GetInitialStamina(int team, int slot) { return At(team, slot) ? At(team, slot)->initialStamina : 0; }
float Condition_GetStamina(int team, int slot) { return At(team, slot) ? At(team, slot)->stamina : 0.0f; }
float Condition_GetSprintEnergy(int team, int slot) { return At(team, slot) ? At(team, slot)->sprintEnergy : 0.0f; }
// The cast drops the fraction, so 79.9 reads as 79.
int32_t Condition_GetStaminaPercent(int team, int slot) { return (int32_t)Condition_GetStamina(team, slot); }

void Condition_SetStamina(int team, int slot, float value)
{
    if (At(team, slot)) At(team, slot)->stamina = value;
}

void Condition_SetSprintEnergy(int team, int slot, float value)
{
    if (At(team, slot)) At(team, slot)->sprintEnergy = value;
}

void Condition_TopUpSprintEnergy()
{
    const float share = g_tweak.v36SprintEnergyTopUp * 0.01f;
    for (int t = 0; t < 2; t++)
        for (int i = 0; i < s_squadSize[t]; i++) {
            Condition &c = s_table[t][i];
            const float initial = (float)c.initialStamina;
            // With a tweak of 30 and an initial stamina of 100, an energy of 50 becomes 80, while
            // 90 would reach 120 and is held at 100.
            const float energy = c.sprintEnergy + share * initial;
            c.sprintEnergy = energy < initial ? energy : initial;
        }
}

int Condition_HasSprintEnergy(const Footballer *f)
{
    return f && Condition_GetSprintEnergy(f->id.team, f->id.slot) >= 0.0001f;
}

int32_t Condition_GetAvailableCount(int team) { return (team == 0 || team == 1) ? s_available[team] : 0; }

int32_t Condition_CountFitPlayers(int team)
{
    if (team != 0 && team != 1) return 0;
    int32_t n = s_available[team];
    for (int i = 0; i < s_squadSize[team]; i++) {
        const Condition &c = s_table[team][i];
        // A man sent off has already left s_available, so his injury must not take him off a
        // second time. INJURY_NOT_COUNTED does not lower the result.
        if (!c.sentOff && (c.injury == INJURY_INJURED || c.injury == INJURY_BAD)) n--;
    }
    return n;
}

void Condition_Swap(int team, int slotA, int slotB)
{
    Condition *a = At(team, slotA), *b = At(team, slotB);
    if (!a || !b) return;
    // Whole records change places, cards and injury included; the team's available count stays the
    // same.
    Condition t = *a;
    *a = *b;
    *b = t;
}

void Condition_Reorder(int team, const int32_t newIds[16], const int32_t oldIds[16])
{
    if ((team != 0 && team != 1) || !newIds || !oldIds) return;
    Condition old[SQUAD];
    // Copied first because the loop below overwrites the slots it would still have to read from.
    for (int i = 0; i < SQUAD; i++) old[i] = s_table[team][i];
    for (int i = 0; i < SQUAD; i++)
        for (int j = 0; j < SQUAD; j++)
            if (oldIds[j] == newIds[i]) {
                // The first matching old id wins. A new id that is not among the old ones leaves
                // the record already in slot i.
                s_table[team][i] = old[j];
                break;
            }
}

const Condition *Condition_Get(int team, int slot) { return At(team, slot); }
