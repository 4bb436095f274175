// ddswriter: makes a DDS image from a text picture.
//
//   ddswriter <format> <picture.txt> <out.dds> [levels]
//
// format: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, P8,
// DXT1, DXT3 or DXT5. levels (default 1) levels are written, each half the
// one before. The picture is text: lines "<char>=AARRGGBB" give a colour to a
// character, lines starting with ';' are comments, and every other line is a
// row of pixels (all rows as wide as the first). Without a definition '.' is
// transparent black, '#' opaque black and 'o' opaque white.
#include "tools/common/DdsWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    fprintf(stderr, "usage: ddswriter <format> <picture.txt> <out.dds> [levels]\n");
    return 2;
}

uint32_t FormatByName(const char *name)
{
    static const struct {
        const char *name;
        uint32_t format;
    } kFormats[] = {
        {"A8R8G8B8", 21}, {"X8R8G8B8", 22}, {"R5G6B5", 23}, {"X1R5G5B5", 24}, {"A1R5G5B5", 25},
        {"A4R4G4B4", 26}, {"P8", 41},       {"DXT1", DDSW_DXT1}, {"DXT3", DDSW_DXT3}, {"DXT5", DDSW_DXT5},
    };
    for (auto &f : kFormats)
        if (strcmp(f.name, name) == 0) return f.format;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 5) return Usage();
    uint32_t format = FormatByName(argv[1]);
    if (!format) return Usage();
    uint32_t levels = argc == 5 ? (uint32_t)strtoul(argv[4], nullptr, 10) : 1;
    if (levels < 1 || levels > 7) return Usage();

    FILE *in = fopen(argv[2], "r");
    if (!in) {
        fprintf(stderr, "ddswriter: cannot read %s\n", argv[2]);
        return 1;
    }
    uint32_t colours[256];
    int defined[256] = {};
    colours[uint8_t('.')] = 0x00000000u, defined[uint8_t('.')] = 1;
    colours[uint8_t('#')] = 0xFF000000u, defined[uint8_t('#')] = 1;
    colours[uint8_t('o')] = 0xFFFFFFFFu, defined[uint8_t('o')] = 1;
    std::vector<std::string> rows;
    char line[1024];
    while (fgets(line, sizeof line, in)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (s.empty() || s[0] == ';') continue;
        if (s.size() == 10 && s[1] == '=') {
            unsigned char c = (unsigned char)s[0];
            colours[c] = (uint32_t)strtoul(s.c_str() + 2, nullptr, 16);
            defined[c] = 1;
            continue;
        }
        rows.push_back(s);
    }
    fclose(in);
    if (rows.empty()) {
        fprintf(stderr, "ddswriter: %s holds no picture\n", argv[2]);
        return 1;
    }
    uint32_t w = (uint32_t)rows[0].size(), h = (uint32_t)rows.size();
    std::vector<uint32_t> argb((size_t)w * h);
    for (uint32_t y = 0; y < h; ++y) {
        if (rows[y].size() != w) {
            fprintf(stderr, "ddswriter: row %u is not %u wide\n", y + 1, w);
            return 1;
        }
        for (uint32_t x = 0; x < w; ++x) {
            unsigned char c = (unsigned char)rows[y][x];
            if (!defined[c]) {
                fprintf(stderr, "ddswriter: no colour for '%c'\n", c);
                return 1;
            }
            argb[(size_t)y * w + x] = colours[c];
        }
    }
    std::vector<uint8_t> file = DdsWriter_Write(format, w, h, argb.data(), levels, levels);
    FILE *out = fopen(argv[3], "wb");
    if (!out || fwrite(file.data(), 1, file.size(), out) != file.size()) {
        fprintf(stderr, "ddswriter: cannot write %s\n", argv[3]);
        if (out) fclose(out);
        return 1;
    }
    if (fclose(out) != 0) return 1;
    return 0;
}
