/*
 * Works out where each man of both teams should stand at a restart and keeps the answer in one
 * table of targets, indexed by team and slot. SetPiecePos_Setup clears the table, the marker pairs
 * and the flags, fills the targets by restart type from the team shapes or stored layouts, then
 * holds the taking team onside. Once taker and receiver are chosen, ApplyTypeCorrections,
 * SetUpDefence and TakeOverTakerSpot adjust single targets, and they rely on the targets, flags
 * and second man left by the set-up. The readiness checks compare the men's real places with the
 * same table. Coordinates are in the pitch frame with the centre spot at the origin, and the
 * attack sign turns a team's own frame into it.
 */
#include "game/rules/SetPiecePos.h"
#include "game/rules/FreeKickWall.h"

#include <cmath>
#include <cstring>

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/ai/TeamShape.h"
#include "game/common/Tweak.h"
#include "game/data/Formation.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKPosition.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceSupport.h"

namespace {

// The pitch runs from -52.46 to 52.46 in x and from -34.8025 to 34.8025 in z, so a goal line is
// kHalfLength from the centre and the full length is kFarLine, 104.92.
constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;
constexpr float kAttackZoneX0 = 35.83f;
constexpr float kFarLine = 104.92f;
constexpr float kKickOffReference = 13.115f;
// This and the keeper-holds reference are measured from the taking side's own goal line: 37 gives
// x = -15.46 and 27 gives x = -25.46 for a team attacking toward +x.
constexpr float kGoalKickReference = 37.0f;
constexpr float kKeeperHoldsReference = 27.0f;
constexpr float kFreeKickReference = 25.0f;
constexpr float kThrowInReference = 10.0f;
constexpr float kNearThrowRange = 15.0f;
constexpr float kCentreBackLine = 22.0f;
constexpr float kPeriodLineX = 4.0f;
constexpr float kPeriodLineZ0 = 25.0f;
constexpr float kPeriodLineStep = 1.5f;
// Tied to kMarkScore: the score is 100 minus the squared distance, so at the range limit of 10 it
// reaches exactly 0. Raising the range alone would let scores go negative.
constexpr float kMarkRange = 10.0f;
constexpr float kMarkScore = 100.0f;
constexpr float kWallStep = 0.6f;
constexpr float kWallNearPostZ = 3.72f;
constexpr float kWallNearPostLimit = 49.7168f;
constexpr float kKickOffReceiverX = 0.2f;
constexpr float kKickOffReceiverZ = 2.0f;
constexpr float kCornerReceiverX = 42.46f;
constexpr float kCornerReceiverZ = 24.8025f;
constexpr int kMaxSweepers = 2;
constexpr int kPeriodShootout = 5;

// Corner layout rows: the taking team's by its formation, the defending
// team's by formation and variant.
constexpr int kCornerRows = 13;
// Indexed by the formation number; a number outside 0 to 12 is read as formation 0 by
// SetPiecePos_Corner.
constexpr int kCornerTakingRow[kCornerRows] = {14, 7, 9, 18, 6, 4, 19, 5, 14, 14, 14, 14, 7};
constexpr int kCornerDefendingRow[kCornerRows][3] = {
    {17, 15, 16}, {23, 25, 24}, {26, 27, 28}, {32, 33, 34}, {35, 37, 36}, {44, 46, 45}, {51, 50, 52},
    {17, 15, 16}, {17, 15, 16}, {17, 15, 16}, {17, 15, 16}, {23, 25, 24}, {0, 0, 0},
};
// The defending team's active routine that picks corner variants 1 and 2.
constexpr int kCornerRoutineVariant1 = 1;
// Any other routine value picks variant 0, the first column of the defending table.
constexpr int kCornerRoutineVariant2 = 4;

// The same point as the centre spot, so a cleared target cannot be told from a real target at the
// centre.
const Vector4 kNoTarget{0.0f, 0.0f, 0.0f, 1.0f};

// The shared result table, [team][slot]. Its address goes to the support module at Init, so a
// change of shape or lifetime here affects that module too.
Vector4 s_targets[2][11];
// For the taking team, the flag word each man's layout entry carried; 0 where he had no usable
// entry or the restart uses no layout.
int s_takingFlags[11];
// Indexed by the defending team's slots. A nonzero entry makes that man a candidate for
// SetPiecePos_AssignMarkers.
int s_markingFlags[11];
// Slot in the taking team that may inherit the taker's target. The default of 1 keeps it a valid
// slot when no layout names one.
int s_secondMan = 1;

bool ValidTeam(int team) { return team == 0 || team == 1; }
bool ValidSlot(int slot) { return slot >= 0 && slot < 11; }

// Reduces the stored sign to exactly 1 or -1, with 0 read as 1. Callers multiply coordinates by
// it, so a zero would collapse every spot onto the centre.
int Sign(int team)
{
    const int c = MatchEntities_GetAttackSign(team);
    return c < 0 ? -1 : 1;
}

bool IsActive(int team, int slot) { return MatchEntities_IsManActiveByRef(ManRef{team, slot}) != 0; }

// Guards the per-team placements: a side with nobody active is skipped and keeps the cleared
// targets.
bool HasActiveMen(int team)
{
    for (int slot = 0; slot < 11; slot++)
        if (IsActive(team, slot)) return true;
    return false;
}

Vector4 Point(float x, float z) { return Vector4{x, 0.0f, z, 1.0f}; }

// Squared distance on the ground plane; y is ignored. Callers compare it with squared limits and
// so need no square root.
float DistSq(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

Vector4 BallSpot()
{
    Vector4 b;
    SetPieceState_GetBallSpot(&b);
    return Point(b.x, b.z);
}

int TakingTeam() { return SetPieceState_GetTeam(); }

// A man's shape spot for a reference point (pitch frame), worked in the
// team's own frame.
// The keeper's spot while the ball lies at `ball`: his set-piece cover point.
Vector4 KeeperCoverSpot(int team, const Vector4 &ball)
{
    Vector4 t = kNoTarget;
    GKPosition_SetPieceCoverPoint(&ball, team, 1, &ball, &t);
    return Point(t.x, t.z);
}

// Multiplying by the sign on the way in and again on the way out cancels, since the sign is 1 or
// -1. For a team with sign -1 a reference of (20, 5) is passed as (-20, -5), and the answer is
// turned back the same way. Both x and z change, which is a half turn and keeps left and right
// correct for the team.
Vector4 ShapeSpot(int team, int slot, const Vector4 &reference)
{
    const float c = (float)Sign(team);
    const Vector4 r = Point(reference.x * c, reference.z * c);
    Vector4 out = kNoTarget;
    TeamShape_GetSpot(&out, &r, team, slot, SHAPESPOT_SET_PIECE);
    return Point(out.x * c, out.z * c);
}

// The man's current place, (0, 0, 0, 1) when he is not there.
Vector4 ManPlace(int team, int slot)
{
    const Footballer *f = MatchEntities_GetManChecked(team, slot);
    if (!f) return kNoTarget;
    const Vector4 *p = Footballer_GetLocation(f);
    return Point(p->x, p->z);
}

// The layout entry of a formation slot in a row; false when there is none
// or when it is no point of the pitch (a damaged table).
bool LayoutEntry(int row, int slot, float *x, float *z, int *flag)
{
    const uint8_t *e = Formation_GetPositionEntry(row, slot);
    if (!e) return false;
    std::memcpy(x, e, 4);
    std::memcpy(z, e + 4, 4);
    uint32_t v;
    std::memcpy(&v, e + 8, 4);
    *flag = (int)v;
    // The outputs are already written when this fails, so callers must test the result before
    // using them. The finite test comes first in the chain, and a point exactly on a boundary line
    // is accepted.
    return std::isfinite(*x) && std::isfinite(*z) && std::fabs(*x) <= kHalfLength && std::fabs(*z) <= kHalfWidth;
}

// Fills a team's targets from a layout row, mirrored to the ball's end and
// side; the flag words go to `flags`. Returns the second man at the ball (the
// first man from slot 1 whose stored entry marks him), 1 when none.
int FillFromLayout(int team, int row, int taking, int sideFlag, bool mirrorX, bool mirrorZ, int *flags)
{
    int second = -1;
    for (int slot = 0; slot < 11; slot++) {
        flags[slot] = 0;
        int formationSlot = TeamShape_GetSlot(team, slot);
        // With no formation slot known, the man's own slot number serves as the row index.
        if (formationSlot < 0) formationSlot = slot;
        float x, z;
        int flag;
        if (!LayoutEntry(row, SetPiecePos_MirrorSlot(formationSlot, taking, sideFlag), &x, &z, &flag)) {
            // No layout for this man: he keeps his place.
            s_targets[team][slot] = ManPlace(team, slot);
            continue;
        }
        flags[slot] = flag;
        // Tested on the stored coordinates, before mirroring; testing the mirrored point would
        // give another answer for every ball that needs mirrorX. Slot 0 is excluded, and the
        // lowest matching slot wins.
        if (slot >= 1 && second < 0 && SetPiecePos_IsInAttackZone(x, z)) second = slot;
        s_targets[team][slot] = Point(mirrorX ? -x : x, mirrorZ ? -z : z);
    }
    return second < 0 ? 1 : second;
}

void ResetFlags()
{
    for (int i = 0; i < 11; i++) s_takingFlags[i] = s_markingFlags[i] = 0;
    s_secondMan = 1;
}

float ThrowReceiverDistance() { return g_tweak.throwRecieverDistance; }

} // namespace

// ---- lifecycle ---------------------------------------------------------------------------------------

void SetPiecePos_Init()
{
    // Targets and flags are given known values before the support module receives the array, which
    // it gets by address and not as a copy.
    SetPiecePos_ClearTargets();
    ResetFlags();
    SetPieceSupport_Init(s_targets);
}

void SetPiecePos_DeInit() { SetPieceSupport_DeInit(); }

// The sequence's start flag is set at its initialisation and read by
// nothing; the sequence keeps no such word, so there is nothing to clear.
void SetPiecePos_ClearSequenceStartFlag() {}

// ---- targets -----------------------------------------------------------------------------------------

void SetPiecePos_ClearTargets()
{
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) s_targets[team][slot] = kNoTarget;
}

