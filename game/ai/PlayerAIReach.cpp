/*
 * Decides whether a footballer can meet the ball on its predicted path and, when he can, fills a
 * PlayerAIRecord with the meeting point, timing and headings. A ManMotion snapshot (start place,
 * start delay, run and sprint legs) comes first and feeds the reach test for one path index; the
 * path search repeats that test in coarse steps and then halves back. The other planners work back
 * from a crossing or a contact entry to an approach point and check that he gets there in time.
 * PlayerAI_PlanReceive, PlayerAI_PlanChase and PlayerAI_PlanFirstTouch sit on top and try these
 * plans in turn. Path indices count frames, so index times frame length is the ball's arrival
 * time.
 */
#include "game/ai/PlayerAIReach.h"

#include "game/ai/ContactWindows.h"

#include <cmath>

#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManState.h"
#include "game/actions/Run.h"
#include "game/characters/ManAnim.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/control/Selection.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"

namespace {

constexpr float kPi = 3.14159265f;
// Without a snapshot the run fit allows up to 5.5 m/s.
constexpr float kDefaultRunSpeedSq = 30.25f;
// Below 4.5 m/s a run does as well as a sprint.
constexpr float kMinSprintSpeedSq = 20.25f;
// Brain states whose men may start as soon as their animation allows it.
constexpr int32_t kEarlyStartStates = BRAIN_RECEIVER | BRAIN_LOOSE | BRAIN_LOOSE_ASSIST | BRAIN_LOOSE_KEEPER |
                                      BRAIN_CHASER | BRAIN_AFTER_TOUCH | BRAIN_SHORT_LIST | BRAIN_HUMAN_CHASER;

// The angle runs from +x toward +z and ignores height; two equal points give 0.
float Bearing(const Vector4 &from, const Vector4 &to) { return Angle_Wrap(atan2f(to.z - from.z, to.x - from.x)); }

// No bounds check here: the index must already lie inside the current path.
const Vector4 &PathPosition(int index) { return BallPath_GetPoint(index)->position; }

// The leg of one animation at the man's rate.
PlayerAIMoveLeg MakeLeg(const PlayerAIRunMetrics *metrics, float rate)
{
    PlayerAIMoveLeg leg{};
    leg.distance = metrics->distance;
    // A rate above 1 shortens the leg: 800 ms at rate 1.25 becomes 640 ms. A rate of zero or less
    // leaves the time as measured instead of dividing by it.
    leg.time = rate > 0.0f ? metrics->time / rate : metrics->time;
    const float seconds = FrameTiming_GetSecondsPerMs() * leg.time;
    // A leg without time gets speed 0, which gives it a reach radius of 0 in TryLeg.
    leg.speed = seconds > 0.0f ? leg.distance / seconds : 0.0f;
    leg.speedSq = leg.speed * leg.speed;
    return leg;
}

// The leg the fit uses without a snapshot: the module's metrics, capped.
PlayerAIMoveLeg DefaultLeg(int sprint)
{
    PlayerAIMoveLeg leg = MakeLeg(PlayerAI_GetRunMetrics(sprint), 1.0f);
    // The speed is overwritten outright while distance and time stay as measured, so here speed
    // need not equal distance over time.
    leg.speedSq = kDefaultRunSpeedSq;
    leg.speed = std::sqrt(kDefaultRunSpeedSq);
    return leg;
}

// The blend shared by the run and sprint fits: half-way between the leg's
// own time and the time the required speed gives.
void BlendScales(PlayerAIMoveScales *out, const PlayerAIMoveLeg &leg, float q, float closeDistance)
{
    // T and the leg's distance are divisors below, so both fits reject a leg with zero time or
    // distance before they call this.
    const float T = leg.time;
    const float need = std::sqrt(q);
    float blended = T;
    // A point already under his feet needs no speed: keep the leg's time
    // rather than divide by zero.
    if (need > 0.0f && leg.speed > 0.0f) blended = T + (T / (need / leg.speed) - T) * 0.5f;
    // This is a ratio of times, so above 1 means a slower leg. With an 800 ms leg at 5 m/s and a
    // needed 4 m/s, the needed time is 1000 ms, the blend is 900 ms and the scale is 1.125.
    float speed = blended / T;
    // A scale of exactly 1 reads as "no scale" downstream.
    if (speed == 1.0f) speed = 0.999f;
    const float l = leg.distance;
    // A negative closeDistance means "not given"; the long form then reduces to the distance
    // covered at the needed speed in the blended time, over the leg's distance. For 900 ms at 4
    // m/s on a 4 m leg that is 3.6 / 4 = 0.9.
    const float second =
        closeDistance >= 0.0f ? closeDistance / l : (l + (blended * need * FrameTiming_GetSecondsPerMs() - l)) / l;
    out->set = 1;
    out->speed = speed;
    out->second = second;
}

// Where the man's approach toward the point ends and how long it takes: he
// runs straight at the point at the leg's speed and keeps the last leg (or
// the whole way when it is shorter) for the timed arrival. Fails when the
// run before it does not fit the time.
int FitApproach(const ManMotion *m, const PlayerAIMoveLeg &leg, const Vector4 &target, float limitMs,
                Vector4 *outArrival, float *outDuration)
{
    if (leg.distance <= 0.0f || leg.time <= 0.0f) return 0;
    const float dist = std::sqrt(ActionAnimData_DistanceSqXZ(&m->start, &target));
    // With 10 m to go and a 4 m leg he runs 6 m before the last leg; at 800 ms per leg that takes
    // 1200 ms and ends 6/10 of the way along the line.
    const float run = dist > leg.distance ? dist - leg.distance : 0.0f;
    const float duration = run * leg.time / leg.distance;
    // The start delay is not part of this duration. TryLeg takes it off the limit beforehand,
    // while PlayerAI_PlanByApproach adds it in its own stride count.
    if (duration > limitMs) return 0;
    // When the whole way fits in one leg, run is 0, so the arrival stays at his start and the
    // duration is 0.
    Vector4 arrival = m->start;
    if (dist > 0.0f) {
        arrival.x += (target.x - m->start.x) * run / dist;
        arrival.z += (target.z - m->start.z) * run / dist;
    }
    arrival.w = 1.0f;
    *outArrival = arrival;
    *outDuration = duration;
    return 1;
}

// One leg of the reach test (sprint or run).
int TryLeg(const ManMotion *m, int index, bool sprint, PlayerAIMoveScales *outScales, Vector4 *outArrival)
{
    // The checks go from cheap to costly: a plain radius, the start delay, the run before the last
    // leg, the time left for contact, and finally the scale fit.
    const PlayerAIMoveLeg &leg = sprint ? m->sprint : m->run;
    const Vector4 &point = PathPosition(index);
    const float T = FrameTiming_GetSecondsPerFrame() * index;
    const float reach = leg.speed * T;
    // This radius ignores the start delay, so it can only rule points out; the later checks
    // account for the delay. Both sides are squared to avoid a root.
    if (ActionAnimData_DistanceSqXZ(&m->start, &point) > reach * reach) return 0;
    const float available = index * m->frameMs;
    // The comparison is strict: index 0 with no delay gives 0 > 0 and is refused.
    if (!(available > m->startDelay)) return 0;
    Vector4 arrival;
    float duration;
    if (!FitApproach(m, leg, point, available - m->startDelay, &arrival, &duration)) return 0;
    // Slack is what remains for the last leg: 1500 ms available, less 900 ms of running and 200 ms
    // of delay, leaves 400 ms. It must exceed the time the animation needs to reach its contact.
    const float slack = available - (duration + m->startDelay);
    if (!(slack > m->contactFrames * m->frameMs)) return 0;
    PlayerAIMoveScales scales{};
    const float s = ActionAnimData_DistanceSqXZ(&arrival, &point);
    if (sprint ? !PlayerAI_FitSprintScales(&scales, s, slack, m) : !PlayerAI_FitRunScales(&scales, s, slack, m))
        return 0;
    // The outputs are written only once all checks have passed, so callers can hand in their own
    // fields and find them unchanged after a failure.
    if (outScales) *outScales = scales;
    if (outArrival) *outArrival = arrival;
    return sprint ? PLAYERAI_REACH_SPRINT : PLAYERAI_REACH_RUN;
}

// Length (ms) of a move played once at rate 1.
float MoveTime(int move, float height)
{
    ActionChain chain;
    ActionChain_Clear(&chain);
    // A move the chain refuses yields a time of 0, which the caller cannot tell from a move of no
    // length.
    if (!ActionChain_AddAnimAtRate(&chain, move, 1.0f)) return 0.0f;
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, height);
    return m.totalTime;
}

