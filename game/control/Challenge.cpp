/*
 * Prepares a man's challenge for the ball as an action plan. Challenge_Setup measures the geometry
 * into one working record, picks an animation into the plan's chain, fits that chain toward the
 * ball and then writes the plan's words; each step reads what the earlier ones stored, so their
 * order is fixed. The two animation tables must have been registered by Challenge_Init, whose
 * handles are the one piece of state kept between calls. The tuning values and the pitch tests
 * need no set-up.
 */
#include "game/control/Challenge.h"

#include "game/actions/ActionChain.h"
#include "game/actions/Receive.h"
#include "game/ai/PitchZone.h"
#include "game/characters/Man.h"
#include "game/control/Tackle.h"
#include "game/control/TackleAnim.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeEval.h"

#include <bit>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float D(float degrees) { return degrees * (kPi / 180.0f); }
constexpr float kAnyLo = -kPi, kAnyHi = kPi;
constexpr int32_t ANY = TACKLEANIM_FLAG_ANY, CLEAR = TACKLEANIM_FLAG_CLEAR;

// The position is the tuning index, so a new value goes at the end or shifts the meaning of all
// after it. Entry 0 is a filler. Angles are in radians and entry 2 is a squared distance: 9 stands
// for 3 units.
const float kTuning[CHALLENGE_TUNING_COUNT] = {
    0.0f,       3.0f, 9.0f, 0.78539819f, 1.5707964f, 1.1780972f, 1.5707964f, 1.5707964f, 2.3561945f, 0.19634955f, 6.0f,
    1.0f,       8.5f, 100.0f, 5.0f, 7.0f, 6.0f, 5.0f, 4.0f, 0.6f, 0.45f};

#define LOOSE(id, r1lo, r1hi, r3lo, r3hi)                                                                              \
    {id, ANY, CLEAR, r1lo, r1hi, D(-45), D(45), r3lo, r3hi, 0, {-0.6f, -0.1f, -0.6f}, {1.2f, 0.3f, 0.6f}}
const TackleAnimRow kLoose[CHALLENGE_LOOSE_ROWS] = {
    LOOSE(501, D(45), D(135), D(-180), 0),  LOOSE(502, D(-135), D(-45), 0, D(180)),
    LOOSE(503, D(90), D(180), kAnyLo, kAnyHi), LOOSE(504, D(-180), D(-90), kAnyLo, kAnyHi),
    LOOSE(505, 0, D(90), kAnyLo, kAnyHi),      LOOSE(506, D(-90), 0, kAnyLo, kAnyHi),
    LOOSE(507, D(135), D(-135), kAnyLo, kAnyHi), LOOSE(508, D(135), D(-135), kAnyLo, kAnyHi),
};
#undef LOOSE

#define HOLDER(id, x0, y0, z0, x1, y1, z1)                                                                             \
    {id, ANY, ANY, kAnyLo, kAnyHi, kAnyLo, kAnyHi, kAnyLo, kAnyHi, 0, {x0, y0, z0}, {x1, y1, z1}}
#define HOLDER_STD(id) HOLDER(id, -0.3f, -0.1f, -0.3f, 0.6f, 0.3f, 0.3f)
// These rows accept any angle, so the box alone can tell them apart: 487 and 488 mirror each other
// in z (-0.3 to 0.8 against -0.8 to 0.3), the rest share one box.
const TackleAnimRow kHolder[CHALLENGE_HOLDER_ROWS] = {
    HOLDER_STD(477), HOLDER_STD(478), HOLDER_STD(479), HOLDER_STD(480), HOLDER_STD(481), HOLDER_STD(482),
    HOLDER_STD(483), HOLDER_STD(484), HOLDER_STD(485), HOLDER_STD(486),
    HOLDER(487, -0.5f, -0.1f, -0.3f, 0.4f, 0.4f, 0.8f), HOLDER(488, -0.5f, -0.1f, -0.8f, 0.4f, 0.4f, 0.3f),
    HOLDER_STD(489), HOLDER_STD(490), HOLDER_STD(499), HOLDER_STD(500),
};
#undef HOLDER_STD
#undef HOLDER

