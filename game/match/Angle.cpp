/*
 * Folds angles through a 32-bit integer whose overflow drops whole turns, then answers arc, turn
 * and compass questions on the folded value. The tests compare plain floats, so they wrap their
 * operands first. Compass conversion rounds to an index into kSectorTable, while sector arithmetic
 * stays modulo 16 with a mask.
 */
#include "game/match/Angle.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kPiOver8 = 0.3926991f;
constexpr float kSectorsPerRadian = 2.546479f; // 16 / 2pi
constexpr float kQuartersPerRadian = 0.63661975f; // 2 / pi
constexpr float kToBinary = 2670176.75f; // 2^24 / 2pi
constexpr float kFromBinary = 1.4629181e-9f; // 2pi / 2^32

// Index i stands for the angle -pi + i x pi/8.
const int kSectorTable[17] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12};

inline int TableAt(int i)
{
    if (i < 0) i = 0;
    if (i > 16) i = 16;
    return kSectorTable[i];
}

} // namespace

int32_t Angle_ToBinary(float radians)
{
    float units = radians * kToBinary;
    // Whole turns fall away in the low 24 bits; beyond 2^63 (and for NaN)
    // nothing of a turn is left, and the conversion would not be defined.
    if (!(std::fabs(units) < 9.2e18f)) return 0;
    int64_t whole = (int64_t)units;
    // An input of pi makes 2^23 units, which the shift turns into -2^31, so +pi comes back as -pi.
    return (int32_t)((uint32_t)whole << 8);
}

// The low 8 bits from Angle_ToBinary are zero, so the integer fits a float's 24-bit mantissa
// exactly.
float Angle_FromBinary(int32_t angle) { return (float)angle * kFromBinary; }

float Angle_Wrap(float radians) { return Angle_FromBinary(Angle_ToBinary(radians)); }

void Angle_Init() {}

Vector4 *Angle_ToUnitVector(Vector4 *out, float angle)
{
    float w = Angle_Wrap(angle);
    return MathFunctions_Vector4Set(out, std::cos(w), 0.0f, std::sin(w), 1.0f);
}

int Angle_IsBetween(float angle, float a, float b, int longArc)
{
    float x = Angle_Wrap(angle);
    float wa = Angle_Wrap(a), wb = Angle_Wrap(b);
    float lo = wa < wb ? wa : wb;
    float hi = wa < wb ? wb : wa;
    int inside = (lo <= x && x <= hi) ? 1 : 0;
    // Bounds 3 and -3 lie 6 apart, more than pi, so the short arc is the part outside lo..hi, and
    // 3.1 is on it.
    int wide = (hi - lo > kPi) ? 1 : 0;
    int onShort = wide ? !inside : inside;
    if (longArc == 0) return onShort;
    if (longArc == 1) return !onShort;
    return 0;
}

int Angle_IsNegativeTurn(float from, float to)
{
    float f = Angle_Wrap(from);
    float t = Angle_Wrap(to);
    // The direction opposite to f. From 1 it is about -2.14, so targets from -2.14 to 1 are
    // negative turns; from -1 it is about 2.14, and the range splits at the seam into t <= -1 or t
    // >= 2.14.
    float o = Angle_Wrap(f - kPi);
    if (f >= 0.0f) return (o <= t && t <= f) ? 1 : 0;
    return (t <= f || t >= o) ? 1 : 0;
}

void Angle_ClampToArc(float angle, float a, float b, float reference, float *out)
{
    float x = Angle_Wrap(angle);
    float wa = Angle_Wrap(a), wb = Angle_Wrap(b);
    float r = Angle_Wrap(reference);
    float lo = wa < wb ? wa : wb;
    float hi = wa < wb ? wb : wa;
    int in1 = (lo <= x && x <= hi) ? 1 : 0;
    int in2 = (lo <= r && r <= hi) ? 1 : 0;
    if (in1 == in2) {
        *out = x;
        return;
    }
    // Wrapped differences give the short distance across the seam. With bounds -0.5 and 0.5,
    // reference 0 and angle 1, the distances are 1.5 and 0.5, so the result is 0.5.
    float eLo = std::fabs(Angle_Wrap(x - lo));
    float eHi = std::fabs(Angle_Wrap(x - hi));
    *out = eHi <= eLo ? hi : lo;
}

int Angle_ToSector16(float angle)
{
    float w = Angle_Wrap(angle);
    return TableAt((int)((w + kPi) * kSectorsPerRadian + 0.5f));
}

int Angle_ToSector(float angle, int count)
{
    float w = Angle_Wrap(angle);
    switch (count) {
    case 16:
        return TableAt((int)((w + kPi) * kSectorsPerRadian + 0.5f));
    case 8:
        // Adding 1 and clearing the low bit rounds to the nearest even index: 8.9 gives 9 and then
        // 8, while 9.0 gives 10.
        return TableAt((int)((w + kPi) * kSectorsPerRadian + 1.0f) & ~1);
    case 4: {
        // The cast truncates toward zero, so the half is added with the sign of w. k runs from -2
        // to 2, the index from 0 to 16.
        int k = w > 0.0f ? (int)(w * kQuartersPerRadian + 0.5f) : (int)(w * kQuartersPerRadian - 0.5f);
        return TableAt(8 + 4 * k);
    }
    default:
        return 0;
    }
}

int Angle_ToSignedSector(float angle, int count) { return ((Angle_ToSector(angle, count) + 3) & 15) - 7; }

int Angle_VectorToSector(const Vector4 *v, int count)
{
    return Angle_ToSector(Angle_Wrap(std::atan2(v->z, v->x)), count);
}

float Angle_FromSector(int sector)
{
    float a = (float)(7 - ((sector + 3) & 15)) * kPiOver8;
    return Angle_Wrap(Angle_Wrap(a));
}

float Angle_SectorToAngleNeg(int sector) { return Angle_Wrap((float)(-sector) * kPiOver8); }

int Angle_SectorAdd(int a, int b) { return (a + b) & 15; }

int Angle_SectorSub(int a, int b) { return (a - b) & 15; }

// For a = 1 and b = 15, (-14 + 7) & 15 is 9, less 7 is 2. Opposite sectors give 8 in either order,
// so swapping the arguments does not always negate the result.
int Angle_SectorDelta(int a, int b) { return ((a - b + 7) & 15) - 7; }

int Angle_SectorDeltaTo(int a, int b) { return ((b - a + 7) & 15) - 7; }

int Angle_StepSector(int sector, int n, int direction)
{
    // A count of 0 would divide by zero: no step then.
    int step = n > 0 ? 16 / n : 0;
    if (direction == 0) return (sector + step) & 15;
    if (direction == 1) return (sector - step) & 15;
    return sector & 15;
}

Vector4 *Angle_RotateVector(Vector4 *v, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    float x = v->x, z = v->z;
    v->x = x * c + z * s;
    v->z = z * c - x * s;
    return v;
}

Vector4 *Angle_TiltVector(Vector4 *v, float angle)
{
    Vector4 axis = {v->z, 0.0f, -v->x, 0.0f};
    // Straight up or down there is no horizontal axis; a zero axis would
    // shrink the vector instead of turning it.
    if (VectaDLL_Vector4Normalise(&axis, &axis) == 0.0f) return v;
    Matrix m;
    MathFunctions_MatrixRotationAxis(&m, &axis, -angle);
    VectaDLL_Vector4ApplyMatrix(v, v, &m);
    return v;
}
