// The generated heads and hair caps: low-poly meshes over a latitude and
// longitude grid round the head bone, every vertex on the head bone alone.
// They are shaped facing +z and mirrored into the model, where the face
// looks along -z as the skeleton's toes do.
#include "tools/datagen/heads/HeadGen.h"
#include "tools/datagen/heads/HeadGenShared.h"

#include "tools/model/FootballerSkeleton.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

struct GenVertex {
    V3 p, n; // real size, cm from the head bone
    float u, v;
};
struct GenSlot {
    std::string name;
    std::vector<std::vector<uint32_t>> strips;
};
struct GenMesh {
    std::vector<GenVertex> v;
    std::vector<GenSlot> slots;
};

float Bump(float th, float ph, float th0, float ph0, float sth, float sph)
{
    const float a = (th - th0) / sth, b = (ph - ph0) / sph;
    return std::exp(-(a * a + b * b));
}

float Pair(float th, float ph, float th0, float ph0, float sth, float sph)
{
    return Bump(th, ph, th0, ph0, sth, sph) + Bump(th, ph, th0, -ph0, sth, sph);
}

V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Normal(V3 a)
{
    const float l = std::sqrt(Dot(a, a));
    return l > 1e-6f ? a * (1.0f / l) : V3{0, 1, 0};
}

// A grid of rows (t from 0 to 1) and S + 1 columns (the last repeats the
// first for the texture seam); pos(t, column angle) gives the real point
// and its polar angle for v. Bands are strips clockwise seen from outside.
void AddGrid(GenMesh &m, GenSlot &slot, int S, const std::vector<float> &rows,
             const std::function<V3(float, float, float *)> &pos)
{
    const uint32_t base = (uint32_t)m.v.size();
    const float e = 0.01f;
    for (float t : rows)
        for (int s = 0; s <= S; ++s) {
            const float ph = HeadGen_ColumnAngle(s % S, S);
            float th = 0;
            const V3 p = pos(t, ph, &th);
            float dummy;
            const V3 du = pos(std::min(t + e, 1.0f), ph, &dummy) - pos(std::max(t - e, 0.0f), ph, &dummy);
            const V3 dv = pos(t, ph - 2.0f, &dummy) - pos(t, ph + 2.0f, &dummy);
            V3 n = Cross(dv, du);
            if (Dot(n, n) < 1e-8f) n = p - kHeadCentre;
            if (Dot(n, p - kHeadCentre) < 0) n = n * -1.0f;
            m.v.push_back({p, Normal(n), (float)s / (float)S, th / 180.0f});
        }
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        std::vector<uint32_t> strip;
        for (int s = 0; s <= S; ++s) {
            strip.push_back(base + (uint32_t)(r * (size_t)(S + 1) + (size_t)s));
            strip.push_back(base + (uint32_t)((r + 1) * (size_t)(S + 1) + (size_t)s));
        }
        slot.strips.push_back(strip);
    }
}

void AddBox(GenMesh &m, GenSlot &slot, V3 c, V3 size)
{
    const ModelMesh box = ModelWriter_Box(size.x, size.y, size.z, 0);
    const uint32_t base = (uint32_t)m.v.size();
    for (const ModelVertex &v : box.vertices)
        m.v.push_back({V3{v.x, v.y, v.z} + c, V3{v.nx, v.ny, v.nz}, v.u, v.v});
    for (const auto &strip : box.strips) {
        std::vector<uint32_t> s;
        for (uint32_t i : strip) s.push_back(base + i);
        slot.strips.push_back(s);
    }
}

