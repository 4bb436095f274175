#include "game/ai/OffBallIdle.h"

void OffBallIdle_Init() {}
void OffBallIdle_Reset() {}
void OffBallIdle_Update() {}
void OffBallIdle_RestartReset() {}
