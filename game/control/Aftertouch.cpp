/*
 * Steers a kick by the kicker's stick for a short run of frames, with everything held in one
 * shared state, so one kicker is served at a time. Aftertouch_Arm can first tie a controller to a
 * deflecting action; Aftertouch_Start then fixes the reference angle, the rates and the window for
 * the kind of kick. Aftertouch_Update gathers bend, pull and dip from the stick each frame.
 * Aftertouch_OnKick writes what has been gathered into the kick at contact, and later updates
 * change the moving ball itself. Aftertouch_End clears the state when the window runs out, a chip
 * is made or the play cuts it short.
 */
#include "game/control/Aftertouch.h"
#include "game/control/AutoLoft.h"

#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManState.h"
#include "game/ai/PlayerAI.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {

constexpr float kSpinUnits = 5000.0f;

AftertouchState s;

void Defaults()
{
    s = AftertouchState{};
    s.kickAngle = g_tweak.kickAngleDefaultDeg;
    // Slot 0 is a real controller slot, so the cleared state needs -1 to mean that no stick is
    // read.
    s.padSlot = -1;
    s.postWindow = 50.0f;
}

void SetRates()
{
    // Rates are per frame at full stick: with a window of 20 frames and a pull maximum of 10
    // degrees the pull grows by 0.5 a frame. A window of zero or less counts as one frame, which
    // keeps the divisions finite.
    const float w = g_tweak.windowTimeInFrames > 0.0f ? g_tweak.windowTimeInFrames : 1.0f;
    s.pullRate = g_tweak.kickAnglePullbackMax / w;
    s.bendRate = g_tweak.maxBend / w;
    s.dipRate = g_tweak.maxTopspinOnDip / w;
}

int StickNow(float *angle)
{
    float x, y;
    return Aftertouch_ReadStick(s.padSlot, &x, &y, angle);
}

// The pull replaces the kick angle instead of adding to it: with a kick angle of 8 degrees, a pull
// of 5 changes nothing and a pull of 12 gives 12. The result is in radians.
float Elevation() { return std::fmax(s.pullAngle, s.kickAngle) * MATHFUNCTIONS_DEG; }

void FlightSteer(BallState *ball)
{
    float stickAngle = 0.0f;
    const int pushed = s.padSlot >= 0 && StickNow(&stickAngle);
    float side = 0.0f, back = 0.0f;
    if (pushed) {
        // A stick along the reference gives side 0 and back -1 (forward), one straight against it
        // gives back 1, and one a quarter turn below it gives side 1.
        const float a = Aftertouch_WrapAngle(s.reference - stickAngle);
        side = std::sin(a);
        back = -std::cos(a);
    }
    if (s.kind == AFTERTOUCH_DIRECT_FREE_KICK) back = 0.0f;
    // Past one unit of bend the side is settled: pushing the other way no longer unwinds the
    // curve.
    if ((s.bend > 1.0f && side < 0.0f) || (s.bend < -1.0f && side > 0.0f)) side = 0.0f;
    if (s.padSlot < 0) {
        s.pullLocked = 1;
        back = 0.0f;
    } else if (s.pullLocked) {
        // Forward counts only after a first pull back has set the lock. From then on it takes the
        // dip below zero and also lowers the pull angle further down, which stops at 0.
        if (back < 0.0f) s.dip += back * s.dipRate;
    } else if (back < 0.0f) {
        back = 0.0f;
    } else if (back > 0.0f) {
        s.pullLocked = 1;
    }
    s.bend += s.bendRate * side;
    if (std::fabs(back) > 0.0001f && s.pullAngle < g_tweak.kickAnglePullbackMax) {
        s.pullAngle = std::fmax(s.pullAngle + back * s.pullRate, 0.0f);
        s.elevationChanged = 1;
    } else {
        s.elevationChanged = 0;
    }
    if (s.padSlot < 0) {
        s.pullAngle = std::fmax(s.pullAngle, 1.5f);
        s.dip = 0.0f;
    }
    // Until the kick has been applied the values only build up for ApplyToKick; the ball is not
    // yet flying from this kick.
    if (!s.applied || !ball) return;
    // The vertical speed is rebuilt from the horizontal speed just in frames where the pull moved.
    // Doing it every frame would hold the ball at a fixed climb and override its natural rise and
    // fall.
    if (s.elevationChanged) {
        const float h = std::sqrt(ball->velocity.x * ball->velocity.x + ball->velocity.z * ball->velocity.z);
        ball->velocity.y = h * std::tan(Elevation());
        Ball_SetTopSpin(ball, s.dip / kSpinUnits);
    }
    Ball_SetSideSpin(ball, s.bend / kSpinUnits);
    Ball_SetMotionChanged(ball);
}

