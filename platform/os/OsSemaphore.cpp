/*
 * Counting semaphores built from a mutex, a condition variable and a count kept between 0 and max;
 * Wait sleeps until Release raises the count.
 */
#include "platform/os/OsSemaphore.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

struct OsSemaphore {
    std::mutex mutex;
    std::condition_variable cv;
    int count = 0;
    int max = 1;
};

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
    // Signalled after unlocking, so the woken thread does not block on the lock held above.
    sem->cv.notify_one();
    return 1;
}

int OsSemaphore_Wait(OsSemaphore *sem, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(sem->mutex);
    // Checked under the lock before and after each sleep, so an earlier release or a spurious
    // wake-up is handled.
    auto ready = [sem] { return sem->count > 0; };
    if (timeoutMs == OS_WAIT_INFINITE) sem->cv.wait(lock, ready);
    else if (!sem->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) return 0;
    sem->count--;
    return 1;
}
