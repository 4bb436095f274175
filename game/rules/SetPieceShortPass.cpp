/*
 * Finds a team-mate upfield for a set-piece pass and asks the kick executor for a kick that
 * reaches him. One static machine holds the request and its progress: Start copies the request,
 * each Update handles one step, and Query tells when it has finished. A finished machine must be
 * Reset before it accepts another Start.
 */
#include "game/rules/SetPieceShortPass.h"

#include "Core/system/Random.h"
#include "game/ai/TeamShape.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/rules/SetPieceExec.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceTaker.h"

namespace {

// Indexed by role code: 0 to 4 are backs, 5 to 7 midfielders and 8 to 10 forwards.
constexpr int kGroupOfRole[11] = {
    SHORTPASS_GROUP_BACK,     SHORTPASS_GROUP_BACK,     SHORTPASS_GROUP_BACK,     SHORTPASS_GROUP_BACK,
    SHORTPASS_GROUP_BACK,     SHORTPASS_GROUP_MIDFIELD, SHORTPASS_GROUP_MIDFIELD, SHORTPASS_GROUP_MIDFIELD,
    SHORTPASS_GROUP_FORWARD,  SHORTPASS_GROUP_FORWARD,  SHORTPASS_GROUP_FORWARD,
};

struct Machine {
    int32_t step;
    int32_t failed;
    // A copy, but its bendTable is still the caller's pointer and must stay valid until the target
    // step has run.
    SetPieceShortPassRequest request;
    int32_t builderKind;
    float bend;
    Vector4 target;
    KickTrial trial;
};

Machine m{};

void Finish(int failed)
{
    m.failed = failed;
    m.step = SHORTPASS_FINISHED;
}

// The bend is picked first because the reach depends on it. The receiver's position is copied
// once, so the target does not follow him if he moves on.
void FindTarget()
{
    m.bend = SetPieceTaker_PickBend(m.request.team, m.request.taker, m.request.bendTable);
    float reach = 0.0f, negZ = 0.0f, posZ = 0.0f;
    SetPieceExec_BendProfile(m.bend, m.request.kickKind, m.request.flightHeight, &reach, &negZ, &posZ);
    const int receiver = SetPieceShortPass_FindTarget(&m.request, m.request.minimumDistance, reach);
    const Footballer *f = MatchEntities_GetManChecked(m.request.searchTeam, receiver);
    if (receiver < 0 || !f) {
        Finish(1);
        return;
    }
    m.target = *Footballer_GetPosition(f);
    m.target.y = m.request.flightHeight;
    m.target.w = 1.0f;
    // An unsafe bend becomes a straight kick, with the receiver still the one chosen for the bent
    // kick's reach.
    if (!SetPieceTaker_IsBendSafe(&m.request.ballSpot, &m.target, m.bend, posZ, negZ)) m.bend = 0.0f;
    m.step = SHORTPASS_REQUEST;
}

} // namespace

int SetPieceShortPass_GroupOfRole(int role)
{
    return role >= 0 && role <= 10 ? kGroupOfRole[role] : SHORTPASS_GROUP_BACK;
}

int SetPieceShortPass_FindTarget(const SetPieceShortPassRequest *q, float minimum, float reach)
{
    int groups[3][11], sizes[3] = {0, 0, 0};
    const float s = (float)q->attackSign;
    for (int slot = 0; slot <= 10; slot++) {
        if (!MatchEntities_IsManActive(q->searchTeam, slot)) continue;
        const Footballer *f = MatchEntities_GetManChecked(q->searchTeam, slot);
        if (!f) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        if (!(s * q->ballSpot.x < s * p->x)) continue;
        const float dx = p->x - q->ballSpot.x, dz = p->z - q->ballSpot.z, d2 = dx * dx + dz * dz;
        // Both limits are inclusive. With limits 5 and 20, a man 12 ahead and 9 across has 225,
        // which lies between 25 and 400.
        if (d2 < minimum * minimum || d2 > reach * reach) continue;
        const int g = SetPieceShortPass_GroupOfRole(TeamShape_GetRole(q->searchTeam, slot));
        groups[g][sizes[g]++] = slot;
    }
    // The group values double as search order, so one forward in range rules out every midfielder
    // and back, however near.
    for (int g = 0; g < 3; g++)
        if (sizes[g] > 0) return groups[g][Random_Get(0) % (uint32_t)sizes[g]];
    return -1;
}

void SetPieceShortPass_Init() { m = Machine{}; }
void SetPieceShortPass_Shutdown() { m = Machine{}; }

int SetPieceShortPass_Start(const SetPieceShortPassRequest *request)
{
    if (m.step != SHORTPASS_IDLE || !request) return 0;
    m.failed = 0;
    m.request = *request;
    m.builderKind = SetPieceKick_TableOfKind(request->kickKind);
    m.step = SHORTPASS_TARGET;
    return 1;
}

void SetPieceShortPass_Update()
{
    switch (m.step) {
    case SHORTPASS_TARGET:
        FindTarget();
        break;
    case SHORTPASS_REQUEST: {
        // A height of exactly 0 asks for a kick that lands at the target; any other asks for one
        // passing it at that height.
        const int kind = m.request.flightHeight != 0.0f ? SETPIECEEXEC_PASS_AT_HEIGHT : SETPIECEEXEC_LAND;
        // A busy executor refuses: ask again next frame.
        if (SetPieceExec_Request(kind, m.builderKind, &m.request.ballSpot, &m.target, m.bend, 1.0f) == 0)
            m.step = SHORTPASS_WAIT;
        break;
    }
    case SHORTPASS_WAIT: {
        int done = 0, success = 0;
        SetPieceExec_GetResult(&done, &success, &m.trial);
        if (done)
        if (done) Finish(!success);
        break;
    }
    default:
        break;
    }
}

// Success already reads 1 while the machine is running, so use it only when the return value is 1.
int SetPieceShortPass_Query(int *outSuccess)
{
    if (outSuccess) *outSuccess = !m.failed;
    return m.step == SHORTPASS_FINISHED;
}

// The copy is made in any step. A finish without a receiver also returns 1, so check Query for
// success first.
int SetPieceShortPass_GetTrial(KickTrial *out)
{
    if (out) *out = m.trial;
    return m.step == SHORTPASS_WAIT || m.step == SHORTPASS_FINISHED;
}

int SetPieceShortPass_GetTarget(Vector4 *out)
{
    if (out) *out = m.target;
    return m.step == SHORTPASS_WAIT || m.step == SHORTPASS_FINISHED;
}

// An idle machine leaves the executor alone, so it cannot cancel a request made by someone else.
void SetPieceShortPass_Reset()
{
    if (m.step != SHORTPASS_IDLE) SetPieceExec_Reset();
    m.step = SHORTPASS_IDLE;
}

int SetPieceShortPass_GetStep() { return m.step; }
