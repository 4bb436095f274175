/*
 * Geometry helpers for the match, working mostly in the ground plane of x and z, with height
 * carried along, zeroed or, in a few functions, measured. Results go through output pointers,
 * while the return value is a distance, a count of points or a found flag. The line and quadratic
 * solvers are the base for the segment, circle and moving-circle tests. The only state is the
 * installed camera call.
 */
#include "game/match/Geom.h"


#include "Core/system/CRand.h"
#include "game/match/Angle.h"

#include <cmath>
#include <cstring>

namespace {
GeomHooks s_hooks;
}

void Geom_SetHooks(const GeomHooks *hooks) { s_hooks = hooks ? *hooks : GeomHooks{}; }

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Tolerance for coordinates and lengths alike; differences up to this size count as equal.
constexpr float kEqual = 0.01f;

inline bool Near(float a, float b) { return std::fabs(a - b) <= kEqual; }

inline float LengthXZ(float x, float z) { return std::sqrt(x * x + z * z); }

// Solves with the first line's slope; the caller makes sure that line is not
// along z.
int SolveBySlope(float *t, float *u, const Vector4 *p0, const Vector4 *p1, const Vector4 *q0, const Vector4 *q1)
{
    float d1x = p1->x - p0->x, d1z = p1->z - p0->z;
    float d2x = q1->x - q0->x, d2z = q1->z - q0->z;
    if (std::fabs(d1x) <= 0.0001f) return 0; // both lines along z
    float m = d1z / d1x;
    // Puts the second line's point into the first line's slope equation and solves for u. For
    // (0,0)-(2,2) and (0,2)-(2,0), m is 1, denom is -4 and both fractions come out as 0.5.
    float denom = d2z - m * d2x;
    if (std::fabs(denom) < 1e-6f) return 0; // parallel
    float uu = (p0->z - q0->z + m * (q0->x - p0->x)) / denom;
    *u = uu;
    *t = (q0->x + uu * d2x - p0->x) / d1x;
    return 1;
}

} // namespace

int Geom_IntersectLines(float *t, float *u, const Vector4 *a0, const Vector4 *a1, const Vector4 *b0,
                        const Vector4 *b1)
{
    float tt = -999.0f, uu = -999.0f;
    int found;
    // A first line along z has no usable slope, so the lines change roles. The outputs are swapped
    // with them, so t still belongs to line a and u to line b.
    if (std::fabs(a1->x - a0->x) <= 0.0001f) found = SolveBySlope(&uu, &tt, b0, b1, a0, a1);
    else found = SolveBySlope(&tt, &uu, a0, a1, b0, b1);
    // Both fractions are written even on failure, as -999. On success they may lie outside 0 to 1,
    // because the lines are endless.
    if (!found) tt = uu = -999.0f;
    *t = tt;
    *u = uu;
    return found;
}

int Geom_SolveQuadratic(float *low, float *high, float a, float b, float c)
{
    // A linear equation is not solved here, and the outputs stay untouched whenever 0 is returned.
    if (a == 0.0f) return 0;
    float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return 0;
    float r = std::sqrt(disc);
    // A negative a reverses the order of the two roots, hence the sorting below.
    float x1 = (-b - r) / (2.0f * a);
    float x2 = (-b + r) / (2.0f * a);
    *low = x1 < x2 ? x1 : x2;
    *high = x1 < x2 ? x2 : x1;
    return 1;
}

int Geom_IsPointInTriangle(const Vector4 *a, const Vector4 *point, const Vector4 *b, const Vector4 *c)
{
    // Each product tells on which side of an edge the point lies; inside, all three signs agree,
    // whichever way round the corners run. A zero counts by its sign bit, so the answer for a
    // point exactly on an edge can depend on that direction. Note that the point is the second
    // argument.
    float c1 = (b->x - a->x) * (point->z - a->z) - (b->z - a->z) * (point->x - a->x);
    float c2 = (c->x - b->x) * (point->z - b->z) - (c->z - b->z) * (point->x - b->x);
    float c3 = (a->x - c->x) * (point->z - c->z) - (a->z - c->z) * (point->x - c->x);
    bool s1 = std::signbit(c1), s2 = std::signbit(c2), s3 = std::signbit(c3);
    return (s1 == s2 && s2 == s3) ? 1 : 0;
}