// The first step of the path across the line (axis 0: x = value, axis 2:
// z = value) from index `from` up to `last`, stopping where the path leaves
// the pitch. Writes the crossing's index and its position within the step.
int CrossLine(int axis, float value, int from, int last, int *outIndex, float *outT)
{
    const int length = BallPath_GetLength();
    if (last > length - 1) last = length - 1;
    // Step i joins points i - 1 and i, so 1 is the lowest usable start.
    for (int i = from < 1 ? 1 : from; i <= last; i++) {
        const Vector4 &a = PathPosition(i - 1);
        const Vector4 &b = PathPosition(i);
        // Only the step's end is tested, and the first end off the pitch stops the scan even if
        // the path would come back later.
        if (!Ball_IsPointOnPitch(&b)) return 0;
        const float va = axis == 0 ? a.x : a.z;
        const float vb = axis == 0 ? b.x : b.z;
        // A change of side counts, and so does a step ending exactly on the line, even if it began
        // there too.
        const bool crosses = (va < value) != (vb < value) || vb == value;
        if (!crosses) continue;
        // t stays 1, the step's end, when the step barely moves or does not move on this axis.
        // Otherwise it is the fraction: for value 5 and a step from 4 to 7, t is 1/3.
        float t = 1.0f;
        if ((std::fabs(b.x - a.x) >= 0.00001f || std::fabs(b.z - a.z) >= 0.00001f) && vb != va)
            t = (value - va) / (vb - va);
        *outIndex = i;
        *outT = t;
        return 1;
    }
    return 0;
}

Vector4 Lerp(const Vector4 &a, const Vector4 &b, float t)
{
    // w is set to 1 because the result is a position; the step vectors built elsewhere carry 0.
    return Vector4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
}

