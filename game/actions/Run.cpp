#include "game/actions/Run.h"

#include <cmath>

#include "game/actions/ActionPlan.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimFlags.h"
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
void Run_Reset() {}

namespace {
constexpr int kLooseTouchTicks = 25;
int s_looseMark[2];
int s_looseTimer[2];
bool ValidTeam(int team) { return team == 0 || team == 1; }
} // namespace

void Run_ResetLooseTouchTimers()
{
    for (int t = 0; t < 2; t++) s_looseMark[t] = s_looseTimer[t] = 0;
}

void Run_UpdateLooseTouchTimers()
{
    for (int t = 0; t < 2; t++) {
        if (s_looseMark[t]) s_looseTimer[t] = kLooseTouchTicks;
        else if (s_looseTimer[t] > 0) s_looseTimer[t]--;
        s_looseMark[t] = 0;
    }
}

void Run_MarkLooseTouch(int team)
{
    if (ValidTeam(team)) s_looseMark[team] = 1;
}

int Run_IsLooseTouchActive(int team) { return ValidTeam(team) && s_looseTimer[team] > 0; }

void Run_ClearLooseTouch(int team)
{
    if (ValidTeam(team)) s_looseMark[team] = s_looseTimer[team] = 0;
}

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

// Least form until running and dribbling are built: a walk step facing the
// block's direction; nothing for a zero direction.
int Run_HandleMove(ActionPlan *, BallState *, Footballer *f, int, int)
{
    constexpr int kWalkMove = 371;
    if (!f) return ACTION_NO_ANIM;
    const Vector4 *v = ManAction_GetDirection(f);
    if (v->x == 0.0f && v->z == 0.0f) return ACTION_NO_ANIM;
    const AnimMoveRow *row = AnimFlags_GetMoveRow(kWalkMove);
    if (!row || row->animId < 0) return ACTION_NO_ANIM;
    Footballer_SetHeading(f, std::atan2(v->z, v->x));
    return row->animId;
}
int Run_ExecSprintTurn(ActionPlan *, BallState *, Footballer *) { return 1452; }
int Run_ReceiveTrap(ActionPlan *, BallState *, Footballer *) { return 1452; }

int Run_FinishThenPlay(ActionPlan *, Footballer *) { return 1452; }
int Run_PlayStepAnim(ActionPlan *, Footballer *) { return 1452; }
int Run_TurnTowards(ActionPlan *, const Vector4 *, Footballer *) { return 1452; }
int Run_FaceAndIdle(ActionChain *, const Vector4 *, Footballer *) { return 1452; }
int Run_ChooseSettleAnim(ActionPlan *, const Vector4 *, Footballer *, int) { return 1452; }
int Run_PlayFootedAnim(ActionPlan *, Footballer *) { return 1452; }

int Run_IsStepForced(const Footballer *) { return 0; }
float Run_GetTouchPace(const Footballer *) { return 1.0f; }
