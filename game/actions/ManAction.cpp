#include "game/actions/ManAction.h"

#include "game/shell/ServiceLog.h"

void ManAction_ClearPending(Footballer *) { ServiceLog_Record("ManAction_ClearPending", 0); }

void ManAction_PostRequest(Footballer *, int32_t code)
{
    if (code != 0) ServiceLog_Record("ManAction_PostRequest", code);
}

void ManAction_SetParams(Footballer *, const ActionParamBlock *, int present)
{
    ServiceLog_Record("ManAction_SetParams", present);
}

void ManAction_Init() { ServiceLog_Record("ManAction_Init", 0); }
void ManAction_UpdateDeferred(Footballer *) { ServiceLog_Record("ManAction_UpdateDeferred", 0); }