void FindCrossing(PathCrossing *c, const Vector4 &from, int axis)
{
    *c = PathCrossing{};
    // These markers stay in place if a scan fails, so a result without a crossing cannot be
    // mistaken for path index 0.
    c->index = PLAYERAI_NO_INDEX;
    c->approachIndex = PLAYERAI_NO_INDEX;
    const int length = BallPath_GetLength();
    int index;
    float t;
    // The line runs through the man's own position, so the crossing is where the ball draws level
    // with him on this axis.
    if (!CrossLine(axis, axis == 0 ? from.x : from.z, 1, length - 1, &index, &t)) return;
    const Vector4 &a = PathPosition(index - 1);
    const Vector4 &b = PathPosition(index);
    c->found = 1;
    c->point = Lerp(a, b, t);
    c->step = Vector4{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    c->index = index;
    // t is measured from the previous point: index 12 with t = 0.25 means 11.25 frames.
    c->time = (index - 1 + t) * FrameTiming_GetFrameMs();
    // Step back by the approach distance against the ball and find where
    // the path crosses the parallel line there: the man comes in from it.
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(1);
    c->lateral = measure->contactDisplacement.x >= 0.0f;
    const float len = std::sqrt(c->step.x * c->step.x + c->step.z * c->step.z);
    Vector4 back = c->point;
    // A step without ground movement has no direction to back off along, so the back point stays
    // at the crossing itself.
    if (len > 0.0f) {
        back.x -= c->step.x / len * measure->contactDistance;
        back.z -= c->step.z / len * measure->contactDistance;
    }
    int aIndex;
    float aT;
    // The scan ends at the crossing's own index, so the approach point never lies on a later step
    // than the crossing. If it fails, found is still 1 and approachFound 0;
    // PlayerAI_PlanByCrossing needs both, while PlayerAI_PlanReceive can still use the bare index.
    if (!CrossLine(axis, axis == 0 ? back.x : back.z, 1, index, &aIndex, &aT)) return;
    c->approachFound = 1;
    c->approachIndex = aIndex;
    c->approachPoint = Lerp(PathPosition(aIndex - 1), PathPosition(aIndex), aT);
}

int KindForResult(int result, int canStartNow)
{
    switch (result) {
    case PLAYERAI_REACH_SPRINT: return canStartNow ? PLAYERAI_KIND_SPRINT_NOW : PLAYERAI_KIND_SPRINT;
    case PLAYERAI_REACH_RUN: return canStartNow ? PLAYERAI_KIND_RUN_NOW : PLAYERAI_KIND_RUN;
    case 1: return canStartNow ? PLAYERAI_KIND_WAIT_NOW : PLAYERAI_KIND_WAIT;
    default: return PLAYERAI_KIND_NONE;
    }
}

// The point reach test at one path index, stored as a direct reach of the
// path point with the run measure's contact frames; the test's result (0:
// not reachable, the record untouched).
int StoreDirectReach(Footballer *f, PlayerAIRecord *r, int index, ManMotion *m)
{
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(0);
    // The snapshot goes into the caller's m, because PlayerAI_PlanBySearchAt still needs
    // canStartNow from it to pick the plan kind.
    PlayerAI_BuildMotion(m, f, measure);
    PlayerAIMoveScales scales{};
    Vector4 arrival{};
    const int result = PlayerAI_CanReachIndex(f, index, m, PLAYERAI_TRY_EITHER, &scales, &arrival);
    if (!result) return 0;
    r->reachIndex = index;
    r->timeToReach = m->frameMs * index;
    r->reachPoint = PathPosition(index);
    r->reachPoint.w = 1.0f;
    r->actionFrames = measure->contactFrames;
    r->moveScales = scales;
    r->reachable = 1;
    // This must come after reachIndex and reachPoint are stored, since it reads both from the
    // record.
    PlayerAI_SetReachHeadings(r, &arrival);
    return result;
}

// The receiver's point reach test: on success the record holds a direct
// reach of the path point.
int ReceiveAt(Footballer *f, PlayerAIRecord *r, int index)
{
    ManMotion m;
    const int result = StoreDirectReach(f, r, index, &m);
    if (!result) return 0;
    r->moveTarget = r->reachPoint;
    r->approachFrames = 0;
    r->extraFrames = 0;
    r->crossingFlag = 1;
    // The receiver gets the "now" kinds whatever canStartNow says, unlike the plans that go
    // through KindForResult.
    r->planKind = result == PLAYERAI_REACH_SPRINT ? PLAYERAI_KIND_SPRINT_NOW
                 : result == PLAYERAI_REACH_RUN  ? PLAYERAI_KIND_RUN_NOW
                                                 : PLAYERAI_KIND_WAIT_NOW;
    return 1;
}

// The first step of the path (from the second point on, while it stays on
// the pitch) that the segment from the man to his target crosses.
int FindRunCrossing(Footballer *f)
{
    const Vector4 &a = *Footballer_GetPosition(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    if (!target) return -1;
    const Vector4 &b = *target;
    const int length = BallPath_GetLength();
    for (int i = 2; i < length; i++) {
        // With i starting at 2, the first step tested runs from point 1 to point 2; the step out
        // of point 0 is left out.
        const Vector4 &p = PathPosition(i - 1);
        const Vector4 &q = PathPosition(i);
        if (!Ball_IsPointOnPitch(&q)) return -1;
        const float rx = b.x - a.x, rz = b.z - a.z;
        const float sx = q.x - p.x, sz = q.z - p.z;
        const float den = rx * sz - rz * sx;
        // A zero determinant means the two segments are parallel or one has no length, so there is
        // no single crossing to divide out.
        if (den == 0.0f) continue;
        const float px = p.x - a.x, pz = p.z - a.z;
        // Both fractions must lie in 0..1. For a man going (0,0) to (10,0) and a ball step (4,-1)
        // to (4,1), den is 20, u is 0.4 and v is 0.5, so the step counts.
        const float u = (px * sz - pz * sx) / den; // along the man's segment
        const float v = (px * rz - pz * rx) / den; // along the path step
        if (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) return i;
    }
    return -1;
}

int SearchForReceiver(Footballer *f, PlayerAIRecord *r)
{
    const int ok = PlayerAI_PlanBySearch(f, r, 16, 0);
    // PlayerAI_PlanBySearch leaves moveTarget alone, so the receiver's target is set to the
    // meeting point here.
    if (ok) r->moveTarget = r->reachPoint;
    r->noPlan = ok ? 0 : 1;
    if (!ok) r->planKind = PLAYERAI_KIND_UNREACHABLE;
    return ok;
}

} // namespace

void PlayerAI_BuildMotion(ManMotion *out, Footballer *f, const ChainMeasure *reference)
{
    ManMotion &m = *out;
    m = ManMotion{};
    m.man = f;
    m.frameMs = FrameTiming_GetFrameMs();
    // Without a reference measure the contact frames stay 0, and TryLeg then asks only for some
    // slack above zero.
    if (reference) {
        m.contactTime = reference->contactTime;
        m.contactFrames = reference->contactFrames;
    }
    m.sprint = MakeLeg(PlayerAI_GetRunMetrics(1), Run_GetPaceFactor(f, 1, 0));
    m.run = MakeLeg(PlayerAI_GetRunMetrics(0), Run_GetPaceFactor(f, 0, 0));
    if (!f) return;
    m.body = Footballer_GetMan(f);
    m.anim = FootballerAnim_GetAnimId(f);
    m.airborne = m.anim >= 0 && (AnimProp_Flag9(m.anim) || AnimProp_Flag11(m.anim));
    m.flag3 = m.anim >= 0 && AnimProp_Flag3(m.anim);
    // Two rules decide whether he may leave his current animation. In the early-start states he
    // needs a body and an animation that allows it or is finishing; in the others a man without a
    // body counts as free.
    if (Footballer_GetBrainState(f) & kEarlyStartStates)
        m.canStartNow = m.body && (AnimProp_CurrentFlag3(m.body) || AnimProp_IsCurrentFinishing(m.body));
    else
        m.canStartNow = !m.body || AnimProp_IsCurrentFlag4OrFresh(m.body);
    if (m.canStartNow || !m.body) {
        m.start = *Footballer_GetPosition(f);
        m.startHeading = Footballer_GetHeading(f);
        m.startDelay = 0.0f;
    } else {
        // A man who is still busy is planned from where and how his animation will leave him, and
        // its remaining time is charged as delay. Place, heading and delay must come from the same
        // branch, or the reach test would mix two moments.
        m.start = *Footballer_GetAnimEndPosition(f);
        m.startHeading = Footballer_GetEndHeading(f);
        m.startDelay = ManAnim_GetTimeLeft(m.body);
    }
    m.start.w = 1.0f;
}

// Any nonzero return means the run fits; the 2 here and the 1 of the sprint fit are not the
// PLAYERAI_REACH values, which TryLeg supplies itself.
int PlayerAI_FitRunScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion)
{
    const PlayerAIMoveLeg leg = motion ? motion->run : DefaultLeg(0);
    const float seconds = FrameTiming_GetSecondsPerMs() * timeMs;
    if (!(seconds > 0.0f) || leg.time <= 0.0f || leg.distance <= 0.0f) return 0;
    // q is the needed speed squared, compared with speedSq without a root: 9 square metres in 1000
    // ms gives 9, that is 3 m/s.
    const float q = distanceSq / (seconds * seconds);
    float close = -1.0f;
    if (q > leg.speedSq) {
        // Within a metre he may be quicker than his run.
        if (!(distanceSq < 1.0f)) return 0;
        // The real distance then sets the second scale, because the blended stride would not match
        // a speed above his leg's.
        close = std::sqrt(distanceSq);
    }
    PlayerAIMoveScales scales{};
    BlendScales(&scales, leg, q, close);
    if (out) *out = scales;
    return 2;
}

