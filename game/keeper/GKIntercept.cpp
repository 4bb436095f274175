/*
 * Works out, per team, one point where the ball will be contested and stores it with race results,
 * zone flags and distances in a static record. GKIntercept_UpdateOne runs three stages in a fixed
 * order: UpdateTeam picks the point and judges the keeper's race to it, then ComputeFlags and
 * ComputeDistances read the stored point back. Candidate points come from the holder, the man in
 * contact, the chasers or the ball path, and arrivals are compared as path indices.
 * GKIntercept_GetRecord returns a pointer into the live records, which later updates change; the
 * other getters copy.
 */
#include "game/keeper/GKIntercept.h"

#include "game/actions/TeamAction.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kGoalLine = 52.46f;
constexpr float kTouchline = 34.8025f;
constexpr float kGoalMouthHalf = 18.44f;

struct State {
    KeeperSituation records[2];
    int initialised;
} s;

bool ValidTeam(int team) { return MatchEntities_IsValidTeam(team); }

float DistSqXZ(const Vector4 *a, const Vector4 *b)
{
    const float dx = a->x - b->x, dz = a->z - b->z;
    return dx * dx + dz * dz;
}

void ResetRecord(KeeperSituation *r)
{
    *r = KeeperSituation{};
    r->goalAreaCode = GKGOALAREA_NONE;
    r->pitchThird = PITCHZONE_NONE;
    // Zero is the result for a point beyond a goal line, so a reset record does not read as one.
    r->distToOwnGoalLine = 1.0f;
}

int PathIndexNearest(const Vector4 *p)
{
    int index = 0;
    Vector4 point;
    BallPath_FindClosestPoint(p, &index, &point);
    return index;
}

// p is the chosen point and q the alternative that UpdateTeam may swap in; own and opp are the men
// whose arrivals are compared, seen from the keeper's team.
struct BallPointResult {
    Vector4 p, q;
    const Footballer *own, *opp;
};

// Moves a point beyond a goal line back to where the path crosses it.
bool CutAtGoalLine(Vector4 *point)
{
    if (std::fabs(point->x) <= kGoalLine) return false;
    const int start = BallPath_GetVersion();
    for (int i = start; i <= GKINTERCEPT_GOAL_CUT_STEPS && i < BALLPATH_POINTS; i++) {
        const Vector4 &c = BallPath_GetPoint(i)->position;
        if (std::fabs(c.x) <= kGoalLine) continue;
        // The replacement is taken three samples before the first one outside: with start 0 and an
        // exit at 20 it is sample 17. Within the first three samples there is nothing that far
        // back, so the outside sample itself is used.
        const int j = i - start < 3 ? i : i - 3;
        const Vector4 &use = BallPath_GetPoint(j)->position;
        point->x = use.x;
        point->y = 1.0f;
        point->z = use.z;
        return true;
    }
    return false;
}

void FindBallPoint(int team, BallPointResult *r)
{
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    Vector4 c{0.0f, 0.0f, 0.0f, 1.0f};
    int ci = 0;
    BallPath_FindClosestPoint(Footballer_GetPosition(keeper), &ci, &c);
    // Both points start at the path point nearest the keeper. The choice below changes q only for
    // a man in contact.
    r->p = r->q = c;
    r->own = r->opp = nullptr;
    if (Possession_HasHolder()) {
        r->p = BallPath_GetPoint(0)->position;
        const Footballer *holder = MatchEntities_GetManChecked(Possession_GetTeam(), Possession_GetHolderSlot());
        if (holder && Footballer_GetTeam(holder) == team) r->own = holder;
        else r->opp = holder;
    } else if (Possession_HasContactMan() && Possession_GetContactMan()) {
        // A man on the ball counts for his own side, as a holder does.
        const Footballer *man = Possession_GetContactMan();
        r->p = r->q = *Footballer_GetPosition(man);
        if (Footballer_GetTeam(man) == team) r->own = man;
        else r->opp = man;
    } else {
        Footballer *ownChaser = nullptr, *oppChaser = nullptr;
        Vector4 ownPoint{}, oppPoint{};
        int ownFound = 0, oppFound = 0;
        TeamAction_FindBallChaser(team, &ownChaser, &ownPoint, &ownFound);
        TeamAction_FindBallChaser(1 - team, &oppChaser, &oppPoint, &oppFound);
        if (ownFound) r->own = ownChaser;
        if (oppFound) r->opp = oppChaser;
        // The opponent's meeting point takes priority even when a team mate has one too. With
        // neither, a path that bounces and rises above 3.1 gives its landing point, and otherwise
        // the path point nearest the keeper stays.
        if (oppFound) r->p = oppPoint;
        else if (ownFound) r->p = ownPoint;
        else if (BallPath_HasBounce() && BallPath_RisesAbove(GKINTERCEPT_HEIGHT_LIMIT)) {
            int found = 0, index = -1;
            Vector4 landing = c;
            BallPath_FindHeightCrossing(BallPath_GetBounceIndex(), GKINTERCEPT_LANDING_HEIGHT,
                                        GKINTERCEPT_LANDING_LOOK_BACK, &found, &index, &landing);
            r->p = index >= 0 ? landing : c;
        }
    }
    // Fills each empty side with its nearest outfield man, measured before the goal-line cut. A
    // side with no active outfield man gets slot 0, so its keeper stands in.
    for (int side = 0; side < 2; side++) {
        const Footballer *&man = side == 0 ? r->own : r->opp;
        if (man) continue;
        int slot = 0;
        float d2 = 0.0f;
        const int t = side == 0 ? team : 1 - team;
        GKIntercept_FindNearestMan(t, &r->p, &slot, &d2);
        man = MatchEntities_GetMan(t, slot);
    }
    if (!CutAtGoalLine(&r->p)) CutAtGoalLine(&r->q);
}

