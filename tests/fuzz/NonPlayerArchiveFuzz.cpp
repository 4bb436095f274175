// The non-player archive's layout against arbitrary bytes: the layout check,
// then the in-place conversion of its 24 shapes on a copy. Every shape that
// converts lies inside its entry and within the morph buffer's points, even
// where a damaged directory lets entries overlap; the vertex maps of a
// checked image end inside their entries.
#include "Core/file/BigFile.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/Shape.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/character/CharacterWriter.h"

#include <cstring>

namespace {

void Run(const uint8_t *data, size_t size)
{
    const uint32_t n = (uint32_t)size;
    if (NonPlayer_CheckLayout(data, n) != NONPLAYER_LAYOUT_OK) return;
    std::vector<uint8_t> copy(data, data + size);
    for (int k = 0; k < 3; ++k) {
        const int32_t entries = Shape_RemapCount(BigFile_MemGetData(copy.data(), n, 6 + k),
                                                 BigFile_MemGetSize(copy.data(), n, 6 + k));
        if (entries < 0) abort();
    }
    const uint32_t refused = NonPlayer_ConvertShapes(copy.data(), n);
    for (int i = 0; i < 24; ++i) {
        const uint8_t *shape = (const uint8_t *)BigFile_MemGetData(copy.data(), n, 9 + i);
        const uint32_t bytes = BigFile_MemGetSize(copy.data(), n, 9 + i);
        if (refused & (1u << i)) continue;
        const uint32_t points = Shape_GetCount(shape);
        if (points > SHAPE_MAX_POINTS || 16 + 8 * (uint64_t)points > bytes) abort();
    }
}

// Every entry small: one-byte model parts, two-point maps and shapes, and
// empty textures, so each one-byte change runs in a moment.
std::vector<uint8_t> Seed()
{
    std::vector<BigWriterEntry> e(83);
    for (int i = 0; i < 83; ++i) e[(size_t)i].name = "E" + std::to_string(i);
    for (int k = 0; k < 3; ++k) {
        e[(size_t)k].data = "m";
        e[(size_t)(3 + k)].data = "v";
        const std::vector<uint8_t> map = CharWriter_RemapList({0, 1});
        e[(size_t)(6 + k)].data.assign(map.begin(), map.end());
    }
    for (int i = 0; i < 24; ++i) {
        const std::vector<uint8_t> shape = CharWriter_PointShape({{1, 2, 3, 0}, {-0.1f, 0.5f, (float)i, 1}}, i & 1);
        e[(size_t)(9 + i)].data.assign(shape.begin(), shape.end());
    }
    return BigWriter_Build(e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        SceneFuzz_Mutations(Seed(), Run);
    }
    Run(data, size);
    return 0;
}
