#include "game/presentation/BallPathDisplay.h"

#include "game/match/BallPath.h"

namespace {
struct PathDisplay {
    int32_t shown;
    uint32_t colours[3];
    int32_t segments;
    int32_t range[2];
};
PathDisplay s;
} // namespace

void BallPathDisplay_Show(int on) { s.shown = on ? 1 : 0; }
int BallPathDisplay_IsShown() { return s.shown; }

void BallPathDisplay_SetColours(uint32_t segment, uint32_t markerA, uint32_t markerB)
{
    s.colours[0] = segment;
    s.colours[1] = markerA;
    s.colours[2] = markerB;
}

uint32_t BallPathDisplay_GetSegmentColour() { return s.colours[0]; }

void BallPathDisplay_Refresh()
{
    const int length = BallPath_GetLength();
    s.segments = BallPath_IsEnabled() && length > 1 ? length - 1 : 0;
}

int BallPathDisplay_GetSegmentCount() { return s.segments; }

void PathDisplay_SetRange(int32_t first, int32_t last)
{
    s.range[0] = first;
    s.range[1] = last;
}

void PathDisplay_GetRange(int32_t *outFirst, int32_t *outLast)
{
    if (outFirst) *outFirst = s.range[0];
    if (outLast) *outLast = s.range[1];
}

void PathDisplay_ClearRange() { s.range[0] = s.range[1] = 0; }
