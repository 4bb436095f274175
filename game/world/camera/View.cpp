/*
 * Keeps the camera system in one file-wide record with tables of presets, named targets and
 * behaviour kinds, and decides which camera renders. Target vectors are written by index;
 * View_Update then runs the current preset or the debug fly camera, and View_Select makes the
 * matching engine camera current. View_Init has to run before View_BuildPresets, because it clears
 * the tables and loads the settings document. Shutdown work is pushed on a destruct stack as parts
 * start up, and View_DeInit runs it. The fly camera at the end keeps a record of its own and
 * passes its placement through the target named "Fly".
 */
#include "game/world/camera/View.h"

#include "game/common/DataReport.h"
#include "Core/file/INIFile.h"
#include "Core/input/Keyboard.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "game/characters/Man.h"
#include "game/common/FileTable.h"
#include "game/common/Ini.h"
#include "game/common/Tweak.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchHost.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/world/camera/CameraBehaviour.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"

#include <cmath>
#include <cstring>

namespace {

// The position in this table is the preset number, and the same string finds the preset's entry in
// the settings file. Reordering changes what fixed numbers such as 14 ("Blimp Up Down") and 29
// ("Turfo Classic") select, and a respelled name no longer matches its entry.
const char *const kPresetNames[VIEW_PRESET_COUNT] = {
    "Default Near", "Default Medium", "Default Far", "Goal Action Zoom", "Goal Action Near",
    "Goal Action Medium", "Goal Action Far", "End View Near", "End View Medium", "End View Far",
    "In Goal Net", "Halfway Line Facing Goal", "Ball Tracking Sideline", "Ball Tracking Overhead",
    "Blimp Up Down", "Blimp Left Right", "Player Focused Cam", "Behind Ball Tracking Goal", "Behind Goal Hi",
    "Behind Goal Lo", "Penalty Area", "Set Piece Cam", "Ball Cam", "Thowin Cam", "Corner Cam", "Penalty Cam",
    "Static Training Camera", "Static Training Camera Dampened", "Stadium Cam", "Turfo Classic", "Turfo New",
};

// Registered after "None" and, when the fly setting is on, after "Fly", so their indices shift
// with that setting. Look them up with View_FindTarget instead of assuming a number.
const char *const kGameTargets[] = {"Ball", "Ball Focal Point", "Player", "Ball Pos Pla",
                                    "Replay Camera", "Training Camera", "Training Focal Point"};

struct State {
    int initialised;
    DestructStack *stack;
    int current;
    // While set, the functions that choose a preset leave current alone; View_Init and
    // View_ResetPresets clear it.
    int locked;
    int widescreen;
    int cutsceneCamera;
    int cut;
    float signX, signZ;
    int flip3, flip4;
    IniDocument doc;
    // Set after each load attempt, even when the file was absent, so View_GetIniDocument does not
    // try the file again on every call.
    int loaded;
    int built;
    Vector4 boxes[VIEW_BALL_BOXES][2];
    // The entry the next ball box goes into, which is also the oldest one once the ring has
    // filled.
    int boxIndex;
    int64_t frameNow, framePrevious, frameElapsed;
    CameraTarget targets[VIEW_TARGETS];
    CameraBehaviourKind kinds[VIEW_KINDS];
    // Owned here; an empty slot is null.
    CameraPreset *presets[VIEW_PRESET_TABLE];
    ViewHooks hooks;
};

// The values are positional, so a field added to State needs its value at the same place here. The
// ones that are not zero are cut = 1, both signs = 1 and frameElapsed = 20.
State s = {0, nullptr, 0, 0, 0, 0, 1, 1.0f, 1.0f, 0, 0, {}, 0, 0, {}, 0, 0, 0, 20, {}, {}, {}, {}};

// Keeps at most 31 characters and always terminates; a null source gives the empty name, which the
// registries read as a free entry.
void CopyName(char (&dst)[32], const char *src)
{
    size_t n = 0;
    if (src)
        while (n < sizeof dst - 1 && src[n]) n++;
    // With a null source n is 0, so memcpy is never handed the null pointer.
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}

bool ValidTarget(int index) { return index >= 0 && index < VIEW_TARGETS; }

int GameState() { return s.hooks.gameState ? s.hooks.gameState() : 0; }

// Null until the chosen slot has been filled, so callers that touch the preset's fields have to
// test the result.
CameraPreset *Current() { return s.current >= 0 && s.current < VIEW_PRESET_TABLE ? s.presets[s.current] : nullptr; }

// The target starts with both vectors zero. When the table is full the name is dropped without a
// report.
void AddNamedTarget(const char *name)
{
    CameraTarget t = {};
    CopyName(t.name, name);
    View_AddTarget(&t);
}

void FreeDocument()
{
    // A non-null bucket table marks a live document. Clearing the record afterwards lets
    // View_ReleaseIni and the shutdown callback both come here without freeing it twice.
    if (s.doc.buckets) INIFile_Free(&s.doc);
    memset(&s.doc, 0, sizeof s.doc);
    s.loaded = 0;
}

// The whole file parsed into the document; an absent or broken file leaves
// it empty so every read fails cleanly.
void LoadDocument()
{
    FreeDocument();
    uint32_t size = 0;
    void *text = FileTable_Exists(FILEID_VIEW_INI) ? FileTable_LoadFile(FILEID_VIEW_INI, &size) : nullptr;
    if (text) {
        if (!INIFile_Load(&s.doc, (const char *)text, size, 0))
            DataReport_File("View", FileTable_GetName(FILEID_VIEW_INI), "refused: not settings text; the cameras take their defaults");
        Heap_Free(text);
    } else if (FileTable_Exists(FILEID_VIEW_INI)) {
        DataReport_File("View", FileTable_GetName(FILEID_VIEW_INI), "refused: empty; the cameras take their defaults");
    }
    // Reached with no buckets after an absent, empty or refused file; the empty document gives
    // later reads something to search.
    if (!s.doc.buckets) INIFile_Create(&s.doc, 0);
    s.loaded = 1;
}

// These two have the plain signature the destruct stack calls at shutdown.
void ForgetIniLoaded() { FreeDocument(); }
void ForgetPresetsBuilt() { s.built = 0; }

// "None" is added straight after the clearing, so it is entry 0 in both tables. Anything
// registered before this call is lost.
void ResetRegistries()
{
    memset(s.kinds, 0, sizeof s.kinds);
    memset(s.targets, 0, sizeof s.targets);
    CameraBehaviourKind none = {};
    CopyName(none.name, "None");
    View_AddBehaviourKind(&none);
    AddNamedTarget("None");
}

void Push(DestructCallback callback)
{
    // Without a stack the callback is dropped, and View_DeInit undoes the same work directly
    // instead.
    if (s.stack) Destruct_Push(s.stack, callback);
}

// Needs the registries already reset, since the built-in kinds and the "Fly" target are added to
// them here.
void InitDebugCamera()
{
    Push(View_FreeDebugCamera);
    View_CreateDebugView();
    CameraBehaviour_RegisterBuiltin();
    View_SetUpDebugFly();
    s.boxIndex = 0;
    s.cut = 1;
}

} // namespace

