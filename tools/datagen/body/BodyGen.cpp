/*
 * Builds the skinned body meshes, their shape points, morph offsets, skin pictures and shadow
 * models, and lays them out as one archive. A body is a set of tubes, each a stack of elliptical
 * rings tied to bones; Builder joins neighbouring rings with strips and numbers the distinct
 * positions as points. Shapes, remap lists and morphs refer to these point numbers, so they fit
 * only the body built with the same type and level. BodyGen_Archive builds each player body once
 * and derives its entries from that result.
 */
#include "tools/datagen/body/BodyGen.h"

#include "tools/common/DdsWriter.h"
#include "tools/model/FootballerSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

constexpr float kPi = 3.14159265f;

// Bones of the footballer skeleton the body binds to (right side = left + 14).
enum : int {
    kPelvis = 1, kSpine = 2, kSpine1 = 3, kNeck = 4, kHead = 5,
    kThigh = 8, kCalf = 9, kFoot = 10, kToe = 11, kClavicle = 12, kUpperArm = 13, kForearm = 14, kHand = 15,
};
int Side(int bone, int side) { return side ? bone + 14 : bone; }

// Marks which region a shape point belongs to, so that morphs and jacket builds can pick points
// without looking at bones. No morph selects PART_NECK or PART_RIGID, which keeps the neck, boots
// and hands as built.
enum Part : int { PART_TORSO, PART_COLLAR, PART_NECK, PART_SHORTS, PART_THIGH, PART_CALF, PART_UPPER_ARM,
                  PART_FOREARM, PART_RIGID };

// A bone of -1 marks an unused entry. Weights are written out as given, without normalising, so
// the entries of a ring must add up to 1.
struct Influence {
    int bone;
    float weight;
};

struct Ring {
    float c[3];  // centre
    float r1, r2; // radii along the tube's first and second axis
    float v;     // texture v
    Influence inf[3];
    // A value of 1 keeps the ring at level 0 only, 2 at levels 0 and 1. The first and last ring of
    // a tube keep 3, so its ends stay put as detail drops.
    int levels; // the ring is kept at levels below this (3: always)
};

struct Tube {
    std::string slot;
    int part;
    float e1[3], e2[3];    // ring axes
    float from, to;        // angle range, radians
    float u0, u1;          // texture u across the range
    std::vector<Ring> rings;
    int capFirst = 0, capLast = 0; // close the ends with a fan
};

Ring R(float x, float y, float z, float r1, float r2, float v, Influence a, Influence b = {-1, 0},
       Influence c = {-1, 0}, int levels = 3)
{
    return Ring{{x, y, z}, r1, r2, v, {a, b, c}, levels};
}

