#include "game/control/Selection.h"

int Selection_GetFlag1(int, const Footballer *) { return 0; }
