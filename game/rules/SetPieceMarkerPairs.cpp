/*
 * Keeps one set piece's defender-to-attacker pairings in a single static record, readable from
 * either side. Clear comes before a new round of SetPair calls, since SetPair adds to what is
 * stored and removes no older pair.
 */
#include "game/rules/SetPieceMarkerPairs.h"

namespace {

struct MarkerPairs {
    int marking[11];  // per defender slot
    int marks[11];    // per defender slot: the attacker he marks
    int markedBy[11]; // per attacker slot: his marker
    int initialised;
};
MarkerPairs s;

// Slot 0 passes this range test although the getters treat it as none.
bool ValidSlot(int slot) { return slot >= 0 && slot < 11; }

} // namespace

void SetPieceMarkerPairs_Init() { s.initialised = 1; }
void SetPieceMarkerPairs_Reset() { s.initialised = 0; }

void SetPieceMarkerPairs_Clear()
{
    for (int i = 0; i < 11; i++) s.marking[i] = s.marks[i] = s.markedBy[i] = 0;
}

void SetPieceMarkerPairs_SetPair(int defender, int attacker)
{
    if (!ValidSlot(defender) || !ValidSlot(attacker)) return;
    s.marking[defender] = 1;
    s.marks[defender] = attacker;
    s.markedBy[attacker] = defender;
}

int SetPieceMarkerPairs_GetMarkerOf(int attacker, int *defender)
{
    if (!ValidSlot(attacker)) return 0;
    const int d = s.markedBy[attacker];
    // Both conditions are needed after a clear: every markedBy entry is then 0, which reads as no
    // marker.
    if (d == 0 || !s.marking[d]) return 0;
    if (defender) *defender = d;
    return 1;
}

int SetPieceMarkerPairs_GetMarkedBy(int defender, int *attacker)
{
    if (!ValidSlot(defender) || defender == 0 || !s.marking[defender]) return 0;
    if (attacker) *attacker = s.marks[defender];
    return 1;
}