// The mesh on the head bone at half size; positions shared by vertices of
// equal position (after the halving, to 1/4096 cm) make one shape point.
CharSkinnedMesh ToSkinned(const GenMesh &m)
{
    CharSkinnedMesh out;
    out.model.bones = CharWriter_SkeletonBones();
    BlobSkin skin;
    std::map<std::tuple<long, long, long>, int32_t> points;
    for (const GenVertex &g : m.v) {
        const V3 p = HeadGen_Modelled(g.p);
        skin.vertices.push_back(BlobSkinVertex{p.x, p.y, p.z, g.n.x, g.n.y, -g.n.z, {1, 0, 0}, {0, -1, -1},
                                               0xFFFFFFFFu, g.u, g.v});
        const auto key = std::make_tuple(std::lround(p.x * 4096), std::lround(p.y * 4096), std::lround(p.z * 4096));
        auto found = points.find(key);
        if (found == points.end()) {
            found = points.emplace(key, (int32_t)out.shape.size()).first;
            out.shape.push_back(CharPoint{p.x, p.y, p.z, (uint32_t)out.shape.size()});
        }
        out.remap.push_back(found->second);
    }
    for (const GenSlot &s : m.slots) {
        BlobSkinSlot slot;
        slot.name = s.name;
        BlobSkinBatch batch;
        batch.palette = {(uint32_t)kHeadBone};
        for (const auto &shaped : s.strips) {
            // The mirror turns every triangle over; a repeated first index
            // turns them back (clockwise seen from outside).
            std::vector<uint32_t> strip = shaped;
            strip.insert(strip.begin(), shaped.front());
            BlobSkinStrip st{0xFFFFFFFFu, 0, (uint32_t)skin.indices.size(), (uint32_t)strip.size()};
            for (uint32_t i : strip) {
                skin.indices.push_back((uint16_t)i);
                st.minVertex = std::min(st.minVertex, i);
                st.maxVertex = std::max(st.maxVertex, i);
            }
            batch.strips.push_back(st);
        }
        slot.batches.push_back(batch);
        skin.slots.push_back(slot);
    }
    out.model.skins.push_back(skin);
    return out;
}

int32_t FindPoint(const CharSkinnedMesh &m, V3 real)
{
    const V3 p = HeadGen_Modelled(real);
    for (size_t i = 0; i < m.shape.size(); ++i)
        if (std::fabs(m.shape[i].x - p.x) < 1e-3f && std::fabs(m.shape[i].y - p.y) < 1e-3f &&
            std::fabs(m.shape[i].z - p.z) < 1e-3f)
            return (int32_t)i;
    return -1;
}

void SwapPoints(CharSkinnedMesh &m, int32_t a, int32_t b)
{
    if (a == b) return;
    std::swap(m.shape[(size_t)a], m.shape[(size_t)b]);
    m.shape[(size_t)a].word = (uint32_t)a;
    m.shape[(size_t)b].word = (uint32_t)b;
    for (int32_t &r : m.remap) r = r == a ? b : (r == b ? a : r);
}

// Rows of the head grid by level: fewer at levels 1 and 2.
const int kHeadColumns[3] = {16, 12, 8};
const int kHeadRings[3] = {13, 9, 5};

} // namespace

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }

float HeadGen_ColumnAngle(int s, int S) { return 180.0f - 360.0f * (float)s / (float)S; }

V3 HeadGen_Modelled(V3 real)
{
    float bone[3];
    FootballerSkeleton_BindPosition(kHeadBone, bone);
    return V3{bone[0], bone[1], bone[2]} + V3{real.x, real.y, -real.z} * 0.5f;
}

V3 HeadGen_Skull(float th, float ph)
{
    const float t = th * kDeg, p = ph * kDeg;
    // The poles and the seam exactly, so equal points stay equal.
    const bool pole = th <= 0.0f || th >= 180.0f;
    const float dx = pole ? 0.0f : std::sin(t) * std::sin(p), dz = pole ? 0.0f : std::sin(t) * std::cos(p);
    const float dy = th <= 0.0f ? 1.0f : (th >= 180.0f ? -1.0f : std::cos(t));
    const float lower = std::max(0.0f, -dy);
    // The jaw narrows and the face flattens below the eyes.
    const float x = kHeadRx * dx * (1.0f - 0.30f * std::pow(lower, 1.3f));
    const float z = kHeadRz * dz * (dz > 0 ? 1.0f - 0.12f * lower : 1.04f);
    return kHeadCentre + V3{x, kHeadRy * dy, z};
}

