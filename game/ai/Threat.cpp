#include "game/ai/Threat.h"

void Threat_Init() {}
void Threat_Reset() {}
void Threat_Update() {}
