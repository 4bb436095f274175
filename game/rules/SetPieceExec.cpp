/*
 * Finds a trial kick for one requested target at a time by stepping a small state machine over the
 * aim search. A request goes through Take, which fills the single static state; each
 * SetPieceExec_Update then advances the search and runs one phase, so an answer takes several
 * updates. Unless the loft is fixed, the first kick found is kept as the fallback while a second
 * one is tried. The crossing line and the start power sit in the same state and outlast a request.
 * Callers read the answer through SetPieceExec_GetResult once the done flag is set.
 */
#include "game/rules/SetPieceExec.h"

#include "Core/system/Random.h"
#include "game/rules/SetPieceKick.h"

#include <cmath>

namespace {

constexpr float kGoalLineX = 52.46f;
constexpr float kBarHeight = 2.44f;
constexpr float kGoalWidth = 7.32f;
constexpr float kGoalMouthStart = 3.72f;
// A halved bend below this is no bend, and the last retry.
constexpr float kLeastBend = 0.05f;
constexpr float kStepThird = 0.33333334f;

enum Outcome { RUNNING, FAILURE, SUCCESS };

struct Exec {
    int32_t kind;
    int32_t done, success;
    int32_t phase;
    int32_t retries;
    Vector4 kickPosition, target;
    float bend;
    float firstLoft, secondLoft, loftStep;
    float reduction;
    int32_t heightMode;
    int32_t builderKind;
    int32_t fixedLoft, lineCheck;
    int32_t hasStartPower;
    float startPower;
    Vector4 lineA, lineB;
    float lineHeight;
    int32_t searchDone, searchSuccess;
    KickTrial first, second;
    // Points at first or second inside this same struct, so assigning a fresh Exec leaves it null
    // until it is set again.
    const KickTrial *chosen;
};

Exec s{};

// The search gets pointers into the static state, not to locals, because the trial and both flags
// are read in later updates.
int StartSearch(float loft, KickTrial *into)
{
    AimSearchRequest q{};
    q.target = &s.target;
    q.kickPosition = &s.kickPosition;
    q.loft = loft;
    q.bend = s.bend;
    q.maxIterations = SETPIECEEXEC_SEARCH_ITERATIONS;
    q.hasStartPower = s.hasStartPower;
    q.startPower = s.startPower;
    q.heightMode = s.heightMode;
    q.builderKind = s.builderKind;
    q.result = into;
    q.done = &s.searchDone;
    q.success = &s.searchSuccess;
    return KickAim_StartSearch(&q);
}

// The height over the required one at which the last flown trial crosses
// the line; a path that never crosses it counts as clearing it.
float LineMargin()
{
    float h = 0.0f;
    if (!KickAim_PathCrossesLine(&s.lineA, &s.lineB, &h)) return 1.0f;
    return h - s.lineHeight;
}

// The step is a third of the gap between the lofts, so three raises bring the second back to the
// first: with 0.6 and 0.3 the step is 0.1, giving 0.4, 0.5 and 0.6.
void DrawSecondLoft()
{
    if (s.lineCheck) {
        const uint32_t mask = Random_GetMask(0);
        // A zero mask would mean dividing by zero; u then falls to 0, which gives the smallest
        // cut.
        const float u = mask ? (float)Random_Get(0) / (float)mask : 0.0f;
        s.secondLoft = SetPieceExec_LowerLoft(s.firstLoft, s.reduction, u);
        s.loftStep = (s.firstLoft - s.secondLoft) * kStepThird;
    } else {
        float rest = 0.0f;
        s.secondLoft = KickAim_RandomSplit(s.firstLoft, &rest);
        s.loftStep = (s.firstLoft - s.secondLoft) * kStepThird;
    }
}

Outcome Succeed(const KickTrial *with)
{
    s.chosen = with;
    return SUCCESS;
}

Outcome FirstSearch()
{
    if (!s.fixedLoft) s.firstLoft = KickAim_LoftForBend(s.bend);
    if (StartSearch(s.firstLoft, &s.first)) {
        s.phase = SETPIECEEXEC_PHASE_FIRST_RESULT;
    } else {
        s.retries = 0;
        s.phase = SETPIECEEXEC_PHASE_HALVE_BEND;
    }
    return RUNNING;
}

// Each call halves once and tries one start. From a bend of 0.9 it tries 0.45, 0.225 and 0.1125,
// and the fourth call fails the request. A fixed-loft request gets no retry and fails on its first
// call.
Outcome HalveBend()
{
    s.retries++;
    int lastTry = 0;
    s.bend *= 0.5f;
    if (s.bend < kLeastBend) {
        s.bend = 0.0f;
        lastTry = 1;
    }
    s.firstLoft = KickAim_LoftForBend(s.bend);
    if (s.fixedLoft || s.retries > SETPIECEEXEC_MAX_RETRIES || lastTry) return FAILURE;
    if (StartSearch(s.firstLoft, &s.first)) s.phase = SETPIECEEXEC_PHASE_FIRST_RESULT;
    return RUNNING;
}

Outcome FirstResult()
{
    if (!s.searchDone) return RUNNING;
    if (!s.searchSuccess) return FAILURE;
    if (s.fixedLoft) return Succeed(&s.first);
    if (s.lineCheck) {
        // Measured before the second search starts, since the test looks at the path flown last.
        const float d = LineMargin();
        DrawSecondLoft();
        // A first kick that passes under the line still counts as a success; only the try at a
        // second one is dropped.
        if (d < 0.0f) return Succeed(&s.first);
    } else {
        DrawSecondLoft();
    }
    if (StartSearch(s.secondLoft, &s.second)) {
        s.phase = SETPIECEEXEC_PHASE_SECOND_RESULT;
    } else {
        s.retries = 0;
        s.phase = SETPIECEEXEC_PHASE_RAISE_LOFT;
    }
    return RUNNING;
}

Outcome RaiseLoft()
{
    if (++s.retries > SETPIECEEXEC_MAX_RETRIES) return Succeed(&s.first);
    s.secondLoft += s.loftStep;
    if (StartSearch(s.secondLoft, &s.second)) s.phase = SETPIECEEXEC_PHASE_SECOND_RESULT;
    return RUNNING;
}

// A second search that fails, or a second kick under the line, is no failure of the request: the
// first kick stands.
Outcome SecondResult()
{
    if (!s.searchDone) return RUNNING;
    if (!s.searchSuccess) return Succeed(&s.first);
    if (s.lineCheck && LineMargin() < 0.0f) return Succeed(&s.first);
    return Succeed(&s.second);
}

// Returns 0 only when the request is stored. The busy test comes first, and a null pointer gives
// -1 with the state untouched.
int Take(int kind, int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend, float reduction)
{
    if (s.kind != SETPIECEEXEC_IDLE) return s.kind;
    if (!kickPosition || !target) return -1;
    s.kind = kind;
    s.reduction = reduction;
    s.builderKind = builderKind;
    s.fixedLoft = 0;
    switch (kind) {
    case SETPIECEEXEC_LAND:
        s.heightMode = AIMSEARCH_LAND_ON_TARGET;
        s.lineCheck = 0;
        break;
    case SETPIECEEXEC_LAND_OVER_LINE:
        s.heightMode = AIMSEARCH_LAND_ON_TARGET;
        s.lineCheck = 1;
        break;
    case SETPIECEEXEC_PASS_OVER_LINE:
        s.heightMode = AIMSEARCH_PASS_AT_HEIGHT;
        s.lineCheck = 1;
        break;
    case SETPIECEEXEC_PASS_AT_HEIGHT:
        s.heightMode = AIMSEARCH_PASS_AT_HEIGHT;
        s.lineCheck = 0;
        break;
    default:
        // A fixed loft through the plain request lands on the target with
        // the loft last stored.
        s.heightMode = AIMSEARCH_LAND_ON_TARGET;
        s.lineCheck = 0;
        s.fixedLoft = 1;
        break;
    }
    s.done = 0;
    s.success = 0;
    s.kickPosition = *kickPosition;
    s.target = *target;
    s.bend = bend > SETPIECEEXEC_MAX_BEND ? SETPIECEEXEC_MAX_BEND : (bend < -SETPIECEEXEC_MAX_BEND ? -SETPIECEEXEC_MAX_BEND : bend);
    s.chosen = &s.first;
    s.phase = SETPIECEEXEC_PHASE_FIRST_SEARCH;
    s.retries = 0;
    return 0;
}

} // namespace