float Geom_ClosestPointOnSegment(const Vector4 *s0, const Vector4 *s1, const Vector4 *p, Vector4 *out)
{
    // A point within tolerance of an end snaps to it and reports distance 0, not the tiny real
    // one.
    if (Near(p->x, s0->x) && Near(p->z, s0->z)) {
        MathFunctions_Vector4Set(out, s0->x, 0.0f, s0->z, s0->w);
        return 0.0f;
    }
    if (Near(p->x, s1->x) && Near(p->z, s1->z)) {
        MathFunctions_Vector4Set(out, s1->x, 0.0f, s1->z, s1->w);
        return 0.0f;
    }
    float dx = s1->x - s0->x, dz = s1->z - s0->z;
    float t;
    if (std::fabs(dx) < kEqual && std::fabs(dz) < kEqual) {
        t = 0.0f; // too short to have a direction: its start
    } else if (std::fabs(dx) <= kEqual) {
        // Only z changes along this segment, so it alone gives the fraction, and dividing by dx is
        // avoided.
        t = (p->z - s0->z) / dz;
    } else if (std::fabs(dz) <= kEqual) {
        t = (p->x - s0->x) / dx;
    } else {
        // The perpendicular through p meets the segment's line.
        Vector4 q = {p->x - dz, 0.0f, p->z + dx, 0.0f};
        float u;
        if (!Geom_IntersectLines(&t, &u, s0, s1, p, &q)) t = 0.0f;
    }
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    // At the ends the stored coordinates are taken as they are, so interpolation adds no rounding
    // error.
    float x = t <= 0.0f ? s0->x : (t >= 1.0f ? s1->x : s0->x + dx * t);
    float z = t <= 0.0f ? s0->z : (t >= 1.0f ? s1->z : s0->z + dz * t);
    MathFunctions_Vector4Set(out, x, 0.0f, z, s0->w);
    return LengthXZ(x - p->x, z - p->z);
}

int Geom_NearlyEqual(float a, float b) { return Near(a, b) ? 1 : 0; }

