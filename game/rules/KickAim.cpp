/*
 * Flies simulated kicks with a scratch ball, reads the predicted path they leave, and uses the
 * readings to solve for a power and direction that hit a target. The probes for landing, distance
 * and line crossing read whatever path was predicted last, so a simulation must come first. A
 * search flies one trial at its start and one per update; each flight's error turns the direction
 * and lets the solver propose the next power. The caller's result, done and success pointers must
 * stay valid until the search ends or is cleared.
 */
#include "game/rules/KickAim.h"

#include "Core/system/Random.h"
#include "game/actions/BallContact.h"
#include "game/control/PassTarget.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Geom.h"
#include "game/match/PitchGeom.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceKick.h"

#include <cmath>

namespace {

// The pass kick model's fixed topspin.
constexpr float kPassTopspin = -0.004f;
// Errors are kept at least this large, so the solver never divides by 0.
constexpr float kErrorFloor = 0.01f;
// Within this (metres) a trial counts as solved.
constexpr float kSolvedDistance = 0.01f;
// A smaller change of error is no progress.
constexpr float kStallChange = 0.001f;
// A smaller direction miss is left alone.
constexpr float kMissFloor = 0.0001f;
// Solver start: the first point kept is power 0 with a 70 m error.
constexpr float kSolverStartError = 70.0f;
// The landing probe trusts a bounce from this path index on.
constexpr int kFirstLandingIndex = 2;

struct SearchSlot {
    AimSearchJob job;
    int count; // 0 or 1
};

SearchSlot s_search;

float HorizontalDistance(const Vector4 *a, const Vector4 *b)
{
    const float dx = b->x - a->x, dz = b->z - a->z;
    return std::sqrt(dx * dx + dz * dz);
}

// The reference points into the shared path, so it must not be kept across another simulated kick.
const Vector4 &PathPoint(int i) { return BallPath_GetPoints()[i].position; }

int LastPathIndex() { return BallPath_GetLength() - 1; }

// The bounce between points i - 1 and i, on the ground.
void BouncePoint(int i, Vector4 *out)
{
    // The fraction belongs to the step from point i - 1 to i, so i must be the path's bounce index
    // and at least 1.
    KickAim_LerpPoint(&PathPoint(i - 1), &PathPoint(i), BallPath_GetBounceFraction(), out);
    out->y = Ball_GetRadius();
}

// A fresh ball at the position, kicked, its flight predicted. Marked as a
// simulation copy: the kick and its bounces reach no match record.
void FlyKick(const KickParams *kick, const Vector4 *position)
{
    BallState ball{};
    Ball_SetNoEvents(&ball, 1);
    Ball_SetNoGuide(&ball, 1);
    Ball_Reset(&ball, position);
    KickParams k = *kick;
    Ball_Kick(&ball, &k);
    BallPath_Predict(&ball);
}

// Flies the job's trial and measures it: the vector from the kick position
// to where it came down (or passed the target distance), the signed error
// (positive: long or too high) and whether it is close enough.
void Evaluate(const AimSearchJob *job, Vector4 *outVector, float *outError, int *outSolved)
{
    KickAim_SimulateTrial(&job->trial, job->builderKind);
    const Vector4 *kick = &job->trial.position;
    Vector4 v{};
    // A ball that bounces 15 m out on the way to a target 20 m away and 1.5 m high gives h = -5
    // and an error of -6.5, so the solver still learns how short it fell. Solved looks only at the
    // height here, not at the direction.
    if (job->heightMode == AIMSEARCH_PASS_AT_HEIGHT) {
        Vector4 p = *kick;
        float h = 0.0f;
        KickAim_PointAtDistance(kick, &job->target, &p, &h);
        VectaDLL_Vector4Sub(&v, &p, kick);
        *outError = h - job->target.y;
        *outSolved = std::fabs(*outError) < kSolvedDistance;
    } else {
        // The error compares lengths alone, but solved needs the landing itself within 1 cm of the
        // target, so a kick of the right length in the wrong direction is not accepted.
        Vector4 landing = *kick;
        KickAim_LandingPoint(&landing);
        VectaDLL_Vector4Sub(&v, &landing, kick);
        v.y = 0.0f;
        *outError = std::sqrt(v.x * v.x + v.z * v.z) - job->targetDistance;
        *outSolved = HorizontalDistance(&landing, &job->target) < kSolvedDistance;
    }
    *outVector = v;
}

// Evaluates, corrects the direction, and gives |error| (floored) and side.
void Measure(AimSearchJob *job, float *outError, int *outSide, int *outSolved)
{
    Vector4 v;
    float e = 0.0f;
    Evaluate(job, &v, &e, outSolved);
    // The direction is turned for the next flight; the error and the solved flag belong to the one
    // just flown.
    job->trial.direction = KickAim_CorrectDirection(&v, job->targetDirection, job->trial.direction);
    *outSide = e <= 0.0f ? AIMSOLVER_SHORT : AIMSOLVER_LONG;
    e = std::fabs(e);
    *outError = e < kErrorFloor ? kErrorFloor : e;
}

void EndJob(AimSearchJob *job, int status)
{
    job->status = status;
    if (job->done) *job->done = 1;
    if (job->success) *job->success = status == AIMSEARCH_SUCCEEDED;
    s_search.count = 0;
}

} // namespace

