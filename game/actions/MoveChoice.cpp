/*
 * Picks each footballer's next movement animation from where his target and the ball lie relative
 * to his heading. MoveChoice_ChooseMove measures those distances and angles, sorts the current
 * animation into a motion class, turns both into a move type, and lets that type's function pick
 * an animation and fill the man's plan. The result stays in per-man arrays until MoveChoice_Exec
 * copies it out, so the choice has to come before the execution. The type rules compare distances
 * with sums of animation displacements, which MoveChoice_Init must measure first. The offside step
 * can replace a finished choice, and its time limit is shared by both teams.
 */
#include "game/actions/MoveChoice.h"

#include <cmath>

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickAction.h"
#include "game/actions/ManAction.h"
#include "game/actions/Receive.h"
#include "game/actions/Run.h"
#include "game/characters/AnimInfo.h"
#include "game/match/FootballerAnim.h"
#include "game/actions/ActionHooks.h"
#include "game/match/Angle.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

namespace {
constexpr float kPi = MATHFUNCTIONS_PI;
// Degrees in one radian. Multiplying by it turns radians into degrees and dividing does the
// reverse, so 60.0f / kDeg is about 1.047 radians.
constexpr float kDeg = 57.29578f;
// The candidates MoveChoice_NearestTurn tries in this order; on an equal miss the earlier one
// stays chosen.
constexpr int kTurns[10] = {322, 331, 334, 325, 328, 338, 347, 350, 341, 344};
constexpr float kWalkTurnLimit = 60.0f / kDeg;
constexpr float kNearBall = 15.0f;
constexpr float kFarBall = 50.0f;
constexpr Vector4 kNoStick{0.0f, 0.0f, 0.0f, 0.0f};

ActionPlan s_plans[2][11];
int s_anim[2][11];
int s_scripted[2][11];
// Far enough in the past that the 300 ms test in OffsideStep passes even when the match clock
// reads 0.
int s_lastOffsideStep = -1000000;
int s_hasFacingPoint;
Vector4 s_facingPoint;
// Whether the man being chosen for has a support spot. It is one value for all men, set by
// MoveChoice_ChooseMove and read in MoveChoice_MoveTypeFor, so a direct call of the latter sees
// the last chosen man's value.
int s_support;
int s_ready;
// Type thresholds in pitch distance, indexed by the MOVECHOICE_K names and all zero until Measure
// fills them.
float s_k[MOVECHOICE_DISTANCES];

bool ValidMan(int team, int slot) { return team >= 0 && team < 2 && slot >= 0 && slot < 11; }

// Forward and sideways displacement of a move's animation.
float Fw(int move)
{
    // A move that doesn't resolve or has no bank entry counts as 0, so a sum in Measure just loses
    // that term.
    AnimInfo info;
    const int anim = AnimProp_ResolveId(move);
    return anim >= 0 && AnimBank_GetInfo(&info, anim) ? info.displacement.x : 0.0f;
}
float Sd(int move)
{
    AnimInfo info;
    const int anim = AnimProp_ResolveId(move);
    return anim >= 0 && AnimBank_GetInfo(&info, anim) ? info.displacement.z : 0.0f;
}

void Measure()
{
    // Each threshold is the ground covered by the moves a manoeuvre would play, so a type is
    // picked only when there is room for them. Where the absolute value surrounds a sum, opposite
    // displacements cancel; where it surrounds each term, they add up: 3 and -1 give 2 the first
    // way and 4 the second.
    float *k = s_k;
    k[MOVECHOICE_K34] = Fw(36) + Fw(13);
    k[MOVECHOICE_K36] = std::fabs(Fw(294) + Fw(272));
    k[MOVECHOICE_K37] = std::fabs(Fw(294));
    k[MOVECHOICE_K38] = 10.0f;
    k[MOVECHOICE_K39] = std::fabs(Fw(297)) + std::fabs(Fw(294));
    k[MOVECHOICE_K40] = 10.0f;
    k[MOVECHOICE_K41] = std::fabs(Fw(319) + Fw(318));
    k[MOVECHOICE_K42] = std::fabs(Fw(319) + Fw(315));
    k[MOVECHOICE_K43] = Fw(374) + Fw(371);
    k[MOVECHOICE_K44] = Fw(374) + Fw(1);
    k[MOVECHOICE_K45] = std::fabs(Fw(250)) + std::fabs(Sd(264));
    k[MOVECHOICE_K46] = std::fabs(Fw(250)) + std::fabs(Sd(262)) + std::fabs(Sd(264));
    k[MOVECHOICE_K47] = std::fabs(Sd(256)) + std::fabs(Sd(264));
    k[MOVECHOICE_K48] = std::fabs(Sd(262)) + std::fabs(Sd(264)) + std::fabs(Sd(256));
    k[MOVECHOICE_K50] = std::fabs(Sd(264)) + std::fabs(Sd(262));
    k[MOVECHOICE_K51] = 2.0f * std::fabs(Sd(262)) + std::fabs(Sd(264));
    k[MOVECHOICE_K52] = std::fabs(Sd(267)) + std::fabs(Fw(13)) + std::fabs(Fw(36));
    k[MOVECHOICE_K53] = Fw(1103) + Sd(264) + Fw(250);
    k[MOVECHOICE_K55] = Sd(264) + Fw(1101) + Fw(250);
}

void ResetPlans()
{
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            // The value reset clears the whole plan, then the kick module puts in its own starting
            // values. With no animation stored, MoveChoice_Exec returns ACTION_NO_ANIM for a man
            // who hasn't been chosen for yet.
            s_plans[t][s] = ActionPlan{};
            KickAction_ResetActionPlan(&s_plans[t][s]);
            s_anim[t][s] = ACTION_NO_ANIM;
            s_scripted[t][s] = 0;
        }
}