float Geom_Distance(const Vector4 *a, const Vector4 *b)
{
    float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector4 *Geom_NormaliseXZ(Vector4 *out, const Vector4 *v)
{
    float len = LengthXZ(v->x, v->z);
    if (len > 0.0f) {
        // Both quotients are taken before anything is written, so out may be v itself. Height and
        // w of out are left alone.
        float x = v->x / len, z = v->z / len;
        out->x = x;
        out->z = z;
    } else {
        out->x = 0.0f;
        out->z = 0.0f;
    }
    return out;
}

// Corrects by one turn at most, so the input must lie within three half turns of zero: 4.0 becomes
// about -2.283.
float Geom_WrapAngle(float angle)
{
    if (angle > kPi) return angle - kTwoPi;
    if (angle < -kPi) return angle + kTwoPi;
    return angle;
}

Vector4 *Geom_OffsetPolar(Vector4 *out, const Vector4 *origin, float length, float angle)
{
    return MathFunctions_Vector4Set(out, origin->x + length * std::cos(angle), origin->y,
                                    origin->z + length * std::sin(angle), origin->w);
}

// The circle is centred on the origin. Returns the number of points; with 1 only out1 is written,
// with 0 neither. The two points come in ascending order along the line's z when it runs along z,
// otherwise along x: radius 5 and x = 3 give z -4, then 4.
int Geom_IntersectCircleLine(float radius, const Vector4 *a, const Vector4 *b, Vector4 *out1, Vector4 *out2)
{
    float r2 = radius * radius;
    if (Near(a->x, b->x)) { // along z
        if (std::fabs(std::fabs(a->x) - radius) <= kEqual) {
            MathFunctions_Vector4Set(out1, a->x, a->y, 0.0f, a->w);
            return 1;
        }
        if (std::fabs(a->x) > radius) return 0;
        float rad = r2 - a->x * a->x;
        if (rad < 0.0f) rad = 0.01f;
        float z = std::sqrt(rad);
        MathFunctions_Vector4Set(out1, a->x, a->y, -z, a->w);
        MathFunctions_Vector4Set(out2, a->x, a->y, z, a->w);
        return 2;
    }
    if (Near(a->z, b->z)) { // along x
        if (std::fabs(std::fabs(a->z) - radius) <= kEqual) {
            MathFunctions_Vector4Set(out1, 0.0f, a->y, a->z, a->w);
            return 1;
        }
        if (std::fabs(a->z) > radius) return 0;
        float rad = r2 - a->z * a->z;
        if (rad < 0.0f) rad = 0.01f;
        float x = std::sqrt(rad);
        MathFunctions_Vector4Set(out1, -x, a->y, a->z, a->w);
        MathFunctions_Vector4Set(out2, x, a->y, a->z, a->w);
        return 2;
    }
    float m = (a->z - b->z) / (a->x - b->x);
    float k = a->z - a->x * m;
    float lo, hi;
    // Putting z = m x + k into x² + z² = r² gives this quadratic in x.
    if (!Geom_SolveQuadratic(&lo, &hi, m * m + 1.0f, 2.0f * m * k, k * k - r2)) return 0;
    MathFunctions_Vector4Set(out1, lo, a->y, k + m * lo, a->w);
    if (Near(lo, hi)) return 1;
    MathFunctions_Vector4Set(out2, hi, a->y, k + m * hi, a->w);
    return 2;
}

int Geom_IntersectCircleSegment(const Vector4 *centre, float radius, const Vector4 *a, const Vector4 *b,
                                Vector4 *out1, Vector4 *out2, int *on1, int *on2)
{
    // Moves the segment into the circle's own frame, which the line test expects; the points found
    // are moved back below.
    Vector4 la = {a->x - centre->x, a->y - centre->y, a->z - centre->z, a->w};
    Vector4 lb = {b->x - centre->x, b->y - centre->y, b->z - centre->z, b->w};
    int n = Geom_IntersectCircleLine(radius, &la, &lb, out1, out2);
    *on1 = 0;
    *on2 = 0;
    if (n == 0) return 0;
    Vector4 *pts[2] = {out1, out2};
    // Only the first n points are shifted, because with one point out2 was not written.
    for (int i = 0; i < n; ++i) {
        pts[i]->x += centre->x;
        pts[i]->y += centre->y;
        pts[i]->z += centre->z;
    }
    float loX = a->x < b->x ? a->x : b->x, hiX = a->x < b->x ? b->x : a->x;
    float loZ = a->z < b->z ? a->z : b->z, hiZ = a->z < b->z ? b->z : a->z;
    bool alongZ = std::fabs(b->x - a->x) <= kEqual;
    bool alongX = std::fabs(b->z - a->z) <= kEqual;
    // For a segment along an axis only the coordinate that varies is tested. The other range has
    // almost no width, and rounding could push a valid point out of it.
    auto onSegment = [&](const Vector4 *q) {
        bool inX = loX <= q->x && q->x <= hiX;
        bool inZ = loZ <= q->z && q->z <= hiZ;
        if (alongZ) return inZ ? 1 : 0;
        if (alongX) return inX ? 1 : 0;
        return (inX && inZ) ? 1 : 0;
    };
    *on1 = onSegment(out1);
    *on2 = onSegment(n == 2 ? out2 : out1);
    return n;
}

float Geom_RandFloat(float low, float high)
{
    // Equal bounds return without a draw, so the shared generator does not advance.
    if (low == high) return low;
    return low + (float)CRand_Next() * (1.0f / 32767.0f) * (high - low);
}

int Geom_ClampToRange(float *out, float value, float bound1, float bound2)
{
    float lo = bound1 < bound2 ? bound1 : bound2;
    float hi = bound1 < bound2 ? bound2 : bound1;
    if (lo <= value && value <= hi) {
        *out = value;
        return 0;
    }
    // The return value names the bound that was hit in the caller's order, not low or high: 7 with
    // bounds 5 and -5 gives 5 and returns 1.
    float nearest = value < lo ? lo : hi;
    *out = nearest;
    return nearest == bound1 ? 1 : 2;
}

int Geom_RoundToInt(float x)
{
    // The cast drops the fraction towards zero, so halves round away from zero: 2.5 gives 3 and
    // -2.5 gives -3. The value must fit an int.
    int i = (int)x;
    float rest = x - (float)i;
    if (rest >= 0.5f) return i + 1;
    if (rest <= -0.5f) return i - 1;
    return i;
}

float Geom_SegmentFraction(const Vector4 *a, const Vector4 *b, const Vector4 *p)
{
    bool sameX = Near(a->x, b->x), sameZ = Near(a->z, b->z);
    if (sameX && sameZ) return 0.0f;
    if (sameZ) return std::fabs(p->x - a->x) / std::fabs(b->x - a->x);
    // Measures along z unless the segment runs along x. The result is neither signed nor clamped:
    // a point as far behind a as b is ahead gives 1.
    return std::fabs(p->z - a->z) / std::fabs(b->z - a->z);
}

float Geom_AngleFromSides(float a, float b, float c)
{
    if (a < kEqual) a = kEqual;
    if (b < kEqual) b = kEqual;
    if (c < kEqual) c = kEqual;
    // Law of cosines for the angle opposite side a: sides 5, 3, 4 give cosine 0, a right angle.
    // The minimum lengths prevent a division by zero, and the clamp keeps acos valid when the
    // sides cannot form a triangle.
    float cosine = (b * b + c * c - a * a) / (2.0f * b * c);
    if (cosine < -1.0f) cosine = -1.0f;
    if (cosine > 1.0f) cosine = 1.0f;
    return std::acos(cosine);
}

int Geom_SortedInsert(int ascending, const GeomSortItem *item, int count, GeomSortItem *array)
{
    int at = 0;
    while (at < count) {
        float key = array[at].key;
        // Stops at the first key that is not before the new one, so an equal key goes in front of
        // those already there. The array must already be sorted the same way and have room for one
        // more.
        if (ascending ? !(key < item->key) : !(key > item->key)) break;
        ++at;
    }
    if (count > at) std::memmove(&array[at + 1], &array[at], (size_t)(count - at) * sizeof(GeomSortItem));
    // Read after the shift, so item must not point into the part of the array that moved.
    array[at] = *item;
    return count + 1;
}

float Geom_ClosestPointOnLine(const Vector4 *a, const Vector4 *b, const Vector4 *p, int clamp, Vector4 *out)
{
    float dx = b->x - a->x, dz = b->z - a->z;
    float lenSq = dx * dx + dz * dz;
    if (lenSq == 0.0f) {
        *out = *a;
    } else {
        // The fraction comes from the ground plane only, but the point is then interpolated in
        // height too and the returned distance includes height.
        float t = ((p->x - a->x) * dx + (p->z - a->z) * dz) / lenSq;
        if (clamp) {
            if (t < 0.0f) t = 0.0f;
            if (t > 1.0f) t = 1.0f;
        }
        Geom_LerpPoint(a, b, t, out);
    }
    return Geom_Distance(out, p);
}

Vector4 *Geom_LerpPoint(const Vector4 *a, const Vector4 *b, float t, Vector4 *out)
{
    return MathFunctions_Vector4Set(out, a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t,
                                    a->z + (b->z - a->z) * t, a->w + (b->w - a->w) * t);
}

int Geom_IsInBox(const Vector4 *point, float size1, const Vector4 *centre, float size2)
{
    // Both sizes are full edge lengths: 2 and 4 touch when the centres are 3 apart on an axis, and
    // touching counts as inside.
    float reach = (size1 + size2) / 2.0f;
    return (std::fabs(point->x - centre->x) <= reach && std::fabs(point->y - centre->y) <= reach &&
            std::fabs(point->z - centre->z) <= reach)
               ? 1
               : 0;
}

// Moves a value towards its target like a damped spring, with the velocity kept by the caller
// between calls. With k 0.5, value 0, velocity 0 and target 10, the first call only raises the
// velocity to 5; the second moves the value to 2.5.
void Geom_SmoothApproach(float *value, float target, float *velocity, float smoothTime, float dt)
{
    // No smoothing time means no smoothing; dividing by it would give NaN.
    float k = smoothTime > 0.0f ? dt / smoothTime * 3.75f : 1.0f;
    if (k >= 1.0f) {
        *value = target;
        *velocity = 0.0f;
        return;
    }
    // Both updates use the values from before the step, so they are read first.
    float v = *value, w = *velocity;
    *value = v + k * w;
    *velocity = w + k * (target - v - 2.0f * w);
}

int Geom_SweptCircles(SweptCircleContact *out, const SweptCircleQuery *q)
{
    std::memset(out, 0, sizeof *out);
    float R = q->aRadius + q->bRadius;
    // Treats b as standing still and a as moving with the relative motion. The squared distance
    // less R² is then c t² + h t + f, with t from 0 to 1 over the step. Radii 1 and 1, a going
    // from x 0 to 10 and b resting at 6 give c 100, h -120, f 32 and first contact at t 0.4.
    float Dx = q->aStart->x - q->bStart->x, Dz = q->aStart->z - q->bStart->z;
    float vx = (q->aEnd->x - q->aStart->x) - (q->bEnd->x - q->bStart->x);
    float vz = (q->aEnd->z - q->aStart->z) - (q->bEnd->z - q->bStart->z);
    float c = vx * vx + vz * vz;
    float h = 2.0f * (vx * Dx + vz * Dz);
    float f = Dx * Dx + Dz * Dz - R * R;

    out->closest = f + R;
    out->moving = c > 0.00001f ? 1 : 0;
    if (out->moving) {
        float lo, hi;
        out->roots = Geom_SolveQuadratic(&lo, &hi, c, h, f);
        if (out->roots) {
            // The smaller root is where the circles first touch; the larger is tried only if that
            // lies outside the step.
            if (lo >= 0.0f && lo <= 1.0f) {
                out->t = lo;
                out->hit = 1;
            } else if (hi >= 0.0f && hi <= 1.0f) {
                out->t = hi;
                out->hit = 1;
            }
        }
        // The lowest point of the curve is the moment of closest approach; outside the step, the
        // nearer of the two ends is used.
        float o = -h / (2.0f * c);
        if (o < 0.0f || o > 1.0f) o = f < c + h + f ? 0.0f : 1.0f;
        out->closest = f + c * o * o + h * o + R;
    }
    // Circles already overlapping at the start make contact at time 0. The hit flag is not set
    // here, so the function can return 0 with overlap set and the contact filled in; callers that
    // care must look at both.
    if (f < 0.0f) {
        out->overlap = 1;
        out->t = 0.0f;
        out->closest = f + R;
    }
    if (out->hit || out->overlap) Geom_SweptCirclesContact(out, q);
    return out->hit;
}

void Geom_SweptCirclesContact(SweptCircleContact *contact, const SweptCircleQuery *q)
{
    // The time must be set before the call. The contact point divides the line between the centres
    // by the radii, nearer the smaller circle; two zero radii give a's centre.
    float t = contact->t;
    Geom_LerpPoint(q->aStart, q->aEnd, t, &contact->aAt);
    Geom_LerpPoint(q->bStart, q->bEnd, t, &contact->bAt);
    float sum = q->aRadius + q->bRadius;
    float share = sum != 0.0f ? q->aRadius / sum : 0.0f;
    Geom_LerpPoint(&contact->aAt, &contact->bAt, share, &contact->point);
}

int Geom_IsInSector(const Vector4 *p, const Vector4 *q, float direction, float width, float radius)
{
    float dx = p->x - q->x, dz = p->z - q->z;
    if (dx * dx + dz * dz > radius * radius) return 0;
    // q is the tip of the sector and p the point tested; when they coincide the bearing is taken
    // as 0.
    float angle = Angle_Wrap(std::atan2(dz, dx));
    float from = Angle_Wrap(direction + width / 2.0f);
    float to = Angle_Wrap(direction - width / 2.0f);
    // Two wrapped edges alone do not tell which of the two arcs is meant, so the last argument
    // marks a sector wider than half a turn.
    return Angle_IsBetween(angle, from, to, width > kPi ? 1 : 0);
}

Vector4 *Geom_GoalMouthBisectorPoint(int sign, float gx, float halfWidth, const Vector4 *p, Vector4 *out,
                                     float radius)
{
    float x0 = sign <= 0 ? gx : -gx;
    float l = LengthXZ(p->x - x0, p->z - halfWidth);
    float o = LengthXZ(p->x - x0, p->z + halfWidth);
    if (l < kEqual) l = kEqual;
    if (o < kEqual) o = kEqual;
    float theta = Geom_AngleFromSides(2.0f * halfWidth, l, o);
    float tangent = std::tan(theta / 2.0f);
    if (tangent < kEqual) tangent = kEqual;
    // At this distance from p the lines to the two posts are radius away on either side. With
    // posts at z 4 and -4, p 3 in front of the centre and radius 1, the half angle has tangent 4/3
    // and s is 0.75.
    float s = radius / tangent;
    if (l < s) s = l;
    if (o < s) s = o;
    float gxv = x0 - p->x, gzv = 0.0f - p->z;
    float dist = LengthXZ(gxv, gzv);
    if (dist <= 0.0f) return MathFunctions_Vector4Set(out, p->x, 0.0f, p->z, 1.0f);
    // Limited to the distance to the goal centre, so the point does not go past the goal line.
    float k = (s < dist ? s : dist) / dist;
    return MathFunctions_Vector4Set(out, p->x + gxv * k, 0.0f, p->z + gzv * k, 1.0f);
}

int Geom_GetCurrentCamera()
{
    // Stays 0 when no camera call is installed.
    int index = 0;
    if (s_hooks.cameraIndex) s_hooks.cameraIndex(&index);
    return index;
}
