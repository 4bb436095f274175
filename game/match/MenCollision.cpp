/*
 * Keeps the men out of the goal frame, the surroundings of the pitch and each other, and finds
 * which man's body the ball strikes on its way through a frame. Init or Prepare sets the
 * frame-scaled thresholds that the later steps compare with movement per frame, so one of them has
 * to run first. The bounds and push-apart steps move men directly, judging each move from the
 * previous to the current position. The ball test sweeps the ball from its reference position to
 * its position, may hand the nearest contact to the deflection, and leaves the struck man in
 * shared state for the getters.
 */
#include "game/match/MenCollision.h"

#include "game/match/FootballerAnim.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/BodyCollision.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGrid.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"

#include <cmath>
#include <initializer_list>

namespace {
// Apart from cutscenePlaying, the calls are used without a null test, so they must be installed
// before men are moved or the ball is tested.
MenCollisionHooks s_hooks;
}

// The table is copied, so the caller's struct need not outlive the call.
void MenCollision_SetHooks(const MenCollisionHooks *hooks) { s_hooks = hooks ? *hooks : MenCollisionHooks{}; }

namespace {
int CutscenePlaying() { return s_hooks.cutscenePlaying ? s_hooks.cutscenePlaying() : 0; }
} // namespace

namespace {

constexpr float kManRadius = 0.3f;
// Two man radii: centres closer than this overlap.
constexpr float kSeparation = 0.6f;
constexpr float kBodyRestitution = 0.2f;
constexpr float kFocusMargin = 2.0f;
constexpr float kLowBall = 1.0f;
constexpr float kGoalLine = 52.46f, kTouchLine = 34.8025f;
// Centre of a goal post in the positive quarter; the other three follow by the signs of x and z.
constexpr float kPostX = 52.4f, kPostZ = 3.72f;

// The hit fields hold the outcome of the latest ball test; enabled survives Prepare and is cleared
// by Init.
struct MenState {
    int enabled;
    int hit;
    ManRef struck;
    float minDeflectSpeed; // 0.05 x frame scale
    float maxUpSpeed;      // 0.1 x frame scale
    float bumpThreshold;   // 0.175 x frame scale
};
// The starting thresholds equal a frame scale of 1.4, for example 0.05 x 1.4 = 0.07, until
// FrameValues replaces them.
MenState s = {0, 0, {-1, -1}, 0.07f, 0.14f, 0.245f};

// Zero counts as negative.
float Sign(float v) { return v > 0.0f ? 1.0f : -1.0f; }

void FrameValues()
{
    const float f = FrameTiming_GetFrameScale();
    s.minDeflectSpeed = 0.05f * f;
    s.maxUpSpeed = 0.1f * f;
    s.bumpThreshold = 0.175f * f;
}

SmodelRecord *ModelOf(const Footballer *f) { return f ? s_hooks.manBodyModel(Footballer_GetMan(f)) : nullptr; }

// ---- bounds -----------------------------------------------------------------

// The corrected position of a man near a goal mouth; false when no rule applies.
bool GoalMouth(const Vector4 &p, Vector4 *q)
{
    // Cheap rejection one metre around the mouth (52.46 - 1 and 3.72 + 1); q is left unwritten
    // here.
    if (!(std::fabs(p.x) > 51.46f && std::fabs(p.z) < 4.72f)) return false;
    // This s is the side of the pitch and hides the file's state of the same name.
    const float s = p.x > 0.0f ? 1.0f : -1.0f, sz = p.z > 0.0f ? 1.0f : -1.0f;
    const float ax = std::fabs(p.x), az = std::fabs(p.z);
    bool applied = false, inside = false;
    *q = p;

    // The post.
    Vector4 d{p.x - s * kPostX, 0.0f, p.z - sz * kPostZ, 0.0f};
    // Within about 0.306 of the post's centre the man is set 0.36 away from it. The direction is
    // first bent 0.06 toward midfield, so he slides off on the pitch side: from (52.4, 3.92) the
    // offset (0, 0.2) becomes (-0.06, 0.2), which puts him near (52.30, 4.06).
    if (d.x * d.x + d.z * d.z < 0.0936f) {
        d.x += p.x > 0.0f ? -0.06f : 0.06f;
        float l = std::sqrt(d.x * d.x + d.z * d.z);
        // A man exactly on the bent centre has no direction and is left to the rules below.
        if (l > 0.0f) {
            *q = Vector4{s * kPostX + d.x / l * 0.36f, p.y, sz * kPostZ + d.z / l * 0.36f, p.w};
            applied = true;
        }
    }
    // The net's sides.
    if (ax > 52.46f && ax < 54.495f && az > 3.42f && az < 4.02f) {
        *q = p;
        inside = az < kPostZ;
        q->z = (inside ? 3.42f : 4.02f) * sz;
        q->x = p.x + (p.x > 0.0f ? -0.05f : 0.05f);
        applied = true;
    }
    // The net's back.
    if (ax > 54.195f && ax < 54.795f && az < kPostZ) {
        *q = p;
        inside = ax < 54.495f;
        q->x = (inside ? 54.195f : 54.795f) * s;
        applied = true;
    }
    // Restores the side limit that the back rule dropped in a corner: at (54.3, 3.6) the back rule
    // gives (54.195, 3.6), and this brings z to 3.42.
    if (inside) {
        if (std::fabs(q->x) > 54.195f) q->x = 54.195f * Sign(q->x);
        if (std::fabs(q->z) > 3.42f) q->z = 3.42f * Sign(q->z);
    }
    return applied;
}

// ---- push-apart -------------------------------------------------------------

bool HoldsOrTouches(const Footballer *f)
{
    return f == Possession_GetHolder() || f == Possession_GetContactMan() || Footballer_HasBall(f);
}

bool HasPlan(const Footballer *f, int32_t *frame)
{
    // Eligible passes a null frame, so the installed call has to accept one.
    return s_hooks.aiReachFrame(f, frame) != 0;
}

float Moved(const Footballer *f)
{
    const Vector4 *prev = Footballer_GetPreviousPosition(f);
    const float dx = f->position.x - prev->x, dz = f->position.z - prev->z;
    return std::sqrt(dx * dx + dz * dz);
}

// -1: a yields, 1: b yields, 0: undecided.
int TieBreak(const Footballer *a, const Footballer *b)
{
    int32_t fa = 0, fb = 0;
    const bool pa = HasPlan(a, &fa), pb = HasPlan(b, &fb);
    // A man with a plan keeps his place against one without. With two plans the later frame
    // yields, so frames 12 and 9 give -1; after that the higher intercept index yields.
    if (pa != pb) return pa ? 1 : -1;
    if (pa && pb && fa != fb) return fa > fb ? -1 : 1;
    const int32_t ia = Footballer_GetInterceptIndex(a, 1), ib = Footballer_GetInterceptIndex(b, 1);
    if (ia != ib) return ia > ib ? -1 : 1;
    return 0;
}

// The man who yields of p and its neighbour r (r on a tie).
Footballer *Yielder(Footballer *p, Footballer *r)
{
    const bool ph = HoldsOrTouches(p), rh = HoldsOrTouches(r);
    // Having the ball outranks every brain state; when both or neither have it, the states decide.
    if (ph != rh) return ph ? r : p;

    // A man in the state keeps his place against one who is not; when both
    // share it, the ball race (air and chaser) and then the tie-break decide.
    const int32_t bp = Footballer_GetBrainState(p), br = Footballer_GetBrainState(r);
    // The order of the list is the priority: the first state that either man is in settles the
    // matter or leads to the tie-break.
    for (int32_t state : {BRAIN_RECEIVER, BRAIN_AFTER_TOUCH, BRAIN_AIR, BRAIN_CHASER, BRAIN_HUMAN_CHASER, BRAIN_SHORT_LIST}) {
        const bool ip = bp == state, ir = br == state;
        if (ip != ir) return ip ? r : p;
        if (!ip) continue;
        if (state == BRAIN_AIR || state == BRAIN_CHASER) {
            // With no winner, or a third man winning, the race decides nothing and the tie-break
            // follows.
            const Footballer *winner = s_hooks.playerAIBallRaceWinner();
            if (winner == p) return r;
            if (winner == r) return p;
        }
        // Both men are in this state, so no later entry could match either of them.
        break;
    }
    int t = TieBreak(p, r);
    if (t != 0) return t < 0 ? p : r;
    // Last resort: the man who moved less this frame yields.
    return Moved(p) < Moved(r) ? p : r;
}

bool Plain(const Footballer *f)
{
    // A man with no ball, no brain state or sub-state, and no challenge in which his duel role is
    // 0.
    return !HoldsOrTouches(f) && Footballer_GetBrainState(f) == BRAIN_NONE && Footballer_GetBrainSubState(f) == 0 &&
           !(Footballer_IsInChallenge(f) && Footballer_GetDuelRole(f) == 0);
}

void Bump(Footballer *a, Footballer *b)
{
    if (Footballer_GetTeam(a) == Footballer_GetTeam(b)) return;
    if (Footballer_IsExcluded(a) || Footballer_IsExcluded(b)) return;
    const bool plainA = Plain(a), plainB = Plain(b);
    // Two plain men need twice the difference in movement: at a frame scale of 1.4 that is 0.49
    // instead of 0.245.
    const float threshold = s.bumpThreshold * (plainA && plainB ? 2.0f : 1.0f);
    const Vector4 *pa = Footballer_GetPreviousPosition(a), *pb = Footballer_GetPreviousPosition(b);
    const float ax = std::fabs(a->position.x - pa->x), az = std::fabs(a->position.z - pa->z);
    const float bx = std::fabs(b->position.x - pb->x), bz = std::fabs(b->position.z - pb->z);
    // The axes are compared separately, and the man who moved more is given the other as contact
    // opponent, provided he is plain. PushApart calls this after PushPair, so the yielder's
    // movement includes his push.
    if ((ax - bx > threshold || az - bz > threshold) && plainA) Footballer_SetContactOpponent(a, Footballer_GetSlot(b));
    else if ((bx - ax > threshold || bz - az > threshold) && plainB)
        Footballer_SetContactOpponent(b, Footballer_GetSlot(a));
}

void PushPair(Footballer *p, Footballer *r, const SweptCircleContact &c)
{
    // Only the yielder is moved; the other man keeps his position and serves as the fixed
    // reference for direction and distance.
    Footballer *yielder = Yielder(p, r);
    Footballer *other = yielder == p ? r : p;
    const Vector4 *yPrev = Footballer_GetPreviousPosition(yielder), *oPrev = Footballer_GetPreviousPosition(other);
    // Movement below this on both axes counts as standing still, because its heading would be
    // noise.
    const float least = 0.001f * FrameTiming_GetDt();

    auto turned = [&](const Vector4 &move) {
        // The movement turned a right angle toward the yielder's side.
        const float heading = std::atan2(move.z, move.x);
        const float toYielder = std::atan2(yielder->position.z - other->position.z,
                                           yielder->position.x - other->position.x);
        const float turn = Angle_IsNegativeTurn(heading, toYielder) ? -1.5707964f : 1.5707964f;
        return Vector4{std::cos(heading + turn), 0.0f, std::sin(heading + turn), 0.0f};
    };
    Vector4 oMove{other->position.x - oPrev->x, 0.0f, other->position.z - oPrev->z, 0.0f};
    Vector4 yMove{yielder->position.x - yPrev->x, 0.0f, yielder->position.z - yPrev->z, 0.0f};
    Vector4 dir;
    // The yielder steps sideways out of the other man's path. If the other stands still, the
    // yielder's own path is used, and if both stand, the line between their previous positions.
    if (std::fabs(oMove.x) >= least || std::fabs(oMove.z) >= least) dir = turned(oMove);
    else if (std::fabs(yMove.x) >= least || std::fabs(yMove.z) >= least) dir = turned(yMove);
    else dir = Vector4{yPrev->x - oPrev->x, 0.0f, yPrev->z - oPrev->z, 0.0f};
    const float l = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // A zero direction stays zero, so two men standing on the same spot are not moved by the push.
    if (l > 0.0f) dir.x /= l, dir.z /= l;

    Vector4 closest;
    const float gap = Geom_ClosestPointOnSegment(oPrev, &other->position, &yielder->position, &closest);
    // Measured from the yielder's end position to the other's whole path this frame: a gap of 0.45
    // gives a push of 0.15.
    float push = kSeparation - gap;
    // A negative push means the sweep touched but the yielder ended clear of the path. If the two
    // paths cross within the frame, the gap is added (0.8 gives 1.4); otherwise the closest
    // approach sets the push (0.5 gives 0.1).
    if (push < 0.0f) {
        float t, u;
        const bool cross = Geom_IntersectLines(&t, &u, yPrev, &yielder->position, oPrev, &other->position) &&
                           t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
        push = cross ? kSeparation + gap : kSeparation - c.closest;
    }
    Vector4 moved{yielder->position.x + dir.x * push, yielder->position.y, yielder->position.z + dir.z * push,
                  yielder->position.w};
    Footballer_SetPosition(yielder, &moved);
    Footballer_SetFrameFlag(yielder, 1);
}

bool MayCollide(const Footballer *p, const Footballer *r)
{
    // A man in a challenge, except kind 8, passes through a man whose collision flag is clear. One
    // such direction is enough to stop the pair from colliding.
    auto blocked = [](const Footballer *a, const Footballer *b) {
        return Footballer_IsInChallenge(a) && Footballer_GetChallengeKind(a) != 8 && !Footballer_GetCollisionFlag(b);
    };
    return !blocked(p, r) && !blocked(r, p);
}

// ---- ball against men ---------------------------------------------------------

bool Eligible(Footballer *f, const Footballer *holder)
{
    // Men who may play the ball themselves are left out, so that this test does not treat their
    // touch as an accidental hit.
    if (f == holder || Possession_CanManPlayBallOrFlag(f) || f == Possession_GetContactMan()) return false;
    if (holder && Footballer_GetTeam(f) == Footballer_GetTeam(holder)) return false;
    if (FootballerAnim_IsSpecialAnim(f)) return false;
    const int32_t brain = Footballer_GetBrainState(f);
    if (brain == BRAIN_AFTER_TOUCH) return false;
    // A man with a plan for the ball is not an obstacle to it. In the air and chaser states this
    // protects the race winner; the loser can be struck, and without a winner neither state can.
    if (brain != BRAIN_NONE && HasPlan(f, nullptr)) {
        if (brain == BRAIN_AIR || brain == BRAIN_CHASER) {
            const Footballer *winner = s_hooks.playerAIBallRaceWinner();
            if (!winner || winner == f) return false;
        } else {
            return false;
        }
    }
    if (Footballer_GetSlot(f) == 0 && s_hooks.keeperStateFlag(0, 2)) return false;
    if (Footballer_IsExcluded(f)) return false;
    return true;
}

} // namespace

