// The footballers' action requests. A stand-in until the player actions are
// built: its entries, called by the match handler, do nothing, and no request
// is ever buffered.
#pragma once

#include <cstdint>

struct Footballer;
struct SituationRecord;

// Condition classes: 0 to 17; 18 and above are never met.
constexpr int kActionConditionNever = 18;
// The condition class of a request code.
int ActionRequest_GetConditionClass(int code);
// 1 when the situation meets the class.
int ActionRequest_CheckCondition(const SituationRecord *s, int conditionClass);
// The code's class checked against the situation.
int ActionRequest_CodeFits(const SituationRecord *s, int code);
// 1 when the footballer does not control the ball, so first-time forms apply.
int ActionRequest_IsControlling(const SituationRecord *s);
// Direction 1: normal code to its first-time partner; 0: the reverse. 1 with
// *partner set when found (first matching row), else 0.
int ActionRequest_MapPair(int direction, int code, int *partner);
// The request code of a play option 0..17; 0 outside.
int ActionRequest_CodeOfPlayOption(int option);
// A fallback exchange of a normal code: with `high` the high-ball form, else
// the ground form; 0 when the code has none.
int ActionRequest_SwapFallback(int code, int high);

void ActionRequest_Init();
void ActionRequest_Reset();
void ActionRequest_BufferReset();
void ActionRequest_Update();
void ActionRequest_UpdateBuffered();
// 1 when a buffered request waits to be retried.
int ActionRequest_HasBuffered();

// A human's button request remembered for his pad slot (4 per team) and
// posted again when it fits.
struct BufferedRequest {
    int32_t team;
    int32_t slot;
    int32_t state; // 0 free, 1 stored, 2 armed
    int32_t code;
    float power;   // the team's bar power when stored
};
// Match-module init: table cleared and enabled; reset disables it.
void ActionRequest_BufferInit();
// Writes the pad slot's record: stored, the code and the team's bar power.
void ActionRequest_StoreBuffered(int team, int slot, int padSlot, int code);
// Arm the record of the man's pad slot when it holds him and the code (or the
// code of the play option); a man who is no pad slot's active man has none.
void ActionRequest_ArmCode(int code, int team, int slot);
void ActionRequest_ArmBuffered(int playOption, int team, int slot);
// A charged kick for the code: when the situation allows charging, the team's
// bar restarts with the code's button, kick variant and the record's power
// (0.5 when it has none); when the charged situation then meets the class,
// the code is posted as the man's request. 1 when posted.
int ActionRequest_PostCharged(Footballer *f, const SituationRecord *s, const BufferedRequest *r, int conditionClass, int code);
// A kept code in the man's form: its first-time partner when he does not
// control the ball, its normal partner when he does; a code without a
// partner stays and, for classes 0 and 5, arms the man's buffered record.
int ActionRequest_ConvertCode(const SituationRecord *s, int code, int team, int slot);
// The record of a team's pad slot (0..3); null outside.
const BufferedRequest *ActionRequest_GetBuffered(int team, int padSlot);
// 1 when any of the team's 11 men is human controlled.
int ActionRequest_TeamHasHumanMan(int team);
// Told after every executed code (team and slot of the man).
void ActionRequest_OnExecuted(int code, int team, int slot);
void ActionRequest_BeginFrame();
// The movement class of a code, read by the run and turn choices.
int ActionRequest_MoveClassOf(int code);

// ---- button state and dispatchers -------------------------------------------
// The least form of the button requesters: the per-button tables are kept
// (buttons down, hold times, latches; a press clears its button's latch) and
// the stick's vectors are stored on the man's action block; no button posts a
// request yet.
struct BallState;
struct Vector4;

void ActionRequest_SetButtonDown(int button);
void ActionRequest_ClearButtonDown(int button);
void ActionRequest_ClearButtonsDown();
int ActionRequest_IsButtonDown(int button);
void ActionRequest_SetHoldTime(int button, float ms);
float ActionRequest_GetHoldTime(int button);
int ActionRequest_IsLatched(int button);
void ActionRequest_SetLatch(int button, int on);
void ActionRequest_BuildSituation(Footballer *f);
int ActionRequest_DispatchPressed(int source, int button, BallState *ball, Footballer *f);
int ActionRequest_DispatchDown(int source, int button, BallState *ball, Footballer *f);
int ActionRequest_DispatchReleased(int source, int button, BallState *ball, Footballer *f);
void ActionRequest_DispatchSetPiecePressed(int button, Footballer *f);
void ActionRequest_DispatchSetPieceDown(int button, Footballer *f);
void ActionRequest_DispatchSetPieceReleased(int button, Footballer *f);
void ActionRequest_SetPieceSticks(Footballer *taker, const Vector4 *stick, const Vector4 *stick2);
void ActionRequest_OnDoublePress();
void ActionRequest_OnTriplePress();
int ActionRequest_DispatchMove(int source, BallState *ball, Footballer *f, const Vector4 *stick, const Vector4 *a,
                               const Vector4 *b, const Vector4 *c, int runKind);
