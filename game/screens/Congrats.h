// The congratulation screen for a human champion: until its screen is
// built, only the winning club and the origin it is handed before it is
// pushed.
#pragma once
#include <cstdint>

void Congrats_SetWinner(int32_t clubId);
int32_t Congrats_GetWinner();
void Congrats_SetOrigin(int32_t origin);
int32_t Congrats_GetOrigin();
