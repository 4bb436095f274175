// Threads over the C++ standard library. Objects are created by these
// functions and live until destroyed; every function accepts the handles it
// created and nothing else.
#pragma once
#include <cstdint>

struct OsThread;

typedef void (*OsThreadFunc)(void *arg);

// Starts `fn(arg)` on a new thread; null when the thread cannot start.
OsThread *OsThread_Create(OsThreadFunc fn, void *arg);
// Waits for the thread to end and frees the handle.
void OsThread_Join(OsThread *thread);

// The timeout of a wait without end (events, semaphores).
constexpr uint32_t OS_WAIT_INFINITE = 0xFFFFFFFFu;