// ---- probes ---------------------------------------------------------------

void KickAim_SimulateTrial(const KickTrial *trial, int builderKind)
{
    if (!trial) return;
    KickParams k{};
    if (builderKind == KICKAIM_BUILDER_PASS) {
        PassTarget_Class11Kick(trial->power, &k.power, &k.elevation);
        k.sidespin = 0.0f;
        k.topspin = kPassTopspin;
    } else {
        SetPieceKick_PowerAndElevation(trial->power, trial->loft, builderKind, &k.power, &k.elevation);
        SetPieceKick_BendToSidespin(trial->bend, &k.sidespin);
        SetPieceKick_Topspin(&k.topspin);
    }
    k.direction = trial->direction;
    k.ground = 0;
    FlyKick(&k, &trial->position);
}

int KickAim_LeavesPlayBefore(const KickTrial *trial, int builderKind, const Vector4 *target)
{
    if (!trial || !target) return 0;
    KickAim_SimulateTrial(trial, builderKind);
    const float reach = HorizontalDistance(&trial->position, target);
    const int last = LastPathIndex();
    for (int i = 1; i <= last; ++i) {
        const Vector4 &p = PathPoint(i);
        // Out as the referee sees it: the ball's centre beyond a line.
        if (!PitchGeom_IsInsidePitch(&p)) return 1;
        if (HorizontalDistance(&trial->position, &p) >= reach) return 0;
    }
    return 0;
}

void KickAim_PredictKick(const KickParams *kick, const Vector4 *position)
{
    if (!kick || !position) return;
    FlyKick(kick, position);
}

void KickAim_BallAfterKick(const KickParams *kick, const Vector4 *position, float t, BallState *out)
{
    if (!kick || !position || !out) return;
    BallState ball{};
    Ball_Reset(&ball, position);
    Ball_SetNoEvents(&ball, 1);
    Ball_SetNoGuide(&ball, 1);
    BallContact_PredictKick(t, &ball, kick, out);
}

int KickAim_LandingPoint(Vector4 *outPoint)
{
    if (!outPoint) return 0;
    const int i = BallPath_GetBounceIndex();
    if (BallPath_HasBounce() && i >= kFirstLandingIndex && i <= LastPathIndex()) {
        BouncePoint(i, outPoint);
        return 1;
    }
    // Still in the air at the end of the path (or down at once): its last
    // point is the best landing there is.
    *outPoint = PathPoint(LastPathIndex());
    return 0;
}

