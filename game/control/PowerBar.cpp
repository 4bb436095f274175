/*
 * Runs one kick power bar per team as a small state machine. A press starts the charge, the frame
 * update fills it, a release freezes the fill, and consuming the release makes the kick; the ball
 * touch then starts a timed display that ends in idle. Releases count only for the button that
 * owns the bar, so letting go of another one does not end a charge. The bars are separate, but the
 * kick heading is a single value for both teams, and the last one taken stands. A team outside
 * 0..1 is accepted everywhere and reads as 0 or changes nothing.
 */
#include "game/control/PowerBar.h"

#include "game/actions/ActionRequest.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/ManAction.h"
#include "game/common/Tweak.h"
#include "game/control/Equations.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"

#include <cmath>

namespace {

constexpr int kTeams = 2;
constexpr int kShotPowerAttribute = 5;

// A record with enabled 0 ignores updates, presses and releases. stamp is a match-clock reading in
// milliseconds, and held tells the end of the display whether a button is still down.
struct PowerBar {
    int enabled;
    int state;
    float power;
    int button;
    int stamp;
    int held;
    int shown;
    int kickVariant;
};

PowerBar s_bar[kTeams];
float s_heading;

PowerBar *Bar(int team) { return team >= 0 && team < kTeams ? &s_bar[team] : nullptr; }

// Leaves the power alone, so the display keeps showing the strength of the kick. With held
// cleared, a button must be pressed during the display to count as down at its end.
void ShowFromNow(PowerBar &b)
{
    b.state = POWERBAR_SHOWN;
    b.stamp = MatchClock_GetTickMs();
    b.held = 0;
}

bool AnyAboutToPlay(int team)
{
    for (int m = 0; m < 11; m++) {
        const Footballer *f = MatchEntities_GetManChecked(team, m);
        if (f && Footballer_IsAboutToPlay(f)) return true;
    }
    return false;
}

} // namespace

void PowerBar_Init()
{
    // The values follow the field order of the struct, so a field inserted in the middle would
    // shift them.
    for (PowerBar &b : s_bar) b = PowerBar{1, POWERBAR_IDLE, 0.0f, 0, 0, 0, 0, 0};
}

void PowerBar_StartHook() {}

void PowerBar_Update()
{
    for (int t = 0; t < kTeams; t++) {
        PowerBar &b = s_bar[t];
        if (!b.enabled) continue;
        switch (b.state) {
        case POWERBAR_CHARGING: {
            // At a frame scale of 1 the computer's 0.07 gives 0.98 after 14 frames, and the 15th
            // is cut to 1.
            float rate = ActionRequest_TeamHasHumanMan(t) ? g_tweak.kickPowerBarSpeed : kPowerBarCpuRate;
            b.power += FrameTiming_GetFrameScale() * rate;
            if (b.power > 1.0f) b.power = 1.0f;
            break;
        }
        case POWERBAR_KICK_MADE:
        case POWERBAR_WAIT_RELEASE:
            if (MatchEntities_WasBallTouched()) ShowFromNow(b);
            break;
        case POWERBAR_SHOWN:
            if (MatchClock_GetTickMsSince(b.stamp) >= kPowerBarShowMs) {
                b.power = 0.0f;
                // A button still down keeps the bar shown, but empty, until PowerBar_Release sees
                // it go up.
                if (b.held) {
                    b.state = POWERBAR_WAIT_RELEASE;
                } else {
                    b.state = POWERBAR_IDLE;
                    b.shown = 0;
                }
            }
            break;
        default:
            break;
        }
    }
}

void PowerBar_Press(int team, int button, const Footballer *f)
{
    PowerBar *b = Bar(team);
    if (!b || !b->enabled) return;
    switch (b->state) {
    case POWERBAR_IDLE:
        b->state = POWERBAR_CHARGING;
        b->button = button;
        b->shown = 1;
        if (f) PowerBar_TakeHeading(f);
        break;
    // The power is not cleared, so this charge goes on from the fill already reached.
    case POWERBAR_RELEASED_WAITING:
        b->state = POWERBAR_CHARGING;
        b->button = button;
        break;
    case POWERBAR_SHOWN:
        // A press during the display starts no charge. Another button can take the bar over only
        // while none is held.
        if (button == b->button) {
            b->held = 1;
        } else if (!b->held) {
            b->held = 1;
            b->button = button;
        }
        break;
    default:
        break;
    }
}