int Footed(const MoveChoiceMove &mv, int a, int b) { return mv.foot == 0 ? a : b; }

// The move's animation into the plan's parameters (once); its id or -1.
int Params(ActionPlan *plan, int move)
{
    // The copy is made only while ACTIONPLAN_PARAMS is unset, so a second call with another move
    // keeps the first move's parameters. A caller that changes its mind must reset the plan first,
    // as MoveChoice_Type5 does. The return value is the resolved id, while the type functions hand
    // back the move number.
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0) return -1;
    if (!(plan->flags & ACTIONPLAN_PARAMS) && AnimBank_CopyInfo(&plan->params.anim, anim)) {
        AnimInfo_SetMirrored(&plan->params.anim, AnimProp_IsMirroredMove(move));
        plan->flags |= ACTIONPLAN_PARAMS;
    }
    return anim;
}

// A fixed result: the move, or none when it plays nothing.
int Resolved(int move) { return AnimProp_ResolveId(move) < 0 ? ACTION_NO_ANIM : move; }

} // namespace


int MoveChoice_Type2(MoveChoiceMove &mv)
{
    // Walks forward while turning toward the target. The motion class picks the move, then the
    // plan's working copy is bent by the turn still needed, so one straight animation serves a
    // range of directions.
    int move;
    switch (mv.m) {
    case MOVECHOICE_MOTION_LOCOMOTION: move = 225; break;
    case MOVECHOICE_MOTION_SETTLE_B: move = Footed(mv, 2, 3); break;
    case MOVECHOICE_MOTION_SETTLE_C: move = Footed(mv, 320, 321); break;
    case MOVECHOICE_MOTION_TRAP_CLASS: move = mv.t < 0.0f ? 267 : 266; break;
    case MOVECHOICE_MOTION_ENDS_TURN: move = Footed(mv, 369, 370); break;
    case MOVECHOICE_MOTION_SETTLE_A: move = Footed(mv, 295, 296); break;
    case MOVECHOICE_MOTION_ENDS_TURN_SPRINT: move = Footed(mv, 383, 384); break;
    default: move = 371; break;
    }
    const int anim = Params(mv.plan, move);
    if (anim < 0) return ACTION_NO_ANIM;
    // One walk turns him by at most 60 degrees: a target 90 degrees off gives a turn of 60, and
    // the rest is left to later choices.
    float turn = mv.t;
    if (turn > kWalkTurnLimit) turn = kWalkTurnLimit;
    if (turn < -kWalkTurnLimit) turn = -kWalkTurnLimit;
    // Working copies keep turns as negated headings.
    AnimInfoCopy *c = &mv.plan->params.anim;
    // A mirrored move takes the turn with the opposite sign, since mirroring swaps its sides. The
    // displacement is rotated by the same amount, or he would turn one way and travel another.
    AnimInfo_SetTurn(c, AnimProp_IsMirroredMove(move) ? turn : -turn);
    Vector4 d;
    AnimInfo_GetDisplacement(&d, c);
    Angle_RotateVector(&d, -turn);
    AnimInfo_SetDisplacement(c, &d);
    mv.plan->flags |= ACTIONPLAN_PARAMS;
    return move;
}

int MoveChoice_Type3(MoveChoiceMove &mv)
{
    // Picks by motion class alone and writes nothing to the plan. The trap class goes by the side
    // the target is on, the paired moves by the foot.
    switch (mv.m) {
    case MOVECHOICE_MOTION_LOCOMOTION: return Resolved(225);
    case MOVECHOICE_MOTION_SETTLE_B: return Resolved(Footed(mv, 375, 376));
    case MOVECHOICE_MOTION_SETTLE_C: return Resolved(315);
    case MOVECHOICE_MOTION_TRAP_CLASS: return Resolved(mv.t < 0.0f ? 265 : 264);
    case MOVECHOICE_MOTION_ENDS_TURN: return Resolved(Footed(mv, 37, 38));
    case MOVECHOICE_MOTION_SETTLE_A: return Resolved(Footed(mv, 295, 296));
    case MOVECHOICE_MOTION_ENDS_TURN_SPRINT: return Resolved(Footed(mv, 383, 384));
    default: return Resolved(318);
    }
}

int MoveChoice_Type6(MoveChoiceMove &mv)
{
    switch (mv.m) {
    case MOVECHOICE_MOTION_LOCOMOTION: return Resolved(225);
    case MOVECHOICE_MOTION_SETTLE_B: return Resolved(Footed(mv, 375, 376));
    case MOVECHOICE_MOTION_SETTLE_C: return Resolved(Footed(mv, 320, 321));
    case MOVECHOICE_MOTION_TRAP_CLASS: return Resolved(mv.t < 0.0f ? 265 : 264);
    case MOVECHOICE_MOTION_ENDS_TURN: return Resolved(mv.ballAngle > 0.0f ? Footed(mv, 299, 300) : Footed(mv, 297, 298));
    case MOVECHOICE_MOTION_SETTLE_A: {
        // This case needs a turn of its own, so the move goes into the plan's chain, where the
        // entry can be edited. If the chain refuses it, no animation is chosen.
        const int move = Footed(mv, 278, 279);
        if (!ActionChain_AddAnimAtRate(&mv.plan->chain, move, 1.0f)) return ACTION_NO_ANIM;
        ActionChainEntry *e = ActionChain_GetEntry(&mv.plan->chain, mv.plan->chain.count - 1);
        // Sets the turn to half a circle less the angle to the target: a target at 170 degrees
        // gives 10. Wrapping keeps a negative t within range.
        if (e) AnimInfo_SetTurn(&e->anim, Angle_Wrap(kPi - mv.t));
        return e ? e->requestedId : ACTION_NO_ANIM;
    }
    case MOVECHOICE_MOTION_ENDS_TURN_SPRINT: return Resolved(Footed(mv, 383, 384));
    default: return Resolved(272);
    }
}

