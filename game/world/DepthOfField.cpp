#include "game/world/DepthOfField.h"

#include "game/shell/ServiceLog.h"

void DepthOfField_Reset() { ServiceLog_Record("DepthOfField_Reset", 0); }
void DepthOfField_Clear() { ServiceLog_Record("DepthOfField_Clear", 0); }

void DepthOfField_Update() { ServiceLog_Record("DepthOfField_Update", 0); }
