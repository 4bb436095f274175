// The commiseration screen after a human side leaves a competition: until
// its screen is built, only the origin it is handed before it is pushed.
#pragma once
#include <cstdint>

void Commiser_SetOrigin(int32_t origin);
int32_t Commiser_GetOrigin();