// A bad team or slot yields the no-target point, so the caller's vector is filled whenever `out`
// is not null.
void SetPiecePos_GetManTarget(Vector4 *out, int team, int slot)
{
    if (!out) return;
    *out = ValidTeam(team) && ValidSlot(slot) ? s_targets[team][slot] : kNoTarget;
}

// Overwrites one target directly, with no onside, pitch or circle limit applied. A null vector or
// a bad index changes nothing.
void SetPiecePos_SetManTarget(const Vector4 *v, int team, int slot)
{
    if (v && ValidTeam(team) && ValidSlot(slot)) s_targets[team][slot] = *v;
}

// This and the next getter return the module's own 11-entry arrays. Their contents change at the
// next set-up, so a caller that needs older values must copy them.
const int *SetPiecePos_GetTakingFlags() { return s_takingFlags; }
const int *SetPiecePos_GetMarkingFlags() { return s_markingFlags; }
int SetPiecePos_GetSecondMan() { return s_secondMan; }

// ---- set-up ------------------------------------------------------------------------------------------

void SetPiecePos_Setup()
{
    // Everything left from the previous set piece goes first, because the placements below write
    // just the slots and flags their restart type uses.
    SetPieceMarkerPairs_Clear();
    SetPieceState_ClearFlaggedMen();
    SetPiecePos_ClearTargets();
    ResetFlags();
    // The shapes' restart mode (full width for the defending side) while
    // the placements are worked out.
    TeamShape_SetWidthMode(0);
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KICKOFF_AFTER_GOAL: SetPiecePos_KickOffAfterGoal(); break;
    case RESTART_GOAL_KICK:
        SetPiecePos_GoalKick();
        // Has to follow the general placement: it replaces the x of centre backs whose z was
        // worked out there.
        SetPiecePos_PlaceCentreBacks();
        break;
    case RESTART_CORNER: SetPiecePos_Corner(); break;
    case RESTART_THROW_IN: SetPiecePos_ThrowIn(); break;
    case RESTART_FREE_KICK_NEAR: SetPiecePos_NearFreeKick(); break;
    case RESTART_FREE_KICK: SetPiecePos_FreeKick(); break;
    case RESTART_PENALTY:
        // Penalty places stand as the layout gives them: no onside limit.
        SetPiecePos_Penalty();
        TeamShape_SetWidthMode(1);
        return;
    case RESTART_KEEPER_HOLDS:
        SetPiecePos_KeeperHolds();
        SetPiecePos_PlaceCentreBacks();
        break;
    case RESTART_KICKOFF_PERIOD: SetPiecePos_PeriodKickOff(); break;
    default: break;
    }
    // Comes after both teams are placed, since the line is measured from the opponents' targets.
    // Run earlier it would see cleared targets at the centre.
    if (ValidTeam(TakingTeam())) SetPiecePos_KeepOnside(TakingTeam(), kSetPieceOnsideMargin);
    TeamShape_SetWidthMode(1);
}