void SetPieceExec_Init()
{
    s = Exec{};
    // The assignment above has nulled the pointer. It also leaves the done flag at 0, whereas a
    // reset leaves it at 1.
    s.chosen = &s.first;
}

void SetPieceExec_Shutdown() { SetPieceExec_Init(); }

void SetPieceExec_Reset()
{
    s.kind = SETPIECEEXEC_IDLE;
    s.phase = SETPIECEEXEC_PHASE_IDLE;
    s.done = 1;
    s.success = 0;
    s.hasStartPower = 0;
    KickAim_ClearSearches();
}

int SetPieceExec_Update()
{
    if (s.kind == SETPIECEEXEC_IDLE) return 0;
    // The search advances before the phase runs, so one that finishes now is seen in the same
    // update.
    KickAim_UpdateSearches();
    Outcome o = RUNNING;
    switch (s.phase) {
    case SETPIECEEXEC_PHASE_FIRST_SEARCH: o = FirstSearch(); break;
    case SETPIECEEXEC_PHASE_HALVE_BEND: o = HalveBend(); break;
    case SETPIECEEXEC_PHASE_FIRST_RESULT: o = FirstResult(); break;
    case SETPIECEEXEC_PHASE_RAISE_LOFT: o = RaiseLoft(); break;
    case SETPIECEEXEC_PHASE_SECOND_RESULT: o = SecondResult(); break;
    default: s.phase = SETPIECEEXEC_PHASE_IDLE; break;
    }
    if (o == FAILURE) {
        s.done = 1;
        s.success = 0;
        s.phase = SETPIECEEXEC_PHASE_IDLE;
        s.kind = SETPIECEEXEC_IDLE;
        return 0;
    }
    if (o == SUCCESS) {
        s.done = 1;
        s.success = 1;
        // The idle kind alone stops further steps, so the 1 is returned for a single update.
        s.kind = SETPIECEEXEC_IDLE;
        return 1;
    }
    return -1;
}