struct State {
    int looseEntry;
    int holderEntry;
};
State s = {-1, -1};

float HeadingOf(const Vector4 &v) { return atan2f(v.z, v.x); }

} // namespace

void Challenge_Init()
{
    s.looseEntry = TackleAnim_Register(kLoose, CHALLENGE_LOOSE_ROWS);
    s.holderEntry = TackleAnim_Register(kHolder, CHALLENGE_HOLDER_ROWS);
}

void Challenge_InitAnimData() { Tackle_InitReachFactors(); }

void Challenge_Reset()
{
    // A handle of -1 means not registered, so a second reset in a row does nothing.
    if (s.looseEntry >= 0) TackleAnim_Unregister(s.looseEntry);
    if (s.holderEntry >= 0) TackleAnim_Unregister(s.holderEntry);
    s = State{-1, -1};
}

void Challenge_ResetSlide() {}
void Challenge_ResetAnimData() {}
void Challenge_RestartHook() {}

float Challenge_GetTuning(int i) { return i >= 0 && i < CHALLENGE_TUNING_COUNT ? kTuning[i] : 0.0f; }

int Challenge_PassesEdgeTest(const Footballer *)
{
    Vector4 e;
    // Tuning 14 is 5 frames, turned into a time by the length of a frame. The answer rests on the
    // ball alone, whoever asks.
    ActionChain_BallPositionAt(&e, Challenge_GetTuning(14) * FrameTiming_GetFrameMs());
    return PitchGeom_IsInsidePitch(&e) ? 0 : 1;
}

void Challenge_EdgeFacts(Vector4 *outEdge, int32_t *outInside, int32_t *outOpponentHalf, int32_t *outOwnHalf,
                         const Footballer *f)
{
    ActionChain_BallPositionAt(outEdge, Challenge_GetTuning(14) * FrameTiming_GetFrameMs());
    *outInside = PitchGeom_IsInsidePitch(outEdge);
    *outOpponentHalf = Challenge_IsInOpponentHalf(f);
    *outOwnHalf = Challenge_IsInOwnHalf(f);
}

int Challenge_IsInOpponentHalf(const Footballer *f)
{
    if (!f) return 0;
    return PitchZone_IsIn(CHALLENGE_ZONE_ATTACKED_HALF, Footballer_GetPosition(f),
                          MatchEntities_GetAttackSign(Footballer_GetTeam(f)));
}

int Challenge_IsInOwnHalf(const Footballer *f)
{
    if (!f) return 0;
    return PitchZone_IsIn(CHALLENGE_ZONE_OWN_HALF, Footballer_GetPosition(f),
                          MatchEntities_GetAttackSign(Footballer_GetTeam(f)));
}

int Challenge_IsHolderSideOk(const ChallengeGeometry *g)
{
    if (!g->holderPresent) return 1;
    const float tol = Challenge_GetTuning(9);
    // The angle between the man's line to the ball and the holder's heading. Above 168.75 degrees
    // the side is refused, below 11.25 it is accepted; between them the man's own heading must lie
    // on the same turning side of that line as the holder's heading does. So 175 degrees gives 0
    // and 5 gives 1.
    const float e = Angle_Wrap(g->dM - g->hh);
    if (fabsf(e) > kPi - tol) return 0;
    if (fabsf(e) < tol) return 1;
    return Angle_IsNegativeTurn(e, Angle_Wrap(g->h - g->hh)) == Angle_IsNegativeTurn(e, 0.0f) ? 1 : 0;
}

