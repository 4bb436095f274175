/*
 * Edits one kick held in the shared state and previews it on the real match ball. KickTool_PadStep
 * turns pad input into a changed target, ball start, bend or power and raises flags;
 * KickTool_Simulate acts on those flags, converts between the target and the kick parameters in
 * whichever direction is needed, and repeats the preview. KickTool_Startup has to run first,
 * because it builds the menus that editing makes current. An edit ends in Finish, either on a
 * cancel or when the menu shown after an executed kick has been hidden.
 */
#include "game/devtools/KickTool.h"

#include <cmath>
#include <cstdio>

#include "Core/text/Font.h"
#include "game/actions/Action.h"
#include "game/match/DebugDraw.h"
#include "game/devtools/DevMenu.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/presentation/BallPathDisplay.h"
#include "game/ui/TextResource.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr uint32_t kPathMarkerColourA = 0xFFFF9800u;
constexpr uint32_t kPathMarkerColourB = 0x800000FFu;
constexpr uint32_t kHelpColour = 0xFFF0F0F0u;
constexpr uint32_t kHelpFlags = 17;
constexpr int kHelpFont = 3;
constexpr int16_t kBendLimit = 100;

// Pad actions the editor reads.
constexpr int ACT_RIGHT = 0, ACT_LEFT = 1, ACT_FORWARD = 2, ACT_BACKWARD = 3, ACT_RAISE = 4, ACT_MODE = 5,
              ACT_LOWER = 6, ACT_POWER = 7;

// The parameter menu is given addresses inside this state, so power, elevation, direction and the
// two display values are edited in place. The target and the kick describe one shot in two forms:
// recompute says the target moved and the kick must follow, bendChanged says the same of the bend
// counts and the spins. openedMenus records that this tool opened the developer menus and so has
// to close them.
struct KickToolState {
    int32_t started, active, finished, kickRequested, executed;
    KickParams kick;
    Vector4 ballStart;
    Vector4 target;
    int16_t mode;
    int16_t bendH, bendV;
    int32_t ballOverride, recompute, bendChanged, overriding, fromEditor;
    float bendDisplay, topSpinDisplay;
    int32_t inputDelay;
    DevMenu *returnMenu;
    KickToolFinish finish;
    int32_t openedMenus;
    DevMenu editorMenu, parametersMenu, doneMenu;
    Vector4 arrowEnd, bendPoint;
};
KickToolState s;

BallState *TheBall() { return MatchEntities_GetBall(); }

// Returns a copy, or a zero vector when there is no ball, so callers need no check of their own.
Vector4 BallPosition()
{
    BallState *ball = TheBall();
    return ball ? *Ball_GetPosition(ball) : Vector4{};
}

void ClearLastKick()
{
    const KickParams none{};
    MatchStats_SetLastKick(&none);
}

void PlaceBallAtStart()
{
    BallState *ball = TheBall();
    if (!ball) return;
    // Works on a copy so that w can be forced to 1 without altering the stored start.
    Vector4 spot = s.ballStart;
    spot.w = 1.0f;
    Ball_Place(ball, &spot);
    ClearLastKick();
}

