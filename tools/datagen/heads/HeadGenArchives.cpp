// The pictures of the head data and the three archives laid out by entry.
// Face pictures follow the head's texture wrap (HeadGenShared.h), so the
// features painted here land on the modelled ones.
#include "tools/datagen/heads/HeadGen.h"
#include "tools/datagen/heads/HeadGenShared.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

// Copies by range, so zero bytes inside the data survive; archive entries carry their data as a
// string.
std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A format with one placeholder simply ignores b, as printf allows for surplus arguments. Results
// longer than 31 characters are cut.
std::string Name(const char *format, int a, int b = 0)
{
    char text[32];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// A palettised picture; the generator stops when a picture would need more
// than the palette's 256 colours.
std::string Picture(int w, int h, const std::function<uint32_t(int, int)> &pixel)
{
    std::vector<uint32_t> px((size_t)w * (size_t)h);
    // Whole ARGB values are counted, so one colour at two alphas takes two of the 256 places.
    std::set<uint32_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colours.insert(px[(size_t)y * (size_t)w + (size_t)x] = pixel(x, y));
    if (colours.size() > 256) {
        fprintf(stderr, "headgen: a picture of %zu colours\n", colours.size());
        exit(1);
    }
    return Bytes(CharWriter_Picture((uint32_t)w, (uint32_t)h, px));
}

// Scales the three colour bytes with rounding and keeps the alpha. The clamp matters for k above
// 1, as in the bright ring of the iris: 216 x 1.15 gives 248, but 240 x 1.15 stops at 255.
uint32_t Scale(uint32_t c, float k)
{
    uint32_t out = c & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
        const int v = (int)((float)((c >> (8 * ch)) & 0xFF) * k + 0.5f);
        out |= (uint32_t)std::clamp(v, 0, 255) << (8 * ch);
    }
    return out;
}

// Moves a towards b by t and keeps the alpha of a; the alpha of b is ignored. A channel of 200
// mixed with 100 at 0.35 gives 165.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    uint32_t out = a & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
        const float x = (float)((a >> (8 * ch)) & 0xFF), y = (float)((b >> (8 * ch)) & 0xFF);
        out |= (uint32_t)std::clamp((int)(x + (y - x) * t + 0.5f), 0, 255) << (8 * ch);
    }
    return out;
}

// A mask in one colour: the tint gives layers and hair their colour.
uint32_t Mask(int alpha) { return alpha <= 0 ? 0x00FFFFFFu : ((uint32_t)std::min(alpha, 255) << 24 | 0xFFFFFFu); }