void DeflectionSteer(BallState *ball)
{
    float stickAngle = 0.0f;
    if (!ball || s.padSlot < 0 || !StickNow(&stickAngle)) return;
    // The turn is measured from the fixed reference, not from the ball's present heading, so
    // repeated frames don't add up. Horizontal speed and vertical velocity are kept.
    const float d = Aftertouch_DeflectAngle(stickAngle, s.reference, g_tweak.maxSlideDeflectAngle, nullptr);
    const float h = std::sqrt(ball->velocity.x * ball->velocity.x + ball->velocity.z * ball->velocity.z);
    ball->velocity.x = h * std::cos(d);
    ball->velocity.z = h * std::sin(d);
    Ball_SetMotionChanged(ball);
}

} // namespace

// The stick let go during a shot's charge makes it a chip. The gesture is
// read as the ball is kicked, after the contact has shaped the kick by the
// kicker's action kind, so the chip is given to the kick in hand here.
void Aftertouch_Chip(KickParams *kick)
{
    Footballer *holder = Possession_GetHolder();
    // With no holder in possession the kick keeps its shape, but the window still ends below.
    if (Possession_HasTeamPossession() && holder) {
        Selection_DisallowMan(holder, SELECTION_DISALLOW_CHIPPED);
        if (ActiveMan_IsHumanControlled(Footballer_GetTeam(holder), Footballer_GetSlot(holder))) {
            Footballer_SetActionKind(holder, KICKKIND_CHIP);
            BallContact_ApplyChip(kick);
        }
    }
    s.chipMade = 0;
    Aftertouch_End(0);
}

int Aftertouch_IsActive() { return s.active; }
int Aftertouch_GetKind() { return s.kind; }
int Aftertouch_WasChipped() { return s.chipMade; }
const AftertouchState *Aftertouch_GetState() { return &s; }

float Aftertouch_WrapAngle(float angle)
{
    while (angle >= MATHFUNCTIONS_PI) angle -= 2.0f * MATHFUNCTIONS_PI;
    while (angle < -MATHFUNCTIONS_PI) angle += 2.0f * MATHFUNCTIONS_PI;
    return angle;
}

int Aftertouch_ReadStick(int padSlot, float *outX, float *outY, float *outAngle)
{
    float x = 0.0f, y = 0.0f;
    if (padSlot >= 0 && s.kicker) {
        // The port is looked up through the kicker's team, so s.kicker must be set before the
        // stick is read. Without a kicker, slot or port the stick reads as centred.
        const int port = PadSlot_GetTeamPad(Footballer_GetTeam(s.kicker), padSlot);
        if (port >= 0) PadInput_ReadStick(port, &x, &y);
    }
    if (outX) *outX = x;
    if (outY) *outY = y;
    if (outAngle) *outAngle = std::atan2(-y, x);
    const float dz = g_tweak.stickDeadzone;
    return (std::fabs(x) < dz && std::fabs(y) < dz) ? 0 : 1;
}

float Aftertouch_DeflectAngle(float stickAngle, float reference, float maxDeg, float *outFactor)
{
    const float c = Aftertouch_WrapAngle(stickAngle - reference);
    const float half = maxDeg * 0.5f * MATHFUNCTIONS_DEG;
    const float ac = std::fabs(c);
    float factor = 1.0f;
    // The power factor falls in a straight line from 1 at the turn limit to 0.1 straight against
    // the reference. With maxDeg 60 the limit is 30 degrees either way: a stick 105 degrees off
    // turns the ball by 30 and gives 1 - 75/150 * 0.9 = 0.55.
    if (ac > half) factor = half < MATHFUNCTIONS_PI ? 1.0f - (ac - half) / (MATHFUNCTIONS_PI - half) * 0.9f : 1.0f;
    if (outFactor) *outFactor = factor;
    const float clamped = c < -half ? -half : c > half ? half : c;
    return Aftertouch_WrapAngle(reference + clamped);
}

void Aftertouch_SetKickAngle(float degrees) { s.kickAngle = degrees; }