void MenCollision_Init()
{
    FrameValues();
    s.hit = 0;
    s.struck = ManRef{-1, -1};
    s.enabled = 0;
}

// Unlike Init, this keeps the enabled switch, so it can run between tests without losing the
// setting.
void MenCollision_Prepare()
{
    FrameValues();
    s.hit = 0;
    s.struck = ManRef{-1, -1};
}

// Kinds other than 1 change nothing; the result is 0 for kind 1 and nonzero for the rest.
int MenCollision_SetEnabled(int kind, int value)
{
    if (kind == 1) s.enabled = value;
    return kind - 1;
}

int MenCollision_IsEnabled() { return s.enabled; }

// The outer limit is applied before the goal mouth, which then works from the corrected position.
void MenCollision_KeepInBounds()
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        Vector4 p = f->position;
        // One metre beyond the goal line and touch line; men may stay further out while a restart
        // is pending.
        if (MatchPhase_GetState() != MATCHSTATE_RESTART_PENDING && (std::fabs(p.x) > 53.46f || std::fabs(p.z) > 35.8025f)) {
            const ManRef id = Footballer_GetId(f);
            // The career player in focus mode 1 is clamped to a plain rectangle instead of being
            // pushed out of the stadium's shapes: x = 55 becomes 54.46.
            if (s_hooks.careerPlayerIs(id.team, id.slot) && !CutscenePlaying() && s_hooks.careerPlayerFocusMode() == 1) {
                const float mx = kGoalLine + kFocusMargin, mz = kTouchLine + kFocusMargin;
                p.x = p.x > mx ? mx : (p.x < -mx ? -mx : p.x);
                p.z = p.z > mz ? mz : (p.z < -mz ? -mz : p.z);
            } else {
                StadiumCollision_PushOutPoint(&p, kManRadius);
            }
            if (p.x != f->position.x || p.z != f->position.z) Footballer_SetPosition(f, &p);
        }
        Vector4 q;
        if (GoalMouth(f->position, &q)) {
            // The contact is dropped before the man is moved, since his new place no longer
            // matches the touch.
            if (f == Possession_GetContactMan()) Possession_ClearContact();
            Footballer_SetPosition(f, &q);
            Footballer_SetFrameFlag(f, 1);
        }
    }
}

