#include "game/presentation/Hud.h"

namespace {
int s_desiredState;
float s_safeMin[2];
float s_safeMax[2];
} // namespace

void Hud_ResetState() { s_desiredState = 4; }

void Hud_InitMatchInfo()
{
    s_safeMin[0] = s_safeMin[1] = 20.0f;
    s_safeMax[0] = 620.0f;
    s_safeMax[1] = 460.0f;
}

int Hud_GetDesiredState() { return s_desiredState; }

void Hud_GetSafeAreaMin(float *outX, float *outY)
{
    if (outX) *outX = s_safeMin[0];
    if (outY) *outY = s_safeMin[1];
}

void Hud_GetSafeAreaMax(float *outX, float *outY)
{
    if (outX) *outX = s_safeMax[0];
    if (outY) *outY = s_safeMax[1];
}

void Hud_Update() {}
void Hud_Render() {}
void Hud_SetPanelLayout(int) {}
void Hud_DeInit() {}
void Hud_InitPanels() {}
