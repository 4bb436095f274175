/*
 * Both entries have empty bodies, so calling them changes nothing.
 */
#include "game/ai/CpuControl.h"

void CpuControl_Init() {}
void CpuControl_Update() {}
