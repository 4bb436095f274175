// Ball interception over the predicted path. A stand-in until the team AI is
// built: its entries, called by the match handler, do nothing.
#pragma once

void BallIntercept_Init();
void BallIntercept_Restart();
void BallIntercept_Reset();
void BallIntercept_Update();
