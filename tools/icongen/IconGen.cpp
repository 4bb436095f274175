// icongen: draws the program's desktop icon (a ball on a round pitch) and
// writes it as an RGBA PNG.
//
//   icongen <size> <out.png>
//
// The PNG is written without compression (stored deflate blocks), so the
// tool needs nothing beyond the game's own CRC-32.
#include "Core/file/Crc.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Distance test for a regular pentagon of circumradius `radius` centred at
// (cx, cy) and turned by `turn` radians: true when (x, y) lies inside.
bool InPentagon(float x, float y, float cx, float cy, float radius, float turn)
{
    const float kPi = 3.14159265f;
    float dx = x - cx, dy = y - cy;
    float apothem = radius * std::cos(kPi / 5);
    for (int i = 0; i < 5; i++) {
        float a = turn + (2 * i + 1) * kPi / 5; // direction of edge i's normal
        if (dx * std::cos(a) + dy * std::sin(a) > apothem) return false;
    }
    return true;
}

// The icon at one sample point, coordinates in [-1, 1] with y down.
Rgba Sample(float x, float y)
{
    const float kPi = 3.14159265f;
    float d = std::sqrt(x * x + y * y);
    if (d > 0.97f) return {0, 0, 0, 0};
    // Pitch: a green disc with a light rim and lighter stripes.
    Rgba c = {0.13f, 0.55f, 0.20f, 1};
    if (((int)std::floor((y + 1) * 4)) % 2 == 0) c = {0.16f, 0.62f, 0.24f, 1};
    if (d > 0.90f) return {0.92f, 0.95f, 0.92f, 1};
    // Ball: white with a black centre pentagon and five around it, a dark outline.
    const float ball = 0.62f;
    if (d > ball + 0.035f) return c;
    if (d > ball) return {0.05f, 0.08f, 0.05f, 1};
    if (InPentagon(x, y, 0, 0, 0.22f, -kPi / 2)) return {0.06f, 0.06f, 0.08f, 1};
    for (int i = 0; i < 5; i++) {
        float a = kPi / 2 + i * 2 * kPi / 5; // opposite the centre's corners
        if (InPentagon(x, y, 0.62f * std::cos(a), 0.62f * std::sin(a), 0.22f, a))
            return {0.06f, 0.06f, 0.08f, 1};
    }
    // A little shading towards the lower right.
    float shade = 1.0f - 0.18f * std::fmax(0.0f, (x + y) / (2 * ball));
    return {0.97f * shade, 0.97f * shade, 0.95f * shade, 1};
}

void PutU32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

void PutChunk(std::vector<uint8_t> &png, const char *type, const std::vector<uint8_t> &data)
{
    PutU32(png, (uint32_t)data.size());
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutU32(png, ~Crc_Update(0xFFFFFFFFu, body.data(), body.size()));
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> Stored(const std::vector<uint8_t> &raw)
{
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back((uint8_t)n);
        z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)~n);
        z.push_back((uint8_t)(~n >> 8));
        z.insert(z.end(), raw.begin() + (long)pos, raw.begin() + (long)(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);
    return z;
}

} // namespace

int main(int argc, char **argv)
{
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: icongen <size 16..1024> <out.png>\n");
        return 2;
    }
    // Each pixel averages 4x4 samples, so the edges are smooth.
    const int kSub = 4;
    std::vector<uint8_t> raw;
    raw.reserve((size_t)size * (size * 4 + 1));
    for (int py = 0; py < size; py++) {
        raw.push_back(0); // filter: none
        for (int px = 0; px < size; px++) {
            Rgba sum = {0, 0, 0, 0};
            for (int sy = 0; sy < kSub; sy++) {
                for (int sx = 0; sx < kSub; sx++) {
                    float x = ((px + (sx + 0.5f) / kSub) / size) * 2 - 1;
                    float y = ((py + (sy + 0.5f) / kSub) / size) * 2 - 1;
                    Rgba s = Sample(x, y);
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                }
            }
            float alpha = sum.a / (kSub * kSub);
            auto channel = [&](float premultiplied) {
                float v = sum.a > 0 ? premultiplied / sum.a : 0;
                return (uint8_t)std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255);
            };
            raw.push_back(channel(sum.r));
            raw.push_back(channel(sum.g));
            raw.push_back(channel(sum.b));
            raw.push_back((uint8_t)std::lround(alpha * 255));
        }
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, (uint32_t)size);
    PutU32(header, (uint32_t)size);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter choice, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Stored(raw));
    PutChunk(png, "IEND", {});

    FILE *f = std::fopen(argv[2], "wb");
    if (!f) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[2]);
        return 1;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
