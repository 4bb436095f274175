/*
 * Moves a camera view by running small steps chosen by a camera preset. The two register functions
 * hand each kind of step to the view module as a name with its operations. A register operation
 * adds named parameters and models to a preset's slot; the update finds them by name, caches their
 * indices and rewrites parts of the preset's view. Steps pass results on through that view, the
 * preset's bounds and rotation, and the shared state in s, so their order in a preset matters.
 */
#include "game/world/camera/CameraBehaviour.h"

#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/environment/BallModel.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"

#include <cmath>
#include <cstring>

namespace {
// While this is null the crane camera reads the stick as centred. It lies outside State, so
// CameraBehaviour_ResetState leaves it installed.
CameraStickHook s_stickHook;
}

void CameraBehaviour_SetStickHook(CameraStickHook hook) { s_stickHook = hook; }

namespace {

// The gap between 1 and the next float; smaller amounts are treated as zero.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kSmoothWeight = 10.0f; // W, at the smoothing frame time of 20 ms

// Kind indices in registration order.
enum Kind {
    // Numbering starts at 1, so KIND_COUNT gives State::caches one entry more than there are
    // kinds.
    KIND_STANDARD_CAMERA = 1,
    KIND_CAMERA_BOUNDS,
    KIND_STANDARD_FOCAL_POINT,
    KIND_FOCAL_POINT_BOUNDS,
    KIND_DAMPEN,
    KIND_USER_ZOOM,
    KIND_FOCAL_POINT_APPLY,
    KIND_USER_ROTATION,
    KIND_HORIZONTAL_OFFSET,
    KIND_COUNT
};

// Parameter and model names of the kinds that have them, in the order
// their register operation adds them.
enum { P_XOFF, P_YOFF, P_ZOFF, P_FOV, P_ROLL, P_NEAR, P_FAR, P_LOOKAHEAD, P_LOOKDAMP };
// The order must match the P_ enum, because Lookup stores the index of name i in params[i]. The
// focal point step uses the first three names.
const char *const kStandardCameraParams[] = {"XOffset", "YOffset", "ZOffset", "Field Of View", "Roll",
                                             "Near Clip", "Far Clip", "LookAhead", "LookAheadDampFraction"};
enum { B_XMIN, B_XMAX, B_YMIN, B_YMAX, B_ZMIN, B_ZMAX, B_XLEAD, B_YLEAD, B_ZLEAD };
// The order must match the B_ enum. The focal point bounds use the first six names and have no
// lead-ins.
const char *const kBoundsParams[] = {"XMin", "XMax", "YMin", "YMax", "ZMin", "ZMax", "X Lead In", "Y Lead In", "Z Lead In"};
const char *const kModels[] = {"Position Relative To", "Axis Relative To"};
const char *const kOffsetParam[] = {"Horisontal Offset"};

// Must be no less than the longest name list; the camera and bounds lists have nine names each.
constexpr int kMaxCacheParams = 9;

// The indices a kind last looked up, for the (preset, slot) pair that ran it.
struct Cache {
    const CameraPreset *preset;
    int slot;
    int params[kMaxCacheParams];
    int models[2];
};

// CameraBehaviour_ResetState clears this whole struct with memset, so its members must stay plain
// data.
struct State {
    CameraBehaviourState shared;
    Cache caches[KIND_COUNT];
    CameraDebugDrawHook debugDraw;
};

State s;

// True when the pair differs from the last one (the indices were looked up again).
bool Lookup(Cache &c, const CameraPreset *p, int slot, const char *const *params, int paramCount, bool models)
{
    // The same preset pointer and slot are taken to mean that the indices still hold. If a
    // preset's parameters change in place, CameraBehaviour_ForgetCaches is needed to force a new
    // search.
    if (c.preset == p && c.slot == slot) return false;
    c.preset = p;
    c.slot = slot;
    // Entries past paramCount become -1, so no index from an earlier preset is left behind.
    for (int i = 0; i < kMaxCacheParams; i++) c.params[i] = i < paramCount ? CameraPreset_FindParameter(p, slot, params[i]) : -1;
    for (int i = 0; i < 2; i++) c.models[i] = models ? CameraPreset_FindModel(p, slot, kModels[i]) : -1;
    return true;
}

float Param(const CameraPreset *p, const Cache &c, int i) { return CameraPreset_GetParameter(p, c.params[i]); }

Vector4 V(float x, float y, float z, float w) { return Vector4{x, y, z, w}; }
float &Axis(Vector4 &v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }

// The offset (x, y, z) turned by the axis target's orientation.
Vector4 PlacedOffset(const CameraPreset *p, const Cache &c)
{
    // Element 0 serves as a position and element 1 as rotation angles. Only the angles are used
    // here; the callers add the position of the other model.
    Vector4 axis[2];
    CameraPreset_GetModelData(axis, p, c.models[1]);
    // The view signs can mirror x and z before the turn, while height has no sign. w is 0, so
    // adding the offset keeps the target's w.
    const Vector4 off = V(Param(p, c, P_XOFF) * View_GetSignX(), Param(p, c, P_YOFF), Param(p, c, P_ZOFF) * View_GetSignZ(), 0.0f);
    Matrix r;
    Vector4 angles = axis[1];
    MathFunctions_MatrixRotationZXY(&r, &angles);
    Vector4 o;
    VectaDLL_Vector4ApplyTransposeMatrix(&o, &off, &r);
    return o;
}

void AddParams(CameraPreset *p, int slot, const char *const *names, int count)
{
    for (int i = 0; i < count; i++) CameraPreset_AddParameter(p, slot, names[i]);
}

void AddModels(CameraPreset *p, int slot)
{
    for (const char *name : kModels) {
        CameraModelEntry m = {};
        m.slot = slot;
        // At most one byte less than the field is copied into a zeroed entry, so a long name is
        // cut but still terminated.
        strncpy(m.name, name, sizeof m.name - 1);
        CameraPreset_AddModel(p, &m);
    }
}

// For these camera numbers Lookahead swaps its x and z tuning, and UpdateStandardCamera may change
// the field of view with the position of play.
bool IsEndView()
{
    int i = 0;
    View_GetCameraIndex(&i);
    return i == 7 || i == 8 || i == 9 || i == 14 || i == 29;
}

// The result multiplies the field of view: 1 leaves it alone and a larger value widens it.
float SetPieceZoomOut(int restartType)
{
    switch (restartType) {
    case RESTART_KICKOFF_AFTER_GOAL: return g_tweak.zoomoutKickoff;
    case RESTART_GOAL_KICK: return g_tweak.zoomoutGoalKick;
    case RESTART_CORNER: return g_tweak.zoomoutCorner;
    case RESTART_THROW_IN: return g_tweak.zoomoutThrowin;
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: return g_tweak.zoomoutFreeKick;
    default: return 1.0f;
    }
}

// ---- "Standard Camera" -----------------------------------------------------------

int RegisterStandardCamera(CameraPreset *p, int slot)
{
    // The tweak is read when the slot is registered; the two look-ahead names are added only if it
    // is on at that moment.
    AddParams(p, slot, kStandardCameraParams, g_tweak.enableLookahead ? 9 : 7);
    AddModels(p, slot);
    return 0;
}

// Shifts the target ahead of the play, in place, before the caller smooths it. A direction comes
// from the holder's heading or from the target's movement since the last call; st.lookAcc eases
// towards that direction times the amount, and is then added to the target.
void Lookahead(const CameraPreset *p, const Cache &c, Vector4 &target, bool endView)
{
    CameraBehaviourState &st = s.shared;
    const float la = Param(p, c, P_LOOKAHEAD);
    const float comp = g_tweak.lookaheadPerspectiveCompensation;
    // An end view puts the fixed compensation on x and the multiplier on z; other views do the
    // reverse.
    const float offX = endView ? comp : 0.0f, offZ = endView ? 0.0f : comp;
    const float mulX = endView ? 1.0f : g_tweak.lookaheadZMultiplier;
    const float mulZ = endView ? g_tweak.lookaheadZMultiplier : 1.0f;
    float amount = la * g_tweak.lookaheadAmountMultiplier * st.zoomCurrent;
    // Below 1 the zoom counts twice: a zoomCurrent of 0.5 scales the amount by 0.25, while 1.2
    // scales it by 1.2.
    if (st.zoomCurrent < 1.0f) amount *= st.zoomCurrent;

    Vector4 l = V(0.0f, 0.0f, 0.0f, 0.0f);
    if (g_tweak.usePlayerDirection) {
        float h = 0.0f;
        if (Possession_GetHolderHeading(&h)) l = V(std::cos(h) * mulX + offX, 0.0f, std::sin(h) * mulZ + offZ, 0.0f);
        else l = V(offX, 0.0f, 0.0f, 0.0f);
    } else {
        Vector4 d = V(target.x - st.previousTarget.x, target.y - st.previousTarget.y, target.z - st.previousTarget.z, 0.0f);
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A target that did not move has no direction: it stays zero.
        if (len > 0.0f && std::isfinite(len)) d = V(d.x / len, d.y / len, d.z / len, 0.0f);
        else d = V(0.0f, 0.0f, 0.0f, 0.0f);
        l = V(d.x * mulX + offX, d.y, d.z * mulZ + offZ, 0.0f);
    }
    // Stored before the returns below and before the shift is added, so the next call measures the
    // movement of the target itself and not that of the look-ahead.
    st.previousTarget = target;

    // Both returns leave the target unshifted and keep st.lookAcc for later frames.
    if (SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == RESTART_KICKOFF_AFTER_GOAL) return;
    if (amount <= 0.1f) return;

    const float damp = g_tweak.lookaheadDampingFraction;
    if (std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z) > 0.05f) {
        for (int a = 0; a < 3; a++) {
            // Each frame covers the damp share of what is left: with a goal of 2, a present value
            // of 1 and a damp of 0.1, the step is 0.1.
            const float step = (Axis(l, a) * amount - st.lookAcc[a]) * damp;
            if (std::fabs(step) > kEpsilon) st.lookAcc[a] += step;
        }
    } else {
        for (float &acc : st.lookAcc) acc = acc > 0.001f ? acc - acc * damp : 0.0f;
    }
    for (int a = 0; a < 3; a++)
        if (std::fabs(st.lookAcc[a]) > kEpsilon) Axis(target, a) += st.lookAcc[a];
}

