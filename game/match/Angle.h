// Ground-plane angles of the match: radians measured as atan2(z, x) (0 along
// +x, pi/2 along +z), wrapped through a 32-bit binary angle (2^32 units a
// turn, 24 bits of it kept) into [-pi, pi); the 16-sector compass (sector 4 =
// +x, sector 0 = +z, sectors growing as the angle decreases); and turning of
// vectors. No state: safe anywhere, any number of times per frame.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

// Radians to binary angle: x 2^24/2pi truncated toward zero, shifted left 8.
int32_t Angle_ToBinary(float radians);
// Binary angle to radians in [-pi, pi).
float Angle_FromBinary(int32_t angle);
// The round trip through the binary angle: any angle into [-pi, pi).
float Angle_Wrap(float radians);

// Match-init entry; nothing here depends on it.
void Angle_Init();

// out = (cos w, 0, sin w, 1) with w = wrap(angle).
Vector4 *Angle_ToUnitVector(Vector4 *out, float angle);
// 1 when the angle lies on the short arc between a and b (longArc 0) or on
// the long arc (longArc 1); bounds included; other flag values give 0.
int Angle_IsBetween(float angle, float a, float b, int longArc);
// 1 when the shorter turn from `from` to `to` goes the negative way (or is nil).
int Angle_IsNegativeTurn(float from, float to);
// out = the angle when it lies on the same side of the arc [a, b] as the
// reference, else the nearer arc bound (ties go to the larger bound).
void Angle_ClampToArc(float angle, float a, float b, float reference, float *out);
// Nearest of the 16 compass sectors; an angle halfway between two sectors
// takes the one reached turning toward +pi.
int Angle_ToSector16(float angle);
// Compass sector with 4, 8 or 16 sectors (4 and 8 give even sectors only);
// 0 for any other count.
int Angle_ToSector(float angle, int count);
// The sector measured from sector 4, -7 to 8.
int Angle_ToSignedSector(float angle, int count);
// Sector of the vector's atan2(z, x).
int Angle_VectorToSector(const Vector4 *v, int count);
// (4 - sector) x pi/8 in [-pi, pi).
float Angle_FromSector(int sector);
// wrap(-sector x pi/8).
float Angle_SectorToAngleNeg(int sector);
// (a + b) AND 15, (a - b) AND 15.
int Angle_SectorAdd(int a, int b);
int Angle_SectorSub(int a, int b);
// Signed a - b, -7 to 8.
int Angle_SectorDelta(int a, int b);
// Signed b - a, -7 to 8.
int Angle_SectorDeltaTo(int a, int b);
// One step of 16/n sectors: direction 0 adds, 1 subtracts, other values
// only mask. n of 0 or less makes no step.
int Angle_StepSector(int sector, int n, int direction);
// Turns v about y in place by angle (not wrapped): its own angle decreases by
// angle. Returns v.
Vector4 *Angle_RotateVector(Vector4 *v, float angle);
// Tilts v in place about the horizontal axis (z, 0, -x): a positive angle
// raises it toward +y. A vertical v (no horizontal axis) stays as it is.
// Needs the math library. Returns v.
Vector4 *Angle_TiltVector(Vector4 *v, float angle);
