// The active (controlled) men of the controller slots.
#pragma once

// 1 when no controller slot of either team is driven by a human.
int ActiveMan_IsCpuOnlyMatch();

// The index 0 to 3 of the team's controller slot whose active man is (team,
// slot); -1 when none.
int ActiveMan_GetSlotOfMan(int team, int slot);

// The team's number of controller slots, 0 to 4.
int ActiveMan_GetSlotCount(int team);
// Slot of the team's active man nearest the ball (10 when the first
// controller slot is empty).
int ActiveMan_GetNearestToBall(int team);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void ActiveMan_Init();
