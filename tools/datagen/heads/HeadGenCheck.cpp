// Reading the generated archives back the way the game does: the head
// loader's layout check, the shape conversion of every point shape, the
// remap list against the base shape, and every entry a build reads present.
#include "tools/datagen/heads/HeadGen.h"

#include "Core/file/BigFile.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Shape.h"

#include <cstdio>
#include <cstring>

namespace {

// Formats a message with one or two integers. A format that uses only the first leaves b unread,
// and text past 119 characters is cut off.
std::string Text(const char *format, int a, int b = 0)
{
    char text[120];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// Owns a copy of the archive's bytes and reads entries by index, so the checks see the packed
// image and not the generator's data.
struct Image {
    std::vector<uint8_t> bytes;
    uint32_t Size() const { return (uint32_t)bytes.size(); }
    uint32_t Count() const { return BigFile_MemGetCount(bytes.data(), Size()); }
    uint32_t EntrySize(int i) const { return BigFile_MemGetSize(bytes.data(), Size(), i); }
    std::vector<uint8_t> Entry(int i)
    {
        // A null pointer becomes an empty vector, so callers test for emptiness instead of
        // handling pointers.
        const uint8_t *d = (const uint8_t *)BigFile_MemGetData(bytes.data(), Size(), i);
        return d ? std::vector<uint8_t>(d, d + EntrySize(i)) : std::vector<uint8_t>();
    }
    bool IsPicture(int i)
    {
        const std::vector<uint8_t> e = Entry(i);
        // A DDS file starts with a 4-byte magic and a 124-byte header, so a picture must be longer
        // than 128 bytes: a header without pixels fails.
        return e.size() > 128 && memcmp(e.data(), "DDS ", 4) == 0;
    }
};

// A converted copy of a shape entry, or empty when the game refuses it.
std::vector<uint8_t> Converted(Image &image, int i)
{
    // The conversion rewrites its buffer, so it works on this copy and the archive image stays as
    // built.
    std::vector<uint8_t> e = image.Entry(i);
    if (e.empty() || !Shape_ConvertInPlace(e.data(), (uint32_t)e.size())) return {};
    return e;
}

} // namespace

std::string HeadGen_CheckHeadArchive(const std::vector<uint8_t> &bytes)
{
    Image image{bytes};
    if (image.Count() != HEADLOAD_ENTRIES || HeadLoad_CheckLayout(bytes.data(), image.Size()) != 0)
        return "the head archive fails the loader's layout check";
    const std::vector<uint8_t> base = Converted(image, 7);
    if (base.empty()) return "the base shape does not convert";
    const uint32_t n = Shape_GetCount(base.data());
    // The eye points are fixed indices into the base shape, so it must have more than
    // HEADGEN_EYE_B points for that index to exist.
    if (n <= (uint32_t)HEADGEN_EYE_B || n > SHAPE_MAX_POINTS) return Text("the base shape has %d points", (int)n);
    std::vector<uint8_t> remap = image.Entry(1);
    const int32_t count = Shape_RemapCount(remap.data(), (uint32_t)remap.size());
    if (count <= 0) return "the remap list has no end";
    for (int32_t k = 0; k < count; ++k) {
        int32_t v;
        // Each remap entry is four bytes naming a base shape point, so it must lie in 0..n-1.
        memcpy(&v, remap.data() + 4 * k, 4);
        if (v < 0 || (uint32_t)v >= n) return Text("remap entry %d names point %d", k, v);
    }
    for (int e = 8; e <= 99; ++e) {
        const std::vector<uint8_t> target = Converted(image, e);
        if (target.empty()) return Text("morph target %d does not convert", e);
        const uint32_t points = Shape_GetCount(target.data());
        // Targets 8 to 64 must move at least one point and 65 to 99 none: target 64 with 0 points
        // fails, target 65 with 0 passes.
        if ((e >= 65) != (points == 0)) return Text("morph target %d has %d points", e, (int)points);
        for (uint32_t k = 0; k < points; ++k) {
            ShapePoint p;
            Shape_GetPoint(target.data(), k, &p);
            if (p.index < 0 || (uint32_t)p.index >= n) return Text("morph target %d moves point %d", e, p.index);
        }
    }
    for (int e = 100; e <= 162; ++e)
        if ((e < 158 || e > 160) && !image.IsPicture(e)) return Text("entry %d is not a picture", e);
    return "";
}

std::string HeadGen_CheckFaceSkinArchive(const std::vector<uint8_t> &bytes)
{
    Image image{bytes};
    if (image.Count() != 15) return "the face skin archive does not hold 15 skins";
    for (int s = 0; s < 15; ++s)
        if (!image.IsPicture(s)) return Text("face skin %d is not a picture", s);
    return "";
}

std::string HeadGen_CheckHairArchive(const std::vector<uint8_t> &bytes)
{
    Image image{bytes};
    // Two models per style fill entries 0 to 93, then each style has a block of six: 94 + 6 * 47 =
    // 376 entries.
    if (image.Count() != 94 + 6 * HEADGEN_STYLES) return "the hair archive does not hold 47 styles";
    for (int h = 0; h < HEADGEN_STYLES; ++h) {
        if (image.EntrySize(2 * h) == 0 || image.EntrySize(2 * h + 1) == 0) return Text("hair style %d has no model", h);
        // Only the first, second and sixth entries of a block are tested as pictures; for style 1
        // these are 100, 101 and 105.
        for (int p : {94, 95, 99})
            if (!image.IsPicture(p + 6 * h)) return Text("hair style %d: entry %d is not a picture", h, p + 6 * h);
    }
    return "";
}