// The ground-plane forward and sideways directions of the active view.
void ViewDirections(Vector4 *forward, Vector4 *side)
{
    Vector4 f{};
    if (const CameraView *view = View_GetView()) CameraView_GetDirection(view, &f);
    else f = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
    // Dropping the height keeps pad movement on the ground however far the view is tilted.
    f.y = 0.0f;
    f.w = 0.0f;
    float length = std::sqrt(f.x * f.x + f.z * f.z);
    // A view straight up or down leaves no ground direction; the vector then stays zero and
    // sideways movement has no effect, instead of dividing by zero.
    if (length > 0.0f) {
        f.x /= length;
        f.z /= length;
    }
    const Vector4 up = {0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 sv{};
    MathFunctions_Vector4Cross(&sv, &f, &up);
    length = std::sqrt(sv.x * sv.x + sv.y * sv.y + sv.z * sv.z);
    if (length > 0.0f) {
        sv.x /= length;
        sv.y /= length;
        sv.z /= length;
    }
    *forward = f;
    *side = sv;
}

void AddScaled(Vector4 *v, const Vector4 &d, float k)
{
    v->x += d.x * k;
    v->y += d.y * k;
    v->z += d.z * k;
}

void Reset()
{
    s.mode = KICKTOOL_TARGET_MOVE;
    // A kick already requested keeps its start and parameters through the reset. Only
    // KickTool_Startup clears the request.
    if (!s.kickRequested) {
        s.ballStart = BallPosition();
        s.kick = KickParams{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0};
        s.ballOverride = 1;
    }
    s.bendChanged = 0;
    s.recompute = 0;
    s.fromEditor = 1;
    s.executed = 0;
    s.inputDelay = KICKTOOL_INPUT_DELAY;
    BallPathDisplay_SetEnabled(1);
}

void StartEditing()
{
    s.active = 1;
    s.finished = 0;
    View_StartDebugFly();
    if (View_DebugFlyHasPad()) View_SetDebugFlyHasPad(0);
    DevMenu_SetCurrent(&s.editorMenu);
    DevMenu_SetVisible(0);
    // Must come before the view is placed, since it may reload the ball start that the fly
    // position is measured from: 5 up and 15 back along z.
    Reset();
    const Vector4 fly = {s.ballStart.x, 5.0f, s.ballStart.z - 15.0f, 1.0f};
    View_SetDebugFlyPosition(&fly);
}

void Finish()
{
    DevMenu_SetVisible(0);
    View_StopDebugFly();
    s.finished = 1;
    s.active = 0;
    if (s.returnMenu) {
        DevMenu_SetCurrent(s.returnMenu);
        s.returnMenu = nullptr;
    }
    // The callback runs last, when the tool is already inactive, so a callback that starts another
    // edit is not undone here.
    if (s.finish) s.finish(s.executed);
}

void ParametersBack()
{
    // Left on, this would make KickTool_Simulate go on rebuilding the target and spins from the
    // display values while the editor menu is visible.
    s.overriding = 0;
    DevMenu_SetCurrent(&s.editorMenu);
}

// Turns bend counts into spins, then into menu values, with the sign reversed. A bendH of 50 gives
// a sidespin of -0.01 and a display value of -50; a bendV of 50 gives a topspin of -0.05 and also
// -50. KickTool_ParametersToTarget does the reverse.
void BendToParameters()
{
    s.kick.sidespin = -s.bendH * 0.0002f;
    s.kick.topspin = -s.bendV * 0.001f;
    s.bendDisplay = s.kick.sidespin * 5000.0f;
    s.topSpinDisplay = s.kick.topspin * 1000.0f;
    s.bendChanged = 0;
}

// The arrow's length shows power, so 10 draws 2 units. The bend point starts midway between ball
// and target; a bendV of 100 lifts it by 1 unit and a bendH of 100 shifts it 1 unit along z.
void RebuildOverlay()
{
    Vector4 dir{};
    Angle_ToUnitVector(&dir, s.kick.direction);
    s.arrowEnd = s.ballStart;
    AddScaled(&s.arrowEnd, dir, s.kick.power * 0.2f);
    s.bendPoint = {(s.ballStart.x + s.target.x) * 0.5f, (s.ballStart.y + s.target.y) * 0.5f + s.bendV * 0.01f,
                   (s.ballStart.z + s.target.z) * 0.5f + s.bendH * 0.01f, 1.0f};
}

// Kicks the real ball so that the path prediction works from its actual state after the kick. It
// runs again on each simulation step until execution, and putting the ball back at the start first
// is what keeps repeated previews from adding up.
void Preview()
{
    BallState *ball = TheBall();
    if (!ball) return;
    Possession_Reset();
    if (!s.ballOverride) s.ballStart = BallPosition();
    PlaceBallAtStart();
    Ball_Kick(ball, &s.kick);
    BallPath_Predict(ball);
    BallPathDisplay_BuildIfOn();
}

void BuildMenus()
{
    const DevMenuItem editor[3] = {
        DevMenu_ItemAction("Override Kick Parameters", KickTool_OverrideParameters),
        DevMenu_ItemAction("Return and Execute Kick", KickTool_ExecuteKick),
        DevMenu_ItemAction("Return and Cancel Kick", KickTool_CancelKick),
    };
    s.editorMenu = DevMenu_Build("Specific Kick Editor", nullptr, nullptr, editor, 3);
    const DevMenuItem parameters[5] = {
        DevMenu_ItemFloat("Power", &s.kick.power, -1000.0f, 1000.0f),
        DevMenu_ItemFloat("Angle", &s.kick.elevation, -kTwoPi, kTwoPi),
        DevMenu_ItemFloat("Direction", &s.kick.direction, -kTwoPi, kTwoPi),
        DevMenu_ItemFloat("Bend", &s.bendDisplay, -100.0f, 100.0f),
        DevMenu_ItemFloat("TopSpin", &s.topSpinDisplay, -100.0f, 100.0f),
    };
    s.parametersMenu = DevMenu_Build("Override Parameters Menu", nullptr, ParametersBack, parameters, 5);
    const DevMenuItem done[1] = {DevMenu_ItemHeading("Done, please press select to continue.")};
    s.doneMenu = DevMenu_Build("Override Parameters Menu", nullptr, ParametersBack, done, 1);
}

const char *const kModeHelp[3] = {
    "Target Move Mode\n\nDPad Alone = Move Target in 2d\n Triangle = Raise Target\nCross = Lower Target\nSquare + "
    "UpDown = Modify Power\nCircle = Cycle Modes",
    "Bend Move Mode\n\nDPad Alone = Modify Bend in plane\nSquare + UpDown = Modify Power\nCircle = Cycle Modes",
    "Ball Move Mode\n\nDPad Alone = Move Ball in 2d Plane\n Triangle = Toggle Ball Move Overide\nCross = Reset Ball "
    "Position\nSquare + UpDown = Modify Power\nCircle = Cycle Modes",
};

int16_t ClampBend(int value)
{
    // The sum arrives as an int and is limited before narrowing, so a step from 100 to 101 comes
    // back as 100.
    return static_cast<int16_t>(value < -kBendLimit ? -kBendLimit : value > kBendLimit ? kBendLimit : value);
}

} // namespace

