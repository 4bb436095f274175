// kitfontgen: the shirt fonts archive "kits\fonts\KitFonts.big".
//
//   kitfontgen <out.big> <names.pcf> <names.dds> <numbers.pcf> <numbers.dds> <narrow.pcf> <narrow.dds>
//
// The inputs are fontgen's renderings (32-bit pictures, white with the
// coverage as alpha). The names fonts go in as they are; the numbers
// picture becomes palettised with an outline, so each kit can colour its
// numbers through the palette. The archive is read back through the
// engine's archive reader: six entries of the written sizes, or the build fails.
#include "Core/file/BigFile.h"
#include "tools/character/KitFontWriter.h"
#include "tools/common/BigWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Get32(const std::vector<uint8_t> &b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

int Fail(const char *what, const char *detail)
{
    fprintf(stderr, "kitfontgen: %s %s\n", what, detail ? detail : "");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 8) {
        fprintf(stderr, "usage: kitfontgen <out.big> <names.pcf> <names.dds> <numbers.pcf> <numbers.dds> "
                        "<narrow.pcf> <narrow.dds>\n");
        return 2;
    }
    std::vector<uint8_t> pcf[3], dds[3];
    for (int k = 0; k < 3; ++k) {
        pcf[k] = ReadFile(argv[2 + 2 * k]);
        dds[k] = ReadFile(argv[3 + 2 * k]);
        if (pcf[k].size() < 536) return Fail("not a font description:", argv[2 + 2 * k]);
        if (dds[k].size() < 128) return Fail("not a picture:", argv[3 + 2 * k]);
    }
    // fontgen writes one level of 32-bit pixels after the 128-byte header.
    const uint32_t height = Get32(dds[1], 12), width = Get32(dds[1], 16);
    if ((uint64_t)width * height * 4 + 128 > dds[1].size()) return Fail("numbers picture too short:", argv[5]);
    std::vector<uint32_t> argb((size_t)width * height);
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = Get32(dds[1], 128 + 4 * i);
    dds[1] = KitFontWriter_PalettiseNumbers(width, height, argb);

    const std::vector<BigWriterEntry> entries = KitFontWriter_Archive(pcf, dds);
    std::string error;
    const std::vector<uint8_t> image = BigWriter_Build(entries, 1, &error);
    if (image.empty()) return Fail("cannot build the archive:", error.c_str());
    if (BigFile_MemGetCount(image.data(), (uint32_t)image.size()) != entries.size())
        return Fail("archive reads back wrong:", argv[1]);
    for (size_t i = 0; i < entries.size(); ++i)
        if (BigFile_MemGetSize(image.data(), (uint32_t)image.size(), (int32_t)i) != entries[i].data.size())
            return Fail("entry reads back wrong:", entries[i].name.c_str());
    if (!BigWriter_WriteFile(argv[1], image, &error)) return Fail("cannot write", error.c_str());
    printf("kitfontgen: %s: numbers %ux%u palettised\n", argv[1], width, height);
    return 0;
}