// Tries the first two grid neighbours of a man and resolves at most one pair for him. The contact
// mark set here keeps a man from being picked as a neighbour again, and it has to be cleared
// elsewhere before the next frame's pass.
void MenCollision_PushApart()
{
    ManIterator it;
    for (Footballer *p = MatchEntities_FirstActiveMan(&it); p; p = MatchEntities_NextActiveMan(&it)) {
        const ManRef pid = Footballer_GetId(p);
        const int n = PitchGrid_GetNeighbourCount(pid);
        for (int k = 0; k < n && k < 2; ++k) {
            Footballer *r = MatchEntities_GetManByRef(PitchGrid_GetNeighbour(pid, k));
            if (!r || r == p || Footballer_GetCollisionContact(r) || !MayCollide(p, r)) continue;
            const Vector4 *pp = Footballer_GetPreviousPosition(p), *rp = Footballer_GetPreviousPosition(r);
            // Sweeping both circles over the frame catches men who run through each other and end
            // up apart.
            SweptCircleQuery q{pp, &p->position, rp, &r->position, kManRadius, kManRadius};
            SweptCircleContact c;
            Geom_SweptCircles(&c, &q);
            if (!c.hit && !c.overlap) continue;
            PushPair(p, r, c);
            Footballer_SetCollisionContact(p, 1);
            Footballer_SetCollisionContact(r, 1);
            Bump(p, r);
            break;
        }
    }
}

