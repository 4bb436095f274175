/*
 * Keeps a packed table of timed walking instructions and finds a man's record through an index
 * that stores the record number plus one. Starting a move appends a record, the frame update steps
 * it through its states, and removal fills the hole with the last record. A finished move stays in
 * the table, its elapsed time held at the done value, until it is removed from outside. Init must
 * run before the first start, because the capacity is zero until then.
 */
#include "game/rules/IncidentalMove.h"

#include "Core/system/CRand.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"

#include <cmath>

namespace {

constexpr float kReachedSq = 0.25f;     // within 0.5 m
constexpr float kGoalSideStep = 0.7f;   // a follower stands this far goal-side of his man
constexpr float kGoalLineX = 52.46f;
constexpr float kPi = 3.14159265f;
constexpr int32_t kWanderWaitMin = 1000, kWanderWaitSpan = 2001;
constexpr int32_t kFollowDelayMin = 300, kFollowDelaySpan = 301;
constexpr int32_t kLingerMin = 300, kLingerMax = 600;

struct Table {
    int initialised;
    uint8_t count;
    uint8_t capacity;
    uint8_t index[2][11]; // instruction index + 1, 0 for none
    int32_t kinds[INCIDENTAL_CAPACITY];
    IncidentalMove moves[INCIDENTAL_CAPACITY];
};
Table s;

bool Valid(ManRef m) { return m.team >= 0 && m.team < 2 && m.slot >= 0 && m.slot < 11; }

int IndexOf(ManRef m)
{
    if (!Valid(m)) return -1;
    // A man without a move holds 0, which becomes -1 and fails the range test. After a count
    // reset, a man still holding 3 passes that test once three others have started, and only the
    // team and slot comparison rejects him.
    const int i = (int)s.index[m.team][m.slot] - 1;
    // A reset of the count leaves old indices behind: the record must still
    // be this man's.
    if (i < 0 || i >= s.count || s.moves[i].team != m.team || s.moves[i].slot != m.slot) return -1;
    return i;
}

bool Reached(const IncidentalMove &mv)
{
    // A man who cannot be found never counts as arrived, so his move keeps walking until it is
    // removed.
    const Footballer *f = MatchEntities_GetManChecked(mv.team, mv.slot);
    if (!f) return false;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = p->x - mv.target.x, dz = p->z - mv.target.z;
    return dx * dx + dz * dz < kReachedSq;
}

void WanderPoint(IncidentalMove &mv)
{
    const float angle = Geom_RandFloat(-kPi, kPi);
    const float length = Geom_RandFloat(0.0f, mv.distance);
    mv.target = mv.anchor;
    mv.target.x += std::cos(angle) * length;
    mv.target.z += std::sin(angle) * length;
}

// The followed man's target moved toward the goal his team attacks, or a
// wander point when he has no move of his own.
void FollowTarget(IncidentalMove &mv)
{
    const int other = 1 - mv.team;
    int j = -1;
    // Slot 0 is never followed.
    if (mv.param >= 1 && mv.param <= 10) j = IndexOf(ManRef{other, mv.param});
    if (j < 0) {
        WanderPoint(mv);
        return;
    }
    const Vector4 &t = s.moves[j].target;
    // The goal centre lies at z 0. With an attack sign of 1 and a followed target of (49.46, 4),
    // the vector is (3, -4) and its length 5, so the follower is sent to (49.88, 3.44).
    const float gx = (float)MatchEntities_GetAttackSign(other) * kGoalLineX;
    float dx = gx - t.x, dz = -t.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    mv.target = t;
    if (len > 0.0f) {
        mv.target.x += dx / len * kGoalSideStep;
        mv.target.z += dz / len * kGoalSideStep;
    }
}

int StartWander(IncidentalMove &mv)
{
    WanderPoint(mv);
    mv.state = INCIDENTAL_STATE_WALKING;
    return 1;
}

int StartFollow(IncidentalMove &mv)
{
    mv.target = mv.anchor;
    mv.state = INCIDENTAL_STATE_DELAY;
    mv.timer = 0;
    mv.duration = kFollowDelayMin + CRand_Next() % kFollowDelaySpan;
    return 1;
}

int StepWander(IncidentalMove &mv, int32_t ms)
{
    if (mv.state == INCIDENTAL_STATE_WALKING) {
        if (Reached(mv)) {
            mv.state = INCIDENTAL_STATE_WAITING;
            mv.timer = 0;
            // The modulo gives 0 to 2000, so the wait is 1000 to 3000 ms.
            mv.duration = kWanderWaitMin + CRand_Next() % kWanderWaitSpan;
        }
        return 0;
    }
    mv.timer += ms;
    return mv.timer > mv.duration ? 1 : 0;
}

int StepFollow(IncidentalMove &mv, int32_t ms)
{
    switch (mv.state) {
    case INCIDENTAL_STATE_DELAY:
        mv.timer += ms;
        if (mv.timer > mv.duration) {
            // The target is worked out once, when the delay ends; a later change of the followed
            // man's target does not move the follower.
            FollowTarget(mv);
            mv.state = INCIDENTAL_STATE_WALKING;
        }
        return 0;
    case INCIDENTAL_STATE_WALKING:
        if (Reached(mv)) mv.state = INCIDENTAL_STATE_WAITING;
        return 0;
    case INCIDENTAL_STATE_WAITING:
        // The follower holds here while the followed man has a record, even one that already
        // reported done. Only its removal lets him go on to linger.
        if (mv.param >= 1 && mv.param <= 10 && IndexOf(ManRef{1 - mv.team, mv.param}) >= 0) return 0;
        mv.state = INCIDENTAL_STATE_LINGER;
        mv.timer = 0;
        mv.duration = kLingerMin + CRand_Next() % (kLingerMax - kLingerMin + 1);
        return 0;
    default:
        mv.timer += ms;
        return mv.timer > mv.duration ? 1 : 0;
    }
}

} // namespace

