// The offside check replay: finds the offending pass in the stored frames,
// plays up to it, freezes there for two seconds and draws a strip across
// the pitch at the defending team's offside line.
#pragma once

#include <cstdint>

constexpr float OFFSIDE_GOAL_LINE_X = 52.46f;
constexpr int OFFSIDELINE_QUADS = 4;
constexpr float OFFSIDELINE_HALF_WIDTH = 34.8025f;
constexpr float OFFSIDELINE_QUAD_DEPTH = 17.40125f;
constexpr uint32_t OFFSIDELINE_COLOUR = 0xB4DDCD40u;

void OffsideLine_Init();
void OffsideLine_DeInit();
void OffsideCheck_Start();
// 0 when the check has ended, else 1.
int OffsideCheck_Step();
void OffsideCheck_Finish();
void OffsideLine_Draw();
// The x of the team's offside line from the live footballers.
float OffsideLine_Compute(int team);
// The same rule over given x positions of the team's 11 slots (inactive men
// skipped), toward the goal line of a team attacking with `attackSign`.
float OffsideLine_FromPositions(const float *x, const int *active, int attackSign, float tolerance);
void OffsideLine_SetCameraTargets();
float OffsideLine_GetX();
float OffsideCheck_GetMomentProgress();
int OffsideCheck_IsFrozen();
// The strip's sprite and drawing sit with the front end and the drawing
// device: the shell installs them (none: no line is drawn, the check plays).
struct OffsideLineHooks {
    void *(*findSprite)(const char *name);
    // Draws the quads (four corners each, x/y/z) in the colour with the sprite's texture.
    void (*drawQuads)(void *sprite, const float (*corners)[4][3], int quads, uint32_t colour);
};
void OffsideLine_SetHooks(const OffsideLineHooks *hooks);
