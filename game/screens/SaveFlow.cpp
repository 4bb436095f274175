#include "game/screens/SaveFlow.h"

int SaveFlow_CheckDevice() { return 1; }
int SaveFlow_GetProgress() { return 0; }

void SaveFlow_Start(int, int, int, int, int, SaveFlowDone, int) {}
void SaveFlow_ReplaySaveDone(int) {}
