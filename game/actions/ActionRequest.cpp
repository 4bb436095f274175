#include "game/actions/ActionRequest.h"

#include "game/actions/Situation.h"
#include "game/actions/ManAction.h"
#include "game/control/ActiveMan.h"
#include "game/match/Footballer.h"
#include "game/control/PowerBar.h"

#include <cstring>

void ActionRequest_Init() { ActionRequest_BufferInit(); }
void ActionRequest_Reset() {}
void ActionRequest_Update() {}
void ActionRequest_UpdateBuffered() {}

void ActionRequest_BeginFrame() {}

int ActionRequest_MoveClassOf(int code)
{
    switch (code) {
    case 68: case 79: case 80: case 105: case 106: case 107: case 108:
    case 109: case 122: case 124: case 125: case 129: case 132:
        return 5;
    case 71: case 72: case 85: case 86: case 130:
        return 3;
    case 81: case 110:
        return 0;
    case 97:
        return 6;
    case 111: case 112:
        return 2;
    default:
        return 4;
    }
}

int ActionRequest_TeamHasHumanMan(int team)
{
    for (int m = 0; m < 11; m++)
        if (ActiveMan_IsHumanControlled(team, m)) return 1;
    return 0;
}

namespace {

struct CodeRange {
    int first, last, conditionClass;
};

const CodeRange kClasses[] = {
    {1, 2, 0}, {6, 7, 0}, {41, 41, 0}, {45, 47, 0}, {50, 50, 0}, {52, 52, 1}, {53, 53, 2}, {54, 54, 3},
    {65, 72, 4}, {133, 133, 4}, {89, 91, 5}, {3, 3, 6}, {4, 5, 7}, {34, 35, 8}, {36, 37, 9}, {38, 40, 10},
    {8, 8, 11}, {10, 10, 11}, {12, 13, 11}, {15, 15, 11}, {17, 17, 11}, {19, 19, 11}, {21, 21, 11},
    {23, 23, 11}, {25, 33, 11}, {60, 60, 12}, {61, 61, 13}, {57, 57, 14}, {73, 86, 15}, {87, 88, 16},
    {58, 58, 17},
};

// Normal and first-time forms; the first matching row wins, so the repeated
// row never answers.
const int kPairs[17][2] = {
    {1, 41}, {8, 33}, {3, 42}, {6, 45}, {7, 46}, {13, 25}, {12, 26}, {10, 27}, {15, 28},
    {17, 29}, {19, 30}, {21, 31}, {23, 32}, {50, 47}, {8, 33}, {4, 43}, {5, 44},
};

const int kPlayOptionCodes[18] = {1, 8, 15, 17, 19, 21, 23, 6, 7, 91, 89, 90, 13, 12, 10, 3, 50, 1};

bool Live(const SituationRecord &s) { return s.canAct && s.inPlay; }
bool Involved(const SituationRecord &s) { return s.hasBall || s.contactExists || s.inBrainState; }
bool KeeperHeld(const SituationRecord &s) { return s.isKeeper && !s.keeperBusy; }
bool Engaged(const SituationRecord &s) { return s.inBrainState && (s.brain1 || s.brainEngaged || s.possession == 2); }
bool Chase(const SituationRecord &s) { return s.brain2048 && s.inZone6; }

} // namespace

int ActionRequest_GetConditionClass(int code)
{
    for (const CodeRange &r : kClasses)
        if (code >= r.first && code <= r.last) return r.conditionClass;
    return kActionConditionNever;
}

