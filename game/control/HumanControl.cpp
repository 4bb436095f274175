/*
 * Entry points that keep no state and ignore the port.
 */
#include "game/control/HumanControl.h"

void HumanControl_Reset() {}
void HumanControl_CountDown() {}
void HumanControl_SetRequestSource(int) {}
