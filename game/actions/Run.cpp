#include "game/actions/Run.h"

#include "game/shell/ServiceLog.h"

void Run_InitA() { ServiceLog_Record("Run_InitA", 0); }
void Run_InitB() { ServiceLog_Record("Run_InitB", 0); }
void Run_InitC() { ServiceLog_Record("Run_InitC", 0); }
void Run_InitD() { ServiceLog_Record("Run_InitD", 0); }
void Run_InitE() { ServiceLog_Record("Run_InitE", 0); }
void Run_Reset() { ServiceLog_Record("Run_Reset", 0); }

namespace {
int s_holdSwitch;
int s_holdTrigger[2];
int s_holdCounter[2];
bool ValidHold(int index) { return index >= 0 && index < 2; }
} // namespace

int Run_IsHoldSwitchOn() { return s_holdSwitch; }
void Run_SetHoldSwitch(int on) { s_holdSwitch = on ? 1 : 0; }
void Run_RaiseHoldTrigger(int index)
{
    if (ValidHold(index)) s_holdTrigger[index] = 1;
}
int Run_TakeHoldTrigger(int index)
{
    if (!ValidHold(index)) return 0;
    int raised = s_holdTrigger[index];
    s_holdTrigger[index] = 0;
    return raised;
}
int Run_GetHoldCounter(int index) { return ValidHold(index) ? s_holdCounter[index] : 0; }
void Run_SetHoldCounter(int index, int value)
{
    if (ValidHold(index)) s_holdCounter[index] = value;
}