V3 HeadGen_Face(float th, float ph)
{
    V3 p = HeadGen_Skull(th, ph);
    if (std::fabs(ph) >= 90.0f) return p;
    float dz = 0;
    dz += 2.3f * Bump(th, ph, kNoseTheta, 0, 7, 9);    // nose
    dz += 0.9f * Bump(th, ph, kEyeTheta, 0, 8, 7);      // bridge
    dz += 0.6f * Pair(th, ph, 112, 20, 8, 10);          // nostrils and cheeks
    dz -= 0.9f * Pair(th, ph, kEyeTheta, kEyePhi, 6, 7); // eye sockets
    dz += 0.5f * Pair(th, ph, 77, 18, 8, 18);           // brow
    dz += 0.4f * Bump(th, ph, kMouthTheta, 0, 6, 14);   // lips
    dz += 0.5f * Bump(th, ph, kChinTheta, 0, 7, 12);    // chin
    p.z += dz;
    return p;
}

CharSkinnedMesh HeadGen_Head(int level)
{
    level = std::clamp(level, 0, 2);
    const int S = kHeadColumns[level], R = kHeadRings[level];
    GenMesh m;
    m.slots = {GenSlot{"G_FACE_1", {}}, GenSlot{"HD_EAR_1", {}}};
    std::vector<float> rows;
    for (int r = 0; r <= R + 1; ++r) rows.push_back((float)r / (float)(R + 1));
    AddGrid(m, m.slots[0], S, rows, [](float t, float ph, float *th) {
        *th = 180.0f * t;
        return HeadGen_Face(*th, ph);
    });
    // Ears: a flap each side, from the eye line down to the nose.
    for (float side : {1.0f, -1.0f})
        AddBox(m, m.slots[1], V3{side * 7.5f, kHeadCentre.y - 1.0f, kHeadCentre.z - 1.1f}, V3{1.0f, 5.6f, 3.2f});
    CharSkinnedMesh out = ToSkinned(m);
    if (level == 0) {
        // The eyeballs sit at two points of the shape, in the sockets.
        SwapPoints(out, FindPoint(out, HeadGen_Face(kEyeTheta, kEyePhi)), HEADGEN_EYE_A);
        SwapPoints(out, FindPoint(out, HeadGen_Face(kEyeTheta, -kEyePhi)), HEADGEN_EYE_B);
    }
    return out;
}

