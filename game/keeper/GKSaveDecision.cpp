/*
 * Rolls the outcome of a shot once, when it is struck, then picks between the plan's candidates A,
 * B and C in the frames that follow. GKSaveDecision_OnShot stores the parry and beaten rolls per
 * team in the shared state, and GKSaveDecision_Choose weighs them with the reach tests.
 * GKSaveDecision_Decide makes the full choice only while the plan has no kind; after that
 * GKSaveDecision_Reapply keeps the recorded kind, unless a beaten roll has come in since, and
 * looks again at which candidate is usable. GKSaveDecision_Init must run first, because it sets
 * the axes the reach tests use.
 */
#include "game/keeper/GKSaveDecision.h"

#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"

#include <cmath>

namespace {

// The rolls are indexed by team and stand until that team's next shot; neither Init nor Reset
// clears them.
struct State {
    int32_t parry[2], beaten[2];
    int32_t axes;
    int32_t notedValue, notedAttribute;
    int initialised;
} s;

bool ValidTeam(int team) { return MatchEntities_IsValidTeam(team); }

// The team's own penalty area: x measured toward the own goal.
bool InOwnArea(const Vector4 *p, int team)
{
    // The attack sign folds both ends of the pitch onto one: with sign 1, x = -40 gives 40 and
    // passes the range test, while x = 40 gives -40 and fails it.
    const float xo = -(float)MatchEntities_GetAttackSign(team) * p->x;
    return xo >= 35.83f && xo <= 52.46f && std::fabs(p->z) <= 20.22f;
}

bool Usable(const PlanCandidate &c) { return c.filled && c.ready; }

// An answer of 0 from the reach test counts as a fit. The test gets a copy, so the plan's target
// cannot change here.
bool Fits(int team, const PlanCandidate &c)
{
    Vector4 t = c.target;
    return GKReach_Test(team, c.saveIndex, s.axes, &t) == 0;
}

int FirstUsable(const KeeperPlan *plan)
{
    for (int i = KEEPERPLAN_A; i <= KEEPERPLAN_C; i++)
        if (Usable(plan->candidates[i])) return i;
    // C is returned even when it is not usable itself, so the result is a valid index but no
    // promise that the candidate is filled.
    return KEEPERPLAN_C;
}

int CandidateOfKind(int kind)
{
    if (kind == GKDECISION_A || kind == GKDECISION_A_NOT_BEATEN) return KEEPERPLAN_A;
    if (kind == GKDECISION_B || kind == GKDECISION_B_NOT_BEATEN) return KEEPERPLAN_B;
    return KEEPERPLAN_C;
}

} // namespace

void GKSaveDecision_Init()
{
    s.axes = GKREACH_AXES_ALL;
    s.initialised = 1;
}

void GKSaveDecision_Reset() { s.initialised = 0; }
int GKSaveDecision_IsInitialised() { return s.initialised; }