void View_SetHooks(const ViewHooks *hooks)
{
    // The hooks are copied, so the caller's record need not outlive the call; null removes them
    // all.
    if (hooks) s.hooks = *hooks;
    else s.hooks = ViewHooks{};
}

// ---- start-up and shutdown ----------------------------------------------------

void View_PreInit() { s.widescreen = 0; }

void View_Init()
{
    s.stack = Destruct_CreateStack();
    s.cutsceneCamera = 0;
    s.initialised = 1;
    // Drops the pointers without freeing them, so presets from an earlier run must already have
    // gone through View_DeInit. The View_FreePresets call below then finds only null slots.
    memset(s.presets, 0, sizeof s.presets);
    Push(ForgetIniLoaded);
    LoadDocument();
    ResetRegistries();
    View_FreePresets();
    s.current = 0;
    s.locked = 0;
    s.signX = s.signZ = 1.0f;
    CameraBehaviour_ResetState();
    InitDebugCamera();
    s.frameNow = s.framePrevious = 0;
    // Gives readers a 20 ms frame until View_UpdateFrameTime has measured one.
    s.frameElapsed = 20;
}

void View_BuildPresets()
{
    Push(ForgetPresetsBuilt);
    CameraBehaviour_ResetDrift();
    s.built = 1;
    // Kinds and targets go in before the presets are created, so that a lookup by name made while
    // a preset loads can find them.
    CameraBehaviour_RegisterGame();
    for (const char *name : kGameTargets) AddNamedTarget(name);
    for (int i = 0; i < VIEW_PRESET_COUNT; i++) View_CreatePresetFromIni(i, kPresetNames[i]);
    // A file that reads as settings but holds none of the presets is not
    // the camera file.
    int found = 0;
    // One preset with a "Behaviour0Name" entry is enough to accept the file; the report is made
    // only when all 31 lookups fail.
    const char *text = nullptr;
    for (const char *name : kPresetNames)
        if (s.doc.buckets && INIFile_GetString(&s.doc, &text, name, "Behaviour0Name")) found++;
    if (!found && FileTable_Exists(FILEID_VIEW_INI))
        DataReport_File("View", FileTable_GetName(FILEID_VIEW_INI), "holds none of the camera presets; the cameras take their defaults");
}