// Reads the target, smooths it, adds the turned offset and writes position, clip distances, field
// of view and roll to the view. The smoothed target stays in the shared state, where
// UpdateFocalPoint picks it up.
void UpdateStandardCamera(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_STANDARD_CAMERA];
    Lookup(c, p, slot, kStandardCameraParams, 9, true);
    CameraBehaviourState &st = s.shared;
    const bool endView = IsEndView();
    Vector4 t[2];
    CameraPreset_GetModelData(t, p, c.models[0]);
    if (g_tweak.enableLookahead) Lookahead(p, c, t[0], endView);

    const float roll = Param(p, c, P_ROLL);
    float fov = Param(p, c, P_FOV);
    const float nearClip = Param(p, c, P_NEAR), farClip = Param(p, c, P_FAR);
    const Vector4 o = PlacedOffset(p, c);

    Vector4 pos;
    // A cut or the director camera uses the raw target, so the camera jumps at once.
    // UpdateFocalPoint clears the cut, so this step has to run before it in a frame to notice the
    // cut.
    if (View_IsCut() || Replay_UsesDirectorCamera() == 1) {
        pos = V(t[0].x + o.x, t[0].y + o.y, t[0].z + o.z, t[0].w + o.w);
    } else {
        const float w = kSmoothWeight * (20.0f / 20.0f);
        for (int a = 0; a < 3; a++)
            if (std::fabs(Axis(st.smoothed, a)) < kEpsilon) Axis(st.smoothed, a) = 0.0f;
        if (std::fabs(st.smoothed.w) < kEpsilon) st.smoothed.w = 0.0f;
        // Ten parts old to one part new: from 0 towards a target at 11, the first frame moves to
        // 1. The weight is fixed, so the speed of the glide depends on the number of frames.
        for (int a = 0; a < 3; a++) Axis(st.smoothed, a) = (Axis(st.smoothed, a) * w + Axis(t[0], a)) / (w + 1.0f);
        st.smoothed.w = 1.0f;
        pos = V(st.smoothed.x + o.x, st.smoothed.y + o.y, st.smoothed.z + o.z, st.smoothed.w + o.w);
    }

    if (endView && g_tweak.enableZooming && !g_tweak.craneCamera && !g_tweak.cricketCamera) {
        float ax = std::fabs(t[0].x);
        const float az = std::fabs(pos.z);
        if (SetPieceState_IsInProgress()) {
            // During a set piece the factor for its restart type replaces the ramp by position.
            fov *= SetPieceZoomOut(SetPieceState_GetRestartType());
        } else if (az >= g_tweak.zoomPosMin) {
            if (ax > 25.0f) ax = 25.0f;
            const float range = g_tweak.zoomPosMax - g_tweak.zoomPosMin;
            // A ramp of no width is all the way up as soon as it is reached.
            const float along = range != 0.0f ? (az - g_tweak.zoomPosMin) / range : 1.0f;
            // An ax of 25 times 0.04 is 1, so ax acts as a share of full zoom. With along 0.5 and
            // ax 10, f is 0.2, and a k of 0.3 then multiplies the field of view by 1.06. Past the
            // end of the ramp along exceeds 1, hence the cap on f.
            float f = along * ax * 0.04f;
            if (f > 1.0f) f = 1.0f;
            const float k = t[0].x > 0.0f ? g_tweak.zoomFactorTop : g_tweak.zoomFactorBottom;
            fov *= 1.0f + k * f;
        }
        // The tweak is a divisor: 2 halves the field of view, and 0 means no change.
        if (g_tweak.zoom != 0.0f) fov /= g_tweak.zoom;
        st.zoomTarget = fov;
        // zoomCurrent and zoomVelocity carry over between frames, so the field of view eases to
        // its target. Lookahead reads zoomCurrent on the next frame.
        Geom_SmoothApproach(&st.zoomCurrent, st.zoomTarget, &st.zoomVelocity, 1.0f, 0.02f);
        fov = st.zoomCurrent;
    }

    if (g_tweak.cricketCamera) pos.y -= 14.0f;
    if (g_tweak.craneCamera) {
        float u = 0.0f, v = 0.0f;
        if (s_stickHook) s_stickHook(0, &u, &v);
        // Small stick movements are ignored. Larger ones add up frame by frame in the shared
        // state, so the crane stays where it was left when the stick is released; the limits stop
        // it from running away.
        if (std::fabs(v) > 0.1f) {
            st.craneHeight -= v;
            if (st.craneHeight > 24.0f) st.craneHeight = 24.0f;
            if (st.craneHeight < 0.0f) st.craneHeight = 0.0f;
        }
        if (std::fabs(u) > 0.3f) {
            st.craneSwing -= u;
            if (st.craneSwing > 40.0f) st.craneSwing = 40.0f;
            if (st.craneSwing < -40.0f) st.craneSwing = -40.0f;
        }
        pos.y += st.craneHeight;
        pos.x -= 20.0f;
        pos.z += st.craneSwing;
    }

    CameraView *view = p->view;
    CameraView_SetPosition(view, &pos);
    CameraView_SetClip(view, nearClip, farClip);
    CameraView_SetFov(view, fov);
    CameraView_SetRoll(view, roll);
}