int PlayerAI_FitSprintScales(PlayerAIMoveScales *out, float distanceSq, float timeMs, const ManMotion *motion)
{
    const PlayerAIMoveLeg leg = motion ? motion->sprint : DefaultLeg(1);
    const float seconds = FrameTiming_GetSecondsPerMs() * timeMs;
    if (!(seconds > 0.0f) || leg.time <= 0.0f || leg.distance <= 0.0f) return 0;
    const float q = distanceSq / (seconds * seconds);
    // Both ends of the window are allowed. A 4 m gap in one second gives 16, below 20.25, so the
    // sprint is refused and the run gets its chance.
    if (q > leg.speedSq || q < kMinSprintSpeedSq) return 0;
    PlayerAIMoveScales scales{};
    BlendScales(&scales, leg, q, -1.0f);
    if (out) *out = scales;
    return 1;
}

int PlayerAI_CanReachIndex(Footballer *f, int index, const ManMotion *motion, int kind, PlayerAIMoveScales *outScales,
                           Vector4 *outArrival)
{
    // The index is checked against the path here, which lets callers pass crossing, window or
    // probe indices unchecked.
    if (!f || !motion || index < 0 || index >= BallPath_GetLength()) return 0;
    if (kind == PLAYERAI_TRY_EITHER || kind == PLAYERAI_TRY_SPRINT) {
        // A man without the flag or with no sprint energy left is not refused: with
        // PLAYERAI_TRY_EITHER he goes on to the run test.
        const bool maySprint = Selection_GetFlag9(f) &&
                               Condition_GetSprintEnergy(Footballer_GetTeam(f), Footballer_GetSlot(f)) > 0.0001f;
        if (maySprint) {
            const int r = TryLeg(motion, index, true, outScales, outArrival);
            if (r) return r;
        }
    }
    if (kind == PLAYERAI_TRY_EITHER || kind == PLAYERAI_TRY_RUN)
        return TryLeg(motion, index, false, outScales, outArrival);
    return 0;
}

void PlayerAI_SearchPath(PathSearch *out, Footballer *f, const ManMotion *motion, int step, int firstIndex)
{
    PathSearch &s = *out;
    s = PathSearch{};
    s.index = PLAYERAI_NO_INDEX;
    // If nothing is reachable, the result keeps his own position as the point and
    // PLAYERAI_NO_INDEX as the index, so found must be checked first.
    if (f) s.point = *Footballer_GetPosition(f);
    if (!f || !motion || step < 1) return;
    const int n = BallPath_GetLength();
    // The coarse scan is bounded by 16 steps. With step 16, both 256 and 300 points give an end of
    // 240, so the last coarse probe is 224.
    const int end = (n / step < 17 ? n : 16 * step) - step;
    const int lastUsable = PlayerAI_GetLastUsableIndex();
    for (int i = 0; i < end; i += step) {
        // Probes stay on multiples of step: firstIndex 20 with step 16 starts at 32, and the
        // halving below may then come back as far as 20.
        if (i < firstIndex) continue;
        if (i > lastUsable) break;
        const int r = PlayerAI_CanReachIndex(f, i, motion, PLAYERAI_TRY_EITHER, &s.scales, &s.arrival);
        if (!r) continue;
        s.found = 1;
        s.result = r;
        s.index = i;
        break;
    }
    if (!s.found) return;
    if (s.index != BALLPATH_POINTS - 1) {
        // Halve back toward the earliest reachable index: a success moves
        // on toward earlier points, a failure turns back.
        const int kind = s.result == PLAYERAI_REACH_SPRINT ? PLAYERAI_TRY_SPRINT : PLAYERAI_TRY_RUN;
        int probe = s.index, dir = -1;
        // From a hit at 48 with step 16 the offsets are 8, 4, 2 and 1. If 40 fails, 44 works and
        // 42 fails, 43 is tried last. This finds the earliest index only if reachability does not
        // come and go in between.
        for (int h = step / 2; h > 0; h /= 2) {
            probe += dir * h;
            PlayerAIMoveScales scales{};
            Vector4 arrival{};
            const int r = probe >= 0 && probe >= firstIndex
                              ? PlayerAI_CanReachIndex(f, probe, motion, kind, &scales, &arrival)
                              : 0;
            if (r) {
                s.index = probe;
                s.result = r;
                s.scales = scales;
                s.arrival = arrival;
                dir = -1;
            } else {
                dir = 1;
            }
        }
    }
    s.point = PathPosition(s.index);
    s.point.w = 1.0f;
}

