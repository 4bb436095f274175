#include "game/world/environment/Sky.h"

int Sky_Init(const SkyParams *) { return 0; }
int Sky_DeInit() { return 0; }
int Sky_Render() { return 0; }
