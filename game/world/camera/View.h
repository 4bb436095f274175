// The match camera system: 31 named presets built at start-up from the
// camera settings file "ini\View.ini", the named camera targets the match
// feeds every frame, the registry of behaviour kinds the presets' slots
// hold, the choice of the preset (or the debug fly or cutscene camera) that
// renders, aspect, zoom and rotation.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct CameraRecord;
struct CameraView;
struct CameraPreset;
struct IniDocument;

constexpr int VIEW_TARGETS = 16;
constexpr int VIEW_KINDS = 16;
constexpr int VIEW_PRESET_TABLE = 32; // slots 0..30 hold presets, 31 stays empty
constexpr int VIEW_PRESET_COUNT = 31;
constexpr int VIEW_BALL_BOXES = 128;

// A named camera target: a position and an orientation (x, y, z rotation
// angles in the order of MathFunctions_MatrixRotationZXY). A free entry has
// an empty name.
struct CameraTarget {
    Vector4 data[2];
    char name[32];
};

typedef void (*CameraBehaviourOp)(CameraPreset *preset, int slot);
typedef int (*CameraRegisterOp)(CameraPreset *preset, int slot);

// A behaviour kind: what a slot holding it does. Absent operations are skipped.
struct CameraBehaviourKind {
    CameraBehaviourOp update;
    CameraBehaviourOp debugDraw;
    CameraRegisterOp registerParameters;
    char name[32];
};

// What the camera system asks of the game above it. Absent: the game state
// reads 0 (front end).
struct ViewHooks {
    int (*gameState)(); // 0 front end, 1 front end over a match, 2 match running, ...
};
void View_SetHooks(const ViewHooks *hooks);

// ---- start-up and shutdown (in this order) ------------------------------------
// Clears the widescreen flag.
void View_PreInit();
// Loads the settings document, empties the registries and presets,
// registers the built-in kinds and the debug fly camera.
void View_Init();
// Registers the game's kind and targets and creates presets 0..30 from the
// settings document.
void View_BuildPresets();
// Frees the settings document.
void View_ReleaseIni();
// Frees every preset and runs the camera system's own shutdown list.
void View_DeInit();
int View_IsInitialised();

// The settings document, loaded again from "ini\View.ini" when it was
// released (an absent or unreadable file gives an empty document); null only
// when the arena is full.
IniDocument *View_GetIniDocument();

// ---- per match -------------------------------------------------------------------
void View_ResetSideOffset();
// 0 selects preset 29, 1 preset 14; other values do nothing.
void View_SetMatchCameraStyle(int style);
// Projection factors (1, 1.777 or 1.333) on every preset and the debug
// view, the debug view's field of view, then an update.
void View_SetAspect(int widescreen);
int View_IsWidescreen();
void View_SetWidescreen(int flag);

// Targets by name (-1 when none); the index is kept by the caller.
int View_FindTarget(const char *name);
// Copies the two vectors into the target; returns index. Out of range does nothing.
int View_SetTarget(int index, const Vector4 data[2]);
void View_GetTarget(int index, Vector4 out[2]);
// Addresses of a target's data and name; null out of range.
Vector4 *View_GetTargetData(int index);
const char *View_GetTargetName(int index);
// First free entry receives the record; -1 when all 16 are used.
int View_AddTarget(const CameraTarget *target);
// The next named entry after index (wrapping); -1 when none.
int View_NextTarget(int index);

// The diagnostics ring of ball boxes (128, oldest overwritten).
void View_RecordBallBox(const Vector4 *min, const Vector4 *max);
// Box i as {min.x, min.y, min.z, 1, max.x, max.y, max.z, 1}; the write index.
const Vector4 *View_GetBallBox(int index);
int View_GetBallBoxIndex();

// Frame times: once per running match frame.
void View_UpdateFrameTime();
int64_t View_GetFrameTime();

// Runs the current preset's behaviours (or the fly camera's) for this frame.
void View_Update();
void View_SetCutsceneCameraActive(int flag);
int View_IsCutsceneCameraActive();
// Makes the rendering camera current.
void View_Select();
// The engine camera of the active view (fly, cutscene or current preset);
// null before the presets exist.
CameraRecord *View_GetCamera();
// The active view record.
CameraView *View_GetView();

// ---- preset choice ---------------------------------------------------------------
// Unless locked: current = index, then rotation 0, zoom 1, signs +1. A cut
// is marked whenever index differs from the preset current on entry.
// Returns that index. Out-of-range indices are refused (nothing changes).
int View_SetCamera(int index);
void View_GetCameraIndex(int *out);
void View_GetCurrentPreset(CameraPreset **out);
CameraPreset *View_GetPreset(int index);
// The table's name of preset index ("" outside 0..30).
void View_GetPresetName(int index, const char **out);
void View_SelectNextPreset();
void View_SelectPreviousPreset();
void View_SelectPresetByRecord(const CameraPreset *preset);
void View_Lock();
void View_Unlock();
int View_IsLocked();
void View_MarkCut();
int View_IsCut();
void View_ClearCut();
void View_SetZoom(float factor);
float View_GetZoom();
void View_SetRotation(float angle);
float View_GetRotation();
void View_SetAxisSigns(int flipX, int flipZ, int flip3, int flip4);
// sX and sZ: +1 or -1.
float View_GetSignX();
float View_GetSignZ();
int View_IsMatchCamera();

// ---- registries and presets ------------------------------------------------------
// 1, or 0 when all 16 entries are used.
int View_AddBehaviourKind(const CameraBehaviourKind *kind);
int View_FindBehaviourKind(const char *name);
const CameraBehaviourKind *View_GetBehaviourKind(int index);
const char *View_GetBehaviourKindName(int index);
int View_NextBehaviourKind(int index);
int View_PreviousBehaviourKind(int index);
void View_CreatePreset(int index, const char *name);
void View_CreatePresetFromIni(int index, const char *name);
void View_FreePresets();
void View_ResetPresets();

// The debug fly camera: a free camera a developer steers with the keyboard
// and one controller port, enabled by the developer setting "DebugFlyView"
// of section "Fly". While it is on it renders in place of the current
// preset. Also the camera-editor hooks, which do nothing in this game.
struct MatchPadRecord;

// The 32-byte state block: position, then pitch, yaw, a third angle and a
// fourth word (both 0).
struct DebugFlyState {
    Vector4 position;
    Vector4 angles;
};

// Start-up steps of the camera system: the debug view is created (and
// destroyed at its shutdown); the setting is read and the "Fly" target
// registered when it is on.
void View_CreateDebugView();
void View_FreeDebugCamera();
void View_SetUpDebugFly();

void View_StartDebugFly();
void View_StopDebugFly();
int View_IsDebugFlyOn();
CameraView *View_GetDebugView();
int View_DebugFlyHasPad();
void View_SetDebugFlyHasPad(int flag);
void View_SetDebugFlyPosition(const Vector4 *position);
void View_SetDebugFlyState(const DebugFlyState *state);
const DebugFlyState *View_GetDebugFlyState();
// Change callback of the "Toggle FreeCam" debug switch.
void View_OnToggleFreeCam();
// Once per frame while the fly camera is on, before View_Update.
void View_SteerDebugFly(const MatchPadRecord records[4]);
void View_UpdateDebugFly();

// Camera-editor hooks: nothing in this game; the match keeps the pads.
void View_EditorUpdate();
void View_EditorFlush();
void View_EditorHandlePads(const MatchPadRecord records[4]);
int View_EditorOwnsPadA();
int View_EditorOwnsPadB();