void ComputeFlags(int team, KeeperSituation *r)
{
    const int sign = MatchEntities_GetAttackSign(team);
    const Vector4 *p = &r->ballPoint;
    r->inWideOwnEnd = PitchZone_IsIn(PITCHZONE_OWN_WIDE_30, p, sign);
    r->inOwnPenaltyArea = PitchZone_IsIn(PITCHZONE_OWN_BOX, p, sign);
    r->inApproachWedge =
        PitchZone_IsIn(PITCHZONE_FUNNEL_OWN_DEEP, p, sign) || PitchZone_IsIn(PITCHZONE_FUNNEL_OWN_NEAR, p, sign);
    r->pitchThird = PitchZone_GetThird(p, sign);
    r->ballHeld = Possession_HasHolder();
    r->goalAreaCode = GKIntercept_GoalAreaCode(p, sign);
    r->phaseState = MatchPhase_GetState();
    // Uses ballHeld from above, so a loose ball never counts as held by the opponent.
    r->opponentHolds = r->ballHeld && Possession_GetTeam() != team;
}

void ComputeDistances(int team, KeeperSituation *r)
{
    KeeperSituationDistances d;
    GKIntercept_ComputeDistancesAt(MatchEntities_GetAttackSign(team), team, &r->ballPoint, &d);
    // distSpare is not copied, because GKIntercept_ComputeDistancesAt does not write it.
    r->keeperOffset = d.keeperOffset;
    r->distToGoalMouth = d.distToGoalMouth;
    r->distToOwnGoalLine = d.distToOwnGoalLine;
    r->distToTouchline = d.distToTouchline;
}

void UpdateTeam(int team)
{
    KeeperSituation &rec = s.records[team];
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    // Without a keeper the record keeps its last ball point and race results, and
    // GKIntercept_UpdateOne still refreshes the flags and distances from that point.
    if (!keeper) return;
    BallPointResult bp;
    FindBallPoint(team, &bp);
    // Arrivals at the ball point.
    const int i = PathIndexNearest(&bp.p);
    const float k = DistSqXZ(Footballer_GetPosition(keeper), &bp.p);
    GKArrival own{}, opp{};
    GKIntercept_GetArrival(bp.own, &bp.p, i, &own);
    GKIntercept_GetArrival(bp.opp, &bp.p, i, &opp);
    // When a team mate arrives before the opponent, the point moves to q if an opponent stands
    // within 2 m of q (the limit is squared). The arrivals, i and k still belong to the first
    // point.
    if (own.going && own.index < opp.index) {
        int slot = 0;
        float d2 = FLT_MAX;
        GKIntercept_FindNearestMan(1 - team, &bp.q, &slot, &d2);
        if (d2 < GKINTERCEPT_ALT_RADIUS_SQ) bp.p = bp.q;
    }
    const uint32_t steps = (uint32_t)(int)(GKINTERCEPT_KEEPER_STEPS_PER_M * std::sqrt(k));
    const uint32_t ui = (uint32_t)i;
    // Against an opponent on his way, the ball must be at the point before his index and the
    // keeper must need fewer steps than the ball: with i 25, an opponent index of 30 and a keeper
    // 3 m away (18 steps), the keeper wins. Otherwise the smaller squared distance decides, and a
    // tie goes to the opponent.
    rec.keeperBeatsOpponents = opp.going ? (ui < opp.index && steps < ui) : k < opp.distSq;
    // When the keeper is himself the team's man at the ball, there is no team mate to beat.
    if (bp.own == keeper) rec.keeperBeatsTeamMates = 1;
    else rec.keeperBeatsTeamMates = own.going ? (ui < own.index && steps < ui) : k < own.distSq;
    rec.situationValid = 1;
    const TeamActionRecord *mark = TeamAction_GetManRecord(team, 0);
    rec.keeperMark = mark ? mark->target : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    rec.opponentDistSq = opp.distSq;
    const float xLimit = GKINTERCEPT_BALL_X_LIMIT, zLimit = GKINTERCEPT_BALL_Z_LIMIT;
    Vector4 p = bp.p;
    // Clamped before it is stored, so the flags and distances computed next see a point inside the
    // pitch.
    p.x = p.x < -xLimit ? -xLimit : (p.x > xLimit ? xLimit : p.x);
    p.z = p.z < -zLimit ? -zLimit : (p.z > zLimit ? zLimit : p.z);
    rec.ballPoint = p;
}

} // namespace

