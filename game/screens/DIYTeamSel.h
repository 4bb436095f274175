// The do-it-yourself team grid: fills the slots of the competition whose
// rules the rules screens put into the set-up, then starts it.
#pragma once
#include <cstdint>

struct Screen;

constexpr int DIYTEAMSEL_LIST_CAPACITY = 32;
constexpr int DIYTEAMSEL_PICKS = 32;

enum DiyPickState : int32_t {
    DIYPICK_HUMAN = 0,
    DIYPICK_COMPUTER = 1,
    DIYPICK_EMPTY = 2,
};

struct DiyGridPick {
    int32_t clubId;
    int32_t state; // DiyPickState
};

// Empties the club list and the picks, clears the set-up's list choice and
// gives it the edit tables.
void DIYTeamSel_ResetState();
const DiyGridPick *DIYTeamSel_GetPicks(int32_t *count, int32_t *humans);
