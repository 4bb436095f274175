// Threads, events, semaphores and critical sections over the C++ standard
// library. Objects are created by these functions and live until destroyed;
// every function accepts the handles it created and nothing else.
#pragma once
#include <cstdint>

struct OsThread;
struct OsEvent;
struct OsSemaphore;
struct OsCriticalSection;

typedef void (*OsThreadFunc)(void *arg);

// Starts `fn(arg)` on a new thread; null when the thread cannot start.
OsThread *OsThread_Create(OsThreadFunc fn, void *arg);
// Waits for the thread to end and frees the handle.
void OsThread_Join(OsThread *thread);

// Events: auto-reset (a wait consumes the signal) or manual-reset.
OsEvent *OsEvent_Create(int manualReset, int initiallySet);
void OsEvent_Destroy(OsEvent *event);
void OsEvent_Set(OsEvent *event);
void OsEvent_Reset(OsEvent *event);
// Waits up to `timeoutMs` (OS_WAIT_INFINITE for ever); 1 when signalled, 0 on timeout.
int OsEvent_Wait(OsEvent *event, uint32_t timeoutMs);

// Counting semaphores.
OsSemaphore *OsSemaphore_Create(int initialCount, int maxCount);
void OsSemaphore_Destroy(OsSemaphore *sem);
// Adds one; 0 when the count is already at its maximum.
int OsSemaphore_Release(OsSemaphore *sem);
// Takes one, waiting up to `timeoutMs`; 1 when taken, 0 on timeout.
int OsSemaphore_Wait(OsSemaphore *sem, uint32_t timeoutMs);

// Recursive locks (a thread may enter a section it already holds).
OsCriticalSection *OsCriticalSection_Create();
void OsCriticalSection_Destroy(OsCriticalSection *cs);
void OsCriticalSection_Enter(OsCriticalSection *cs);
void OsCriticalSection_Leave(OsCriticalSection *cs);

constexpr uint32_t OS_WAIT_INFINITE = 0xFFFFFFFFu;