void View_ReleaseIni() { FreeDocument(); }

void View_DeInit()
{
    // Presets go first, while the settings document and the debug view still exist.
    View_FreePresets();
    if (s.stack) {
        Destruct_Run(s.stack);
        Destruct_ReleaseStack(s.stack);
        s.stack = nullptr;
    } else {
        // No sub-stack could be had at start-up: undo its entries directly.
        View_FreeDebugCamera();
        // A second call also takes this branch, because the stack pointer is null by then, and
        // finds the document already cleared.
        FreeDocument();
        s.built = 0;
    }
    s.initialised = 0;
}

int View_IsInitialised() { return s.initialised; }

// The result points into the shared record, so its contents go away when View_ReleaseIni runs. A
// later call through this function loads them again.
IniDocument *View_GetIniDocument()
{
    if (!s.loaded) LoadDocument();
    return s.doc.buckets ? &s.doc : nullptr;
}

// ---- per match ---------------------------------------------------------------------

void View_ResetSideOffset() { CameraBehaviour_GetState()->drift = 0.0f; }

void View_SetMatchCameraStyle(int style)
{
    if (style == 0) View_SetCamera(29);
    else if (style == 1) View_SetCamera(14);
}

void View_SetAspect(int widescreen)
{
    // The flag has to be set before the CameraView_SetFov call below, which widens the angle by
    // it: 0.7 stays 0.7 in 4:3 but is stored as about 0.906 in widescreen.
    View_SetWidescreen(widescreen);
    const float aspect = widescreen ? 1.777f : 1.333f;
    for (CameraPreset *p : s.presets)
        if (p && p->view) CameraView_SetProjectionFactors(p->view, 1.0f, aspect);
    if (CameraView *debug = View_GetDebugView()) {
        CameraView_SetFov(debug, 0.7f);
        CameraView_SetProjectionFactors(debug, 1.0f, aspect);
    }
    View_Update();
}

int View_IsWidescreen() { return s.widescreen; }
void View_SetWidescreen(int flag) { s.widescreen = flag; }

// The match is exact, including case. A result of -1 can go straight to View_SetTarget, which
// ignores it, or to View_GetTarget, which then gives zero vectors.
int View_FindTarget(const char *name)
{
    if (!name) return -1;
    for (int i = 0; i < VIEW_TARGETS; i++)
        if (s.targets[i].name[0] && strcmp(s.targets[i].name, name) == 0) return i;
    return -1;
}

int View_SetTarget(int index, const Vector4 data[2])
{
    if (ValidTarget(index) && data) {
        s.targets[index].data[0] = data[0];
        s.targets[index].data[1] = data[1];
    }
    return index;
}

