#include "game/actions/ActionAnimData.h"

void ActionAnimData_Init() {}
void ActionAnimData_InitB() {}
void ActionAnimData_Reset() {}
