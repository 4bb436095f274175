// Stands in for the custom player editor until it is built: the turn
// angle of the preview's first footballer, which the editor keeps, and the
// lock lists of the items competitions unlock (the kit editor's too).
#pragma once
#include <cstdint>

constexpr float CUSTPLAYED_DEFAULT_TURN = -0.2f;

void CustPlayEd_ResetTurn();
float CustPlayEd_GetTurn();
// Gives the preview's row-0 footballer the kept angle as his facing.
void CustPlayEd_ApplyTurn();

// One lock: the item it holds back and whether its competition was won.
struct CustPlayEdLock {
    int32_t item;
    int32_t unlocked;
};
// For each competition key the table's entry with that key gives the item
// (its unlock number) and its progress word whether it is unlocked; a key
// the table lacks gives item -1, locked.
void CustPlayEd_BuildLocks(const int32_t *keys, int count, CustPlayEdLock *out);
// 1 unless a lock of that item number is locked.
int CustPlayEd_IsItemAllowed(int32_t number, const CustPlayEdLock *locks, int count);