int ActionRequest_CheckCondition(const SituationRecord *sp, int conditionClass)
{
    if (!sp) return 0;
    const SituationRecord &s = *sp;
    bool met = false;
    switch (conditionClass) {
    case 0:
    case 9:
        met = Involved(s) && !s.ballHigh && !s.barBusy && Live(s) && !s.edgeTest;
        break;
    case 1:
        met = s.holderExists && !s.brainEngaged && s.possession == 3 && s.requestBlock && !s.inChallenge && !KeeperHeld(s);
        break;
    case 2:
        met = !s.hasBall && !s.contactExists && !Engaged(s) && !Chase(s) && !s.ballHigh && s.withinChallengeReach &&
              !s.canPlayBall && !s.inChallenge && s.inPlay && !KeeperHeld(s);
        break;
    case 3:
        met = s.slideChance && !s.canPlayBall && !s.inChallenge && !s.slideBlocked && s.inPlay && !KeeperHeld(s);
        break;
    case 4:
        met = s.possession != 2 && !s.hasBall && !s.contactExists &&
              !(s.inBrainState && !(s.possession == 3 && s.passInFlight && s.passKind == 0)) && Live(s);
        break;
    case 5:
        met = s.ballHigh && !s.barBusy && Live(s);
        break;
    case 6:
        met = !s.brainEngaged && !s.ballHigh && !s.barBusy && s.touchMode == 0 && (s.controlsBall || s.brain1 || s.brain2048) &&
              Live(s);
        break;
    case 7:
        met = s.touchMode == 1 && !s.barBusy && s.possession == 2 && Live(s);
        break;
    case 8:
        met = (s.hasBall || s.contactExists || Engaged(s) || Chase(s)) && !s.ballHigh && !s.barBusy && Live(s) && !s.edgeTest;
        break;
    case 10:
        met = s.barCharging && Involved(s) && Live(s);
        break;
    case 11:
        met = (s.barCharging || s.barReleased || s.barState6) && Involved(s) && Live(s);
        break;
    case 12:
        met = s.ballNotOurs && !s.isKeeper && !s.ballInAttackHalf && !s.keeperProp51 && !s.keeperProp21 && !s.keeperProp62 &&
              s.inPlay;
        break;
    case 13:
        met = s.keeperMode;
        break;
    case 14:
        met = s.ballNotOurs || s.mateHolds;
        break;
    case 15:
    case 16:
        met = true;
        break;
    case 17:
        met = s.brain1;
        break;
    default:
        break;
    }
    return met ? 1 : 0;
}

int ActionRequest_CodeFits(const SituationRecord *s, int code)
{
    return ActionRequest_CheckCondition(s, ActionRequest_GetConditionClass(code));
}

int ActionRequest_IsControlling(const SituationRecord *s)
{
    if (!s) return 0;
    return (!s->hasBall && !s->isContactMan) || (s->hasBall && !s->playingBall && (s->brain32 || s->touchFlag)) ? 1 : 0;
}

int ActionRequest_MapPair(int direction, int code, int *partner)
{
    int from = direction ? 0 : 1;
    for (const auto &row : kPairs)
        if (row[from] == code) {
            if (partner) *partner = row[1 - from];
            return 1;
        }
    return 0;
}

int ActionRequest_CodeOfPlayOption(int option) { return option >= 0 && option < 18 ? kPlayOptionCodes[option] : 0; }

int ActionRequest_SwapFallback(int code, int high)
{
    if (high) {
        switch (code) {
        case 1: case 6: case 89: return 89;
        case 7: case 33: case 90: return 90;
        case 28: return 91;
        default: return 0;
        }
    }
    switch (code) {
    case 1: case 89: return 1;
    case 6: return 6;
    case 7: return 7;
    case 90: return 33;
    case 91: return 28;
    default: return 0;
    }
}

namespace {

constexpr int kPadSlots = 4;

int s_bufferEnabled;
BufferedRequest s_buffered[2][kPadSlots];

// The record of the man's pad slot when it holds him; null otherwise.
BufferedRequest *RecordOf(int team, int slot)
{
    if (team < 0 || team > 1) return nullptr;
    int pad = ActiveMan_GetSlotOfMan(team, slot);
    if (pad < 0 || pad >= kPadSlots) return nullptr;
    BufferedRequest &r = s_buffered[team][pad];
    return r.team == team && r.slot == slot ? &r : nullptr;
}

} // namespace

void ActionRequest_BufferInit()
{
    std::memset(s_buffered, 0, sizeof(s_buffered));
    s_bufferEnabled = 1;
}

void ActionRequest_BufferReset() { s_bufferEnabled = 0; }

int ActionRequest_HasBuffered()
{
    if (!s_bufferEnabled) return 0;
    for (const auto &team : s_buffered)
        for (const BufferedRequest &r : team)
            if (r.state != 0) return 1;
    return 0;
}

void ActionRequest_StoreBuffered(int team, int slot, int padSlot, int code)
{
    if (team < 0 || team > 1 || padSlot < 0 || padSlot >= kPadSlots) return;
    s_buffered[team][padSlot] = BufferedRequest{team, slot, 1, code, PowerBar_GetPower(team)};
}

void ActionRequest_ArmCode(int code, int team, int slot)
{
    BufferedRequest *r = RecordOf(team, slot);
    if (r && r->code == code) r->state = 2;
}

void ActionRequest_ArmBuffered(int playOption, int team, int slot)
{
    ActionRequest_ArmCode(ActionRequest_CodeOfPlayOption(playOption), team, slot);
}

void ActionRequest_OnExecuted(int code, int team, int slot)
{
    BufferedRequest *r = RecordOf(team, slot);
    if (r && r->code == code) r->state = 0;
}

