// Stands in for the save flow's device check until the save screens are
// built: the save device never fails.
#pragma once

// 0 when the chosen save device reports a failure status, else 1.
int SaveFlow_CheckDevice();
// Progress of the save or load under way, in steps; 0 until the save
// screens report it.
int SaveFlow_GetProgress();

typedef void (*SaveFlowDone)(int result);
// Starts a save or load flow; nothing happens until the save screens are
// built.
void SaveFlow_Start(int direction, int a, int saveKind, int b, int returnKind, SaveFlowDone done,
                    int competitionKind);
// Completion step of a replay save started from the match overlay; nothing
// to finish until the save screens are built.
void SaveFlow_ReplaySaveDone(int result);