// Fixed noise from the pixel position, so each run paints the same picture. The product wraps at
// 32 bits and the shift, applied last, keeps its upper half: 0..65535.
uint32_t Hash(int x, int y) { return ((uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u) * 2654435761u >> 16; }

bool Near(float v, float c, float half) { return std::fabs(v - c) < half; }

// ---- the face --------------------------------------------------------------------

std::string FaceSkin(int skin)
{
    const uint32_t c = CharWriter_SkinColour(skin) | 0xFF000000u;
    const uint32_t lip = Scale(Mix(c, 0xFF9A4A48u, 0.35f), 0.92f);
    return Picture(256, 128, [&](int x, int y) {
        // Angles are in degrees: th runs down from the crown and ph sideways from the front.
        // Folding ph to a paints both halves of the face alike.
        const float th = HeadGen_PixelTheta(y, 128), ph = HeadGen_PixelPhi(x, 256), a = std::fabs(ph);
        float k = th > 150.0f ? 0.84f : (th > 135.0f ? 0.92f : 1.0f); // under the chin
        // Lids round the eyes, dark where the eyeball sits.
        const float de = ((a - kEyePhi) / 9.0f) * ((a - kEyePhi) / 9.0f) + ((th - kEyeTheta) / 7.0f) * ((th - kEyeTheta) / 7.0f);
        // de is the squared distance from the eye centre in an ellipse of 9 by 7 degrees, 1 at its
        // rim. The dark core below 0.35 reaches about 0.59 of the way out. The factors multiply
        // whatever shade k already has.
        if (de < 1.0f) k *= de < 0.35f ? 0.55f : 0.86f;
        // Set, not multiplied, so a nostril has the same darkness whatever shading came before.
        if (Near(th, 110, 2.5f) && Near(a, 5, 2.5f)) k = 0.5f;                      // nostrils
        if (Near(a, 90, 10) && th > 80.0f && th < 118.0f) k *= 0.9f;                 // by the ears
        uint32_t col = Scale(c, k);
        const float dc = ((a - 30.0f) / 10.0f) * ((a - 30.0f) / 10.0f) + ((th - 108.0f) / 8.0f) * ((th - 108.0f) / 8.0f);
        if (dc < 1.0f) col = Mix(col, 0xFFC05050u, 0.12f);                           // cheeks
        // Painted last, so the lips cover shading and cheek tint. Their half width narrows from 14
        // degrees on the mouth line towards 8 at 3.2 degrees above or below it; the innermost 0.8
        // degrees form the dark gap between them.
        if (Near(th, kMouthTheta, 3.2f) && a < 14.0f - 6.0f * std::fabs(th - kMouthTheta) / 3.2f)
            col = Near(th, kMouthTheta, 0.8f) ? Scale(lip, 0.6f) : lip;             // lips
        return col;
    });
}

// Face layer masks. Kind 3: eyebrows; 5: beards; 6: moustaches; 7:
// stubble, goatees and sideburns.
bool BeardArea(float th, float a)
{
    if (Near(th, kMouthTheta, 4.0f) && a < 17.0f) return false; // the lips
    if (th >= 114.0f && th < 125.0f && a < 18.0f) return false; // the upper lip
    // Three regions joined: the jaw, a strip in front of the ears, and the underside of the chin.
    // At th 100 a point at a = 60 is in the strip, while one at a = 30 is bare cheek.
    return (th >= 112.0f && a <= 62.0f) || (th >= 88.0f && a >= 55.0f && a <= 72.0f) || (th >= 140.0f && a <= 75.0f);
}

// Gives the opacity, 0..255, of variant v at one point of the face. A kind other than 3, 5 or 6 is
// treated as kind 7, and the last variant of kinds 5, 6 and 7 is the default case, so a v past the
// end repeats it.
int LayerAlpha(int kind, int v, float th, float ph)
{
    const float a = std::fabs(ph);
    switch (kind) {
    case 3: { // eyebrows: three weights of four shapes
        if (a < 8.0f || a > 38.0f) return 0;
        // t is 0 at the inner end of the brow and 1 at the outer end.
        const float t = (a - 8.0f) / 30.0f;
        // v packs shape and weight: v = 7 is shape 2 (tilted) with weight 1.
        const int shape = v / 3;
        const float arch = shape == 1 ? 3.0f : 0.0f, tilt = shape == 2 ? -4.0f : (shape == 3 ? 4.0f : 0.0f);
        // Smaller th is higher on the face, so subtracting the arch lifts the middle. With tilt -4
        // the centre goes from 81 at the inner end to 77 at the outer, which raises the outer end.
        const float centre = 79.0f - arch * std::sin(kPi * t) + tilt * (t - 0.5f);
        // Brows thin outwards: weight 1 starts at 2.5 x 1.1 = 2.75 degrees either side of the
        // centre and ends at 2.5 x 0.7 = 1.75.
        const float half = (1.6f + 0.9f * (float)(v % 3)) * (1.1f - 0.4f * t);
        const float d = std::fabs(th - centre);
        return d < half ? 255 : (d < half + 1.0f ? 120 : 0);
    }
    case 5: { // beards
        const bool lipZone = th >= 114.0f && th < 125.0f && a < 18.0f;
        // BeardArea leaves out the upper lip; variant 0 puts it back and so joins beard and
        // moustache.
        const bool area = BeardArea(th, a) || (v == 0 && lipZone);
        switch (v) {
        case 0: return area ? 255 : 0;
        case 1: return area ? 170 : 0;
        case 2: return area && (th >= 138.0f || a >= 55.0f) ? 255 : 0;
        case 3: return area && (th >= 122.0f || a >= 40.0f) ? 255 : 0;
        // Starts higher, at 106 instead of 112, and takes in the upper lip too. This added area
        // bypasses BeardArea, so it has to leave out the lips itself.
        case 4: return (area || (th >= 106.0f && a <= 62.0f && !Near(th, kMouthTheta, 4.0f))) ? 255 : 0;
        default: return area ? 110 : 0;
        }
    }
    case 6: { // moustaches
        const bool thick = th >= 114.0f && th < 125.0f && a < 18.0f;
        switch (v) {
        case 0: return th >= 120.0f && th < 124.0f && a < 14.0f ? 255 : 0;
        case 1: return thick ? 255 : 0;
        case 2: return thick || (a >= 15.0f && a < 19.0f && th >= 114.0f && th < 140.0f) ? 255 : 0;
        default: return thick ? 90 : 0;
        }
    }
    default: { // kind 7
        // Only variants 0, 1 and 4 use the beard area; the others are shapes with limits of their
        // own.
        const bool area = BeardArea(th, a);
        switch (v) {
        case 0: return area ? 60 : 0;
        case 1: return area ? 110 : 0;
        case 2: return th >= 125.0f && th < 146.0f && a < 12.0f && !Near(th, kMouthTheta, 3.5f) ? 255 : 0;
        case 3: return th >= 132.0f && th < 137.0f && a < 4.0f ? 255 : 0;
        case 4: return area && (th >= 130.0f || a >= 50.0f) ? 80 : 0;
        case 5: return a >= 62.0f && a < 74.0f && th >= 70.0f && th < 108.0f ? 255 : 0;
        case 6: return th >= 136.0f && th < 160.0f && a < 22.0f ? 255 : 0;
        case 7: return a >= 40.0f && a < 74.0f && th >= 85.0f && th < 135.0f ? 255 : 0;
        default: return th >= 150.0f ? 70 : 0;
        }
    }
    }
}

std::string Layer(int kind, int v)
{
    return Picture(256, 128, [&](int x, int y) {
        return Mask(LayerAlpha(kind, v, HeadGen_PixelTheta(y, 128), HeadGen_PixelPhi(x, 256)));
    });
}

// ---- the eyes and ears --------------------------------------------------------------

const char *const kEyeNames[12] = {"EYE_DBL", "EYE_BL", "EYE_LBL", "EYE_DGRY", "EYE_GRY", "EYE_DBR",
                                   "EYE_BR",  "EYE_LBR", "EYE_GRN", "EYE_BLCK", "EYE_DRK", "EYE_ORG"};
// Runs parallel to kEyeNames: one index picks both name and colour, so the two lists must be
// reordered together.
const uint32_t kIris[12] = {0xFF1E3A6Eu, 0xFF3A6EB4u, 0xFF7AA8D8u, 0xFF4A5058u, 0xFF8A9098u, 0xFF3A2414u,
                            0xFF6A4020u, 0xFF9A6A3Au, 0xFF4A7A3Au, 0xFF141010u, 0xFF282018u, 0xFFB07A20u};

// The eyeball's wrap: rows from the pupil (row 0) to the back.
std::string Iris(int i)
{
    return Picture(16, 64, [i](int, int y) {
        // Angle from the pupil at the middle of the row, 2.8 degrees a row. Rows 0..3 are pupil, 4
        // and 5 the bright inner iris, 6..8 the iris, 9 its dark rim, 10..52 the white and the
        // rest the darker back.
        const float from = ((float)y + 0.5f) / 64.0f * 180.0f;
        if (from < 10.0f) return 0xFF080808u;
        if (from < 25.0f) return from < 16.0f ? Scale(kIris[i], 1.15f) : kIris[i];
        if (from < 29.0f) return Scale(kIris[i], 0.6f);
        return from > 150.0f ? 0xFFD8D0C8u : 0xFFF2EEE6u;
    });
}

std::string EarPicture(int skin)
{
    const uint32_t c = CharWriter_SkinColour(skin) | 0xFF000000u;
    return Picture(16, 16, [c](int x, int y) { return x >= 5 && x < 11 && y >= 4 && y < 12 ? Scale(c, 0.8f) : c; });
}

std::string Flat(int size, uint32_t argb)
{
    return Picture(size, size, [argb](int, int) { return argb; });
}

// A sphere of radius r (cm, half size) with the pupil at +z: the eye draw
// (a quarter turn about z, a half turn about y) turns it to the head bone's
// -z, which the bone's rest turn carries to the face's +x in the model.
ModelMesh Eyeball(float r, int rings, int segments)
{
    ModelMesh m;
    m.texture = 0;
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * (float)i / (float)rings;
        for (int j = 0; j <= segments; ++j) {
            // The last column repeats the first one's position exactly, because j wraps to 0, but
            // keeps u = 1. Without this extra column the texture would run backwards across the
            // seam.
            const float b = 2.0f * kPi * (float)(j % segments) / (float)segments;
            // Poles are set outright, since the sine of a rounded pi is not quite 0 and would
            // spread the pole's vertices apart.
            const bool pole = i == 0 || i == rings;
            const float nx = pole ? 0.0f : std::sin(a) * std::cos(b), ny = pole ? 0.0f : std::sin(a) * std::sin(b);
            const float nz = i == 0 ? 1.0f : (i == rings ? -1.0f : std::cos(a));
            m.vertices.push_back(ModelVertex{nx * r, ny * r, nz * r, nx, ny, nz, (float)j / (float)segments,
                                             (float)i / (float)rings, 255, 255, 255, 255});
        }
    }
    for (int i = 0; i < rings; ++i) {
        std::vector<uint32_t> strip;
        // One strip per band, alternating between the lower and upper row of segments + 1
        // vertices. With 8 segments the first strip is 9, 0, 10, 1 and so on. The order of each
        // pair fixes which side faces out.
        for (int j = 0; j <= segments; ++j) {
            strip.push_back((uint32_t)((i + 1) * (segments + 1) + j));
            strip.push_back((uint32_t)(i * (segments + 1) + j));
        }
        m.strips.push_back(strip);
    }
    return m;
}

