#include "platform/os/OsThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

struct OsThread {
    std::thread thread;
};

struct OsEvent {
    std::mutex mutex;
    std::condition_variable cv;
    bool manual = false;
    bool set = false;
};

struct OsSemaphore {
    std::mutex mutex;
    std::condition_variable cv;
    int count = 0;
    int max = 1;
};

struct OsCriticalSection {
    std::recursive_mutex mutex;
};

OsThread *OsThread_Create(OsThreadFunc fn, void *arg)
{
    OsThread *t = new (std::nothrow) OsThread;
    if (!t) return nullptr;
    t->thread = std::thread([fn, arg] { fn(arg); });
    return t;
}

void OsThread_Join(OsThread *thread)
{
    if (!thread) return;
    if (thread->thread.joinable()) thread->thread.join();
    delete thread;
}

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
    auto ready = [event] { return event->set; };
    if (timeoutMs == OS_WAIT_INFINITE) event->cv.wait(lock, ready);
    else if (!event->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) return 0;
    if (!event->manual) event->set = false;
    return 1;
}

OsSemaphore *OsSemaphore_Create(int initialCount, int maxCount)
{
    OsSemaphore *s = new (std::nothrow) OsSemaphore;
    if (!s) return nullptr;
    s->max = maxCount < 1 ? 1 : maxCount;
    s->count = initialCount < 0 ? 0 : (initialCount > s->max ? s->max : initialCount);
    return s;
}

void OsSemaphore_Destroy(OsSemaphore *sem) { delete sem; }

int OsSemaphore_Release(OsSemaphore *sem)
{
    {
        std::lock_guard<std::mutex> lock(sem->mutex);
        if (sem->count >= sem->max) return 0;
        sem->count++;
    }
    sem->cv.notify_one();
    return 1;
}

int OsSemaphore_Wait(OsSemaphore *sem, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(sem->mutex);
    auto ready = [sem] { return sem->count > 0; };
    if (timeoutMs == OS_WAIT_INFINITE) sem->cv.wait(lock, ready);
    else if (!sem->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) return 0;
    sem->count--;
    return 1;
}

OsCriticalSection *OsCriticalSection_Create() { return new (std::nothrow) OsCriticalSection; }
void OsCriticalSection_Destroy(OsCriticalSection *cs) { delete cs; }
void OsCriticalSection_Enter(OsCriticalSection *cs) { cs->mutex.lock(); }
void OsCriticalSection_Leave(OsCriticalSection *cs) { cs->mutex.unlock(); }
