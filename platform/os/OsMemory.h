// Memory pages of the process.
#pragma once
#include <cstddef>

// Gives the whole pages inside [address, address + size) back to the system:
// they stop counting as resident and read as zero when next touched. The
// range must be private memory of the caller that holds nothing it still
// needs; the partial pages at either end are kept. Returns the bytes given
// back (0 when the range holds no whole page or the system refused).
size_t OsMemory_Discard(void *address, size_t size);
