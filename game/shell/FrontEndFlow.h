// The shell's side of the way between the menus and a match: whether the
// front-end flow is active, the screen it resumes on and whether leaving
// the match was asked for.
#pragma once
#include <cstdint>

struct FrontEndFlowRecord {
    int32_t active;
    int32_t screenCode;
    int32_t leaveRequested;
};

// Start values: flow active, screen code 15, no leave request.
void FrontEndFlow_Reset();
const FrontEndFlowRecord *FrontEndFlow_Get();
// Posts leave (1) on event queue 1 and sets the leave-requested flag.
void FrontEndFlow_RequestLeaveMatch();
int FrontEndFlow_IsLeaveRequested();
// Back to the front end after a match: render state 8, front-end track 1
// when no music plays, render state 10; the leave request is cleared.
void FrontEndFlow_ReturnToFrontEnd();
