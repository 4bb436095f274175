#include "game/ai/TeamRoles.h"

void TeamRoles_Update() {}
void TeamRoles_OnControlGained() {}
