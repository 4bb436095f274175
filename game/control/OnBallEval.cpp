#include "game/control/OnBallEval.h"

void OnBallEval_Init() {}
void OnBallEval_ResetFrame() {}
