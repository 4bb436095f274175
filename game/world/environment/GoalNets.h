// The goal nets: the stadium's net parts deformed in place. A ball striking
// a net ripples it outward from the point of impact until the impact fades;
// in replays the recorded impact state drives the net and, while the ball
// lies in the net, the mesh is pushed out around it.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

constexpr int GOALNETS_GOALS = 2; // 0 at negative x, 1 at positive x
constexpr int GOALNETS_PARTS = 4;
// The net parts of a goal: the two side walls ripple along z, the roof
// along y and the back along x.
enum GoalNetsPart {
    GOALNETS_PART_SIDE_A = 0,
    GOALNETS_PART_SIDE_B = 1,
    GOALNETS_PART_ROOF = 2,
    GOALNETS_PART_BACK = 3,
};
constexpr int GOALNETS_IMPACTS = 2;
constexpr float GOALNETS_NEAR = 0.25f;            // "near an edge" in metres
constexpr float GOALNETS_MIN_AMPLITUDE = 0.25f;
constexpr float GOALNETS_MAX_AMPLITUDE = 1.0f;
constexpr float GOALNETS_AMPLITUDE_GAIN = 0.2f;   // per metre per second of ball speed
constexpr float GOALNETS_EXPIRED_STRENGTH = 0.01f;
constexpr float GOALNETS_PUSH_REACH = 20.0f;      // ball radii...
constexpr float GOALNETS_PUSH_SCALE = 1.2f;       // ...times this; also the clearance

// Vertex flags.
enum GoalNetsVertexFlag : uint8_t { GOALNETS_PINNED = 0, GOALNETS_FREE = 1, GOALNETS_HELD = 2 };
// The ball's state word while the ball lies in a net.
constexpr int32_t GOALNETS_BALL_IN_NET = 1;

// The net state of a replay frame (48 bytes).
struct GoalNetsReplayState {
    float point0[3];
    float point1[3];
    float amplitude[2]; // 0 for a slot without an impact
    float age[2];       // seconds; 0 for a slot without an impact
    int32_t count;
    int32_t goalEnd;
};
static_assert(sizeof(GoalNetsReplayState) == 48, "the replay record of the nets is 48 bytes");

// Ripple axis (0 x, 1 y, 2 z) and sign of a part at a goal.
void GoalNets_GetPartAxis(int goal, int part, int *axis, float *sign);
// The flag a vertex of a part gets, from its position and the part's box.
uint8_t GoalNets_FlagVertex(int part, const Vector4 *position, const Vector4 *boxMin, const Vector4 *boxMax);
// The amplitude of an impact at a ball speed in metres per frame.
float GoalNets_ImpactAmplitude(float metresPerFrame, float framesPerSecond);

void GoalNets_Init();
void GoalNets_DeInit();
// Every frame while no replay runs.
void GoalNets_Update();
// The goal-frame code's report of a ball striking a net: ignored while two
// impacts are active.
void GoalNets_AddImpact(const Vector4 *position, const Vector4 *velocity);
void GoalNets_GetReplayState(GoalNetsReplayState *out);
void GoalNets_SetReplayState(const GoalNetsReplayState *state);

// What the tests and the debug display read.
int GoalNets_IsEnabled();
int GoalNets_IsAtRest();
int GoalNets_GetImpactCount();
int GoalNets_GetGoalEnd();
int GoalNets_GetVertexCount(int goal);
// The rest position and flag of vertex i of a goal (all parts in order); 0
// with the outputs filled, 1 past the end.
int GoalNets_GetRestVertex(int goal, int i, Vector4 *position, uint8_t *flag);
// The mesh position of vertex i as drawn now; 0, or 1 past the end.
int GoalNets_GetMeshVertex(int goal, int i, Vector4 *position);
// The impact slot's decayed strength as last worked out.
float GoalNets_GetStrength(int slot);