int KickAim_PointAtDistance(const Vector4 *kick, const Vector4 *target, Vector4 *outPoint, float *outHeight)
{
    if (!kick || !target || !outPoint || !outHeight) return 0;
    const float D = HorizontalDistance(kick, target);
    const int bounceIndex = BallPath_HasBounce() ? BallPath_GetBounceIndex() : -1;
    int bounced = 0;
    Vector4 B{};
    float kb = 0.0f, shortfall = 0.0f;
    float previous = HorizontalDistance(kick, &PathPoint(0));
    const int last = LastPathIndex();
    for (int i = 1; i <= last; ++i) {
        // The bounce is noted before the distance test, because the ball may come down and pass
        // the target distance within one step.
        if (i == bounceIndex) {
            BouncePoint(i, &B);
            kb = HorizontalDistance(kick, &B);
            shortfall = D - kb;
            bounced = 1;
        }
        const float d = HorizontalDistance(kick, &PathPoint(i));
        if (d > D) {
            // Take D = 20 and a previous point at 18 m. Without a bounce and with this point at 22
            // m, the result lies halfway between them. A bounce at 19 m gives the bounce point and
            // height -1. A bounce at 21 m means the ball was still in the air at 20 m, two thirds
            // of the way to the bounce.
            if (!bounced) {
                KickAim_LerpPoint(&PathPoint(i - 1), &PathPoint(i), (D - previous) / (d - previous), outPoint);
                *outHeight = outPoint->y;
            } else if (kb < D) {
                *outPoint = B;
                *outHeight = -shortfall;
            } else {
                const float span = kb - previous;
                if (span > 0.0f) KickAim_LerpPoint(&PathPoint(i - 1), &B, (D - previous) / span, outPoint);
                else *outPoint = B;
                *outHeight = outPoint->y;
            }
            return 1;
        }
        previous = d;
    }
    if (bounced) {
        *outPoint = B;
        *outHeight = -shortfall;
        return 1;
    }
    // Neither there nor down within the path: short by what is left.
    *outPoint = PathPoint(last);
    *outHeight = -(D - HorizontalDistance(kick, outPoint));
    return 0;
}

int KickAim_PathCrossesLine(const Vector4 *a, const Vector4 *b, float *outHeight)
{
    if (!a || !b) return 0;
    Vector4 a0 = *a, a1 = *b;
    a0.y = a1.y = 0.0f;
    const int last = LastPathIndex();
    for (int i = 1; i <= last; ++i) {
        Vector4 p0 = PathPoint(i - 1), p1 = PathPoint(i);
        p0.y = p1.y = 0.0f;
        float t = 0.0f, u = 0.0f;
        if (!Geom_IntersectLines(&t, &u, &a0, &a1, &p0, &p1)) continue;
        // The crossing must lie strictly inside the path step, while t has no upper limit, so a
        // crossing beyond b counts too.
        if (!(u > 0.0f && u < 1.0f)) continue;
        Vector4 at;
        KickAim_LerpPoint(&PathPoint(i - 1), &PathPoint(i), u, &at);
        if (outHeight) *outHeight = at.y;
        // The first crossing decides. When it lies behind a, the result is 0 although the height
        // has been written.
        return t > 0.0f;
    }
    return 0;
}

