#include "game/screens/Congrats.h"

namespace {
int32_t s_winner = -1;
int32_t s_origin;
} // namespace

void Congrats_SetWinner(int32_t clubId) { s_winner = clubId; }
int32_t Congrats_GetWinner() { return s_winner; }
void Congrats_SetOrigin(int32_t origin) { s_origin = origin; }
int32_t Congrats_GetOrigin() { return s_origin; }
