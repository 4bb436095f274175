/*
 * Turns each pad's frame record into action requests for the man that pad controls.
 * PadInput_UpdatePad stores the record and routes it to the replay hook, to PadInput_MapButtons
 * during play, or forwards a single button otherwise. The request module holds one set of buttons,
 * hold times and latches for all ports, so mapping loads the port's own values before dispatching
 * anything and saves the latches after button events. Sticks go out before buttons, turned to suit
 * the camera. During a set piece only the pads that take part get through, and the stored record
 * also serves later stick and button queries.
 */
#include "game/control/PadInput.h"

#include "game/actions/ActionRequest.h"
#include "game/actions/ActionUpdate.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/match/Angle.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <initializer_list>

namespace {
// Starts out empty, so each hook is tested before it is called.
PadInputHooks s_hooks;
}

// Copies the table, so the caller's struct need not outlive the call; null takes all hooks out.
void PadInput_SetHooks(const PadInputHooks *hooks) { s_hooks = hooks ? *hooks : PadInputHooks{}; }

namespace {

constexpr int kPorts = 4;
constexpr int kSlots = 20;
constexpr int kCentred = 16;
constexpr uint64_t kFlickMs = 300;
// The flick detector's steps: each push of the stick out of the centre and
// each return to it, within kFlickMs of the last.
enum FlickStep { FLICK_IDLE = 0, FLICK_OUT = 1, FLICK_BACK = 2, FLICK_OUT_AGAIN = 3, FLICK_BACK_AGAIN = 4 };
// The button that is forwarded even outside play.
constexpr int kAlwaysButton = 15;

// What has to survive between frames for one port. Latches are kept here because the request
// module's own copy is overwritten when the next port is mapped. flickTime is the moment of the
// last flick step, not of the first push.
struct PortState {
    float holdTime[kSlots];
    int latch[kSlots];
    int prevStepX, prevStepY;
    int flickState, flickSector;
    uint64_t flickTime;
    // This frame's record, for the selection's stick and sprint reads.
    MatchPadRecord record;
};

PortState s_port[kPorts];

bool PortOk(int port) { return port >= 0 && port < kPorts; }

uint64_t NowMs() { return MatchHost_Get()->padTimeMs(); }

// The active man of the port's controller slot; null for a port without a
// team slot or a slot without a man.
Footballer *ManOfPort(int port)
{
    const int team = PadSlot_GetTeam(port);
    const int index = PadSlot_GetTeamIndex(port);
    if (team < 0 || index < 0) return nullptr;
    if (ActiveMan_GetManOrNone(team, index) < 0) return nullptr;
    return ActiveMan_GetFootballer(team, index);
}

void ForwardAlwaysButton(const MatchPadRecord *r)
{
    // Cleared first so that a release reaches the request module as well as a press.
    ActionRequest_ClearButtonDown(kAlwaysButton);
    if (r->held[kAlwaysButton]) ActionRequest_SetButtonDown(kAlwaysButton);
}

// The integer step of an analogue value: truncated 2 x value + 0.5.
int StickStep(float value) { return (int)(2.0f * value + 0.5f); }

void StickOf(const MatchPadRecord *r, float *x, float *y)
{
    // Opposite directions cancel out, and on each axis the larger magnitude wins: a full press of
    // 1 beats an analogue 0.4, while a tie goes to the analogue value.
    const float dx = r->amount[1] - r->amount[0];
    const float dy = r->amount[3] - r->amount[2];
    *x = std::fabs(dx) > std::fabs(r->amount[16]) ? dx : r->amount[16];
    *y = std::fabs(dy) > std::fabs(r->amount[17]) ? dy : r->amount[17];
}

void DispatchTriple(int port, const MatchPadRecord *r, int button)
{
    // The press goes first, so if it sets the latch, the held and released events of the same
    // frame are dropped in PadInput_DispatchButton.
    if (r->pressed[button]) PadInput_DispatchButton(port, button, PAD_PRESSED);
    if (r->held[button]) PadInput_DispatchButton(port, button, PAD_HELD);
    if (r->released[button]) PadInput_DispatchButton(port, button, PAD_RELEASED);
}

} // namespace

