// Stands in for the rain until it is built: no rain is drawn.
#pragma once

void FxWeather_RenderRain();
