/*
 * Three empty bodies: calling them changes nothing and keeps no state.
 */
#include "game/ai/AISupport.h"

void AISupport_Init() {}
void AISupport_Restart() {}
void AISupport_Reset() {}
