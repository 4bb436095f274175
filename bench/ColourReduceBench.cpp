// Composing four 256 x 128 palettised layers and reducing them to one
// palette (the tree fed from every eighth pixel), beside the textbook
// octree fed from every pixel. One head texture is composed per player at
// load time (43 a load): the budget is under 2 ms.
#include "game/characters/ColourReduce.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The index data is walked as one run of kPixels bytes, 256 to a row with no padding between rows.
constexpr uint32_t kW = 256, kH = 128, kPixels = kW * kH;

// The recording device and the palettes.
bool Open(benchmark::State &state)
{
    // A failed BenchEngine_Open has already stopped the engine, while a palette failure must stop
    // it here, because callers just return on false. After true the caller owes the
    // BenchEngine_Stop.
    if (!BenchEngine_Open(state, BenchEngineParams{}, "no device")) return false;
    if (Palette_Init(nullptr) == 0) return true;
    state.SkipWithError("no palettes");
    BenchEngine_Stop();
    return false;
}

// A skin base, two half-transparent shading layers and an opaque detail
// layer, each with a full palette of smooth ramps.
TextureRecord *MakeLayer(int n)
{
    const std::string name = "layer" + std::to_string(n);
    TextureRecord *t = Texture_Create(name.c_str(), kW, kH, GPU_FMT_P8, 1, 0);
    if (!t) return nullptr;
    uint32_t *pal = Palette_GetColours(Texture_GetPalette(t));
    for (uint32_t k = 0; k < 256; k++) {
        // Layer 0 is opaque, layer 3 opaque in every fourth entry and clear elsewhere, and the
        // others ramp. Entry 100 of layer 1 gets alpha 200, red 400 & 255 = 144, green 540 & 255 =
        // 28 and blue 172.
        const uint32_t a = n == 0 ? 255 : n == 3 ? (k % 4 == 0 ? 255 : 0) : (k * (n + 1)) & 0xff;
        pal[k] = a << 24 | ((k * (3 + n)) & 0xff) << 16 | ((k * 5 + n * 40) & 0xff) << 8 | ((255 - k + n * 17) & 0xff);
    }
    uint8_t *idx = (uint8_t *)Texture_GetIndexData(t, 0);
    for (uint32_t i = 0; i < kPixels; i++) {
        const uint32_t x = i % kW, y = i / kW;
        // The product term bends the ramps, and the mask wraps them into the palette: layer 0 at x
        // = 20, y = 10 gives 20 + 30 + 12 = 62.
        idx[i] = (uint8_t)((x * (n + 1) + y * (3 - n % 2) + (x * y >> (4 + n))) & 0xff);
    }
    return t;
}

void BM_ColourReduceCompose(benchmark::State &state)
{
    if (!Open(state)) return;
    TextureRecord *layers[4];
    for (int n = 0; n < 4; n++) layers[n] = MakeLayer(n);
    TextureRecord *target = MakeLayer(9);
    // After SkipWithError the loop runs no passes, so control still reaches the engine's stop.
    // Begin and End sit outside the timing.
    if (ColourReduce_Begin() != 0) state.SkipWithError("no buffers");
    for (auto _ : state) benchmark::DoNotOptimize(ColourReduce_Compose(target, layers, 4));
    ColourReduce_End();
    BenchEngine_Stop();
}
BENCHMARK(BM_ColourReduceCompose)->Unit(benchmark::kMicrosecond);

// The textbook alternative: the same composition, every pixel fed to an
// RGBA octree, the deepest nodes folded until 256 leaves remain, every
// pixel mapped down its own path.
struct FullNode {
    uint32_t sum[4] = {0, 0, 0, 0};
    uint32_t count = 0;
    // Children are indices into the node vector, not pointers, because the vector moves its nodes
    // as it grows; -1 means no child.
    int32_t child[16];
    int32_t paletteIndex = -1;
    FullNode() { memset(child, -1, sizeof child); }
};