// ---- hair -------------------------------------------------------------------------

std::string HairBase(const HairStyle &h)
{
    return Picture(256, 128, [&h](int x, int y) {
        const float th = HeadGen_PixelTheta(y, 128), ph = HeadGen_PixelPhi(x, 256);
        // The base reaches 3 degrees below the hair line, and below it stops 3 degrees inside a
        // bald top, so it shows a little past the cap's edges.
        const float line = HeadGen_HairLine(h, ph) + 3.0f;
        if (th >= line || (h.topBald > 0 && th < h.topBald - 3.0f)) return Mask(0);
        int alpha = h.baseAlpha;
        if (h.mohawk > 0 && HeadGen_HasHair(h, th, ph)) alpha = 255;
        // The last 2 degrees before the edge get half the alpha, so the hair fades into the skin.
        return Mask(th > line - 2.0f ? alpha / 2 : alpha);
    });
}

std::string HairColour(const HairStyle &h)
{
    return Picture(256, 128, [&h](int x, int y) {
        const float th = HeadGen_PixelTheta(y, 128), ph = HeadGen_PixelPhi(x, 256);
        if (!HeadGen_HasHair(h, th, ph)) return Mask(0);
        // Probes 1.5 degrees further down, just over one row of 1.4. A hair pixel with none
        // beneath it is on the lower edge and gets half alpha.
        return Mask(HeadGen_HasHair(h, th + 1.5f, ph) ? h.capAlpha : h.capAlpha / 2);
    });
}