// ---- "Standard Focal Point" ------------------------------------------------------

int RegisterFocalPoint(CameraPreset *p, int slot)
{
    AddParams(p, slot, kStandardCameraParams, 3);
    AddModels(p, slot);
    return 0;
}

Vector4 PlacedFocalPoint(const CameraPreset *p, const Cache &c)
{
    Vector4 t[2];
    CameraPreset_GetModelData(t, p, c.models[0]);
    const Vector4 o = PlacedOffset(p, c);
    return V(t[0].x + o.x, t[0].y + o.y, t[0].z + o.z, t[0].w + o.w);
}

// Outside the director camera the view gets the smoothed target that UpdateStandardCamera has
// moved, so camera and focal point glide together. The director camera gets the placed point
// directly.
void UpdateFocalPoint(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_STANDARD_FOCAL_POINT];
    Lookup(c, p, slot, kStandardCameraParams, 3, true);
    Vector4 f = PlacedFocalPoint(p, c);
    if (View_IsCut()) {
        // Smoothing restarts at the new point, so the view does not glide there from the old
        // scene.
        s.shared.smoothed = f;
        View_ClearCut();
    }
    if (Replay_UsesDirectorCamera() != 1) f = s.shared.smoothed;
    CameraView_SetFocalPoint(p->view, &f);
}