int PlayerAI_PlanBySearch(Footballer *f, PlayerAIRecord *r, int step, int firstIndex)
{
    if (!f || !r) return 0;
    ManMotion m;
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(0);
    PlayerAI_BuildMotion(&m, f, measure);
    // The planner is claimed before the search, so the claim stands even when nothing is found.
    PlayerAI_ClaimPlanner(f);
    PathSearch s;
    PlayerAI_SearchPath(&s, f, &m, step, firstIndex);
    if (!s.found) return 0;
    r->reachIndex = s.index;
    r->timeToReach = m.frameMs * s.index;
    r->reachPoint = s.point;
    r->actionFrames = measure->contactFrames;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->moveScales = s.scales;
    r->reachable = 1;
    PlayerAI_SetReachHeadings(r, &s.arrival);
    // The record is written only after a successful search; moveTarget, approachFrames and
    // crossingFlag are not touched and keep what the caller had.
    r->planKind = KindForResult(s.result, m.canStartNow);
    return 1;
}

void PlayerAI_FindCrossings(Footballer *f, PathCrossing out[2])
{
    out[0] = PathCrossing{};
    out[1] = PathCrossing{};
    if (!f) return;
    const Vector4 from = *Footballer_GetPosition(f);
    // Slot 0 is the crossing of the line z = his z, slot 1 that of x = his x.
    // PlayerAI_ChooseCrossing and its callers rely on this order.
    FindCrossing(&out[0], from, 2);
    FindCrossing(&out[1], from, 0);
}

// The result is a crossing flag, not an array index: 1 stands for c[0], 0 for c[1] and -1 for
// none. Callers map it with choice == 1 ? 0 : 1 and pass the same value on as crossingFlag.
int PlayerAI_ChooseCrossing(const PathCrossing c[2])
{
    // The ball's first step gives its direction, so the path needs at least two points.
    const Vector4 &a = PathPosition(0);
    const Vector4 &b = PathPosition(1);
    Vector4 first{b.x - a.x, 0.0f, b.z - a.z, 0.0f};
    bool alongZ = first.x == 0.0f && first.z == 0.0f;
    if (!alongZ) {
        const int sector = Angle_VectorToSector(&first, 4);
        alongZ = sector == 0 || sector == 8;
    }
    if (alongZ && c[0].found && c[0].approachFound) return 1;
    // Only found is checked for this slot; a missing approach point is caught later by
    // PlayerAI_PlanByCrossing.
    if (c[1].found) return 0;
    return -1;
}

int PlayerAI_CanTurnAndRun(const ManMotion *m, float heading, const Vector4 *point, int frames)
{
    if (!m || !point) return 0;
    const float D = std::sqrt(ActionAnimData_DistanceSqXZ(&m->start, point));
    const float rel = Angle_Wrap(Bearing(m->start, *point) - heading);
    const int index = Angle_ToSector(rel, 8) / 2;
    const int turnMove = Run_GetLongStep(index);
    const float turnStride = Run_GetLongStepReach(index);
    const float height = m->body ? Man_GetHeight(m->body) : 1.8f;
    const float turnTime = MoveTime(turnMove, height);
    const float runStride = m->run.distance, runTime = m->run.time;
    float needed = 0.0f, rest = D;
    int L = 0;
    // L is the number of turn strides that cover the distance, rounded up. With no stride length
    // the plan fails unless he already stands on the point.
    if (turnStride > 0.0f) L = (int)std::ceil(D / turnStride);
    else if (D > 0.0f) return 0;
    // All but the last stride are charged at the turn move's time. For 7 m and a 3 m stride, L is
    // 3, so two strides cover 6 m and 1 m is left.
    if (L >= 2) {
        needed = (L - 1) * turnTime;
        rest = D - (L - 1) * turnStride;
    }
    // The last piece costs one run leg if that covers it, otherwise one more turn move. It is
    // charged even at distance 0.
    needed += rest <= runStride ? runTime : turnTime;
    needed += m->startDelay;
    return m->frameMs * frames >= needed;
}

int PlayerAI_PlanByCrossing(Footballer *f, PlayerAIRecord *r, const PathCrossing *c, int crossingFlag)
{
    if (!f || !r || !c || !c->found || !c->approachFound) return 0;
    const float heading =
        crossingFlag ? Bearing(c->approachPoint, c->point) : Bearing(c->point, c->approachPoint);
    ManMotion m;
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(1);
    PlayerAI_BuildMotion(&m, f, measure);
    // These are the frames before his contact animation has to begin: a crossing at index 40 with
    // 12 contact frames leaves 28.
    const int frames = c->index - measure->contactFrames;
    // This check comes before any write, so a refused plan leaves the record as it was and the
    // caller can try another on it.
    if (!PlayerAI_CanTurnAndRun(&m, m.startHeading, &c->approachPoint, frames)) return 0;
    r->reachPoint = c->point;
    r->reachIndex = c->index;
    r->timeToReach = c->time;
    r->moveTarget = c->approachPoint;
    // Here approachFrames is the path index of the approach point, whereas PlayerAI_PlanByApproach
    // stores the frames his run needs.
    r->approachFrames = c->approachIndex;
    r->extraFrames = frames;
    r->crossingFlag = crossingFlag;
    r->planKind = PLAYERAI_KIND_TURN_STEP_NOW;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->headingValid = 1;
    r->heading = heading;
    r->reachable = 1;
    PlayerAI_SetReachHeadings(r, &c->approachPoint);
    return 1;
}