namespace {

// Real offsets of the face morphs, from a point's real position and whether
// it is an ear point.
using Morph = std::function<V3(V3 q, bool ear)>;

float G(V3 q, V3 c, V3 s)
{
    const float a = (q.x - c.x) / s.x, b = (q.y - c.y) / s.y, d = (q.z - c.z) / s.z;
    return std::exp(-(a * a + b * b + d * d));
}
// A feature on both sides: the nearer centre by the sign of x.
V3 Mirror(V3 q, V3 c) { return V3{q.x < 0 ? -c.x : c.x, c.y, c.z}; }
float Side(V3 q) { return q.x < 0 ? -1.0f : 1.0f; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

V3 Ear(V3 q) { return V3{Side(q) * 7.5f, kHeadCentre.y - 1.0f, kHeadCentre.z - 1.1f}; }

struct Features {
    V3 nose, bridge, wing, eye, brow, cheek, cheekbone, mouth, corner, chin, jaw;
};

Features Find()
{
    Features f;
    f.nose = HeadGen_Face(kNoseTheta, 0);
    f.bridge = HeadGen_Face(kEyeTheta, 0);
    f.wing = HeadGen_Face(112, 20);
    f.eye = HeadGen_Face(kEyeTheta, kEyePhi);
    f.brow = HeadGen_Face(77, 18);
    f.cheek = HeadGen_Face(118, 45);
    f.cheekbone = HeadGen_Face(100, 40);
    f.mouth = HeadGen_Face(kMouthTheta, 0);
    f.corner = HeadGen_Face(kMouthTheta, 16);
    f.chin = HeadGen_Face(kChinTheta, 0);
    f.jaw = HeadGen_Face(140, 60);
    return f;
}

Morph Target(int entry)
{
    static const Features f = Find();
    const V3 zero{0, 0, 0};
    const float top = kHeadCentre.y;
    auto lower = [top](V3 q) { return Clamp01((top - q.y) / kHeadRy); };
    auto upper = [top](V3 q) { return Clamp01((q.y - top + 1.0f) / 3.0f); };
    auto scaleEar = [](float k) {
        return Morph([k](V3 q, bool ear) { return ear ? (q - Ear(q)) * (k - 1.0f) : V3{0, 0, 0}; });
    };
    auto slider = [](int pair, float sign) -> Morph {
        return [pair, sign](V3 q, bool ear) { return Target(200 + pair)(q, ear) * sign; };
    };
    if (entry >= 35 && entry <= 64) return slider((entry - 35) / 2, (entry - 35) % 2 ? 1.0f : -1.0f);
    switch (entry) {
    // Choice 0: the nose.
    case 8: return [](V3 q, bool) { return V3{0, -0.6f, 0.8f} * G(q, f.nose, {1.2f, 1.6f, 1.5f}); };
    case 9: return [](V3 q, bool) { return V3{Side(q) * 0.7f, 0, 0} * G(q, Mirror(q, f.wing), {1.2f, 1.2f, 1.5f}); };
    case 10: return [](V3 q, bool) { return V3{0, 0.6f, -0.2f} * G(q, f.nose, {1.2f, 1.2f, 1.5f}); };
    case 11: return [](V3 q, bool) { return V3{0, 0, 1.0f} * G(q, (f.nose + f.bridge) * 0.5f, {1.2f, 2.5f, 2.0f}); };
    // Choice 1: the chin.
    case 12: return [](V3 q, bool) { return V3{0, -0.6f, 0.6f} * G(q, f.chin, {2.0f, 1.5f, 2.0f}); };
    case 13: return [](V3 q, bool) { return V3{Side(q) * 0.9f, 0, 0} * G(q, Mirror(q, f.jaw), {2.0f, 2.0f, 3.0f}); };
    case 14: return [](V3 q, bool) { return V3{0, 0, -0.8f} * G(q, f.chin, {2.0f, 1.5f, 2.0f}); };
    // Choice 2: the face's outline.
    case 15: return [](V3 q, bool) { return V3{Side(q) * 0.8f, 0, 0.3f} * G(q, Mirror(q, f.cheek), {2.5f, 2.5f, 3.0f}); };
    case 16: return [lower](V3 q, bool) { return V3{-0.08f * q.x * lower(q), 0, 0}; };
    case 17: return [top](V3 q, bool) { return V3{0.12f * q.x * Clamp01((top - 3.0f - q.y) / 4.0f), 0, 0}; };
    case 18: return [lower](V3 q, bool) { return V3{0, -1.0f * lower(q), 0}; };
    case 19: return [lower, upper](V3 q, bool) { return V3{q.x * (0.06f * upper(q) - 0.08f * lower(q)), 0, 0}; };
    case 20: return [](V3 q, bool) { return V3{0, 0, 0.8f * Clamp01((-5.0f - q.z) / 4.0f)}; };
    // Choice 3: eyes and brow.
    case 21: return [](V3 q, bool) { return V3{0, 0, -0.5f} * G(q, Mirror(q, f.eye), {1.3f, 1.3f, 1.5f}); };
    case 22: return [](V3 q, bool) { return V3{0, 0, 0.6f} * G(q, Mirror(q, f.brow), {2.0f, 1.2f, 1.5f}); };
    case 23: return [](V3 q, bool) { return V3{Side(q) * 0.5f, 0, 0} * G(q, Mirror(q, f.eye), {1.5f, 1.5f, 1.5f}); };
    case 24: return [](V3 q, bool) { return V3{Side(q) * -0.4f, 0, 0} * G(q, Mirror(q, f.eye), {1.5f, 1.5f, 1.5f}); };
    case 25: return [](V3 q, bool) { return V3{0, -0.4f, 0} * G(q, Mirror(q, f.brow), {2.0f, 1.2f, 1.5f}); };
    case 26: return [](V3 q, bool) { return V3{0, 0.5f, 0.3f} * G(q, Mirror(q, f.cheekbone), {1.8f, 1.5f, 2.0f}); };
    case 27: return [](V3 q, bool) { return V3{Side(q) * -0.4f, 0, -0.5f} * G(q, Mirror(q, f.cheek), {1.8f, 2.0f, 2.0f}); };
    case 28: return [](V3 q, bool) { return V3{0, -0.3f, 0.5f} * G(q, Mirror(q, f.brow), {2.5f, 1.2f, 1.5f}); };
    // Choice 4: the mouth.
    case 29: return [](V3 q, bool) { return V3{Side(q) * 0.5f, 0, 0} * G(q, Mirror(q, f.corner), {1.2f, 1.0f, 1.5f}); };
    case 30: return [](V3 q, bool) { return V3{0, 0, 0.5f} * G(q, f.mouth, {2.2f, 0.9f, 1.2f}); };
    case 31: return [](V3 q, bool) { return V3{Side(q) * -0.4f, 0, 0} * G(q, Mirror(q, f.corner), {1.2f, 1.0f, 1.5f}); };
    // Choice 5: the ears.
    case 32: return scaleEar(1.25f);
    case 33: return [](V3 q, bool ear) { return ear ? V3{Side(q) * 0.4f * Clamp01((1.5f - q.z) / 3.0f + 0.5f), 0, 0} : V3{0, 0, 0}; };
    case 34: return scaleEar(0.8f);
    // Slider pairs (200 + pair): the high side; the low side is its negative.
    case 200: return [](V3 q, bool) { return V3{0.07f * q.x, 0, 0}; };
    case 201: return [lower](V3 q, bool) { return V3{0, -1.0f * lower(q), 0}; };
    case 202: return [](V3 q, bool) { return V3{0, -0.4f, 0.7f} * G(q, f.nose, {1.2f, 1.6f, 1.5f}); };
    // The crown: the hair caps follow it (the hair fit moves them by the
    // first point, the crown, of this target).
    case 203: return [top](V3 q, bool) { return V3{0, 1.5f * Clamp01((q.y - top + 1.0f) / 3.0f), 0}; };
    case 204: return [](V3 q, bool) { return V3{Side(q) * 0.6f, 0, 0} * G(q, Mirror(q, f.wing), {1.2f, 1.2f, 1.5f}); };
    case 205: return [](V3 q, bool) { return V3{0, 0, 0.7f} * G(q, f.chin, {2.0f, 1.5f, 2.0f}); };
    case 206: return [top](V3 q, bool) { return V3{0.12f * q.x * Clamp01((top - 4.0f - q.y) / 4.0f), 0, 0}; };
    case 207: return [](V3 q, bool) { return V3{Side(q) * 0.6f, 0, 0.3f} * G(q, Mirror(q, f.cheek), {2.0f, 2.0f, 2.5f}); };
    case 208: return [](V3 q, bool) { return V3{0, 0.5f, 0} * G(q, Mirror(q, f.eye), {1.8f, 1.8f, 2.0f}); };
    case 209: return [](V3 q, bool) { return V3{Side(q) * 0.4f, 0, 0} * G(q, Mirror(q, f.eye), {1.5f, 1.5f, 1.5f}); };
    case 210: return [](V3 q, bool) { return V3{0, 0, 0.6f} * G(q, Mirror(q, f.brow), {2.0f, 1.2f, 1.5f}); };
    case 211: return [](V3 q, bool) { return V3{Side(q) * 0.5f, 0, 0} * G(q, Mirror(q, f.corner), {1.2f, 1.0f, 1.5f}); };
    case 212: return [](V3 q, bool) { return V3{0, 0, 0.5f} * G(q, f.mouth, {2.2f, 0.9f, 1.2f}); };
    case 213: return scaleEar(1.2f);
    case 214: return [top](V3 q, bool) {
        return q.z > 0 ? V3{0, 0, -0.8f * Clamp01((q.y - top - 1.0f) / 5.0f) * Clamp01(q.z / 6.0f)} : V3{0, 0, 0};
    };
    default: return [zero](V3, bool) { return zero; };
    }
}

} // namespace

std::vector<CharPoint> HeadGen_FaceMorph(const CharSkinnedMesh &head, int entry)
{
    std::vector<CharPoint> out;
    if (entry < 8 || entry > 64) return out; // the animation targets stay empty
    // Ear points: the points of the ear slot's vertices.
    std::vector<bool> ear(head.shape.size(), false);
    const BlobSkin &skin = head.model.skins[0];
    for (const BlobSkinSlot &slot : skin.slots) {
        if (slot.name != "HD_EAR_1") continue;
        for (const BlobSkinBatch &b : slot.batches)
            for (const BlobSkinStrip &st : b.strips)
                for (uint32_t k = 0; k < st.indexCount; ++k)
                    ear[(size_t)head.remap[skin.indices[st.firstIndex + k]]] = true;
    }
    const Morph m = Target(entry);
    const V3 bone = HeadGen_Modelled(V3{0, 0, 0});
    for (size_t i = 0; i < head.shape.size(); ++i) {
        const CharPoint &p = head.shape[i];
        V3 real = (V3{p.x, p.y, p.z} - bone) * 2.0f;
        real.z = -real.z; // back to the shaping's facing
        V3 d = m(real, ear[i]) * 0.5f;
        d.z = -d.z;
        // Only the points a sixteenth-unit record would move.
        if (std::fabs(d.x) < 1.0f / 32 && std::fabs(d.y) < 1.0f / 32 && std::fabs(d.z) < 1.0f / 32) continue;
        out.push_back(CharPoint{d.x, d.y, d.z, (uint32_t)i});
    }
    return out;
}

// ---- hair caps ---------------------------------------------------------------

CharSkinnedMesh HeadGen_HairMesh(int style)
{
    const HairStyle &h = HeadGen_Style(style);
    GenMesh m;
    m.slots = {GenSlot{"HAIR_CAP", {}}};
    const int rings = h.cover > 120.0f ? 10 : 8;
    std::vector<float> rows;
    for (int r = 0; r <= rings; ++r) rows.push_back((float)r / (float)rings);
    AddGrid(m, m.slots[0], 16, rows, [&h](float t, float ph, float *thOut) {
        // The cap reaches a little below the drawn hairline everywhere.
        const float th = t * (HeadGen_HairLine(h, ph) + 8.0f);
        *thOut = th;
        const float hang = h.cover > 120.0f ? 95.0f : 180.0f;
        const float at = std::min(th, hang);
        V3 s = HeadGen_Skull(at, ph) - kHeadCentre;
        const V3 out = Normal(V3{s.x / (kHeadRx * kHeadRx), s.y / (kHeadRy * kHeadRy), s.z / (kHeadRz * kHeadRz)});
        // Curls and spikes: a fixed ripple, nil at the crown.
        const float ripple = h.noise * std::sin(th * kDeg) * (0.5f + 0.5f * std::sin((ph * 6.0f + th * 5.0f) * kDeg));
        s = V3{s.x * h.volume, s.y * (1.0f + (h.volume - 1.0f) * (s.y > 0 ? 1.2f : 0.5f)), s.z * h.volume};
        V3 p = kHeadCentre + s + out * (h.thick + ripple);
        // Long hair falls straight below the hang line instead of following the jaw.
        if (th > hang) p.y -= (th - hang) * kDeg * kHeadRy;
        return p;
    });
    return ToSkinned(m);
}
