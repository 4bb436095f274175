#include "game/characters/Kit.h"

#include "game/shell/ServiceLog.h"

void Kit_Init() { ServiceLog_Record("Kit_Init", 0); }
void Kit_DeInit() { ServiceLog_Record("Kit_DeInit", 0); }