void DrawFocalPoint(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_STANDARD_FOCAL_POINT];
    Lookup(c, p, slot, kStandardCameraParams, 3, true);
    // This is the placed point before smoothing, so it can differ from the focal point the view
    // holds.
    const Vector4 f = PlacedFocalPoint(p, c);
    if (s.debugDraw) s.debugDraw(nullptr, &f);
}

// ---- "Camera Bounds" ---------------------------------------------------------------

int RegisterBounds(CameraPreset *p, int slot)
{
    AddParams(p, slot, kBoundsParams, 9);
    return 0;
}

// Brings the camera back towards the preset's box and aims it again. The box is also left in
// p->bounds for UpdateUserRotation, which skips its limits while boundsValid is 0, so this step
// belongs before that one.
void UpdateBounds(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_CAMERA_BOUNDS];
    Lookup(c, p, slot, kBoundsParams, 9, false);
    Vector4 pos;
    CameraView_GetPosition(p->view, &pos);
    const float sx = View_GetSignX(), sz = View_GetSignZ();
    // The cricket camera gets its own floor and the crane camera a much higher ceiling, because
    // UpdateStandardCamera lowers the one and can raise the other.
    const float b[6] = {Param(p, c, B_XMIN) * sx,
                        Param(p, c, B_XMAX) * sx,
                        g_tweak.cricketCamera ? 1.0f : Param(p, c, B_YMIN),
                        g_tweak.craneCamera ? 1000.0f : Param(p, c, B_YMAX),
                        Param(p, c, B_ZMIN) * sz,
                        Param(p, c, B_ZMAX) * sz};
    memcpy(p->bounds, b, sizeof b);
    p->boundsValid = 1;
    const float lead[3] = {Param(p, c, B_XLEAD), Param(p, c, B_YLEAD), Param(p, c, B_ZLEAD)};
    for (int a = 0; a < 3; a++) {
        // A view sign of -1 turns limits of -10 and 30 into 10 and -30, so each pair is sorted
        // before use.
        const float lo = std::fmin(b[a * 2], b[a * 2 + 1]), hi = std::fmax(b[a * 2], b[a * 2 + 1]);
        float &v = Axis(pos, a);
        if (v < lo) {
            const float d = lo - v;
            // A lead-in of 0 is a hard stop. Otherwise the overshoot is raised to that power: 4
            // past the limit with a lead-in of 0.5 ends 2 past it, and a lead-in of 1 changes
            // nothing.
            v = lead[a] == 0.0f ? lo : lo - std::pow(d, lead[a]);
        }
        if (v > hi) {
            const float d = v - hi;
            v = lead[a] == 0.0f ? hi : hi + std::pow(d, lead[a]);
        }
    }
    CameraView_SetPosition(p->view, &pos);
    CameraView_AimAtFocalPoint(p->view);
}