int MoveChoice_Type4(MoveChoiceMove &mv)
{
    // The classes listed here have fixed moves. What remains, mainly no class and the trap class,
    // takes a move from the angle table and has its displacement aimed at the target.
    switch (mv.m) {
    case MOVECHOICE_MOTION_LOCOMOTION: return Resolved(225);
    case MOVECHOICE_MOTION_SETTLE_B: return Resolved(mv.t <= 0.0f ? 255 : 254);
    case MOVECHOICE_MOTION_SETTLE_C: return Resolved(Footed(mv, 320, 321));
    case MOVECHOICE_MOTION_ENDS_TURN: return Resolved(mv.ballAngle <= 0.0f ? Footed(mv, 250, 252) : Footed(mv, 253, 251));
    case MOVECHOICE_MOTION_SETTLE_A: return Resolved(Footed(mv, 295, 296));
    case MOVECHOICE_MOTION_ENDS_TURN_SPRINT: return Resolved(Footed(mv, 383, 384));
    default: break;
    }
    const int move = MoveChoice_AngleTableAnim(mv.t);
    const int anim = Params(mv.plan, move);
    if (anim < 0) return ACTION_NO_ANIM;
    AnimInfoCopy *c = &mv.plan->params.anim;
    Vector4 d;
    AnimInfo_GetDisplacement(&d, c);
    // Keeps the ground length of the step, scaled if the animation has a scale, but points it
    // exactly along t. A displacement of 3 and 4 has length 5; with t at 90 degrees and no scale
    // it becomes 0 and 5. The height is left as it was.
    float length = std::sqrt(d.x * d.x + d.z * d.z);
    float scale;
    if (AnimProp_GetScale80(&scale, anim)) length *= scale;
    const Vector4 along = {length * std::cos(mv.t), d.y, length * std::sin(mv.t), 0.0f};
    AnimInfo_SetDisplacement(c, &along);
    return move;
}

// Overlap run for a man ahead of his own holder (type 0 result none).
static int OverlapRun(MoveChoiceMove &mv)
{
    // Needs a holder on his own team other than himself; a loose ball or an opponent's ball ends
    // it here.
    const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    if (!holder || Footballer_GetTeam(holder) != mv.team || holder == mv.f) return ACTION_NO_ANIM;
    if (mv.ballDistance <= 20.0f) return ACTION_NO_ANIM;
    const int attack = MatchEntities_GetAttackSign(mv.team) >= 0 ? 1 : -1;
    // Multiplying by the attack sign makes "ahead" positive for both directions of play. A man
    // level with the holder gives 0 and doesn't run.
    if ((Footballer_GetPosition(mv.f)->x - Footballer_GetPosition(holder)->x) * (float)attack <= 0.0f)
        return ACTION_NO_ANIM;
    // Thins the runs out without a random draw: the two distances are summed in thousandths and
    // must be a multiple of 100. A sum of 37.3004 gives 37300 and passes; 37.3125 gives 37312,
    // remainder 12, and doesn't.
    const int stamp = (int)((mv.d + mv.ballDistance) * 1000.0f);
    if (stamp % 100 != 0) return ACTION_NO_ANIM;
    // The distance is squared, so the nearest opponent must be more than 7 away.
    if (MoveChoice_NearestOpponentSq(mv.f) <= 49.0f) return ACTION_NO_ANIM;
    ActionChain *chain = &mv.plan->chain;
    ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_OVERLAP_RUN_1, 1.0f);
    ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_OVERLAP_RUN_2, 1.0f);
    ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_OVERLAP_RUN_3, 1.0f);
    // The run is three animations in a row, so the chain has to survive in the plan; the returned
    // move is just its first entry.
    mv.plan->flags |= ACTIONPLAN_KEEP_CHAIN;
    return chain->count > 0 ? chain->entries[0].requestedId : ACTION_NO_ANIM;
}

