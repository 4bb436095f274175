#include "game/world/environment/PitchLines.h"

void PitchLines_Reset() {}
int PitchLines_Load(int, int, int) { return 0; }
int PitchLines_Render() { return 0; }
void PitchLines_Free() {}
