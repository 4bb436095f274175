#include "game/ai/CpuPad.h"

void CpuPad_Init() {}
void CpuPad_Reset() {}
