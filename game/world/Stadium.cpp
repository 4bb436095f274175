#include "game/world/Stadium.h"

int Stadium_IsTraining(int32_t) { return 0; }
