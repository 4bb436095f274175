#include "game/actions/Run.h"

void Run_ResetTurnBudget() {}
void Run_ClearSprintTurnMode() {}
void Run_InitStepTables() {}
void Run_BuildTurnTables() {}
void Run_ResetLooseTouchTimers() {}
void Run_Reset() {}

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

int Run_HandleMove(ActionPlan *, BallState *, Footballer *, int, int) { return 1452; }
int Run_ExecSprintTurn(ActionPlan *, BallState *, Footballer *) { return 1452; }
int Run_ReceiveTrap(ActionPlan *, BallState *, Footballer *) { return 1452; }
