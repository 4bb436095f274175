// What the head generator's modelling and pictures share: real-size head
// geometry (cm from the head bone, before the halving), the features'
// angles on the grid and the hair styles.
#pragma once
#include <cstdint>

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, float k);

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr int kHeadBone = 5;
// The head: an ellipsoid round this centre, radii across, up and forward.
constexpr V3 kHeadCentre = {0.0f, 9.5f, 0.8f};
constexpr float kHeadRx = 7.4f, kHeadRy = 11.6f, kHeadRz = 9.6f;
// Polar angles (degrees from the crown) and side angle of the features, on
// rows and columns of the level-0 grid (16 columns, 14 bands).
constexpr float kEyeTheta = 90.0f, kEyePhi = 22.5f;
constexpr float kNoseTheta = 180.0f * 8 / 14, kMouthTheta = 180.0f * 10 / 14, kChinTheta = 180.0f * 11 / 14;

// Column s of S: the side angle, degrees (0 the front, 90 the man's left, +x).
// Real-size points below are as shaped, the face toward +z.
float HeadGen_ColumnAngle(int s, int S);
// A real-size point as modelled: half size about the head bone, mirrored in
// z (shaped facing +z, the model's face looks along -z).
V3 HeadGen_Modelled(V3 real);
// The skull (no features) and the face at polar angle th and side angle ph.
V3 HeadGen_Skull(float th, float ph);
V3 HeadGen_Face(float th, float ph);

// A picture pixel's angles: u = 0.5 - ph / 360, v = th / 180.
inline float HeadGen_PixelPhi(int px, int width) { return (0.5f - ((float)px + 0.5f) / (float)width) * 360.0f; }
inline float HeadGen_PixelTheta(int py, int height) { return ((float)py + 0.5f) / (float)height * 180.0f; }

struct HairStyle {
    float front, back;    // hairline polar angle at the front and the back
    float thick, volume;  // cap thickness (cm) and scale of the skull
    float noise;          // ripple of curls and spikes (cm)
    float cover;          // above 120: long hair falling to this angle at the back
    float receding;       // degrees the temples go back
    float topBald;        // no hair above this polar angle (0: none)
    float mohawk;         // half width of a crest (cm; 0: none)
    float parting;        // side angle of a parting (999: none)
    int capAlpha;         // alpha of the cap's hair (0: shaved, the cap unseen)
    int baseAlpha;        // alpha of the hair painted on the scalp
    int pattern;          // detail: 0 stubble, 1 strands, 2 curls, 3 locks
    uint32_t band;        // colour of a hair band (0: none)
};
const HairStyle &HeadGen_Style(int style);
// The drawn hairline at side angle ph (polar angle, degrees).
float HeadGen_HairLine(const HairStyle &h, float ph);
// Whether the cap shows hair at (th, ph).
bool HeadGen_HasHair(const HairStyle &h, float th, float ph);
