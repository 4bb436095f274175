/*
 * Rates how soon each active man could reach the ball and condenses the ratings into results held
 * in one static state. An update clears the results, lists the steps where the ball is low enough
 * to play, searches that list for each man and then derives the summary flags. The ball's place
 * comes from the predicted path or, past its end, from the flight table. Init must run first, as
 * updates do nothing while the module is disabled.
 */
#include "game/ai/Intercept.h"

#include "game/ai/FlightTable.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Heading.h"
#include "game/match/MatchEntities.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kPlayableHeight = 1.45f;

struct InterceptModule {
    int enabled;
    int list[INTERCEPT_LIST_CAPACITY];
    int count;
    int runLength;
    int bestStep;
    int tieCount;
    int afterGap;
    int teamBestStep[2];
    int teamBestSlot[2];
    int inPath;
    int lowInPath;
    int longLowRun;
    int lowWholePath;
};

InterceptModule Cleared()
{
    InterceptModule m{};
    m.bestStep = INTERCEPT_NO_STEP;
    m.teamBestStep[0] = m.teamBestStep[1] = INTERCEPT_NO_STEP;
    m.teamBestSlot[0] = m.teamBestSlot[1] = -1;
    return m;
}

// Nobody rated until the first update.
InterceptModule s = Cleared();

void ClearResults()
{
    s.count = 0;
    s.runLength = 0;
    s.bestStep = INTERCEPT_NO_STEP;
    s.tieCount = 0;
    s.afterGap = 0;
    for (int t = 0; t < 2; t++) {
        s.teamBestStep[t] = INTERCEPT_NO_STEP;
        s.teamBestSlot[t] = -1;
    }
    s.inPath = s.lowInPath = s.longLowRun = s.lowWholePath = 0;
}

void BuildList()
{
    s.count = 0;
    s.runLength = 0;
    // The run length left at the end counts the playable steps that close
    // the path.
    for (int i = 0; i < INTERCEPT_PATH_STEPS; i++) {
        if (BallPath_GetPoint(i)->position.y <= kPlayableHeight) {
            s.list[s.count++] = i;
            s.runLength++;
        } else {
            s.runLength = 0;
        }
    }
    // Steps past the path are listed without a height test. These 256 entries keep a built list
    // from being empty, and with 128 low path steps they exactly fill the capacity of 384.
    for (int i = INTERCEPT_PATH_STEPS; i <= INTERCEPT_LAST_STEP; i++) s.list[s.count++] = i;
}

bool Reachable(int step, const Footballer *man)
{
    const float n = (float)(step + 1);
    // Both sides are squares, which spares a root. At step 9 he has 10 frames, so 100; a man 5 m
    // away with a squared speed of 0.25 needs 25 / 0.25 = 100 and just makes it.
    return n * n >= Intercept_TimeToStep(step, man);
}

} // namespace

void Intercept_Init()
{
    ClearResults();
    s.enabled = 1;
}

void Intercept_Restart() { Intercept_Init(); }
void Intercept_Reset() { s.enabled = 0; }

float Intercept_GetPlayableHeight() { return kPlayableHeight; }

void Intercept_LastStepBall(InterceptBall *out, int step)
{
    const int last = BallPath_GetLastStep();
    const BallPathPoint *p = BallPath_GetPoint(last);
    out->position = p->position;
    out->velocity = p->velocity;
    out->velocity.w = 0.0f;
    out->spin = BallPath_GetLastStepSpin();
    out->frames = (float)(step - last);
}

void Intercept_Extrapolate(const InterceptBall *ball, Vector4 *out)
{
    *out = ball->position;
    const float vx = ball->velocity.x, vz = ball->velocity.z;
    // Without this return the divisions by speed below would be by zero.
    if (vx == 0.0f && vz == 0.0f) return;
    const float speed = std::sqrt(vx * vx + vz * vz);
    float dist = 0.0f, height = 0.0f;
    FlightTable_Lookup(speed, std::fabs(ball->velocity.y), std::fabs(ball->spin), ball->frames, &dist, &height);
    if (ball->velocity.y < 0.0f) height = -height;
    // Along the velocity's heading: cos and sin of atan2(z, x).
    out->x += dist * (vx / speed);
    out->y += height;
    out->z += dist * (vz / speed);
}

void Intercept_PathPoint(Vector4 *out, const InterceptBall *ball, int pathFlag, int step)
{
    if (pathFlag && step >= 0 && step < INTERCEPT_PATH_STEPS) {
        *out = BallPath_GetPoint(step)->position;
        return;
    }
    Intercept_Extrapolate(ball, out);
}