void PlayerAI_SetReachHeadings(PlayerAIRecord *r, const Vector4 *from)
{
    if (!r) return;
    const Vector4 &v = BallPath_GetPoint(r->reachIndex)->velocity;
    r->ballVelocity = v;
    // Half a turn is added so the heading looks back along the ball's way: a ball moving toward +x
    // gives a heading toward -x. A ball with no ground speed gets 0.
    r->ballHeading = (v.x == 0.0f && v.z == 0.0f) ? 0.0f : Angle_Wrap(atan2f(v.z, v.x) + kPi);
    // A null from keeps the approach heading already in the record.
    if (from) r->approachHeading = Bearing(*from, r->reachPoint);
}

int PlayerAI_PlanReceive(PlayerAIRecord *r, Footballer *f)
{
    if (!r || !f) return 0;
    const int kick = BallContact_GetLastKickType();
    int ok = 0;
    // For this kick type the ball is met where it cuts the man's way to his target. Other kicks
    // try the chosen crossing, then a direct reach at the first crossing, then the search.
    if (kick == 2) {
        const int index = FindRunCrossing(f);
        if (index >= 0) ok = ReceiveAt(f, r, index);
        if (!ok) {
            if (PlayerAI_MayPlan(f)) return SearchForReceiver(f, r);
            r->planKind = PLAYERAI_KIND_UNREACHABLE;
            return 0;
        }
    } else {
        PathCrossing c[2];
        PlayerAI_FindCrossings(f, c);
        const int choice = PlayerAI_ChooseCrossing(c);
        if (choice >= 0) ok = PlayerAI_PlanByCrossing(f, r, &c[choice == 1 ? 0 : 1], choice);
        // The first crossing is used here whatever the choice was, and needs only found, since a
        // direct reach has no approach point.
        if (!ok && c[0].found) ok = ReceiveAt(f, r, c[0].index);
        if (!ok && PlayerAI_MayPlan(f)) ok = SearchForReceiver(f, r);
        if (!ok) {
            r->planKind = PLAYERAI_KIND_UNREACHABLE;
            return 0;
        }
    }
    // 36 is 6 m squared. Beyond that the plan is marked unreachable but the record stays filled
    // and the return is still 1, so callers must read planKind too.
    if ((kick == 1 || kick == 5) && ActionAnimData_DistanceSqXZ(Footballer_GetPosition(f), &r->reachPoint) > 36.0f)
        r->planKind = PLAYERAI_KIND_UNREACHABLE;
    return 1;
}

namespace {

// The approach animations by band (the move-to-target table of the classes).
constexpr int kApproachAnims[5] = {584, 602, 600, 590, 586};
// The ball lies this far off his heading: he meets it facing it.
constexpr float kFacingAngle = 1.169371f;

// An approach as a crossing for the crossing plan.
PathCrossing CrossingOf(const PlayerAIApproach &a)
{
    // step stays zero, which is fine because PlayerAI_PlanByCrossing does not read it.
    PathCrossing c{};
    c.found = a.found;
    c.point = a.entryPosition;
    c.index = a.entryIndex;
    c.time = a.entryTime;
    c.approachFound = a.found;
    c.approachPoint = a.approachPoint;
    c.approachIndex = a.startIndex;
    c.lateral = a.lateral;
    return c;
}

// Plans one approach by kind (the search plan at its index).
int PlanApproachBy(Footballer *f, PlayerAIRecord *r, const PlayerAIApproach &a, int kind)
{
    if (!a.found) return 0;
    switch (kind) {
    case PLAYERAI_PLAN_BY_APPROACH: return PlayerAI_PlanByApproach(f, r, &a);
    case PLAYERAI_PLAN_BY_CROSSING: {
        const PathCrossing c = CrossingOf(a);
        return PlayerAI_PlanByCrossing(f, r, &c, a.crossingFlag);
    }
    // The search kind uses only the entry's index; the approach point plays no part.
    case PLAYERAI_PLAN_BY_SEARCH: return PlayerAI_PlanBySearchAt(f, r, a.entryIndex);
    default: return 0;
    }
}

// The window's candidate entry: its contact-value entry when it has one.
const ContactEntry &Candidate(const ContactWindows *w, int i)
{
    return w->hasContact[i] ? w->windows[i][CONTACT_WINDOW_CONTACT] : w->windows[i][CONTACT_WINDOW_ENTRY];
}

bool HasLowWindow(const ContactWindows *w)
{
    for (int i = 0; i < w->count; i++)
        if (w->windows[i][CONTACT_WINDOW_ENTRY].band == 0) return true;
    return false;
}

// A range the record closes (the last one stays open unless the ball ends
// low).
bool HasClosedRange(const ContactWindows *w, int range)
{
    if (range < 0 || range >= w->boundaryCount) return false;
    // With three ranges, 0 and 1 are closed, and 2 is closed only when endsLow is set.
    return range < w->boundaryCount - 1 || w->endsLow;
}

bool HasRange(const ContactWindows *w, int range) { return range >= 0 && range < w->boundaryCount; }

void Stamp(PlayerAIRecord *r) { r->planStamp = PlayerAI_GetFrameCounter(); }

} // namespace

