// Composing palettised layers and reducing them back to one palette: few
// colours survive exactly, the base alpha has a floor of 6, further layers
// blend by their alpha, unsampled colours map by child index, and the limits
// are refused without touching the target.
#include "game/characters/ColourReduce.h"

#include "Core/graphics/Palette.h"
#include "tests/Core/graphics/GraphicsFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

class ColourReduceTest : public GraphicsFixture {
protected:
    int made = 0;
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Palette_Init(nullptr), 0);
    }
    void TearDown() override
    {
        ColourReduce_End();
        GraphicsFixture::TearDown();
    }
    // A palettised texture whose pixel i shows colours[pick(i)]: palette
    // entry k holds colours[k].
    template <typename Pick>
    TextureRecord *Layer(uint32_t w, uint32_t h, const std::vector<uint32_t> &colours, Pick pick)
    {
        const std::string name = "cr" + std::to_string(made++);
        TextureRecord *t = Texture_Create(name.c_str(), w, h, GPU_FMT_P8, 1, 0);
        if (!t) return nullptr;
        uint32_t *pal = Palette_GetColours(Texture_GetPalette(t));
        for (size_t k = 0; k < colours.size(); k++) pal[k] = colours[k];
        uint8_t *idx = (uint8_t *)Texture_GetIndexData(t, 0);
        for (uint32_t i = 0; i < w * h; i++) idx[i] = (uint8_t)pick(i);
        return t;
    }
    TextureRecord *Target(uint32_t w, uint32_t h)
    {
        return Layer(w, h, std::vector<uint32_t>(256, 0x12345678u), [](uint32_t) { return 7; });
    }
    static uint32_t Out(TextureRecord *t, uint32_t i)
    {
        const uint8_t *idx = (const uint8_t *)Texture_GetIndexData(t, 0);
        return Palette_GetColours(Texture_GetPalette(t))[idx[i]];
    }
};

uint32_t Floor6(uint32_t c)
{
    return (c >> 24) < 6 ? (c & 0x00ffffffu) | 0x06000000u : c;
}

TEST_F(ColourReduceTest, FewColoursAreKeptExactly)
{
    ASSERT_EQ(ColourReduce_Begin(), 0);
    // 40 colours, each in a run of eight pixels so every sample sees them
    // all; a few with alpha under the floor.
    std::vector<uint32_t> colours;
    for (uint32_t k = 0; k < 40; k++) {
        const uint32_t a = k < 3 ? k * 2 : 0x40 + k * 4;
        colours.push_back(a << 24 | (k * 6) << 16 | (255 - k * 5) << 8 | (k * 37 % 256));
    }
    TextureRecord *layer = Layer(64, 32, colours, [](uint32_t i) { return (i / 8) % 40; });
    TextureRecord *target = Target(64, 32);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(target, nullptr);
    TextureRecord *layers[] = {layer};
    ASSERT_EQ(ColourReduce_Compose(target, layers, 1), 0);
    std::set<uint32_t> want, used;
    for (uint32_t c : colours) want.insert(Floor6(c));
    const uint8_t *idx = (const uint8_t *)Texture_GetIndexData(target, 0);
    for (uint32_t i = 0; i < 64 * 32; i++) {
        EXPECT_EQ(Out(target, i), Floor6(colours[(i / 8) % 40])) << i;
        used.insert(idx[i]);
    }
    EXPECT_EQ(used.size(), 40u);
    // Exactly the first 40 entries were written; the rest keep their values.
    const uint32_t *pal = Palette_GetColours(Texture_GetPalette(target));
    std::set<uint32_t> written(pal, pal + 40);
    EXPECT_EQ(written, want);
    EXPECT_EQ(pal[40], 0x12345678u);
}

TEST_F(ColourReduceTest, FurtherLayersBlendByTheirAlpha)
{
    ASSERT_EQ(ColourReduce_Begin(), 0);
    struct Case {
        uint32_t base, over, want;
    } cases[] = {
        {0xff000000u, 0x00ffffffu, 0xff000000u}, // alpha 0 leaves the base
        {0xff000000u, 0xffffffffu, 0xffffffffu}, // alpha 255 replaces the colour
        {0xff000000u, 0x80ffffffu, 0xff808080u}, // 128/255 of white over black
        {0x40102030u, 0xff405060u, 0x40405060u}, // the base keeps its alpha
        {0x02102030u, 0x00ffffffu, 0x06102030u}, // under the floor of 6
        {0xff00ff00u, 0x40ff0000u, 0xff40bf00u}, // trunc(e x layer) + trunc((1 - e) x base)
    };
    for (const Case &c : cases) {
        TextureRecord *base = Layer(8, 8, {c.base}, [](uint32_t) { return 0; });
        TextureRecord *over = Layer(8, 8, {c.over}, [](uint32_t) { return 0; });
        TextureRecord *target = Target(8, 8);
        TextureRecord *layers[] = {base, over};
        ASSERT_EQ(ColourReduce_Compose(target, layers, 2), 0);
        EXPECT_EQ(Out(target, 5), c.want) << std::hex << c.base << " " << c.over;
    }
}