float Intercept_TimeToStep(int step, const Footballer *man)
{
    Vector4 point;
    if (step < INTERCEPT_PATH_STEPS) {
        point = BallPath_GetPoint(step)->position;
    } else {
        InterceptBall ball;
        Intercept_LastStepBall(&ball, step);
        Intercept_Extrapolate(&ball, &point);
    }
    const Vector4 *p = Footballer_GetPosition(man);
    const float dx = point.x - p->x, dz = point.z - p->z;
    const float d2 = dx * dx + dz * dz;
    // Without a reach speed only the ball at his feet is reachable.
    const float speed2 = Heading_GetTuning(2);
    // Written as a negated test so that a NaN speed is caught as well. FLT_MAX exceeds the largest
    // squared time, 384 * 384, so such a man reaches no step.
    if (!(speed2 > 0.0f)) return d2 > 0.0f ? FLT_MAX : 0.0f;
    return d2 / speed2;
}

int Intercept_Search(const Footballer *man, int *outPosition)
{
    const int n = s.count;
    if (n <= 0) {
        if (outPosition) *outPosition = -1;
        return INTERCEPT_LAST_STEP;
    }
    // Expanding: positions 2, 4, 8, ... until one is reachable or the list
    // ends; then halving down to the first reachable position.
    int lo = 0, hi = 4;
    bool expanding = true, found = false;
    if (hi >= n - 1) {
        hi = n - 1;
        expanding = false;
    }
    int mid = (lo + hi) / 2;
    while (!(lo == mid && mid == hi)) {
        const bool reach = Reachable(s.list[mid], man);
        if (expanding) {
            if (reach) {
                expanding = false;
                found = true;
                hi = mid;
            } else {
                hi *= 2;
                if (hi >= n - 1) {
                    hi = n - 1;
                    expanding = false;
                }
            }
        } else if (reach) {
            hi = mid;
            found = true;
        } else {
            lo = mid + 1;
        }
        mid = (lo + hi) / 2;
    }
    if (outPosition) *outPosition = mid;
    // The last position is not tested itself. If the tested ones all fail, the answer is
    // INTERCEPT_LAST_STEP, the same step BuildList puts at the end.
    return found ? s.list[mid] : INTERCEPT_LAST_STEP;
}

void Intercept_Update()
{
    if (!s.enabled) return;
    ClearResults();
    BuildList();
    int bestPosition = -1;
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        int position = -1;
        const int step = Intercept_Search(f, &position);
        Footballer_SetInterceptIndex(f, step);
        // The starting value 385 lies above any step the search returns, so the first man takes
        // the lead. Steps 40, 25, 25 end as best 25 with a tie count of 2.
        if (step < s.bestStep) {
            s.bestStep = step;
            s.tieCount = 1;
            bestPosition = position;
        } else if (step == s.bestStep) {
            s.tieCount++;
        }
        const int team = Footballer_GetTeam(f);
        if ((team == 0 || team == 1) && step < s.teamBestStep[team]) {
            s.teamBestStep[team] = step;
            s.teamBestSlot[team] = Footballer_GetSlot(f);
        }
    }
    if (s.bestStep < INTERCEPT_PATH_STEPS && bestPosition >= 0) {
        // Looks for missing steps just before the best one. With 10, 11, 30, 31 listed, a best
        // step of 30 follows a gap and 31 does not; at the head of the list, a best step other
        // than 0 counts as a gap.
        if (bestPosition == 0) s.afterGap = s.bestStep != 0 ? 1 : 0;
        else s.afterGap = s.list[bestPosition - 1] < s.bestStep - 1 ? 1 : 0;
    }
    s.inPath = s.bestStep < INTERCEPT_PATH_STEPS ? 1 : 0;
    // The tail is always listed, so the first entry is 128 or more only when no path step is low
    // enough.
    s.lowInPath = s.count > 0 && s.list[0] < INTERCEPT_PATH_STEPS ? 1 : 0;
    const float fs = FrameTiming_GetFrameScale();
    // A frame scale of 2 makes the limit 15, and the closing run must be longer than that, 16
    // steps or more.
    const int longRun = fs > 0.0f ? (int)(30.0f / fs) : 30;
    s.longLowRun = longRun < s.runLength ? 1 : 0;
    s.lowWholePath = s.runLength == INTERCEPT_PATH_STEPS ? 1 : 0;
}

int Intercept_GetBestStep() { return s.bestStep; }
int Intercept_GetTieCount() { return s.tieCount; }
int Intercept_GetAfterGap() { return s.afterGap; }
int Intercept_GetTeamBestStep(int team) { return team == 0 || team == 1 ? s.teamBestStep[team] : INTERCEPT_NO_STEP; }
int Intercept_GetTeamBestSlot(int team) { return team == 0 || team == 1 ? s.teamBestSlot[team] : -1; }
int Intercept_IsInPath() { return s.inPath; }
int Intercept_IsLowInPath() { return s.lowInPath; }
int Intercept_HasLongLowRun() { return s.longLowRun; }
int Intercept_IsLowWholePath() { return s.lowWholePath; }
int Intercept_GetCandidateCount() { return s.count; }
int Intercept_GetCandidate(int position) { return position >= 0 && position < s.count ? s.list[position] : -1; }