void PowerBar_Release(int team, int button)
{
    PowerBar *b = Bar(team);
    if (!b || !b->enabled || button != b->button) return;
    if (b->state == POWERBAR_CHARGING) {
        b->state = POWERBAR_RELEASED;
    } else if (b->state == POWERBAR_SHOWN && b->held) {
        b->held = 0;
    } else if (b->state == POWERBAR_WAIT_RELEASE) {
        b->state = POWERBAR_IDLE;
        b->shown = 0;
        b->power = 0.0f;
    }
}

void PowerBar_ConsumeRelease(int team, int button)
{
    PowerBar *b = Bar(team);
    if (!b || b->state != POWERBAR_RELEASED || button != b->button) return;
    // While one of the eleven is about to play, the bar keeps its power and makes no kick; a new
    // press resumes the charge.
    if (AnyAboutToPlay(team)) {
        b->state = POWERBAR_RELEASED_WAITING;
    } else {
        b->state = POWERBAR_KICK_MADE;
        b->stamp = MatchClock_GetTickMs();
        b->held = 1;
    }
}

void PowerBar_ShowAfterKick(int team)
{
    if (PowerBar *b = Bar(team)) ShowFromNow(*b);
}

// The button, the kick variant and the enabled switch keep their values.
void PowerBar_Reset(int team)
{
    if (PowerBar *b = Bar(team)) {
        b->state = POWERBAR_IDLE;
        b->shown = 0;
        b->power = 0.0f;
    }
}

void PowerBar_ResetAll()
{
    for (int t = 0; t < kTeams; t++) PowerBar_Reset(t);
}

float PowerBar_GetFullMark(const Footballer *f)
{
    if (!g_tweak.useShotPowerEquation || !f) return 1.0f;
    // With a base of 40 percent and an attribute of 50 the mark is 0.4 + 0.5 * 0.6 = 0.7; an
    // attribute of 100 gives the whole bar.
    float a = (g_tweak.forceShotPowerStat ? g_tweak.forcedValue : Equations_GetAttribute(f, kShotPowerAttribute)) / 100.0f;
    float v = g_tweak.v11BasePercentOfPowerBarCharge / 100.0f;
    return v + a * (1.0f - v);
}

int PowerBar_HasReachedMax(int team, const Footballer *f)
{
    const PowerBar *b = Bar(team);
    return b && b->state == POWERBAR_CHARGING && b->power >= PowerBar_GetFullMark(f) ? 1 : 0;
}

void PowerBar_TakeHeading(const Footballer *f)
{
    if (!f) return;
    const Vector4 *stick = ManAction_GetStick(f);
    // A centred stick has no direction and atan2f would turn it into 0, so a finished rotation
    // gesture or else the man's final move direction is used.
    if (stick && (stick->x != 0.0f || stick->z != 0.0f)) {
        s_heading = atan2f(stick->z, stick->x);
        return;
    }
    ActionRotation r;
    ActionUpdate_ReadRotation(&r);
    s_heading = r.done ? Angle_FromSector(r.startSector) : Footballer_GetEndMoveDir(f);
}

float PowerBar_GetHeading() { return s_heading; }

float PowerBar_GetPower(int team)
{
    const PowerBar *b = Bar(team);
    return b ? b->power : 0.0f;
}

void PowerBar_SetPower(int team, float value)
{
    if (PowerBar *b = Bar(team)) b->power = value;
}

int PowerBar_GetButton(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->button) : 0;
}

int PowerBar_GetState(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->state) : 0;
}

int PowerBar_IsShown(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->shown) : 0;
}

int PowerBar_IsEnabled(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->enabled) : 0;
}

int PowerBar_GetKickVariant(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->kickVariant) : 0;
}

int PowerBar_IsCharging(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->state == POWERBAR_CHARGING ? 1 : 0) : 0;
}

int PowerBar_IsReleased(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->state == POWERBAR_RELEASED ? 1 : 0) : 0;
}

int PowerBar_IsKickMade(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->state == POWERBAR_KICK_MADE ? 1 : 0) : 0;
}

int PowerBar_IsWaitingRelease(int team)
{
    const PowerBar *b = Bar(team);
    return b ? (b->state == POWERBAR_WAIT_RELEASE ? 1 : 0) : 0;
}

void PowerBar_SetKickVariant(int team, int flag)
{
    if (PowerBar *b = Bar(team)) b->kickVariant = flag;
}
