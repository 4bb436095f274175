/*
 * Keeps two tables of Man pointers, one for the pitch and one for the bench, and can search either
 * from a pointer back to its place. Setting and reading share the same range checks: a bad team or
 * slot is ignored on a set and gives null on a get. A reset only forgets the pointers; it deletes
 * no Man.
 */
#include "game/match/FootballerModels.h"

namespace {
Man *s_pitch[2][11];
Man *s_bench[2][5];

bool OnPitch(ManRef r) { return r.team >= 0 && r.team < 2 && r.slot >= 0 && r.slot < 11; }
bool OnBench(int team, int b) { return team >= 0 && team < 2 && b >= 0 && b < 5; }
} // namespace

void FootballerModels_Set(ManRef ref, Man *man)
{
    if (OnPitch(ref)) s_pitch[ref.team][ref.slot] = man;
}

Man *FootballerModels_Get(ManRef ref) { return OnPitch(ref) ? s_pitch[ref.team][ref.slot] : nullptr; }

void FootballerModels_SetBench(int team, int benchSlot, Man *man)
{
    if (OnBench(team, benchSlot)) s_bench[team][benchSlot] = man;
}

Man *FootballerModels_GetBench(int team, int benchSlot) { return OnBench(team, benchSlot) ? s_bench[team][benchSlot] : nullptr; }

int FootballerModels_FindOnPitch(ManRef *outRef, const Man *man)
{
    // Empty places hold null, so a null man would otherwise match the first empty place.
    if (!man) return 0;
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++)
            if (s_pitch[t][s] == man) {
                if (outRef) *outRef = ManRef{t, s};
                return 1;
            }
    return 0;
}

int FootballerModels_FindOnBench(int *outTeam, int *outBenchSlot, const Man *man)
{
    if (!man) return 0;
    for (int t = 0; t < 2; t++)
        for (int b = 0; b < 5; b++)
            if (s_bench[t][b] == man) {
                if (outTeam) *outTeam = t;
                if (outBenchSlot) *outBenchSlot = b;
                return 1;
            }
    return 0;
}

void FootballerModels_Reset()
{
    for (auto &team : s_pitch)
        for (Man *&m : team) m = nullptr;
    for (auto &team : s_bench)
        for (Man *&m : team) m = nullptr;
}
