// Running and dribbling. A stand-in until the player actions are built: its
// per-match entries do nothing; the hold switch, triggers and counters the
// match tick refreshes are kept.
#pragma once

// Per-match entries called by the match handler.
struct Footballer;

// 1 when the man's current animation is one of the special runs (1300,
// 1301, 1303, 1304, 1310-1313, 1320-1323, 1330-1333, 1340, 1341).
int Run_IsSpecialRunAnim(const Footballer *f);
// The dribble step's touch: whether the step was forced and the pace the
// touch's power is scaled by. The dribble steps are not built yet: no step
// is forced and the pace is 1.
int Run_IsStepForced(const Footballer *f);
float Run_GetTouchPace(const Footballer *f);
// The signed offset (-7 to 8) of the angle's 8-way compass sector from
// straight ahead (sector 4).
int Run_TurnSectorDelta(float angle);
void Run_ResetTurnBudget();
void Run_ClearSprintTurnMode();
void Run_InitStepTables();
void Run_BuildTurnTables();
void Run_ResetLooseTouchTimers();
void Run_Reset();

// The hold switch and its two hold triggers and counters, refreshed by the
// match tick (a counter is 25 after its trigger, then counts down to 0).
int Run_IsHoldSwitchOn();
void Run_SetHoldSwitch(int on);
void Run_RaiseHoldTrigger(int index);
// Returns whether trigger `index` (0 or 1) was raised and clears it.
int Run_TakeHoldTrigger(int index);
int Run_GetHoldCounter(int index);
void Run_SetHoldCounter(int index, int value);

// Per-team loose-touch timers: a team marked during a frame runs for 25
// ticks from the next update; the reset clears marks and timers.
void Run_UpdateLooseTouchTimers();
void Run_MarkLooseTouch(int team);
int Run_IsLooseTouchActive(int team);
void Run_ClearLooseTouch(int team);

struct Footballer;
struct BallState;
struct ActionPlan;
// The run and dribble handlers: fill the plan, return the animation (1452
// none); not built yet: they build nothing.
int Run_HandleMove(ActionPlan *plan, BallState *ball, Footballer *f, int code, int mode);
int Run_ExecSprintTurn(ActionPlan *plan, BallState *ball, Footballer *f);
int Run_ReceiveTrap(ActionPlan *plan, BallState *ball, Footballer *f);

struct ActionChain;
struct Vector4;
// The fixed run handlers; not built yet: they build nothing (1452).
int Run_FinishThenPlay(ActionPlan *plan, Footballer *f);
int Run_PlayStepAnim(ActionPlan *plan, Footballer *f);
int Run_TurnTowards(ActionPlan *plan, const Vector4 *ballPosition, Footballer *f);
int Run_FaceAndIdle(ActionChain *chain, const Vector4 *ballPosition, Footballer *f);
int Run_ChooseSettleAnim(ActionPlan *plan, const Vector4 *ballPosition, Footballer *f, int contextFlag);
int Run_PlayFootedAnim(ActionPlan *plan, Footballer *f);
