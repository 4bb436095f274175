// The ball parameter set: bounce, rolling frictions, bounce friction, bounce
// spin loss and spin grip. There is one set (index 0), filled from the
// surface tweaks; the physics step always uses it.
#pragma once

struct BallState;

// Fills set 0 from the tweaks and the frame time and sets the default flag;
// also the change callback of the four "Surface Ball" tweaks.
void BallParams_Reset();
// 0 while the default flag is set, else the selected index. The ball is
// ignored.
int BallParams_GetCurrentSet(const BallState *ball);
// Stores the index and clears the default flag (any index reads set 0).
void BallParams_Select(int index);

// Values of a set; an index other than 0 reads set 0.
float BallParams_GetBounce(int set);
float BallParams_GetFriction(int set);
float BallParams_GetFriction2(int set);
float BallParams_GetBounceFriction(int set);
float BallParams_GetSpinLoss(int set);
float BallParams_GetSpinGrip(int set);

// Store the value as given (set 0 whatever the index).
void BallParams_SetBounce(int set, float value);
void BallParams_SetFriction(int set, float value);
void BallParams_SetBounceFriction(int set, float value);
void BallParams_SetSpinLoss(int set, float value);
void BallParams_SetSpinGrip(int set, float value);
// Stores dt x 50 x value.
void BallParams_SetFriction2(int set, float value);
