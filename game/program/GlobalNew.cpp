#include "game/program/GlobalNew.h"

#include <cstdint>
#include <cstdlib>
#include <link.h>
#include <new>
#include <pthread.h>

#include "Core/system/Heap.h"

namespace {

pthread_t s_mainThread;
volatile int s_mainThreadSet;

// The program's own code. Shared libraries (the GL driver, the C++ run
// time) call operator new too; their blocks must never come from the arena,
// which is given back before their own static objects are destroyed at exit.
uintptr_t s_codeLow;
uintptr_t s_codeHigh;

int FindProgramCode(struct dl_phdr_info *info, size_t, void *)
{
    // The first object listed is the program itself.
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X))
            continue;
        uintptr_t low = info->dlpi_addr + ph.p_vaddr;
        uintptr_t high = low + ph.p_memsz;
        if (!s_codeLow || low < s_codeLow)
            s_codeLow = low;
        if (high > s_codeHigh)
            s_codeHigh = high;
    }
    return 1;
}

bool FromProgramCode(const void *caller)
{
    uintptr_t a = (uintptr_t)caller;
    return a >= s_codeLow && a < s_codeHigh;
}

// The span of every arena block handed out, so that a block deleted after
// the arena is gone is recognised (and not given to the C run time).
uintptr_t s_arenaLow = UINTPTR_MAX;
uintptr_t s_arenaHigh;

bool OnMainThread() { return s_mainThreadSet && pthread_equal(pthread_self(), s_mainThread); }

void *AllocateOrNull(std::size_t size, const void *caller)
{
    if (size == 0)
        size = 1;
    if (OnMainThread() && FromProgramCode(caller) && Heap_IsInitialised() && size <= 0xFFFFFFF0u) {
        void *p = Heap_Alloc((uint32_t)size);
        if (p) {
            uintptr_t a = (uintptr_t)p;
            if (a < s_arenaLow)
                s_arenaLow = a;
            if (a + size > s_arenaHigh)
                s_arenaHigh = a + size;
            return p;
        }
    }
    return std::malloc(size);
}

void *Allocate(std::size_t size, const void *caller)
{
    void *p = AllocateOrNull(size, caller);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void Release(void *p)
{
    if (!p)
        return;
    if (Heap_IsInitialised() && Heap_Contains(p)) {
        // The arena is not locked: only the main thread may give back to it.
        // A block handed to another thread stays in the arena until it goes.
        if (OnMainThread())
            Heap_Free(p);
        return;
    }
    uintptr_t a = (uintptr_t)p;
    if (!Heap_IsInitialised() && a >= s_arenaLow && a < s_arenaHigh)
        return; // an arena block whose arena has already been released
    std::free(p);
}

} // namespace

void GlobalNew_SetMainThread()
{
    s_mainThread = pthread_self();
    dl_iterate_phdr(FindProgramCode, nullptr);
    s_mainThreadSet = 1;
}

void *operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void *operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void operator delete(void *p) noexcept { Release(p); }
void operator delete[](void *p) noexcept { Release(p); }
void operator delete(void *p, std::size_t) noexcept { Release(p); }
void operator delete[](void *p, std::size_t) noexcept { Release(p); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return AllocateOrNull(size, __builtin_return_address(0));
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return AllocateOrNull(size, __builtin_return_address(0));
}
void operator delete(void *p, const std::nothrow_t &) noexcept { Release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Release(p); }
