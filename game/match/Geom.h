// Plain geometric helpers shared by the match code: line, segment and circle
// queries, a swept test of two moving circles, small numeric helpers and
// angle sectors. Unless a function says otherwise it works in the x/z plane,
// ignores y, and takes values within 0.01 of each other as equal.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct SweptCircleQuery {
    const Vector4 *aStart;
    const Vector4 *aEnd;
    const Vector4 *bStart;
    const Vector4 *bEnd;
    float aRadius;
    float bRadius;
};

struct SweptCircleContact {
    Vector4 point;    // where the circles touch
    Vector4 aAt;      // centre of A at the contact time
    Vector4 bAt;      // centre of B at the contact time
    float t;          // contact time, 0 to 1 of the step
    float closest;    // closest-approach measure over the step
    int32_t moving;   // the circles move relative to each other
    int32_t roots;    // the contact equation has real roots
    int32_t hit;      // they touch within the step
    int32_t overlap;  // they overlap at the start of the step
};

// An 8-byte entry of a sorted list.
struct GeomSortItem {
    float key;
    int32_t value;
};
static_assert(sizeof(GeomSortItem) == 8, "sorted-list entries are 8 bytes");

// 1 and t, u with a0 + t(a1 - a0) = b0 + u(b1 - b0); 0 for parallel lines,
// with t and u left at -999.
int Geom_IntersectLines(float *t, float *u, const Vector4 *a0, const Vector4 *a1, const Vector4 *b0,
                        const Vector4 *b1);
// 0 when a = 0 or b^2 - 4ac < 0; else 1 and the real roots, smaller in low.
int Geom_SolveQuadratic(float *low, float *high, float a, float b, float c);
// 1 when the three edge cross products (a->b, b->c, c->a against the point)
// all have their sign bit clear or all set: inside, in either winding.
int Geom_IsPointInTriangle(const Vector4 *a, const Vector4 *point, const Vector4 *b, const Vector4 *c);
// Closest point of the segment to p (y = 0) in out; returns the distance.
float Geom_ClosestPointOnSegment(const Vector4 *s0, const Vector4 *s1, const Vector4 *p, Vector4 *out);
// 1 when |a - b| <= 0.01.
int Geom_NearlyEqual(float a, float b);
// Length of a - b over x, y and z.
float Geom_Distance(const Vector4 *a, const Vector4 *b);
// out.x, out.z = v.x, v.z over their length (0 for none); out.y, out.w untouched.
Vector4 *Geom_NormaliseXZ(Vector4 *out, const Vector4 *v);
// At most one turn added or taken away to bring the angle into [-pi, pi].
float Geom_WrapAngle(float angle);
// out = origin + (length cos angle, 0, length sin angle, 0).
Vector4 *Geom_OffsetPolar(Vector4 *out, const Vector4 *origin, float length, float angle);
// Points where the line through a and b meets the circle of that radius about
// the origin: returns 0, 1 or 2 (out1 the lower in x, or in z for a line
// along z).
int Geom_IntersectCircleLine(float radius, const Vector4 *a, const Vector4 *b, Vector4 *out1, Vector4 *out2);
// The same for a circle about centre, and whether each point lies within the
// segment a-b (on2 tests the single point again when there is one).
int Geom_IntersectCircleSegment(const Vector4 *centre, float radius, const Vector4 *a, const Vector4 *b,
                                Vector4 *out1, Vector4 *out2, int *on1, int *on2);
// low + rand() x (1/32767) x (high - low) with the game's generator.
float Geom_RandFloat(float low, float high);
// 0 and the value when it lies between the bounds (inclusive); otherwise the
// nearer bound and 1 or 2 naming which argument it was.
int Geom_ClampToRange(float *out, float value, float bound1, float bound2);
// Integer part, rounded away from zero at a remainder of one half or more.
int Geom_RoundToInt(float x);
// Where p lies along a-b as a fraction, measured on x for a segment along x,
// else on z; 0 when a and b coincide.
float Geom_SegmentFraction(const Vector4 *a, const Vector4 *b, const Vector4 *p);
// Angle opposite side a of a triangle with sides a, b, c (each at least 0.01).
float Geom_AngleFromSides(float a, float b, float c);
// Inserts item before the first entry whose key is not smaller (ascending 1)
// or not larger (ascending 0); the array must have room for count + 1.
// Returns count + 1.
int Geom_SortedInsert(int ascending, const GeomSortItem *item, int count, GeomSortItem *array);
// Closest point of the line a-b to p (t clamped to the segment when clamp is
// set) in out; returns the distance over x, y and z.
float Geom_ClosestPointOnLine(const Vector4 *a, const Vector4 *b, const Vector4 *p, int clamp, Vector4 *out);
// out = a + (b - a) t, four components.
Vector4 *Geom_LerpPoint(const Vector4 *a, const Vector4 *b, float t, Vector4 *out);
// 1 when the two boxes (edge sizes size1 and size2) touch on x, y and z.
int Geom_IsInBox(const Vector4 *point, float size1, const Vector4 *centre, float size2);
// One critically damped step of value toward target over dt with the given
// smoothing time; snaps (velocity 0) when the step would overshoot or the
// smoothing time is not positive.
void Geom_SmoothApproach(float *value, float target, float *velocity, float smoothTime, float dt);
// Two circles moving during one step: first contact time, contact points and
// flags in out. Returns the hit flag.
int Geom_SweptCircles(SweptCircleContact *out, const SweptCircleQuery *query);
// Fills the contact point and both centres at contact->t.
void Geom_SweptCirclesContact(SweptCircleContact *contact, const SweptCircleQuery *query);
// 1 when p lies within radius of q and its direction from q within the arc of
// `width` centred on `direction`.
int Geom_IsInSector(const Vector4 *p, const Vector4 *q, float direction, float width, float radius);
// The point on the way from p to the goal centre (gx at sign <= 0, else -gx;
// posts at +-halfWidth) at which a body of the given radius covers the angle
// between the posts; y = 0, w = 1.
Vector4 *Geom_GoalMouthBisectorPoint(int sign, float gx, float halfWidth, const Vector4 *p, Vector4 *out,
                                     float radius);

// The camera system's current view camera (forwarded from the views).
int Geom_GetCurrentCamera();

// The views sit above the match: the game installs the camera query at
// start-up (none installed: camera 0).
struct GeomHooks {
    void (*cameraIndex)(int *out);
};
void Geom_SetHooks(const GeomHooks *hooks);
