#include "game/screens/SaveFlow.h"

int SaveFlow_CheckDevice() { return 1; }