void Sub(const float a[3], const float b[3], float out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Normalise(float v[3])
{
    const float len = std::sqrt(Dot(v, v));
    if (len > 0) v[0] /= len, v[1] /= len, v[2] /= len;
}

// Collects the body's skin: vertices, strips and slots, the shape (equal
// positions share one point) and the remap list.
class Builder {
public:
    explicit Builder(const std::string &slotOverride = "") : m_override(slotOverride) {}

    // Adds the rings that survive at this level, one strip for each pair of neighbours. Inner
    // rings are emitted twice, once for each band they border: the shirt's back at level 0 has 5
    // rings and 6 segments, which gives 4 * 2 * 7 = 56 vertices but only 35 points. A capped tube
    // must keep at least two rings, since the cap takes its direction from the neighbour.
    void AddTube(const Tube &tube, int level, int segments)
    {
        std::vector<Ring> rings;
        for (const Ring &r : tube.rings)
            if (level < r.levels) rings.push_back(r);
        const bool full = tube.to - tube.from > 6.0f;
        for (size_t k = 0; k + 1 < rings.size(); ++k) {
            std::vector<uint32_t> a, b;
            for (int j = 0; j <= segments; ++j) {
                a.push_back(Vertex(tube, rings[k], j, segments, full));
                b.push_back(Vertex(tube, rings[k + 1], j, segments, full));
            }
            // Clockwise seen from outside, as the model writer's boxes.
            const uint32_t first[3] = {a[0], b[0], a[1]};
            // Testing one triangle settles the whole band, because a strip alternates its winding
            // in a fixed pattern; swapping the two rims reverses each triangle.
            const bool flip = !Outward(first, a[0]);
            std::vector<uint32_t> strip;
            for (int j = 0; j <= segments; ++j) {
                strip.push_back(flip ? b[j] : a[j]);
                strip.push_back(flip ? a[j] : b[j]);
            }
            AddStrip(tube, strip);
        }
        if (tube.capFirst) Cap(tube, rings.front(), rings[1], segments, full);
        if (tube.capLast) Cap(tube, rings.back(), rings[rings.size() - 2], segments, full);
    }

    // Hands over copies of what was collected. The remap holds one point number for each vertex,
    // pointPart one entry and pointOut three floats for each point; slots come out in order of
    // first use.
    BodyGenBody Finish()
    {
        BodyGenBody out;
        out.model.bones = CharWriter_SkeletonBones();
        BlobSkin skin;
        skin.vertices = m_vertices;
        skin.indices = m_indices;
        for (const auto &slot : m_slots) skin.slots.push_back(slot.second);
        out.model.skins.push_back(skin);
        out.shape = m_shape;
        out.remap = m_remap;
        out.pointPart = m_pointPart;
        out.pointOut = m_pointOut;
        return out;
    }

private:
    // Places segment j of a ring on its ellipse. The normal divides by the radii where the
    // position multiplies, as an ellipse requires: with radii 16 and 11 at 45 degrees it leans
    // towards the shorter axis, about 0.57 to 0.82. Both radii must therefore be non-zero. The
    // tube's taper does not enter the normal.
    uint32_t Vertex(const Tube &t, const Ring &r, int j, int segments, bool full)
    {
        const float a = t.from + (t.to - t.from) * (float)j / (float)segments;
        // The seam of a full ring takes the first position exactly.
        const float ca = full && j == segments ? 1.0f : std::cos(a), sa = full && j == segments ? 0.0f : std::sin(a);
        float p[3], n[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = r.c[i] + t.e1[i] * r.r1 * ca + t.e2[i] * r.r2 * sa;
            n[i] = t.e1[i] * ca / r.r1 + t.e2[i] * sa / r.r2;
        }
        Normalise(n);
        // The seam's last vertex repeats the first position but has u1 instead of u0, so the
        // texture ends there instead of running backwards across one segment.
        const float u = t.u0 + (t.u1 - t.u0) * (float)j / (float)segments;
        return Emit(t, r, p, n, u, r.v);
    }

    // Appends a vertex on each call, but a shape point only for a position not met before. The
    // match is on exact floats, so tubes share a point only where their ring numbers compute to
    // identical values.
    uint32_t Emit(const Tube &t, const Ring &r, const float p[3], const float n[3], float u, float v)
    {
        BlobSkinSlot &slot = Slot(t);
        BlobSkinBatch &batch = slot.batches[0];
        BlobSkinVertex out{p[0], p[1], p[2], n[0], n[1], n[2], {0, 0, 0}, {-1, -1, -1}, 0xFFFFFFFFu, u, v};
        int used = 0;
        for (const Influence &inf : r.inf) {
            if (inf.bone < 0 || inf.weight <= 0) continue;
            // The palette grows as bones turn up, and a vertex stores the palette position, not
            // the bone number. In the BOOT slot the left side enters bones 10 and 11 first, so the
            // right foot, bone 24, gets position 2.
            auto found = std::find(batch.palette.begin(), batch.palette.end(), (uint32_t)inf.bone);
            if (found == batch.palette.end()) {
                batch.palette.push_back((uint32_t)inf.bone);
                found = batch.palette.end() - 1;
            }
            out.weight[used] = inf.weight;
            out.slot[used] = (int32_t)(found - batch.palette.begin());
            ++used;
        }
        const uint32_t index = (uint32_t)m_vertices.size();
        m_vertices.push_back(out);
        const auto key = std::make_tuple(p[0], p[1], p[2]);
        auto found = m_points.find(key);
        // The first tube to reach a position decides the point's part and outward direction. The
        // collar starts on the shirt's top ring, so the points it shares with the back half stay
        // PART_TORSO.
        if (found == m_points.end()) {
            found = m_points.emplace(key, (int32_t)m_shape.size()).first;
            // The size is read before the push, so a point carries its own index.
            m_shape.push_back(CharPoint{p[0], p[1], p[2], (uint32_t)m_shape.size()});
            m_pointPart.push_back(t.part);
            m_pointOut.insert(m_pointOut.end(), {n[0], n[1], n[2]});
        }
        m_remap.push_back(found->second);
        return index;
    }

    // Finds the slot by the tube's own name and creates it on first use with a single batch. The
    // returned reference lasts only until another slot is added, since the vector may move its
    // contents, so look it up afresh instead of keeping it.
    BlobSkinSlot &Slot(const Tube &t)
    {
        // Slots keep apart under an override name: a batch names at most 16 bones.
        for (auto &s : m_slots)
            if (s.first == t.slot) return s.second;
        BlobSkinSlot slot;
        slot.name = m_override.empty() ? t.slot : m_override;
        slot.batches.push_back(BlobSkinBatch{});
        m_slots.push_back({t.slot, slot});
        return m_slots.back().second;
    }

    bool Outward(const uint32_t tri[3], uint32_t at)
    {
        const std::vector<BlobSkinVertex> &v = m_vertices;
        const float p0[3] = {v[tri[0]].x, v[tri[0]].y, v[tri[0]].z}, p1[3] = {v[tri[1]].x, v[tri[1]].y, v[tri[1]].z},
                    p2[3] = {v[tri[2]].x, v[tri[2]].y, v[tri[2]].z}, n[3] = {v[at].nx, v[at].ny, v[at].nz};
        float e1[3], e2[3], c[3];
        Sub(p1, p0, e1);
        Sub(p2, p0, e2);
        Cross(e1, e2, c);
        return Dot(c, n) >= 0;
    }

    void AddStrip(const Tube &t, const std::vector<uint32_t> &indices)
    {
        BlobSkinStrip st{0xFFFFFFFFu, 0, (uint32_t)m_indices.size(), (uint32_t)indices.size()};
        for (uint32_t i : indices) {
            // Indices are stored in 16 bits, so a body must stay within 65536 vertices.
            m_indices.push_back((uint16_t)i);
            st.minVertex = std::min(st.minVertex, i);
            st.maxVertex = std::max(st.maxVertex, i);
        }
        Slot(t).batches[0].strips.push_back(st);
    }

    // A fan closing the ring `end`, its centre pushed out a little away from
    // the neighbouring ring so the end is rounded.
    void Cap(const Tube &t, const Ring &end, const Ring &inner, int segments, bool full)
    {
        float axis[3];
        Sub(end.c, inner.c, axis);
        Normalise(axis);
        // About a third of the smaller radius: the boot's toe ring, 3.4 by 2.8, gets 0.98.
        const float bulge = 0.35f * std::min(end.r1, end.r2);
        float centre[3];
        for (int i = 0; i < 3; ++i) centre[i] = end.c[i] + axis[i] * bulge;
        std::vector<uint32_t> rim;
        for (int j = 0; j <= segments; ++j) rim.push_back(Vertex(t, end, j, segments, full));
        for (int j = 0; j < segments; ++j) {
            // Each wedge has its own centre vertex with the axis as normal, but they all share one
            // shape point. With 8 segments a cap adds 17 vertices, 8 strips and one point.
            const uint32_t c = Emit(t, end, centre, axis, 0.5f * (t.u0 + t.u1), end.v);
            uint32_t tri[3] = {c, rim[(size_t)j], rim[(size_t)j + 1]};
            if (!Outward(tri, c)) std::swap(tri[1], tri[2]);
            AddStrip(t, {tri[0], tri[1], tri[2]});
        }
    }

    std::string m_override;
    std::vector<BlobSkinVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<std::pair<std::string, BlobSkinSlot>> m_slots;
    std::map<std::tuple<float, float, float>, int32_t> m_points;
    std::vector<CharPoint> m_shape;
    std::vector<int32_t> m_remap;
    std::vector<int> m_pointPart;
    std::vector<float> m_pointOut;
};

// Starts a tube with horizontal rings: e1 is x and e2 is z, so angle 0 is at +x and 0 to pi covers
// the half with z above 0. The caller still has to fill in the rings.
Tube Vertical(const std::string &slot, int part, float from = 0, float to = 2 * kPi)
{
    Tube t;
    t.slot = slot;
    t.part = part;
    t.e1[0] = 1, t.e1[1] = 0, t.e1[2] = 0;
    t.e2[0] = 0, t.e2[1] = 0, t.e2[2] = 1;
    t.from = from, t.to = to;
    t.u0 = 0, t.u1 = 1;
    return t;
}

// The body of a type: segment counts by level, sleeves and socks by type.
void BuildBody(Builder &b, int type, int level)
{
    // Types 0 to 2 get gloves, 2 and 5 short socks and bare arms, 0 and 4 long sleeves; that
    // leaves 1 and 3 with short sleeves.
    const int keeper = type <= 2, training = type == 2 || type == 5, longSleeves = type == 0 || type == 4;
    // The segment count round the trunk has to be even, since each shirt half takes half of it: 6,
    // 4 or 3.
    const int round = level == 0 ? 12 : level == 1 ? 8 : 6;
    const int limb = level == 0 ? 8 : level == 1 ? 6 : 4;

    // Shirt: the back half (z > 0) carries the name and number, u running
    // from the man's left to his right so the lettering reads from behind,
    // v from the shoulders (0) down to the hem (1).
    const float top = 148, hem = 95;
    auto v = [&](float y) { return (top - y) / (top - hem); };
    std::vector<Ring> torso = {
        R(0, hem, 0, 16, 11, v(hem), {kPelvis, 0.6f}, {kSpine, 0.4f}),
        R(0, 108, 0, 15, 10.5f, v(108), {kSpine, 0.7f}, {kPelvis, 0.3f}, {-1, 0}, 2),
        R(0, 122, -0.5f, 16.5f, 11, v(122), {kSpine, 0.5f}, {kSpine1, 0.5f}),
        R(0, 136, -0.5f, 18, 11.5f, v(136), {kSpine1, 1}, {-1, 0}, {-1, 0}, 1),
        R(0, top, 0, 18.5f, 10, v(top), {kSpine1, 1}),
    };
    // Both halves use the same rings, each with u from 0 to 1, so back and front span a whole
    // picture each. They keep 5, 4 and 3 rings at levels 0, 1 and 2.
    Tube back = Vertical("__SHIR_B", PART_TORSO, 0, kPi);
    back.rings = torso;
    b.AddTube(back, level, round / 2);
    Tube front = Vertical("__SHIR_F", PART_TORSO, kPi, 2 * kPi);
    front.rings = torso;
    b.AddTube(front, level, round / 2);

    // Shoulder tops and the collar round the neck.
    Tube collar = Vertical("__COLLAR", PART_COLLAR);
    collar.rings = {R(0, top, 0, 18.5f, 10, 0, {kSpine1, 1}),
                    R(0, 153, 0, 11, 8, 0.6f, {kSpine1, 0.7f}, {kNeck, 0.3f}, {-1, 0}, 2),
                    R(0, 156, 0, 6.8f, 6.2f, 1, {kNeck, 0.5f}, {kSpine1, 0.5f})};
    b.AddTube(collar, level, round);

    // The neck runs up into the head.
    Tube neck = Vertical("neckarm_", PART_NECK);
    neck.rings = {R(0, 154, 0.5f, 5.8f, 5.6f, 0, {kNeck, 0.5f}, {kSpine1, 0.5f}),
                  R(0, 161, 0.5f, 5.3f, 5.3f, 0.5f, {kNeck, 1}, {-1, 0}, {-1, 0}, 2),
                  R(0, 169, 0.8f, 5, 5, 1, {kHead, 0.6f}, {kNeck, 0.4f})};
    b.AddTube(neck, level, limb);

    // The right side mirrors the left by negating x and moving each limb bone up by 14; the first
    // pass is the left, at positive x. Mirroring would reverse the winding, but AddTube tests it
    // for each band.
    for (int side = 0; side < 2; ++side) {
        const float s = side ? -1.0f : 1.0f;
        const char lr = side ? 'R' : 'L';
        const int thigh = Side(kThigh, side), calf = Side(kCalf, side), foot = Side(kFoot, side),
                  toe = Side(kToe, side), clav = Side(kClavicle, side), upper = Side(kUpperArm, side),
                  fore = Side(kForearm, side), hand = Side(kHand, side);

        // Shorts over the hips and upper thighs.
        Tube shorts = Vertical(std::string("__SHOR_") + lr, PART_SHORTS);
        // The waist lies at 101, so shorts and shirt overlap by 6 cm. The top ring moves with the
        // pelvis and the lowest with the thigh, and the blended ring between them softens the bend
        // at the hip.
        shorts.rings = {R(s * 8.5f, 101, 0, 9.5f, 11, 0, {kPelvis, 1}),
                        R(s * 10, 86, 0, 9, 9.5f, 0.5f, {kPelvis, 0.4f}, {thigh, 0.6f}, {-1, 0}, 1),
                        R(s * 10.5f, 71, 0, 8.5f, 8.5f, 1, {thigh, 1})};
        b.AddTube(shorts, level, round);

        // Bare thigh down to the knee.
        Tube leg = Vertical("uppr_leg", PART_THIGH);
        leg.rings = {R(s * 10.3f, 74, 0, 7.6f, 7.6f, 0, {thigh, 1}),
                     R(s * 10, 59, 0, 6.7f, 6.8f, 0.5f, {thigh, 1}, {-1, 0}, {-1, 0}, 1),
                     R(s * 10, 46, 0, 5.8f, 6, 1, {thigh, 0.5f}, {calf, 0.5f})};
        b.AddTube(leg, level, limb);

        // Socks up to the knee; training socks are short over bare calves.
        const float sockTop = training ? 24.0f : 48.0f;
        // The calf skin runs from 48 to 22, which is 2 cm below the top of the short sock, and is
        // thinner there, so the sock closes over it.
        if (training) {
            Tube calfSkin = Vertical("lowr_leg", PART_CALF);
            calfSkin.rings = {R(s * 10, 48, 0, 5.9f, 6.1f, 0, {thigh, 0.4f}, {calf, 0.6f}),
                              R(s * 10, 35, 0.5f, 6.2f, 6.5f, 0.5f, {calf, 1}, {-1, 0}, {-1, 0}, 2),
                              R(s * 10, 22, 0.5f, 4.6f, 4.8f, 1, {calf, 1})};
            b.AddTube(calfSkin, level, limb);
        }
        Tube sock = Vertical(std::string("__SOCK_") + lr, PART_CALF);
        if (training)
            sock.rings = {R(s * 10, sockTop, 0.5f, 5.1f, 5.3f, 0, {calf, 1}),
                          R(s * 10, 8, 0, 4.1f, 4.3f, 1, {calf, 0.6f}, {foot, 0.4f})};
        else
            sock.rings = {R(s * 10, sockTop, 0, 6.1f, 6.3f, 0, {thigh, 0.4f}, {calf, 0.6f}),
                          R(s * 10, 34, 0.5f, 6.3f, 6.7f, 0.33f, {calf, 1}, {-1, 0}, {-1, 0}, 2),
                          R(s * 10, 20, 0.5f, 4.8f, 5, 0.66f, {calf, 1}, {-1, 0}, {-1, 0}, 1),
                          R(s * 10, 8, 0, 4.1f, 4.3f, 1, {calf, 0.6f}, {foot, 0.4f})};
        b.AddTube(sock, level, limb);

        // Boots along the foot, heel to toe, closed at both ends.
        Tube boot;
        boot.slot = "BOOT";
        boot.part = PART_RIGID;
        // The ring lies in x and y, so this tube runs along z with the toe towards -z. r1 is the
        // half width and r2 the half height.
        boot.e1[0] = 1, boot.e1[1] = 0, boot.e1[2] = 0;
        boot.e2[0] = 0, boot.e2[1] = 1, boot.e2[2] = 0;
        boot.from = 0, boot.to = 2 * kPi;
        boot.u0 = 0, boot.u1 = 1;
        // The first three rings have a centre height equal to r2, which puts the sole at y = 0;
        // the toe ring ends at 0.2.
        boot.rings = {R(s * 10, 6, 6, 4.6f, 6, 0, {foot, 1}),
                      R(s * 10, 5.5f, -4, 5, 5.5f, 0.4f, {foot, 1}, {-1, 0}, {-1, 0}, 2),
                      R(s * 10, 3.5f, -12, 4.8f, 3.5f, 0.8f, {toe, 0.6f}, {foot, 0.4f}),
                      R(s * 10, 3, -17, 3.4f, 2.8f, 1, {toe, 1})};
        boot.capFirst = boot.capLast = 1;
        b.AddTube(boot, level, limb);

        // Arms: sleeves by type, bare skin elsewhere.
        const Ring shoulder = R(s * 19, 150, 0, 6, 6, 0, {clav, 0.3f}, {upper, 0.7f});
        const Ring elbow = R(s * 20, 119, 0, 4.8f, 4.8f, 1, {upper, 0.5f}, {fore, 0.5f});
        const Ring wrist = R(s * 20.3f, 96, 0, 3.6f, 3.9f, 1, {fore, 0.6f}, {hand, 0.4f});
        if (longSleeves) {
            Tube t = Vertical(std::string("__SLV_") + lr + "T", PART_UPPER_ARM);
            t.rings = {shoulder, R(s * 19.5f, 135, 0, 5.5f, 5.5f, 0.5f, {upper, 1}, {-1, 0}, {-1, 0}, 1), elbow};
            b.AddTube(t, level, limb);
            Tube f = Vertical(std::string("__SLV_") + lr + "B", PART_FOREARM);
            Ring e = elbow;
            // The lower sleeve has its own slot, so v starts again at 0; the positions stay the
            // same and the shape points at the elbow are shared.
            e.v = 0;
            f.rings = {e, R(s * 20.2f, 107, 0, 4.5f, 4.6f, 0.5f, {fore, 1}, {-1, 0}, {-1, 0}, 1), wrist};
            b.AddTube(f, level, limb);
        } else {
            std::vector<Ring> skin;
            // Training kit has no sleeve tube: the skin itself starts at the shoulder. Otherwise
            // the skin starts at 134, 3 cm inside a sleeve that ends at 131.
            if (training) skin.push_back(R(s * 19, 150, 0, 5.6f, 5.6f, 0, {clav, 0.3f}, {upper, 0.7f}));
            else {
                Tube t = Vertical(std::string("__SLEV_") + lr, PART_UPPER_ARM);
                t.rings = {R(s * 19, 150, 0, 6.4f, 6.4f, 0, {clav, 0.3f}, {upper, 0.7f}),
                           R(s * 19.5f, 140, 0, 6.3f, 6.3f, 0.5f, {upper, 1}, {-1, 0}, {-1, 0}, 1),
                           R(s * 19.7f, 131, 0, 6.1f, 6.1f, 1, {upper, 1})};
                b.AddTube(t, level, limb);
                skin.push_back(R(s * 19.6f, 134, 0, 5.3f, 5.3f, 0, {upper, 1}));
            }
            skin.push_back(elbow);
            skin.push_back(R(s * 20.2f, 107, 0, 4.4f, 4.5f, 0.5f, {fore, 1}, {-1, 0}, {-1, 0}, 1));
            skin.push_back(wrist);
            Tube arm = Vertical("arm_template", PART_UPPER_ARM);
            arm.rings = skin;
            b.AddTube(arm, level, limb);
        }

        // Hands (keepers' gloves bigger), flat across the palm, closed below.
        const float g = keeper ? 1.3f : 1.0f;
        Tube palm = Vertical(keeper ? "HGGLOVE" : "arm_template", PART_RIGID);
        // g widens the rings but leaves their centres, so a glove gets thicker while its rings
        // stay at the same heights: the middle ring's 4.6 becomes 5.98.
        palm.rings = {R(s * 20.4f, 97, 0, 3.2f * g, 4.1f * g, 0, {hand, 0.6f}, {fore, 0.4f}),
                      R(s * 20.8f, 90, 0, 2.5f * g, 4.6f * g, 0.5f, {hand, 1}),
                      R(s * 21, 83, -0.5f, 1.9f * g, 3.4f * g, 1, {hand, 1})};
        palm.capLast = 1;
        b.AddTube(palm, level, limb);
    }
}

// A figure at the pitch side: jacket ("5a") over the torso and shoulders,
// trousers ("5b") to the ankle, long sleeves ("5c"), shoes ("5d"), bare
// hands and neck.
void BuildNonPlayer(Builder &b, int level)
{
    const int round = level == 0 ? 12 : level == 1 ? 8 : 6;
    const int limb = level == 0 ? 8 : level == 1 ? 6 : 4;
    Tube jacket = Vertical("5a", PART_TORSO);
    // One closed tube from hem to collar, with v falling from 1 at the hem to 0 at the neck. All
    // of it is PART_TORSO, so BodyGen_NonPlayerShape has to tell the shoulders from the middle by
    // height.
    jacket.rings = {R(0, 90, 0, 17, 12, 1, {kPelvis, 0.8f}, {kSpine, 0.2f}),
                    R(0, 108, 0, 16, 11.5f, 0.7f, {kSpine, 0.7f}, {kPelvis, 0.3f}, {-1, 0}, 2),
                    R(0, 122, -0.5f, 17, 12, 0.5f, {kSpine, 0.5f}, {kSpine1, 0.5f}),
                    R(0, 136, -0.5f, 18.5f, 12, 0.25f, {kSpine1, 1}, {-1, 0}, {-1, 0}, 1),
                    R(0, 148, 0, 19, 10.5f, 0.1f, {kSpine1, 1}),
                    R(0, 153, 0, 11, 8, 0.05f, {kSpine1, 0.7f}, {kNeck, 0.3f}, {-1, 0}, 2),
                    R(0, 156, 0, 6.8f, 6.2f, 0, {kNeck, 0.5f}, {kSpine1, 0.5f})};
    b.AddTube(jacket, level, round);
    Tube neck = Vertical("neckarm_", PART_NECK);
    neck.rings = {R(0, 154, 0.5f, 5.8f, 5.6f, 0, {kNeck, 0.5f}, {kSpine1, 0.5f}),
                  R(0, 169, 0.8f, 5, 5, 1, {kHead, 0.6f}, {kNeck, 0.4f})};
    b.AddTube(neck, level, limb);
    for (int side = 0; side < 2; ++side) {
        const float s = side ? -1.0f : 1.0f;
        const int thigh = Side(kThigh, side), calf = Side(kCalf, side), foot = Side(kFoot, side),
                  toe = Side(kToe, side), clav = Side(kClavicle, side), upper = Side(kUpperArm, side),
                  fore = Side(kForearm, side), hand = Side(kHand, side);
        Tube trousers = Vertical("5b", PART_SHORTS);
        trousers.rings = {R(s * 8.5f, 96, 0, 9.5f, 11, 0, {kPelvis, 1}),
                          R(s * 10, 84, 0, 8.8f, 9.3f, 0.15f, {kPelvis, 0.4f}, {thigh, 0.6f}, {-1, 0}, 1),
                          R(s * 10.3f, 70, 0, 8, 8, 0.3f, {thigh, 1}),
                          R(s * 10, 47, 0, 6.5f, 6.7f, 0.6f, {thigh, 0.5f}, {calf, 0.5f}),
                          R(s * 10, 30, 0.3f, 6.2f, 6.4f, 0.8f, {calf, 1}, {-1, 0}, {-1, 0}, 2),
                          R(s * 10, 8, 0, 5.6f, 5.8f, 1, {calf, 0.6f}, {foot, 0.4f})};
        b.AddTube(trousers, level, limb);
        Tube shoe;
        shoe.slot = "5d";
        shoe.part = PART_RIGID;
        shoe.e1[0] = 1, shoe.e1[1] = 0, shoe.e1[2] = 0;
        shoe.e2[0] = 0, shoe.e2[1] = 1, shoe.e2[2] = 0;
        shoe.from = 0, shoe.to = 2 * kPi;
        shoe.u0 = 0, shoe.u1 = 1;
        shoe.rings = {R(s * 10, 5.5f, 6, 4.6f, 5.5f, 0, {foot, 1}),
                      R(s * 10, 3.5f, -12, 4.6f, 3.5f, 0.8f, {toe, 0.6f}, {foot, 0.4f}),
                      R(s * 10, 3, -16, 3.4f, 2.8f, 1, {toe, 1})};
        shoe.capFirst = shoe.capLast = 1;
        b.AddTube(shoe, level, limb);
        Tube sleeve = Vertical("5c", PART_UPPER_ARM);
        sleeve.rings = {R(s * 19, 150, 0, 6.4f, 6.4f, 0, {clav, 0.3f}, {upper, 0.7f}),
                        R(s * 19.6f, 134, 0, 5.9f, 5.9f, 0.35f, {upper, 1}, {-1, 0}, {-1, 0}, 1),
                        R(s * 20, 119, 0, 5.3f, 5.3f, 0.6f, {upper, 0.5f}, {fore, 0.5f}),
                        R(s * 20.3f, 97, 0, 4.4f, 4.6f, 1, {fore, 0.6f}, {hand, 0.4f})};
        b.AddTube(sleeve, level, limb);
        Tube palm = Vertical("arm_template", PART_RIGID);
        palm.rings = {R(s * 20.4f, 98, 0, 3.1f, 3.9f, 0, {hand, 0.6f}, {fore, 0.4f}),
                      R(s * 20.8f, 90, 0, 2.5f, 4.6f, 0.5f, {hand, 1}),
                      R(s * 21, 83, -0.5f, 1.9f, 3.4f, 1, {hand, 1})};
        palm.capLast = 1;
        b.AddTube(palm, level, limb);
    }
}

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

std::string Name(const char *format, int a, int b = 0, int c = 0)
{
    char text[32];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

BodyGenBody BodyGen_Body(int bodyType, int level)
{
    Builder b;
    BuildBody(b, bodyType, level);
    return b.Finish();
}

BodyGenBody BodyGen_NonPlayerBody(int level)
{
    Builder b;
    BuildNonPlayer(b, level);
    return b.Finish();
}

std::vector<CharPoint> BodyGen_NonPlayerShape(int set, int level)
{
    // Each set its own build: the jacket fuller or leaner about the middle.
    static const float kGirth[8] = {1.0f, 2.0f, 0.5f, 1.5f, 0.0f, 0.8f, 0.3f, 2.4f};
    // Starts from the base body of this level and only moves points, so count and order still
    // match that body's remap.
    const BodyGenBody body = BodyGen_NonPlayerBody(level);
    std::vector<CharPoint> points = body.shape;
    for (size_t i = 0; i < points.size(); ++i) {
        // The jacket rings at 148 and above stay put, which keeps the shoulders and collar fitting
        // the sleeves and neck.
        if (body.pointPart[i] != PART_TORSO || points[i].y > 146) continue;
        // The set wraps at 8. Points from 130 up move half as far: set 7 pushes the ring at 122
        // out by 2.4 and the one at 136 by 1.2.
        const float g = kGirth[set & 7] * (points[i].y < 130 ? 1.0f : 0.5f);
        points[i].x += body.pointOut[3 * i] * g;
        points[i].z += body.pointOut[3 * i + 2] * g;
    }
    return points;
}

// Returns a sparse list: each entry holds an offset, not a position, and the number of the point
// it moves. An unknown k gives an empty list.
std::vector<CharPoint> BodyGen_Morph(const BodyGenBody &body, int k)
{
    std::vector<CharPoint> out;
    for (size_t i = 0; i < body.shape.size(); ++i) {
        const CharPoint &p = body.shape[i];
        const int part = body.pointPart[i];
        const float *n = &body.pointOut[3 * i];
        const bool torso = part == PART_TORSO || part == PART_COLLAR;
        const bool arm = part == PART_UPPER_ARM || part == PART_FOREARM;
        float d[3] = {0, 0, 0};
        auto outward = [&](float cm) {
            for (int a = 0; a < 3; ++a) d[a] = n[a] * cm;
        };
        switch (k) {
        case 0: if (torso && p.y >= 120) outward(1.6f); break;               // chest
        // The comparison is strict, so the ring at exactly 122 stays and the front points of the
        // rings at 95 and 108 move.
        case 1: if (part == PART_TORSO && p.y < 122 && p.z < 0) outward(2.2f); break; // belly
        case 2: if ((torso || arm) && p.y >= 140 && std::fabs(p.x) > 8) d[0] = p.x > 0 ? 1.6f : -1.6f; break; // shoulders
        case 3: if (part == PART_SHORTS || part == PART_THIGH) outward(1.3f); break; // thighs
        case 4: if (part == PART_CALF) outward(0.9f); break;                 // calves
        case 5: if (arm) outward(0.9f); break;                               // arms
        case 6: if (part == PART_TORSO && p.y < 130) outward(-1.4f); break;  // slim waist
        case 7: if (torso && p.z > 0) outward(1.3f); break;                  // back
        case 8: if (part == PART_SHORTS || (part == PART_TORSO && p.y < 100)) d[0] = p.x > 0 ? 1.5f : -1.5f; break; // hips
        default: break;
        }
        // Drops the points the morph did not pick. The directions have unit length and the
        // smallest move is 0.9, so a picked point is well above the limit.
        if (std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]) < 0.07f) continue;
        out.push_back(CharPoint{d[0], d[1], d[2], (uint32_t)i});
    }
    return out;
}