const BufferedRequest *ActionRequest_GetBuffered(int team, int padSlot)
{
    if (team < 0 || team > 1 || padSlot < 0 || padSlot >= kPadSlots) return nullptr;
    return &s_buffered[team][padSlot];
}

int ActionRequest_PostCharged(Footballer *f, const SituationRecord *s, const BufferedRequest *r, int conditionClass, int code)
{
    if (!f || !s || !r) return 0;
    int button = 7, chargeClass = 9, variant = 0;
    switch (code) {
    case 8: case 10: case 12: case 21: case 26: case 27: case 33:
        button = 5;
        chargeClass = 8;
        break;
    case 13: case 23: case 25:
        button = 5;
        chargeClass = 8;
        variant = 1;
        break;
    case 17: case 29:
        variant = 1;
        break;
    default:
        break;
    }
    if (!ActionRequest_CheckCondition(s, chargeClass)) return 0;
    int team = Footballer_GetTeam(f);
    PowerBar_Reset(team);
    PowerBar_Press(team, button, f);
    PowerBar_SetKickVariant(team, variant);
    PowerBar_SetPower(team, r->power == 0.0f ? 0.5f : r->power);
    SituationRecord charged = *s;
    charged.barCharging = 1;
    charged.barBusy = 1;
    if (!ActionRequest_CheckCondition(&charged, conditionClass)) return 0;
    ManAction_PostRequest(f, code);
    return 1;
}

int ActionRequest_ConvertCode(const SituationRecord *s, int code, int team, int slot)
{
    int partner = 0;
    if (ActionRequest_MapPair(ActionRequest_IsControlling(s) ? 1 : 0, code, &partner)) return partner;
    int cls = ActionRequest_GetConditionClass(code);
    if (cls == 0 || cls == 5) {
        int normal = code;
        ActionRequest_MapPair(0, code, &normal);
        ActionRequest_ArmCode(normal, team, slot);
    }
    return code;
}

// ---- button state and dispatchers -------------------------------------------

namespace {
constexpr int kButtons = 20;
int s_buttonDown[kButtons];
float s_holdTime[kButtons];
int s_latch[kButtons];
bool ButtonOk(int b) { return b >= 0 && b < kButtons; }
} // namespace

void ActionRequest_SetButtonDown(int button)
{
    if (ButtonOk(button)) s_buttonDown[button] = 1;
}

void ActionRequest_ClearButtonDown(int button)
{
    if (ButtonOk(button)) s_buttonDown[button] = 0;
}

void ActionRequest_ClearButtonsDown()
{
    for (int &d : s_buttonDown) d = 0;
}

int ActionRequest_IsButtonDown(int button) { return ButtonOk(button) ? s_buttonDown[button] : 0; }

void ActionRequest_SetHoldTime(int button, float ms)
{
    if (ButtonOk(button)) s_holdTime[button] = ms;
}

float ActionRequest_GetHoldTime(int button) { return ButtonOk(button) ? s_holdTime[button] : 0.0f; }
int ActionRequest_IsLatched(int button) { return ButtonOk(button) ? s_latch[button] : 0; }

void ActionRequest_SetLatch(int button, int on)
{
    if (ButtonOk(button)) s_latch[button] = on ? 1 : 0;
}

void ActionRequest_BuildSituation(Footballer *) {}

int ActionRequest_DispatchPressed(int, int button, BallState *, Footballer *)
{
    ActionRequest_SetLatch(button, 0);
    return 0;
}

int ActionRequest_DispatchDown(int, int, BallState *, Footballer *) { return 0; }
int ActionRequest_DispatchReleased(int, int, BallState *, Footballer *) { return 0; }
void ActionRequest_DispatchSetPiecePressed(int button, Footballer *) { ActionRequest_SetLatch(button, 0); }
void ActionRequest_DispatchSetPieceDown(int, Footballer *) {}
void ActionRequest_DispatchSetPieceReleased(int, Footballer *) {}

void ActionRequest_SetPieceSticks(Footballer *taker, const Vector4 *stick, const Vector4 *)
{
    if (taker && stick) ManAction_SetStick(taker, stick);
}

void ActionRequest_OnDoublePress() {}
void ActionRequest_OnTriplePress() {}

int ActionRequest_DispatchMove(int, BallState *, Footballer *f, const Vector4 *stick, const Vector4 *, const Vector4 *,
                               const Vector4 *, int)
{
    if (!f || !stick) return 0;
    ManAction_SetStick(f, stick);
    ManAction_SetDirection(f, stick);
    return 0;
}