void KickTool_Startup()
{
    s.started = 1;
    s.active = s.finished = s.kickRequested = 0;
    s.returnMenu = nullptr;
    s.finish = nullptr;
    s.openedMenus = 0;
    // Menus that are already open belong to someone else; only those opened here are closed at
    // shutdown.
    if (!DevMenu_IsOpen()) {
        DevMenu_Open();
        s.openedMenus = 1;
    }
    BuildMenus();
    BallPathDisplay_Init();
}

// Ends an edit without going through Finish, so no callback is told and no return menu is
// restored.
void KickTool_Shutdown()
{
    if (s.openedMenus) DevMenu_Close();
    s.openedMenus = 0;
    s.started = 0;
    s.active = 0;
    BallPathDisplay_Free();
}

int KickTool_IsStarted() { return s.started; }

void KickTool_StartWithMenu(DevMenu *menu)
{
    // Setting one way of finishing clears the other, so a callback from an earlier edit cannot
    // fire.
    s.returnMenu = menu;
    s.finish = nullptr;
    StartEditing();
}

void KickTool_StartWithCallback(KickToolFinish callback)
{
    s.returnMenu = nullptr;
    s.finish = callback;
    StartEditing();
}

int KickTool_IsActive() { return s.active; }
int KickTool_IsFinished() { return s.finished; }
int KickTool_WasExecuted() { return s.executed; }

