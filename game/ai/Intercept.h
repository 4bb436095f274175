// Ball interception over the predicted path. A stand-in until the team AI is
// built: its entries, called by the match handler, do nothing.
#pragma once

void Intercept_Init();
void Intercept_Restart();
void Intercept_Reset();
void Intercept_Update();

// The results of the last update. Until the search is built nobody is rated:
// no interception lies in the predicted path, the best step is 385 (none)
// and each team's best step is 385 with slot -1.
int Intercept_IsInPath();
int Intercept_GetBestStep();
int Intercept_GetTeamBestStep(int team);
int Intercept_GetTeamBestSlot(int team);
