#include "game/screens/SaveFlow.h"

int SaveFlow_CheckDevice() { return 1; }
int SaveFlow_GetProgress() { return 0; }