// Works back from the contact: the band's approach animation is measured at rate 1, its
// displacement up to contact is turned to the ball's heading, and that is taken off the entry
// position. A man starting there in that heading makes contact at the entry.
void PlayerAI_BuildApproach(PlayerAIApproach *out, Footballer *f, const ContactEntry *entry)
{
    PlayerAIApproach &a = *out;
    a = PlayerAIApproach{};
    if (!f || !entry) return;
    // The clamp keeps the band inside the five entries of kApproachAnims.
    const int band = entry->band < 0 ? 0 : entry->band > 4 ? 4 : entry->band;
    const Vector4 &v = BallPath_GetPoint(entry->step)->velocity;
    const float ballHeading = Angle_Wrap(atan2f(v.z, v.x));
    ActionChain chain;
    ActionChain_Clear(&chain);
    if (!ActionChain_AddAnimAtRate(&chain, kApproachAnims[band], 1.0f)) return;
    const Man *body = Footballer_GetMan(f);
    const float height = body ? Man_GetHeight(body) : 1.8f;
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, height);
    Vector4 offset{};
    ActionChain_ToWorld(&offset, &m.contactDisplacement, ballHeading);
    // found is set only after the chain has been built, so an early return reads as "no approach".
    a.found = 1;
    a.entryTime = entry->timeMs;
    a.entryIndex = entry->step;
    a.entryPosition = entry->position;
    a.entryPosition.w = 1.0f;
    a.approachPoint = Vector4{entry->position.x - offset.x, 0.0f, entry->position.z - offset.z, 1.0f};
    // An entry at 60 with 14 contact frames starts at 46. An early entry can make this negative;
    // PlayerAI_PlanByApproach then refuses it through its frame count.
    a.startIndex = entry->step - m.contactFrames;
    a.startTime = FrameTiming_GetFrameMs() * a.startIndex;
    a.lateral = m.contactDisplacement.x >= 0.0f;
    a.crossingFlag = 1;
}

int PlayerAI_PlanByApproach(Footballer *f, PlayerAIRecord *r, const PlayerAIApproach *a)
{
    if (!f || !r || !a || !a->found) return 0;
    ManMotion m;
    const ChainMeasure *measure = PlayerAI_GetRunMeasure(1);
    PlayerAI_BuildMotion(&m, f, measure);
    const int frames = a->startIndex - measure->contactFrames;
    if (frames <= 0) return 0;
    Vector4 arrival;
    float duration;
    // Only the yes or no matters here; the stricter whole-stride count follows below.
    if (!FitApproach(&m, m.run, a->approachPoint, frames * m.frameMs, &arrival, &duration)) return 0;
    // Whole strides of his run to the approach point, after his current
    // animation.
    const float dist = std::sqrt(ActionAnimData_DistanceSqXZ(&m.start, &a->approachPoint));
    // Strides are rounded up because he cannot stop mid-stride: 10 m with a 4 m leg counts as 3.
    const float strides = m.run.distance > 0.0f ? std::ceil(dist / m.run.distance) : 0.0f;
    const float neededMs = strides * m.run.time + m.startDelay;
    const int needed = (int)std::ceil(neededMs / m.frameMs);
    // Strictly fewer, so at least one whole frame is left over. As in the crossing plan, nothing
    // is written before this point.
    if (!(needed < frames)) return 0;
    const float heading =
        a->crossingFlag ? Bearing(a->approachPoint, a->entryPosition) : Bearing(a->entryPosition, a->approachPoint);
    r->reachPoint = a->entryPosition;
    r->reachIndex = a->entryIndex;
    r->timeToReach = a->entryTime;
    r->moveTarget = a->approachPoint;
    r->approachFrames = needed;
    r->extraFrames = frames;
    r->crossingFlag = a->crossingFlag;
    r->planKind = PLAYERAI_KIND_APPROACH_NOW;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->headingValid = 1;
    r->heading = heading;
    r->reachable = 1;
    PlayerAI_SetReachHeadings(r, &a->approachPoint);
    return 1;
}

int PlayerAI_PlanBySearchAt(Footballer *f, PlayerAIRecord *r, int index)
{
    if (!f || !r) return 0;
    // Like the full search, this claims the planner first and keeps the claim on failure, though
    // it tests just the one index.
    PlayerAI_ClaimPlanner(f);
    ManMotion m;
    const int result = StoreDirectReach(f, r, index, &m);
    if (!result) return 0;
    r->heightClass = PLAYERAI_PLAIN_CLASS;
    r->planKind = KindForResult(result, m.canStartNow);
    return 1;
}

int PlayerAI_PlanFromCandidates(int w, Footballer *f, const ContactWindows *windows, PlayerAIRecord *r, int kind,
                                int order)
{
    if (!f || !windows || !r || !HasRange(windows, w)) return 0;
    struct Pair {
        int band, direction;
    };
    static const Pair kOrderA[4] = {{1, CONTACT_FALLING}, {0, CONTACT_FALLING}, {3, CONTACT_FALLING}, {1, CONTACT_RISING}};
    static const Pair kOrderB[4] = {{3, CONTACT_FALLING}, {0, CONTACT_FALLING}, {1, CONTACT_FALLING}, {1, CONTACT_RISING}};
    static const Pair kOrderC[4] = {{0, CONTACT_FALLING}, {1, CONTACT_FALLING}, {1, CONTACT_RISING}, {3, CONTACT_FALLING}};
    // Only order 1 departs from the first table, and then the range number decides: ranges 0 and 1
    // use the second table, later ones the third. Bands 2 and 4 are in none of them, so such
    // entries are passed over.
    const Pair *pairs = order != 1 ? kOrderA : w < 2 ? kOrderB : kOrderC;
    // Boundaries hold the last window of each range, inclusive: with boundaries 3 and 7, range 1
    // covers windows 4 to 7.
    const int first = w > 0 ? windows->boundaries[w - 1] + 1 : 0;
    const int last = windows->boundaries[w];
    // The pairs form the outer loop, so preference beats time: a later window of the first pair
    // wins over an earlier window of the second.
    for (int p = 0; p < 4; p++) {
        for (int i = first; i <= last && i < windows->count; i++) {
            const ContactEntry &e = Candidate(windows, i);
            if (e.band != pairs[p].band || e.direction != pairs[p].direction) continue;
            PlayerAIApproach a;
            PlayerAI_BuildApproach(&a, f, &e);
            if (!PlanApproachBy(f, r, a, kind)) continue;
            // The planners have just written the plain class, so the band must be stored after
            // them.
            r->heightClass = e.band;
            return 1;
        }
    }
    return 0;
}

