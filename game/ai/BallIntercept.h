// Ball interception over the predicted path. A stand-in until the team AI is
// built: its entries, called by the match handler, do nothing.
#pragma once

void BallIntercept_Init();
void BallIntercept_Restart();
void BallIntercept_Reset();
void BallIntercept_Update();

// The results of the last update. Until the search is built nobody is rated:
// no interception lies in the predicted path, the best step is 385 (none)
// and each team's best step is 385 with slot -1.
int BallIntercept_IsInPath();
int BallIntercept_GetBestStep();
int BallIntercept_GetTeamBestStep(int team);
int BallIntercept_GetTeamBestSlot(int team);