// Each man gets his shape spot for a reference 13.115 inside his own half, then is held at least 1
// behind the halfway line, then is moved out of the centre circle. The push scales x and z
// together, so it cannot carry him over the halfway line.
void SetPiecePos_KickOffAfterGoal()
{
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        const float c = (float)Sign(team);
        const Vector4 reference = Point(-kKickOffReference * c, 0.0f);
        // Counted per team, so that each man pushed out of the circle gets his own radius and two
        // men on the same bearing do not end on one spot.
        int moved = 0;
        for (int slot = 0; slot < 11; slot++) {
            Vector4 t = ShapeSpot(team, slot, reference);
            if (c > 0.0f) t.x = std::fmin(t.x, -1.0f);
            else t.x = std::fmax(t.x, 1.0f);
            SetPiecePos_PushOutOfCentreCircle(&t, &moved, (int)c);
            s_targets[team][slot] = t;
        }
    }
}

// Differs from the kick-off after a goal in that the men are physically moved as well. Targets are
// filled first and stay as the kick-off shape, while outfield men start in a line from which they
// still have to reach them.
void SetPiecePos_PeriodKickOff()
{
    SetPiecePos_KickOffAfterGoal();
    const Vector4 ball = BallSpot();
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        const float c = (float)Sign(team);
        for (int slot = 0; slot < 11; slot++) {
            Footballer *f = MatchEntities_GetManChecked(team, slot);
            if (!f) continue;
            // Slot 0 goes straight to his target. The rest stand at x = -4 times the sign, with z
            // growing by 1.5 a man: slot 1 at 25, slot 2 at 26.5, slot 10 at 38.5, which is beyond
            // the touchline at 34.8025.
            const Vector4 p = slot == 0 ? s_targets[team][slot]
                                        : Point(-kPeriodLineX * c, kPeriodLineZ0 + kPeriodLineStep * (float)(slot - 1));
            Footballer_SetPosition(f, &p);
            // The angle is taken from the new position to the ball, so each man faces it at the
            // start.
            Footballer_SetHeading(f, Angle_Wrap(std::atan2(ball.z - p.z, ball.x - p.x)));
        }
    }
}

void SetPiecePos_GoalKick()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const float c = (float)Sign(taking);
    // One reference serves both teams, placed from the taking team's goal line; ShapeSpot then
    // reads it in each team's own frame.
    const Vector4 reference = Point((-kHalfLength + kGoalKickReference) * c, 0.0f);
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        for (int slot = 0; slot < 11; slot++) {
            Vector4 t = ShapeSpot(team, slot, reference);
            // The scatter keeps outfield men from standing in the exact shape. The keeper keeps
            // his computed spot.
            if (slot != 0) SetPiecePos_Jitter(&t, kSetPieceJitterXMin, kSetPieceJitterXMax, kSetPieceJitterZMin,
                                              kSetPieceJitterZMax);
            s_targets[team][slot] = t;
        }
    }
}

void SetPiecePos_KeeperHolds()
{
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        for (int slot = 0; slot < 11; slot++) SetPiecePos_KeeperHoldsMan(slot, team);
    }
}

// Usable for a single man as well as from the loop above, because it depends on nothing computed
// for the others. A repeat call can give a new target, as the scatter is drawn again.
void SetPiecePos_KeeperHoldsMan(int slot, int team)
{
    const int holding = TakingTeam();
    if (!ValidTeam(team) || !ValidSlot(slot) || !ValidTeam(holding)) return;
    const float c = (float)Sign(holding);
    const Vector4 reference = Point((-kHalfLength + kKeeperHoldsReference) * c, 0.0f);
    Vector4 t = ShapeSpot(team, slot, reference);
    const Vector4 place = ManPlace(team, slot);
    // The test uses where the man stands now, not his target: a man at present in a penalty area
    // gets the plain shape spot.
    if (slot != 0 && !PitchGeom_IsInPenaltyArea(&place))
        SetPiecePos_Jitter(&t, kSetPieceJitterXMin, kSetPieceJitterXMax, kSetPieceJitterZMin, kSetPieceJitterZMax);
    s_targets[team][slot] = t;
}

// Draws the taking team's centre backs to a common depth. With more than two sweepers in the side
// nothing is changed.
void SetPiecePos_PlaceCentreBacks()
{
    const int team = TakingTeam();
    if (!ValidTeam(team)) return;
    int sweepers = 0;
    for (int slot = 0; slot < 11; slot++)
        if (TeamShape_GetRole(team, slot) == SHAPE_ROLE_SWEEPER) sweepers++;
    if (sweepers > kMaxSweepers) return;
    const float c = (float)Sign(team);
    for (int slot = 0; slot < 11; slot++) {
        if (TeamShape_GetRole(team, slot) != SHAPE_ROLE_CENTRE_BACK) continue;
        Vector4 &t = s_targets[team][slot];
        // For a team attacking toward +x this is -52.46 + 22 = -30.46. The shape's z is kept, and
        // the scatter added next stops the men forming a perfect line.
        t.x = (-kHalfLength + kCentreBackLine) * c;
        SetPiecePos_Jitter(&t, kSetPieceJitterXMin, kSetPieceJitterXMax, kSetPieceJitterZMin, kSetPieceJitterZMax);
    }
}

