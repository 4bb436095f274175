/*
 * Keeps the single flow record and passes the menus' wishes on as a queued request and render
 * states; the leaving itself happens when MatchFlow takes the request.
 */
#include "game/shell/FrontEndFlow.h"

#include "game/data/EventQueue.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/menu/FeMusic.h"
#include "game/shell/StateRender.h"

namespace {
FrontEndFlowRecord s_flow;
}

void FrontEndFlow_Reset() { s_flow = FrontEndFlowRecord{1, 15, 0}; }
const FrontEndFlowRecord *FrontEndFlow_Get() { return &s_flow; }

void FrontEndFlow_RequestLeaveMatch()
{
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_LEAVE_MATCH);
    // Stays set until FrontEndFlow_ReturnToFrontEnd or a reset clears it.
    s_flow.leaveRequested = 1;
}

int FrontEndFlow_IsLeaveRequested() { return s_flow.leaveRequested; }

void FrontEndFlow_ReturnToFrontEnd()
{
    StateRender_SetState(STATERENDER_REFRESH_PALETTES, nullptr);
    if (!FeMusic_IsPlaying()) FeMusic_Play(1);
    StateRender_SetState(STATERENDER_RETURN_TO_FRONT_END, nullptr);
    s_flow.leaveRequested = 0;
}
