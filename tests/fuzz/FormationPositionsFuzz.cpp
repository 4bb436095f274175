// The set-piece position table against arbitrary bytes: only an image of
// exactly 172 rows of 11 entries loads, and every entry then lies inside it.
#include "game/data/Formation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint32_t n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)size;
    Formation_FreePositions();
    const int result = Formation_SetPositionImage(data, n);
    if (result != 0) {
        if (Formation_GetPositionEntry(0, 0)) abort();
        return 0;
    }
    if (size != FORMATION_POSITION_BYTES || !Formation_GetPositionEntry(171, 10) || Formation_GetPositionEntry(172, 0))
        abort();
    Formation_FreePositions();
    return 0;
}
