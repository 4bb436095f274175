#include "game/ai/BallIntercept.h"

void BallIntercept_Init() {}
void BallIntercept_Restart() {}
void BallIntercept_Reset() {}
void BallIntercept_Update() {}