// Returns whether the last pass run found a man, so a hit followed by an empty pass returns 0
// while MenCollision_GetBallHitState still returns 1.
int MenCollision_TestBall()
{
    s.hit = 0;
    s.struck = ManRef{-1, -1};
    BallState *ball = MatchEntities_GetBall();
    if (!ball) return 0;
    Footballer *holder = Possession_GetHolder();
    // A holder who is in some brain state but cannot play the ball does not stop the test.
    if (holder && (Footballer_GetBrainState(holder) == BRAIN_NONE || Possession_CanManPlayBall(holder))) return 0;
    if (Possession_GetContactKind() != 0) return 0;
    if (s_hooks.aiScheduleMode() == 4 && ball->position.y < kLowBall) return 0;
    const KickRecord *kick = MatchEntities_GetKickRecord(0);
    if (!kick || kick->contactState != 0 || MatchEntities_IsKeeperHolding()) return 0;

    const float r = Ball_GetRadius();
    float total = 0.0f;
    int lastHit = 0;
    // Up to three hits in one frame; each pass takes the earliest contact along what is left of
    // the path.
    for (int pass = 0; pass < 3; ++pass) {
        Footballer *struck = nullptr;
        BodyContact best{};
        float bestT = 100000.0f;
        ManIterator it;
        for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
            if (!PitchGrid_IsNearBall(Footballer_GetId(f)) || !Eligible(f, holder)) continue;
            BodyCollisionMan man{ModelOf(f), BODYSET_ALL, Footballer_GetId(f)};
            BodyCollisionBall end{ball->position, r};
            BodyContact c;
            if (!BodyCollision_TestSweptBall(&c, &man, &ball->referencePosition, &end)) continue;
            if (c.t < bestT) {
                bestT = c.t;
                best = c;
                struck = f;
            }
        }
        lastHit = struck ? 1 : 0;
        if (!struck) break;
        // The fractions of the passes are summed as one frame's time: 0.6 and then 0.5 exceed 1,
        // so the second contact is not acted on.
        total += best.t;
        if (total > 1.0f) break;

        s.hit = 1;
        s.struck = Footballer_GetId(struck);
        const bool keeper = Footballer_GetSlot(struck) == 0;
        if (s.enabled) {
            const int32_t type = SetPieceState_GetRestartType();
            // From a free kick the ball bounces off whichever man it strikes first. Clearing the
            // restart type limits this to one bounce; afterwards, as in other play, only a keeper
            // (slot 0) deflects it.
            if (type == RESTART_FREE_KICK_NEAR || type == RESTART_FREE_KICK) {
                SetPieceState_SetRestartType(RESTART_NONE);
                MenCollision_DeflectBall(ball, struck, &best);
                Possession_RecordLastContact(struck);
            } else if (keeper) {
                MenCollision_DeflectBall(ball, struck, &best);
                Possession_RecordLastContact(struck);
            }
        }
        const KickRecord *kick = MatchEntities_GetKickRecord(0);
        if (!keeper) Possession_RecordLastToucher(struck);
        else if (kick && kick->lastKickKind == KICKKIND_THROW_IN && !kick->kickFlag) Possession_RecordLastToucher(struck);
        // The next pass starts at this contact. This must follow the deflection, which still needs
        // the old start of the path.
        ball->referencePosition = best.centre;
    }
    return lastHit;
}

