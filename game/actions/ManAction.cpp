#include "game/actions/ManAction.h"

#include "game/match/Footballer.h"

namespace {

struct ManActionBlock {
    int32_t requestPending;
    int32_t fromButton;
    int32_t actionPending;
    int32_t requestCode;
    int32_t actionCode;
    int32_t paramsPresent;
    ActionParamBlock params;
};

ManActionBlock s_blocks[2][11];

ManActionBlock *BlockOf(const Footballer *f)
{
    if (!f) return nullptr;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return nullptr;
    return &s_blocks[team][slot];
}

} // namespace

void ManAction_ClearPending(Footballer *f)
{
    if (ManActionBlock *b = BlockOf(f)) b->requestPending = b->fromButton = b->actionPending = 0;
}

void ManAction_PostRequest(Footballer *f, int32_t code)
{
    ManActionBlock *b = BlockOf(f);
    if (!b || code == 0) return;
    b->requestCode = code;
    b->requestPending = 1;
    b->fromButton = 0;
}

void ManAction_PostAction(Footballer *f, int32_t code)
{
    ManActionBlock *b = BlockOf(f);
    if (!b) return;
    b->actionCode = code;
    b->actionPending = 1;
}

void ManAction_SetParams(Footballer *f, const ActionParamBlock *params, int present)
{
    ManActionBlock *b = BlockOf(f);
    if (!b) return;
    b->paramsPresent = present;
    if (present && params) b->params = *params;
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

int ManAction_HasParams(const Footballer *f)
{
    const ManActionBlock *b = BlockOf(f);
    return b ? b->paramsPresent : 0;
}

void ManAction_Init()
{
    for (auto &team : s_blocks)
        for (ManActionBlock &b : team) b = ManActionBlock{};
}

void ManAction_UpdateDeferred(Footballer *) {}