void PadInput_Init()
{
    for (PortState &p : s_port) {
        p = PortState{};
        // A zeroed sector would read as a pushed direction, because only kCentred stands for a
        // resting stick.
        p.flickSector = kCentred;
    }
}

// A null record counts as an idle pad, so held buttons and hold times drop instead of sticking.
// The record is stored before any routing, which keeps the query functions current even when the
// match ignores the pad.
void PadInput_UpdatePad(const MatchPadRecord *record, int port)
{
    if (!PortOk(port)) return;
    const MatchPadRecord idle{};
    const MatchPadRecord *r = record ? record : &idle;
    s_port[port].record = *r;
    const int state = MatchPhase_GetState();
    // This hook does not claim the input: the routing below still runs in the same frame.
    if (state == MATCHSTATE_STOPPAGE && s_hooks.presentationScene && s_hooks.presentationScene() != 20 &&
        s_hooks.presentationInput)
        s_hooks.presentationInput(r, port);
    // Replay goes ahead of play, so no match action is requested while it is active. If a starting
    // port is known, only that port steers the replay; a negative one admits all ports.
    if (s_hooks.replayActive && s_hooks.replayActive()) {
        ForwardAlwaysButton(r);
        const int start = s_hooks.replayStartPort ? s_hooks.replayStartPort() : -1;
        if ((start < 0 || start == port) && s_hooks.replayInput) s_hooks.replayInput(r, port);
    } else if ((state == MATCHSTATE_RESTART_PENDING || state == MATCHSTATE_IN_PLAY) && PadSlot_IsActive(port)) {
        PadInput_MapButtons(r, port);
        // The steps only need a sign and a change: 0.25 gives 1, -0.75 gives -1 and a centred
        // stick gives 0.
        PadInput_UpdateRoutineStick(PadSlot_GetTeam(port), StickStep(r->amount[18]), StickStep(r->amount[19]), port);
    } else {
        ForwardAlwaysButton(r);
    }
    // The stick-rotation gesture of a shot watches one port's movement stick.
    if (ActionUpdate_IsWatchedPad(port)) {
        const Vector4 stick = {r->amount[16], 0.0f, r->amount[17], 0.0f};
        ActionUpdate_TrackRotation(&stick, r->amount);
    }
}

// Clears everything first so that buttons of the previously mapped port do not remain down.
void PadInput_SetButtonsDown(const MatchPadRecord *r)
{
    ActionRequest_ClearButtonsDown();
    for (int k = 0; k < kSlots; k++)
        if (r->held[k]) ActionRequest_SetButtonDown(k);
}

// Only the eight listed slots are timed, in milliseconds; the rest stay 0. All slots are still
// written out, which replaces the times of another port. At 20 ms a frame, three held frames give
// 60, and one frame without the button sets it back to 0.
void PadInput_UpdateHoldTimes(const MatchPadRecord *r, int port)
{
    if (!PortOk(port)) return;
    PortState &p = s_port[port];
    const float ms = (float)FrameTiming_GetMsPerFrame();
    for (int k : {4, 5, 6, 7, 10, 11, 12, 13}) p.holdTime[k] = r->held[k] ? p.holdTime[k] + ms : 0.0f;
    for (int k = 0; k < kSlots; k++) ActionRequest_SetHoldTime(k, p.holdTime[k]);
}

void PadInput_SaveLatches(int port)
{
    if (!PortOk(port)) return;
    for (int k = 0; k < kSlots; k++) s_port[port].latch[k] = ActionRequest_IsLatched(k);
}

