// The computer's on-ball option evaluation. A stand-in until user control is
// built: its entries, called by the match handler, do nothing.
#pragma once

void OnBallEval_Init();
void OnBallEval_ResetFrame();
