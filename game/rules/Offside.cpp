#include "game/rules/Offside.h"

void Offside_Init() {}
void Offside_Update() {}
void Offside_RestartReset() {}
