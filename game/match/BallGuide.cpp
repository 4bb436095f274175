#include "game/match/BallGuide.h"

#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"

namespace {

BallGuideHooks s_hooks = {};

} // namespace

void BallGuide_SetHooks(const BallGuideHooks *hooks) { s_hooks = hooks ? *hooks : BallGuideHooks{}; }

namespace {

enum { GUIDE_IDLE = 0, GUIDE_WAITING = 1, GUIDE_SHIFTING = 2 };

struct BallGuideState {
    int state;
    int delay;
    int shiftFrames;
    int counter;
    float contactMs;
    Vector4 shift;
    Man *man;
};

BallGuideState s_guide;

} // namespace

void BallGuide_Init()
{
    s_guide.state = GUIDE_IDLE;
    s_guide.counter = 0;
    s_guide.delay = 0;
}

void BallGuide_Schedule(float dx, float dy, float dz, int delay, float contactMs, Man *man)
{
    s_guide.man = man;
    s_guide.contactMs = contactMs;
    s_guide.counter = 0;
    s_guide.shiftFrames = FrameTiming_MsToFrames(contactMs) - delay;
    if (s_guide.shiftFrames <= 1) return;
    s_guide.shift = Vector4{dx, dy, dz, 0.0f};
    s_guide.state = GUIDE_WAITING;
    s_guide.delay = delay;
}

void BallGuide_Update()
{
    if (s_guide.state != GUIDE_IDLE) ++s_guide.counter;
    if (s_guide.state == GUIDE_WAITING) {
        if (s_guide.counter < s_guide.delay) return;
        s_guide.state = GUIDE_SHIFTING;
        s_guide.counter = 0;
        s_guide.delay = 0;
        if (s_guide.man) {
            FrameTimingSplit split;
            FrameTiming_SplitMs(&split, s_guide.contactMs - s_hooks.manAnimElapsed(s_guide.man));
            float frames = (float)split.frames + split.fraction;
            // A contact already due (or past) gets the whole shift at once
            // rather than a share divided by nothing or turned backwards.
            if (frames < 1.0f) frames = 1.0f;
            // The man's clock may still run on the animation before the one
            // that meets the ball: a share is never more than the shift
            // spread over the frames it lasts, so the ball moves no further
            // than asked.
            if (frames < (float)s_guide.shiftFrames) frames = (float)s_guide.shiftFrames;
            VectaDLL_Vector4Scale(&s_guide.shift, &s_guide.shift, 1.0f / frames);
        }
    }
    if (s_guide.state == GUIDE_SHIFTING) {
        BallState *ball = Ball_GetBall();
        if (s_guide.counter >= s_guide.shiftFrames || !ball || Ball_IsOnGround(ball)) {
            s_guide.state = GUIDE_IDLE;
            s_guide.counter = 0;
            return;
        }
        VectaDLL_Vector4Add(&ball->position, &ball->position, &s_guide.shift);
    }
}

int BallGuide_IsShifting() { return s_guide.state == GUIDE_SHIFTING; }
int BallGuide_IsWaiting() { return s_guide.state == GUIDE_WAITING; }
int BallGuide_GetShiftFrames() { return s_guide.shiftFrames; }

void BallGuide_Cancel()
{
    s_guide.state = GUIDE_IDLE;
    s_guide.counter = 0;
}