int MoveChoice_Type0(MoveChoiceMove &mv)
{
    // Brings the man to rest or turns him on the spot. It is also the fallback for classes that
    // types 1 and 5 don't handle themselves, and it tries the overlap run when nothing else was
    // found.
    int anim = ACTION_NO_ANIM;
    switch (mv.m) {
    case MOVECHOICE_MOTION_SETTLE_C: case MOVECHOICE_MOTION_SETTLE_A: anim = Run_ChooseStopAnim(mv.plan, mv.f); break;
    case MOVECHOICE_MOTION_TRAP_CLASS: anim = Resolved(mv.t < 0.0f ? 265 : 264); break;
    case MOVECHOICE_MOTION_ENDS_TURN:
        // With the ball to his side, between 45 and 135 degrees, he borrows the side step's move
        // for this class; with it in front or behind he stops normally.
        if (std::fabs(mv.ballAngle) > 45.0f / kDeg && std::fabs(mv.ballAngle) < 135.0f / kDeg)
            anim = MoveChoice_Type4(mv);
        else anim = Run_ChooseStopAnim(mv.plan, mv.f);
        break;
    case MOVECHOICE_MOTION_ENDS_TURN_SPRINT: anim = Resolved(Footed(mv, 383, 384)); break;
    case MOVECHOICE_MOTION_NONE:
        if (AnimProp_HasFlag(mv.anim, ANIMPROP_LOCOMOTION_B) && mv.d > 1.0f) {
            Vector4 local;
            // The turn moves' displacements are in the man's own frame, so the target offset must
            // be brought into it before they are compared.
            ActionChain_ToLocal(&local, &mv.toTarget, mv.facing);
            int mirrored = 0;
            const int move = MoveChoice_NearestTurn(&local, mv.d, &mirrored);
            if (move == ACTION_ANIM_ON_THE_SPOT) {
                // No turn move would bring him nearer, so he turns toward the ball instead. Under
                // 11.25 degrees he stays as he is, up to and including 22.5 he takes the narrow
                // turn, and beyond that the wide one: 15 gives the positive narrow turn, -30 the
                // negative wide one.
                const float b = mv.ballAngle * kDeg;
                anim = b < -22.5f      ? Resolved(ACTION_ANIM_TURN_NEG_WIDE)
                       : b <= -11.25f ? Resolved(ACTION_ANIM_TURN_NEG_NARROW)
                       : b > 22.5f    ? Resolved(ACTION_ANIM_TURN_POS_WIDE)
                       : b >= 11.25f  ? Resolved(ACTION_ANIM_TURN_POS_NARROW)
                                      : Resolved(ACTION_ANIM_ON_THE_SPOT);
            } else {
                const int a = Params(mv.plan, move);
                // Must follow Params, which sets the mirror flag from the move number alone and
                // would overwrite this one.
                if (mirrored) AnimInfo_SetMirrored(&mv.plan->params.anim, 1);
                anim = a < 0 ? ACTION_NO_ANIM : move;
            }
            break;
        }
        anim = Run_ChooseStopAnim(mv.plan, mv.f);
        break;
    default: anim = Run_ChooseStopAnim(mv.plan, mv.f); break;
    }
    if (anim == ACTION_NO_ANIM) anim = OverlapRun(mv);
    return anim;
}

// A man on a set-piece run beside his own holder, facing the attacked half
// and well short of his target with no opponent near, runs the support run
// in place of the plain runs.
static int SupportRun(const MoveChoiceMove &mv, int anim)
{
    // The incoming value may be a move number, so it is resolved before being compared with the
    // two plain runs. Any condition that fails below hands the original choice back unchanged.
    const int played = anim == ACTION_NO_ANIM ? -1 : AnimProp_ResolveId(anim);
    if (played != MOVECHOICE_ANIM_PLAIN_RUN_A && played != MOVECHOICE_ANIM_PLAIN_RUN_B) return anim;
    if (!ActionHooks_Get()->playerRunsHasSetPieceRun(mv.team, mv.slot)) return anim;
    const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    if (!holder || holder == mv.f || Footballer_GetTeam(holder) != mv.team) return anim;
    const Vector4 *hp = Footballer_GetPosition(holder);
    const Vector4 *p = Footballer_GetPosition(mv.f);
    const float holderFacing = Footballer_GetHeading(holder);
    // The angle at which the holder sees him, relative to the holder's heading. Up to 22.5 degrees
    // counts as straight ahead, up to 90 as angled, and beyond that he is behind the holder and
    // gets no support run.
    const float seen = std::fabs(Angle_Wrap(std::atan2(p->z - hp->z, p->x - hp->x) - holderFacing)) * kDeg;
    if (seen > 90.0f) return anim;
    const bool straight = seen <= 22.5f;
    const float facing = std::fabs(Angle_Wrap(mv.facing)) * kDeg;
    const bool attacksPlusX = MatchEntities_GetAttackSign(mv.team) >= 0;
    // Heading 0 points along +x, so a team attacking that way needs a heading within 90 degrees of
    // it, and the other team one at least 90 degrees off.
    if (attacksPlusX ? facing > 90.0f : facing < 90.0f) return anim;
    if (std::fabs(Angle_Wrap(mv.facing - holderFacing)) * kDeg > 90.0f) return anim;
    // The straight and the angled run cover different ground, so each has its own measured minimum
    // distance to the target.
    if (mv.d <= (straight ? s_k[MOVECHOICE_K55] : s_k[MOVECHOICE_K53])) return anim;
    // Squared again: an opponent within 5 rules the run out.
    if (MoveChoice_NearestOpponentSq(mv.f) <= 25.0f) return anim;
    if (mv.ballAngle < 0.0f)
        return straight ? MOVECHOICE_ANIM_SUPPORT_STRAIGHT_BALL_NEG : MOVECHOICE_ANIM_SUPPORT_ANGLED_BALL_NEG;
    return straight ? MOVECHOICE_ANIM_SUPPORT_STRAIGHT_BALL_POS : MOVECHOICE_ANIM_SUPPORT_ANGLED_BALL_POS;
}

int MoveChoice_Type5(MoveChoiceMove &mv)
{
    switch (mv.m) {
    case MOVECHOICE_MOTION_SETTLE_B:
        // A target within 45 degrees of his heading lets him go straight on from this settle;
        // otherwise he has to settle again first.
        if (std::fabs(mv.t) < 45.0f / kDeg) return Resolved(Footed(mv, 378, 379));
        return Run_ChooseSettleAnim(mv.plan, nullptr, mv.f, 1);
    case MOVECHOICE_MOTION_SETTLE_C: return Resolved(Footed(mv, 320, 321));
    case MOVECHOICE_MOTION_SETTLE_A:
        if (std::fabs(mv.t) > 157.5f / kDeg) return Resolved(Footed(mv, 284, 285));
        return MoveChoice_Type0(mv);
    default: break;
    }
    // The movement handler's run toward the target.
    MoveRecord move;
    // Rebuilds the target from the offset already computed, with the height dropped so that the
    // run stays on the ground.
    const Vector4 target = {Footballer_GetPosition(mv.f)->x + mv.toTarget.x, 0.0f,
                            Footballer_GetPosition(mv.f)->z + mv.toTarget.z, 1.0f};
    Run_SetMoveTarget(&move, mv.f, ACTION_LOCOMOTION_RUN, 0, 0, 1, &target);
    const int anim = Run_ExecMove(mv.plan, mv.f, ACTION_LOCOMOTION_RUN, &move);
    const int run = SupportRun(mv, anim);
    if (run == anim) return anim;
    // The support run replaces the run: the plan starts over on it.
    KickAction_ResetActionPlan(mv.plan);
    return Params(mv.plan, run) < 0 ? ACTION_NO_ANIM : run;
}

