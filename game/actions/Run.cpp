#include "game/actions/Run.h"

#include "game/characters/ManAnim.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"

int Run_IsSpecialRunAnim(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    if (!man) return 0;
    const int a = ManAnim_GetAnimId(man);
    switch (a) {
    case 1300: case 1301: case 1303: case 1304: case 1340: case 1341: return 1;
    default: break;
    }
    return (a >= 1310 && a <= 1313) || (a >= 1320 && a <= 1323) || (a >= 1330 && a <= 1333) ? 1 : 0;
}

int Run_TurnSectorDelta(float angle) { return Angle_SectorDelta(Angle_ToSector(angle, 8), 4); }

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
