/*
 * Moves a free camera by keyboard and one pad record and hands its pose to the view system through
 * the target named "Fly". View_SetUpDebugFly must run first: unless it finds the setting on,
 * start, stop and steer return at once. While the camera is on, View_SteerDebugFly changes the
 * position and angles in the shared state s and writes position and direction to the target;
 * View_UpdateDebugFly then reads the target back into the debug view and applies it. One pad
 * button also passes the men's looks and names round within two groups.
 */
#include "game/world/camera/ViewDebugFly.h"

#include "Core/input/Keyboard.h"
#include "game/characters/Man.h"
#include "game/common/Ini.h"
#include "game/common/Tweak.h"
#include "game/match/MatchHost.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"

#include <cmath>
#include <cstring>

namespace {

// DirectInput key codes.
constexpr int32_t kKeyI = 0x17, kKeyJ = 0x24, kKeyK = 0x25, kKeyL = 0x26;
constexpr int32_t kKeyUp = 0xC8, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyDown = 0xD0;
// Action slots of the fly camera's port.
constexpr int kSlotPadToggle = 10, kSlotLevel = 11, kSlotFreeze = 12, kSlotVertical = 13, kSlotSwapIdentities = 14;
constexpr float kTurnStep = 0.01f;
constexpr float kMoveSpeed = 20000.0f;
constexpr float kMoveScale = 4e-14f; // 20000^3 x 4e-14 = 0.32 m a frame
constexpr float kHalfPi = 1.5707964f;

struct State {
    int enabled;
    int target;
    DebugFlyState fly;
    int on;
    int hasPad;
    int frozen;
    CameraView *view;
};

State s = {0, -1, {}, 0, 0, 0, nullptr};

// The position goes first and the direction second, the order in which View_UpdateDebugFly reads
// them back.
void WriteTarget(const Vector4 &direction)
{
    const Vector4 data[2] = {s.fly.position, direction};
    View_SetTarget(s.target, data);
}

// Pitch and yaw are arguments, so the sideways vector can be had from another yaw without touching
// s.fly; the third angle still comes from the state.
Vector4 Turned(const Vector4 &v, float pitch, float yaw)
{
    Matrix r;
    Vector4 angles{pitch, yaw, s.fly.angles.z, s.fly.angles.w};
    MathFunctions_MatrixRotationZXY(&r, &angles);
    Vector4 out;
    VectaDLL_Vector4ApplyMatrix(&out, &v, &r);
    return out;
}

// The identity fields a man hands on when the identities rotate.
struct Identity {
    char name[32];
    int32_t shirtNumber;
    void *bodies[3];
    void *heads[3];
    void *hair[3];
    float bodyScale;
    void *headShape;
    int32_t skin;
    int32_t eyeIndex;
    void *faceTexture, *earTexture;
};

Identity Take(const Man *m)
{
    Identity id;
    memcpy(id.name, m->desc.name, sizeof id.name);
    id.shirtNumber = m->desc.shirtNumber;
    memcpy(id.bodies, m->bodies, sizeof id.bodies);
    memcpy(id.heads, m->heads, sizeof id.heads);
    memcpy(id.hair, m->hair, sizeof id.hair);
    id.bodyScale = m->bodyScale;
    id.headShape = m->headShape;
    id.skin = m->skin;
    id.eyeIndex = m->eyeIndex;
    id.faceTexture = m->faceTexture;
    id.earTexture = m->earTexture;
    return id;
}

void Give(Man *m, const Identity &id)
{
    memcpy(m->desc.name, id.name, sizeof id.name);
    m->desc.shirtNumber = id.shirtNumber;
    memcpy(m->bodies, id.bodies, sizeof id.bodies);
    memcpy(m->heads, id.heads, sizeof id.heads);
    memcpy(m->hair, id.hair, sizeof id.hair);
    m->bodyScale = id.bodyScale;
    m->headShape = id.headShape;
    m->skin = id.skin;
    m->eyeIndex = id.eyeIndex;
    m->faceTexture = id.faceTexture;
    m->earTexture = id.earTexture;
}

bool InGroup(const Man *m, int side) { return m->desc.kind == side && !m->desc.noModels; }

// Each man of the group takes the identity of the next; the last takes the first's.
void RotateGroup(int side)
{
    Man *first = nullptr;
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (InGroup(m, side)) {
            first = m;
            break;
        }
    if (!first) return;
    // Copied out before the loop overwrites him. With men A, B, C, A gets B's identity, B gets C's
    // and C gets this copy of A's; a man alone in his group gets his own back.
    const Identity firstId = Take(first);
    Man *m = first;
    for (;;) {
        Man *next = m->next;
        while (next && !InGroup(next, side)) next = next->next;
        if (!next) break;
        // The next man still holds his own identity here, because men are overwritten in list
        // order. Going the other way would spread one identity through the group.
        Give(m, Take(next));
        m = next;
    }
    Give(m, firstId);
}

bool Pressed(const MatchPadRecord &rec, int slot) { return rec.pressed[slot] != 0; }

} // namespace

void View_CreateDebugView()
{
    if (!s.view) s.view = CameraView_Create();
}

void View_FreeDebugCamera()
{
    CameraView_Destroy(s.view);
    s.view = nullptr;
    s.on = 0;
    s.hasPad = 0;
    s.frozen = 0;
}

