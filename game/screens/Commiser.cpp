#include "game/screens/Commiser.h"

namespace {
int32_t s_origin;
} // namespace

void Commiser_SetOrigin(int32_t origin) { s_origin = origin; }
int32_t Commiser_GetOrigin() { return s_origin; }
