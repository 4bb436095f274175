// The active (controlled) men of the controller slots: per side up to four
// slots, each driven by a human or by the computer, each with one of the
// side's men as its active man. Stands in for human control until it is
// built: the match init leaves both sides without slots, so the match counts
// as computer-only and no man is active; nothing switches men yet.
#pragma once

// Match init: no slots on either side, every slot empty; the selection
// records start afresh (`Selection_Init`).
void ActiveMan_Init();

// Gives the side `count` slots (0 to 4), the first `humanSlots` of them
// driven by humans and the others by the computer, as the match set-up does.
void ActiveMan_SetSlots(int side, int count, int humanSlots);
// Makes the man (slot 0 to 10 of the side) the active man of the controller
// slot (0 to 3); -1 empties the slot. A man is the active man of one slot
// at most: he leaves any slot he held.
void ActiveMan_Assign(int side, int slot, int man);

// The side's man in the controller slot, 10 when the slot is empty.
int ActiveMan_GetMan(int side, int slot);
// The controller slot (0 to 3) whose active man the man is; -1 when none.
int ActiveMan_GetSlotOfMan(int side, int man);
// 1 when the man is the active man of a slot driven by a human.
int ActiveMan_IsHumanControlled(int side, int man);
// The side's number of controller slots, 0 to 4.
int ActiveMan_GetSlotCount(int side);
// 1 when no controller slot of either side is driven by a human.
int ActiveMan_IsCpuOnlyMatch();
// Among the side's active men the one nearest the ball (ties keep the lower
// slot); 10 when the first controller slot is empty.
int ActiveMan_GetNearestToBall(int side);

// How the man is driven: 0 by a human, 1 the computer's active man (the
// side's ball holder, else its man 10), 3 the keeper, 2 the rest.
int ActiveMan_GetControlMode(int side, int man);
