#include "Core/graphics/Blitter2D.h"

namespace {
float s_scaleX = 1.0f;
float s_scaleY = 1.0f;
}

void Blitter2D_SetScale(float xScale, float yScale)
{
    s_scaleX = xScale;
    s_scaleY = yScale;
}

void Blitter2D_GetScale(float *xScale, float *yScale)
{
    if (xScale)
        *xScale = s_scaleX;
    if (yScale)
        *yScale = s_scaleY;
}
