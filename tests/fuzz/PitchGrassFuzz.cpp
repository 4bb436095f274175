// The pitch's grass and mowing archives ("environ\pitch\new\grass.big",
// "mow.big") against arbitrary bytes: the first byte picks the archive that
// takes the rest (the other stays the build's default), then the pitch is
// set up by day and by night, worn through a match's minutes, drawn, and
// freed, which must give back every texture, mesh and arena byte the set-up
// took. Seeded from the build's default archives.
#include "game/world/environment/Pitch2.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

const char *const kFiles[2] = {"environ/pitch/new/grass.big", "environ/pitch/new/mow.big"};

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    for (int timeOfDay = 0; timeOfDay < 2; ++timeOfDay) {
        Pitch2_Init(0, timeOfDay, 21);
        for (int minute : {0, 45, 90}) Pitch2_Update(minute);
        for (int layer = 0; layer < PITCH2_LAYERS; ++layer) Pitch2_RenderLayer(layer);
        Pitch2_DeInit();
        DataFileFuzz_CheckBalance(before);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20,
        [] { return std::vector<DataFileFuzzFile>{{kFiles[0], 128, 4093}, {kFiles[1], 128, 509}}; },
        [] {
            if (Pitch2_Init(0, 0, 21) != PITCH2_OK) abort();
            Pitch2_DeInit();
        },
        Run);
}
