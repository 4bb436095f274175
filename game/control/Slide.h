// Slide tackles: action 54 plays a chain of three slide animations whose
// direction is chosen with the pitch edges and the goals in mind, fitted
// toward the ball. Also the feasibility tests the computer's defence asks.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionPlan;
struct BallState;
struct ChainMeasure;
struct Footballer;

// The slide animations.
constexpr int SLIDE_ANIM_START_RIGHT = 521;
constexpr int SLIDE_ANIM_START_LEFT = 522;
constexpr int SLIDE_ANIM_END_AHEAD = 526;
// The direction sectors a slide's end is chosen by.
constexpr int SLIDE_SECTORS = 16;
// The man height the slide is measured for.
constexpr float SLIDE_MEASURE_HEIGHT = 1.85f;
// The pitch's half length and half width (m), and the posts' z.
constexpr float SLIDE_GOAL_LINE_X = 52.46f;
constexpr float SLIDE_TOUCHLINE_Z = 34.8025f;
constexpr float SLIDE_POST_Z = 3.72f;
// The plan's contact handler word of a slide. The ball taker's touch kind
// is the challenge's and his action kind the rebound's.
constexpr int SLIDE_HANDLER_KIND = 7;

// The working record of one slide set-up.
struct SlideGeometry {
    Vector4 edge; // E: the ball 5 frames ahead
    int32_t inside, opponentHalf, ownHalf;
    float t;      // the slide's contact time in frames
    Vector4 target;
    Vector4 m;
    float h;
    Vector4 v;
    float dT, dM, dist2, k;
    int32_t phaseClass;
    float height;
    Vector4 end; // P
    float c1, c2;
    float direction; // D
    int32_t side, sector;
};

// Match init: measures the chain 521, 523, 526.
void Slide_Init();
// The measured contact time (animation ms) and contact displacement.
float Slide_GetContactTime();
const Vector4 *Slide_GetContactDisplacement();

// Fills the plan of action 54: 1 when it reaches the ball, 2 when not.
int Slide_Setup(ActionPlan *plan, BallState *ball, Footballer *f);

// Steps of the set-up.
void Slide_Measure(SlideGeometry *g, BallState *ball, Footballer *f);
void Slide_ChooseDirections(SlideGeometry *g, int attackSign);
// The chain: the start by side, its follow-on, the end by sector.
void Slide_BuildChain(ActionPlan *plan, const SlideGeometry *g);
// Fits the chain toward the ball within the reach band; 1 when reached.
int Slide_FitChain(ChainMeasure *outMeasure, ActionPlan *plan, Footballer *f, const SlideGeometry *g);
// The plan's words of a slide after the fit.
void Slide_FillPlan(ActionPlan *plan, const SlideGeometry *g, const ChainMeasure *m);
// |k| < pi/2: the man faces the target.
int Slide_IsFacingTarget(const SlideGeometry *g);
// The third animation by the end sector; 1452 for an odd sector.
int Slide_EndAnim(int sector, int side);
// Slide power by the end sector.
float Slide_PowerForSector(int sector);

// 1 when a slide now would end within 0.6 m of a goal line or touchline.
int Slide_EndsOffPitch(const Footballer *f);
// 1 when the ball at the slide's contact time is beyond 0.45 m of the man.
int Slide_IsBallOutOfReach(const Footballer *f);
