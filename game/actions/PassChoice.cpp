#include "game/actions/PassChoice.h"

void PassChoice_Init() {}
void PassChoice_Reset() {}
void PassChoice_UpdateCandidates(Footballer *) {}