// Shows the preset's own limits, without the cricket and crane replacements that UpdateBounds
// makes.
void DrawBounds(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_CAMERA_BOUNDS];
    Lookup(c, p, slot, kBoundsParams, 9, false);
    const float b[6] = {Param(p, c, B_XMIN) * View_GetSignX(), Param(p, c, B_XMAX) * View_GetSignX(),
                        Param(p, c, B_YMIN), Param(p, c, B_YMAX),
                        Param(p, c, B_ZMIN) * View_GetSignZ(), Param(p, c, B_ZMAX) * View_GetSignZ()};
    if (s.debugDraw) s.debugDraw(b, nullptr);
}

// ---- "Focal Point Bounds" --------------------------------------------------------

int RegisterFocalBounds(CameraPreset *p, int slot)
{
    AddParams(p, slot, kBoundsParams, 6);
    return 0;
}

void FocalBox(const CameraPreset *p, const Cache &c, float b[6])
{
    b[0] = Param(p, c, B_XMIN) * View_GetSignX();
    b[1] = Param(p, c, B_XMAX) * View_GetSignX();
    b[2] = Param(p, c, B_YMIN);
    b[3] = Param(p, c, B_YMAX);
    b[4] = Param(p, c, B_ZMIN) * View_GetSignZ();
    b[5] = Param(p, c, B_ZMAX) * View_GetSignZ();
}