void Challenge_Measure(ChallengeGeometry *g, BallState *ball, Footballer *f)
{
    *g = ChallengeGeometry{};
    g->ball = ball;
    g->man = f;
    g->holderPresent = Possession_HasHolder() && Possession_GetHolder();
    g->holder = g->holderPresent ? Possession_GetHolder() : nullptr;
    g->holderTeam = g->holder ? Footballer_GetTeam(g->holder) : -1;
    g->holderSlot = g->holder ? Footballer_GetSlot(g->holder) : -1;
    Tackle_GetTargetPoint(&g->target, ball, g->holder, Challenge_GetTuning(10), Challenge_GetTuning(11));
    g->m = *Footballer_GetPosition(f);
    g->h = Footballer_GetHeading(f);
    g->v = Vector4{g->m.x - g->target.x, g->m.y - g->target.y, g->m.z - g->target.z, 0.0f};
    // dT points from the target to the man and dM the opposite way, from the man to the target.
    // The angles a and b are the same difference with opposite signs.
    g->dT = Angle_Wrap(HeadingOf(g->v));
    g->dM = Angle_Wrap(g->dT + kPi);
    g->dist2 = g->v.x * g->v.x + g->v.z * g->v.z;
    g->a = Angle_Wrap(g->h - g->dM);
    g->b = Angle_Wrap(g->dM - g->h);
    g->hh = g->holder ? Footballer_GetEndHeading(g->holder) : 0.0f;
    g->side = g->b > 0.0f ? 1 : 2;
    g->turn = Angle_IsNegativeTurn(g->dT, g->hh) ? 2 : 1;
    // Reads holderPresent, dM, h and hh from the record, so it has to come after they are set.
    g->holderSideOk = Challenge_IsHolderSideOk(g);
    const float absB = fabsf(g->b);
    const bool near = g->dist2 < Challenge_GetTuning(2);
    g->facing = fabsf(g->a) < Challenge_GetTuning(7);
    // The target lies 45 to 90 degrees off his heading and nearer than 3 units. The side zone
    // below narrows this to 67.5 to 90 degrees and also wants the two men's headings more than 135
    // degrees apart.
    g->front = Challenge_GetTuning(3) < absB && absB < Challenge_GetTuning(4) && near;
    g->sideZone = Challenge_GetTuning(5) < absB && absB < Challenge_GetTuning(6) && near &&
                  fabsf(Angle_Wrap(g->h - g->hh)) > Challenge_GetTuning(8);
    g->approach = g->facing && g->front && g->holderPresent ? CHALLENGE_APPROACH_FRONT : CHALLENGE_APPROACH_NORMAL;
    g->animFlags = FootballerAnim_IsFlag9To11(f) ? 1 : 0;
    const Man *man = Footballer_GetMan(f);
    g->height = man ? Man_GetHeight(man) : 1.85f;
    g->phaseClass = 2;
}

int Challenge_ChooseHolderAnim(ChallengeGeometry *g)
{
    const int turn2 = g->turn == 2, side2 = g->side == 2;
    if (g->approach == CHALLENGE_APPROACH_NORMAL) {
        // This case returns before the random draw, so it uses up no number of the sequence. A
        // turn of 2 adds one: 465 becomes 466.
        if (g->facing && !g->holderSideOk) return 465 + turn2;
        const float r = GameRandom_SequenceUnit();
        if (g->facing) return r <= 0.5f ? 463 + turn2 : 465 + turn2;
        return r <= 0.5f ? 469 + turn2 : 467 + turn2;
    }
    if (g->sideZone) return 475 + side2;
    if (g->holderSideOk) {
        const int trap = Receive_ChooseTrapForCurrent(g->man);
        if (!side2) return trap ? 473 : 471;
        return trap ? 472 : 474;
    }
    return 473 + side2;
}

int Challenge_ChooseLooseAnim(ChallengeGeometry *) { return GameRandom_SequenceUnit() <= 0.5f ? 465 : 466; }

int Challenge_MirrorAnim(int id)
{
    // The offset is 14, so 463 becomes 477 and 476 becomes 490.
    return id >= CHALLENGE_ANIM_FIRST && id <= CHALLENGE_ANIM_LAST ? id + CHALLENGE_MIRROR_OFFSET : id;
}

