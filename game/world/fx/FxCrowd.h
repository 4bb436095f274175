// Stands in for the crowd effects until they are built: the crowd-effect
// model and the full-stadium flag are kept, nothing is drawn.
#pragma once
#include <cstdint>

// The crowd-effect model blob (entry 3 of the set-up condition pack).
void FxCrowd_SetCrowdModel(const void *data, uint32_t length);
// Every frame from the environment's opaque pass.
void FxCrowd_SetStadiumView(int flag);
int FxCrowd_GetStadiumView();