void UpdateFocalBounds(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_FOCAL_POINT_BOUNDS];
    Lookup(c, p, slot, kBoundsParams, 6, false);
    float b[6];
    FocalBox(p, c, b);
    Vector4 f;
    CameraView_GetFocalPoint(p->view, &f);
    // The focal point is stopped hard at the limits, with no lead-in.
    for (int a = 0; a < 3; a++) {
        const float lo = std::fmin(b[a * 2], b[a * 2 + 1]), hi = std::fmax(b[a * 2], b[a * 2 + 1]);
        float &v = Axis(f, a);
        if (v < lo) v = lo;
        if (v > hi) v = hi;
    }
    CameraView_SetFocalPoint(p->view, &f);
    CameraView_AimAtFocalPoint(p->view);
}

void DrawFocalBounds(CameraPreset *p, int slot)
{
    Cache &c = s.caches[KIND_FOCAL_POINT_BOUNDS];
    Lookup(c, p, slot, kBoundsParams, 6, false);
    float b[6];
    FocalBox(p, c, b);
    if (s.debugDraw) s.debugDraw(b, nullptr);
}

// ---- "UserZoom", "Focal Point Apply", "UserRotation" -----------------------------

void UpdateUserZoom(CameraPreset *p, int)
{
    Vector4 pos, f;
    CameraView_GetPosition(p->view, &pos);
    CameraView_GetFocalPoint(p->view, &f);
    const float z = p->zoom;
    // Scales the line from the focal point to the camera: a zoom of 1 changes nothing, 0.5 halves
    // the distance and 0 puts the camera on the focal point.
    pos = V(f.x + (pos.x - f.x) * z, f.y + (pos.y - f.y) * z, f.z + (pos.z - f.z) * z, pos.w);
    CameraView_SetPosition(p->view, &pos);
}

// Keeps the camera from entering the ball or a visible man, then aims it. The ball comes first,
// and each man in the list is tested against the position left by those before him.
void UpdateFocalPointApply(CameraPreset *p, int)
{
    Vector4 pos, f, ball;
    CameraView_GetPosition(p->view, &pos);
    CameraView_GetFocalPoint(p->view, &f);
    BallModel_GetPosition(&ball);
    Vector4 d = V(pos.x - ball.x, pos.y - ball.y, pos.z - ball.z, 0.0f);
    float dd = d.x * d.x + d.y * d.y + d.z * d.z;
    if (dd < 0.25f) {
        if (dd < 0.001f) {
            // So close to the ball the offset gives no usable direction, so straight up is used.
            d = V(0.0f, 0.01f, 0.0f, 0.0f);
            dd = d.y * d.y;
        }
        // Adding k times the offset stretches it to a length of 0.5: at a distance of 0.25, k is 1
        // and the offset doubles. For the upward substitute of 0.01, k is 49 and the camera rises
        // by 0.49.
        const float k = 0.5f / std::sqrt(dd) - 1.0f;
        pos.x += d.x * k;
        pos.y += d.y * k;
        pos.z += d.z * k;
    }
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!m->visible) continue;
        const float ex = m->position.x - pos.x, ey = 0.5f - pos.y, ez = m->position.z - pos.z;
        // Each man has a sphere of radius 1.8 (3.24 is its square) centred 0.5 above the ground. A
        // camera inside is lifted to the upper surface with x and z unchanged. The root is of a
        // positive number, since the test has already put the sideways part below 3.24.
        if (ex * ex + ey * ey + ez * ez < 3.24f) pos.y = 0.5f + std::sqrt(3.24f - ex * ex - ez * ez);
    }
    CameraView_SetPosition(p->view, &pos);
    CameraView_SetFocalPoint(p->view, &f);
    CameraView_AimAtFocalPoint(p->view);
}