int MoveChoice_Type7(MoveChoiceMove &mv)
{
    // The sprint version differs from the run only for the two turn-ending classes; the other
    // classes go through MoveChoice_Type5, support run included.
    if (mv.m == MOVECHOICE_MOTION_ENDS_TURN) return Resolved(Footed(mv, 380, 381));
    if (mv.m == MOVECHOICE_MOTION_ENDS_TURN_SPRINT) {
        MoveRecord move;
        const Vector4 *tp = Footballer_GetTargetPosition(mv.f);
        Run_SetMoveTarget(&move, mv.f, ACTION_LOCOMOTION_SPRINT, 0, 0, 1, tp);
        return Run_ExecMove(mv.plan, mv.f, ACTION_LOCOMOTION_SPRINT, &move);
    }
    return MoveChoice_Type5(mv);
}

int MoveChoice_Type1(MoveChoiceMove &mv)
{
    // Close to the ball, a man in no motion class or in locomotion settles, the last argument
    // telling the two cases apart. The other classes finish as type 0 does.
    if (mv.m == MOVECHOICE_MOTION_NONE) return Run_ChooseSettleAnim(mv.plan, nullptr, mv.f, 1);
    if (mv.m == MOVECHOICE_MOTION_LOCOMOTION) return Run_ChooseSettleAnim(mv.plan, nullptr, mv.f, 0);
    return MoveChoice_Type0(mv);
}

// The scripted step up to the offside line, at most once per 300 ms.
static int OffsideStep(MoveChoiceMove &mv, int anim)
{
    // Takes the animation already chosen and returns it unless a step is really started, so it can
    // run after any type. The cheap reasons to refuse come before the clock, the line and the
    // random draw.
    const int other = 1 - mv.team;
    bool wanted = false;
    // A computer side steps up against a runner of the other side who
    // stands offside...
    if (!ActionRequest_TeamHasHumanMan(mv.team))
        for (int s = 0; s < 11 && !wanted; s++)
            if (ActionHooks_Get()->playerRunsHasRun(other, s) &&
                ActionHooks_Get()->offsideIsInOffsidePosition(other, s))
                wanted = true;
    // ...and any side while an offside decision for it is pending.
    const RefereeDecision *decision =
        ActionHooks_Get()->restartHasDecision() ? ActionHooks_Get()->restartGetDecision() : nullptr;
    if (decision && decision->kind == 3 && decision->foulType == 3 && decision->team == mv.team) wanted = true;
    if (!wanted) return anim;
    const int now = MatchClock_GetElapsedMs();
    if (now - s_lastOffsideStep <= 300) return anim;
    const float line = ActionHooks_Get()->offsideGetDefenceLineX(mv.team);
    // Measured along x only: he must stand within 2.5 of his team's defence line, wherever he is
    // across the pitch.
    if (std::fabs(Footballer_GetPosition(mv.f)->x - line) > 2.5f) return anim;
    // Stamped before the random draw, so a failed draw also uses up the 300 ms. Otherwise each man
    // near the line would get another draw at once, and steps would come far more often.
    s_lastOffsideStep = now;
    if (CRand_Next() >= 6553 || AnimProp_HasFlag(mv.anim, ANIMPROP_NO_OFFSIDE_STEP)) return anim;
    ActionChain *chain = &mv.plan->chain;
    // Drops what the type function may have chained, so that the step comes first in the chain.
    ActionChain_Clear(chain);
    if (AnimProp_HasFlag(mv.anim, ANIMPROP_LOCOMOTION_A))
        ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_OFFSIDE_STEP_AFTER_9, 1.0f);
    else if (AnimProp_HasFlag(mv.anim, ANIMPROP_ENDS_TURN))
        ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_SUPPORT_ANGLED_BALL_NEG, 1.0f);
    else if (AnimProp_HasFlag(mv.anim, ANIMPROP_TRAP_CLASS)) {
        ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_OFFSIDE_STEP_AFTER_19_1, 1.0f);
        ActionChain_AddAnimAtRate(chain, MOVECHOICE_ANIM_OFFSIDE_STEP_AFTER_19_2, 1.0f);
    } else {
        return anim;
    }
    mv.plan->flags |= ACTIONPLAN_KEEP_CHAIN;
    // Tells MoveChoice_Exec to restart the 300 ms when the step is actually played.
    s_scripted[mv.team][mv.slot] = 1;
    return chain->count > 0 ? chain->entries[0].requestedId : anim;
}
void MoveChoice_Init(int)
{
    // Measuring needs the animation bank to be loaded already, because moves it can't find count
    // as 0.
    Measure();
    ResetPlans();
    s_hasFacingPoint = 0;
    s_lastOffsideStep = -1000000;
    s_ready = 1;
}
// Takes back only the ready mark; plans and thresholds stay until the next MoveChoice_Init.
void MoveChoice_Reset() { s_ready = 0; }
void MoveChoice_Restart()
{
    MoveChoice_Reset();
    MoveChoice_Init(1);
}
int MoveChoice_IsReady() { return s_ready; }
float MoveChoice_GetDistance(int which) { return which >= 0 && which < MOVECHOICE_DISTANCES ? s_k[which] : 0.0f; }

