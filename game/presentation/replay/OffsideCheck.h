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
// The strip's texture is the front-end sprite "White"'s: the shell installs
// the lookup (none, or no such sprite: no line is drawn, the check plays).
struct TextureRecord;
struct OffsideLineHooks {
    TextureRecord *(*findSpriteTexture)(const char *name);
};
void OffsideLine_SetHooks(const OffsideLineHooks *hooks);
// The quads as last drawn (four corners x, y, z each), for the checks.
const float (*OffsideLine_GetCorners())[4][3];
int OffsideLine_IsBuilt();