// The distance of v outside the interval between a and b (either order); 0 inside.
float OutsideBox(float v, float a, float b)
{
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    return v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
}

// v held within reach of the interval between a and b.
float KeepWithinReach(float v, float a, float b, float reach)
{
    const float lo = std::fmin(a, b) - reach, hi = std::fmax(a, b) + reach;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Places the camera on a level circle about the focal point at the angle p->rotation, keeping its
// height and horizontal distance. It then limits the result to the box, widened by how far outside
// the camera already was.
void UpdateUserRotation(CameraPreset *p, int)
{
    Vector4 pos, f;
    CameraView_GetPosition(p->view, &pos);
    CameraView_GetFocalPoint(p->view, &f);
    const float r = std::sqrt((pos.x - f.x) * (pos.x - f.x) + (pos.z - f.z) * (pos.z - f.z));
    const float *b = p->bounds;
    // How far outside the bounds box the camera already stands: the orbit
    // may carry it round, but never farther out than that. Without this the
    // sideways distance to a focal point held inside its own bounds turns
    // into length along the pitch, and near a corner flag the camera swings
    // behind the goal line into the end stand.
    const float reach = std::fmax(OutsideBox(pos.x, b[0], b[1]), OutsideBox(pos.z, b[4], b[5]));
    // A try that lands in a corner outside the box moves the angle by 0.01 radian, so 100 tries
    // cover about one radian. The new angle stays in the preset, and the next frame starts from
    // it.
    for (int tries = 0; tries < 100; tries++) {
        pos.x = f.x + r * std::cos(p->rotation);
        pos.z = f.z + r * std::sin(p->rotation);
        CameraView_SetPosition(p->view, &pos);
        const bool corner = (pos.x < b[0] && pos.z > b[5]) || (pos.x < b[0] && pos.z < b[4]) ||
                            (pos.x > b[1] && pos.z < b[4]) || (pos.x > b[1] && pos.z > b[5]);
        if (!p->boundsValid || !corner) break;
        p->rotation += p->rotationDecreasing ? -0.01f : 0.01f;
    }
    if (!p->boundsValid) return;
    // The larger overshoot serves both axes: with limits of -50 and 50 and a camera that stood at
    // 53, x may end between -53 and 53. This also holds when the tries run out.
    pos.x = KeepWithinReach(pos.x, b[0], b[1], reach);
    pos.z = KeepWithinReach(pos.z, b[4], b[5], reach);
    CameraView_SetPosition(p->view, &pos);
}

// ---- "Horisontal Offset" ---------------------------------------------------------

int RegisterHorizontalOffset(CameraPreset *p, int slot)
{
    AddParams(p, slot, kOffsetParam, 1);
    return 0;
}

// Slides the camera and its focal point together along x towards the attacked end, so the viewing
// direction stays the same. The drift builds up in the shared state and is added to the view anew
// each frame.
void UpdateHorizontalOffset(CameraPreset *p, int slot)
{
    if (Replay_IsActive()) return;
    CameraBehaviourState &st = s.shared;
    // A different preset or slot starts again from no drift.
    if (Lookup(s.caches[KIND_HORIZONTAL_OFFSET], p, slot, kOffsetParam, 1, false)) st.drift = 0.0f;
    const float limit = Param(p, s.caches[KIND_HORIZONTAL_OFFSET], 0);
    const int team = Possession_GetTeam();
    const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    const Footballer *careerMan = CareerPlayer_GetMan();
    const int career = holder && careerMan && holder == careerMan ? 1 : 0;
    // The drift fades during a set piece, and in focus mode 1 whenever the career player is not
    // the holder.
    if (SetPieceState_IsInProgress() || (CareerPlayer_GetFocusMode() == 1 && !career)) {
        if (st.drift > 0.0f) st.drift -= 0.025f;
        else if (st.drift < 0.0f) st.drift += 0.025f;
        // This window is wider than the 0.025 step, so the drift settles at exactly 0 and does not
        // swing around it.
        if (st.drift > -0.05f && st.drift < 0.05f) st.drift = 0.0f;
    } else {
        // Building up is twice as fast as fading: a limit of 2 is reached from 0 in 40 frames, and
        // a full change of side takes 80.
        st.drift += MatchEntities_GetAttackSign(team) == 1 ? 0.05f : -0.05f;
        if (st.drift > limit) st.drift = limit;
        if (st.drift < -limit) st.drift = -limit;
    }
    Vector4 pos, f;
    CameraView_GetPosition(p->view, &pos);
    CameraView_GetFocalPoint(p->view, &f);
    pos.x += st.drift;
    f.x += st.drift;
    CameraView_SetPosition(p->view, &pos);
    CameraView_SetFocalPoint(p->view, &f);
}

// Copies the operations into a zeroed record; a null one stays null for the view module to see.
void AddKind(const char *name, CameraBehaviourOp update, CameraBehaviourOp draw, CameraRegisterOp reg)
{
    CameraBehaviourKind k = {};
    k.update = update;
    k.debugDraw = draw;
    k.registerParameters = reg;
    strncpy(k.name, name, sizeof k.name - 1);
    View_AddBehaviourKind(&k);
}

void NoDraw(CameraPreset *, int) {}

} // namespace

