// The crowd texture reader against arbitrary bytes: a header entry and a
// data entry (the input's first byte gives the header's length), read,
// counted and made into frames, which must all lie within the data; the
// frames are freed again and the texture pool must be as before.
#include "Core/system/Heap.h"
#include "game/world/environment/Crowd.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/common/BigWriter.h"

#include <cstring>
#include <vector>

namespace {

void Run(const uint8_t *data, size_t size)
{
    if (size == 0) {
        CrowdTextureHeader h;
        if (Crowd_ReadTextureHeader(nullptr, 0, &h) == CROWD_OK) abort();
        return;
    }
    const size_t headerSize = data[0] < size - 1 ? data[0] : size - 1;
    const std::vector<uint8_t> header(data + 1, data + 1 + headerSize);
    const std::vector<uint8_t> texels(data + 1 + headerSize, data + size);
    CrowdTextureHeader h;
    if (Crowd_ReadTextureHeader(header.data(), (uint32_t)header.size(), &h) != CROWD_OK) return;
    const uint32_t usable = Crowd_CountUsableFrames(&h, (uint32_t)texels.size());
    if (usable > (uint32_t)CROWD_MAX_FRAMES || usable > h.frames) abort();
    // Every usable frame lies inside the data.
    if (usable && (uint64_t)h.dataOffset + (uint64_t)(usable - 1) * CROWD_FRAME_STRIDE >= texels.size()) abort();
    const uint32_t textures = Texture_GetPoolStats()->usedCount;
    TextureRecord *made[CROWD_MAX_FRAMES] = {};
    const int count = Crowd_CreateFrames(&h, texels.data(), (uint32_t)texels.size(), made, CROWD_MAX_FRAMES);
    if (count < 0 || (uint32_t)count > usable) abort();
    for (int i = 0; i < count; ++i) Texture_Destroy(made[i]);
    if (Texture_GetPoolStats()->usedCount != textures) abort();
}

// Two 8 x 8 palettised frames, the second one stride further on.
std::vector<uint8_t> Seed()
{
    std::vector<uint8_t> header(56, 0);
    BigWriter_Put32(header, 8, 2);
    memcpy(header.data() + 12, "crowd0_00", 9);
    header[44] = 8, header[46] = 8, header[48] = 1, header[50] = 0;
    BigWriter_Put32(header, 52, 4);
    std::vector<uint8_t> seed(1, (uint8_t)header.size());
    seed.insert(seed.end(), header.begin(), header.end());
    std::vector<uint8_t> texels(4 + CROWD_FRAME_STRIDE + 1024 + 64, 0);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = (uint8_t)(i * 7);
    seed.insert(seed.end(), texels.begin(), texels.end());
    return seed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        std::vector<uint8_t> seed = Seed();
        // The seed itself must give both frames, or the mutations test nothing.
        CrowdTextureHeader h;
        if (Crowd_ReadTextureHeader(seed.data() + 1, 56, &h) != CROWD_OK ||
            Crowd_CountUsableFrames(&h, (uint32_t)(seed.size() - 57)) != 2)
            abort();
        Run(seed.data(), seed.size());
        // The header byte by byte; the data is left to the fuzzer.
        for (size_t i = 0; i < 57; ++i) {
            const uint8_t keep = seed[i];
            for (uint8_t v : {(uint8_t)0x00, (uint8_t)0xFF, (uint8_t)(keep + 1), (uint8_t)(keep + 0x80)}) {
                seed[i] = v;
                Run(seed.data(), seed.size());
            }
            seed[i] = keep;
        }
        for (size_t cut = 0; cut < seed.size(); cut += 997) Run(seed.data(), cut);
    }
    Run(data, size);
    return 0;
}
