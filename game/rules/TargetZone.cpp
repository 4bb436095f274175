#include "game/rules/TargetZone.h"

void TargetZone_Init() {}
void TargetZone_Reset() {}
void TargetZone_Update() {}
void TargetZone_Hook() {}
