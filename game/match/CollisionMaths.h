// Small vector steps shared by the collision modules. They work on x, y, z:
// a difference or a scaled vector is a direction (w = 0), a sum keeps the
// first operand's w (a point moved along a direction stays a point).
#pragma once
#include "Core/math/MathFunctions.h"

#include <cmath>

inline Vector4 CollisionMaths_Add(const Vector4 &a, const Vector4 &b)
{
    return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w};
}
inline Vector4 CollisionMaths_Sub(const Vector4 &a, const Vector4 &b)
{
    return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
inline Vector4 CollisionMaths_Scale(const Vector4 &a, float k) { return Vector4{a.x * k, a.y * k, a.z * k, 0.0f}; }
inline float CollisionMaths_Dot(const Vector4 &a, const Vector4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector4 CollisionMaths_Cross(const Vector4 &a, const Vector4 &b)
{
    return Vector4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline Vector4 CollisionMaths_Point(const Vector4 &a) { return Vector4{a.x, a.y, a.z, 1.0f}; }
// Unit length, or the zero direction for a (near) zero vector.
inline Vector4 CollisionMaths_Normalised(const Vector4 &a)
{
    const float l = std::sqrt(CollisionMaths_Dot(a, a));
    return l > 0.0f ? CollisionMaths_Scale(a, 1.0f / l) : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}