// Level 2 has the fewest rings and segments. The override gives each slot the name shadow while
// the bone palettes stay separate. Only the model is returned, without shape or remap.
BlobSkinnedModel BodyGen_ShadowBody(int bodyType)
{
    Builder b("shadow");
    BuildBody(b, bodyType, 2);
    return b.Finish().model;
}

std::vector<uint8_t> BodyGen_ShadowBlob()
{
    // A disc of 16 wedges lying on the ground, its picture fading outwards.
    ModelMesh disc;
    disc.texture = 0;
    const float radius = 42;
    auto vertex = [](float x, float z, float u, float v) {
        return ModelVertex{x, 0, z, 0, 1, 0, u, v, 0, 0, 0, 0xFF};
    };
    disc.vertices.push_back(vertex(0, 0, 0.5f, 0.5f));
    constexpr int kWedges = 16;
    // The rim has 17 vertices; the last wraps to angle 0 through the remainder, so the disc closes
    // exactly and wedge 16 can still use i + 1.
    for (int i = 0; i <= kWedges; ++i) {
        const float a = 2 * kPi * (float)(i % kWedges) / (float)kWedges;
        disc.vertices.push_back(vertex(radius * std::cos(a), radius * std::sin(a), 0.5f + 0.5f * std::cos(a),
                                       0.5f + 0.5f * std::sin(a)));
    }
    for (uint32_t i = 1; i <= kWedges; ++i) {
        // Clockwise seen from above.
        const ModelVertex &c = disc.vertices[0], &p = disc.vertices[i], &q = disc.vertices[i + 1];
        const float e1[3] = {p.x - c.x, 0, p.z - c.z}, e2[3] = {q.x - c.x, 0, q.z - c.z};
        float n[3];
        Cross(e1, e2, n);
        // For the first wedge the edges run to (42, 0) and about (38.8, 16.1) in x and z, so n[1]
        // is -42 * 16.1 and the last two indices are swapped.
        disc.strips.push_back(n[1] >= 0 ? std::vector<uint32_t>{0, i, i + 1} : std::vector<uint32_t>{0, i + 1, i});
    }
    BlobWriter blob;
    BlobNodeModel model;
    model.meshes = {disc};
    model.textureNames = {"SHADOWBLOB"};
    BlobNode node;
    node.instances = {{0, 1, 0}};
    model.nodes = {node};
    ModelWriter_BlobNodeModel(blob, model);
    return blob.Finish();
}