int SetPieceExec_Request(int kind, int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend,
                         float reduction)
{
    return Take(kind, builderKind, kickPosition, target, bend, reduction);
}

int SetPieceExec_RequestFixedLoft(int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend,
                                  float loft, float reduction)
{
    const int r = Take(SETPIECEEXEC_FIXED_LOFT, builderKind, kickPosition, target, bend, reduction);
    if (r == 0) {
        // Take has just chosen landing for this kind, so the height mode is replaced afterwards,
        // and only on 0, or a running request would be altered.
        s.heightMode = AIMSEARCH_PASS_AT_HEIGHT;
        s.firstLoft = s.secondLoft = loft;
    }
    return r;
}

// A null end keeps the one stored before, while the height is always replaced. The line is read
// when a path is tested, so a change also reaches a running request.
void SetPieceExec_SetCrossingLine(const Vector4 *a, const Vector4 *b, float height)
{
    if (a) s.lineA = *a;
    if (b) s.lineB = *b;
    s.lineHeight = height;
}

void SetPieceExec_SetStartPower(float power)
{
    s.hasStartPower = 1;
    s.startPower = power;
}

void SetPieceExec_GetResult(int *outDone, int *outSuccess, KickTrial *outTrial)
{
    if (outDone) *outDone = s.done;
    if (outSuccess) *outSuccess = s.success;
    if (outTrial) *outTrial = s.chosen ? *s.chosen : s.first;
}

// With a reduction of 0.3 and u of 0.75, r is 0.35, and a first loft of 0.6 becomes 0.39.
float SetPieceExec_LowerLoft(float firstLoft, float reduction, float u)
{
    float r = reduction + u * 0.2f - 0.1f;
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    return firstLoft * (1.0f - r);
}

// For attack sign -1 and u and v of 0.5 the point is (-52.46, 1.22, -0.06).
void SetPieceExec_GoalPoint(int attackSign, float u, float v, Vector4 *out)
{
    *out = {(float)attackSign * kGoalLineX, v * kBarHeight, u * kGoalWidth - kGoalMouthStart, 1.0f};
}

void SetPieceExec_BendProfile(float bend, int kickKind, float h, float *outReach, float *outLargestNegZ,
                              float *outLargestZ)
{
    KickTrial t{};
    t.power = 1.0f;
    t.loft = KickAim_LoftForBend(bend);
    t.direction = 0.0f;
    t.bend = bend;
    t.position = {0.0f, 0.0f, 0.0f, 1.0f};
    KickAim_KickProfile(&t, SetPieceKick_TableOfKind(kickKind), kickKind, h, outReach, outLargestNegZ, outLargestZ);
}

void SetPieceExec_LoftProfile(float loft, int kickKind, float releaseHeight, float h, float *outReach)
{
    KickTrial t{};
    t.power = 1.0f;
    t.loft = loft;
    t.position = {0.0f, releaseHeight, 0.0f, 1.0f};
    KickAim_KickProfile(&t, SetPieceKick_TableOfKind(kickKind), kickKind, h, outReach, nullptr, nullptr);
}

void SetPieceExec_GetView(SetPieceExecView *out)
{
    *out = {s.kind, s.phase, s.retries, s.bend, s.firstLoft, s.secondLoft, s.loftStep};
}