void MoveChoice_SetFacingPoint(const Vector4 *point)
{
    // The point is copied, so the caller's vector needn't outlive the call. While one is set, men
    // turn toward it instead of the ball; null goes back to the ball.
    s_hasFacingPoint = point != nullptr;
    if (point) s_facingPoint = *point;
}

int MoveChoice_MotionClass(int anim)
{
    // The order is a priority: an animation with several of these flags gets the first class that
    // matches, so the turn endings win over plain locomotion.
    if (AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT)) return MOVECHOICE_MOTION_ENDS_TURN_SPRINT;
    if (AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN)) return MOVECHOICE_MOTION_ENDS_TURN;
    if (AnimProp_HasFlag(anim, ANIMPROP_SETTLE_PAIR_A)) return MOVECHOICE_MOTION_SETTLE_A;
    if (AnimProp_HasFlag(anim, ANIMPROP_SETTLE_PAIR_B)) return MOVECHOICE_MOTION_SETTLE_B;
    if (AnimProp_HasFlag(anim, ANIMPROP_SETTLE_PAIR_C)) return MOVECHOICE_MOTION_SETTLE_C;
    if (AnimProp_HasFlag(anim, ANIMPROP_TRAP_CLASS)) return MOVECHOICE_MOTION_TRAP_CLASS;
    if (AnimProp_HasFlag(anim, ANIMPROP_LOCOMOTION_A)) return MOVECHOICE_MOTION_LOCOMOTION;
    return MOVECHOICE_MOTION_NONE;
}

int MoveChoice_AngleTableAnim(float t)
{
    const float d = t * kDeg;
    struct Band {
        float lo, hi;
        int anim;
    };
    // Positive and negative angles have separate moves: 30 degrees gives 348 and -30 gives 349.
    // Both bounds are exclusive, so an angle of exactly 0 matches no band and takes the 340 after
    // the loop.
    static const Band kBands[] = {
        {-22.5f, 0.0f, 340},     {0.0f, 22.5f, 339},      {-67.5f, -22.5f, 349}, {22.5f, 67.5f, 348},
        {-112.5f, -67.5f, 352},  {67.5f, 112.5f, 351},    {-157.5f, -112.5f, 343}, {112.5f, 157.5f, 342},
        {-180.0f, -157.5f, 346}, {157.5f, 180.0f, 345},
    };
    for (const Band &b : kBands)
        if (d > b.lo && d < b.hi) return b.anim;
    return 340;
}

int MoveChoice_NearestTurn(const Vector4 *local, float distance, int *mirrored)
{
    int best = ACTION_ANIM_ON_THE_SPOT;
    // Starts from the miss of standing still, so a turn wins only if it ends nearer the target
    // than he is now. With the target 2 ahead the start is 4; a move ending 1.5 ahead and 0.5
    // aside misses by 0.5 and wins. The distance must therefore be the length of local.
    float bestMiss = distance * distance;
    if (mirrored) *mirrored = 0;
    for (int move : kTurns) {
        AnimInfo info;
        const int anim = AnimProp_ResolveId(move);
        if (anim < 0 || !AnimBank_GetInfo(&info, anim)) continue;
        Vector4 d = info.displacement;
        // Each move is tried on the target's side, flipped if need be, so one animation covers
        // left and right. A move with no sideways travel is never flipped.
        const bool flip = (d.z < 0.0f) != (local->z < 0.0f) && d.z != 0.0f;
        if (flip) d.z = -d.z;
        const float dx = d.x - local->x, dz = d.z - local->z;
        const float miss = dx * dx + dz * dz;
        if (miss < bestMiss) {
            bestMiss = miss;
            best = move;
            if (mirrored) *mirrored = flip ? 1 : 0;
        }
    }
    return best;
}

float MoveChoice_NearestOpponentSq(const Footballer *f)
{
    // Also the answer when there is no man or no opponent; it is large enough to pass the callers'
    // tests for free space. Results are squared: an opponent 3 and 4 away gives 25.
    float best = 44032.824f;
    if (!f) return best;
    const int other = 1 - Footballer_GetTeam(f);
    const Vector4 *p = Footballer_GetPosition(f);
    for (int s = 0; s < MatchEntities_GetMenCount(other) && s < 11; s++) {
        const Footballer *o = MatchEntities_GetMan(other, s);
        if (!o) continue;
        const Vector4 *q = Footballer_GetPosition(o);
        const float dx = q->x - p->x, dz = q->z - p->z;
        if (dx * dx + dz * dz < best) best = dx * dx + dz * dz;
    }
    return best;
}

int MoveChoice_IsSprintable(int supporter, int selectionFlag9, float sprintEnergy)
{
    return supporter && selectionFlag9 && sprintEnergy > 0.0001f ? 1 : 0;
}

int MoveChoice_MoveType(const Footballer *f, int m, float d, float t, float ballAngle, float ballDistance)
{
    // Gathers the sprint conditions from the live match and leaves the rules to
    // MoveChoice_MoveTypeFor, which can then be called with a given sprint value. A null man can't
    // sprint.
    int sprintable = 0;
    if (f) {
        const int team = Footballer_GetTeam(f);
        sprintable = MoveChoice_IsSprintable(ActionHooks_Get()->supportIsSupporter(team, Footballer_GetSlot(f)),
                                             ActionHooks_Get()->selectionFindTeamFlag9(MatchEntities_TeamToSide(team)),
                                             Condition_GetSprintEnergy(team, Footballer_GetId(f).slot));
    }
    return MoveChoice_MoveTypeFor(f, m, d, t, ballAngle, ballDistance, sprintable);
}

