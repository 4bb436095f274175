#include "game/actions/ActionAnimData.h"

void ActionAnimData_Init() {}
void ActionAnimData_BuildOptionRecords() {}
void ActionAnimData_Reset() {}
