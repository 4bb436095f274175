// A stored team sheet against arbitrary bytes: a sheet it accepts answers
// formations, counts, takers and role options within their ranges.
#include "game/data/TeamSheet.h"

#include <cstdint>
#include <cstdlib>

namespace {
void Check(bool ok)
{
    if (!ok) abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TeamSheet_Init();
    if (TeamSheet_LoadRaw(1, data, size) != 0) return 0;
    Check(size == TEAMSHEET_BYTES);
    Check(TeamSheet_GetFormation(1) >= 0 && TeamSheet_GetFormation(1) <= 12);
    Check(TeamSheet_GetBaseFormation(1) >= 0 && TeamSheet_GetBaseFormation(1) <= 11);
    Check(TeamSheet_GetEntryCount(1) <= TEAMSHEET_ENTRIES);
    for (int k = 0; k < 5; k++) Check(TeamSheet_GetTaker(1, k) >= 0 && TeamSheet_GetTaker(1, k) < TEAMSHEET_ENTRIES);
    for (int f = 0; f <= 12; f++)
        for (int s = 0; s < 11; s++) Check(TeamSheet_GetSlotRoleOption(1, f, s) <= 4);
    TeamSheet_GetCaptain(1);
    return 0;
}
