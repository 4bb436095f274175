// The kick tool: an editor for single kicks over the match. The developer
// places a target (or the ball), bends the flight, sets the power, watches
// the predicted path of a preview kick, then fires the kick as set or
// cancels. The test beds start it and call its pad and simulation steps.
#pragma once
#include <cstdint>

#include "game/match/BallTypes.h"

struct DevMenu;
struct PadActionRecord;

enum KickToolMode : int16_t { KICKTOOL_TARGET_MOVE = 0, KICKTOOL_BEND_MOVE = 1, KICKTOOL_BALL_MOVE = 2 };

constexpr float KICKTOOL_MOVE_STEP = 0.05f;
constexpr float KICKTOOL_POWER_STEP = 1.0f;
constexpr int32_t KICKTOOL_INPUT_DELAY = 100;
constexpr float KICKTOOL_SIDESPIN_RANGE = 0.02f;
constexpr float KICKTOOL_TOPSPIN_RANGE = 0.1f;
constexpr float KICKTOOL_MIN_TARGET_HEIGHT = 0.01f;

typedef void (*KickToolFinish)(int executed);

// Started, inactive, nothing requested; opens the developer menus unless
// they are open and builds the tool's three menus.
void KickTool_Startup();
// Closes the developer menus when the tool opened them; not started.
void KickTool_Shutdown();
int KickTool_IsStarted();
// Start editing; when done the menu becomes current, or the callback is
// told whether the kick was executed.
void KickTool_StartWithMenu(DevMenu *menu);
void KickTool_StartWithCallback(KickToolFinish callback);
int KickTool_IsActive();
int KickTool_IsFinished();
int KickTool_WasExecuted();

// The editing step (the test beds' pad steps, while active).
void KickTool_PadStep(const PadActionRecord *pad);
// The per-step update: parameters, preview kick and path (while active).
void KickTool_Simulate();
// The help texts and the overlay of aim arrow and bend line.
void KickTool_DrawHelp();
void KickTool_DrawOverlay();

// The menu actions (also reached from the editor menu).
void KickTool_ExecuteKick();
void KickTool_CancelKick();
void KickTool_OverrideParameters();

// The state the editor works on.
KickParams *KickTool_GetKick();
Vector4 *KickTool_GetTarget();
Vector4 *KickTool_GetBallStart();
int KickTool_GetMode();
void KickTool_GetBend(int *h, int *v);
int KickTool_GetInputDelay();
int KickTool_IsBallOverride();
// "Bend" and "TopSpin" of the parameters menu.
float KickTool_GetBendDisplay();
float KickTool_GetTopSpinDisplay();
// Recomputes the kick from the target (power, direction, elevation).
void KickTool_RecomputeFromTarget();
// The target from the kick and the bend values from the spins.
void KickTool_ParametersToTarget();
DevMenu *KickTool_GetEditorMenu();
DevMenu *KickTool_GetParametersMenu();
DevMenu *KickTool_GetDoneMenu();
