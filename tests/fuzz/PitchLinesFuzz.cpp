// The pitch markings' files ("environ\pitch\Lines*.b64") against arbitrary
// bytes: loaded for the day's conditions and for stadium 13 (its own model
// entry), drawn, and freed, which must give back every texture, mesh and
// arena byte the load took. Seeded from the build's default day file.
#include "game/world/environment/PitchLines.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

#include <cstring>
#include <string>

namespace {

// The day file the default conditions read, as a path in the data folder.
std::string DayFile()
{
    std::string path = PitchLines_GetFileName(0, 0, 21);
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    for (int stadium : {21, 13}) {
        if (strcmp(PitchLines_GetFileName(0, 0, stadium), PitchLines_GetFileName(0, 0, 21)) != 0) continue;
        const int result = PitchLines_Load(0, 0, stadium);
        if (result == PITCHLINES_NO_FILE && (PitchLines_HasModel() || PitchLines_GetTextureCount() != 0)) abort();
        PitchLines_Render();
        PitchLines_Free();
        DataFileFuzz_CheckBalance(before);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20, [] { return std::vector<DataFileFuzzFile>{{DayFile(), 256, 509}}; },
        [] {
            if (PitchLines_Load(0, 0, 21) != PITCHLINES_OK || !PitchLines_HasModel()) abort();
            PitchLines_Free();
        },
        Run);
}
