#include "game/ai/MarkRunners.h"

void MarkRunners_Init() {}
void MarkRunners_Reset() {}
void MarkRunners_Update() {}
