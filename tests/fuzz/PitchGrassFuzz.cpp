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

void Restore(int which)
{
    const std::vector<uint8_t> original = DataFileFuzz_Seed(kFiles[which]);
    DataFileFuzz_Put(kFiles[which], original.data(), original.size());
}

void Run(int which, const uint8_t *data, size_t size)
{
    DataFileFuzz_Put(kFiles[which], data, size);
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    for (int timeOfDay = 0; timeOfDay < 2; ++timeOfDay) {
        Pitch2_Init(0, timeOfDay, 21);
        for (int minute : {0, 45, 90}) Pitch2_Update(minute);
        for (int layer = 0; layer < PITCH2_LAYERS; ++layer) Pitch2_RenderLayer(layer);
        Pitch2_DeInit();
        DataFileFuzz_CheckBalance(before);
    }
    Restore(which);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataFileFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        Restore(0);
        Restore(1);
        // The default archives must set the pitch up whole, or the mutations
        // test nothing.
        if (Pitch2_Init(0, 0, 21) != PITCH2_OK) abort();
        Pitch2_DeInit();
        for (int which = 0; which < 2; ++which)
            DataFileFuzz_Mutations(DataFileFuzz_Seed(kFiles[which]), 128, which == 0 ? 4093 : 509,
                                   [which](const uint8_t *d, size_t n) { Run(which, d, n); });
    }
    if (size == 0 || size > (1u << 20)) return 0;
    Run(data[0] & 1, data + 1, size - 1);
    return 0;
}