// Places both teams from stored layouts. Those are written for a ball at negative x and
// non-negative z, so the two mirror flags say which axes must be flipped for the real corner.
void SetPiecePos_Corner()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const int defending = 1 - taking;
    const Vector4 ball = BallSpot();
    const bool mirrorX = ball.x > 0.0f, mirrorZ = ball.z < 0.0f;
    // Flipping one axis swaps left and right, while flipping both is a half turn that leaves them
    // alone. A ball at (52, 34) flips x alone and gives 1; one at (52, -34) flips both and gives
    // 0.
    const int sideFlag = (mirrorX ? 1 : 0) ^ (mirrorZ ? 1 : 0);
    if (HasActiveMen(taking)) {
        int formation = MatchEntities_GetFormation(taking);
        if (formation < 0 || formation >= kCornerRows) formation = 0;
        s_secondMan = FillFromLayout(taking, kCornerTakingRow[formation], 1, sideFlag, mirrorX, mirrorZ,
                                     s_takingFlags);
    }
    if (HasActiveMen(defending)) {
        int formation = MatchEntities_GetFormation(defending);
        if (formation < 0 || formation >= kCornerRows) formation = 0;
        const int routine = MatchEntities_GetActiveRoutine(defending);
        const int variant = routine == kCornerRoutineVariant1 ? 1 : routine == kCornerRoutineVariant2 ? 2 : 0;
        int flags[11];
        FillFromLayout(defending, kCornerDefendingRow[formation][variant], 0, sideFlag, mirrorX, mirrorZ, flags);
        // The defenders' layout flags stay local and are passed on together with the array of
        // marking flags that SetPiecePos_AssignMarkers later reads.
        SetPieceSupport_AssignCornerMen(defending, flags, s_markingFlags);
    }
}

// Outfield men take their shape for a point 10 infield of the ball, so a throw at z = 34.8 uses z
// = 24.8. Keepers are placed from the ball itself.
void SetPiecePos_ThrowIn()
{
    const int taking = TakingTeam();
    const Vector4 ball = BallSpot();
    Vector4 reference = ball;
    reference.z = ball.z > 0.0f ? ball.z - kThrowInReference : ball.z < 0.0f ? ball.z + kThrowInReference : 0.0f;
    reference.x = std::fmax(-kHalfLength, std::fmin(kHalfLength, ball.x));
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        for (int slot = 0; slot < 11; slot++) {
            if (slot == 0) {
                s_targets[team][slot] = KeeperCoverSpot(team, ball);
            } else {
                s_targets[team][slot] = ShapeSpot(team, slot, reference);
            }
        }
    }
    // Needs the defenders' targets from the loop above, since nearness is judged on those and not
    // on where the men now stand.
    if (ValidTeam(taking)) SetPiecePos_FlagNearThrow();
}

// Flags defenders whose target x lies within 15 of the throw, clipped to the pitch. With the ball
// at x = 45 the window is 30 to 52.46; its lower end counts and its upper end does not. Depth
// across the pitch plays no part.
void SetPiecePos_FlagNearThrow()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const int defending = 1 - taking;
    const Vector4 ball = BallSpot();
    const float lo = std::fmax(-kHalfLength, ball.x - kNearThrowRange);
    const float hi = std::fmin(kHalfLength, ball.x + kNearThrowRange);
    for (int slot = 1; slot < 11; slot++) {
        const float x = s_targets[defending][slot].x;
        s_markingFlags[slot] = x >= lo && x < hi ? 1 : 0;
    }
}

// The grid cell of the ball selects one layout row per team. The defending row also says who may
// stand in the wall; that list is filtered against the layout flags before the wall is built.
void SetPiecePos_NearFreeKick()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const int defending = 1 - taking;
    const Vector4 ball = BallSpot();
    int mirrorX = 0, mirrorZ = 0;
    const int cell = SetPiecePos_GetFreeKickCell(&ball, &mirrorX, &mirrorZ);
    const int sideFlag = mirrorX ^ mirrorZ;
    if (HasActiveMen(taking))
        s_secondMan = FillFromLayout(taking, SetPiecePos_GetFreeKickRow(1, cell), 1, sideFlag, mirrorX != 0,
                                     mirrorZ != 0, s_takingFlags);
    if (!HasActiveMen(defending)) return;
    int flags[11];
    FillFromLayout(defending, SetPiecePos_GetFreeKickRow(0, cell), 0, sideFlag, mirrorX != 0, mirrorZ != 0, flags);
    int list[11], count = 0;
    SetPiecePos_ListWallCandidates(defending, cell, sideFlag, list, &count);
    int wall[11], wallCount = 0;
    SetPieceSupport_FilterWallList(defending, flags, list, count, s_markingFlags, wall, &wallCount);
    // Runs last because it replaces the layout targets of the wall men with their places in the
    // wall.
    SetPiecePos_BuildWall(defending, wall, wallCount);
}

// Collects, in rising slot order, the outfield defenders whose stored entry lies in the attack
// zone. As in FillFromLayout, the test is on unmirrored coordinates, so the row and side flag must
// match those used for the layout.
void SetPiecePos_ListWallCandidates(int team, int cell, int sideFlag, int *list, int *count)
{
    if (!list || !count) return;
    *count = 0;
    if (!ValidTeam(team)) return;
    KeeperArcRecord *cover = GKCover_GetRecord(team);
    const int row = SetPiecePos_GetFreeKickRow(0, cell);
    for (int slot = 1; slot < 11; slot++) {
        int formationSlot = TeamShape_GetSlot(team, slot);
        if (formationSlot < 0) formationSlot = slot;
        float x, z;
        int flag;
        if (!LayoutEntry(row, SetPiecePos_MirrorSlot(formationSlot, 0, sideFlag), &x, &z, &flag)) continue;
        if (!SetPiecePos_IsInAttackZone(x, z)) continue;
        list[(*count)++] = slot;
    }
    if (cover) {
        cover->wallMode = 1;
        for (int i = 0; i < *count; i++) cover->wallSlots[i] = list[i];
        // Index of the last man, not a count, so an empty list stores -1. SetPiecePos_BuildWall
        // writes these fields again when the filtered list has men.
        cover->wallLast = *count - 1;
    }
}

// Worked in the taking team's frame, where the goal attacked is at +x. The aim is the post nearer
// the ball: for sign -1 and a ball at (-30, 10) the frame gives (30, -10), the aim is (52.46,
// -3.72), and it turns back to (-52.46, 3.72). From 49.7168 on, close to the goal line, the aim is
// a point in front of the middle of the goal.
void SetPiecePos_GetWallAimPoint(Vector4 *out, const Vector4 *ball, int takingTeam)
{
    if (!out || !ball) return;
    const float c = (float)(ValidTeam(takingTeam) ? Sign(takingTeam) : 1);
    const float bx = ball->x * c, bz = ball->z * c;
    const Vector4 aim =
        bx < kWallNearPostLimit ? Point(kHalfLength, bz >= 0.0f ? kWallNearPostZ : -kWallNearPostZ)
                                : Point(kWallNearPostLimit, 0.0f);
    *out = Point(aim.x * c, aim.z * c);
}