int MenCollision_GetBallHitState() { return s.hit; }
// The last man struck when several were hit, or {-1, -1} when none was.
ManRef MenCollision_GetBallHitMan() { return s.struck; }

// Tests one named man with the chosen body set and, if asked, another ball radius; the shared hit
// state is not touched. An unknown man clears the result.
int MenCollision_TestChallengeBodies(BodyContact *out, const MenCollisionBallQuery *query)
{
    BallState *ball = MatchEntities_GetBall();
    Footballer *f = query ? MatchEntities_GetManByRef(query->man) : nullptr;
    if (!ball || !f) {
        *out = BodyContact{};
        return 0;
    }
    BodyCollisionMan man{ModelOf(f), query->bodySet, query->man};
    BodyCollisionBall end{ball->position, query->useRadius ? query->radius : Ball_GetRadius()};
    return BodyCollision_TestSweptBall(out, &man, &ball->referencePosition, &end);
}

int MenCollision_TestBodies(BodyContact *out, const MenCollisionPairQuery *query)
{
    Footballer *a = query ? MatchEntities_GetManByRef(query->a) : nullptr;
    Footballer *b = query ? MatchEntities_GetManByRef(query->b) : nullptr;
    if (!a || !b) {
        *out = BodyContact{};
        return 0;
    }
    BodyCollisionMan ma{ModelOf(a), query->bodySetA, query->a}, mb{ModelOf(b), query->bodySetB, query->b};
    return BodyCollision_TestMen(out, &ma, &mb, query->bodySetA, query->bodySetB);
}

