#include "game/characters/Pose.h"

#include <cmath>

namespace {

constexpr float kUnpackScale = 0.0013837706f;

inline float Field10(uint32_t word, int shift)
{
    int32_t v = (int32_t)((word >> shift) & 0x3FF);
    if (v & 0x200) v -= 0x400;
    return (float)v * kUnpackScale;
}

} // namespace

void Pose_UnpackRotation(Quat *out, uint32_t packed)
{
    float c[4];
    int code = (int)(packed & 3);
    int left = 3 - code;
    float a = Field10(packed, 2), b = Field10(packed, 12), d = Field10(packed, 22);
    c[(left + 1) & 3] = a;
    c[(left + 2) & 3] = b;
    c[(left + 3) & 3] = d;
    float sum = a * a + b * b + d * d;
    c[left] = sum > 1.0f ? 0.0f : sqrtf(1.0f - sum);
    out->x = c[0];
    out->y = c[1];
    out->z = c[2];
    out->w = c[3];
}

void Pose_LerpRotation(const Quat *a, const Quat *b, Quat *out, float t)
{
    float dot = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    float s = dot < 0.0f ? -1.0f : 1.0f;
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
        float x = q.x, y = q.y, z = q.z, w = q.w;
        float *m = out[i].m;
        m[0] = 1 - 2 * y * y - 2 * z * z;
        m[1] = 2 * x * y + 2 * z * w;
        m[2] = 2 * x * z - 2 * y * w;
        m[3] = 0;
        m[4] = 2 * x * y - 2 * z * w;
        m[5] = 1 - 2 * x * x - 2 * z * z;
        m[6] = 2 * y * z + 2 * x * w;
        m[7] = 0;
        m[8] = 2 * x * z + 2 * y * w;
        m[9] = 2 * y * z - 2 * x * w;
        m[10] = 1 - 2 * x * x - 2 * y * y;
        m[11] = 0;
        m[12] = t.x;
        m[13] = t.y;
        m[14] = t.z;
        m[15] = 1;
    }
}