int PlayerAI_PlanPaired(Footballer *f, PlayerAIRecord *r, const ContactWindows *first, const ContactWindows *second)
{
    if (!f || !r || !first || !second || !HasLowWindow(first)) return 0;
    const Vector4 &pos = *Footballer_GetPosition(f);
    const Vector4 &ball = PathPosition(0);
    const float off = Angle_Wrap(Bearing(pos, ball) - Footballer_GetHeading(f));
    // True when the ball is more than about 67 degrees off his heading to either side; the
    // approach plan is then used, otherwise the crossing plan.
    const bool facing = std::fabs(off) > kFacingAngle;
    // The larger count is used so that extra ranges in either record are visited; the range
    // helpers reject numbers a record does not have.
    const int ranges = first->boundaryCount > second->boundaryCount ? first->boundaryCount : second->boundaryCount;
    for (int w = 0; w < ranges; w++) {
        ContactEntry e;
        if (HasClosedRange(first, w) && ContactWindows_Nearest(&e, first, w, f)) {
            PlayerAIApproach a;
            PlayerAI_BuildApproach(&a, f, &e);
            // Planning goes into a copy, so a failed range leaves the caller's record alone.
            PlayerAIRecord plan = *r;
            const int kind = facing ? PLAYERAI_PLAN_BY_APPROACH : PLAYERAI_PLAN_BY_CROSSING;
            if (PlanApproachBy(f, &plan, a, kind)) {
                // The nearest entry proves the range workable; a candidate by preference then
                // replaces it if one can be planned, starting from a copy of that plan.
                PlayerAIRecord better = plan;
                *r = PlayerAI_PlanFromCandidates(w, f, first, &better, kind, 0) ? better : plan;
                return 1;
            }
        } else if (HasRange(second, w) && ContactWindows_Nearest(&e, second, w, f)) {
            // The second record is used only when the first has no closed range here or no nearest
            // entry in it, not when its plan fails.
            if (PlayerAI_PlanBySearchAt(f, r, e.step)) return 1;
        }
    }
    return 0;
}

int PlayerAI_PlanChase(Footballer *f, PlayerAIRecord *r)
{
    if (!f || !r) return 0;
    // Static storage is shared between calls and rebuilt on each one, so calls must not overlap.
    static ContactWindows first, second;
    if (ContactWindows_Build(&first, f, 1) < 0 || ContactWindows_Build(&second, f, 0) < 0) return 0;
    const int lowEnd = ContactWindows_LastLowEnd(&first);
    // The paired plan gets one try: the flag is set even when it fails, and the next call takes
    // the route below, which clears it again.
    if (lowEnd > 1 && !r->plannedThisEpisode) {
        const int ok = PlayerAI_PlanPaired(f, r, &first, &second);
        PlayerAI_ClaimPlanner(f);
        // Stamped after planning, because a successful plan replaces the whole record.
        Stamp(r);
        r->plannedThisEpisode = 1;
        return ok;
    }
    // The crossing plan within 50 frames of the low end, and the search
    // from the ground-level end of the second record; the earlier wins.
    PlayerAIRecord byCrossing = *r, bySearch = *r;
    int crossed = 0, searched = 0;
    if (lowEnd != -1) {
        PathCrossing c[2];
        PlayerAI_FindCrossings(f, c);
        const int choice = PlayerAI_ChooseCrossing(c);
        int scale = (int)FrameTiming_GetFrameScale();
        if (scale < 1) scale = 1;
        // The limit shrinks as the frame scale grows: scale 2 gives 25 path steps. The clamp above
        // keeps the divisor from being 0.
        const int limit = 50 / scale;
        if (choice >= 0) {
            const PathCrossing &pick = c[choice == 1 ? 0 : 1];
            if (pick.index >= lowEnd && pick.index <= limit)
                crossed = PlayerAI_PlanByCrossing(f, &byCrossing, &pick, choice);
        }
    }
    const int searchFrom = ContactWindows_LastLowEnd(&second);
    if (searchFrom != -1 && searchFrom < BallPath_GetLength()) searched = PlayerAI_PlanBySearch(f, &bySearch, 16, searchFrom);
    Stamp(r);
    int ok = 0;
    if (crossed && searched) {
        // On a tie the search plan wins, since the comparison is strict.
        if (byCrossing.reachIndex < bySearch.reachIndex) {
            *r = byCrossing;
            // Replaces the turn-step kind that the crossing plan wrote.
            r->planKind = PLAYERAI_KIND_STEP_NOW;
        } else {
            *r = bySearch;
        }
        ok = 1;
    } else if (searched) {
        *r = bySearch;
        ok = 1;
    } else if (crossed && byCrossing.reachIndex < 256) {
        *r = byCrossing;
        r->planKind = PLAYERAI_KIND_STEP_NOW;
        ok = 1;
    }
    // The two plans were copied before the stamp above, so taking either one brings back the old
    // stamp; it has to be written again.
    r->planStamp = PlayerAI_GetFrameCounter();
    r->plannedThisEpisode = 0;
    return ok;
}

int PlayerAI_PlanFirstTouch(Footballer *f, PlayerAIRecord *r, int step)
{
    if (!f || !r) return PLAYERAI_FIRST_TOUCH_NONE;
    static ContactWindows first, second;
    ContactWindows_Build(&first, f, 1);
    ContactWindows_Build(&second, f, 0);
    if (!HasLowWindow(&first)) return PLAYERAI_FIRST_TOUCH_NONE;
    ContactEntry e;
    ContactWindows_AtStep(&e, &first, step);
    PlayerAIApproach a;
    PlayerAI_BuildApproach(&a, f, &e);
    // These tries can share one record because a refused crossing or approach plan writes nothing
    // to it.
    if (PlanApproachBy(f, r, a, PLAYERAI_PLAN_BY_CROSSING)) return PLAYERAI_PLAN_BY_CROSSING;
    if (PlanApproachBy(f, r, a, PLAYERAI_PLAN_BY_APPROACH)) return PLAYERAI_PLAN_BY_APPROACH;
    // The last resort takes its entry from the second record at the same step and tests a direct
    // reach there.
    ContactWindows_AtStep(&e, &second, step);
    if (PlayerAI_PlanBySearchAt(f, r, e.step)) return PLAYERAI_PLAN_BY_APPROACH;
    return PLAYERAI_FIRST_TOUCH_NONE;
}