// Puts the first man of the list on the line from ball to aim point and the others beside him at
// steps of 0.6, across that line. The same spots go to the targets, to the keeper's cover record
// and to the set-piece target record, so the three must be changed together.
void SetPiecePos_BuildWall(int team, const int *list, int count)
{
    if (!ValidTeam(team) || !list || count <= 0) return;
    // The local array of spots holds 11 men.
    if (count > 11) count = 11;
    const Vector4 ball = BallSpot();
    Vector4 aim;
    SetPiecePos_GetWallAimPoint(&aim, &ball, 1 - team);
    float dx = aim.x - ball.x, dz = aim.z - ball.z;
    float len = std::sqrt(dx * dx + dz * dz);
    // With the ball exactly on the aim point there is no direction to divide out, so the taking
    // team's attack direction is used.
    if (len <= 0.0f) {
        dx = (float)Sign(1 - team);
        dz = 0.0f;
        len = 1.0f;
    }
    dx /= len;
    dz /= len;
    const Vector4 centre = Point(ball.x + dx * kSetPiecePushOutRadius, ball.z + dz * kSetPiecePushOutRadius);
    // The line of the wall: the direction to goal turned a quarter turn.
    const float lx = -dz * kWallStep, lz = dx * kWallStep;
    // Ball x and z of like sign start the wall on side +1, otherwise on side -1. A value of
    // exactly 0 counts as negative here.
    int side = (ball.x > 0.0f && ball.z > 0.0f) || (ball.x <= 0.0f && ball.z <= 0.0f) ? 1 : -1;
    int extent[2] = {0, 0}; // men beyond the centre on side -1 and side +1
    Vector4 spots[11];
    spots[0] = centre;
    Vector4 ends[2] = {centre, centre};
    for (int i = 1; i < count; i++) {
        // The comparison used as an index selects entry 0 for side -1 and entry 1 for side +1, in
        // step with `ends`.
        int k = extent[side > 0] + 1;
        Vector4 p = Point(centre.x + lx * (float)(side * k), centre.z + lz * (float)(side * k));
        // A spot off the pitch turns building to the other flank, next to the men already there,
        // and later men carry on from that side. Four men starting on +1, with the third spot
        // outside, stand at 0, 0.6, -0.6 and -1.2 from the centre.
        if (!PitchGeom_IsInsidePitch(&p)) {
            side = -side;
            k = extent[side > 0] + 1;
            p = Point(centre.x + lx * (float)(side * k), centre.z + lz * (float)(side * k));
        }
        extent[side > 0] = k;
        ends[side > 0] = p;
        spots[i] = p;
    }
    for (int i = 0; i < count; i++)
        if (ValidSlot(list[i])) s_targets[team][list[i]] = spots[i];
    if (KeeperArcRecord *cover = GKCover_GetRecord(team)) {
        // Every wall man's spot, so that the keeper's wall moves send each
        // man to his own place.
        cover->wallMode = 1;
        for (int i = 0; i < count; i++) {
            cover->wallSlots[i] = list[i];
            cover->wallSpots[i] = spots[i];
        }
        cover->wallLast = count - 1;
    }
    if (SetPieceTarget *record = SetPieceState_GetTargetRecord()) {
        *record = SetPieceTarget{};
        record->value = count;
        for (int i = 0; i < count; i++)
            if (ValidSlot(list[i])) record->slotFlags[list[i]] = 1;
        record->height = FreeKickWall_GetHeight(team, list, count);
        // The two ends of the wall. A side on which nobody stands keeps the centre, so a one-man
        // wall has both ends at the same point.
        record->a = ends[0];
        record->b = ends[1];
    }
}

void SetPiecePos_FreeKick()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const Vector4 ball = BallSpot();
    const float c = (float)Sign(taking);
    // 25 ahead of the ball in the taking team's direction, and used for both teams, so both shapes
    // move up the pitch with the attack.
    const Vector4 reference = Point(ball.x + kFreeKickReference * c, ball.z);
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        for (int slot = 0; slot < 11; slot++) {
            if (slot == 0) {
                s_targets[team][slot] = KeeperCoverSpot(team, ball);
                continue;
            }
            Vector4 t = ShapeSpot(team, slot, reference);
            SetPiecePos_Jitter(&t, kSetPieceJitterXMin, kSetPieceJitterXMax, kSetPieceJitterZMin, kSetPieceJitterZMax);
            s_targets[team][slot] = t;
        }
    }
    for (int team = 0; team < 2; team++)
        for (int slot = 1; slot < 11; slot++) SetPiecePos_PushOutOfCircle(&s_targets[team][slot], &ball);
}

// Moves a target that is inside the circle out along its own bearing. The counter is raised first,
// so the first man gets the base radius plus one step, the second plus two.
void SetPiecePos_PushOutOfCentreCircle(Vector4 *target, int *moved, int attackSign)
{
    if (!target || !moved) return;
    const float d = std::sqrt(target->x * target->x + target->z * target->z);
    if (d >= kSetPieceCentreCircle) return;
    (*moved)++;
    const float r = kSetPieceCircleBase + kSetPieceCircleStep * (float)*moved;
    if (d > 0.0f) {
        target->x = target->x / d * r;
        target->z = target->z / d * r;
    } else {
        // On the spot itself: back into the team's own half.
        target->x = (attackSign < 0 ? 1.0f : -1.0f) * r;
        target->z = 0.0f;
    }
}

// Moves a target that is too near the ball straight away from it to exactly the push-out radius.
// One already at that distance or further is left alone. There is no pitch limit on the result.
void SetPiecePos_PushOutOfCircle(Vector4 *target, const Vector4 *ball)
{
    if (!target || !ball) return;
    float dx = target->x - ball->x, dz = target->z - ball->z;
    const float dsq = dx * dx + dz * dz;
    if (dsq >= kSetPiecePushOutRadiusSq) return;
    float d = std::sqrt(dsq);
    if (d <= 0.0f) {
        // On the ball itself: out toward the middle of the pitch.
        dx = 0.0f;
        dz = ball->z > 0.0f ? -1.0f : 1.0f;
        d = 1.0f;
    }
    target->x = ball->x + dx / d * kSetPiecePushOutRadius;
    target->z = ball->z + dz / d * kSetPiecePushOutRadius;
}

