/*
 * Predicts the ball's movement by stepping a copy of it frame by frame, then answers questions
 * about the stored points. BallPath_Predict fills the points, first bounce, landing estimate and
 * release index in one static state, which the getters and searches read without stepping again.
 * BallPath_Init has to come first because it sets the length and turns prediction on; it also
 * zeroes the release bounds, so those are set after it. BallPath_Simulate leaves the stored path
 * alone and writes to the caller's arrays.
 */
#include "game/match/BallPath.h"

#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/Possession.h"

namespace {

BallPathHooks s_hooks = {};

} // namespace

// The table is copied, so the caller's struct need not outlive the call. ComputeReleaseIndex calls
// the entries without a null check, so they must be installed before a prediction runs with a
// holder.
void BallPath_SetHooks(const BallPathHooks *hooks) { s_hooks = hooks ? *hooks : BallPathHooks{}; }

namespace {

constexpr int kReleaseBrainState = 32;

struct BallPathState {
    BallPathPoint points[BALLPATH_POINTS];
    // Number of points in use. BallPath_Cut changes it, and the change lasts through later
    // predictions until another cut or BallPath_Init.
    int length;
    int enabled;
    int hasBounce;
    // Rewritten, like bounceFraction, only when a prediction meets a bounce; hasBounce tells
    // whether both belong to the latest path.
    int bounceIndex;
    float bounceFraction;
    Vector4 bouncePoint;
    Vector4 landingPoint;
    int endsOnGround;
    float lastStepSpin;
    // -1 when no release is expected, otherwise an index into points.
    int releaseIndex;
    int releaseLow;
    int releaseHigh;
    int changeCounter;
};

BallPathState s_path;

// An empty path (not yet predicted) answers its first point.
int ClampIndex(int i)
{
    if (i < 0 || s_path.length <= 0) return 0;
    if (i >= s_path.length) return s_path.length - 1;
    return i;
}

void WritePoint(BallPathPoint *p, const BallState *ball)
{
    p->position = ball->position;
    p->velocity = ball->velocity;
    p->velocity.w = ball->speed;
}

int ComputeReleaseIndex()
{
    if (!Possession_HasTeamPossession() || !Possession_HasHolder()) return -1;
    const Footballer *holder = Possession_FindHolder();
    if (!holder) return -1;
    int frames;
    if (Footballer_GetBrainState(holder) == kReleaseBrainState) {
        frames = s_hooks.playerAIReleaseFrame(holder);
    } else {
        const Man *man = Footballer_GetMan(holder);
        int anim = s_hooks.manAnimAnimId(man);
        AnimInfoCopy info{};
        s_hooks.animBankCopyInfo(&info, anim);
        int now = (int)s_hooks.manAnimFrame(man);
        int contact = (int)s_hooks.animInfoContactFrame(&info);
        // Time left until contact while a flagged animation has not reached it, otherwise until
        // the animation ends. With contact at 500 and a length of 800, now = 200 gives 300 and now
        // = 600 gives 200.
        int n = (s_hooks.animPropFlag6(anim) && now < contact) ? contact - now : (int)s_hooks.animBankLength(anim) - now;
        frames = FrameTiming_MsToFrames((float)n);
        if (frames < 1) frames = 1;
        // The upper bound is applied first, so the lower one wins if the two cross. The frame from
        // the player AI skips both bounds.
        if (frames > s_path.releaseHigh) frames = s_path.releaseHigh;
        if (frames < s_path.releaseLow) frames = s_path.releaseLow;
    }
    // Readers index the points with it: keep it inside the path.
    if (frames < 0) frames = 0;
    if (frames >= s_path.length) frames = s_path.length - 1;
    return frames;
}

} // namespace

void BallPath_Init()
{
    s_path = BallPathState{};
    s_path.length = BALLPATH_POINTS;
    s_path.enabled = 1;
}

void BallPath_Disable() { s_path.enabled = 0; }