// Detail drawn over the tinted hair in its own colours.
std::string HairBack(const HairStyle &h)
{
    // The top byte is left 0 so that each use can OR in its own alpha. The lambda reads this
    // without capturing it, which works only while it is a const integer with a constant
    // initialiser.
    const uint32_t dark = 0x201810u;
    return Picture(256, 128, [&h](int x, int y) -> uint32_t {
        const float th = HeadGen_PixelTheta(y, 128), ph = HeadGen_PixelPhi(x, 256);
        // The first match wins: band, parting, sheen, then the pattern. A band of 0 means none;
        // otherwise it is used as a complete ARGB colour.
        if (h.band && th >= 44.0f && th < 50.0f) return h.band;
        // A parting of 360 or more switches it off, as no pixel angle gets there.
        if (h.parting < 360.0f && std::fabs(ph - h.parting) < 1.5f && th < 62.0f) return 150u << 24 | dark;
        if (th >= 20.0f && th < 28.0f && Hash(x, y) % 3 == 0) return 45u << 24 | 0xFFFFFFu;
        switch (h.pattern) {
        case 0: return Hash(x, y) % 5 == 0 ? (60u << 24 | dark) : 0u;
        // Slanted strands: every fourth column, shifted by one about every 7 rows.
        case 1: return (x + (int)((float)y * 0.15f)) % 4 == 0 ? (70u << 24 | dark) : 0u;
        // A checkerboard of 3 x 3 pixel cells. The hash works on cell numbers, so a cell is kept
        // or dropped whole.
        case 2: return ((x / 3 + y / 3) % 2 == 0 && Hash(x / 3, y / 3) % 2 == 0) ? (90u << 24 | dark) : 0u;
        default: return x % 7 < 2 ? (110u << 24 | dark) : 0u;
        }
    });
}

} // namespace