// Reads fixed rows, with a separate pair for the shootout period, and swaps no slots by side. A
// man without a usable entry keeps his present place.
void SetPiecePos_Penalty()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const float c = (float)Sign(taking);
    const bool shootout = MatchPhase_GetPeriod() == kPeriodShootout;
    for (int team = 0; team < 2; team++) {
        if (!HasActiveMen(team)) continue;
        const int row = team == taking ? (shootout ? kLayoutRowShootoutAttack : kLayoutRowPenaltyAttack)
                                       : (shootout ? kLayoutRowShootoutDefence : kLayoutRowPenaltyDefence);
        for (int slot = 0; slot < 11; slot++) {
            int formationSlot = TeamShape_GetSlot(team, slot);
            if (formationSlot < 0) formationSlot = slot;
            float x, z;
            int flag;
            // The stored points belong to a kick at the negative x end, so they are turned by the
            // opposite of the taking team's sign: with sign 1, (-40, 5) becomes (40, -5). Both
            // teams use the taking team's sign.
            s_targets[team][slot] =
                LayoutEntry(row, formationSlot, &x, &z, &flag) ? Point(-c * x, -c * z) : ManPlace(team, slot);
        }
    }
}

// Limits every target of a team by the second deepest active opponent. Depth is measured from the
// team's own goal line, and the opposing keeper counts like any other man.
void SetPiecePos_KeepOnside(int team, float margin)
{
    if (!ValidTeam(team)) return;
    const int other = 1 - team;
    const float c = (float)Sign(team);
    const float ownGoal = -c * kHalfLength;
    float first = -1.0f, second = -1.0f;
    int count = 0;
    for (int slot = 0; slot < 11; slot++) {
        if (!IsActive(other, slot)) continue;
        const float d = std::fabs(s_targets[other][slot].x - ownGoal);
        count++;
        // Keeps the two largest distances in one pass. Starting at -1 lets a distance of 0 count,
        // and a tie with the largest becomes the second.
        if (d > first) {
            second = first;
            first = d;
        } else if (d > second) {
            second = d;
        }
    }
    // The line is not allowed nearer than halfway. For sign 1 and opponents deepest at x = 52 and
    // x = 30 the distances are 104.46 and 82.46, so the line is 82.46 and targets stop at x = 30
    // less the margin. With fewer than two opponents the far goal line serves.
    const float line = count >= 2 ? std::fmax(second, kHalfLength) : kFarLine;
    for (int slot = 0; slot < 11; slot++) {
        Vector4 &t = s_targets[team][slot];
        if (c > 0.0f) t.x = std::fmin(t.x, line - margin - kHalfLength);
        else t.x = std::fmax(t.x, kHalfLength - (line - margin));
    }
}

// Draws a size between minimum and maximum for each axis and then a random direction, so the shift
// is at least the minimum either way and does not gather round zero. The clamp afterwards can
// shorten it near the edge.
void SetPiecePos_Jitter(Vector4 *target, float xMin, float xMax, float zMin, float zMax)
{
    if (!target) return;
    float dx = xMin + Geom_RandFloat(0.0f, xMax - xMin);
    if (!(Random_Get(0) & 1u)) dx = -dx;
    float dz = zMin + Geom_RandFloat(0.0f, zMax - zMin);
    if (!(Random_Get(0) & 1u)) dz = -dz;
    target->x = std::fmax(-kSetPieceJitterLimitX, std::fmin(kSetPieceJitterLimitX, target->x + dx));
    target->z = std::fmax(-kSetPieceJitterLimitZ, std::fmin(kSetPieceJitterLimitZ, target->z + dz));
}

// ---- after the taker choice --------------------------------------------------------------------------

void SetPiecePos_ApplyTypeCorrections()
{
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KICKOFF_AFTER_GOAL: SetPiecePos_PlaceKickOffReceiver(); break;
    case RESTART_CORNER: SetPiecePos_PlaceCornerReceiver(); break;
    case RESTART_THROW_IN: SetPiecePos_PlaceThrowReceiver(); break;
    case RESTART_FREE_KICK: SetPiecePos_PlaceFreeKickReceiver(); break;
    default: break;
    }
}

void SetPiecePos_PlaceKickOffReceiver()
{
    const int team = TakingTeam();
    const int receiver = SetPieceState_GetReceiver();
    if (!ValidTeam(team) || !ValidSlot(receiver)) return;
    const Vector4 ball = BallSpot();
    // Slightly behind the ball, by 0.2 in the team's own direction, and 2 to the side.
    const Vector4 spot = Point(ball.x - kKickOffReceiverX * (float)Sign(team), ball.z + kKickOffReceiverZ);
    // Stored in the restart state as well, because CheckMen tests the receiver against that spot
    // and not against his entry in the table.
    SetPieceState_SetTargetSpot(&spot);
    s_targets[team][receiver] = spot;
}

void SetPiecePos_PlaceCornerReceiver()
{
    const int team = TakingTeam();
    const int receiver = SetPieceState_GetReceiver();
    if (!ValidTeam(team) || !ValidSlot(receiver)) return;
    const Vector4 ball = BallSpot();
    // 10 in from the attacked goal line and 10 in from the touchline on the ball's side: 52.46 -
    // 10 and 34.8025 - 10.
    s_targets[team][receiver] =
        Point((float)Sign(team) * kCornerReceiverX, ball.z > 0.0f ? kCornerReceiverZ : -kCornerReceiverZ);
}

// Keeps the bearing from ball to receiver given by the shape and changes just the distance, to the
// tweak value. With the target on the ball there is no bearing, and it is left as it is.
void SetPiecePos_PlaceThrowReceiver()
{
    const int team = TakingTeam();
    const int receiver = SetPieceState_GetReceiver();
    if (!ValidTeam(team) || !ValidSlot(receiver)) return;
    const Vector4 ball = BallSpot();
    Vector4 &t = s_targets[team][receiver];
    const float dx = t.x - ball.x, dz = t.z - ball.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d <= 0.0f) return;
    const float r = ThrowReceiverDistance();
    t = Point(ball.x + dx / d * r, ball.z + dz / d * r);
}

