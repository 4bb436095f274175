/*
 * Unpacks 32-bit rotations, blends pairs of them and turns a pose into bone matrices, with no
 * state kept between calls.
 */
#include "game/characters/Pose.h"

#include "Core/math/Quaternion.h"

#include <cmath>

namespace {

constexpr float kUnpackScale = 0.0013837706f;

inline float Field10(uint32_t word, int shift)
{
    // Sign-extends ten bits: 0x3FF becomes 1023 - 1024 = -1.
    int32_t v = (int32_t)((word >> shift) & 0x3FF);
    if (v & 0x200) v -= 0x400;
    return (float)v * kUnpackScale;
}

} // namespace

void Pose_UnpackRotation(Quat *out, uint32_t packed)
{
    float c[4];
    int code = (int)(packed & 3);
    // Code 1 leaves out c[2], and the three fields fill c[3], c[0] and c[1].
    int left = 3 - code;
    float a = Field10(packed, 2), b = Field10(packed, 12), d = Field10(packed, 22);
    c[(left + 1) & 3] = a;
    c[(left + 2) & 3] = b;
    c[(left + 3) & 3] = d;
    float sum = a * a + b * b + d * d;
    // Rounding can push the sum past 1, where the root would not be a number.
    c[left] = sum > 1.0f ? 0.0f : sqrtf(1.0f - sum);
    out->x = c[0];
    out->y = c[1];
    out->z = c[2];
    out->w = c[3];
}

void Pose_LerpRotation(const Quat *a, const Quat *b, Quat *out, float t)
{
    float dot = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    // A quaternion and its negation are the same rotation; flipping b blends the shorter way.
    float s = dot < 0.0f ? -1.0f : 1.0f;
    // Built aside, so out may be a or b. The result is not normalized.
    Quat r;
    r.x = a->x + t * (s * b->x - a->x);
    r.y = a->y + t * (s * b->y - a->y);
    r.z = a->z + t * (s * b->z - a->z);
    r.w = a->w + t * (s * b->w - a->w);
    *out = r;
}

void Pose_BuildMatrices(Matrix *out, const Pose *pose, int count)
{
    for (int i = 0; i < count && i < BANKANIM_BONES; i++) {
        const Quat &q = pose->rotations[i];
        const Vector4 &t = pose->translations[i];
        Quaternion_ToMatrix(&out[i], &q);
        out[i].m[12] = t.x;
        out[i].m[13] = t.y;
        out[i].m[14] = t.z;
    }
}