void BallPath_Predict(BallState *ball)
{
    Vector4 highest{};
    if (s_path.enabled) {
        // Both flags go on before the copy is taken so that the copy carries them through every
        // step; the real ball's flags are cleared again after the loop.
        Ball_SetNoEvents(ball, 1);
        Ball_SetNoGuide(ball, 1);
        BallState copy = *ball;
        WritePoint(&s_path.points[0], ball);
        s_path.hasBounce = 0;
        s_path.endsOnGround = 0;
        float highestY = -3.4028235e38f;
        int highestIndex = 0;
        for (int i = 1; i < s_path.length; ++i) {
            Ball_StepFrame(&copy);
            BallPathPoint *p = &s_path.points[i];
            WritePoint(p, &copy);
            if (!s_path.hasBounce && Ball_HasBouncedThisFrame(&copy)) {
                s_path.hasBounce = 1;
                s_path.bounceIndex = i;
                s_path.bounceFraction = copy.bounceFraction;
            }
            // On equal heights the later step wins, so a ball rolling level ends with the last
            // index.
            if (p->position.y >= highestY) {
                highestY = p->position.y;
                highestIndex = i;
            }
            // Reached only at the full 128 points; a shortened path keeps the earlier spin value.
            if (i == BALLPATH_POINTS - 1) s_path.lastStepSpin = copy.sidespin;
        }
        highest = s_path.points[highestIndex].position;
        Ball_SetNoEvents(ball, 0);
        Ball_SetNoGuide(ball, 0);
        s_path.endsOnGround = copy.onGround;
    }
    s_path.changeCounter = 0;
    // Runs even with prediction off, so the release index still follows the holder.
    s_path.releaseIndex = ComputeReleaseIndex();
    if (!s_path.enabled) return;
    if (!s_path.hasBounce) {
        if (ball->onGround) {
            s_path.landingPoint = ball->position;
        } else {
            // Without a bounce the path is treated as a symmetric arc, landing twice as far out as
            // its highest point. From x = 10 with the top at x = 16, the offset 6 doubles to 12
            // and the landing is x = 22. The height is then replaced by the ball's radius.
            Vector4 d;
            VectaDLL_Vector4Sub(&d, &highest, &ball->position);
            VectaDLL_Vector4Scale(&d, &d, 2.0f);
            VectaDLL_Vector4Add(&s_path.landingPoint, &ball->position, &d);
            s_path.landingPoint.y = Ball_GetRadius();
        }
    } else {
        int i = s_path.bounceIndex;
        // A bounce on the last point has no successor to blend with: index 127 of 128 takes the
        // point itself.
        if (i + 1 < s_path.length)
            Geom_LerpPoint(&s_path.points[i].position, &s_path.points[i + 1].position, s_path.bounceFraction,
                           &s_path.bouncePoint);
        else
            s_path.bouncePoint = s_path.points[i].position;
    }
}

void BallPath_Simulate(BallState *ball, int steps, Vector4 *positions, Vector4 *velocities)
{
    // Both arrays need room for `steps` entries, because entry 0 is the unstepped ball and the
    // loop fills the rest.
    if (steps >= 1 && positions && velocities) {
        Ball_SetNoEvents(ball, 1);
        Ball_SetNoGuide(ball, 1);
        BallState copy = *ball;
        positions[0] = ball->position;
        velocities[0] = ball->velocity;
        velocities[0].w = ball->speed;
        for (int i = 1; i < steps; ++i) {
            Ball_StepFrame(&copy);
            positions[i] = copy.position;
            velocities[i] = copy.velocity;
            velocities[i].w = copy.speed;
        }
    }
    Ball_SetNoEvents(ball, 0);
    Ball_SetNoGuide(ball, 0);
}

// Exposes all 128 entries; after a cut, those from the current length on are not refreshed by
// predictions.
const BallPathPoint *BallPath_GetPoints() { return s_path.points; }
const BallPathPoint *BallPath_GetPoint(int i) { return &s_path.points[ClampIndex(i)]; }
int BallPath_GetLength() { return s_path.length; }
// Counts the cuts since the last prediction, as BallPath_Predict sets the counter back to 0.
int BallPath_GetVersion() { return s_path.changeCounter; }
int BallPath_GetLastStep() { return BALLPATH_POINTS - 1; }
float BallPath_GetLastStepSpin() { return s_path.lastStepSpin; }
int BallPath_IsEnabled() { return s_path.enabled; }

