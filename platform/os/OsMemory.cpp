/*
 * Shrinks a range to its whole pages before madvise drops them.
 */
#include "platform/os/OsMemory.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

size_t OsMemory_Discard(void *address, size_t size)
{
    static const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    if (!address || !size) return 0;
    // With 4096-byte pages, address 100 and size 9000 give lo 4096, hi 8192.
    uintptr_t lo = ((uintptr_t)address + page - 1) & ~(page - 1);
    uintptr_t hi = ((uintptr_t)address + size) & ~(page - 1);
    if (hi <= lo) return 0;
    return madvise(reinterpret_cast<void *>(lo), hi - lo, MADV_DONTNEED) == 0 ? hi - lo : 0;
}
