// splashgen: the splash pictures "frontend\splash\DemLeg<E|F|I|S|G>.dds"
// (one per language: the start-up picture) and "frontend\splash\TurfoMan.dds"
// (the logo picture). Each language picture is a floodlit pitch seen from
// above, with a band in the language's own colours along its foot; the logo
// is a ball on a shield.
//
//   splashgen <out folder>
#include "tools/common/DdsWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr uint32_t kSize = 256;

uint32_t Argb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return (uint32_t)(v < 0 ? 0 : v > 255 ? 255 : v); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

uint32_t Darken(uint32_t c)
{
    const auto part = [c](int shift) { return (int)((c >> shift) & 0xFFu) / 3; };
    return Argb(part(16), part(8), part(0));
}

std::vector<uint32_t> Pitch(uint32_t band1, uint32_t band2)
{
    std::vector<uint32_t> px(kSize * kSize);
    const float cx = kSize / 2.0f, cy = kSize * 0.42f;
    for (uint32_t y = 0; y < kSize; y++)
        for (uint32_t x = 0; x < kSize; x++) {
            // Mown stripes, darker towards the corners.
            const float dx = (x - cx) / kSize, dy = (y - cy) / kSize;
            const float light = 1.0f - 0.9f * (dx * dx + dy * dy);
            const int stripe = (y / 16) % 2 ? 18 : 0;
            int g = (int)((120 + stripe) * light), r = (int)((30 + stripe / 2) * light), b = (int)(36 * light);
            // The lines: touchlines, halfway line, centre circle.
            const bool touch = x == 12 || x == kSize - 13 || y == 12 || y == (uint32_t)(kSize * 0.78f);
            const bool halfway = y == (uint32_t)cy && x > 12 && x < kSize - 13;
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            const bool circle = std::fabs(d - 30.0f) < 0.8f;
            if ((touch && y <= (uint32_t)(kSize * 0.78f) && x >= 12 && x <= kSize - 13) || halfway || circle)
                r = g = b = 235;
            uint32_t c = Argb(r, g, b);
            if (y > kSize * 0.84f) c = ((x / 32) % 2) ? band1 : band2;
            // The foot of the band is darkened: the loading text is
            // written there in white.
            if (y > kSize * 0.92f) c = Darken(c);
            px[y * kSize + x] = c;
        }
    return px;
}

std::vector<uint32_t> Logo()
{
    std::vector<uint32_t> px(kSize * kSize);
    const float c = kSize / 2.0f;
    for (uint32_t y = 0; y < kSize; y++)
        for (uint32_t x = 0; x < kSize; x++) {
            const float dx = x - c, dy = y - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint32_t colour = Argb(0, 0, 0, 0);
            // A shield: a rounded square narrowing to a point below.
            const float half = y < c ? 100.0f : 100.0f * (1.0f - (y - c) / 120.0f);
            if (std::fabs(dx) < half && y > 20) colour = Argb(16, 48, 96);
            if (d < 60.0f) {
                // The ball: white with dark patches.
                const bool patch = ((int)((dx + 64) / 24) + (int)((dy + 64) / 24)) % 2 == 0 && d < 56.0f;
                colour = patch ? Argb(30, 30, 30) : Argb(245, 245, 245);
            }
            px[y * kSize + x] = colour;
        }
    return px;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: splashgen <out folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    const struct {
        const char *name;
        uint32_t band1, band2;
    } languages[] = {
        {"DemLegE", Argb(200, 16, 32), Argb(240, 240, 240)}, {"DemLegF", Argb(20, 40, 160), Argb(240, 240, 240)},
        {"DemLegI", Argb(20, 140, 60), Argb(240, 240, 240)}, {"DemLegS", Argb(200, 20, 20), Argb(250, 200, 20)},
        {"DemLegG", Argb(20, 20, 20), Argb(250, 200, 20)},
    };
    for (const auto &l : languages) {
        const std::vector<uint32_t> px = Pitch(l.band1, l.band2);
        const std::vector<uint8_t> dds = DdsWriter_Write(DDSW_DXT1, kSize, kSize, px.data(), 1, 1);
        if (dds.size() != 128 + kSize * kSize / 2 || !WriteFile(out + "/" + l.name + ".dds", dds)) {
            std::fprintf(stderr, "splashgen: cannot write %s\n", l.name);
            return 1;
        }
    }
    const std::vector<uint32_t> logo = Logo();
    const std::vector<uint8_t> dds = DdsWriter_Write(DDSW_DXT5, kSize, kSize, logo.data(), 1, 1);
    if (!WriteFile(out + "/TurfoMan.dds", dds)) {
        std::fprintf(stderr, "splashgen: cannot write TurfoMan\n");
        return 1;
    }
    std::printf("splashgen: 6 splash pictures\n");
    return 0;
}