// Loads the port's buttons, times and latches, then sends the sticks, then the buttons. While
// input is disabled it returns before the hold times, which therefore keep their last value rather
// than resetting.
void PadInput_MapButtons(const MatchPadRecord *r, int port)
{
    if (!PortOk(port) || !r || !PadSlot_IsInputEnabled()) return;
    PadInput_SetButtonsDown(r);
    PadInput_UpdateHoldTimes(r, port);
    // Has to come before any dispatch, since held and released events are filtered by these
    // latches.
    for (int k = 0; k < kSlots; k++) ActionRequest_SetLatch(k, s_port[port].latch[k]);

    float x, y;
    StickOf(r, &x, &y);
    const float rx = r->amount[18], ry = r->amount[19];
    Footballer *man = ManOfPort(port);
    if (man) ActionRequest_BuildSituation(man);

    const bool setPiece = SetPieceState_IsInProgress() != 0;
    const bool taking = setPiece && PadInput_IsSetPiecePad(port);
    if (taking) {
        float cx, cy;
        PadInput_RotateForCamera(x, y, &cx, &cy);
        // The pad taking the set piece bypasses the flick detector and reports no flick.
        PadInput_DispatchSticks(port, cx, cy, rx, ry, x, y, 0);
    } else {
        PadInput_UpdateMoveStick(port, x, y, rx, ry);
    }

    if (r->pressed[8]) PadInput_DispatchButton(port, 8, PAD_PRESSED);
    DispatchTriple(port, r, 4);
    DispatchTriple(port, r, 6);
    DispatchTriple(port, r, 7);
    // Button 5 is read held first; a press already released on its first
    // frame sends only the release.
    if (r->held[5]) {
        // Held before pressed, the reverse of DispatchTriple, so a latch set by the press cannot
        // swallow this frame's held event.
        PadInput_DispatchButton(port, 5, PAD_HELD);
        if (r->pressed[5]) PadInput_DispatchButton(port, 5, PAD_PRESSED);
    }
    if (r->released[5]) PadInput_DispatchButton(port, 5, PAD_RELEASED);
    // During a set piece only a participating pad's double tap counts. It calls the request module
    // directly, so the latches are not saved afterwards.
    if (r->doubleTap[5] && man && (!setPiece || taking)) {
        ActionRequest_BuildSituation(man);
        ActionRequest_OnDoublePress();
    }
    if (r->tripleTap[5] && man) {
        if (!setPiece) {
            ActionRequest_BuildSituation(man);
            ActionRequest_OnTriplePress();
        } else if (taking) {
            ActionRequest_BuildSituation(man);
        }
    }
    for (int b : {10, 11, 12, 13}) DispatchTriple(port, r, b);
}

// Ignores a bad port or button, a port without a man and, in a set piece, a pad that takes no
// part. A press always goes through, while held and released events are dropped as long as the
// button is latched.
void PadInput_DispatchButton(int port, int button, int edge)
{
    if (!PortOk(port) || button < 0 || button >= kSlots) return;
    Footballer *man = ManOfPort(port);
    const bool setPiece = SetPieceState_IsInProgress() != 0;
    if (setPiece && !PadInput_IsSetPiecePad(port)) return;
    if (!man) return;
    // Rebuilt for each event, because the request state may still describe another port's man.
    ActionRequest_BuildSituation(man);
    BallState *ball = MatchEntities_GetBall();
    switch (edge) {
    case PAD_PRESSED:
        if (setPiece) ActionRequest_DispatchSetPiecePressed(button, man);
        else ActionRequest_DispatchPressed(0, button, ball, man);
        break;
    case PAD_HELD:
        if (ActionRequest_IsLatched(button)) break;
        if (setPiece) ActionRequest_DispatchSetPieceDown(button, man);
        else ActionRequest_DispatchDown(0, button, ball, man);
        break;
    case PAD_RELEASED:
        if (ActionRequest_IsLatched(button)) break;
        if (setPiece) ActionRequest_DispatchSetPieceReleased(button, man);
        else ActionRequest_DispatchReleased(0, button, ball, man);
        break;
    case PAD_DOUBLE: ActionRequest_OnDoublePress(); return;
    case PAD_TRIPLE:
        if (!setPiece) ActionRequest_OnTriplePress();
        return;
    default: return;
    }
    // Stores what the handler latched, so the next mapping of this port can restore it. Double and
    // triple taps return earlier and skip this.
    PadInput_SaveLatches(port);
}

// Stick y becomes negative z, so pushing y = 1 gives z = -1. In a set piece both sticks go to the
// taking pad's man and other pads are dropped; in open play the right stick is not passed on.
void PadInput_DispatchSticks(int port, float x, float y, float rx, float ry, float rawX, float rawY, int flick)
{
    const Vector4 l = {x, 0.0f, -y, 1.0f};
    const Vector4 right = {rx, 0.0f, -ry, 1.0f};
    const Vector4 raw = {rawX, 0.0f, -rawY, 1.0f};
    Footballer *man = ManOfPort(port);
    if (SetPieceState_IsInProgress()) {
        if (PadInput_IsSetPiecePad(port) && man) ActionRequest_SetPieceSticks(man, &l, &right);
        return;
    }
    if (man) ActionRequest_DispatchMove(0, MatchEntities_GetBall(), man, &l, nullptr, &raw, nullptr, flick);
}

