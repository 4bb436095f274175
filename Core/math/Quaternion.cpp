/*
 * Does quaternion arithmetic in free functions with no shared state, so calls need no set order. A
 * complete value is built before the destination is assigned, which lets it be an input too.
 * Conversions into a quaternion end in Quaternion_Normalise, itself a length followed by
 * Quaternion_InvScale. The blends ask AtEnds first, then use LerpRaw or SlerpArc; Quaternion_Squad
 * stacks three arcs on control points made from inverse, product, log and exp.
 */
#include "Core/math/Quaternion.h"

#include <cmath>

namespace {

inline Quat Make(float x, float y, float z, float w) { return Quat{x, y, z, w}; }

inline float Clamp1(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

// Interpolation ends shared by every blend.
inline bool AtEnds(Quat *dst, const Quat *a, const Quat *b, float t)
{
    if (t < 0.0001f) {
        *dst = *a;
        return true;
    }
    if (t > 0.9999f) {
        *dst = *b;
        return true;
    }
    return false;
}

inline Quat LerpRaw(const Quat &a, const Quat &b, float t)
{
    float s = 1.0f - t;
    return Make(a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t);
}

inline Quat Negated(const Quat &q) { return Make(-q.x, -q.y, -q.z, -q.w); }

// The arc formula shared by both spherical blends; d = a . b, |d| <= 0.9999.
inline Quat SlerpArc(const Quat &a, const Quat &b, float d, float t)
{
    // For d = 0 and t = 0.5 both weights are 0.7071, which keeps unit length. The limit on d keeps
    // the sine near 0.014 or above, so k stays finite.
    float theta = std::acos(d);
    float k = 1.0f / std::sin(theta);
    float ka = std::sin((1.0f - t) * theta) * k;
    float kb = std::sin(t * theta) * k;
    return Make(a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb);
}

} // namespace

Quat *Quaternion_Identity(Quat *q)
{
    *q = Make(0.0f, 0.0f, 0.0f, 1.0f);
    return q;
}

Matrix *Quaternion_ToMatrix(Matrix *m, const Quat *q)
{
    float x = q->x, y = q->y, z = q->z, w = q->w;
    float *e = m->m;
    // Laid out for row vectors: a quarter turn about z, (0, 0, 0.7071, 0.7071), gives e[1] = 1 and
    // e[4] = -1, so the x axis maps to y.
    e[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    e[1] = 2.0f * x * y + 2.0f * z * w;
    e[2] = 2.0f * x * z - 2.0f * y * w;
    e[3] = 0.0f;
    e[4] = 2.0f * x * y - 2.0f * z * w;
    e[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    e[6] = 2.0f * y * z + 2.0f * x * w;
    e[7] = 0.0f;
    e[8] = 2.0f * x * z + 2.0f * y * w;
    e[9] = 2.0f * y * z - 2.0f * x * w;
    e[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    e[11] = 0.0f;
    e[12] = e[13] = e[14] = 0.0f;
    e[15] = 1.0f;
    return m;
}

Quat *Quaternion_FromMatrix(Quat *q, const Matrix *mat)
{
    const float *m = mat->m;
    // For a rotation this sum is 4 times w squared, so r is 2|w|: the identity gives trace 4, r 2
    // and w 1.
    float trace = m[0] + m[5] + m[10] + 1.0f;
    float r = trace < 0.0001f ? 0.0f : std::sqrt(trace);
    float c[4];
    c[3] = r * 0.5f;
    if (c[3] > 1.0f) c[3] = 1.0f;
    // From trace 1 up, w is at least 0.5 and r a usable divisor. A half turn about x has trace 0,
    // so it takes the other branch: i = 0, h = 2, result (1, 0, 0, 0).
    if (trace >= 1.0f) {
        c[0] = (m[6] - m[9]) * 0.5f / r;
        c[1] = (m[8] - m[2]) * 0.5f / r;
        c[2] = (m[1] - m[4]) * 0.5f / r;
    } else {
        // Largest diagonal element leads, which keeps h well away from 0.
        int i = m[5] > m[0] ? 1 : 0;
        if (m[10] > m[5 * i]) i = 2;
        static const int kNext[3] = {1, 2, 0};
        int j = kNext[i], k = kNext[j];
        float h = std::sqrt(m[5 * i] - m[5 * j] - m[5 * k] + 1.0f);
        c[i] = h * 0.5f;
        c[j] = (m[i + 4 * j] + m[j + 4 * i]) * 0.5f / h;
        c[k] = (m[i + 4 * k] + m[4 * i + k]) * 0.5f / h;
        c[3] = Clamp1((m[4 * j + k] - m[j + 4 * k]) * 0.5f / h);
    }
    *q = Make(c[0], c[1], c[2], c[3]);
    return Quaternion_Normalise(q, q);
}

void Quaternion_ToAxisAngle(Vector4 *axis, float *angle, const Quat *q)
{
    // Clamped: a unit quaternion's w may round a hair past 1.
    float theta = std::acos(Clamp1(q->w));
    // theta is half the turn, and a unit q's vector part is the axis times its sine. At w = 1 the
    // sine is 0 and the axis undefined.
    float s = std::sin(theta);
    if (s != 0.0f) {
        MathFunctions_Vector4Set(axis, q->x / s, q->y / s, q->z / s, 0.0f);
        *angle = 2.0f * theta;
    } else {
        MathFunctions_Vector4Set(axis, 1.0f, 0.0f, 0.0f, 0.0f);
        *angle = 0.0f;
    }
}

Quat *Quaternion_FromAxisAngle(Quat *q, const Vector4 *axis, float angle)
{
    float half = angle * 0.5f;
    float s = std::sin(half);
    *q = Make(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
    return Quaternion_Normalise(q, q);
}

Quat *Quaternion_FromAngles(Quat *q, float a1, float a2, float a3)
{
    float A = a1 * 0.5f, X = a2 * 0.5f, B = a3 * 0.5f;
    float sA = std::sin(A), cA = std::cos(A);
    float sX = std::sin(X), cX = std::cos(X);
    float sB = std::sin(B), cB = std::cos(B);
    // Expanded product of the y, x and z quaternions in that order, so the turn about z acts on a
    // vector first, then x, then y.
    float w = cB * cX * cA + sB * sX * sA;
    float x = cA * cB * sX + sA * cX * sB;
    float y = sA * cX * cB - cA * sB * sX;
    float z = cX * cA * sB - cB * sX * sA;
    *q = Make(x, y, z, w);
    return Quaternion_Normalise(q, q);
}

float Quaternion_LengthSquared(const Quat *q) { return q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w; }

float Quaternion_Length(const Quat *q) { return std::sqrt(Quaternion_LengthSquared(q)); }

float Quaternion_Dot(const Quat *a, const Quat *b) { return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w; }

Quat *Quaternion_Add(Quat *dst, const Quat *a, const Quat *b)
{
    *dst = Make(a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w);
    return dst;
}

Quat *Quaternion_Sub(Quat *dst, const Quat *a, const Quat *b)
{
    *dst = Make(a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w);
    return dst;
}

Quat *Quaternion_Scale(Quat *dst, const Quat *q, float s)
{
    *dst = Make(q->x * s, q->y * s, q->z * s, q->w * s);
    return dst;
}

Quat *Quaternion_InvScale(Quat *dst, const Quat *q, float s)
{
    // Quaternion_Normalise and Quaternion_Inverse rely on the factor 1: a zero quaternion times
    // 1/0 would be NaN.
    float k = s != 0.0f ? 1.0f / s : 1.0f;
    return Quaternion_Scale(dst, q, k);
}

Quat *Quaternion_Normalise(Quat *dst, const Quat *q)
{
    return Quaternion_InvScale(dst, q, Quaternion_Length(q));
}

Quat *Quaternion_Conjugate(Quat *dst, const Quat *q)
{
    *dst = Make(-q->x, -q->y, -q->z, q->w);
    return dst;
}

Quat *Quaternion_Inverse(Quat *dst, const Quat *q)
{
    float lenSq = Quaternion_LengthSquared(q);
    Quaternion_Conjugate(dst, q);
    return Quaternion_InvScale(dst, dst, lenSq);
}

Quat *Quaternion_Multiply(Quat *dst, const Quat *a, const Quat *b)
{
    Vector3 va = {a->x, a->y, a->z}, vb = {b->x, b->y, b->z}, c;
    // The clamp removes rounding past 1. It also cuts longer factors, 2 x 2 giving 1, so pass unit
    // quaternions.
    float w = Clamp1(a->w * b->w - MathFunctions_Vector3Dot(&va, &vb));
    MathFunctions_Vector3Cross(&c, &va, &vb);
    float x = c.x + a->w * b->x + b->w * a->x;
    float y = c.y + a->w * b->y + b->w * a->y;
    float z = c.z + a->w * b->z + b->w * a->z;
    *dst = Make(x, y, z, w);
    return dst;
}

Quat *Quaternion_MultiplyConjugate(Quat *dst, const Quat *a, const Quat *b)
{
    Quat cb;
    Quaternion_Conjugate(&cb, b);
    return Quaternion_Multiply(dst, a, &cb);
}

Quat *Quaternion_Log(Quat *dst, const Quat *q)
{
    // Clamped: acos of a w that rounded past 1 would be NaN.
    float theta = std::acos(Clamp1(q->w));
    // Turns axis times sin(theta) into axis times theta. The ratio tends to 1 near 0, where the
    // division would be 0 by 0.
    float f = theta < 0.0001f ? 1.0f : theta / std::sin(theta);
    *dst = Make(q->x * f, q->y * f, q->z * f, 0.0f);
    return dst;
}

Quat *Quaternion_Exp(Quat *dst, const Quat *q)
{
    // The length includes w, so w must be 0, as Quaternion_Log leaves it. (1.5708, 0, 0, 0) gives
    // the half turn (1, 0, 0, 0).
    float theta = Quaternion_Length(q);
    float f = theta < 0.0001f ? 1.0f : std::sin(theta) / theta;
    *dst = Make(q->x * f, q->y * f, q->z * f, std::cos(theta));
    return dst;
}

Quat *Quaternion_Lerp(Quat *dst, const Quat *a, const Quat *b, float t)
{
    if (AtEnds(dst, a, b, t)) return dst;
    *dst = LerpRaw(*a, *b, t);
    return dst;
}

Quat *Quaternion_SlerpShortest(Quat *dst, const Quat *a, const Quat *b, float t)
{
    if (AtEnds(dst, a, b, t)) return dst;
    // b and -b are the same rotation, and a negative dot product means -b is the nearer one.
    Quat to = Quaternion_Dot(a, b) < 0.0f ? Negated(*b) : *b;
    *dst = LerpRaw(*a, to, t);
    return dst;
}

Quat *Quaternion_Slerp(Quat *dst, const Quat *a, const Quat *b, float t)
{
    if (AtEnds(dst, a, b, t)) return dst;
    float d = Quaternion_Dot(a, b);
    // Near d = 1 or -1 the arc formula would divide by a sine close to 0, so a straight blend
    // stands in. For d = -0.6 the arc runs to -b, whose dot product with a is 0.6.
    if (d > 0.9999f) {
        *dst = LerpRaw(*a, *b, t);
    } else if (d < -0.9999f) {
        *dst = LerpRaw(*a, Negated(*b), t);
    } else if (d < 0.0f) {
        *dst = SlerpArc(*a, Negated(*b), -d, t);
    } else {
        *dst = SlerpArc(*a, *b, d, t);
    }
    return dst;
}

Quat *Quaternion_SlerpNoFlip(Quat *dst, const Quat *a, const Quat *b, float t)
{
    if (AtEnds(dst, a, b, t)) return dst;
    // b keeps its sign even for d < 0, so the path may be the longer arc and Quaternion_Squad
    // keeps its controls' signs.
    float d = Quaternion_Dot(a, b);
    if (d > 0.9999f || d < -0.9999f) *dst = LerpRaw(*a, *b, t);
    else *dst = SlerpArc(*a, *b, d, t);
    return dst;
}

Quat *Quaternion_Squad(Quat *dst, const Quat *q1, const Quat *q2, const Quat *s1, const Quat *s2, float t)
{
    if (AtEnds(dst, q1, q2, t)) return dst;
    Quat outer, inner;
    Quaternion_SlerpNoFlip(&outer, q1, q2, t);
    Quaternion_SlerpNoFlip(&inner, s1, s2, t);
    // The weight is 0 at both ends and 0.5 at t = 0.5, so the curve meets q1 and q2 and bends
    // towards the controls between them.
    return Quaternion_SlerpNoFlip(dst, &outer, &inner, 2.0f * t * (1.0f - t));
}

Quat *Quaternion_SquadControlPoint(Quat *dst, const Quat *q0, Quat *q1, Quat *q2)
{
    // Order matters: q1 is matched to q0 before q2 is matched to the possibly negated q1.
    if (Quaternion_Dot(q0, q1) < 0.0f) *q1 = Negated(*q1);
    if (Quaternion_Dot(q1, q2) < 0.0f) *q2 = Negated(*q2);
    Quat inv, p, a, b, c;
    Quaternion_Inverse(&inv, q1);
    // inv times a neighbour is the step from q1 to it. The summed logs, scaled by -1/4, become a
    // turn applied to q1; three equal inputs give q1 itself.
    Quaternion_Multiply(&p, &inv, q0);
    Quaternion_Log(&a, &p);
    Quaternion_Multiply(&p, &inv, q2);
    Quaternion_Log(&b, &p);
    Quaternion_Add(&c, &a, &b);
    Quaternion_Scale(&c, &c, -0.25f);
    Quaternion_Exp(&c, &c);
    return Quaternion_Multiply(dst, q1, &c);
}

Quat *Quaternion_BlendIdentity(Quat *dst, const Quat *q, float weight)
{
    // The identity adds 1 - s to w. Weight 0.5 on the half turn (1, 0, 0, 0) gives (0.5, 0, 0,
    // 0.5), normalised to a quarter turn.
    float s = weight;
    *dst = Make(q->x * s, q->y * s, q->z * s, q->w * s + 1.0f - s);
    return Quaternion_Normalise(dst, dst);
}