std::vector<uint8_t> BodyGen_SkinPicture(int skin, int part)
{
    // The skin colour with a faint grain, a little lighter on the arms.
    constexpr uint32_t kSize = 32;
    const uint32_t base = CharWriter_SkinColour(skin);
    std::vector<uint32_t> px(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            // The pattern depends only on x and y, so each run gives the same picture. The
            // remainder 0 to 3 becomes -4, -1, 2 or 5, with 4 more for part 0; that makes at most
            // four colours.
            const int grain = (int)((x * 7 + y * 13 + (x * y) % 5) % 4) * 3 - 4 + (part == 0 ? 4 : 0);
            uint32_t c = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                const int v = std::clamp((int)((base >> (8 * ch)) & 0xFF) + grain, 0, 255);
                c |= (uint32_t)v << (8 * ch);
            }
            px[y * kSize + x] = c;
        }
    return CharWriter_Picture(kSize, kSize, px);
}

std::vector<BigWriterEntry> BodyGen_Archive()
{
    // The places are fixed: models from 0, vertices from 18, shapes from 36, remaps from 54,
    // morphs from 72, skin pictures from 234 and shadows from 279 to 284. The strides of 6 and 9
    // are written as numbers, so more types or morphs would overwrite neighbouring entries.
    std::vector<BigWriterEntry> e(285);
    for (int level = 0; level < BODYGEN_LEVELS; ++level)
        for (int type = 0; type < BODYGEN_TYPES; ++type) {
            // Level 1, type 4 gives 10, so its remap is entry 64 and its morph 2 is 72 + 54 + 36 +
            // 2 = 164.
            const int i = 6 * level + type;
            const BodyGenBody body = BodyGen_Body(type, level);
            // Built facing -z, written in the model frame.
            const CharModelParts parts = CharWriter_ModelParts(CharWriter_TurnToModel(body.model));
            e[(size_t)i] = {Name("BODY_L%dT%d", level, type), Bytes(parts.model)};
            e[(size_t)(18 + i)] = {Name("BODYV_L%dT%d", level, type), Bytes(parts.vertices)};
            // Shape and morph offsets go through the same turn as the model so that they still fit
            // it; the remap holds only point numbers and needs none.
            e[(size_t)(36 + i)] = {Name("SHAPE_L%dT%d", level, type), Bytes(CharWriter_PointShape(CharWriter_TurnPoints(body.shape)))};
            e[(size_t)(54 + i)] = {Name("REMAP_L%dT%d", level, type), Bytes(CharWriter_RemapList(body.remap))};
            for (int k = 0; k < BODYGEN_MORPHS; ++k)
                e[(size_t)(72 + 54 * level + 9 * type + k)] = {Name("MRPH_L%dT%dK%d", level, type, k),
                                                               Bytes(CharWriter_PointShape(CharWriter_TurnPoints(BodyGen_Morph(body, k))))};
        }
    static const char *const tones[5] = {"AS", "BL", "EA", "ME", "WH"};
    static const char *const parts[3] = {"ARM", "UPL", "LOL"};
    // Three skins for each tone: skin 7 gives tone 2 and number 2, so EA_ARM_2 lands at entry 234
    // + 21 = 255.
    for (int s = 0; s < BODYGEN_SKINS; ++s)
        for (int p = 0; p < 3; ++p)
            e[(size_t)(234 + 3 * s + p)] = {std::string(tones[s / 3]) + "_" + parts[p] + "_" + std::to_string(s % 3 + 1),
                                            Bytes(BodyGen_SkinPicture(s, p))};
    // The blob's picture: black, opaque in the middle and fading to the rim.
    constexpr uint32_t kBlob = 32;
    std::vector<uint32_t> blob(kBlob * kBlob);
    for (uint32_t y = 0; y < kBlob; ++y)
        for (uint32_t x = 0; x < kBlob; ++x) {
            const float dx = ((float)x + 0.5f) / kBlob * 2 - 1, dy = ((float)y + 0.5f) / kBlob * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Truncation leaves the steps 0, 40, 80 and 120. The four middle pixels have r of
            // about 0.04, which gives 3 steps.
            const int alpha = (int)(std::clamp(1.0f - r, 0.0f, 1.0f) * 4) * 40; // a few steps keep the palette small
            blob[y * kBlob + x] = (uint32_t)alpha << 24;
        }
    e[279] = {"SHADOWBLOB", Bytes(CharWriter_Picture(kBlob, kBlob, blob))};
    for (int b = 0; b < 2; ++b) {
        // Shadow 0 is body type 3 and shadow 1 the keeper type 1, both with short sleeves.
        const CharModelParts shadow = CharWriter_ModelParts(CharWriter_TurnToModel(BodyGen_ShadowBody(b == 0 ? 3 : 1)));
        e[(size_t)(280 + b)] = {Name("SHADOW%d", b), Bytes(shadow.model)};
        e[(size_t)(282 + b)] = {Name("SHADOWV%d", b), Bytes(shadow.vertices)};
    }
    e[284] = {"SHADOW_BLOB", Bytes(BodyGen_ShadowBlob())};
    return e;
}