// Sets the receiver at the push-out radius from the ball, on the line toward the attacked corner
// across the pitch: a ball at positive z sends him toward negative z.
void SetPiecePos_PlaceFreeKickReceiver()
{
    const int team = TakingTeam();
    const int receiver = SetPieceState_GetReceiver();
    if (!ValidTeam(team) || !ValidSlot(receiver)) return;
    const Vector4 ball = BallSpot();
    const Vector4 p = Point((float)Sign(team) * kHalfLength, ball.z > 0.0f ? -kHalfWidth : kHalfWidth);
    const float dx = p.x - ball.x, dz = p.z - ball.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d <= 0.0f) return;
    s_targets[team][receiver] =
        Point(ball.x + dx / d * kSetPiecePushOutRadius, ball.z + dz / d * kSetPiecePushOutRadius);
}

// Turns the marking flags from the set-up into marker pairs. For a throw-in the pairs must exist
// before the markers can be placed beside their men.
void SetPiecePos_SetUpDefence()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    switch (SetPieceState_GetRestartType()) {
    case RESTART_CORNER:
    case RESTART_FREE_KICK_NEAR: SetPiecePos_AssignMarkers(1 - taking, s_markingFlags); break;
    case RESTART_THROW_IN:
        SetPiecePos_AssignMarkers(1 - taking, s_markingFlags);
        SetPiecePos_PlaceThrowMarkers();
        break;
    default: break;
    }
}

// The second man receives the taker's layout place, which the taker leaves to go to the ball. The
// taker's own entry is not changed.
void SetPiecePos_TakeOverTakerSpot()
{
    const int type = SetPieceState_GetRestartType();
    if (type != RESTART_CORNER && type != RESTART_FREE_KICK_NEAR) return;
    const int team = TakingTeam();
    const int taker = SetPieceState_GetTaker();
    if (!ValidTeam(team) || !ValidSlot(taker) || !ValidSlot(s_secondMan)) return;
    s_targets[team][s_secondMan] = s_targets[team][taker];
}

// ---- markers -----------------------------------------------------------------------------------------

void SetPiecePos_AssignMarkers(int team, const int flags[11])
{
    if (!ValidTeam(team) || !flags) return;
    const int other = 1 - team;
    struct Candidate {
        int man;
        float score;
    };
    Candidate cands[11][11];
    int candCount[11] = {};
    int defenders[11], defenderCount = 0;
    for (int k = 0; k < 11; k++) {
        if (!flags[k] || !IsActive(team, k)) continue;
        defenders[defenderCount++] = k;
        for (int m = 0; m < 11; m++) {
            if (!IsActive(other, m)) continue;
            const float dsq = DistSq(s_targets[team][k], s_targets[other][m]);
            if (dsq > kMarkRange * kMarkRange) continue;
            // Insert by score, highest first (equal scores keep their order).
            int at = candCount[k];
            const float score = kMarkScore - dsq;
            // The strict comparison leaves equal scores in slot order, lowest first.
            while (at > 0 && cands[k][at - 1].score < score) {
                cands[k][at] = cands[k][at - 1];
                at--;
            }
            cands[k][at] = Candidate{m, score};
            candCount[k]++;
        }
    }
    // Both arrays are by slot, `assigned` for defenders and `taken` for opponents, and they keep a
    // man from being paired twice in this call.
    bool assigned[11] = {}, taken[11] = {};
    for (int round = 0; round < defenderCount; round++) {
        int best = -1, bestCand = -1;
        float bestPriority = 0.0f;
        for (int i = 0; i < defenderCount; i++) {
            const int k = defenders[i];
            if (assigned[k]) continue;
            // Looked up afresh each round, because a man taken in the last round can change both
            // the best choice and the gap.
            int first = -1, second = -1;
            for (int c = 0; c < candCount[k]; c++) {
                if (taken[cands[k][c].man]) continue;
                if (first < 0) first = c;
                else {
                    second = c;
                    break;
                }
            }
            // Only a defender with a free man can mark; among them the one
            // whose choice matters most goes first.
            if (first < 0) continue;
            // Squared distances 4 and 10 score 96 and 90, a priority of 6. A defender whose one
            // free man is at squared distance 9 has priority 91 and so goes first.
            const float priority =
                second < 0 ? cands[k][first].score : cands[k][first].score - cands[k][second].score;
            if (best < 0 || priority > bestPriority) {
                best = k;
                bestCand = cands[k][first].man;
                bestPriority = priority;
            }
        }
        // No unpaired defender has a free man in range, so further rounds would find nothing
        // either.
        if (best < 0) break;
        assigned[best] = true;
        taken[bestCand] = true;
        SetPieceMarkerPairs_SetPair(best, bestCand);
    }
}

void SetPiecePos_AssignMarkersForRestart()
{
    const int taking = TakingTeam();
    if (ValidTeam(taking)) SetPiecePos_AssignMarkers(1 - taking, s_markingFlags);
}

// Gives each paired marker the target of his man with a shift in x. The attackers' targets must
// therefore be final, including the receiver's correction, or the marker is set beside an old
// spot.
void SetPiecePos_PlaceThrowMarkers()
{
    const int taking = TakingTeam();
    if (!ValidTeam(taking)) return;
    const int defending = 1 - taking;
    for (int slot = 1; slot < 11; slot++) {
        if (!s_markingFlags[slot]) continue;
        int marked = -1;
        if (!SetPieceMarkerPairs_GetMarkedBy(slot, &marked) || !ValidSlot(marked)) continue;
        Vector4 t = s_targets[taking][marked];
        // The shift is 1 plus 0.02 for each unit of the remainder: 50 gives 2.0 and 99 gives 2.98.
        t.x += 1.0f + (float)(CRand_Next() % 100) * 0.01f * 2.0f;
        s_targets[defending][slot] = t;
    }
}

// ---- checks ------------------------------------------------------------------------------------------

int SetPiecePos_IsWithin2m(const Vector4 *a, const Vector4 *b)
{
    if (!a || !b) return 0;
    return DistSq(*a, *b) <= kSetPieceInPlace * kSetPieceInPlace ? 1 : 0;
}

