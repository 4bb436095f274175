/*
 * Defines the three entries with empty bodies; calling them changes nothing.
 */
#include "game/control/RestartRole.h"

void RestartRole_Init() {}
void RestartRole_Reset() {}
void RestartRole_Hook() {}