int BallPath_HasBounce() { return s_path.hasBounce; }
int BallPath_GetBounceIndex() { return s_path.bounceIndex; }
float BallPath_GetBounceFraction() { return s_path.bounceFraction; }

void BallPath_GetBounce(int *outHasBounce, Vector4 *outPoint)
{
    if (outHasBounce) *outHasBounce = s_path.hasBounce;
    if (outPoint) *outPoint = s_path.bouncePoint;
}

void BallPath_GetLanding(Vector4 *outPoint, int *outNoBounce)
{
    // Refreshed only by predictions without a bounce, so callers need outNoBounce to know whether
    // it belongs to the latest path.
    if (outPoint) *outPoint = s_path.landingPoint;
    if (outNoBounce) *outNoBounce = !s_path.hasBounce;
}

int BallPath_EndsOnGround() { return s_path.endsOnGround; }

int BallPath_GetReleaseIndex(int *outIndex)
{
    if (outIndex) *outIndex = s_path.releaseIndex;
    return s_path.releaseIndex != -1;
}

int BallPath_ClampToRelease(int index)
{
    if (s_path.releaseIndex == -1) return index;
    return index < s_path.releaseIndex ? index : s_path.releaseIndex;
}

void BallPath_SetReleaseBounds(int low, int high)
{
    s_path.releaseLow = low;
    s_path.releaseHigh = high;
}

void BallPath_FindClosestPoint(const Vector4 *target, int *outIndex, Vector4 *outPoint)
{
    int best = 0;
    float bestD = 0.0f;
    for (int i = 0; i < BALLPATH_POINTS; ++i) {
        const Vector4 &p = s_path.points[i].position;
        float dx = target->x - p.x;
        float dz = target->z - p.z;
        // Squared distance is enough for comparing, so no root is taken; offsets of 3 and 4 give
        // 25. Height plays no part.
        float d = dx * dx + dz * dz;
        if (i == 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    if (outIndex) *outIndex = best;
    if (outPoint) *outPoint = s_path.points[best].position;
}

void BallPath_FindHeightCrossing(int index, float height, int lookBack, int *outFound, int *outIndex,
                                 Vector4 *outPoint)
{
    index = ClampIndex(index);
    if (lookBack < 0) lookBack = 0;
    // With index 10 and lookBack 3 the scan covers 10 down to 7. A match at 8 gives 7, and no
    // match gives 6. A result of -1 leaves outPoint untouched.
    int low = index - lookBack;
    if (low < 0) low = 0;
    int found = 0;
    int result = low - 1;
    for (int k = index; k >= low; --k) {
        if (s_path.points[k].position.y >= height) {
            found = 1;
            result = k - 1;
            break;
        }
    }
    if (outFound) *outFound = found;
    if (outIndex) *outIndex = result;
    if (outPoint && result >= 0) *outPoint = s_path.points[result].position;
}

int BallPath_RisesAbove(float height)
{
    // The bounce point itself is left out: a bounce at index 30 checks points 0 to 29.
    int end = s_path.bounceIndex < s_path.length ? s_path.bounceIndex : s_path.length;
    for (int i = 0; i < end; ++i)
        if (s_path.points[i].position.y > height) return 1;
    return 0;
}

int BallPath_LastIndexAbove(float height)
{
    // Point 0 is not tested, which keeps 0 free to mean that none was found.
    for (int i = ClampIndex(s_path.bounceIndex); i >= 1; --i)
        if (s_path.points[i].position.y > height) return i;
    return 0;
}

int BallPath_Cut(int length)
{
    // The full 128 is refused too, so only BallPath_Init restores the whole length.
    if (length < 1 || length > BALLPATH_POINTS - 1) return 1;
    s_path.length = length;
    ++s_path.changeCounter;
    return 0;
}
