#include "game/world/ShaderUtils.h"

#include "game/shell/ServiceLog.h"

void ShaderUtils_Init(int mode) { ServiceLog_Record("ShaderUtils_Init", mode); }
