#include "game/ai/Pressure.h"

void Pressure_Init() {}
