/*
 * Builds an event from a flag, a mutex and a condition variable. Set raises the flag and wakes
 * waiters; a successful Wait on an auto-reset event lowers it again while still holding the mutex,
 * so one signal lets one waiter through.
 */
#include "platform/os/OsEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

struct OsEvent {
    std::mutex mutex;
    std::condition_variable cv;
    bool manual = false;
    bool set = false;
};

OsEvent *OsEvent_Create(int manualReset, int initiallySet)
{
    OsEvent *e = new (std::nothrow) OsEvent;
    if (!e) return nullptr;
    e->manual = manualReset != 0;
    e->set = initiallySet != 0;
    return e;
}

void OsEvent_Destroy(OsEvent *event) { delete event; }

void OsEvent_Set(OsEvent *event)
{
    {
        std::lock_guard<std::mutex> lock(event->mutex);
        event->set = true;
    }
    if (event->manual) event->cv.notify_all();
    else event->cv.notify_one();
}

void OsEvent_Reset(OsEvent *event)
{
    std::lock_guard<std::mutex> lock(event->mutex);
    event->set = false;
}

int OsEvent_Wait(OsEvent *event, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(event->mutex);
    // Testing the flag lets a wait on an already set event return at once, and sends a thread
    // woken without a signal back to sleep.
    auto ready = [event] { return event->set; };
    if (timeoutMs == OS_WAIT_INFINITE) event->cv.wait(lock, ready);
    else if (!event->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) return 0;
    if (!event->manual) event->set = false;
    return 1;
}
