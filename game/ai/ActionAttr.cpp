/*
 * Three empty bodies that hold no state, so they need no call order.
 */
#include "game/ai/ActionAttr.h"

void ActionAttr_Init() {}
void ActionAttr_Restart() {}
void ActionAttr_Hook() {}
