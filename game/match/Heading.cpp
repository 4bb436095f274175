/*
 * Turns an angle in radians into one of 16 compass sectors and keeps three shared tuning values.
 * Heading_UpdateCompass keeps the current angle and sector in step, while each plain setter writes
 * one field and leaves its partner alone. The tuning values read as 0 until Heading_InitTuning has
 * run.
 */
#include "game/match/Heading.h"

#include "game/match/Angle.h"
#include "game/match/FrameTiming.h"

namespace {
// Seventeen entries for 16 sectors: -pi and +pi are the same direction, so both ends hold 12.
constexpr int32_t kCompass[17] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12};
constexpr float kPi = 3.14159265358979f;
float s_tuning[3];
} // namespace

void Heading_Init(HeadingRecord *h) { *h = HeadingRecord{0, 0, 0, 4, 4, 4}; }
float Heading_GetAngle(const HeadingRecord *h) { return h->angle; }
void Heading_SetAngle(HeadingRecord *h, float angle) { h->angle = angle; }
float Heading_GetStartAngle(const HeadingRecord *h) { return h->startAngle; }
void Heading_SetStartAngle(HeadingRecord *h, float angle) { h->startAngle = angle; }
float Heading_GetEndAngle(const HeadingRecord *h) { return h->endAngle; }
void Heading_SetEndAngle(HeadingRecord *h, float angle) { h->endAngle = angle; }
int32_t Heading_GetSector(const HeadingRecord *h) { return h->sector; }
void Heading_SetSector(HeadingRecord *h, int32_t sector) { h->sector = sector; }
int32_t Heading_GetStartSector(const HeadingRecord *h) { return h->startSector; }
void Heading_SetStartSector(HeadingRecord *h, int32_t sector) { h->startSector = sector; }
int32_t Heading_GetEndSector(const HeadingRecord *h) { return h->endSector; }
void Heading_SetEndSector(HeadingRecord *h, int32_t sector) { h->endSector = sector; }

int32_t Heading_AngleToSector(float angle)
{
    // Adding 0.5 before the cast picks the nearest sector centre: -pi/2 gives 4.5, index 4, sector
    // 8.
    int index = (int)((angle + kPi) * 8.0f / kPi + 0.5f);
    if (index < 0) index = 0;
    if (index > 16) index = 16;
    return kCompass[index];
}

void Heading_UpdateCompass(HeadingRecord *h)
{
    // Wrapped first because the lookup clamps: 3pi/2 left unwrapped would stop at index 16, sector
    // 12, instead of 8.
    h->angle = Angle_Wrap(h->angle);
    h->sector = Heading_AngleToSector(h->angle);
}

float Heading_NegateAngle(float angle) { return Angle_Wrap(-angle); }
float Heading_NegateAngleAlt(float angle) { return Angle_Wrap(-angle); }

void Heading_InitTuning()
{
    // The frame time is read once here, so a later change needs another call.
    float t = FrameTiming_GetDt() * 5.29f;
    s_tuning[0] = 0.5f;
    s_tuning[1] = 0.25f;
    s_tuning[2] = t * t;
}

float Heading_GetTuning(int kind) { return (kind >= 0 && kind < 3) ? s_tuning[kind] : 0.0f; }
