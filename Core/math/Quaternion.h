// Rotation quaternions: conversions to and from matrices, axis-angle pairs
// and three angles, products, inverse, log and exp, and the interpolations
// used by animation blending and the ball's orientation. No state, no init.
//
// Every function takes the destination first; the destination may be an
// input. Each interpolation copies its first end below t = 0.0001 and its
// second above t = 0.9999 and computes only in between.
#pragma once
#include "Core/math/MathFunctions.h"

// x, y, z the vector part, w the real part; identity (0, 0, 0, 1).
struct Quat {
    float x, y, z, w;
};

Quat *Quaternion_Identity(Quat *q);
// Rotation matrix of q (not normalised first); translation 0.
Matrix *Quaternion_ToMatrix(Matrix *m, const Quat *q);
// Quaternion of the rotation part of m, normalised.
Quat *Quaternion_FromMatrix(Quat *q, const Matrix *m);
// Axis (w = 0) and angle of a unit q; (1, 0, 0) and 0 for no rotation.
void Quaternion_ToAxisAngle(Vector4 *axis, float *angle, const Quat *q);
// Rotation by angle about the unit axis, normalised.
Quat *Quaternion_FromAxisAngle(Quat *q, const Vector4 *axis, float angle);
// a1 turns about y, a2 about x, a3 about z; normalised.
Quat *Quaternion_FromAngles(Quat *q, float a1, float a2, float a3);
float Quaternion_LengthSquared(const Quat *q);
float Quaternion_Length(const Quat *q);
// Four-component dot product.
float Quaternion_Dot(const Quat *a, const Quat *b);
Quat *Quaternion_Add(Quat *dst, const Quat *a, const Quat *b);
Quat *Quaternion_Sub(Quat *dst, const Quat *a, const Quat *b);
Quat *Quaternion_Scale(Quat *dst, const Quat *q, float s);
// Times 1/s; s = 0 leaves the components as they are.
Quat *Quaternion_InvScale(Quat *dst, const Quat *q, float s);
// q / |q|; a zero quaternion stays zero.
Quat *Quaternion_Normalise(Quat *dst, const Quat *q);
Quat *Quaternion_Conjugate(Quat *dst, const Quat *q);
// Conjugate / |q|^2; a zero quaternion gives its conjugate.
Quat *Quaternion_Inverse(Quat *dst, const Quat *q);
// a . b; the real part is clamped to [-1, 1] in every product.
Quat *Quaternion_Multiply(Quat *dst, const Quat *a, const Quat *b);
// a . conjugate(b).
Quat *Quaternion_MultiplyConjugate(Quat *dst, const Quat *a, const Quat *b);
// Logarithm of a unit q (w = 0).
Quat *Quaternion_Log(Quat *dst, const Quat *q);
// Exponential of a pure q.
Quat *Quaternion_Exp(Quat *dst, const Quat *q);
// a(1 - t) + bt, not normalised.
Quat *Quaternion_Lerp(Quat *dst, const Quat *a, const Quat *b, float t);
// Lerp towards b or -b, whichever is nearer; not normalised.
Quat *Quaternion_SlerpShortest(Quat *dst, const Quat *a, const Quat *b, float t);
// Spherical interpolation along the shorter arc.
Quat *Quaternion_Slerp(Quat *dst, const Quat *a, const Quat *b, float t);
// Spherical interpolation without the shorter-arc choice.
Quat *Quaternion_SlerpNoFlip(Quat *dst, const Quat *a, const Quat *b, float t);
// Spherical-quadrangle interpolation between q1 and q2 with controls s1, s2.
Quat *Quaternion_Squad(Quat *dst, const Quat *q1, const Quat *q2, const Quat *s1, const Quat *s2, float t);
// Inner control point at q1. May negate q1 and q2 in place (shorter arcs).
Quat *Quaternion_SquadControlPoint(Quat *dst, const Quat *q0, Quat *q1, Quat *q2);
// q weighted against the identity by weight, normalised.
Quat *Quaternion_BlendIdentity(Quat *dst, const Quat *q, float weight);