void View_GetTarget(int index, Vector4 out[2])
{
    if (!ValidTarget(index)) {
        out[0] = out[1] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    out[0] = s.targets[index].data[0];
    out[1] = s.targets[index].data[1];
}

Vector4 *View_GetTargetData(int index) { return ValidTarget(index) ? s.targets[index].data : nullptr; }
const char *View_GetTargetName(int index) { return ValidTarget(index) ? s.targets[index].name : nullptr; }

// Names are not checked for duplicates; View_FindTarget returns the lowest entry, so a later one
// of the same name is reachable only by index.
int View_AddTarget(const CameraTarget *target)
{
    for (int i = 0; i < VIEW_TARGETS; i++) {
        if (s.targets[i].name[0]) continue;
        s.targets[i].data[0] = target->data[0];
        s.targets[i].data[1] = target->data[1];
        CopyName(s.targets[i].name, target->name);
        // An unnamed record would leave the entry looking free.
        if (!s.targets[i].name[0]) CopyName(s.targets[i].name, "?");
        return i;
    }
    return -1;
}

int View_NextTarget(int index)
{
    int i = index;
    for (int step = 0; step < VIEW_TARGETS; step++) {
        // The mask wraps only because VIEW_TARGETS is a power of two: 15 becomes 16 & 15 = 0, and
        // -1 starts at 0. Sixteen steps bring the search back to the starting entry, so a lone
        // target returns itself.
        i = (i + 1) & (VIEW_TARGETS - 1);
        if (i < 0) i = 0;
        if (s.targets[i].name[0]) return i;
    }
    return -1;
}

// The two points may be any opposite corners; each axis is sorted on its own. Corners (3, 0, 1)
// and (1, 2, 5) are stored as minimum (1, 0, 1) and maximum (3, 2, 5).
void View_RecordBallBox(const Vector4 *a, const Vector4 *b)
{
    Vector4 *box = s.boxes[s.boxIndex];
    box[0] = Vector4{a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y, a->z < b->z ? a->z : b->z, 1.0f};
    box[1] = Vector4{a->x > b->x ? a->x : b->x, a->y > b->y ? a->y : b->y, a->z > b->z ? a->z : b->z, 1.0f};
    s.boxIndex = s.boxIndex == VIEW_BALL_BOXES - 1 ? 0 : s.boxIndex + 1;
}

const Vector4 *View_GetBallBox(int index)
{
    return index >= 0 && index < VIEW_BALL_BOXES ? s.boxes[index] : nullptr;
}

int View_GetBallBoxIndex() { return s.boxIndex; }

// Measures the time between two calls, so it belongs at one place in the frame; a second call
// within the same tick would leave 0.
void View_UpdateFrameTime()
{
    s.framePrevious = s.frameNow;
    s.frameNow = (int64_t)MatchClock_GetTickMs();
    s.frameElapsed = s.frameNow - s.framePrevious;
}

int64_t View_GetFrameTime() { return s.frameElapsed; }

void View_Update()
{
    // The behaviours turn their offsets through the maths library; a match
    // built without it (tools, tests of the engine bottom) keeps its cameras still.
    if (!MathFunctions_IsInitialised()) return;
    if (View_IsDebugFlyOn()) {
        View_UpdateDebugFly();
        // The preset keeps running underneath the fly camera, so its view is up to date when
        // View_StopDebugFly applies it.
        CameraPreset_Update(Current());
        return;
    }
    // A playing cutscene owns the camera unless a presentation step runs or
    // the front end is over the match.
    if (Cutscene_IsArchiveLoaded() && (Cutscene_IsPlaying() || Cutscene_IsLoading()) && !Presentation_IsStepRunning() &&
        GameState() != 1)
        return;
    CameraPreset_Update(Current());
}

void View_SetCutsceneCameraActive(int flag) { s.cutsceneCamera = flag; }
int View_IsCutsceneCameraActive() { return s.cutsceneCamera; }

// The order is fly camera, then cutscene, then preset. View_GetCamera follows the same order, and
// a change to one needs the same change in the other.
void View_Select()
{
    if (View_IsDebugFlyOn()) {
        CameraView_Select(View_GetDebugView());
    } else if (s.cutsceneCamera && !Presentation_IsStepRunning() && Cutscene_GetCamera()) {
        Cutscene_ApplyCamera();
    } else {
        CameraPreset_Select(Current());
    }
}

CameraRecord *View_GetCamera()
{
    if (View_IsDebugFlyOn() && View_GetDebugView()) return CameraView_GetCamera(View_GetDebugView());
    // A running presentation step takes the picture back from the cutscene; a cutscene without a
    // camera falls through to the preset.
    if (s.cutsceneCamera && !Presentation_IsStepRunning())
        if (CameraRecord *c = Cutscene_GetCamera()) return c;
    return CameraView_GetCamera(CameraPreset_GetView(Current()));
}

CameraView *View_GetView()
{
    if (View_IsDebugFlyOn() && View_GetDebugView()) return View_GetDebugView();
    if (s.cutsceneCamera)
        if (CameraView *v = Cutscene_GetView()) return v;
    return CameraPreset_GetView(Current());
}

// ---- preset choice ---------------------------------------------------------------

int View_SetCamera(int index)
{
    const int previous = s.current;
    if (index < 0 || index >= VIEW_PRESET_TABLE) return previous;
    if (!s.locked) {
        // Must come before the resets, because rotation and zoom are stored in whichever preset is
        // current. Done later, they would reset the preset being left.
        s.current = index;
        View_SetRotation(0.0f);
        View_SetZoom(1.0f);
        View_SetAxisSigns(0, 0, 0, 0);
    }
    if (index != previous) View_MarkCut();
    return previous;
}

void View_GetCameraIndex(int *out) { *out = s.current; }
void View_GetCurrentPreset(CameraPreset **out) { *out = Current(); }
CameraPreset *View_GetPreset(int index) { return index >= 0 && index < VIEW_PRESET_TABLE ? s.presets[index] : nullptr; }

void View_GetPresetName(int index, const char **out)
{
    *out = index >= 0 && index < VIEW_PRESET_COUNT ? kPresetNames[index] : "";
}

// Empty slots are stepped over: from 30 the search passes an empty 31 and lands on 0. Unlike
// View_SetCamera it keeps the preset's rotation and zoom and marks no cut. With no presets at all
// current stays as it is.
void View_SelectNextPreset()
{
    if (s.locked) return;
    int i = s.current;
    for (int step = 0; step < VIEW_PRESET_TABLE; step++) {
        i = i >= VIEW_PRESET_TABLE - 1 ? 0 : i + 1;
        if (s.presets[i]) {
            s.current = i;
            return;
        }
    }
}

void View_SelectPreviousPreset()
{
    if (s.locked) return;
    int i = s.current;
    for (int step = 0; step < VIEW_PRESET_TABLE; step++) {
        // Wraps from 0 to 31, so an empty last slot leads on to preset 30.
        i = i <= 0 ? VIEW_PRESET_TABLE - 1 : i - 1;
        if (s.presets[i]) {
            s.current = i;
            return;
        }
    }
}

// Finds the preset by address, not by name; a record that is not in the table changes nothing.
void View_SelectPresetByRecord(const CameraPreset *preset)
{
    if (s.locked || !preset) return;
    int found = -1;
    for (int i = 0; i < VIEW_PRESET_TABLE; i++)
        if (s.presets[i] == preset) found = i;
    if (found < 0) return;
    if (found != s.current) View_MarkCut();
    s.current = found;
}

void View_Lock() { s.locked = 1; }
void View_Unlock() { s.locked = 0; }
int View_IsLocked() { return s.locked; }
void View_MarkCut() { s.cut = 1; }
int View_IsCut() { return s.cut; }
void View_ClearCut() { s.cut = 0; }

// The factor lives in the preset, so each one keeps its own until View_SetCamera selects it and
// puts it back to 1.
void View_SetZoom(float factor)
{
    if (CameraPreset *p = Current()) p->zoom = factor;
}

float View_GetZoom()
{
    const CameraPreset *p = Current();
    return p ? p->zoom : 1.0f;
}

void View_SetRotation(float angle)
{
    CameraPreset *p = Current();
    if (!p) return;
    // Compared before the old angle is overwritten. Going from 0.5 to 0.2 gives 1, while setting
    // the same angle again gives 0.
    p->rotationDecreasing = angle < p->rotation ? 1 : 0;
    p->rotation = angle;
}

float View_GetRotation()
{
    const CameraPreset *p = Current();
    return p ? p->rotation : 0.0f;
}

// Any non-zero flip gives -1 for its axis, so passing four zeros restores both signs to +1.
void View_SetAxisSigns(int flipX, int flipZ, int flip3, int flip4)
{
    s.signX = flipX ? -1.0f : 1.0f;
    s.signZ = flipZ ? -1.0f : 1.0f;
    s.flip3 = flip3;
    s.flip4 = flip4;
}

float View_GetSignX() { return s.signX; }
float View_GetSignZ() { return s.signZ; }

// True for the first ten presets, "Default Near" to "End View Far", and for the two "Turfo" ones.
int View_IsMatchCamera() { return (s.current >= 0 && s.current <= 9) || s.current == 29 || s.current == 30 ? 1 : 0; }

// ---- registries and presets ------------------------------------------------------

int View_AddBehaviourKind(const CameraBehaviourKind *kind)
{
    for (CameraBehaviourKind &k : s.kinds) {
        if (k.name[0]) continue;
        k = *kind;
        // The name is copied again after the whole record so that it is sure to end in a
        // terminator. An empty one becomes "?", as otherwise the entry would still count as free.
        CopyName(k.name, kind->name);
        if (!k.name[0]) CopyName(k.name, "?");
        return 1;
    }
    return 0;
}

int View_FindBehaviourKind(const char *name)
{
    if (!name) return -1;
    for (int i = 0; i < VIEW_KINDS; i++)
        if (s.kinds[i].name[0] && strcmp(s.kinds[i].name, name) == 0) return i;
    return -1;
}

const CameraBehaviourKind *View_GetBehaviourKind(int index)
{
    return index >= 0 && index < VIEW_KINDS && s.kinds[index].name[0] ? &s.kinds[index] : nullptr;
}

const char *View_GetBehaviourKindName(int index)
{
    const CameraBehaviourKind *k = View_GetBehaviourKind(index);
    return k ? k->name : nullptr;
}

int View_NextBehaviourKind(int index)
{
    // Every negative index becomes -1, so the search starts at entry 0.
    int i = index < 0 ? -1 : index;
    for (int step = 0; step < VIEW_KINDS; step++) {
        i = (i + 1) % VIEW_KINDS;
        if (s.kinds[i].name[0]) return i;
    }
    return -1;
}

int View_PreviousBehaviourKind(int index)
{
    int i = index < 0 || index >= VIEW_KINDS ? 0 : index;
    for (int step = 0; step < VIEW_KINDS; step++) {
        // Adding VIEW_KINDS - 1 steps back without a negative remainder: from 0 it gives 15 % 16 =
        // 15.
        i = (i + VIEW_KINDS - 1) % VIEW_KINDS;
        if (s.kinds[i].name[0]) return i;
    }
    return -1;
}

// A preset already in the slot is freed first, so pointers to it that callers kept are no longer
// valid. If creation fails the slot is left null.
void View_CreatePreset(int index, const char *name)
{
    if (index < 0 || index >= VIEW_PRESET_TABLE) return;
    if (s.presets[index]) CameraPreset_Free(s.presets[index]);
    s.presets[index] = CameraPreset_Create();
    if (s.presets[index]) CameraPreset_SetName(s.presets[index], name);
}

void View_CreatePresetFromIni(int index, const char *name)
{
    View_CreatePreset(index, name);
    if (CameraPreset *p = View_GetPreset(index)) CameraPreset_LoadFromIni(p, name);
}

void View_FreePresets()
{
    // Taken by reference so that the null is written into the table itself.
    for (CameraPreset *&p : s.presets) {
        if (p) CameraPreset_Free(p);
        p = nullptr;
    }
}

void View_ResetPresets()
{
    View_FreePresets();
    s.locked = 0;
    s.current = 0;
}

// ---- the debug fly camera

namespace {

// DirectInput key codes.
constexpr int32_t kKeyI = 0x17, kKeyJ = 0x24, kKeyK = 0x25, kKeyL = 0x26;
constexpr int32_t kKeyUp = 0xC8, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyDown = 0xD0;
// Action slots of the fly camera's port.
constexpr int kSlotPadToggle = 10, kSlotLevel = 11, kSlotFreeze = 12, kSlotVertical = 13, kSlotSwapIdentities = 14;
// Radians per call; a key held for about 157 calls turns the camera a quarter circle.
constexpr float kTurnStep = 0.01f;
constexpr float kMoveSpeed = 20000.0f;
constexpr float kMoveScale = 4e-14f; // 20000^3 x 4e-14 = 0.32 m a frame
constexpr float kHalfPi = 1.5707964f;

struct DebugFly {
    // The developer setting, read once at set-up; the field named on tells whether the camera is
    // flying now.
    int enabled;
    // Stays -1 when the setting is off or the table was full, and View_SetTarget then ignores the
    // writes.
    int target;
    DebugFlyState fly;
    int on;
    int hasPad;
    // Stops the keyboard turning and moving while the camera goes on rendering.
    int frozen;
    CameraView *view;
};

DebugFly s_fly = {0, -1, {}, 0, 0, 0, nullptr};

// The second vector is a viewing direction, since View_UpdateDebugFly hands it to
// CameraView_SetDirection.
void WriteTarget(const Vector4 &direction)
{
    const Vector4 data[2] = {s_fly.fly.position, direction};
    View_SetTarget(s_fly.target, data);
}

// Pitch and yaw come from the caller, so the side vector can use another yaw; the third angle
// comes from the fly state.
Vector4 Turned(const Vector4 &v, float pitch, float yaw)
{
    Matrix r;
    Vector4 angles{pitch, yaw, s_fly.fly.angles.z, s_fly.fly.angles.w};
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

// The models and textures are copied as pointers, not duplicated, so the result is only a
// temporary holder while identities move between men.
Identity Take(const Man *m)
{
    Identity id;
    // Copies the full 32 bytes whatever the name's length, so the man's name field must be at
    // least that large.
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

// Each man of the group takes the identity of the next; the last takes the first's_fly.
void RotateGroup(int side)
{
    Man *first = nullptr;
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (InGroup(m, side)) {
            first = m;
            break;
        }
    if (!first) return;
    // Saved before the loop overwrites the first man. Men A, B, C end up as B, C, A; a group of
    // one gets its own identity back.
    const Identity firstId = Take(first);
    Man *m = first;
    for (;;) {
        Man *next = m->next;
        while (next && !InGroup(next, side)) next = next->next;
        if (!next) break;
        // The next man is read before his own turn to be overwritten, so the walk has to go
        // forwards through the list.
        Give(m, Take(next));
        m = next;
    }
    Give(m, firstId);
}

bool Pressed(const MatchPadRecord &rec, int slot) { return rec.pressed[slot] != 0; }

} // namespace

// Keeps an existing view, so a repeated call does not create a second engine camera.
void View_CreateDebugView()
{
    if (!s_fly.view) s_fly.view = CameraView_Create();
}

void View_FreeDebugCamera()
{
    CameraView_Destroy(s_fly.view);
    s_fly.view = nullptr;
    // The flag must not outlive the view, because View_Select passes the debug view on whenever
    // the camera is on.
    s_fly.on = 0;
    s_fly.hasPad = 0;
    s_fly.frozen = 0;
}

void View_SetUpDebugFly()
{
    int32_t enabled = 0;
    Ini_GetIntDefault(&enabled, "DebugFlyView", "Fly", 0);
    s_fly.enabled = enabled;
    s_fly.target = -1;
    if (enabled) {
        CameraTarget t = {};
        // The record was zeroed, so the byte strncpy leaves untouched is the terminator.
        strncpy(t.name, "Fly", sizeof t.name - 1);
        s_fly.target = View_AddTarget(&t);
        memset(&s_fly.fly, 0, sizeof s_fly.fly);
        WriteTarget(s_fly.fly.angles);
    }
    s_fly.on = 0;
}

void View_StartDebugFly()
{
    if (!s_fly.enabled) return;
    s_fly.on = 1;
    s_fly.hasPad = 1;
    // Five units up and five back along z; with zero angles the view runs along +z, over the
    // origin.
    s_fly.fly.position = Vector4{0.0f, 5.0f, -5.0f, 1.0f};
    s_fly.fly.angles = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

void View_StopDebugFly()
{
    if (!s_fly.enabled) return;
    s_fly.on = 0;
    s_fly.hasPad = 0;
    s_fly.frozen = 0;
    CameraPreset *p = nullptr;
    View_GetCurrentPreset(&p);
    // Applied at once, so the engine camera and the viewport take the preset's placement again
    // without waiting for the next update.
    if (CameraView *v = CameraPreset_GetView(p)) CameraView_Apply(v);
}

int View_IsDebugFlyOn() { return s_fly.on; }
CameraView *View_GetDebugView() { return s_fly.view; }
int View_DebugFlyHasPad() { return s_fly.hasPad; }
void View_SetDebugFlyHasPad(int flag) { s_fly.hasPad = flag; }
// Changes only the fly state; the "Fly" target, and so the picture, follows at the next
// View_SteerDebugFly.
void View_SetDebugFlyPosition(const Vector4 *position) { s_fly.fly.position = *position; }

void View_SetDebugFlyState(const DebugFlyState *state)
{
    s_fly.fly = *state;
    const Vector4 data[2] = {state->position, state->angles};
    View_SetTarget(s_fly.target, data);
}

const DebugFlyState *View_GetDebugFlyState() { return &s_fly.fly; }

// The switch is compared with the present state, so a repeated callback with the same value does
// not send a flying camera back to its starting place.
void View_OnToggleFreeCam()
{
    if (s_fly.on && g_tweak.toggleFreeCam == 0) View_StopDebugFly();
    else if (!s_fly.on && g_tweak.toggleFreeCam == 1) View_StartDebugFly();
}

void View_SteerDebugFly(const MatchPadRecord records[4])
{
    if (!s_fly.enabled || !s_fly.on || !records) return;
    int32_t port = 0;
    Ini_GetIntDefault(&port, "DebugFlyViewPad", "Fly", 0);
    // A port outside 0..3 would index past the four records, so it falls back to the first.
    if (port < 0 || port > 3) port = 0;
    const MatchPadRecord &rec = records[port];

    if (!s_fly.frozen) {
        if (Keyboard_IsKeyDown(kKeyRight)) s_fly.fly.angles.y += kTurnStep;
        if (Keyboard_IsKeyDown(kKeyLeft)) s_fly.fly.angles.y -= kTurnStep;
        // Holding this slot keeps the pitch at zero and overrides the up and down keys.
        if (rec.held[kSlotLevel]) {
            s_fly.fly.angles.x = 0.0f;
        } else {
            if (Keyboard_IsKeyDown(kKeyUp)) s_fly.fly.angles.x -= kTurnStep;
            if (Keyboard_IsKeyDown(kKeyDown)) s_fly.fly.angles.x += kTurnStep;
        }
    }
    const Vector4 forward = Turned(Vector4{0.01f, 0.0f, 1.0f, 1.0f}, s_fly.fly.angles.x, s_fly.fly.angles.y);
    // The same pitch with the yaw a quarter turn further on gives the sideways direction; only its
    // x and z are used for moving.
    const Vector4 side = Turned(Vector4{0.0f, 0.0f, 1.0f, 1.0f}, s_fly.fly.angles.x, s_fly.fly.angles.y + kHalfPi);

    if (Pressed(rec, kSlotPadToggle)) s_fly.hasPad = !s_fly.hasPad;
    // Toggled between turning and moving: on the frame that freezes the camera it may still turn
    // but no longer moves.
    if (Pressed(rec, kSlotFreeze)) s_fly.frozen = !s_fly.frozen;

    if (!s_fly.frozen) {
        const float s1 = Keyboard_IsKeyDown(kKeyI) ? -kMoveSpeed : Keyboard_IsKeyDown(kKeyK) ? kMoveSpeed : 0.0f;
        const float s2 = Keyboard_IsKeyDown(kKeyL) ? kMoveSpeed : Keyboard_IsKeyDown(kKeyJ) ? -kMoveSpeed : 0.0f;
        const float m1 = s1 * s1 * s1 * kMoveScale, m2 = s2 * s2 * s2 * kMoveScale;
        Vector4 &p = s_fly.fly.position;
        if (rec.held[kSlotVertical]) {
            p.y -= m1;
        } else {
            p.x += side.x * m2 - forward.x * m1;
            p.z += side.z * m2 - forward.z * m1;
            p.y -= forward.y * m1;
        }
    }
    // Written even while frozen, so the target holds the current placement on every steered frame.
    WriteTarget(forward);
    // Acts on the press, not the hold, so each press moves the identities on by one man in both
    // groups.
    if (Pressed(rec, kSlotSwapIdentities)) {
        RotateGroup(0);
        RotateGroup(2);
    }
}

void View_UpdateDebugFly()
{
    if (!s_fly.view) return;
    Vector4 data[2];
    // The placement is read back through the target, so whatever wrote "Fly" last before this call
    // decides the picture. With no such target both vectors are zero.
    View_GetTarget(View_FindTarget("Fly"), data);
    CameraView_SetPosition(s_fly.view, &data[0]);
    CameraView_SetDirection(s_fly.view, &data[1]);
    CameraView_Apply(s_fly.view);
}

void View_EditorUpdate() {}
void View_EditorFlush() {}
void View_EditorHandlePads(const MatchPadRecord *) {}
int View_EditorOwnsPadA() { return 0; }
int View_EditorOwnsPadB() { return 0; }