void IncidentalMove_Init()
{
    if (s.initialised) return;
    for (auto &team : s.index)
        for (uint8_t &i : team) i = 0;
    s.count = 0;
    s.capacity = INCIDENTAL_CAPACITY;
    s.initialised = 1;
}

void IncidentalMove_DeInit()
{
    s.initialised = 0;
    s.count = 0;
    s.capacity = 0;
}

void IncidentalMove_ResetCount() { s.count = 0; }

int IncidentalMove_Start(int kind, int param, float distance, const Vector4 *anchor, const Footballer *f)
{
    if (s.count >= s.capacity || kind < INCIDENTAL_KIND_NONE || kind > INCIDENTAL_KIND_FOLLOW || !anchor || !f)
        return 0;
    const ManRef m{Footballer_GetTeam(f), Footballer_GetSlot(f)};
    if (!Valid(m)) return 0;
    const int i = s.count;
    // The record is written beyond the counted range, so a failed start leaves nothing visible:
    // index and count change only on success.
    IncidentalMove &mv = s.moves[i];
    mv = IncidentalMove{};
    mv.anchor = *anchor;
    mv.target = *anchor;
    const BallState *ball = MatchEntities_GetBall();
    if (ball) mv.ball = *Ball_GetPosition(const_cast<BallState *>(ball));
    mv.distance = distance;
    mv.param = param;
    mv.team = m.team;
    mv.slot = m.slot;
    s.kinds[i] = kind;
    int ok = 0;
    if (kind == INCIDENTAL_KIND_WANDER) ok = StartWander(mv);
    else if (kind == INCIDENTAL_KIND_FOLLOW) ok = StartFollow(mv);
    if (ok != 1) return 0;
    s.index[m.team][m.slot] = (uint8_t)(i + 1);
    s.count++;
    return 1;
}

int IncidentalMove_HasMove(ManRef man, int *index)
{
    const int i = IndexOf(man);
    if (i < 0) return 0;
    // The index holds only until the next removal, which can put another record in its place.
    if (index) *index = i;
    return 1;
}

int IncidentalMove_GetTarget(ManRef man, Vector4 *out)
{
    const int i = IndexOf(man);
    if (i < 0 || !out) return 0;
    *out = s.moves[i].target;
    return 1;
}

int32_t IncidentalMove_GetElapsed(ManRef man)
{
    const int i = IndexOf(man);
    return i < 0 ? 0 : s.moves[i].elapsed;
}

const IncidentalMove *IncidentalMove_Get(ManRef man)
{
    const int i = IndexOf(man);
    return i < 0 ? nullptr : &s.moves[i];
}

int IncidentalMove_GetCount() { return s.count; }

void IncidentalMove_Remove(ManRef man)
{
    const int i = IndexOf(man);
    if (i < 0) return;
    s.index[man.team][man.slot] = 0;
    const int last = s.count - 1;
    if (i != last) {
        // Filling the hole keeps the used range unbroken, and the moved man's index must follow.
        // With five records, removing record 1 turns record 4 into record 1 and sets its man's
        // entry to 2.
        s.moves[i] = s.moves[last];
        s.kinds[i] = s.kinds[last];
        s.index[s.moves[i].team][s.moves[i].slot] = (uint8_t)(i + 1);
    }
    s.count--;
}

void IncidentalMove_Update()
{
    const int32_t ms = FrameTiming_GetMsPerFrame();
    for (int i = 0; i < s.count; i++) {
        IncidentalMove &mv = s.moves[i];
        int done = 0;
        mv.elapsed += ms;
        if (s.kinds[i] == INCIDENTAL_KIND_WANDER) done = StepWander(mv, ms);
        else if (s.kinds[i] == INCIDENTAL_KIND_FOLLOW) done = StepFollow(mv, ms);
        // The timer stays above its duration, so a finished move reports done again each frame and
        // undoes the addition above.
        if (done) mv.elapsed = INCIDENTAL_DONE_ELAPSED;
    }
}
