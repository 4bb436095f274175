/*
 * Turns a target's position into two signed head angles. The direction to the target is flattened
 * onto the level plane, sizes come from arc cosines of dot products, and signs from cross products
 * against the up and side axes.
 */
#include "game/characters/HeadTrack.h"

#include <cmath>

namespace {

float Dot(const Vector4 &a, const Vector4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

void HeadTrack_TargetAngles(float *a, float *b, const Vector4 *target, const Vector4 *head, const Vector4 *forward,
                            const Vector4 *up, const Vector4 *side)
{
    float ra = 0.0f, rb = 0.0f;
    if (target && head && forward && up && side) {
        Vector4 d{target->x - head->x, target->y - head->y, target->z - head->z, 0.0f};
        // For a unit up axis this is d less its part along up.
        Vector4 h = MathFunctions_Cross(MathFunctions_Cross(*up, d), *up);
        // A target on the head or straight above it has no level direction:
        // it gives no angles rather than NaN.
        if (HeadTrack_Normalise(&h) > 0.0f && HeadTrack_Normalise(&d) > 0.0f) {
            // The 0.999 keeps the cosine below 1, so straight ahead gives about 0.022 radians, not
            // 0.
            ra = 0.5f * acosf(0.999f * MathFunctions_Clamp(Dot(h, *forward), -1.0f, 1.0f));
            if (Dot(*up, MathFunctions_Cross(h, *forward)) > 0.0f) ra = -ra;
            rb = acosf(0.999f * MathFunctions_Clamp(Dot(h, d), -1.0f, 1.0f));
            if (Dot(*side, MathFunctions_Cross(h, d)) < 0.0f) rb = -rb;
        }
    }
    if (a) *a = ra;
    if (b) *b = rb;
}

float HeadTrack_Atan(float x) { return atanf(x); }

float HeadTrack_Atan2(float y, float x) { return atan2f(y, x); }

float HeadTrack_Normalise(Vector4 *v)
{
    const float l = std::sqrt(Dot(*v, *v));
    // Negated so that a NaN length also returns 0.
    if (!(l > 1e-12f)) return 0.0f;
    v->x /= l;
    v->y /= l;
    v->z /= l;
    return l;
}
