/*
 * Builds the plan of a slide tackle: it measures man and ball at the slide's contact time, picks a
 * heading that suits the place on the pitch, then chains three animations and fits them toward the
 * ball. Slide_Init must run first, because it stores the contact time and displacement that the
 * later calls read. Slide_Setup passes one SlideGeometry through measuring, choosing, building,
 * fitting and filling, and the steps lean on what earlier ones left there or in the plan. Two
 * feasibility tests use the same stored measurement without touching a plan.
 */
#include "game/control/Slide.h"

#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/control/Challenge.h"
#include "game/control/Tackle.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <bit>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// 112.5 degrees: the candidate that points out of the own goal area.
constexpr float kOutward = 1.9634955f;
// The posts' z less 0.3 m (inside the mouth) and plus 0.4 m (outside the post).
constexpr float kAimInsidePost = 3.42f;
constexpr float kOutsidePost = 0.4f;
// Sector 0 of the end sector is straight ahead: the sector code is turned by 12.
constexpr int kSectorTurn = 252;

// Zero until Slide_Init has run. The time stays in ms because ActionChain_BallPositionAt is given
// it as it is, while the set-up converts it to frames.
struct State {
    float contactTime;
    Vector4 contactDisplacement;
};
State s = {0.0f, {0.0f, 0.0f, 0.0f, 0.0f}};

float HeadingOf(float x, float z) { return atan2f(z, x); }
float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
// pi - x for x > 0, else -pi - x.
float Mirror(float x) { return x > 0.0f ? kPi - x : -kPi - x; }

float ContactFrames() { return (float)FrameTiming_MsToFrames(s.contactTime); }

} // namespace

// The right-hand chain with the straight-ahead end serves as the model: slides with a left start
// or another end are aimed with these same numbers.
void Slide_Init()
{
    ActionChain chain;
    ActionChain_Clear(&chain);
    ActionChain_AddAnimAtRate(&chain, SLIDE_ANIM_START_RIGHT, 1.0f);
    ActionChain_AddAnimAtRate(&chain, SLIDE_ANIM_START_RIGHT + 2, 1.0f);
    ActionChain_AddAnimAtRate(&chain, SLIDE_ANIM_END_AHEAD, 1.0f);
    ChainMeasure m = {};
    ActionChain_MeasureDisplacement(&m, &chain, SLIDE_MEASURE_HEIGHT);
    ActionChain_MeasureFrames(&m, &chain);
    s.contactTime = m.contactTime;
    s.contactDisplacement = m.contactDisplacement;
}

float Slide_GetContactTime() { return s.contactTime; }
const Vector4 *Slide_GetContactDisplacement() { return &s.contactDisplacement; }

// dT is the heading from target to man and dM the reverse, so k = 0 means the man looks straight
// at the target. The end point assumes a slide straight along dM, as the real direction is not
// chosen yet.
void Slide_Measure(SlideGeometry *g, BallState *ball, Footballer *f)
{
    *g = SlideGeometry{};
    Challenge_EdgeFacts(&g->edge, &g->inside, &g->opponentHalf, &g->ownHalf, f);
    g->t = ContactFrames();
    Tackle_GetTargetPoint(&g->target, ball, nullptr, g->t, 1.0f);
    g->m = *Footballer_GetPosition(f);
    g->h = Footballer_GetHeading(f);
    g->v = Vector4{g->m.x - g->target.x, g->m.y - g->target.y, g->m.z - g->target.z, 0.0f};
    g->dT = Angle_Wrap(HeadingOf(g->v.x, g->v.z));
    g->dM = Angle_Wrap(g->dT + kPi);
    g->dist2 = g->v.x * g->v.x + g->v.z * g->v.z;
    g->k = Angle_Wrap(g->h - g->dM);
    const Man *man = Footballer_GetMan(f);
    g->phaseClass = Tackle_GetPhaseClass(man);
    g->height = man ? Man_GetHeight(man) : SLIDE_MEASURE_HEIGHT;
    Vector4 d;
    ActionChain_ToWorld(&d, &s.contactDisplacement, g->dM);
    g->end = Vector4{g->m.x + d.x, g->m.y + d.y, g->m.z + d.z, 1.0f};
}

