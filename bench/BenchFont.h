// A font description the benchmark programs draw text with: the printable
// characters, 6 x 8 each. Header only, as BenchEngine.h.
#pragma once
#include <cstdint>
#include <vector>

// The font description's bytes.
inline std::vector<uint8_t> BenchFont_Pcf()
{
    const int n = 95;
    std::vector<uint8_t> b(536 + 16 * n, 0);
    auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
    };
    auto put16 = [&b](size_t at, uint16_t v) {
        b[at] = (uint8_t)v;
        b[at + 1] = (uint8_t)(v >> 8);
    };
    put32(0, 0x20464350u);
    put32(4, n);
    put32(8, 8);
    put32(12, 6);
    put32(16, 1);
    put32(20, 2);
    for (int c = 0; c < 256; c++) put16(24 + 2 * c, 0xFFFF);
    for (int i = 0; i < n; i++) {
        put16(24 + 2 * (32 + i), (uint16_t)i);
        put16(536 + 16 * i, (uint16_t)(i % 16 * 8));
        put16(536 + 16 * i + 2, (uint16_t)(i / 16 * 8));
        put16(536 + 16 * i + 4, 6);
        put16(536 + 16 * i + 6, 8);
    }
    return b;
}