void PadInput_UpdateMoveStick(int port, float x, float y, float rx, float ry)
{
    // Fed with the unrotated stick, so a camera change halfway through a gesture does not alter
    // its sector.
    const int flick = PadInput_DetectFlick(port, x, y);
    float cx, cy;
    PadInput_RotateForCamera(x, y, &cx, &cy);
    PadInput_DispatchSticks(port, cx, cy, rx, ry, x, y, flick);
}

// Counts repeated pushes into the same sector. Out, back, out, back and out again reports a triple
// at once. A double is reported only after more than 300 ms pass without a third push, whether the
// stick is held out or centred, since until then it could still become a triple.
int PadInput_DetectFlick(int port, float x, float y)
{
    if (!PortOk(port)) return 0;
    PortState &p = s_port[port];
    int sector = kCentred;
    if (x != 0.0f || y != 0.0f) {
        const Vector4 v = {x, 0.0f, y, 0.0f};
        sector = Angle_VectorToSector(&v, 8);
    }
    const bool centred = sector == kCentred;
    const bool same = sector == p.flickSector;
    int result = PAD_FLICK_NONE;
    switch (p.flickState) {
    case FLICK_IDLE:
        if (!same) {
            p.flickSector = sector;
            if (!centred) {
                p.flickState = FLICK_OUT;
                p.flickTime = NowMs();
            }
        }
        break;
    case FLICK_OUT:
        // flickSector keeps the pushed direction here, because the next push is compared with it.
        if (centred) {
            p.flickState = FLICK_BACK;
            p.flickTime = NowMs();
        } else if (same) {
            // The sector is kept on giving up, so a stick that is simply held does not count as a
            // fresh push from idle.
            if (NowMs() - p.flickTime > kFlickMs) p.flickState = FLICK_IDLE;
        } else {
            p.flickSector = sector;
            p.flickTime = NowMs();
        }
        break;
    case FLICK_BACK:
        if (centred) {
            if (NowMs() - p.flickTime > kFlickMs) {
                p.flickState = FLICK_IDLE;
                p.flickSector = kCentred;
            }
        } else if (!same) {
            // A push in another direction starts the count over as a first push.
            p.flickState = FLICK_OUT;
            p.flickSector = sector;
            p.flickTime = NowMs();
        } else {
            p.flickState = FLICK_OUT_AGAIN;
            p.flickTime = NowMs();
        }
        break;
    case FLICK_OUT_AGAIN:
        if (centred) {
            p.flickState = FLICK_BACK_AGAIN;
            p.flickTime = NowMs();
        } else if (same) {
            if (NowMs() - p.flickTime > kFlickMs) {
                result = PAD_FLICK_DOUBLE;
                p.flickState = FLICK_IDLE;
            }
        } else {
            p.flickSector = sector;
            p.flickTime = NowMs();
        }
        break;
    default:
        if (centred) {
            if (NowMs() - p.flickTime > kFlickMs) {
                result = PAD_FLICK_DOUBLE;
                p.flickState = FLICK_IDLE;
                p.flickSector = kCentred;
            }
        } else if (!same) {
            // Unlike after the first return, another direction here still counts as the second
            // push, so a double remains possible in the new sector.
            p.flickState = FLICK_OUT_AGAIN;
            p.flickSector = sector;
            p.flickTime = NowMs();
        } else {
            result = PAD_FLICK_TRIPLE;
            p.flickState = FLICK_IDLE;
            p.flickTime = NowMs();
        }
        break;
    }
    return result;
}