void KickTool_PadStep(const PadActionRecord *pad)
{
    // The delay counts down on every call, even with no pad or no active edit. After a reset, 100
    // calls are swallowed before input is read.
    if (s.inputDelay > 0) {
        s.inputDelay--;
        return;
    }
    // While a developer menu is visible the same buttons must not also move the target.
    if (!pad || !s.active || DevMenu_IsVisible()) return;
    Vector4 f{}, side{};
    ViewDirections(&f, &side);

    // Cycles 0, 1, 2 and back to 0. The new mode already handles the rest of this step's input.
    if (pad->pressed[ACT_MODE]) s.mode = static_cast<int16_t>((s.mode + 1) % 3);

    // Returning here stops forward and backward from moving the target or ball as well. With both
    // held, forward wins. The target is left alone, so the next target move replaces this power
    // with one derived from distance.
    if (pad->held[ACT_POWER] && (pad->held[ACT_FORWARD] || pad->held[ACT_BACKWARD])) {
        if (pad->held[ACT_FORWARD]) s.kick.power += KICKTOOL_POWER_STEP;
        else s.kick.power -= KICKTOOL_POWER_STEP;
        s.fromEditor = 1;
        return;
    }

    const float step = KICKTOOL_MOVE_STEP;
    if (s.mode == KICKTOOL_TARGET_MOVE) {
        int moved = 0;
        if (pad->held[ACT_RIGHT]) AddScaled(&s.target, side, step), moved = 1;
        if (pad->held[ACT_LEFT]) AddScaled(&s.target, side, -step), moved = 1;
        if (pad->held[ACT_FORWARD]) AddScaled(&s.target, f, step), moved = 1;
        if (pad->held[ACT_BACKWARD]) AddScaled(&s.target, f, -step), moved = 1;
        if (pad->held[ACT_RAISE]) s.target.y += step, moved = 1;
        if (pad->held[ACT_LOWER]) s.target.y -= step, moved = 1;
        // Applied whether or not anything moved, but only a move asks for the kick to be
        // recomputed.
        if (s.target.y < KICKTOOL_MIN_TARGET_HEIGHT) s.target.y = KICKTOOL_MIN_TARGET_HEIGHT;
        if (moved) s.recompute = 1;
    } else if (s.mode == KICKTOOL_BEND_MOVE) {
        const int16_t h = s.bendH, v = s.bendV;
        if (pad->held[ACT_RIGHT]) s.bendH = ClampBend(s.bendH + 1);
        if (pad->held[ACT_LEFT]) s.bendH = ClampBend(s.bendH - 1);
        if (pad->held[ACT_BACKWARD]) s.bendV = ClampBend(s.bendV + 1);
        if (pad->held[ACT_FORWARD]) s.bendV = ClampBend(s.bendV - 1);
        // Pushing against the limit changes nothing and so raises no flag.
        if (h != s.bendH || v != s.bendV) s.bendChanged = 1;
    } else {
        int moved = 0;
        if (pad->held[ACT_RIGHT]) AddScaled(&s.ballStart, side, step), moved = 1;
        if (pad->held[ACT_LEFT]) AddScaled(&s.ballStart, side, -step), moved = 1;
        if (pad->held[ACT_FORWARD]) AddScaled(&s.ballStart, f, step), moved = 1;
        if (pad->held[ACT_BACKWARD]) AddScaled(&s.ballStart, f, -step), moved = 1;
        if (moved) {
            s.ballOverride = 1;
            // The target stays put when the ball moves, so power and angles must be worked out
            // again from the new start.
            s.recompute = 1;
        }
        if (pad->held[ACT_RAISE]) s.ballStart = BallPosition();
    }
}

// Power is twice the distance to the target: an offset of 3, 0, 4 is 5 long and gives power 10.
// With the target exactly on the ball, power and elevation are both 0.
void KickTool_RecomputeFromTarget()
{
    const float qx = s.target.x - s.ballStart.x;
    const float qy = s.target.y - s.ballStart.y;
    const float qz = s.target.z - s.ballStart.z;
    const float ground = std::sqrt(qx * qx + qz * qz);
    s.kick.power = 2.0f * std::sqrt(qx * qx + qy * qy + qz * qz);
    // Clearing the low eight bits rounds the direction down to a coarse step, so 0x1234 becomes
    // 0x1200. The aim can therefore differ slightly from the exact line to the target.
    const int32_t binary = static_cast<int32_t>(static_cast<uint32_t>(Angle_ToBinary(std::atan2(qz, qx))) & ~0xFFu);
    s.kick.direction = Angle_FromBinary(binary);
    // A target straight above the ball has no ground distance: aim straight up.
    s.kick.elevation = ground > 0.0f ? std::atan2(qy / ground, 1.0f) : (qy > 0.0f ? 1.5707964f : 0.0f);
}

// The inverse of the recompute: half the power is the distance, laid along the rotation's first
// row. Power 10 with zero direction and elevation puts the target 5 units along x from the ball
// start. Bend counts are rounded and limited, so a sidespin of 0.02 gives a bendH of -100.
void KickTool_ParametersToTarget()
{
    Matrix rotation{};
    const Vector4 angles = {0.0f, -s.kick.direction, s.kick.elevation, 0.0f};
    MathFunctions_MatrixRotationZXY(&rotation, &angles);
    const float reach = s.kick.power * 0.5f;
    s.target.x = s.ballStart.x + reach * rotation.m[0];
    s.target.y = s.ballStart.y + reach * rotation.m[1];
    s.target.z = s.ballStart.z + reach * rotation.m[2];
    s.target.w = 1.0f;
    s.bendH = ClampBend(static_cast<int>(std::lround(-s.kick.sidespin / KICKTOOL_SIDESPIN_RANGE * 100.0f)));
    s.bendV = ClampBend(static_cast<int>(std::lround(-s.kick.topspin / KICKTOOL_TOPSPIN_RANGE * 100.0f)));
}