// Compares the man's real location with his table entry; a bad index or an absent man counts as
// not in place.
int SetPiecePos_IsManInPlace(ManRef man)
{
    if (!ValidTeam(man.team) || !ValidSlot(man.slot)) return 0;
    const Footballer *f = MatchEntities_GetManChecked(man.team, man.slot);
    if (!f) return 0;
    return SetPiecePos_IsWithin2m(Footballer_GetLocation(f), &s_targets[man.team][man.slot]);
}

namespace {

// Walks the men in play: the taker against the taker spot, the receiver
// against the target spot, every other man through `other`.
template <typename OtherTest> int CheckMen(OtherTest other)
{
    // Stops at the first man who fails. Absent and inactive men are passed over, so with nobody in
    // play the answer is 1. Taker and receiver are tested against the spots held in the restart
    // state, whatever their table entries say.
    const int team = TakingTeam();
    const int taker = SetPieceState_GetTaker();
    const int receiver = SetPieceState_GetReceiver();
    Vector4 takerSpot, targetSpot;
    SetPieceState_GetTakerSpot(&takerSpot);
    SetPieceState_GetTargetSpot(&targetSpot);
    for (int t = 0; t < 2; t++) {
        for (int slot = 0; slot < 11; slot++) {
            const Footballer *f = MatchEntities_GetManChecked(t, slot);
            if (!f || !IsActive(t, slot)) continue;
            const Vector4 *p = Footballer_GetLocation(f);
            if (t == team && slot == taker) {
                if (!SetPiecePos_IsWithin2m(p, &takerSpot)) return 0;
            } else if (t == team && slot == receiver) {
                if (!SetPiecePos_IsWithin2m(p, &targetSpot)) return 0;
            } else if (!other(t, slot, p)) {
                return 0;
            }
        }
    }
    return 1;
}

} // namespace

int SetPiecePos_AllInPlace()
{
    return CheckMen([](int t, int slot, const Vector4 *p) {
        return SetPiecePos_IsWithin2m(p, &s_targets[t][slot]) != 0;
    });
}

// Other men need not have reached their targets: it is enough that each is strictly further than
// the clear distance from the centre spot, so a kick-off need not wait for the whole shape.
int SetPiecePos_KickOffReady()
{
    return CheckMen([](int, int, const Vector4 *p) {
        return p->x * p->x + p->z * p->z > kSetPieceKickOffClear * kSetPieceKickOffClear;
    });
}

// Both limits in x are included, and the zone lies at the positive end whichever way a team
// attacks. Layout code passes stored points here, so the result also selects the second man and
// the wall.
int SetPiecePos_IsInAttackZone(float x, float z)
{
    return x >= kAttackZoneX0 && x <= kHalfLength && std::fabs(z) <= kHalfWidth ? 1 : 0;
}

// The sequence has no word of its own for it: play has stopped and the
// restart is not yet pending while the sequence is in its stopped stage.
int SetPiecePos_GetSequenceStoppageFlag() { return SetPieceSeq_GetStage() == SETPIECESEQ_STOPPED ? 1 : 0; }

// ---- grid and layouts --------------------------------------------------------------------------------

int SetPiecePos_GetFreeKickCell(const Vector4 *ball, int *mirrorX, int *mirrorZ)
{
    if (!ball) return 0;
    if (mirrorX) *mirrorX = ball->x >= 0.0f ? 1 : 0;
    if (mirrorZ) *mirrorZ = ball->z < 0.0f ? 1 : 0;
    const float ax = std::fabs(ball->x), az = std::fabs(ball->z);
    if (ax < kFreeKickGridX0 || ax > kFreeKickGridX1 || az > kFreeKickGridZ1) return 0;
    int column = (int)std::floor((ax - kFreeKickGridX0) / kFreeKickColumnWidth);
    int row = (int)std::floor(az / kFreeKickRowWidth);
    // On the goal line or the touchline the division lands one beyond the
    // grid: such a spot belongs to the last column or row.
    if (column > kFreeKickColumns - 1) column = kFreeKickColumns - 1;
    if (row > kFreeKickRows - 1) row = kFreeKickRows - 1;
    // Cells run along z within a column first, so the layout rows must be stored in that order.
    return column * kFreeKickRows + row;
}

// Each side's free-kick layouts form one unbroken block of rows, one for each cell, starting at
// its base row.
int SetPiecePos_GetFreeKickRow(int attacking, int cell)
{
    return (attacking ? kLayoutRowFreeKickAttack : kLayoutRowFreeKickDefence) + cell;
}

// Exchanges the formation slots that trade places for this side flag. Here takingTeam is a yes or
// no, not a team index. Slot 4 for the defending side becomes 5 with flag 0 and stays 4 with flag
// 1; for the taking side it is the reverse. No slot appears twice in one table, so applying the
// swap again restores it.
int SetPiecePos_MirrorSlot(int slot, int takingTeam, int sideFlag)
{
    struct Pair {
        int a, b;
    };
    static constexpr Pair kSide0Taking[] = {{8, 9}};
    static constexpr Pair kSide0Defending[] = {{4, 5}, {8, 9}};
    static constexpr Pair kSide1Taking[] = {{1, 2}, {4, 5}, {6, 10}};
    static constexpr Pair kSide1Defending[] = {{1, 2}, {6, 10}};
    const Pair *pairs;
    int n;
    if (sideFlag) {
        pairs = takingTeam ? kSide1Taking : kSide1Defending;
        n = takingTeam ? 3 : 2;
    } else {
        pairs = takingTeam ? kSide0Taking : kSide0Defending;
        n = takingTeam ? 1 : 2;
    }
    for (int i = 0; i < n; i++) {
        if (slot == pairs[i].a) return pairs[i].b;
        if (slot == pairs[i].b) return pairs[i].a;
    }
    return slot;
}

SetPiecePosFlagPair SetPiecePos_PickFlag(int a, int b, int flag)
{
    // The pair in the order the flag asks: (a, b) with the flag set, else (b, a).
    return flag ? SetPiecePosFlagPair{a != 0, b != 0} : SetPiecePosFlagPair{b != 0, a != 0};
}

// Entries kept for their callers until those move to the entries above.
void SetPiecePos_MemberAnim(ActionPlan *, Footballer *) {}
void SetPiecePos_SnapshotMen() {}