// Listed presets turn the stick by a quarter: (1, 0) becomes (0, 1) and (0, 1) becomes (-1, 0).
// Without a camera hook preset 0 applies and the stick passes unchanged. Either output may be
// null.
void PadInput_RotateForCamera(float x, float y, float *outX, float *outY)
{
    int preset = 0;
    if (s_hooks.cameraIndex) s_hooks.cameraIndex(&preset);
    const bool turned = preset == 7 || preset == 8 || preset == 9 || preset == 14 || preset == 29;
    if (outX) *outX = turned ? -y : x;
    if (outY) *outY = turned ? x : y;
}

// True for the taker's pad and, at a penalty, also for the defending side's pad, found as team 1 -
// t. A slot of -1 means no pad and is tested before the lookup.
int PadInput_IsSetPiecePad(int port)
{
    const int t = SetPieceState_GetTeam();
    if (t != 0 && t != 1) return 0;
    const int p = SetPieceState_GetTakerPadSlot();
    int result = p != -1 && port == PadSlot_GetTeamPad(t, p) ? 1 : 0;
    if (SetPieceState_GetRestartType() == RESTART_PENALTY) {
        const int d = SetPieceState_GetDefenderPadSlot();
        if (d != -1 && port == PadSlot_GetTeamPad(1 - t, d)) result = 1;
    }
    return result;
}

// Refused in a shootout, and to the taker's pad at corners, free kicks and penalties, where its
// right stick already goes to the set piece. Port -1 skips the taker test.
int PadInput_CanSwitchRoutine(int port)
{
    if (MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT) return 0;
    if (SetPieceState_IsInProgress()) {
        const int type = SetPieceState_GetRestartType();
        if (type == RESTART_CORNER || type == RESTART_FREE_KICK_NEAR || type == RESTART_FREE_KICK ||
            type == RESTART_PENALTY) {
            const int t = SetPieceState_GetTeam();
            const int p = SetPieceState_GetTakerPadSlot();
            if (port != -1 && p != -1 && (t == 0 || t == 1) && port == PadSlot_GetTeamPad(t, p)) return 0;
        }
    }
    return 1;
}

// Acts on the frame an axis leaves zero or changes sign: x steps of 0, 1, 2 apply slot 0 once, at
// the 1. With port -1 there is no previous step, so a pushed stick applies on each call.
void PadInput_UpdateRoutineStick(int team, int x, int y, int port)
{
    int px = 0, py = 0;
    if (port != -1) {
        if (!PortOk(port)) return;
        px = s_port[port].prevStepX;
        py = s_port[port].prevStepY;
        // Saved before the permission check, so a stick held while switching is refused does not
        // fire once it is allowed again.
        s_port[port].prevStepX = x;
        s_port[port].prevStepY = y;
    }
    if (!PadInput_CanSwitchRoutine(port) || (team != 0 && team != 1)) return;
    int slot = -1;
    if (x > 0 && px <= 0) slot = 0;
    else if (y > 0 && py <= 0) slot = 1;
    else if (y < 0 && py >= 0) slot = 2;
    else if (x < 0 && px >= 0) slot = 3;
    if (slot >= 0) MatchEntities_ApplyRoutineSlot(team, slot);
}

// Slots that PadInput_UpdateHoldTimes does not time read 0, as does a bad port or slot.
float PadInput_GetHoldTime(int port, int slot)
{
    return PortOk(port) && slot >= 0 && slot < kSlots ? s_port[port].holdTime[slot] : 0.0f;
}

// Returns 1 when the stick is longer than the dead zone, yet writes the values either way. A stick
// at (0.3, 0.4) has length 0.5. A bad port reads as centred.
int PadInput_ReadStick(int port, float *x, float *y)
{
    float sx = 0.0f, sy = 0.0f;
    if (PortOk(port)) {
        float ax, ay;
        StickOf(&s_port[port].record, &ax, &ay);
        PadInput_RotateForCamera(ax, ay, &sx, &sy);
    }
    if (x) *x = sx;
    if (y) *y = sy;
    return std::sqrt(sx * sx + sy * sy) > g_tweak.stickDeadzone ? 1 : 0;
}

// Reads the port's own record, not the shared request state, so mapping another port does not
// affect the answer.
int PadInput_IsButtonHeld(int port, int slot)
{
    return PortOk(port) && slot >= 0 && slot < kSlots && s_port[port].record.held[slot] ? 1 : 0;
}

void PadInput_SetDevButtons(int) {}
