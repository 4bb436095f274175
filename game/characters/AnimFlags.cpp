#include "game/characters/AnimFlags.h"

#include "game/shell/ServiceLog.h"

void AnimFlags_Init() { ServiceLog_Record("AnimFlags_Init", 0); }
void AnimFlags_Restart() { ServiceLog_Record("AnimFlags_Restart", 0); }
void AnimFlags_Reset() { ServiceLog_Record("AnimFlags_Reset", 0); }
