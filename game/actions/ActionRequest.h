// The footballers' action requests: the conditions that decide whether a
// request code fits a man's situation, the per-frame validation of pending
// codes, the buffered human requests that are posted again when they fit,
// and the button requesters that turn logical buttons into codes.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct BallState;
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

// Match-module init: the request state cleared, the buffered table enabled.
void ActionRequest_Init();
void ActionRequest_Reset();
void ActionRequest_BufferReset();
// Per frame, first in the logic step: one frame's milliseconds added to the
// hold time of every active man's action block.
void ActionRequest_Update();
// Per frame: the buffered records of every pad slot of both teams retried.
void ActionRequest_UpdateBuffered();
// Retries the record of the team's pad slot n for its active man.
void ActionRequest_RetryBuffered(int team, int n);
// Per frame, first step of the action update: every pending request and
// action code 0..94 of the active men is converted, kept or dropped by the
// man's situation.
void ActionRequest_ValidateAll();
// Fills the request module's situation record for the man (before the
// buttons of his pad are dispatched).
void ActionRequest_BuildSituation(Footballer *f);
SituationRecord *ActionRequest_GetSituation();
// The human control's pending turn request, cleared when the man holding
// the ball starts a new animation while the possession switch is on; the
// receive-turn switch lets a receiving man turn by his own rule. Both
// switches are off at start.
void ActionRequest_SetTurnRequest(int pending);
int ActionRequest_HasTurnRequest();
void ActionRequest_ClearTurnRequest();
void ActionRequest_SetReceiveTurnSwitch(int on);
int ActionRequest_GetReceiveTurnSwitch();
void ActionRequest_SetPossessionSwitch(int on);
int ActionRequest_GetPossessionSwitch();
// 1 when a human drives the man.
int ActionRequest_IsHumanControlled(const Footballer *f);

// Logical buttons 4..13 of a pad (source 0 controller, 2 virtual pad): each
// event asks the button's requester and posts its code as a button request.
// 1 (pressed) or the code when something was posted.
int ActionRequest_DispatchPressed(int source, int button, BallState *ball, Footballer *f);
int ActionRequest_DispatchDown(int source, int button, BallState *ball, Footballer *f);
int ActionRequest_DispatchReleased(int source, int button, BallState *ball, Footballer *f);
// The set-piece pad's events while a set piece is in progress: the latch
// cleared on a press, nothing during the restart delay, buttons 4..7 to the
// taker's handlers, 8 toggles the career focus, 13 switches a corner or free
// kick.
void ActionRequest_DispatchSetPiecePressed(int button, Footballer *f);
void ActionRequest_DispatchSetPieceDown(int button, Footballer *f);
void ActionRequest_DispatchSetPieceReleased(int button, Footballer *f);
void ActionRequest_SetPieceSticks(Footballer *taker, const Vector4 *stick, const Vector4 *stick2);
// 1 when the career player is on the pitch, his focus mode is 1 and logical
// button 15 is held.
int ActionRequest_IsCareerFocusHeld();
void ActionRequest_OnDoublePress();
void ActionRequest_OnTriplePress();
// The stick: the movement code posted as an action every frame, and the
// block's stick, direction and vectors updated. Returns the code posted.
int ActionRequest_DispatchMove(int source, BallState *ball, Footballer *f, const Vector4 *stick, const Vector4 *a,
                               const Vector4 *b, const Vector4 *c, int runKind);

// Per-button state (20 logical buttons).
void ActionRequest_SetButtonDown(int button);
void ActionRequest_ClearButtonDown(int button);
void ActionRequest_ClearButtonsDown();
int ActionRequest_IsButtonDown(int button);
void ActionRequest_SetHoldTime(int button, float ms);
// The button's hold time in ms (0 for a button out of range).
float ActionRequest_GetHoldTime(int button);
void ActionRequest_ClearHoldTimes();
int ActionRequest_IsLatched(int button);
void ActionRequest_SetLatch(int button, int on);
// Index 0: the pass hold word; 1: the auto-pass countdown.
int32_t ActionRequest_GetModuleWord(int index);
// The sound of the career player's last call for the ball (90 before any).
int ActionRequest_GetLastCallSound();
void ActionRequest_SetModuleWord(int index, int32_t value);
// Call-for-ball flags per team and pad slot, cleared every frame.
void ActionRequest_SetCallLock(int team, int padSlot);
int ActionRequest_GetCallLock(int team, int padSlot);
void ActionRequest_ClearCallLocks();
// The keeper-mode request a computer man's button 4 leaves for the team, 0 for none.
enum KeeperModeRequest : int32_t {
    KEEPERMODE_REQUEST_HELD = 1,
    KEEPERMODE_REQUEST_RELEASED = 2,
};
void ActionRequest_SetKeeperModeRequest(int team, int value);
int ActionRequest_GetKeeperModeRequest(int team);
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
// The movement class of a code, read by the run and turn choices.
int ActionRequest_MoveClassOf(int code);

