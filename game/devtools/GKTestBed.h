// The goalkeeper test bed, so far only its state: nothing in the game starts
// or activates it, so it stays inactive and every query answers 0; its menus,
// kick tool and pad step are not built yet.
#pragma once

// Stores the active flag.
void GKTestBed_Activate(int flag);
int GKTestBed_IsActive();
// What is being positioned: 0 none, 1 the keeper, 2 the striker.
void GKTestBed_SetPositioning(int positioning);
// 1 while active and positioning a man.
int GKTestBed_IsPositioning();
// 1 while active and positioning the keeper (his saves then wait).
int GKTestBed_HoldsKeeper();
// The per-frame pad step under match tool 11.
void GKTestBed_PadStep();
