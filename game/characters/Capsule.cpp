/*
 * Gathers flat shadow shapes as triangles in one fixed buffer until Capsule_Flush draws them
 * together. Capsule_Build traces a rounded outline round two points in the xz plane, fills it from
 * the middle and surrounds it with a fading band. Capsule_GetTriangles lends that same buffer, so
 * its contents hold only until the buffer is emptied and refilled.
 */
#include "game/characters/Capsule.h"

#include "Core/graphics/Blitter3D.h"
#include "game/characters/Man.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kCapsuleTriangles = 1024;

struct State {
    Blitter3DTriangle capsules[kCapsuleTriangles];
    int32_t capsuleCount = 0;
};
State s;

} // namespace

int Capsule_Build(const Vector4 *p1, const Vector4 *p2, const float *w)
{
    constexpr int kHalf = MAN_CAPSULE_SEGMENTS + 1, kLoop = 2 * kHalf;
    if (!p1 || !p2 || !w) return 1;
    // Each outline point yields three triangles, and room for all of them is checked before the
    // first is written, so a capsule is never added in part.
    if (s.capsuleCount + 3 * kLoop > kCapsuleTriangles) return 1;
    // Along the segment on the ground and across it; a segment seen end on
    // takes any direction.
    float ux = p2->x - p1->x, uz = p2->z - p1->z;
    const float l = std::sqrt(ux * ux + uz * uz);
    if (l > 1e-6f) ux /= l, uz /= l;
    else ux = 1.0f, uz = 0.0f;
    const float nx = -uz, nz = ux;
    // The outline: a half disc behind the first point from +n to -n, then
    // one ahead of the second from -n to +n.
    Vector4 inner[kLoop], outer[kLoop];
    for (int k = 0; k < kLoop; ++k) {
        const int second = k >= kHalf;
        // Each half has one point more than segments, so both ends are included. For the first
        // point the angle runs from 90 degrees (+n) through 180 (straight behind) to 270 (-n).
        const float phi = (second ? -kPi / 2 : kPi / 2) + kPi * (float)(k % kHalf) / (float)MAN_CAPSULE_SEGMENTS;
        const float dx = ux * cosf(phi) + nx * sinf(phi), dz = uz * cosf(phi) + nz * sinf(phi);
        const Vector4 &c = second ? *p2 : *p1;
        // The widths are inner then outer radius at the first point, then the same pair at the
        // second.
        const float ri = second ? w[2] : w[0], ro = second ? w[3] : w[1];
        inner[k] = Vector4{c.x + dx * ri, c.y, c.z + dz * ri, 1.0f};
        outer[k] = Vector4{c.x + dx * ro, c.y, c.z + dz * ro, 1.0f};
    }
    const Vector4 mid{(p1->x + p2->x) * 0.5f, (p1->y + p2->y) * 0.5f, (p1->z + p2->z) * 0.5f, 1.0f};
    constexpr uint32_t kSolid = 0xFF000000u, kClear = 0x00000000u;
    auto add = [](const Vector4 &a, uint32_t ca, const Vector4 &b, uint32_t cb, const Vector4 &c, uint32_t cc) {
        Blitter3DTriangle &t = s.capsules[s.capsuleCount++];
        const Vector4 *v[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            t.corner[i][0] = v[i]->x;
            t.corner[i][1] = v[i]->y;
            t.corner[i][2] = v[i]->z;
            t.corner[i][3] = 1.0f;
        }
        t.colour[0] = ca;
        t.colour[1] = cb;
        t.colour[2] = cc;
        t.spare = 0;
    };
    for (int k = 0; k < kLoop; ++k) {
        const int j = (k + 1) % kLoop;
        add(mid, kSolid, inner[k], kSolid, inner[j], kSolid);
        // Two triangles close the band between inner and outer outline; the alpha falls from 255
        // to 0 across it.
        add(inner[k], kSolid, outer[k], kClear, outer[j], kClear);
        add(inner[k], kSolid, outer[j], kClear, inner[j], kSolid);
    }
    return 0;
}

void Capsule_Flush()
{
    if (s.capsuleCount > 0) Blitter3D_DrawTriangles(s.capsules, (uint32_t)s.capsuleCount);
    s.capsuleCount = 0;
}

int Capsule_GetTriangles(const Blitter3DTriangle **out)
{
    if (out) *out = s.capsules;
    return s.capsuleCount;
}

void Capsule_Reset() { s.capsuleCount = 0; }