void GKIntercept_Init()
{
    GKIntercept_ResetAll();
    s.initialised = 1;
}

void GKIntercept_Reset() { s.initialised = 0; }
void GKIntercept_OnRestart() { GKIntercept_ResetAll(); }

void GKIntercept_ResetAll()
{
    for (KeeperSituation &r : s.records) ResetRecord(&r);
}

void GKIntercept_Update() { GKIntercept_UpdateAll(); }

void GKIntercept_UpdateAll()
{
    for (int t = 0; t < 2; t++) GKIntercept_UpdateOne(t);
}

void GKIntercept_UpdateOne(int team)
{
    if (!ValidTeam(team)) return;
    UpdateTeam(team);
    ComputeFlags(team, &s.records[team]);
    ComputeDistances(team, &s.records[team]);
}

void GKIntercept_UpdateFlagsOnly(int team)
{
    // Works on the stored ball point with the present possession, phase and keeper position; the
    // race results stay as they were.
    if (!ValidTeam(team)) return;
    ComputeFlags(team, &s.records[team]);
    ComputeDistances(team, &s.records[team]);
}

const KeeperSituation *GKIntercept_GetRecord(int team) { return ValidTeam(team) ? &s.records[team] : nullptr; }

void GKIntercept_GetSituation(KeeperSituation *out, int team)
{
    if (out && ValidTeam(team)) *out = s.records[team];
}

void GKIntercept_GetFlags(KeeperSituationFlags *out, int team)
{
    if (!out || !ValidTeam(team)) return;
    const KeeperSituation &r = s.records[team];
    // The order is the layout of words and matches the first eight fields of KeeperSituation.
    const int32_t w[8] = {r.opponentHolds, r.inWideOwnEnd, r.inApproachWedge, r.inOwnPenaltyArea,
                          r.ballHeld,      r.phaseState,   r.goalAreaCode,    r.pitchThird};
    for (int i = 0; i < 8; i++) out->words[i] = w[i];
}

void GKIntercept_GetDistances(KeeperSituationDistances *out, int team)
{
    if (!out || !ValidTeam(team)) return;
    const KeeperSituation &r = s.records[team];
    *out = KeeperSituationDistances{r.keeperOffset, r.distToGoalMouth, r.distToOwnGoalLine, r.distToTouchline,
                                    r.distSpare};
}

void GKIntercept_GetBallPoint(Vector4 *out, int team)
{
    if (out && ValidTeam(team)) *out = s.records[team].ballPoint;
}

void GKIntercept_ComputeDistancesAt(int sign, int team, const Vector4 *p, KeeperSituationDistances *out)
{
    if (!p || !out) return;
    out->distToTouchline = std::fmax(0.0f, kTouchline - std::fabs(p->z));
    // The own goal line lies at -sign x 52.46.
    out->distToOwnGoalLine = std::fabs(p->x) <= kGoalLine ? std::fabs(p->x + (float)sign * kGoalLine) : 0.0f;
    // This is the end the team attacks, opposite to the own goal line above. Clamping z finds the
    // nearest point of the segment: z 20 becomes 18.44, leaving 1.56 m across.
    const float gx = (float)sign * kGoalLine;
    const float gz = p->z < -kGoalMouthHalf ? -kGoalMouthHalf : (p->z > kGoalMouthHalf ? kGoalMouthHalf : p->z);
    out->distToGoalMouth = std::sqrt((p->x - gx) * (p->x - gx) + (p->z - gz) * (p->z - gz));
    const Footballer *keeper = ValidTeam(team) ? MatchEntities_GetMan(team, 0) : nullptr;
    const Vector4 k = keeper ? *Footballer_GetPosition(keeper) : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    out->keeperOffset = Vector4{k.x - p->x, k.y - p->y, k.z - p->z, k.w - p->w};
}

