// Semaphores over the C++ standard library, created by these functions and
// living until destroyed.
#pragma once
#include "platform/os/OsThread.h"

#include <cstdint>

struct OsSemaphore;

// Counting semaphores.
OsSemaphore *OsSemaphore_Create(int initialCount, int maxCount);
void OsSemaphore_Destroy(OsSemaphore *sem);
// Adds one; 0 when the count is already at its maximum.
int OsSemaphore_Release(OsSemaphore *sem);
// Takes one, waiting up to `timeoutMs`; 1 when taken, 0 on timeout.
int OsSemaphore_Wait(OsSemaphore *sem, uint32_t timeoutMs);