// Offers two headings, c1 preferred to c2, from the first case that holds; s1 * x > 0 means the
// attacked half. If neither is close enough to dM, the man keeps his own heading.
void Slide_ChooseDirections(SlideGeometry *g, int sgn)
{
    const float s1 = sgn < 0 ? -1.0f : 1.0f;
    const Vector4 &T = g->target, &P = g->end, &E = g->edge;
    const bool beyondAttacked = fabsf(E.x) > SLIDE_GOAL_LINE_X && s1 * E.x > 0.0f;
    const bool beyondOwn = fabsf(E.x) > SLIDE_GOAL_LINE_X && s1 * E.x <= 0.0f;
    float c1, c2;
    if (g->opponentHalf) {
        // A target wide of the mouth aims c1 just inside the near post: T.z 10 gives z 3.42.
        // Within the mouth z is P's own, so c1 runs parallel to the touchlines.
        const float z = T.z > kAimInsidePost ? kAimInsidePost : (T.z < -kAimInsidePost ? -kAimInsidePost : P.z);
        c1 = HeadingOf(s1 * SLIDE_GOAL_LINE_X - P.x, z - P.z);
        c2 = g->h;
    } else if (g->ownHalf) {
        // With the target wide of the posts, 1.1 * P.x at P's own z gives a heading of 0 or pi,
        // away from halfway. Between the posts az is 3.72 + 0.4 = 4.12, outside the post on the
        // target's side; T.z = 0 counts as the negative side.
        float ax = -s1 * SLIDE_GOAL_LINE_X, az;
        if (T.z > 0.0f) {
            if (T.z > SLIDE_POST_Z) ax = 1.1f * P.x, az = P.z;
            else az = SLIDE_POST_Z + kOutsidePost;
            c2 = kOutward;
        } else {
            if (T.z < -SLIDE_POST_Z) ax = 1.1f * P.x, az = P.z;
            else az = -SLIDE_POST_Z - kOutsidePost;
            c2 = -kOutward;
        }
        // Mirror reverses the x part of a heading and keeps its z part: 112.5 degrees becomes
        // 67.5.
        if (s1 < 0.0f) c2 = Mirror(c2);
        c1 = HeadingOf(ax - P.x, az - P.z);
    } else if (beyondAttacked) {
        // The two pairs are mirror images: 112.5 and -157.5 degrees against 67.5 and -22.5. All
        // four lead back from the goal line, and the sign flip makes c1 lean toward z = 0.
        if (s1 > 0.0f) c1 = kOutward, c2 = -2.7488937f;
        else c1 = 1.1780972f, c2 = -0.3926991f;
        if (T.z >= 0.0f) c1 = -c1, c2 = -c2;
    } else if (beyondOwn) {
        // The factor is 1 / 34.8025, so f reaches 1 at the touchline. T.z 17.4 gives f 0.5 and
        // adds 22.5 degrees: c1 is 135 and c2 wraps to -135, before the flips below.
        const float f = Clamp01(fabsf(T.z) * 0.028733566f);
        c1 = Angle_Wrap(f * f * kHalfPi + kOutward);
        c2 = Angle_Wrap(f * f * kHalfPi + kOutward + kHalfPi);
        if (T.z <= 0.0f) c1 = -c1, c2 = -c2;
        if (s1 > 0.0f) c1 = Mirror(c1), c2 = Mirror(c2);
    } else {
        if (s1 * T.x <= 0.0f) {
            c1 = 0.0f, c2 = kHalfPi;
        } else {
            // The factor is 1 / 52.46. T.x 26.23 gives gx 0.5, so c1 is 22.5 degrees and c2 112.5;
            // the turn grows with the square as the goal line nears.
            const float gx = Clamp01(fabsf(T.x) * 0.019062143f);
            c1 = gx * gx * kHalfPi;
            c2 = c1 + kHalfPi;
        }
        if (T.z >= 0.0f) c1 = -c1, c2 = -c2;
        if (s1 < 0.0f) c1 = Mirror(c1), c2 = Mirror(c2);
    }
    g->c1 = c1;
    g->c2 = c2;
    // A candidate must lie less than 135 degrees from dM. With dM 0, a c1 of 150 degrees is
    // refused and a c2 of -100 taken.
    const float limit = 3.0f * kPi / 4.0f;
    if (fabsf(Angle_Wrap(c1 - g->dM)) < limit) g->direction = c1;
    else if (fabsf(Angle_Wrap(c2 - g->dM)) < limit) g->direction = c2;
    else g->direction = g->h;
    // Side and sector are relative to the line to the target, not to the man's heading. A
    // difference of exactly 0 falls to side 2.
    const float d = Angle_Wrap(g->direction - g->dM);
    g->side = d > 0.0f ? 1 : 2;
    g->sector = Angle_SectorAdd(KickExec_AngleToSector(d), kSectorTurn);
}

