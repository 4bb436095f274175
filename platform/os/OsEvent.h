// Events over the C++ standard library, created by these functions and
// living until destroyed.
#pragma once
#include "platform/os/OsThread.h"

#include <cstdint>

struct OsEvent;

// Events: auto-reset (a wait consumes the signal) or manual-reset.
OsEvent *OsEvent_Create(int manualReset, int initiallySet);
void OsEvent_Destroy(OsEvent *event);
void OsEvent_Set(OsEvent *event);
void OsEvent_Reset(OsEvent *event);
// Waits up to `timeoutMs` (OS_WAIT_INFINITE for ever); 1 when signalled, 0 on timeout.
int OsEvent_Wait(OsEvent *event, uint32_t timeoutMs);
