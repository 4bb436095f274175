/*
 * Hides a heap-allocated std::recursive_mutex behind an opaque pointer; each Enter needs its own
 * Leave on the same thread.
 */
#include "platform/os/OsCriticalSection.h"

#include <mutex>
#include <new>

struct OsCriticalSection {
    std::recursive_mutex mutex;
};

OsCriticalSection *OsCriticalSection_Create() { return new (std::nothrow) OsCriticalSection; }
void OsCriticalSection_Destroy(OsCriticalSection *cs) { delete cs; }
void OsCriticalSection_Enter(OsCriticalSection *cs) { cs->mutex.lock(); }
void OsCriticalSection_Leave(OsCriticalSection *cs) { cs->mutex.unlock(); }