void GKSaveDecision_OnShot(int team)
{
    if (!ValidTeam(team)) return;
    const ManRef shooter = TeamStats_GetLastKickerRef();
    const int kind = TeamStats_GetLastKickKind();
    const bool inArea = InOwnArea(Ball_GetKickStartPosition(MatchEntities_GetBall()), team);
    const float v = GKShotWatch_GetPathSpeed(0);
    const KeeperArcRecord *arc = GKCover_GetRecord(team);
    const bool p67 = arc && arc->chosenSaveHalves;

    const GKShotRow row = GKSaveDecision_GetShotRow(kind, inArea);
    const int shooterAttr = MatchPlayer_GetAttribute(shooter.team, shooter.slot, row.shooterAttribute);
    const int keeperAttr = MatchPlayer_GetAttribute(team, 0, row.keeperAttribute);
    const int range = row.range;
    const int keeper14 = MatchPlayer_GetAttribute(team, 0, 14);

    const int sp = (int)(v * 100.0f);
    // Both draws are made before the arc record is looked at, so they happen whether or not the
    // rolls count. Without a record, or without its chosenSaveHalves, both results stay 0.
    const int rnd = GameRandom_SequenceRange(g_tweak.randomInfluence, g_tweak.scoreChance);
    const int rp = GameRandom_SequenceRange(-range, range);
    s.parry[team] = s.beaten[team] = 0;
    if (p67) {
        // With shooter 80 and keeper 70, a draw of 9 gives -1 and the keeper is beaten; a draw of
        // 11 gives 1 and he is not.
        s.beaten[team] = rnd - shooterAttr + keeperAttr < 1;
        // A faster ball makes a parry more likely: speed 0.5 gives sp = 50, so attribute 14 at 45
        // with a draw of 5 gives 0, a parry.
        s.parry[team] = rp - sp + keeper14 < 1;
    }

    const int a6 = MatchPlayer_GetAttribute(shooter.team, shooter.slot, 6);
    const int a7 = MatchPlayer_GetAttribute(shooter.team, shooter.slot, 7);
    const float u = (float)a7 * 0.01f;
    const float r = GameRandom_Float(u - 1.0f, u);
    const float level = inArea ? g_tweak.closeShotStoppingLevel : g_tweak.farShotStoppingLevel;
    const float base = g_tweak.shotStoppingLevel;
    // The change shrinks as the shooter's attributes 6 and 7 rise together and is zero when both
    // are 100. With both at 80, u is 0.8, r lies in -0.2..0.8 and the last factor is 0.2, so the
    // base moves by -0.032 to 0.128 times level.
    g_tweak.shotStoppingLevel = base + r * level * u * (1.0f - 0.005f * (float)(a6 + a7));
    if (SetPieceState_IsPenaltySituation()) g_tweak.shotStoppingLevel *= 0.53f;
    // The rebuild has to sit between setting the adjusted level and restoring the base; otherwise
    // the tables would miss this shot's level, or the adjustment would pile up from shot to shot.
    GKReach_Rebuild();
    g_tweak.shotStoppingLevel = base;
}

GKShotRow GKSaveDecision_GetShotRow(int kickKind, int inArea)
{
    // The on-ball shot takes the header row.
    if (kickKind == KICKKIND_ONBALL_SHOT) return GKShotRow{10, 17, g_tweak.catchParryHeader};
    if (inArea) return GKShotRow{7, 13, g_tweak.catchParryCloseRange};
    return GKShotRow{6, 16, g_tweak.catchParryFarRange};
}

float GKSaveDecision_BodyReach(float ms, int nearParry)
{
    const float lo = nearParry ? 0.3f : 0.7f, hi = nearParry ? 1.0f : 2.35f;
    // The reach grows over the first 2000 ms and then stays at hi; a contact time already past
    // gives lo. For 1000 ms without nearParry, k is 0.5 and the reach 0.7 + 0.5 * 1.65 = 1.525.
    float k = ms * 0.0005f;
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    return lo + k * (hi - lo);
}

void GKSaveDecision_Choose(int team, const KeeperPlan *plan, int32_t *outPartner, int32_t *outKind)
{
    if (!ValidTeam(team) || !plan) return;
    const PlanCandidate &a = plan->candidates[KEEPERPLAN_A], &b = plan->candidates[KEEPERPLAN_B];
    const bool hasA = Usable(a), hasB = Usable(b);
    bool fitsA = hasA && Fits(team, a);
    const bool fitsB = hasB && Fits(team, b);
    const bool nearParry = GKSaveDecision_IsNearKick(team) && s.parry[team];
    // A near kick that can only be parried rules A out altogether, even when A is the only usable
    // candidate; the result is then kind C.
    const bool useA = hasA && !nearParry;
    fitsA = fitsA && !nearParry;
    int flag = 0;
    const int lastTeam = Possession_GetLastContactTeam(&flag);
    const bool own = flag && ValidTeam(lastTeam) && lastTeam == team;

    int choice = KEEPERPLAN_NONE;
    if (useA && hasB) {
        const int32_t frames = a.contactTick - (int32_t)(uint32_t)MatchTick_Get();
        const float ms = FrameTiming_GetDt() * (float)frames * 1000.0f;
        const float c = GKSaveDecision_BodyReach(ms, nearParry);
        const bool close = std::fabs(a.target.z) <= c;
        const bool slow = a.ballSpeed <= 0.2f && !g_tweak.simpleGk;
        if (close || slow || own) choice = KEEPERPLAN_A;
        else if (fitsA == fitsB) choice = s.parry[team] ? KEEPERPLAN_B : KEEPERPLAN_A;
    }
    if (choice == KEEPERPLAN_NONE) {
        // Each test that holds overrides the one before it.
        if (hasB) choice = KEEPERPLAN_B;
        if (useA) choice = KEEPERPLAN_A;
        if (fitsB) choice = KEEPERPLAN_B;
        if (fitsA) choice = KEEPERPLAN_A;
    }
    if (choice == KEEPERPLAN_NONE) {
        if (outKind) *outKind = GKDECISION_C;
        return;
    }
    const int beaten = s.beaten[team];
    if (outPartner) *outPartner = beaten;
    const bool notBeaten = !own && !beaten;
    const int kind = choice == KEEPERPLAN_A ? GKDECISION_A : GKDECISION_B;
    // Adding 3 turns kind 1 into 4 and kind 2 into 5.
    if (outKind) *outKind = kind + (notBeaten ? 3 : 0);
}