void KickTool_Simulate()
{
    if (!s.active) return;
    const int menuShown = DevMenu_IsVisible();
    // The menu writes power and angles straight into the kick, while the spins come from their
    // display values. All must be in place before the target is derived.
    if (menuShown && s.overriding) {
        s.kick.sidespin = s.bendDisplay * 0.0002f;
        s.kick.topspin = s.topSpinDisplay * 0.001f;
        // An executed kick ends the edit only once its closing menu is hidden.
        KickTool_ParametersToTarget();
    } else if (!menuShown && s.executed) {
        Finish();
        return;
    }
    // Target and bend changes are applied before the overlay and the preview, so both show the
    // current kick.
    if (s.recompute) {
        KickTool_RecomputeFromTarget();
        s.recompute = 0;
    }
    if (s.bendChanged) BendToParameters();
    RebuildOverlay();
    // After execution a preview would pull the fired ball back to its start.
    if (!s.executed) Preview();
}

void KickTool_OverrideParameters()
{
    s.overriding = 1;
    DevMenu_SetCurrent(&s.parametersMenu);
}

void KickTool_ExecuteKick()
{
    s.mode = KICKTOOL_TARGET_MOVE;
    // Recorded even when no edit is active, so that the next edit keeps the kick as it stands.
    s.kickRequested = 1;
    if (!s.active) return;
    // The holder is fetched and released before possession is reset, so he does not keep his ball
    // flag once the ball has been kicked away.
    Footballer *holder = Possession_GetHolder();
    if (holder) {
        Footballer_ClearHasBall(holder);
        Action_Request221(holder);
    }
    Possession_Reset();
    if (!s.ballOverride) s.ballStart = BallPosition();
    PlaceBallAtStart();
    if (BallState *ball = TheBall()) Ball_Kick(ball, &s.kick);
    s.executed = 1;
    DevMenu_SetCurrent(&s.doneMenu);
}

void KickTool_CancelKick()
{
    if (!s.active) return;
    // Takes the ball's present position as the start, so placing it clears the recorded kick
    // without moving the ball to the edited spot.
    s.ballStart = BallPosition();
    PlaceBallAtStart();
    Finish();
}

void KickTool_DrawHelp()
{
    const FontRecord *font = TextResource_GetFont(kHelpFont);
    if (!font) return;
    // An index outside the three help texts falls back to the first.
    const int mode = s.mode >= 0 && s.mode < 3 ? s.mode : 0;
    Font_Print(font, kModeHelp[mode], 410.0f, 90.0f, kHelpFlags, kHelpColour);
    Font_Print(font, s.ballOverride ? "Ball Position Overide = ON" : "Ball Position Overide = OFF", 410.0f, 290.0f,
               kHelpFlags, kHelpColour);
    char text[64];
    std::snprintf(text, sizeof text, "Power Bar Value: %.4f", static_cast<double>(s.kick.power));
    Font_Print(font, text, 410.0f, 350.0f, kHelpFlags, kHelpColour);
}

void KickTool_DrawOverlay()
{
    DebugColour colour{};
    DebugDraw_SetSolidColour(&colour, kPathMarkerColourA);
    DebugDraw_Line(&s.ballStart, &s.arrowEnd, &colour);
    DebugDraw_SetSolidColour(&colour, kPathMarkerColourB);
    // Two straight segments through the bend point stand for the curve; the predicted path is
    // drawn separately.
    DebugDraw_Line(&s.ballStart, &s.bendPoint, &colour);
    DebugDraw_Line(&s.bendPoint, &s.target, &colour);
    BallPathDisplay_Draw();
}

KickParams *KickTool_GetKick() { return &s.kick; }
Vector4 *KickTool_GetTarget() { return &s.target; }
Vector4 *KickTool_GetBallStart() { return &s.ballStart; }
int KickTool_GetMode() { return s.mode; }

void KickTool_GetBend(int *h, int *v)
{
    if (h) *h = s.bendH;
    if (v) *v = s.bendV;
}

int KickTool_GetInputDelay() { return s.inputDelay; }
int KickTool_IsBallOverride() { return s.ballOverride; }
float KickTool_GetBendDisplay() { return s.bendDisplay; }
float KickTool_GetTopSpinDisplay() { return s.topSpinDisplay; }
DevMenu *KickTool_GetEditorMenu() { return &s.editorMenu; }
DevMenu *KickTool_GetParametersMenu() { return &s.parametersMenu; }
DevMenu *KickTool_GetDoneMenu() { return &s.doneMenu; }