void GKIntercept_FindNearestMan(int team, const Vector4 *p, int *outSlot, float *outDistSq)
{
    int best = 0;
    float bestD = FLT_MAX;
    if (ValidTeam(team) && p) {
        for (int slot = 1; slot <= 10; slot++) {
            if (!MatchEntities_IsValidSlot(team, slot) || !MatchEntities_IsManActive(team, slot)) continue;
            const Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            const float d = DistSqXZ(Footballer_GetPosition(f), p);
            // Strictly less, so the lowest slot wins a tie.
            if (d < bestD) {
                bestD = d;
                best = slot;
            }
        }
    }
    if (outSlot) *outSlot = best;
    if (outDistSq) *outDistSq = bestD;
}

void GKIntercept_InitFlags(KeeperSituation *r)
{
    if (!r) return;
    r->opponentHolds = r->inWideOwnEnd = r->inApproachWedge = r->inOwnPenaltyArea = r->ballHeld = r->phaseState = 0;
    r->goalAreaCode = GKGOALAREA_NONE;
    r->pitchThird = PITCHZONE_NONE;
}

int GKIntercept_GoalAreaCode(const Vector4 *p, int sign)
{
    if (!p) return GKGOALAREA_NONE;
    // x measured toward the own goal; the attacked half is never near it.
    const float xo = -(float)sign * p->x;
    const float az = std::fabs(p->z);
    if (xo <= 0.0f || xo > kGoalLine) return GKGOALAREA_NONE;
    // The bands nest, so the smallest is tested first. With sign 1, a point at x -48, z 5 gives xo
    // 48, which is short of 50.46 but past 41.46: GKGOALAREA_NEAR_GOAL.
    if (az <= 9.22f && xo >= 50.46f) return GKGOALAREA_GOAL_LINE;
    if (az <= 9.22f && xo >= 41.46f) return GKGOALAREA_NEAR_GOAL;
    if (az <= 20.22f && xo >= 35.83f) return GKGOALAREA_BOX;
    return GKGOALAREA_NONE;
}

// The default is one index after the ball is at the point, with the largest distance, so a missing
// man loses to the keeper on distance.
void GKIntercept_GetArrival(const Footballer *m, const Vector4 *p, int i, GKArrival *out)
{
    if (!out) return;
    *out = GKArrival{0, (uint32_t)(i + 1), FLT_MAX};
    if (!m || !p) return;
    const int32_t brain = Footballer_GetBrainState(m);
    const bool going = brain == BRAIN_AIR || brain == BRAIN_LOOSE || brain == BRAIN_LOOSE_ASSIST ||
                       brain == BRAIN_HUMAN_CHASER || brain == BRAIN_RECEIVER;
    const Vector4 *pos = Footballer_GetPosition(m);
    // A man in this state is measured to his own target, not to p. His steps must be below the
    // target's path index: 2 m is 18 steps, in time for index 20. Index and distance are filled in
    // even when he is late.
    if (brain == BRAIN_AIR) {
        const Vector4 *target = Footballer_GetTargetPosition(m);
        const float d2 = DistSqXZ(pos, target);
        const int index = PathIndexNearest(target);
        out->index = (uint32_t)index;
        out->distSq = d2;
        out->going = (int)(GKINTERCEPT_OUTFIELD_STEPS_PER_M * std::sqrt(d2)) < index;
        return;
    }
    if (going) {
        // The other chasing states count only while the AI record holds a reachable point; without
        // one he is judged by plain distance to p.
        if (const PlayerAIRecord *r = PlayerAI_GetRecord(m); r && r->reachable) {
            out->going = 1;
            out->index = (uint32_t)r->reachIndex;
            out->distSq = DistSqXZ(pos, &r->reachPoint);
            return;
        }
    }
    out->distSq = DistSqXZ(pos, p);
    out->index = (uint32_t)(i + 1);
    out->going = 0;
}