int Challenge_ChooseAnim(ActionPlan *plan, ChallengeGeometry *g)
{
    g->aimContact = 0;
    g->fixedChoice = 0;
    g->distribute = g->facing;
    int id = TACKLEANIM_NO_ANIM;
    // The loose-ball table is tried only without a holder, the holder table in both cases, and the
    // fixed choice comes last. A table choice returns early and so is never mirrored.
    if (!g->holderPresent)
        id = TackleAnim_SelectFromTable(s.looseEntry, &plan->chain, const_cast<BallState *>(g->ball), g->man, nullptr);
    if (id == TACKLEANIM_NO_ANIM)
        id = TackleAnim_SelectFromTable(s.holderEntry, &plan->chain, const_cast<BallState *>(g->ball), g->man, nullptr);
    if (id != TACKLEANIM_NO_ANIM) {
        g->distribute = 1;
        return id;
    }
    id = g->holderPresent ? Challenge_ChooseHolderAnim(g) : Challenge_ChooseLooseAnim(g);
    if (!g->animFlags) id = Challenge_MirrorAnim(id);
    g->fixedChoice = 1;
    g->aimContact = g->approach == CHALLENGE_APPROACH_NORMAL && g->facing;
    // Empties the chain first, so that the fixed animation is its sole entry when the fit measures
    // it.
    ActionChain_Clear(&plan->chain);
    ActionChain_AddAnimAtRate(&plan->chain, id, 1.0f);
    return id;
}

int Challenge_FitChain(ChainMeasure *outMeasure, ActionPlan *plan, const ChallengeGeometry *g)
{
    ReachRequest r = {g->aimContact, g->distribute, 0, 0, 1, 0.0f, 0.0f, 10000.0f};
    // A table choice enters neither branch and keeps the request as initialised. The reach band is
    // read from the chain, so the animation must already be in it.
    if (g->fixedChoice && g->approach == CHALLENGE_APPROACH_FRONT) {
        r.check = 0;
        r.correct = 0;
    } else if (g->fixedChoice) {
        r.check = 1;
        Tackle_GetReachBand(&r.minReach, &r.maxReach, &plan->chain, g->phaseClass, g->height);
    }
    int inReach = 0;
    Tackle_FitChain(&inReach, outMeasure, g->man, &plan->chain, &r);
    return inReach;
}

void Challenge_FillPlan(ActionPlan *plan, const ChallengeGeometry *g, const ChainMeasure *m)
{
    plan->params.animId = CHALLENGE_PARAM_ANIM;
    plan->params.requestedId = std::bit_cast<int32_t>(m->contactDistance);
    // The mask keeps bits 0 to 5 and 13 to 15, then bits 4 and 5 are set: 0x1FC0 becomes 0x0030.
    // The floats around this line are stored by their bits in integer words, so a reader has to
    // cast them back the same way.
    plan->flags = (uint16_t)((plan->flags & 0xE03F) | 0x30);
    plan->params.eventA = std::bit_cast<int32_t>(Tackle_GetChainEndHeading(plan));
    plan->params.eventB = std::bit_cast<int32_t>(ChallengeEval_GetParam(1));
    plan->handlerWords[0] = 1;
    plan->handlerWords[1] = g->holderTeam;
    plan->handlerWords[2] = g->holderSlot;
    plan->handlerWords[3] = CHALLENGE_HANDLER_KIND;
    plan->handlerWords[4] = 0;
    plan->kickClass = TACKLE_KICK_CLASS;
}

int Challenge_Setup(ActionPlan *plan, BallState *ball, Footballer *f)
{
    if (!plan || !ball || !f) return TACKLE_RESULT_OUT_OF_REACH;
    ChallengeGeometry g;
    Challenge_Measure(&g, ball, f);
    Challenge_ChooseAnim(plan, &g);
    ChainMeasure m = {};
    const int inReach = Challenge_FitChain(&m, plan, &g);
    // The plan is filled even when the ball is out of reach; the result code alone tells the
    // caller.
    Challenge_FillPlan(plan, &g, &m);
    return Tackle_ResultCode(inReach, 0, 0);
}
