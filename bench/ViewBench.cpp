// The camera update of a match frame: a preset with all sixteen slots
// filled, 22 drawn men standing round the camera (each one tested for
// clearance), set against the same update looking every parameter and
// model up by name again each frame.
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "game/characters/Man.h"
#include "game/world/environment/BallModel.h"
#include "game/world/camera/CameraBehaviour.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/View.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

bool Start()
{
    static bool started = false, ok = false;
    if (started) return ok;
    started = true;
    if (!BenchEngine_StartMath(8u << 20, 1)) return false;
    // No camera file: the presets are filled here.
    File_SetDataFolder("/nonexistent-camera-bench");
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    INIFile_Init(nullptr);
    CameraParams cp;
    Camera_GetDefaults(&cp);
    cp.count = 48;
    Camera_Init(&cp);
    View_Init();
    View_BuildPresets();

    CameraPreset *p = View_GetPreset(0);
    const char *slots[CAMERA_PRESET_SLOTS] = {
        "Standard Camera", "Standard Focal Point", "Horisontal Offset", "Camera Bounds", "Focal Point Bounds",
        "UserZoom", "UserRotation", "Focal Point Apply", "Camera Bounds", "Focal Point Bounds", "UserZoom",
        "UserRotation", "Focal Point Apply", "Dampen", "UserZoom", "Focal Point Apply"};
    for (int d = 0; d < CAMERA_PRESET_SLOTS; d++) CameraPreset_SetSlotBehaviour(p, slots[d], d);
    const struct {
        int slot;
        const char *name;
        float value;
    } params[] = {{0, "YOffset", 1.2f}, {0, "ZOffset", -3.0f}, {0, "Field Of View", 1.0f}, {0, "Far Clip", 400.0f},
                  {0, "LookAhead", 4.0f}, {2, "Horisontal Offset", 3.0f}, {3, "XMin", -60.0f}, {3, "XMax", 60.0f},
                  {3, "YMin", 1.0f}, {3, "YMax", 40.0f}, {3, "ZMin", -50.0f}, {3, "ZMax", 50.0f}, {3, "X Lead In", 0.5f},
                  {4, "XMin", -55.0f}, {4, "XMax", 55.0f}, {4, "YMax", 5.0f}, {4, "ZMin", -35.0f}, {4, "ZMax", 35.0f},
                  {8, "XMin", -70.0f}, {8, "XMax", 70.0f}, {8, "YMax", 50.0f}, {8, "ZMin", -60.0f}, {8, "ZMax", 60.0f},
                  {9, "XMin", -60.0f}, {9, "XMax", 60.0f}, {9, "YMax", 8.0f}, {9, "ZMin", -40.0f}, {9, "ZMax", 40.0f}};
    for (const auto &q : params) CameraPreset_SetParameter(p, CameraPreset_FindParameter(p, q.slot, q.name), q.value);
    for (int d : {0, 1}) CameraPreset_SetModelTarget(p, d, "Position Relative To", "Ball Pos Pla");
    View_SetCamera(0);

    // 22 men drawn round the ball, the camera among them.
    Man_Load();
    for (int i = 0; i < 22; i++) {
        Man *m = Man_Allocate();
        if (!m) return false;
        const float a = (float)i * 0.2856f;
        m->position = Vector4{1.5f * std::cos(a), 0.0f, -3.0f + 1.5f * std::sin(a), 1.0f};
        m->visible = 1;
    }
    ok = true;
    return ok;
}

void Run(benchmark::State &state, bool lookUpEveryFrame)
{
    if (!Start()) {
        state.SkipWithError("no math library");
        return;
    }
    float t = 0.0f;
    const int pla = View_FindTarget("Ball Pos Pla");
    for (auto _ : state) {
        t += 0.02f;
        const Vector4 data[2] = {{std::sin(t), 0.11f, 0.5f * std::cos(t), 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
        View_SetTarget(pla, data);
        BallModel_SetPosition(&data[0]);
        if (lookUpEveryFrame) CameraBehaviour_ForgetCaches();
        View_Update();
        benchmark::ClobberMemory();
    }
}

void BM_ViewUpdate(benchmark::State &state) { Run(state, false); }
// The naive way: every behaviour finds its parameters and models by name each frame.
void BM_ViewUpdateLookingUpByName(benchmark::State &state) { Run(state, true); }

BENCHMARK(BM_ViewUpdate);
BENCHMARK(BM_ViewUpdateLookingUpByName);

} // namespace
