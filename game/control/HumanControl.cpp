#include "game/control/HumanControl.h"

#include "game/shell/ServiceLog.h"

void HumanControl_Reset() { ServiceLog_Record("HumanControl_Reset", 0); }
void HumanControl_SlotStep() { ServiceLog_Record("HumanControl_SlotStep", 0); }
void HumanControl_CountDown() { ServiceLog_Record("HumanControl_CountDown", 0); }
void HumanControl_SetRequestSource(int a0) { ServiceLog_Record("HumanControl_SetRequestSource", a0); }
