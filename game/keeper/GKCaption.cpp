#include "game/keeper/GKCaption.h"

void GKCaption_Init() {}