// Sector 0 is the one sector whose result depends on the side: 526 for side 1, 525 for side 2.
int Slide_EndAnim(int sector, int side)
{
    // Rows: the slide's direction sector 0..15; values: the animation that
    // ends the slide. Odd sectors and sectors outside the table have none;
    // straight ahead on the right side ends with its own animation.
    constexpr int kNone = ACTION_NO_ANIM;
    static const int kEndAnims[SLIDE_SECTORS] = {
        525, kNone, 528, kNone, 530, kNone, 532, kNone, 525, kNone, 531, kNone, 529, kNone, 527, kNone,
    };
    if (sector < 0 || sector >= SLIDE_SECTORS) return ACTION_NO_ANIM;
    if (sector == 0 && side == 1) return SLIDE_ANIM_END_AHEAD;
    return kEndAnims[sector];
}

// The rank is added to the first tuning's index, so the four slide powers must stay adjacent and
// in order. Left and right match: sectors 2 and 14 share rank 1, 4 and 12 rank 2.
float Slide_PowerForSector(int sector)
{
    // Rows: the slide's direction sector 0..15; values: which of the four
    // slide power tunings (0 straight ahead, strongest, .. 3 the rest)
    // applies. Sectors outside the table take the last.
    static const int8_t kPowerRank[SLIDE_SECTORS] = {0, 3, 1, 3, 2, 3, 3, 3, 3, 3, 3, 3, 2, 3, 1, 3};
    const int rank = sector >= 0 && sector < SLIDE_SECTORS ? kPowerRank[sector] : 3;
    return Challenge_GetTuning(CHALLENGE_TUNING_SLIDE_POWER + rank);
}

// A start and its follow-on are two ids apart: 521 with 523, 522 with 524.
void Slide_BuildChain(ActionPlan *plan, const SlideGeometry *g)
{
    const int first = g->side == 1 ? SLIDE_ANIM_START_RIGHT : SLIDE_ANIM_START_LEFT;
    ActionChain_Clear(&plan->chain);
    ActionChain_AddAnimAtRate(&plan->chain, first, 1.0f);
    ActionChain_AddAnimAtRate(&plan->chain, first + 2, 1.0f);
    ActionChain_AddAnimAtRate(&plan->chain, Slide_EndAnim(g->sector, g->side), 1.0f);
}

// The reach band is computed from the chain in the plan, so Slide_BuildChain has to come first.
int Slide_FitChain(ChainMeasure *outMeasure, ActionPlan *plan, Footballer *f, const SlideGeometry *g)
{
    ReachRequest r = {1, 1, 0, 1, 1, 0.0f, 0.0f, 0.0f};
    Tackle_GetReachBand(&r.minReach, &r.maxReach, &plan->chain, g->phaseClass, g->height);
    int inReach = 0;
    Tackle_FitChain(&inReach, outMeasure, f, &plan->chain, &r);
    return inReach;
}

