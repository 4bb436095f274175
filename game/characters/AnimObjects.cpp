#include "game/characters/AnimObjects.h"

#include "game/shell/ServiceLog.h"

void AnimObjects_Init(int a0) { ServiceLog_Record("AnimObjects_Init", a0); }
void AnimObjects_DeInit() { ServiceLog_Record("AnimObjects_DeInit", 0); }