// A colour no sample had goes to the nearest existing child by index (the
// higher one first), whatever its colour distance.
TEST_F(ColourReduceTest, UnsampledPixelTakesTheNearestChildByIndex)
{
    ASSERT_EQ(ColourReduce_Begin(), 0);
    struct Case {
        uint32_t low, high, unsampled, want;
    } cases[] = {
        // Root children 1 (black) and 15 (white); the dark red pixel wants
        // child 9 and finds 15 six steps up before 1 eight steps down.
        {0xff000000u, 0xffffffffu, 0xff800000u, 0xffffffffu},
        // Children 8 and 10 around the wanted 9: the higher is taken.
        {0x06800000u, 0x06800080u, 0x80800000u, 0x06800080u},
    };
    for (const Case &c : cases) {
        // Samples alternate between the two colours; pixel 3 is never sampled.
        TextureRecord *layer = Layer(16, 8, {c.low, c.high, c.unsampled}, [](uint32_t i) {
            return i == 3 ? 2u : (i / 8) % 2;
        });
        TextureRecord *target = Target(16, 8);
        TextureRecord *layers[] = {layer};
        ASSERT_EQ(ColourReduce_Compose(target, layers, 1), 0);
        EXPECT_EQ(Out(target, 0), c.low);
        EXPECT_EQ(Out(target, 8), c.high);
        EXPECT_EQ(Out(target, 3), c.want) << std::hex << c.unsampled;
    }
}

TEST_F(ColourReduceTest, ManyColoursFoldIntoOnePalette)
{
    ASSERT_EQ(ColourReduce_Begin(), 0);
    // 256 x 128 pixels, every sample a different colour.
    std::vector<uint32_t> a, b;
    for (uint32_t k = 0; k < 256; k++) {
        a.push_back(0xff000000u | k << 16 | ((k * 7) & 0xff) << 8 | ((k * 13) & 0xff));
        b.push_back((k & 1 ? 0x80u : 0x00u) << 24 | ((k * 29) & 0xff) << 16 | k << 8 | ((255 - k) & 0xff));
    }
    TextureRecord *base = Layer(256, 128, a, [](uint32_t i) { return (i / 8) & 0xff; });
    TextureRecord *over = Layer(256, 128, b, [](uint32_t i) { return (i / 2048 * 16 + i % 8) & 0xff; });
    TextureRecord *target = Target(256, 128);
    TextureRecord *layers[] = {base, over};
    ASSERT_EQ(ColourReduce_Compose(target, layers, 2), 0);
    // Every pixel has a written entry; the second composition agrees.
    std::vector<uint8_t> first((const uint8_t *)Texture_GetIndexData(target, 0),
                               (const uint8_t *)Texture_GetIndexData(target, 0) + 256 * 128);
    std::set<uint8_t> used(first.begin(), first.end());
    EXPECT_GT(used.size(), 16u);
    for (uint32_t i = 0; i < 256 * 128; i += 97) EXPECT_NE(Out(target, i), 0x12345678u) << i;
    ASSERT_EQ(ColourReduce_Compose(target, layers, 2), 0);
    EXPECT_EQ(std::vector<uint8_t>((const uint8_t *)Texture_GetIndexData(target, 0),
                                   (const uint8_t *)Texture_GetIndexData(target, 0) + 256 * 128),
              first);
}

TEST_F(ColourReduceTest, LimitsAreRefusedAndLeaveTheTarget)
{
    TextureRecord *layer = Layer(8, 8, {0xff112233u}, [](uint32_t) { return 0; });
    TextureRecord *small = Layer(8, 4, {0xff112233u}, [](uint32_t) { return 0; });
    TextureRecord *huge = Layer(256, 256, {0xff112233u}, [](uint32_t) { return 0; });
    TextureRecord *target = Target(8, 8);
    TextureRecord *bigTarget = Target(256, 256);
    ASSERT_NE(huge, nullptr);
    ASSERT_NE(bigTarget, nullptr);
    TextureRecord *eleven[11];
    for (TextureRecord *&t : eleven) t = layer;
    TextureRecord *one[] = {layer};
    TextureRecord *mixed[] = {layer, small};
    TextureRecord *hugeOne[] = {huge};
    TextureRecord *withNull[] = {layer, nullptr};
    // Outside Begin/End.
    EXPECT_EQ(ColourReduce_Compose(target, one, 1), COLOURREDUCE_NOT_ACTIVE);
    EXPECT_NE(std::string(ColourReduce_GetLastReport()).find("refused"), std::string::npos);
    ASSERT_EQ(ColourReduce_Begin(), 0);
    EXPECT_EQ(ColourReduce_Begin(), 0); // already held
    struct Case {
        TextureRecord *target;
        TextureRecord *const *layers;
        int count;
        int result;
    } cases[] = {
        {target, eleven, 11, COLOURREDUCE_BAD_LAYERS},  {target, one, 0, COLOURREDUCE_BAD_LAYERS},
        {target, nullptr, 1, COLOURREDUCE_BAD_LAYERS},  {target, mixed, 2, COLOURREDUCE_SIZE_MISMATCH},
        {target, withNull, 2, COLOURREDUCE_SIZE_MISMATCH}, {bigTarget, hugeOne, 1, COLOURREDUCE_TOO_LARGE},
        {nullptr, one, 1, COLOURREDUCE_NO_DATA},
    };
    for (const Case &c : cases) EXPECT_EQ(ColourReduce_Compose(c.target, c.layers, c.count), c.result) << c.count;
    for (uint32_t i = 0; i < 64; i++) EXPECT_EQ(Out(target, i), 0x12345678u);
    // Ten layers are the most, and fine.
    TextureRecord *ten[10];
    for (TextureRecord *&t : ten) t = layer;
    EXPECT_EQ(ColourReduce_Compose(target, ten, 10), 0);
    EXPECT_EQ(Out(target, 0), 0xff112233u);
    ColourReduce_End();
    EXPECT_EQ(ColourReduce_IsActive(), 0);
    EXPECT_EQ(ColourReduce_Compose(target, one, 1), COLOURREDUCE_NOT_ACTIVE);
}

} // namespace
