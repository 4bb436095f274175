#include "game/actions/ManFlags.h"

void ManFlags_Start() {}
void ManFlags_Stop() {}
void ManFlags_StartHook() {}
void ManFlags_ResetHook() {}
