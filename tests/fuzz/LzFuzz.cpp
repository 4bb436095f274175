// Decoding arbitrary blocks never writes past the output buffer; and any
// input compresses to a block that decodes back to it.
#include "game/common/Lz.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::vector<uint8_t> out(70000);
    if (size) Lz_Decompress(out.data(), 4096, data, (uint32_t)size);

    std::vector<uint8_t> block(Lz_MaxCompressedSize((uint32_t)size));
    uint32_t n = Lz_Compress(block.data(), data, (uint32_t)size);
    if (n > size + 1) std::abort();
    std::vector<uint8_t> back(size + 1);
    int32_t m = Lz_Decompress(back.data(), (uint32_t)back.size(), block.data(), n);
    if (m != (int32_t)size || (size && std::memcmp(back.data(), data, size) != 0)) std::abort();
    return 0;
}