int KickAim_KickProfile(const KickTrial *trial, int builderKind, int restartKickKind, float h, float *outDistance,
                        float *outLargestNegZ, float *outLargestZ)
{
    if (!trial) return 0;
    SetPieceState_SetKickKind(restartKickKind);
    KickAim_SimulateTrial(trial, builderKind);
    const int hasBounce = BallPath_HasBounce();
    const int bounceIndex = BallPath_GetBounceIndex();
    float largestZ = 0.0f, largestNegZ = 0.0f;
    int risen = 0, found = 0;
    float fraction = 0.0f;
    int i = 1;
    const int last = LastPathIndex();
    for (; i <= last; ++i) {
        const Vector4 &p = PathPoint(i);
        // Without this condition a kick that starts below h would count as having come down on its
        // first step.
        if (p.y > h) risen = 1;
        // These are pitch coordinates, not offsets from the kick, and both maxima start at 0, so a
        // path wholly on one side leaves the other at 0.
        if (p.z > largestZ) largestZ = p.z;
        if (-p.z > largestNegZ) largestNegZ = -p.z;
        if (h == 0.0f) {
            if (hasBounce && i >= bounceIndex) {
                found = 1;
                fraction = BallPath_GetBounceFraction();
            }
        } else if (risen && p.y <= h) {
            found = 1;
            // The previous point was above h, or the search would have ended there. With h = 2, y0
            // = 2.3 and p.y = 1.8, the fraction is 0.3 / 0.5 = 0.6.
            const float y0 = PathPoint(i - 1).y;
            const float drop = y0 - p.y;
            fraction = drop != 0.0f ? (y0 - h) / drop : 1.0f;
            fraction = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
        }
        if (found) break;
    }
    float distance = 0.0f;
    if (found) {
        Vector4 c;
        KickAim_LerpPoint(&PathPoint(i - 1), &PathPoint(i), fraction, &c);
        c.y = Ball_GetRadius();
        const float dx = c.x - trial->position.x, dy = c.y - trial->position.y, dz = c.z - trial->position.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    if (outDistance) *outDistance = distance;
    if (outLargestNegZ) *outLargestNegZ = largestNegZ;
    if (outLargestZ) *outLargestZ = largestZ;
    return found;
}

float KickAim_LoftForBend(float x)
{
    float q = 1.0f - x * x;
    // The clamp keeps the root real. x = 0 gives a loft of 1, x = 0.6 gives (0.8 + 0.2) / 1.2 =
    // 0.83, and |x| of 1 or more gives 0.17.
    if (q < 0.0f) q = 0.0f;
    return (std::sqrt(q) + 0.2f) / 1.2f;
}

float KickAim_RandomSplit(float x, float *outRest)
{
    // A zero mask gives r = 0 instead of a division by zero. The parts satisfy r + 3 * rest = x:
    // for x = 0.9 and a fraction of one third, r is 0.3 and rest 0.2.
    const uint32_t mask = Random_GetMask(0);
    const float r = mask ? x * ((float)Random_Get(0) / (float)mask) : 0.0f;
    if (outRest) *outRest = (x - r) * 0.33333334f;
    return r;
}

Vector4 *KickAim_LerpPoint(const Vector4 *a, const Vector4 *b, float t, Vector4 *out)
{
    return Geom_LerpPoint(a, b, t, out);
}

float KickAim_CorrectDirection(const Vector4 *landing, float targetDirection, float trialDirection)
{
    // The trial is turned by the angle it missed by: a landing at 0.10 for a target at 0.15 turns
    // a trial direction of 0.20 to 0.25.
    float miss = targetDirection - Angle_Wrap(std::atan2(landing->z, landing->x));
    if (std::fabs(miss) < kMissFloor) miss = 0.0f;
    return Angle_Wrap(trialDirection + miss);
}

// ---- aim search -----------------------------------------------------------

void KickAim_SolverStart(AimSolverState *solver)
{
    // This kept point is assumed, not flown: power 0 counts as 70 m short, so a first trial that
    // falls long brackets the target at once.
    solver->x0 = 0.0f;
    solver->e0 = kSolverStartError;
    solver->slope = 1.0f / kSolverStartError;
    solver->side = AIMSOLVER_SHORT;
    solver->count = 0;
}

int KickAim_SolverUpdate(AimSolverState *solver, float x, float e, int side, float *outPower)
{
    int stalled = 0;
    float power;
    if (side == solver->side) {
        // An error that did not shrink is a stall and leaves the kept point alone. Otherwise two
        // points on one side give a new slope: from power 1.0 with error 20 to 0.778 with error 5,
        // both long, it is 0.222 / 15 = 0.0148, and the next power is 0.704.
        if (solver->e0 <= e) {
            stalled = 1;
        } else {
            const float change = e - solver->e0;
            // A tiny gain also stalls, but the better point is kept with the old slope, since
            // dividing by so small a change would give a wild step.
            if (std::fabs(change) <= kStallChange) stalled = 1;
            else solver->slope = std::fabs((x - solver->x0) / change);
            solver->x0 = x;
            solver->e0 = e;
            solver->side = side;
        }
        const float step = e * solver->slope;
        power = side == AIMSOLVER_LONG ? x - step : x + step;
    } else {
        // Bracketed: step between the two points by their errors.
        const float w = e + solver->e0;
        float step;
        if (e <= solver->e0) {
            // The nearer point becomes the kept one. The start point and a trial at power 1.0 that
            // is 20 m long give a step of 20 / 90 * (0 - 1) = -0.222, so the next power is 0.778.
            step = (e / w) * (solver->x0 - x);
            solver->slope = std::fabs(step) / e;
            solver->x0 = x;
            solver->e0 = e;
            solver->side = side;
        } else {
            step = (solver->e0 / w) * (solver->x0 - x);
            solver->slope = std::fabs(step) / solver->e0;
        }
        power = x + step;
    }
    ++solver->count;
    power = power < 0.0f ? 0.0f : power > 1.0f ? 1.0f : power;
    if (outPower) *outPower = power;
    return stalled;
}

int KickAim_StartSearch(const AimSearchRequest *request)
{
    if (!request || !request->target || !request->kickPosition) return 0;
    // A busy slot refuses before anything is written, so the running job and the caller's flags
    // stay as they were.
    if (s_search.count > 0) return 0;
    AimSearchJob &job = s_search.job;
    job = AimSearchJob{};
    job.target = *request->target;
    job.maxIterations = request->maxIterations;
    job.result = request->result;
    job.done = request->done;
    job.success = request->success;
    job.builderKind = request->builderKind;
    job.heightMode = request->heightMode;
    job.trial.power = request->hasStartPower ? request->startPower : 1.0f;
    job.trial.loft = request->loft;
    job.trial.bend = request->bend;
    job.trial.position = *request->kickPosition;
    const float dx = job.target.x - job.trial.position.x, dz = job.target.z - job.trial.position.z;
    job.trial.direction = Angle_Wrap(std::atan2(dz, dx));
    if (job.done) *job.done = 0;
    if (job.success) *job.success = 0;

    job.targetDistance = std::sqrt(dx * dx + dz * dz);
    job.targetDirection = Angle_Wrap(std::atan2(dz, dx));
    float e = 0.0f;
    int side = AIMSOLVER_SHORT, solved = 0;
    Measure(&job, &e, &side, &solved);
    KickAim_SolverStart(&job.solver);
    if (solved) {
        // A first trial already on the target is kept: the first iteration
        // flies it again and ends the search.
        job.nextPower = job.trial.power;
    } else {
        KickAim_SolverUpdate(&job.solver, job.trial.power, e, side, &job.nextPower);
        // The kept side turns long only when the first trial overshoots by no more than the 70 m
        // start error. Otherwise the search is refused with done still 0, so the caller must go by
        // the return value.
        if (job.solver.side == AIMSOLVER_SHORT) {
            job.status = AIMSEARCH_REFUSED;
            return 0;
        }
    }
    job.status = AIMSEARCH_RUNNING;
    s_search.count = 1;
    return 1;
}

void KickAim_UpdateSearches()
{
    if (s_search.count == 0) return;
    AimSearchJob &job = s_search.job;
    if (job.status != AIMSEARCH_RUNNING) return;
    job.trial.power = job.nextPower;
    float e = 0.0f;
    int side = AIMSOLVER_SHORT, solved = 0;
    Measure(&job, &e, &side, &solved);
    int stalled = 0;
    if (!solved) {
        stalled = KickAim_SolverUpdate(&job.solver, job.trial.power, e, side, &job.nextPower);
        // The result therefore holds the power proposed for the next flight, not the one just
        // flown, unless the trial was solved.
        job.trial.power = job.nextPower;
    }
    if (job.result) *job.result = job.trial;
    // A stall counts as success, so success does not prove a hit within 1 cm. The solver count
    // includes the update made at the start: with a limit of 10, the ninth unsolved call here ends
    // the search as failed.
    if (solved || stalled) EndJob(&job, AIMSEARCH_SUCCEEDED);
    else if (job.solver.count >= job.maxIterations) EndJob(&job, AIMSEARCH_FAILED);
}

void KickAim_ClearSearches()
{
    // Nothing is written through the caller's pointers, so a search dropped while running leaves
    // done at 0.
    s_search.count = 0;
    s_search.job.status = AIMSEARCH_NONE;
}

int KickAim_GetSearchCount() { return s_search.count; }

const AimSearchJob *KickAim_GetSearchJob() { return &s_search.job; }
