/*
 * Condenses the foul report and the offside check into one record that says which team restarts,
 * how and from where. Update reads the foul first and the offside second, so the later write wins,
 * then works out whether the spot is near the attacked goal. The flag stays up until it is
 * cleared, while the other fields keep their last values.
 */
#include "game/rules/FoulSource.h"

#include "Core/math/MathFunctions.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamStats.h"
#include "game/rules/FoulReport.h"
#include "game/rules/Offside.h"

namespace {

constexpr float kHalfLength = 52.46f, kHalfWidth = 34.8025f;
constexpr float kNearDistance = 42.5f;
constexpr float kAreaHalfWidth = 20.22f, kAreaFront = 35.83f;

struct FoulRecord {
    int flag, type, team;
    Vector4 spot;
    ManRef offender;
    int near;
};

FoulRecord s = {0, 0, -1, {0, 0, 0, 1}, {-1, -1}, 0};



// Keeps a restart on the pitch: a man caught at x = 54 gives a spot at 52.46. Height is left
// alone.
Vector4 Clamped(const Vector4 &p)
{
    Vector4 c = p;
    c.x = MathFunctions_Clamp(c.x, -kHalfLength, kHalfLength);
    c.z = MathFunctions_Clamp(c.z, -kHalfWidth, kHalfWidth);
    return c;
}

} // namespace

void FoulSource_Reset() { s = FoulRecord{0, 0, -1, {0, 0, 0, 1}, {-1, -1}, 0}; }

// The foul report is only read, not cleared, so a second call with its flag still up would count
// the infringement in the team stats again.
void FoulSource_Update()
{
    if (FoulReport_IsFoul()) {
        const Footballer *victim = FoulReport_GetVictim();
        const Footballer *offender = FoulReport_GetOffender();
        if (victim && MatchEntities_IsValidTeam(victim->id.team)) {
            s.flag = 1;
            // The victim's side gets the restart, and since it is the attacking side, the area
            // test looks at the goal it attacks.
            s.team = victim->id.team;
            Vector4 at;
            FoulReport_GetPosition(&at);
            s.spot = Clamped(at);
            s.type = FoulSource_IsInPenaltyArea(s.team, &at) ? FOULTYPE_PENALTY : FOULTYPE_FREE_KICK;
            TeamStats_AddInfringement(offender ? offender->id : ManRef{-1, -1}, victim->id, 0);
        }
    }
    // An offside in the same frame wins over the foul.
    if (Offside_HasOffence() && MatchEntities_IsValidTeam(Offside_GetOffenceTeam())) {
        s.flag = 1;
        s.type = FOULTYPE_OFFSIDE;
        s.offender = ManRef{Offside_GetOffenceTeam(), Offside_GetOffenceSlot()};
        // The offence names the guilty team, so the restart goes to the other one, 0 for 1 and 1
        // for 0.
        s.team = 1 - s.offender.team;
        Vector4 p;
        MatchEntities_GetManPosition(&p, s.offender.team, s.offender.slot);
        s.spot = Clamped(p);
        // Consumed here, otherwise the same offside would be raised again next frame.
        Offside_ClearOffence();
    }
    if (s.flag) FoulSource_UpdateNear(&s.spot, s.team);
}

void FoulSource_ClearFlag() { s.flag = 0; }
void FoulSource_ClearFlagAlt() { s.flag = 0; }

int FoulSource_IsFoul() { return s.flag; }
int FoulSource_GetType() { return s.type; }
int FoulSource_GetTeam() { return s.team; }
int FoulSource_IsNear() { return s.near; }
void FoulSource_GetSpot(Vector4 *out)
{
    if (out) *out = s.spot;
}
void FoulSource_GetOffender(ManRef *out)
{
    if (out) *out = s.offender;
}

// The setters write a single field each and do not refresh the near flag; UpdateNear must follow a
// change of spot or team.
void FoulSource_SetFlag(int flag) { s.flag = flag; }
void FoulSource_SetType(int type) { s.type = type; }
void FoulSource_SetTeam(int team) { s.team = team; }
void FoulSource_SetSpot(const Vector4 *spot)
{
    if (spot) s.spot = Clamped(*spot);
}

void FoulSource_UpdateNear(const Vector4 *spot, int team)
{
    s.near = spot && MatchEntities_IsValidTeam(team) ? FoulSource_IsNearGoal(team, spot) : 0;
}

int FoulSource_IsInPenaltyArea(int team, const Vector4 *spot)
{
    if (!spot || !MatchEntities_IsValidTeam(team)) return 0;
    // Multiplying by the attack sign folds both ends into one, so a spot at x = -40 for a team
    // attacking towards negative x is tested as 40. The borders belong to the area.
    const float x = MatchEntities_GetAttackSign(team) * spot->x;
    const float z = spot->z < 0.0f ? -spot->z : spot->z;
    return z <= kAreaHalfWidth && x >= kAreaFront && x <= kHalfLength;
}

int FoulSource_IsNearGoal(int team, const Vector4 *spot)
{
    if (!spot || !MatchEntities_IsValidTeam(team)) return 0;
    // Only the distance along the pitch counts, not the angle to the goal. Attacking towards
    // positive x, a spot at x = 12 is 40.46 away and near, while x = 5 is 47.46 away and not.
    const float d = MatchEntities_GetAttackSign(team) * kHalfLength - spot->x;
    return (d < 0.0f ? -d : d) < kNearDistance;
}
