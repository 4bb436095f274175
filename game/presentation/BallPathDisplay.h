// The presentation's display of the predicted ball path. Stands in for the
// match presentation until it is built: it keeps its switch, its colours and
// the number of segments of its last rebuild; it draws nothing.
#pragma once
#include <cstdint>

void BallPathDisplay_Show(int on);
int BallPathDisplay_IsShown();
void BallPathDisplay_SetColours(uint32_t segment, uint32_t markerA, uint32_t markerB);
uint32_t BallPathDisplay_GetSegmentColour();
// Rebuilds the line list from the predicted ball path when the path is valid
// (one segment between each pair of successive points).
void BallPathDisplay_Refresh();
int BallPathDisplay_GetSegmentCount();

// The range of path steps the display marks (two words, 0 0 when clear).
void PathDisplay_SetRange(int32_t first, int32_t last);
void PathDisplay_GetRange(int32_t *outFirst, int32_t *outLast);
// Clears the range; the keeper planner calls it in a frame no keeper was
// engaged.
void PathDisplay_ClearRange();