void BM_FullSampleOctree(benchmark::State &state)
{
    if (!Open(state)) return;
    const uint32_t *pal[4];
    const uint8_t *idx[4];
    for (int n = 0; n < 4; n++) {
        TextureRecord *t = MakeLayer(n);
        pal[n] = Palette_GetColours(Texture_GetPalette(t));
        idx[n] = (const uint8_t *)Texture_GetIndexData(t, 0);
    }
    std::vector<uint8_t> composed(kPixels * 4), out(kPixels);
    std::vector<FullNode> nodes;
    // levels[bit] lists the nodes made while reading that bit, so levels[0] holds the full-depth
    // leaves.
    std::vector<std::vector<int32_t>> levels(8);
    uint32_t palette[256];
    for (auto _ : state) {
        for (uint32_t i = 0; i < kPixels; i++) {
            const uint32_t c0 = pal[0][idx[0][i]];
            float r = (float)(c0 >> 16 & 0xff), g = (float)(c0 >> 8 & 0xff), b = (float)(c0 & 0xff);
            for (int l = 1; l < 4; l++) {
                const uint32_t c = pal[l][idx[l][i]];
                // Each layer is blended over the result so far, while the output alpha comes from
                // the base alone. Red 200 at alpha 128 over red 100 gives about 150.2, cut to 150.
                const float e = (float)(c >> 24) / 255.0f;
                r = e * (float)(c >> 16 & 0xff) + (1 - e) * r;
                g = e * (float)(c >> 8 & 0xff) + (1 - e) * g;
                b = e * (float)(c & 0xff) + (1 - e) * b;
            }
            uint8_t *p = &composed[4 * i];
            p[0] = (uint8_t)r;
            p[1] = (uint8_t)g;
            p[2] = (uint8_t)b;
            p[3] = (uint8_t)(c0 >> 24);
        }
        nodes.assign(1, FullNode());
        for (auto &l : levels) l.clear();
        int leaves = 0;
        for (uint32_t i = 0; i < kPixels; i++) {
            const uint8_t *c = &composed[4 * i];
            int32_t n = 0;
            for (int bit = 7; bit >= 0; bit--) {
                // One bit of each channel picks the child, red highest and alpha lowest. For (200,
                // 100, 50, 255) bit 7 gives 1001, child 9, and bit 6 gives 1101, child 13.
                const int k = ((c[0] >> bit) & 1) << 3 | ((c[1] >> bit) & 1) << 2 | ((c[2] >> bit) & 1) << 1 |
                              ((c[3] >> bit) & 1);
                if (nodes[n].child[k] < 0) {
                    nodes[n].child[k] = (int32_t)nodes.size();
                    nodes.emplace_back();
                    levels[bit].push_back(nodes[n].child[k]);
                }
                n = nodes[n].child[k];
            }
            // Eight steps down, a node stands for one exact colour, so only its first pixel adds a
            // leaf.
            if (nodes[n].count++ == 0) leaves++;
            for (int k = 0; k < 4; k++) nodes[n].sum[k] += c[k];
        }
        // Folding works from the deepest parents up, so the children being merged are leaves
        // already. Bit 6 has at most 16 * 16 = 256 nodes, so the target is reached there at the
        // latest.
        for (int bit = 1; bit < 8 && leaves > 256; bit++)
            for (int32_t n : levels[bit]) {
                if (leaves <= 256) break;
                // The parent becomes a leaf and each child stops being one: five children lower
                // the count by four, a single child leaves it unchanged.
                leaves++;
                for (int32_t &ch : nodes[n].child) {
                    if (ch < 0) continue;
                    for (int k = 0; k < 4; k++) nodes[n].sum[k] += nodes[ch].sum[k];
                    nodes[n].count += nodes[ch].count;
                    ch = -1;
                    leaves--;
                }
            }
        int next = 0;
        for (uint32_t i = 0; i < kPixels; i++) {
            const uint8_t *c = &composed[4 * i];
            int32_t n = 0;
            for (int bit = 7; bit >= 0; bit--) {
                const int k = ((c[0] >> bit) & 1) << 3 | ((c[1] >> bit) & 1) << 2 | ((c[2] >> bit) & 1) << 1 |
                              ((c[3] >> bit) & 1);
                // Each pixel's path was inserted above, so a missing child can only mean a folded
                // node, which now holds the pixel's sums.
                if (nodes[n].child[k] < 0) break;
                n = nodes[n].child[k];
            }
            FullNode &leaf = nodes[n];
            // A leaf takes its palette entry when the first pixel reaches it, as the truncated
            // mean of its sums; later pixels reuse the index.
            if (leaf.paletteIndex < 0 && next < 256) {
                leaf.paletteIndex = next++;
                const uint32_t cnt = leaf.count ? leaf.count : 1;
                palette[leaf.paletteIndex] = (leaf.sum[3] / cnt) << 24 | (leaf.sum[0] / cnt) << 16 |
                                             (leaf.sum[1] / cnt) << 8 | leaf.sum[2] / cnt;
            }
            out[i] = (uint8_t)(leaf.paletteIndex < 0 ? 0 : leaf.paletteIndex);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(palette);
    }
    BenchEngine_Stop();
}
BENCHMARK(BM_FullSampleOctree)->Unit(benchmark::kMicrosecond);

} // namespace
