/*
 * Copies a ball holder's identity, position and attack sign into a BrainFrame, then answers
 * geometric questions about him from that copy. BrainSituation_Fill has to run first; without a
 * holder the danger and lay-off tests return 0. The threat test also needs the fan that
 * PossSituation_Init builds, and direction lookups need the table from
 * PossSituation_InitDirectionTable. LayOff_Check additionally makes PassChoice update its
 * candidates, so it changes state outside the frame.
 */
#include "game/ai/PossSituation.h"

#include "game/actions/PassChoice.h"
#include "game/ai/PitchZone.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"

#include <cmath>
#include <cstring>

namespace {
constexpr int kMen = 11;
constexpr float kPi = 3.14159265f;
constexpr float kBallCrowd = 6.0f;
constexpr int kBallCrowdCount = 2;
constexpr float kCloseSquared = 25.0f;
constexpr float kKeeperCloseSquared = 56.25f;
constexpr float kLayOffNear = 5.0f;
constexpr float kLayOffGoalMouth = 18.0f;
constexpr float kPitchLength = 104.92f;
constexpr int kFanTriangles = 5;
// The fan round the holder: reach at 0, 45, 90, 135 and 180 degrees off
// his heading, each triangle 22.5 degrees either side.
constexpr float kFanReach[kFanTriangles] = {6.0f, 5.5f, 5.0f, 4.5f, 4.0f};

Vector4 s_direction[16];
Vector4 s_fan[kFanTriangles][2]; // the two outer corners, apex at the origin

void BuildFan()
{
    for (int i = 0; i < kFanTriangles; i++) {
        const float mid = i * (kPi / 4.0f);
        for (int e = 0; e < 2; e++) {
            const float a = mid + (e ? kPi / 8.0f : -kPi / 8.0f);
            // The reach is the distance to the outer corners, so the flat outer edge lies nearer:
            // triangle 0 has corners at about (5.54, ±2.30) and reaches 5.54 straight ahead, not
            // 6.
            s_fan[i][e] = Vector4{kFanReach[i] * std::cos(a), 0.0f, kFanReach[i] * std::sin(a), 1.0f};
        }
    }
}

int InFan(const Vector4 *holder, float heading, const Vector4 *p)
{
    const float dx = p->x - holder->x, dz = p->z - holder->z;
    const float c = std::cos(heading), sn = std::sin(heading);
    // Turns the point into the holder's frame and folds it onto one side with fabs, because the
    // five triangles are centred on 0 to 180 degrees. A man 3 m to either side gives the same
    // local z of 3.
    const Vector4 local{dx * c + dz * sn, 0.0f, std::fabs(-dx * sn + dz * c), 1.0f};
    const Vector4 apex{0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < kFanTriangles; i++)
        if (Geom_IsPointInTriangle(&apex, &local, &s_fan[i][0], &s_fan[i][1])) return 1;
    return 0;
}
} // namespace

void PossSituation_Init() { BuildFan(); }

void PossSituation_InitDirectionTable()
{
    for (int k = 0; k < 16; k++) Angle_ToUnitVector(&s_direction[k], Angle_FromSector(k));
}

void PossSituation_Reset() {}

const Vector4 *PossSituation_Direction(int sector) { return &s_direction[sector & 15]; }

void BrainSituation_Fill(BrainFrame *frame, Footballer *man)
{
    std::memset(frame, 0, sizeof *frame);
    frame->team = -1;
    frame->slot = -1;
    frame->opponent = -1;
    frame->position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    if (!man) return;
    const int team = Footballer_GetTeam(man);
    if (!MatchEntities_IsValidTeam(team)) return;
    // The holder is set after the team check, so a man with an invalid team leaves it null and the
    // tests below return 0.
    frame->holder = man;
    frame->team = team;
    frame->slot = Footballer_GetSlot(man);
    frame->position = *Footballer_GetLocation(man);
    frame->attackSign = MatchEntities_GetAttackSign(team);
    frame->opponent = 1 - team;
}

int Danger_IsUnderThreat(const BrainFrame *frame)
{
    if (!frame->holder) return 0;
    if (PitchZone_IsIn(PITCHZONE_OWN_GOAL_AREA, &frame->position, frame->attackSign)) return 1;
    const int opp = frame->opponent;
    int crowd = 0;
    for (int m = 0; m < kMen; m++) {
        Footballer *o = MatchEntities_GetMan(opp, m);
        if (Footballer_GetBallDistance(o) < kBallCrowd) crowd++;
    }
    if (crowd >= kBallCrowdCount) return 1;
    const float heading = Footballer_GetHeading(frame->holder);
    for (int m = 0; m < kMen; m++) {
        if (!MatchEntities_IsManActive(opp, m)) continue;
        if (InFan(&frame->position, heading, Footballer_GetLocation(MatchEntities_GetMan(opp, m)))) return 1;
    }
    return 0;
}

int Danger_OpponentClose(const BrainFrame *frame)
{
    if (!frame->holder) return 0;
    float best = 1e30f;
    for (int m = 0; m < kMen; m++) {
        if (!MatchEntities_IsManActive(frame->opponent, m)) continue;
        const Vector4 *q = Footballer_GetLocation(MatchEntities_GetMan(frame->opponent, m));
        const float dx = q->x - frame->position.x, dz = q->z - frame->position.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 < best) best = d2;
    }
    // With no active opponent best is still 1e30, so the answer is 0.
    return best < (frame->slot == 0 ? kKeeperCloseSquared : kCloseSquared);
}

int LayOff_Check(const BrainFrame *frame, int receiver)
{
    if (!frame->holder || receiver < 0 || receiver >= kMen) return 0;
    const Vector4 *r = Footballer_GetLocation(MatchEntities_GetMan(frame->team, receiver));
    // The primary candidate read below comes from this update, so the two calls must stay together
    // and in this order.
    PassChoice_UpdateCandidatesForHeading(frame->holder,
                                          std::atan2(r->z - frame->position.z, r->x - frame->position.x));
    const PassCandidate *c = PassChoice_GetPrimary();
    if (!c || !c->valid) return 0;
    const Vector4 target = c->lineEnd;
    const float d = PitchGeom_DistanceToGoalLine(target.x, frame->attackSign);
    // Squared clear radius round the landing point, growing with its distance from the goal line:
    // 9 at the line and about 117 (10.8 m) at half the pitch length. The floor of 25 from
    // kLayOffNear governs until d is about 7.8 m.
    const float r2 = 9.0f + 216.0f * d / kPitchLength;
    for (int m = 1; m < kMen; m++) {
        if (!MatchEntities_IsManActive(frame->opponent, m)) continue;
        const Vector4 *q = Footballer_GetLocation(MatchEntities_GetMan(frame->opponent, m));
        const float dx = q->x - target.x, dz = q->z - target.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 < r2 || d2 < kLayOffNear * kLayOffNear) return 0;
    }
    return PitchGeom_DistanceToGoalMouth(&frame->position, frame->attackSign) > kLayOffGoalMouth;
}
