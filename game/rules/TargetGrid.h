// The set-piece target grid: a weighted grid over an area in front of the
// attacked goal from which the computer taker draws the point he aims at,
// and the weighted draw that also picks bends and aim points.
//
// Grid frame: the area is given for a team attacking toward +x with the
// ball's side toward +z; a pitch point maps to it (and back) by negating x
// and z under the request's flips.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

constexpr int TARGETGRID_MAX_SIDE = 10;
constexpr int TARGETGRID_MAX_CELLS = 100;
// Point draws inside the chosen cell before giving up.
constexpr int TARGETGRID_MAX_DRAWS = 64;

struct TargetGrid {
    float minX, minY; // minY is a z value
    float maxX, maxY;
    uint32_t columns, rows;
    const uint8_t *columnWeights;
    const uint8_t *rowWeights;
};

struct TargetGridRequest {
    const TargetGrid *grid;
    Vector4 reference; // the ball, pitch frame
    int32_t flipX, flipZ;
    float reach;   // a: cells and points nearer than this
    float minimum; // b: and farther than this
    float scale[2];  // per team: weight factor of a cell a man stands in
    float offset[2]; // and the amount added after it
};

struct TargetGridCandidates {
    int32_t cells[TARGETGRID_MAX_CELLS];
    int32_t positionOf[TARGETGRID_MAX_CELLS]; // cell number -> list index, -1 when absent
    float weights[TARGETGRID_MAX_CELLS];
    int32_t present[TARGETGRID_MAX_CELLS];
    float total;
    int32_t count;
};

enum TargetGridFitMode : int32_t {
    TARGETGRID_FIT_REACH = 0,   // inside: nearer than the reach
    TARGETGRID_FIT_MINIMUM = 1, // inside: farther than the minimum
};

// Index drawn by weight: r = total x a generator-0 fraction, the weights
// subtracted in order; the first index at which r reaches 0 or below, else
// 0. -1 when count is 0 or below (nothing to draw).
int PassGrid_WeightedPick(const float *weights, float total, int count);

// 0, 0.5 or 1: how well the cell centred on c (half-sizes hx, hz) lies
// inside the circle of radius about r in the mode's sense (grid frame).
float TargetGrid_CellFit(int mode, const Vector4 *r, float radius, const Vector4 *c, float hx, float hz);
// Every cell with both fits nonzero, weighted fit x fit x column weight x
// row weight. r in the grid frame.
void TargetGrid_BuildCandidates(const TargetGrid *grid, const Vector4 *r, float reach, float minimum,
                                TargetGridCandidates *out);
// A point of the cell (grid frame) within the ring between minimum and
// reach about r, kept inside the attacking half of the pitch. 1 when found;
// 0 (out = r) when the clipped cell is empty or no draw lands in the ring.
int TargetGrid_DrawPoint(const TargetGrid *grid, int cell, const Vector4 *r, float reach, float minimum,
                         Vector4 *out);
// The chosen point (x, 0, z, 1) in pitch coordinates; 1 when found, 0 when
// no cell qualifies or no point could be drawn.
int TargetGrid_ChoosePoint(const TargetGridRequest *request, Vector4 *out);