// Distance, direction and power are floats stored by their bits in integer fields; a reader must
// bit_cast them back, as a numeric cast would give a different value.
void Slide_FillPlan(ActionPlan *plan, const SlideGeometry *g, const ChainMeasure *m)
{
    plan->params.animId = 0;
    plan->params.requestedId = std::bit_cast<int32_t>(m->contactDistance);
    // Keeps bits 0..5 and 13..15, clears 6..12, then sets 4 and 5: 0x1FC1 becomes 0x0031.
    plan->flags = (uint16_t)((plan->flags & 0xE03F) | 0x30);
    plan->params.eventA = std::bit_cast<int32_t>(g->direction);
    plan->params.eventB = std::bit_cast<int32_t>(Slide_PowerForSector(g->sector));
    plan->handlerWords[0] = 1;
    plan->handlerWords[1] = -1;
    plan->handlerWords[2] = -1;
    plan->handlerWords[3] = SLIDE_HANDLER_KIND;
    plan->handlerWords[4] = 0;
    plan->kickClass = TACKLE_KICK_CLASS;
}

int Slide_IsFacingTarget(const SlideGeometry *g) { return fabsf(g->k) < Challenge_GetTuning(7) ? 1 : 0; }

// A null argument returns before the plan is touched. The result code comes from the fit alone;
// taking the ball at once does not change it.
int Slide_Setup(ActionPlan *plan, BallState *ball, Footballer *f)
{
    if (!plan || !ball || !f) return TACKLE_RESULT_OUT_OF_REACH;
    SlideGeometry g;
    Slide_Measure(&g, ball, f);
    Slide_ChooseDirections(&g, MatchEntities_GetAttackSign(Footballer_GetTeam(f)));
    Slide_BuildChain(plan, &g);
    ChainMeasure m = {};
    const int inReach = Slide_FitChain(&m, plan, f, &g);
    Slide_FillPlan(plan, &g, &m);
    // Close and facing the target with aftertouch on: the man takes the
    // ball at once and the slide plays it on along its direction.
    if (g_tweak.enableAftertouch == 1 && g.dist2 <= 25.0f && Slide_IsFacingTarget(&g)) {
        // The limit of 25 is a squared ground distance, so 5 m to the target point. The plan's
        // kick is written in this branch only.
        Possession_RequestControl(f, 0, 0, 0);
        plan->kick.power = Slide_PowerForSector(g.sector);
        plan->kick.elevation = 0.0f;
        plan->kick.direction = g.direction;
        plan->kick.ground = 1;
        Footballer_SetTouchKind(f, TOUCHKIND_CHALLENGE);
        plan->actionKind = KICKKIND_REBOUND;
    }
    return Tackle_ResultCode(inReach, 0, 0);
}

// Assumes a slide straight at where the ball will be at contact, without the direction choice of
// the set-up.
int Slide_EndsOffPitch(const Footballer *f)
{
    if (!f) return 0;
    Vector4 b;
    ActionChain_BallPositionAt(&b, s.contactTime);
    const Vector4 &m = *Footballer_GetPosition(f);
    Vector4 d;
    ActionChain_ToWorld(&d, &s.contactDisplacement, HeadingOf(b.x - m.x, b.z - m.z));
    float lo = 0.0f, hi = 0.0f;
    Tackle_GetReachFactors(&lo, &hi, AnimProp_ResolveId(SLIDE_ANIM_END_AHEAD), Tackle_GetPhaseClass(Footballer_GetMan(f)));
    // The upper reach factor gives the longest slide. With a margin of 0.6, |x| above 51.86 or |z|
    // above 34.2025 counts as off.
    const float x = m.x + d.x * hi, z = m.z + d.z * hi;
    const float margin = Challenge_GetTuning(19);
    return fabsf(x) > SLIDE_GOAL_LINE_X - margin || fabsf(z) > SLIDE_TOUCHLINE_Z - margin ? 1 : 0;
}

int Slide_IsBallOutOfReach(const Footballer *f)
{
    if (!f) return 0;
    Vector4 b;
    ActionChain_BallPositionAt(&b, s.contactTime);
    const Vector4 &m = *Footballer_GetPosition(f);
    const float r = Challenge_GetTuning(20);
    // Compares squares to save the root: a reach of 0.45 m gives 0.2025, and a ball exactly at the
    // reach is not out of it.
    return (b.x - m.x) * (b.x - m.x) + (b.z - m.z) * (b.z - m.z) > r * r ? 1 : 0;
}
