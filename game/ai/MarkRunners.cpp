/*
 * Pairs defenders with attackers in one static state of eleven records a side, where a defender's
 * runner and that runner's marker point at each other and are set and cleared together. Each
 * update first settles which side attacks, then hands out team-sheet markers, collects dangerous
 * runs, gives them the nearest free defenders and finally refreshes or releases the pairs. That
 * order matters: a runner taken from the sheet is skipped by the later assignment. Init must come
 * first, because the gap and fraction sums read the tuning it fills in.
 */
#include "game/ai/MarkRunners.h"

#include <cmath>

#include "game/actions/Situation.h"
#include "game/ai/IdleMen.h"
#include "game/ai/PitchZone.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamShape.h"
#include "game/ai/ZoneAI.h"
#include "game/control/ActiveMan.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/SetPieceAITuning.h"

namespace {

constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;
constexpr float kLineLimit = 49.46f;
constexpr float kGapMin = 1.0f;
constexpr float kGapMax = 3.0f;
constexpr float kGapMaxSheet = 3.5f;
constexpr float kRampNear = 5.0f;
constexpr float kRampFar = 18.0f;
constexpr float kFractionRun = 0.75f;
constexpr float kFractionBoxRun = 1.0f;
constexpr float kFractionSheet = 0.9f;
constexpr float kFractionOther = 0.5f;
constexpr float kSetPieceWeight = 0.9f;
constexpr float kMinRunSquared = 25.0f;
constexpr float kOnLine = 0.1f;
constexpr float kDegenerate = 1e-6f;
constexpr Vector4 kIdle{0.0f, 0.0f, 0.0f, 1.0f};

struct Tuning {
    float gapMin, gapMax, gapMaxSheet, rampNear, rampFar;
    float fraction[4];
    float minRunSquared;
    float leadDistance[4]; // properties 9/11, 12/14, 13, other
    int actualPositions;
};

struct State {
    int attackingTeam, defendingTeam;
    int setPieceMode, wallMode;
    MarkDefender defenders[11];
    MarkRunner runners[11];
    Tuning tuning;
};
State s;

bool ValidSlot(int slot) { return slot >= 0 && slot < 11; }
bool ValidTeam(int team) { return team == 0 || team == 1; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void ClampToPitch(Vector4 *v)
{
    v->x = Clamp(v->x, -kHalfLength, kHalfLength);
    v->z = Clamp(v->z, -kHalfWidth, kHalfWidth);
}

float Sign(int team) { return MatchEntities_GetAttackSign(team) < 0 ? -1.0f : 1.0f; }

void ResetDefender(int slot) { s.defenders[slot] = MarkDefender{kIdle, 0, -1, slot}; }
void ResetRunner(int slot) { s.runners[slot] = MarkRunner{kIdle, MARKRUNNER_KIND_NONE, 0, 0, -1, slot}; }

float Fraction(int kind) { return kind >= 0 && kind < 4 ? s.tuning.fraction[kind] : kFractionOther; }

bool IsSlotMan(int team, int slot)
{
    const int mode = ActiveMan_GetControlMode(team, slot);
    return mode == CONTROL_HUMAN || mode == CONTROL_CPU_SLOT;
}

bool RunsOrSprints(int team, int slot)
{
    const Footballer *f = MatchEntities_GetMan(team, slot);
    return f && (Footballer_IsRunning(f) || Footballer_IsSprinting(f));
}

void ManPosition(Vector4 *out, int team, int slot) { MatchEntities_GetManPosition(out, team, slot); }

// Where the segment a-b crosses x = L (between the touchlines): 1 with the
// point, 0 when it misses; -1 when the two are parallel.
int CrossLine(Vector4 *out, const Vector4 *a, const Vector4 *b, float L)
{
    const Vector4 l0{L, 0.0f, kHalfWidth, 1.0f}, l1{L, 0.0f, -kHalfWidth, 1.0f};
    float t = 0.0f, u = 0.0f;
    if (!Geom_IntersectLines(&t, &u, a, b, &l0, &l1)) return -1;
    // t runs along a-b and u across the pitch, so both must lie in 0 to 1 for the segments to
    // meet. A miss leaves out unwritten, so callers supply their own point.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return 0;
    *out = Vector4{a->x + (b->x - a->x) * t, 0.0f, a->z + (b->z - a->z) * t, 1.0f};
    return 1;
}

} // namespace

void MarkRunners_ResetAll()
{
    for (int i = 0; i < 11; i++) {
        ResetDefender(i);
        ResetRunner(i);
    }
    s.setPieceMode = 0;
    s.attackingTeam = s.defendingTeam = -1;
}

void MarkRunners_Init()
{
    MarkRunners_ResetAll();
    s.wallMode = 0;
    s.tuning = Tuning{kGapMin,
                      kGapMax,
                      kGapMaxSheet,
                      kRampNear,
                      kRampFar,
                      {kFractionRun, kFractionBoxRun, kFractionSheet, kFractionOther},
                      kMinRunSquared,
                      {0.0f, 4.0f, 6.0f, 2.0f},
                      1};
}

// The reset comes first since it also clears the set-piece mode; a flag set before it would be
// lost.
void MarkRunners_SetSetPieceMode(int mode, int wallMode)
{
    MarkRunners_ResetAll();
    s.setPieceMode = mode ? 1 : 0;
    s.wallMode = wallMode ? 1 : 0;
}

int MarkRunners_GetAttackingTeam() { return s.attackingTeam; }
int MarkRunners_GetDefendingTeam() { return s.defendingTeam; }
const MarkDefender *MarkRunners_GetDefender(int slot) { return ValidSlot(slot) ? &s.defenders[slot] : nullptr; }
const MarkRunner *MarkRunners_GetRunner(int slot) { return ValidSlot(slot) ? &s.runners[slot] : nullptr; }

int MarkRunners_IsMarking(int team, int slot)
{
    if (!ValidSlot(slot) || !ValidTeam(team) || team != s.defendingTeam) return 0;
    return s.defenders[slot].marking;
}

int MarkRunners_GetMarkingPosition(Vector4 *out, int team, int slot)
{
    if (!MarkRunners_IsMarking(team, slot)) return 0;
    if (out) *out = s.defenders[slot].markPosition;
    return 1;
}

// A man already marking, inactive, running or sprinting is refused. In open play a man on human or
// CPU-slot control is refused too; in set-piece mode the test is instead whether he is a picked
// man or stands within 0.1 of the defence line.
int MarkRunners_CanMark(int defendingTeam, int slot)
{
    if (!ValidTeam(defendingTeam) || !ValidSlot(slot) || s.defenders[slot].marking) return 0;
    if (!MatchEntities_IsManActive(defendingTeam, slot) || RunsOrSprints(defendingTeam, slot)) return 0;
    if (!s.setPieceMode) return IsSlotMan(defendingTeam, slot) ? 0 : 1;
    // No wall is formed yet, so with wallMode on nobody is set aside as a
    // member of it.
    if (SetPieceState_IsPickedMan(slot)) return 0;
    Vector4 p;
    ManPosition(&p, defendingTeam, slot);
    return std::fabs(p.x - Offside_GetDefenceLineX(defendingTeam)) > kOnLine ? 1 : 0;
}

int MarkRunners_GetSheetTarget(int slot)
{
    const int def = s.defendingTeam, att = s.attackingTeam;
    if (!ValidTeam(def) || !ValidTeam(att) || !ValidSlot(slot)) return -1;
    const int t = MatchEntities_GetMarkTarget(def, slot);
    if (!ValidSlot(t) || s.runners[t].marked || !MarkRunners_CanMark(def, slot)) return -1;
    if (!MatchEntities_IsManActive(att, t)) return -1;
    Vector4 p;
    ManPosition(&p, att, t);
    if (!ZoneAI_IsInZone(&p, def, slot)) return -1;
    const int role = TeamShape_GetActiveRole(def, slot);
    // Central defenders take a man only past halfway toward their own goal: with an attack sign of
    // 1, an x of 5 passes and 0 or -5 does not.
    if ((role == SHAPE_ROLE_SWEEPER || role == SHAPE_ROLE_CENTRE_BACK) && !(p.x * Sign(att) > 0.0f)) return -1;
    return t;
}

// Men not on slot control, and everyone in set-piece mode, are expected at their idle-men target.
// In open play a man on slot control is led along his heading by a distance chosen from his
// current situation.
void MarkRunners_PredictRunner(Vector4 *out, int attackingTeam, int slot)
{
    ManPosition(out, attackingTeam, slot);
    if (!IsSlotMan(attackingTeam, slot) || s.setPieceMode) {
        IdleMen_GetTarget(out, attackingTeam, slot);
    } else {
        const Footballer *f = MatchEntities_GetMan(attackingTeam, slot);
        float d = s.tuning.leadDistance[3];
        if (f) {
            // Tested in order, so a man with both 9 and 13 gets the first distance, 0, and not 6.
            // With none of these five properties he keeps the default of 2.
            if (Situation_CurrentHas(f, 9) || Situation_CurrentHas(f, 11))
                d = s.tuning.leadDistance[0];
            else if (Situation_CurrentHas(f, 12) || Situation_CurrentHas(f, 14))
                d = s.tuning.leadDistance[1];
            else if (Situation_CurrentHas(f, 13))
                d = s.tuning.leadDistance[2];
            const float h = Footballer_GetHeading(f);
            out->x += std::cos(h) * d;
            out->z += std::sin(h) * d;
        }
    }
    out->y = 0.0f;
    out->w = 1.0f;
    ClampToPitch(out);
}

// In open play the run must not go backwards, must end in third 0 and must be longer than 5: 3
// along and 4 across gives 25, which is not more than 25, so it fails. In set-piece mode it is
// enough that the runner is ready and his target is beyond halfway.
int MarkRunners_IsDangerousRun(int team, int slot, const Vector4 *target)
{
    if (!ValidTeam(team) || !ValidSlot(slot) || !target) return 0;
    const float sign = Sign(team);
    if (s.setPieceMode) return PlayerRuns_IsReady(team, slot) && sign * target->x > 0.0f ? 1 : 0;
    Vector4 p;
    ManPosition(&p, team, slot);
    if ((target->x - p.x) * sign < 0.0f) return 0;
    if (PitchZone_GetThird(target, (int)sign) != 0) return 0;
    const float dx = target->x - p.x, dz = target->z - p.z;
    return dx * dx + dz * dz > s.tuning.minRunSquared ? 1 : 0;
}

// Open play ramps the gap with the target's distance from the goal line being defended. At 5 or
// nearer it is 1, at 11.5 it is 1 + 2 * 6.5 / 13 = 2, and at 18 it is 3; sheet marking lets the
// same slope run on to 3.5, reached at 21.25. Set-piece mode uses one tuned distance whatever the
// target.
float MarkRunners_GetGap(float targetX, int defendingSign, int kind2)
{
    if (s.setPieceMode) return SetPieceAITuning_Get()->setpieceMarkingDistance;
    const float g = std::fabs(targetX + (float)defendingSign * kHalfLength);
    const float gap = s.tuning.gapMin + (s.tuning.gapMax - s.tuning.gapMin) * (g - s.tuning.rampNear) /
                                            (s.tuning.rampFar - s.tuning.rampNear);
    return Clamp(gap, s.tuning.gapMin, kind2 ? s.tuning.gapMaxSheet : s.tuning.gapMax);
}

// Picks an x for the mark line, crosses it with the ball's and the runner's lines to goal, and
// places the defender between the two points. If either line runs parallel to the mark line, his
// own team position is used instead.
void MarkRunners_MarkPositionOpenPlay(Vector4 *out, const Vector4 *target, int defendingTeam, int defenderSlot,
                                      int kind)
{
    const int att = 1 - defendingTeam;
    const float sA = Sign(att);
    const float DL = Offside_GetDefenceLineX(defendingTeam);
    const float gap = MarkRunners_GetGap(target->x, (int)Sign(defendingTeam), kind == MARKRUNNER_KIND_SHEET);
    Vector4 P;
    TeamPosition_GetTarget(&P, defendingTeam, defenderSlot);
    float L;
    if (kind != MARKRUNNER_KIND_SHEET && (P.x - target->x) * sA > gap) {
        L = P.x; // his own target already lies deeper than needed
    } else {
        L = target->x + gap * sA;
        // Here the line may not drop behind the defence line: with sA at 1, a target at 30 and a
        // gap of 3 give 33, but a defence line at 32 pulls it back to 32.
        if ((L - DL) * sA > 0.0f) L = DL;
    }
    L = Clamp(L, -kLineLimit, kLineLimit);
    const Vector4 G{sA * kHalfLength, 0.0f, 0.0f, 1.0f};
    const BallState *ball = MatchEntities_GetBall();
    const Vector4 B = ball ? Vector4{ball->position.x, 0.0f, ball->position.z, 1.0f} : kIdle;
    Vector4 P1, P2;
    const int c1 = CrossLine(&P1, &B, &G, L);
    const int c2 = CrossLine(&P2, target, &G, L);
    if (c1 < 0 || c2 < 0) {
        *out = P;
    } else {
        // A missed crossing, such as with a ball already nearer goal than the line, takes his own
        // position for that end.
        if (c1 == 0) P1 = P;
        if (c2 == 0) P2 = P;
        // The fraction runs from the ball's line to the runner's: with crossings at z 2 and 10, an
        // ordinary run's 0.75 gives z 8 and a box run's 1 gives 10.
        const float f = Fraction(kind);
        *out = Vector4{P1.x + (P2.x - P1.x) * f, 0.0f, P1.z + (P2.z - P1.z) * f, 1.0f};
    }
    ClampToPitch(out);
}

// Unlike open play, the defender's own team position plays no part here, so two defenders asked
// about the same target get the same mark.
void MarkRunners_MarkPositionSetPiece(Vector4 *out, const Vector4 *target, int defendingTeam, int kind)
{
    const int att = 1 - defendingTeam;
    const float sA = Sign(att);
    const float DL = Offside_GetDefenceLineX(defendingTeam);
    const float gap = MarkRunners_GetGap(target->x, (int)Sign(defendingTeam), kind == MARKRUNNER_KIND_SHEET);
    float L = target->x + gap * sA;
    if ((L - DL) * sA > 0.0f) L = DL;
    const Vector4 G{sA * kHalfLength, 0.0f, 0.0f, 1.0f};
    const BallState *ball = MatchEntities_GetBall();
    const Vector4 B = ball ? ball->position : kIdle;
    // A target on the goal line's x has no fraction along its line to goal:
    // it stays where it is.
    const float span = G.x - target->x;
    // m is the share of the way to goal that brings the target to L: from x 40.46 with the goal at
    // 52.46, a line at 43.46 gives 3 / 12 = 0.25. The ball's point below uses the same share, not
    // the same x.
    const float m = std::fabs(span) < kDegenerate ? 0.0f : (L - target->x) / span;
    const Vector4 PT{target->x + (G.x - target->x) * m, 0.0f, target->z + (G.z - target->z) * m, 1.0f};
    const Vector4 PB{B.x + (G.x - B.x) * m, 0.0f, B.z + (G.z - B.z) * m, 1.0f};
    // At a corner the mark stays on the runner's line; otherwise it is drawn a tenth of the way to
    // the ball's point.
    const float w = SetPieceState_GetRestartType() == RESTART_CORNER ? 1.0f : kSetPieceWeight;
    *out = Vector4{PT.x + (PB.x - PT.x) * (1.0f - w), 0.0f, PT.z + (PB.z - PT.z) * (1.0f - w), 1.0f};
    ClampToPitch(out);
}

void MarkRunners_MarkPosition(Vector4 *out, int runnerSlot, const Vector4 *target, int defendingTeam,
                              int defenderSlot, int kind)
{
    Vector4 T = *target;
    const float DL = Offside_GetDefenceLineX(defendingTeam);
    const float sD = Sign(defendingTeam);
    // A target behind the defence line is pulled back to where the run crosses it: from (20, 0) to
    // (40, 10) with the line at 30 it becomes (30, 5). A runner already past the line does not
    // cross it and keeps his target.
    if ((T.x - DL) * sD < 0.0f) {
        Vector4 from;
        ManPosition(&from, 1 - defendingTeam, runnerSlot);
        Vector4 cross;
        if (CrossLine(&cross, &from, &T, DL) == 1) T = Vector4{DL, 0.0f, cross.z, 1.0f};
    }
    if (s.setPieceMode)
        MarkRunners_MarkPositionSetPiece(out, &T, defendingTeam, kind);
    else
        MarkRunners_MarkPositionOpenPlay(out, &T, defendingTeam, defenderSlot, kind);
}

void MarkRunners_Release(int defenderSlot)
{
    if (!ValidSlot(defenderSlot)) return;
    // Read before the reset below, which sets it to -1; the runner's record would otherwise stay
    // marked with nobody on him.
    const int r = s.defenders[defenderSlot].runner;
    ResetDefender(defenderSlot);
    if (ValidSlot(r)) ResetRunner(r);
}

void MarkRunners_AssignSheetMarkers()
{
    for (int d = 1; d <= 10; d++) {
        const int t = MarkRunners_GetSheetTarget(d);
        if (t < 0) continue;
        MarkRunner &r = s.runners[t];
        MarkRunners_PredictRunner(&r.target, s.attackingTeam, t);
        r.runActive = 0;
        r.kind = MARKRUNNER_KIND_SHEET;
        MarkDefender &def = s.defenders[d];
        MarkRunners_MarkPosition(&def.markPosition, t, &r.target, s.defendingTeam, d, MARKRUNNER_KIND_SHEET);
        def.marking = 1;
        def.runner = t;
        r.marked = 1;
        r.marker = d;
    }
}

void MarkRunners_CollectRunners()
{
    const int att = s.attackingTeam;
    for (int a = 1; a <= 10; a++) {
        MarkRunner &r = s.runners[a];
        if (!PlayerRuns_HasRun(att, a)) {
            // Cleared even for a marked runner; this is what makes the refresh release a run's
            // marker once the run ends.
            r.runActive = 0;
            continue;
        }
        if (r.marked) continue;
        Vector4 t;
        if (!PlayerRuns_GetTarget(&t, att, a) || !MarkRunners_IsDangerousRun(att, a, &t)) continue;
        r.target = t;
        r.runActive = 1;
        r.kind = PlayerRuns_GetKind(att, a) == RUNKIND_BOX ? MARKRUNNER_KIND_BOX_RUN : MARKRUNNER_KIND_RUN;
    }
}

void MarkRunners_AssignNearest()
{
    const int def = s.defendingTeam, att = s.attackingTeam;
    // Runners are served in slot order, so a low slot gets first choice and its defender is gone
    // for the rest. On equal distances the lower defender slot wins, because the comparison is
    // strict.
    for (int a = 0; a < 11; a++) {
        MarkRunner &r = s.runners[a];
        if (!r.runActive || r.marked) continue;
        int best = -1;
        float bestDist = 0.0f;
        Vector4 bestMark = kIdle;
        Vector4 runnerPos;
        ManPosition(&runnerPos, att, a);
        for (int d = 1; d <= 10; d++) {
            if (!MarkRunners_CanMark(def, d)) continue;
            Vector4 mark;
            MarkRunners_MarkPosition(&mark, a, &r.target, def, d, r.kind);
            Vector4 from, to;
            if (s.tuning.actualPositions || s.setPieceMode) {
                ManPosition(&from, def, d);
                to = runnerPos;
            } else {
                TeamPosition_GetTarget(&from, def, d);
                to = mark;
            }
            const float dx = to.x - from.x, dz = to.z - from.z;
            const float dist = dx * dx + dz * dz;
            if (best < 0 || dist < bestDist) {
                best = d;
                bestDist = dist;
                bestMark = mark;
            }
        }
        // Nobody is free, so the run is dropped here and gathered afresh on the next update if it
        // is still dangerous.
        if (best < 0) {
            ResetRunner(a);
            continue;
        }
        MarkDefender &m = s.defenders[best];
        m.marking = 1;
        m.runner = a;
        m.markPosition = bestMark;
        r.marked = 1;
        r.marker = best;
    }
}

void MarkRunners_Refresh()
{
    const int def = s.defendingTeam, att = s.attackingTeam;
    for (int d = 0; d < 11; d++) {
        MarkDefender &m = s.defenders[d];
        if (!m.marking) continue;
        // Only open play drops a marker for running or coming under slot control; in set-piece
        // mode he keeps his runner.
        if (!s.setPieceMode && (IsSlotMan(def, d) || RunsOrSprints(def, d))) {
            MarkRunners_Release(d);
            continue;
        }
        if (!ValidSlot(m.runner)) {
            MarkRunners_Release(d);
            continue;
        }
        MarkRunner &r = s.runners[m.runner];
        if (r.kind == MARKRUNNER_KIND_SHEET) {
            Vector4 p;
            ManPosition(&p, att, m.runner);
            // A sheet pair lasts as long as the man stays in the zone, so runActive is not looked
            // at for it.
            if (!ZoneAI_IsInZone(&p, def, d)) {
                MarkRunners_Release(d);
                continue;
            }
            MarkRunners_PredictRunner(&r.target, att, m.runner);
            MarkRunners_MarkPosition(&m.markPosition, m.runner, &r.target, def, d, MARKRUNNER_KIND_SHEET);
            continue;
        }
        if (!r.runActive) {
            MarkRunners_Release(d);
            continue;
        }
        Vector4 p;
        // From the first refresh, in the same update as the pairing, the mark follows the
        // predicted position instead of the run's own target.
        MarkRunners_PredictRunner(&p, att, m.runner);
        if (p.x != r.target.x || p.y != r.target.y || p.z != r.target.z || p.w != r.target.w) r.target = p;
        // Recomputed every frame: the ball and the defence line move even
        // while the runner's target stands.
        MarkRunners_MarkPosition(&m.markPosition, m.runner, &r.target, def, d, r.kind);
    }
}

void MarkRunners_Update()
{
    if (SetPieceState_IsInProgress()) {
        // Without the mode, a set piece leaves the records frozen as they are.
        if (!s.setPieceMode) return;
        const int team = SetPieceState_GetTeam();
        if (!ValidTeam(team)) return;
        s.attackingTeam = team;
        s.defendingTeam = 1 - team;
    } else {
        const int team = Possession_GetTeam();
        // A change of side drops every pair, and the set-piece mode with them. When no valid team
        // has the ball the defending side becomes -1 and nothing is assigned.
        if (team != s.attackingTeam) {
            MarkRunners_ResetAll();
            s.attackingTeam = team;
            s.defendingTeam = ValidTeam(team) ? 1 - team : -1;
        }
        if (!ValidTeam(team)) return;
    }
    MarkRunners_AssignSheetMarkers();
    MarkRunners_CollectRunners();
    MarkRunners_AssignNearest();
    MarkRunners_Refresh();
}