void GKSaveDecision_Reapply(int team, KeeperPlan *plan)
{
    if (!ValidTeam(team) || !plan) return;
    if (plan->decisionKind == GKDECISION_A_NOT_BEATEN || plan->decisionKind == GKDECISION_B_NOT_BEATEN) {
        int32_t partner = 0, kind = plan->decisionKind;
        GKSaveDecision_Choose(team, plan, &partner, &kind);
        // The new choice is taken over only when the beaten roll is now set, which turns kind 4 or
        // 5 into 1 or 2. If it is not set, or no candidate could be chosen, partner is 0 and the
        // old kind stays.
        if (partner) {
            plan->decisionKind = kind;
            plan->decisionPartner = partner;
        }
    }
    const PlanCandidate *c = plan->candidates;
    switch (plan->decisionKind) {
    case GKDECISION_A:
    case GKDECISION_A_NOT_BEATEN:
        plan->current = Usable(c[KEEPERPLAN_A])   ? KEEPERPLAN_A
                        : Usable(c[KEEPERPLAN_B]) ? KEEPERPLAN_B
                                                  : FirstUsable(plan);
        break;
    case GKDECISION_B:
    case GKDECISION_B_NOT_BEATEN:
        // A beaten keeper does not go straight to B: FirstUsable looks at A first, then B, then C.
        plan->current = Usable(c[KEEPERPLAN_B]) && plan->decisionPartner == 0 ? KEEPERPLAN_B : FirstUsable(plan);
        break;
    default: plan->current = KEEPERPLAN_C; break;
    }
}

void GKSaveDecision_Decide(int team, KeeperPlan *plan)
{
    if (!ValidTeam(team) || !plan) return;
    if (plan->decisionKind != GKDECISION_NONE) {
        GKSaveDecision_Reapply(team, plan);
        return;
    }
    int32_t partner = 0, kind = GKDECISION_NONE;
    GKSaveDecision_Choose(team, plan, &partner, &kind);
    plan->current = CandidateOfKind(kind);
    plan->decisionKind = kind;
    plan->decisionPartner = partner;
}

int GKSaveDecision_IsNearKick(int team)
{
    if (!GKShotWatch_IsWatching(team)) return 0;
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return 0;
    const Vector4 k = GKShotWatch_GetKickPoint(team);
    const Vector4 *p = Footballer_GetPosition(keeper);
    const float dx = p->x - k.x, dz = p->z - k.z;
    // Compares squares, 49 being 7 * 7, over the ground only; height plays no part.
    return dx * dx + dz * dz <= 49.0f && GKShotWatch_GetPathSpeed(1) >= 0.5f;
}

void GKSaveDecision_NoteKick(const Footballer *kicker, int attribute)
{
    if (!kicker) return;
    s.notedValue = Attributes_Get(ManRef{Footballer_GetTeam(kicker), Footballer_GetSlot(kicker)}, attribute, 1);
    s.notedAttribute = attribute;
}

int GKSaveDecision_GetNotedValue() { return s.notedValue; }
int GKSaveDecision_GetNotedAttribute() { return s.notedAttribute; }

int GKSaveDecision_AverageKeeperAttr(int team)
{
    // Integer division drops the remainder: 70 + 71 + 72 + 74 = 287 gives 71.
    return (MatchPlayer_GetAttribute(team, 0, 13) + MatchPlayer_GetAttribute(team, 0, 14) +
            MatchPlayer_GetAttribute(team, 0, 16) + MatchPlayer_GetAttribute(team, 0, 17)) /
           4;
}

int GKSaveDecision_GetParry(int team) { return ValidTeam(team) ? s.parry[team] : 0; }
int GKSaveDecision_GetBeaten(int team) { return ValidTeam(team) ? s.beaten[team] : 0; }