void Aftertouch_Arm(int deflectKind, Footballer *f)
{
    s.pending = 1;
    s.kicker = f;
    s.deflectKind = deflectKind;
    // The slot is fixed when the action starts, and Aftertouch_Start keeps it while pending is
    // set, so the same controller steers even if the man has lost his slot by the contact.
    int slot = -1;
    if (!f || !ActiveMan_GetSlotOfFootballer(f, &slot)) slot = -1;
    s.padSlot = slot;
}

void Aftertouch_Start(const Footballer *f, int kind)
{
    // A repeated start for the same kicker must not reopen the window or reset its reference
    // halfway through.
    if (!f || (s.active && s.kicker == f)) return;
    s.kickAngle = g_tweak.kickAngleDefaultDeg;
    s.kicker = f;
    s.window = g_tweak.windowTimeInFrames;
    s.applied = 0;
    if (!s.pending) {
        int slot = -1;
        if (!ActiveMan_GetSlotOfFootballer(f, &slot)) slot = -1;
        s.padSlot = slot;
    }
    s.pending = 0;
    if (s.padSlot < 0) {
        s.reference = 0.0f;
    } else {
        float angle = 0.0f;
        const int pushed = StickNow(&angle);
        s.reference = angle;
        if (!pushed) {
            // In open play a centred stick gives no direction to steer from, so no window opens.
            // At a set piece the aim angle stands in as the reference, and the player can begin
            // steering later.
            if (!SetPieceState_IsInProgress()) {
                Aftertouch_End(0);
                return;
            }
            AutoLoft_Apply();
            s.active = 1;
            s.kind = kind;
            SetRates();
            s.reference = SetPieceState_GetAimAngle();
            return;
        }
        s.stickPushedAtStart = 1;
    }
    s.kind = kind;
    s.active = 1;
    switch (kind) {
    case AFTERTOUCH_KICK:
        AutoLoft_Apply();
        SetRates();
        break;
    case AFTERTOUCH_VOLLEY_DEFLECT:
    case AFTERTOUCH_TACKLE_DEFLECT:
        // Deflections gather no bend or pull: they turn the ball against the direction in which
        // the man began his move.
        s.pullRate = s.bendRate = s.dipRate = 0.0f;
        s.window = kind == AFTERTOUCH_VOLLEY_DEFLECT ? 3.0f : 2.0f;
        s.postWindow = 0.0f;
        s.reference = Footballer_GetStartMoveDir(f);
        if (kind == AFTERTOUCH_VOLLEY_DEFLECT) s.pullAngle = 0.0f;
        break;
    case AFTERTOUCH_DIRECT_FREE_KICK:
        SetRates();
        // The rates were set from the unstretched window, so full stick throughout can gather
        // about 1.3 times maxBend.
        s.window *= 1.3f;
        s.reference = SetPieceState_GetAimAngle();
        s.kickAngle = 8.0f;
        break;
    case AFTERTOUCH_SET_PIECE:
        AutoLoft_Apply();
        SetRates();
        s.window = 50.0f;
        s.reference = SetPieceState_GetAimAngle();
        break;
    default:
        break;
    }
}

int Aftertouch_IsChip()
{
    float angle;
    // A chip needs a stick that was pushed at the start and is centred now, with hardly any bend
    // and no real pull. Without the first condition, a set piece begun with the stick at rest
    // would count as one.
    return s.stickPushedAtStart && s.active && std::fabs(s.bend) <= 0.5f &&
           s.pullAngle <= g_tweak.kickAngleDefaultDeg + 0.0001f && !StickNow(&angle);
}