void CameraBehaviour_RegisterBuiltin()
{
    AddKind("Standard Camera", UpdateStandardCamera, NoDraw, RegisterStandardCamera);
    AddKind("Camera Bounds", UpdateBounds, DrawBounds, RegisterBounds);
    AddKind("Standard Focal Point", UpdateFocalPoint, DrawFocalPoint, RegisterFocalPoint);
    AddKind("Focal Point Bounds", UpdateFocalBounds, DrawFocalBounds, RegisterFocalBounds);
    // This kind has no operations, but without its entry the kinds after it would be registered
    // one place earlier than their Kind numbers.
    AddKind("Dampen", nullptr, nullptr, nullptr);
    AddKind("UserZoom", UpdateUserZoom, nullptr, nullptr);
    AddKind("Focal Point Apply", UpdateFocalPointApply, NoDraw, nullptr);
    AddKind("UserRotation", UpdateUserRotation, nullptr, nullptr);
}

void CameraBehaviour_RegisterGame()
{
    // Has to follow CameraBehaviour_RegisterBuiltin to be the ninth kind, as
    // KIND_HORIZONTAL_OFFSET says.
    AddKind("Horisontal Offset", UpdateHorizontalOffset, nullptr, RegisterHorizontalOffset);
}

void CameraBehaviour_ResetState()
{
    // The debug draw hook lies inside the cleared struct, so it is saved and put back.
    CameraDebugDrawHook hook = s.debugDraw;
    memset(&s, 0, sizeof s);
    s.debugDraw = hook;
    // Zoom starts at 1 because Lookahead multiplies by it; 0 would switch the look-ahead off.
    s.shared.zoomCurrent = 1.0f;
    s.shared.zoomTarget = 1.0f;
    s.shared.craneHeight = 8.0f;
    CameraBehaviour_ForgetCaches();
}

void CameraBehaviour_ForgetCaches()
{
    // With no preset recorded, the next Lookup of each kind searches by name again. For the
    // horizontal offset that also restarts the drift at 0.
    for (Cache &c : s.caches) {
        c.preset = nullptr;
        c.slot = -1;
    }
}

void CameraBehaviour_ResetDrift()
{
    s.shared.drift = 0.0f;
    s.caches[KIND_HORIZONTAL_OFFSET].preset = nullptr;
    s.caches[KIND_HORIZONTAL_OFFSET].slot = -1;
}

// Hands out the live state, so a change made through the pointer affects the next update.
CameraBehaviourState *CameraBehaviour_GetState() { return &s.shared; }

void CameraBehaviour_SetDebugDrawHook(CameraDebugDrawHook hook) { s.debugDraw = hook; }