void View_SetUpDebugFly()
{
    int32_t enabled = 0;
    Ini_GetIntDefault(&enabled, "DebugFlyView", "Fly", 0);
    s.enabled = enabled;
    s.target = -1;
    if (enabled) {
        CameraTarget t = {};
        // One byte less than the field is copied into a zeroed record, so the name stays
        // terminated.
        strncpy(t.name, "Fly", sizeof t.name - 1);
        s.target = View_AddTarget(&t);
        memset(&s.fly, 0, sizeof s.fly);
        WriteTarget(s.fly.angles);
    }
    s.on = 0;
}

void View_StartDebugFly()
{
    if (!s.enabled) return;
    s.on = 1;
    s.hasPad = 1;
    // Five units up and five behind the origin; with all angles zero the camera looks along +z,
    // over the origin.
    s.fly.position = Vector4{0.0f, 5.0f, -5.0f, 1.0f};
    s.fly.angles = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

void View_StopDebugFly()
{
    if (!s.enabled) return;
    s.on = 0;
    s.hasPad = 0;
    s.frozen = 0;
    CameraPreset *p = nullptr;
    View_GetCurrentPreset(&p);
    // Applies the current preset's view again, since the fly camera's view was the last one
    // applied.
    if (CameraView *v = CameraPreset_GetView(p)) CameraView_Apply(v);
}

int View_IsDebugFlyOn() { return s.on; }
CameraView *View_GetDebugView() { return s.view; }
int View_DebugFlyHasPad() { return s.hasPad; }
void View_SetDebugFlyHasPad(int flag) { s.hasPad = flag; }
void View_SetDebugFlyPosition(const Vector4 *position) { s.fly.position = *position; }

void View_SetDebugFlyState(const DebugFlyState *state)
{
    s.fly = *state;
    const Vector4 data[2] = {state->position, state->angles};
    View_SetTarget(s.target, data);
}

const DebugFlyState *View_GetDebugFlyState() { return &s.fly; }

void View_OnToggleFreeCam()
{
    // Acts only when the switch and the state disagree, so a repeated callback does not send a
    // flying camera back to its start position.
    if (s.on && g_tweak.toggleFreeCam == 0) View_StopDebugFly();
    else if (!s.on && g_tweak.toggleFreeCam == 1) View_StartDebugFly();
}

void View_SteerDebugFly(const MatchPadRecord records[4])
{
    if (!s.enabled || !s.on || !records) return;
    int32_t port = 0;
    Ini_GetIntDefault(&port, "DebugFlyViewPad", "Fly", 0);
    // A port outside 0 to 3 would index past the four records.
    if (port < 0 || port > 3) port = 0;
    const MatchPadRecord &rec = records[port];

    if (!s.frozen) {
        if (Keyboard_IsKeyDown(kKeyRight)) s.fly.angles.y += kTurnStep;
        if (Keyboard_IsKeyDown(kKeyLeft)) s.fly.angles.y -= kTurnStep;
        // While this is held the pitch stays at zero and the up and down keys are ignored.
        if (rec.held[kSlotLevel]) {
            s.fly.angles.x = 0.0f;
        } else {
            if (Keyboard_IsKeyDown(kKeyUp)) s.fly.angles.x -= kTurnStep;
            if (Keyboard_IsKeyDown(kKeyDown)) s.fly.angles.x += kTurnStep;
        }
    }
    const Vector4 forward = Turned(Vector4{0.01f, 0.0f, 1.0f, 1.0f}, s.fly.angles.x, s.fly.angles.y);
    // A quarter turn of yaw from the view direction, used for the sideways keys.
    const Vector4 side = Turned(Vector4{0.0f, 0.0f, 1.0f, 1.0f}, s.fly.angles.x, s.fly.angles.y + kHalfPi);

    if (Pressed(rec, kSlotPadToggle)) s.hasPad = !s.hasPad;
    // Switched between turning and moving: the frame that freezes the camera may still turn it but
    // no longer moves it.
    if (Pressed(rec, kSlotFreeze)) s.frozen = !s.frozen;

    if (!s.frozen) {
        const float s1 = Keyboard_IsKeyDown(kKeyI) ? -kMoveSpeed : Keyboard_IsKeyDown(kKeyK) ? kMoveSpeed : 0.0f;
        const float s2 = Keyboard_IsKeyDown(kKeyL) ? kMoveSpeed : Keyboard_IsKeyDown(kKeyJ) ? -kMoveSpeed : 0.0f;
        const float m1 = s1 * s1 * s1 * kMoveScale, m2 = s2 * s2 * s2 * kMoveScale;
        Vector4 &p = s.fly.position;
        if (rec.held[kSlotVertical]) {
            p.y -= m1;
        } else {
            // The sideways part is left out of the height, so J and L never raise or lower the
            // camera.
            p.x += side.x * m2 - forward.x * m1;
            p.z += side.z * m2 - forward.z * m1;
            p.y -= forward.y * m1;
        }
    }
    // Written even when frozen, so the target keeps matching the state.
    WriteTarget(forward);
    if (Pressed(rec, kSlotSwapIdentities)) {
        RotateGroup(0);
        RotateGroup(2);
    }
}

void View_UpdateDebugFly()
{
    if (!s.view) return;
    Vector4 data[2];
    View_GetTarget(View_FindTarget("Fly"), data);
    CameraView_SetPosition(s.view, &data[0]);
    CameraView_SetDirection(s.view, &data[1]);
    CameraView_Apply(s.view);
}

void View_EditorUpdate() {}
void View_EditorFlush() {}
void View_EditorHandlePads(const MatchPadRecord *) {}
int View_EditorOwnsPadA() { return 0; }
int View_EditorOwnsPadB() { return 0; }