int MoveChoice_MoveTypeFor(const Footballer *f, int m, float d, float t, float ballAngle, float ballDistance,
                           int sprintable)
{
    const float at = std::fabs(t) * kDeg, ab = std::fabs(ballAngle) * kDeg;
    const bool far = ballDistance > kFarBall;
    const bool m01 = m == MOVECHOICE_MOTION_NONE || m == MOVECHOICE_MOTION_LOCOMOTION;
    const float *k = s_k;
    const int team = f ? Footballer_GetTeam(f) : 0;
    bool keepRunning;
    // The distance beyond which he keeps running rather than coming to rest, set by how much room
    // his current motion needs to finish.
    if (m01) keepRunning = d > 4.0f;
    else if (m == MOVECHOICE_MOTION_TRAP_CLASS) keepRunning = d > k[MOVECHOICE_K52];
    else if (m == MOVECHOICE_MOTION_SETTLE_A) keepRunning = d > 10.0f;
    else keepRunning = d > k[MOVECHOICE_K34];
    // Turning back is for short distances with the target or the ball behind him: either he faces
    // the target with the ball at his back, or the reverse.
    const bool turnBack = (m == MOVECHOICE_MOTION_ENDS_TURN && at < 22.5f && d > k[MOVECHOICE_K39] && d < 10.0f && ab > 135.0f) ||
                          (m01 && d > k[MOVECHOICE_K36] && d < 4.0f && at > 157.5f && ab < 45.0f) ||
                          (m == MOVECHOICE_MOTION_SETTLE_A && d > k[MOVECHOICE_K37] && at > 157.5f && ab < 90.0f);
    // Both walks need the ball more than 50 away, and are reached only if the distance was too
    // short to keep running.
    const bool forwardWalk = far && ((m01 && d > k[MOVECHOICE_K43] && at < 45.0f) ||
                                     (m == MOVECHOICE_MOTION_SETTLE_B && d > k[MOVECHOICE_K44] && at < 45.0f));
    const bool backWalk = far && ((m01 && d > k[MOVECHOICE_K41] && at > 157.5f) ||
                                  (m == MOVECHOICE_MOTION_SETTLE_C && d > k[MOVECHOICE_K42] && at > 157.5f));
    const float side90 = std::fabs(at - 90.0f);
    // Side steps need a distance between two measured sums: enough room for the step, but not so
    // much that a further one would fit.
    const bool sideStep = (m == MOVECHOICE_MOTION_ENDS_TURN && d > k[MOVECHOICE_K45] && d < k[MOVECHOICE_K46] && ab > 45.0f && ab < 135.0f &&
                           at < 22.5f) ||
                          (m == MOVECHOICE_MOTION_TRAP_CLASS && d > k[MOVECHOICE_K50] && d < k[MOVECHOICE_K51] && side90 < 22.5f && ab < 45.0f) ||
                          (m01 && side90 < 22.5f && d > k[MOVECHOICE_K47] && d < k[MOVECHOICE_K48] && ab < 45.0f);
    const int restart = SetPieceState_GetRestartType();
    // Comes before all distance rules: in a stoppage the men walk, sprinters included, except for
    // these two restarts.
    if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE && restart != 8 && restart != 11) return MOVECHOICE_TYPE_FORWARD_WALK;
    if (sprintable) {
        // A supporter able to sprint does so unless his own team has the ball; a loose ball counts
        // as not his own.
        const bool ownBall = Possession_HasTeamPossession() && Possession_GetTeam() == team;
        return !ownBall ? MOVECHOICE_TYPE_SPRINT : MOVECHOICE_TYPE_RUN;
    }
    // The order settles overlaps. With settle class A, 12 to go, the target at 170 degrees and the
    // ball at 30, both turning back (if K37 is below 12) and running hold, and turning back wins
    // because it is tested first.
    if (sideStep) return MOVECHOICE_TYPE_SIDE_STEP;
    if (turnBack) return MOVECHOICE_TYPE_TURN_BACK;
    if (keepRunning) return MOVECHOICE_TYPE_RUN;
    if (forwardWalk) return MOVECHOICE_TYPE_FORWARD_WALK;
    if (backWalk) return MOVECHOICE_TYPE_BACK_WALK;
    // Near the ball means within 15, and doesn't apply to a man holding a support spot or during a
    // set piece; those simply stop.
    int type = !s_support && ballDistance <= kNearBall && !SetPieceState_IsInProgress() ? MOVECHOICE_TYPE_NEAR_BALL
                                                                                         : MOVECHOICE_TYPE_STOP;
    if (SetPieceState_IsInProgress() && restart == 8 && f) {
        Vector4 spot;
        SetPieceState_GetTakerSpot(&spot);
        const Vector4 *p = Footballer_GetPosition(f);
        // The absolute values cover the box at both ends. For this restart a man keeps the type
        // above only if he is outside the box and within 2 of the taker's spot; otherwise he runs.
        const bool inBox = std::fabs(p->x) > 36.0f && std::fabs(p->z) < 20.16f;
        const float dx = spot.x - p->x, dz = spot.z - p->z;
        if (inBox || dx * dx + dz * dz > 4.0f) type = MOVECHOICE_TYPE_RUN;
    }
    return type;
}

