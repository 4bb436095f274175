// A footballer's heading: angle, start and end angles and their 16-sector
// compass indices, plus three tuning values of the interception code.
#pragma once
#include <cstdint>

struct HeadingRecord {
    float angle;
    float startAngle;
    float endAngle;
    int32_t sector;
    int32_t startSector;
    int32_t endSector;
};

// Angles 0, sectors 4.
void Heading_Init(HeadingRecord *h);
float Heading_GetAngle(const HeadingRecord *h);
void Heading_SetAngle(HeadingRecord *h, float angle);
float Heading_GetStartAngle(const HeadingRecord *h);
void Heading_SetStartAngle(HeadingRecord *h, float angle);
float Heading_GetEndAngle(const HeadingRecord *h);
void Heading_SetEndAngle(HeadingRecord *h, float angle);
int32_t Heading_GetSector(const HeadingRecord *h);
void Heading_SetSector(HeadingRecord *h, int32_t sector);
int32_t Heading_GetStartSector(const HeadingRecord *h);
void Heading_SetStartSector(HeadingRecord *h, int32_t sector);
int32_t Heading_GetEndSector(const HeadingRecord *h);
void Heading_SetEndSector(HeadingRecord *h, int32_t sector);
// Wraps the angle and stores its compass sector.
void Heading_UpdateCompass(HeadingRecord *h);
// Compass sector of an angle in [-pi, pi]: 0 is sector 4, +pi/2 sector 0.
int32_t Heading_AngleToSector(float angle);
// The negated angle, wrapped.
float Heading_NegateAngle(float angle);
float Heading_NegateAngleAlt(float angle);
// 0.5, 0.25 and (frame time x 5.29) squared.
void Heading_InitTuning();
float Heading_GetTuning(int kind);