// Expects reference position, position and velocity as they were before the hit, and replaces the
// latter two. Frame thresholds must be current.
void MenCollision_DeflectBall(BallState *ball, Footballer *man, const BodyContact *contact)
{
    Possession_OnDeflection(man);
    s_hooks.keeperPlanResetTeam(0);
    s_hooks.keeperPlanResetTeam(1);

    Vector4 v = ball->velocity;
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A slow ball is raised to the least speed before reflecting: at a frame scale of 1.4, 0.035
    // is doubled to 0.07. Zero speed is handled apart to avoid dividing by it.
    if (speed < s.minDeflectSpeed) {
        if (speed > 0.0f) {
            const float k = s.minDeflectSpeed / speed;
            v.x *= k, v.y *= k, v.z *= k;
        } else {
            // No direction of its own: off the body along the normal.
            v.x = -contact->normal.x * s.minDeflectSpeed;
            v.y = -contact->normal.y * s.minDeflectSpeed;
            v.z = -contact->normal.z * s.minDeflectSpeed;
        }
    }
    Vector4 position, velocity;
    // An overlapping contact is resolved from the centre, the normal and the man's body; a swept
    // one from the point and fraction t along the ball's path.
    if (contact->overlap) {
        BodyCollision_ReflectOffMan(&contact->centre, &contact->normal, &v, &position, &velocity, kBodyRestitution,
                                    man);
    } else {
        BodyCollision_Reflect(&contact->centre, &contact->point, contact->t, &ball->referencePosition,
                              &ball->position, &v, &position, &velocity, kBodyRestitution);
    }
    const float r = Ball_GetRadius();
    // The centre may not lie lower than one radius above the ground, and a downward speed is
    // dropped there.
    if (position.y < r) {
        position.y = r;
        if (velocity.y < 0.0f) velocity.y = 0.0f;
    }
    // Caps the rise alone, leaving the horizontal speed as reflected: at a frame scale of 1.4, 0.3
    // becomes 0.14.
    if (velocity.y > s.maxUpSpeed) velocity.y = s.maxUpSpeed;
    ball->position = position;
    ball->velocity = velocity;
    Ball_SetOnGround(ball, 0);

    KickRecord *kick = MatchEntities_GetKickRecord(0);
    if (kick) {
        kick->contactFlag = 1;
        kick->kickFlag = 1;
        kick->idleFrames = 0;
    }
    Ball_SetMotionChanged(ball);
    // Comes after the new velocity is stored, so the contact is recorded with the speed after the
    // bounce.
    Ball_RecordContact(ball, &contact->point, &ball->orientation, contact->t, &ball->velocity,
                       Ball_GetEffectiveSideSpin(ball), Ball_GetEffectiveTopSpin(ball), 1);
}