namespace {

void ApplyToKick(KickParams *kick)
{
    float stickAngle = 0.0f;
    switch (s.kind) {
    case AFTERTOUCH_VOLLEY_DEFLECT:
        if (StickNow(&stickAngle))
            kick->direction = Aftertouch_DeflectAngle(stickAngle, s.reference, g_tweak.maxVolleyDeflectAngle, nullptr);
        break;
    case AFTERTOUCH_TACKLE_DEFLECT:
        if (StickNow(&stickAngle)) {
            const bool slide = s.deflectKind == AFTERTOUCH_DEFLECT_SLIDE;
            float factor = 1.0f;
            kick->direction = Aftertouch_DeflectAngle(
                stickAngle, s.reference, slide ? g_tweak.maxSlideDeflectAngle : g_tweak.maxTackleDeflectAngle, &factor);
            // The power is replaced, not scaled from the kick's own, and weakens as the stick
            // points further back. With the stick centred, both power and direction stay as they
            // were.
            kick->power = (slide ? g_tweak.powerOnSlideLooseDeflect : g_tweak.powerOnSlideTackleDeflect) * factor;
        }
        break;
    case AFTERTOUCH_DIRECT_FREE_KICK:
        kick->elevation = Elevation();
        kick->sidespin = s.bend / kSpinUnits;
        if (kick->power < 10.0f) kick->power = 10.0f;
        break;
    case AFTERTOUCH_KICK:
    case AFTERTOUCH_SET_PIECE: {
        if (Aftertouch_IsChip() && s.padSlot >= 0) {
            Aftertouch_Chip(kick);
            return;
        }
        kick->elevation = Elevation();
        kick->sidespin = s.bend / kSpinUnits;
        // The start direction turns by a fixed amount towards the side of the spin, however strong
        // it is. The threshold equals 5 units of bend: 4 units give 0.0008 and no turn, 10 give
        // 0.002 and the full turn.
        if (g_tweak.bananaBendEffect && std::fabs(kick->sidespin) > 0.001f) {
            const float turn = 4.0f * g_tweak.maxBend / kSpinUnits;
            kick->direction = Aftertouch_WrapAngle(kick->direction + (kick->sidespin > 0.0f ? turn : -turn));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void Aftertouch_OnKick(KickParams *kick)
{
    if (!kick || !s.active || s.applied) return;
    // A dribble touch while a shot charges is not the kick the window was
    // opened for: it leaves the aftertouch to the shot.
    if (s.kind == AFTERTOUCH_KICK || s.kind == AFTERTOUCH_SET_PIECE) {
        const int touch = s.kicker ? Footballer_GetTouchKind(s.kicker) : 0;
        if (touch == TOUCHKIND_FIRST_TOUCH || touch == TOUCHKIND_DRIBBLE_KICK) return;
    }
    // From here on FlightSteer acts on the ball itself, and a second contact in the same window is
    // ignored.
    s.applied = 1;
    // A chip ends the window in here and clears s.kicker, hence the test before it is used again.
    ApplyToKick(kick);
    // The kick ends the kicker's challenge as far as the selection goes.
    if (s.kicker) Selection_ClearChallenge(s.kicker);
}

void Aftertouch_End(int resetKeepers)
{
    Defaults();
    if (resetKeepers) {
        // The keepers judged the flight before it was steered: they look again.
        for (int team = 0; team < 2; team++) {
            GKPlan_ResetTeam(team);
            GKShotWatch_ResetTeam(team);
        }
    }
    // The chasers planned against the steered flight: it is settled now.
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) {
            const Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            const int b = Footballer_GetBrainState(f);
            if (b == BRAIN_AIR || b == BRAIN_CHASER || b == BRAIN_HUMAN_CHASER) PlayerAI_ResetForState(f, 1);
        }
}

void Aftertouch_Init() { Defaults(); }

int Aftertouch_CheckEnd()
{
    // While armed, the update stops here whether or not the wait ends, so the window doesn't count
    // down before Aftertouch_Start.
    if (s.pending && !s.active) {
        const Man *m = s.kicker ? Footballer_GetMan(s.kicker) : nullptr;
        if (m && AnimProp_Flag51(ManAnim_GetAnimId(m))) Aftertouch_End(0);
        return 1;
    }
    const Footballer *holder = Possession_FindHolder();
    // The kicker holding the ball himself doesn't end the window, as he may still be about to
    // strike it.
    if ((holder && holder != s.kicker) || Possession_WasDeflectedLastFrame() || GoalFrame_WasHitThisFrame()) {
        Aftertouch_End(0);
        return 1;
    }
    return 0;
}

void Aftertouch_Update()
{
    if (!g_tweak.enableAftertouch || (!s.active && !s.pending)) return;
    if (Aftertouch_CheckEnd()) return;
    s.chipMade = 0;
    BallState *ball = MatchEntities_GetBall();
    // Zero still steers: a volley's window of 3 allows updates at 3, 2, 1 and 0, and the next one
    // ends it.
    if (s.window >= 0.0f) {
        if (s.kind == AFTERTOUCH_KICK || s.kind == AFTERTOUCH_DIRECT_FREE_KICK || s.kind == AFTERTOUCH_SET_PIECE)
            FlightSteer(ball);
        else if (s.kind == AFTERTOUCH_VOLLEY_DEFLECT)
            DeflectionSteer(ball);
    } else {
        // Only an open-play kick that ran its full window makes the keepers judge again; the early
        // ends leave their plans alone.
        Aftertouch_End(s.kind == AFTERTOUCH_KICK);
        return;
    }
    s.window -= 1.0f;
}
