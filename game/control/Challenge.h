// Challenges: action codes 53 and 56 fill the executor's plan with a
// challenge animation fitted toward the ball, and the plan's words that
// tell the contact code what kind of challenge it is. The loose-ball and
// holder tables go through the tackle table selector; failing them a fixed
// choice by the approach geometry. Also the tuning values and the pitch
// tests the request conditions and the computer's defence ask.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionPlan;
struct BallState;
struct ChainMeasure;
struct Footballer;

constexpr int CHALLENGE_TUNING_COUNT = 21;
// Tunings 15..18: the slide kick power by the slide's end sector, strongest first.
constexpr int CHALLENGE_TUNING_SLIDE_POWER = 15;
constexpr int CHALLENGE_LOOSE_ROWS = 8;
constexpr int CHALLENGE_HOLDER_ROWS = 16;
// The fixed challenge animations (463..476) and their mirrored forms.
constexpr int CHALLENGE_ANIM_FIRST = 463;
constexpr int CHALLENGE_ANIM_LAST = 476;
constexpr int CHALLENGE_MIRROR_OFFSET = 477 - 463;
// The plan's contact handler word of a challenge and its parameter word.
constexpr int CHALLENGE_HANDLER_KIND = 8;
constexpr int CHALLENGE_PARAM_ANIM = 2;
// Approach kinds.
constexpr int CHALLENGE_APPROACH_NORMAL = 1;
constexpr int CHALLENGE_APPROACH_FRONT = 2;
// Pitch zones of the half tests.
constexpr int CHALLENGE_ZONE_OWN_HALF = 34;
constexpr int CHALLENGE_ZONE_ATTACKED_HALF = 35;

// The working record of one challenge set-up.
struct ChallengeGeometry {
    const BallState *ball;
    Footballer *man;
    int32_t holderPresent;
    Footballer *holder;
    int32_t holderTeam, holderSlot; // -1 without a holder
    Vector4 target;                 // T
    Vector4 m;
    float h;
    Vector4 v; // m - T
    float dT, dM, dist2, a, b;
    float hh; // the holder's end heading, 0 without him
    int32_t side, turn, holderSideOk, facing, front, sideZone, approach;
    int32_t animFlags;
    float height;
    int32_t phaseClass;
    int32_t aimContact, fixedChoice, distribute;
};

// Match init: the tables registered with the tackle selector, the tuning
// values set. InitAnimData fills the reach factors. Reset clears the
// registrations; the other entries have nothing to do.
void Challenge_Init();
void Challenge_InitAnimData();
void Challenge_Reset();
void Challenge_ResetSlide();
void Challenge_ResetAnimData();
void Challenge_RestartHook();

// The challenge tuning value i (1..20; 0 for index 0 and outside).
float Challenge_GetTuning(int i);

// Fills the plan of action 53 or 56: 1 when the chain reaches the ball, 2
// when it does not. Also a feasibility test on a scratch plan.
int Challenge_Setup(ActionPlan *plan, BallState *ball, Footballer *f);

// The steps of the set-up, for the slide and the tests.
void Challenge_Measure(ChallengeGeometry *g, BallState *ball, Footballer *f);
int Challenge_IsHolderSideOk(const ChallengeGeometry *g);
// The animation of the fixed choice (with the draw where one is made).
int Challenge_ChooseHolderAnim(ChallengeGeometry *g);
int Challenge_ChooseLooseAnim(ChallengeGeometry *g);
// 463..476 become 477..490; other ids stay.
int Challenge_MirrorAnim(int id);
// Chooses the animation into the plan's chain; the id.
int Challenge_ChooseAnim(ActionPlan *plan, ChallengeGeometry *g);
// Fits the chain toward the ball (a table choice corrected without a band,
// a front approach never corrected, other fixed choices within the reach
// band); 1 when the ball is reached.
int Challenge_FitChain(ChainMeasure *outMeasure, ActionPlan *plan, const ChallengeGeometry *g);
// The plan's words of a challenge after the fit.
void Challenge_FillPlan(ActionPlan *plan, const ChallengeGeometry *g, const ChainMeasure *m);

// The pitch facts of a slide: the predicted ball 5 frames ahead, whether it
// is inside the pitch, and the man's half.
void Challenge_EdgeFacts(Vector4 *outEdge, int32_t *outInside, int32_t *outOpponentHalf, int32_t *outOwnHalf,
                         const Footballer *f);
// 1 when the predicted ball 5 frames ahead lies outside the pitch.
int Challenge_PassesEdgeTest(const Footballer *f);
// The man in the attacked half (zone 35) or in his own half (zone 34).
int Challenge_IsInOpponentHalf(const Footballer *f);
int Challenge_IsInOwnHalf(const Footballer *f);