int MoveChoice_ChooseMove(Footballer *f)
{
    if (!f) return 0;
    const ManRef id = Footballer_GetId(f);
    if (!ValidMan(id.team, id.slot)) return 0;
    // The computer moves him to his target: a stick a pad left on him when it
    // last drove him is not his way (the run would follow it for ever).
    if (!ActionRequest_IsHumanControlled(f)) ManAction_SetStick(f, &kNoStick);
    MoveChoiceMove mv{};
    mv.f = f;
    mv.team = id.team;
    mv.slot = id.slot;
    mv.plan = &s_plans[id.team][id.slot];
    mv.anim = FootballerAnim_GetAnimId(f);
    mv.foot = Receive_ChooseTrapForCurrent(f);
    if (SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD_2) {
        const BallState *ball = MatchEntities_GetBall();
        Vector4 t = *Footballer_GetTargetPosition(f);
        t.x = 0.0f;
        t.y = 0.0f;
        // Sends him to the halfway line, shifted 40 across the pitch away from the ball's side: a
        // target z of 5 with the ball at z -10 becomes 45. Without a ball the shift is -40.
        t.z = t.z + (ball && ball->position.z < 0.0f ? 40.0f : -40.0f);
        Footballer_SetTargetPosition(f, &t);
    }
    // The support query may give the man his support spot as his target.
    Vector4 supportSpot;
    // Runs after the kick-off change, so a support spot overrides it. Both must come before the
    // offset to the target is computed below, or he would be steered to the old target.
    s_support = ActionHooks_Get()->supportGetSpotForMan && ActionHooks_Get()->supportGetSpotForMan(f, &supportSpot);
    if (s_support) Footballer_SetTargetPosition(f, &supportSpot);
    // Clears the last choice's parameters and chain; Params would otherwise keep the old
    // animation.
    KickAction_ResetActionPlan(mv.plan);
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    mv.toTarget = Vector4{target->x - p->x, 0.0f, target->z - p->z, 1.0f};
    mv.d = std::sqrt(mv.toTarget.x * mv.toTarget.x + mv.toTarget.z * mv.toTarget.z);
    const float targetAngle = mv.d > 0.0f ? std::atan2(mv.toTarget.z, mv.toTarget.x) : 0.0f;
    const BallState *ball = MatchEntities_GetBall();
    // Without a facing point or a ball he looks at his own position, which the next lines treat as
    // angle 0 instead of a direction. The ball distance still refers to the ball, even when a
    // facing point is set.
    const Vector4 look = s_hasFacingPoint ? s_facingPoint : ball ? ball->position : *p;
    const float lx = look.x - p->x, lz = look.z - p->z;
    const float ballAngle = lx == 0.0f && lz == 0.0f ? 0.0f : std::atan2(lz, lx);
    mv.ballDistance = Footballer_GetBallDistance(f);
    mv.facing = Footballer_GetHeading(f);
    // Wrapping gives the short way round: a heading of 170 degrees and a target angle of -170
    // differ by -340, which becomes 20.
    mv.t = mv.d > 0.0f ? Angle_Wrap(targetAngle - mv.facing) : 0.0f;
    mv.ballAngle = Angle_Wrap(ballAngle - mv.facing);
    ManAction_SetDirection(f, &mv.toTarget);
    mv.m = MoveChoice_MotionClass(mv.anim);
    mv.type = MoveChoice_MoveType(f, mv.m, mv.d, mv.t, mv.ballAngle, mv.ballDistance);
    // Cleared before OffsideStep can set it, so a mark from an earlier choice doesn't restart the
    // time limit.
    s_scripted[id.team][id.slot] = 0;
    int anim;
    switch (mv.type) {
    case MOVECHOICE_TYPE_NEAR_BALL: anim = MoveChoice_Type1(mv); break;
    case MOVECHOICE_TYPE_FORWARD_WALK: anim = MoveChoice_Type2(mv); break;
    case MOVECHOICE_TYPE_BACK_WALK: anim = MoveChoice_Type3(mv); break;
    case MOVECHOICE_TYPE_SIDE_STEP: anim = MoveChoice_Type4(mv); break;
    case MOVECHOICE_TYPE_RUN: anim = MoveChoice_Type5(mv); break;
    case MOVECHOICE_TYPE_TURN_BACK: anim = MoveChoice_Type6(mv); break;
    case MOVECHOICE_TYPE_SPRINT: anim = MoveChoice_Type7(mv); break;
    default: anim = MoveChoice_Type0(mv); break;
    }
    anim = OffsideStep(mv, anim);
    s_anim[id.team][id.slot] = anim;
    return anim != ACTION_NO_ANIM ? 1 : 0;
}

int MoveChoice_Exec(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const ManRef id = Footballer_GetId(f);
    if (!ValidMan(id.team, id.slot)) return ACTION_NO_ANIM;
    // The limit then runs from the moment the step is played, not just from when it was chosen.
    if (s_scripted[id.team][id.slot]) s_lastOffsideStep = MatchClock_GetElapsedMs();
    *plan = s_plans[id.team][id.slot];
    return s_anim[id.team][id.slot];
}

int MoveChoice_GetChosenAnim(int team, int slot) { return ValidMan(team, slot) ? s_anim[team][slot] : ACTION_NO_ANIM; }
int MoveChoice_IsScriptedRun(int team, int slot) { return ValidMan(team, slot) ? s_scripted[team][slot] : 0; }
// Points into the stored plans, so the contents change with the man's next choice; copy the plan
// to keep it.
const ActionPlan *MoveChoice_GetPlan(int team, int slot) { return ValidMan(team, slot) ? &s_plans[team][slot] : nullptr; }
