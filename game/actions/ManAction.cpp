#include "game/actions/ManAction.h"

#include "game/actions/ActionAttr.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"

#include <cstring>

namespace {

struct ManActionBlock {
    int32_t requestPending;
    int32_t fromButton;
    int32_t actionPending;
    int32_t requestCode;
    int32_t actionCode;
    int32_t previousActionCode;
    Vector4 direction;
    Vector4 vectorA, vectorB, vectorC;
    float holdTime;
    Vector4 stick;
    Vector4 previousStick;
    int32_t paramsPresent;
    ActionParamBlock params;
};

ManActionBlock s_blocks[2][11];
const Vector4 kZero = {0, 0, 0, 0};
const Vector4 kUnitW = {0, 0, 0, 1};

ManActionBlock *BlockOf(const Footballer *f)
{
    if (!f) return nullptr;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return nullptr;
    return &s_blocks[team][slot];
}

void Drop(int32_t *pending, int32_t code)
{
    if (!*pending) return;
    const int row = ActionAttr_GetRow(code);
    if (row < 0) return;
    *pending = ActionAttr_IsOneShot(row) ? 0 : 1;
}

void Check(ActionStartCheck *out, Footballer *f, int pending, int32_t code)
{
    out->allowed = 0;
    out->decision = 2;
    if (!pending) return;
    out->decision = AnimFlags_GetTransitionClass(Footballer_GetMan(f), ActionAttr_GetStartRule(ActionAttr_GetRow(code)));
    out->allowed = out->decision != 2;
}

} // namespace

void ManAction_PostRequest(Footballer *f, int32_t code)
{
    ManActionBlock *b = BlockOf(f);
    if (!b || code == ACTION_NONE) return;
    b->requestCode = code;
    b->requestPending = 1;
    b->fromButton = 0;
}

int32_t ManAction_PostButtonRequest(Footballer *f, int32_t code)
{
    ManActionBlock *b = BlockOf(f);
    if (!b || code == ACTION_NONE) return code;
    b->requestCode = code;
    b->requestPending = 1;
    b->fromButton = 1;
    return code;
}

void ManAction_PostAction(Footballer *f, int32_t code)
{
    ManActionBlock *b = BlockOf(f);
    if (!b) return;
    b->previousActionCode = b->actionCode;
    b->actionCode = code;
    b->actionPending = 1;
}

void ManAction_ClearPending(Footballer *f)
{
    if (ManActionBlock *b = BlockOf(f)) b->requestPending = b->fromButton = b->actionPending = 0;
}

void ManAction_SetRequestPending(Footballer *f, int32_t value)
{
    if (ManActionBlock *b = BlockOf(f)) {
        b->requestPending = value;
        b->fromButton = 0;
    }
}

void ManAction_SetActionPending(Footballer *f, int32_t value)
{
    if (ManActionBlock *b = BlockOf(f)) b->actionPending = value;
}

int ManAction_IsRequestPending(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->requestPending : 0;
}
int ManAction_IsActionPending(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->actionPending : 0;
}
int32_t ManAction_GetRequestCode(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->requestCode : 0;
}
int32_t ManAction_GetActionCode(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->actionCode : 0;
}
int32_t ManAction_GetPreviousCode(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->previousActionCode : 0;
}
int32_t ManAction_GetRequestWord(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->fromButton : 0;
}
int ManAction_IsCrossRequested(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b && b->requestPending && b->requestCode >= ACTION_CROSS && b->requestCode <= ACTION_CROSS_VARIANT_RELEASE;
}

void ManAction_SetDirection(Footballer *f, const Vector4 *v)
{
    ManActionBlock *b = BlockOf(f);
    if (b && v) b->direction = *v;
}
const Vector4 *ManAction_GetDirection(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? &b->direction : &kZero;
}

void ManAction_SetStick(Footballer *f, const Vector4 *v)
{
    ManActionBlock *b = BlockOf(f);
    if (b && v) b->stick = *v;
}
const Vector4 *ManAction_GetStick(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? &b->stick : &kZero;
}

void ManAction_SetPrevStick(Footballer *f, const Vector4 *v)
{
    ManActionBlock *b = BlockOf(f);
    if (b && v) b->previousStick = *v;
}
const Vector4 *ManAction_GetPrevStick(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? &b->previousStick : &kZero;
}

void ManAction_SetVectorA(Footballer *f, const Vector4 *v)
{
    ManActionBlock *b = BlockOf(f);
    if (b && v) b->vectorA = *v;
}
const Vector4 *ManAction_GetVectorA(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? &b->vectorA : &kZero;
}

void ManAction_SetVectorB(Footballer *f, const Vector4 *v)
{
    ManActionBlock *b = BlockOf(f);
    if (b && v) b->vectorB = *v;
}
const Vector4 *ManAction_GetVectorB(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? &b->vectorB : &kZero;
}

void ManAction_SetVectorC(Footballer *f, const Vector4 *v)
{
    ManActionBlock *b = BlockOf(f);
    if (b && v) b->vectorC = *v;
}
const Vector4 *ManAction_GetVectorC(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? &b->vectorC : &kZero;
}


void ManAction_SetHoldTime(Footballer *f, float ms)
{
    if (ManActionBlock *b = BlockOf(f)) b->holdTime = ms;
}
float ManAction_GetHoldTime(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->holdTime : 0.0f;
}

void ManAction_SetParams(Footballer *f, const ActionParamBlock *params, int present)
{
    ManActionBlock *b = BlockOf(f);
    if (!b) return;
    b->paramsPresent = present;
    if (present && params) b->params = *params;
}

int ManAction_HasParams(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->paramsPresent : 0;
}

ActionPlan *ManAction_TakeParams(ActionPlan *plan, Footballer *f)
{
    ManActionBlock *b = BlockOf(f);
    if (!plan || !b || !b->paramsPresent) return nullptr;
    plan->flags |= ACTIONPLAN_PARAMS;
    plan->params = b->params;
    b->paramsPresent = 0;
    return plan;
}

void ManAction_DropOneShotRequest(Footballer *f)
{
    if (ManActionBlock *b = BlockOf(f)) Drop(&b->requestPending, b->requestCode);
}

void ManAction_DropOneShotAction(Footballer *f)
{
    if (ManActionBlock *b = BlockOf(f)) Drop(&b->actionPending, b->actionCode);
}

void ManAction_FrameReset(Footballer *f)
{
    ManActionBlock *b = BlockOf(f);
    if (!b) return;
    ManAction_DropOneShotRequest(f);
    ManAction_DropOneShotAction(f);
    b->direction = b->vectorA = b->vectorB = b->vectorC = kUnitW;
    b->paramsPresent = 0;
}

void ManAction_ResetAll()
{
    for (auto &team : s_blocks)
        for (ManActionBlock &b : team) {
            b.requestPending = b.actionPending = b.fromButton = 0;
            b.holdTime = 0.0f;
            b.paramsPresent = 0;
            b.previousStick = kUnitW;
        }
}

void ManAction_Init()
{
    for (auto &team : s_blocks)
        for (ManActionBlock &b : team) std::memset(&b, 0, sizeof b);
    ManAction_ResetAll();
}

void ManAction_CheckRequest(ActionStartCheck *out, Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    Check(out, f, b ? b->requestPending : 0, b ? b->requestCode : 0);
}

void ManAction_CheckAction(ActionStartCheck *out, Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    Check(out, f, b ? b->actionPending : 0, b ? b->actionCode : 0);
}
