#include "game/ui/Text.h"

#include "game/shell/ServiceLog.h"

void Text_Init() { ServiceLog_Record("Text_Init", 0); }
void Text_DeInit() { ServiceLog_Record("Text_DeInit", 0); }
