// Stands in for the crowd in the stands until it is built: only each side's
// mood is kept.
#pragma once

// Sets the mood (0 calm, 1 excited, 2 the side that scored) of one side's
// stands (0 or 1); nothing when unchanged or out of range.
void Crowd_SetSideMood(int side, int mood);
// The side's mood; 0 out of range.
int Crowd_GetSideMood(int side);
// Both sides calm.
void Crowd_ResetMoods();