std::vector<BigWriterEntry> HeadGen_HeadArchive()
{
    std::vector<BigWriterEntry> e(164);
    // Level 0 is kept because the remap list, the base shape and all the morph targets are taken
    // from it.
    const CharSkinnedMesh head = HeadGen_Head(0);
    for (int level = 0; level < 3; ++level) {
        // Built facing -z, written in the model frame.
        const CharModelParts parts =
            CharWriter_ModelParts(CharWriter_TurnToModel(level == 0 ? head.model : HeadGen_Head(level).model));
        // Entry 1 belongs to the remap list, so the models of levels 0, 1 and 2 go to 0, 2 and 3.
        // Their vertices follow at 4, 5 and 6, and the base shape at 7.
        const int model = level == 0 ? 0 : level + 1, vertices = level + 4;
        e[(size_t)model] = {Name("HEAD_L%d", level), Bytes(parts.model)};
        e[(size_t)vertices] = {Name("HEADV_L%d", level), Bytes(parts.vertices)};
    }
    e[1] = {"HEAD_REMAP", Bytes(CharWriter_RemapList(head.remap))};
    // The points get the same turn as the meshes, else shape and morphs would not lie on the
    // turned head.
    e[7] = {"HEAD_SHAPE", Bytes(CharWriter_PointShape(CharWriter_TurnPoints(head.shape)))};
    for (int i = 8; i <= 99; ++i)
        e[(size_t)i] = {Name("MORPH_%d", i), Bytes(CharWriter_PointShape(CharWriter_TurnPoints(HeadGen_FaceMorph(head, i))))};
    for (int i = 0; i < 12; ++i) e[100 + (size_t)i] = {kEyeNames[i], Iris(i)};
    static const char *const tones[5] = {"AS", "BL", "EA", "ME", "WH"};
    // Entry 112 + skin index: s = 7 gives "EA_EAR_2" at 119. The tone order must match the face
    // skin archive, where the same s uses the same skin colour.
    for (int s = 0; s < 15; ++s)
        e[112 + (size_t)s] = {std::string(tones[s / 3]) + "_EAR_" + std::to_string(s % 3 + 1), EarPicture(s)};
    // Each row starts where the one before ends (127 + 9 = 136, 136 + 4 = 140, 140 + 6 = 146) and
    // the last stops at 157, before the empty entries. The counts equal the variants LayerAlpha
    // knows for that kind, so a new variant moves every later entry.
    const struct {
        int first, count, kind;
    } layers[4] = {{127, 9, 7}, {136, 4, 6}, {140, 6, 5}, {146, 12, 3}};
    for (const auto &l : layers)
        for (int i = 0; i < l.count; ++i) e[(size_t)(l.first + i)] = {Name("FACE_K%d_%d", l.kind, i), Layer(l.kind, i)};
    for (int i = 158; i <= 160; ++i) e[(size_t)i] = {Name("UNUSED_%d", i), ""};
    e[161] = {"HEAD_GENERIC", Flat(8, 0xFF404040u)};
    e[162] = {"EYEBALL", Flat(16, 0xFF181818u)};
    BlobWriter blob;
    BlobNodeModel eyeball;
    eyeball.meshes = {Eyeball(0.6f, 6, 8)};
    BlobNode node;
    node.instances = {{0, 1, 0}};
    eyeball.nodes = {node};
    ModelWriter_BlobNodeModel(blob, eyeball);
    e[163] = {"EYEBALL_MDL", Bytes(blob.Finish())};
    return e;
}

std::vector<BigWriterEntry> HeadGen_FaceSkinArchive()
{
    std::vector<BigWriterEntry> e(15);
    static const char *const tones[5] = {"AS", "BL", "EA", "ME", "WH"};
    for (int s = 0; s < 15; ++s) e[(size_t)s] = {std::string(tones[s / 3]) + "_SKIN_" + std::to_string(s % 3 + 1), FaceSkin(s)};
    return e;
}

std::vector<BigWriterEntry> HeadGen_HairArchive()
{
    // The 94 is two model entries for each of 47 styles, written as a number here and below; it
    // has to change together with HEADGEN_STYLES. The total is 376.
    std::vector<BigWriterEntry> e(94 + 6 * HEADGEN_STYLES);
    for (int h = 0; h < HEADGEN_STYLES; ++h) {
        const HairStyle &style = HeadGen_Style(h);
        const CharModelParts parts = CharWriter_ModelParts(CharWriter_TurnToModel(HeadGen_HairMesh(h).model));
        e[(size_t)(2 * h)] = {Name("HAIR%02d", h), Bytes(parts.model)};
        e[(size_t)(2 * h + 1)] = {Name("HAIRV%02d", h), Bytes(parts.vertices)};
        // Style 10 has its model at 20, its vertices at 21 and its pictures from 154.
        const size_t p = 94 + 6 * (size_t)h;
        e[p] = {Name("GH%02d_B", h), HairBase(style)};
        e[p + 1] = {Name("GH%02d", h), HairColour(style)};
        // Three named entries without data keep the stride at six, so the back picture stays at p
        // + 5.
        for (int k = 2; k < 5; ++k) e[p + (size_t)k] = {Name("GH%02d_X%d", h, k), ""};
        e[p + 5] = {Name("GH%02d_HB", h), HairBack(style)};
    }
    return e;
}
