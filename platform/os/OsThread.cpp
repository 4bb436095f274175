/*
 * Runs a plain function on a std::thread behind a heap handle that OsThread_Join frees.
 */
#include "platform/os/OsThread.h"

#include <new>
#include <thread>

struct OsThread {
    std::thread thread;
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
    // Deleting a still joinable std::thread would terminate the program.
    if (thread->thread.joinable()) thread->thread.join();
    delete thread;
}
