#include "game/world/fx/FxWeather.h"

void FxWeather_RenderRain() {}
