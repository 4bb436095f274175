// The camera system against arbitrary camera settings text: start-up loads
// every preset from it, each preset runs a few frames (the debug draws
// too), and one is saved back and loaded again.
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/scene/Camera.h"
#include "Core/system/System.h"
#include "game/world/environment/BallModel.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Set by Start on the first input and used for all later ones, so a run finds the settings file
// the previous run left there.
TestTempDir *s_data;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    s_data = new TestTempDir();
    TestEngine_Start(32u << 20);
    MathFunctionsParams math;
    MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
    if (MathFunctions_Init(&math) != 0) abort();
    File_SetDataFolder(s_data->path.c_str());
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    System_SetFileRoot(FILE_ROOT_DATA);
    INIFile_Init(nullptr);
    CameraParams cameras;
    Camera_GetDefaults(&cameras);
    cameras.count = 48;
    if (!Camera_Init(&cameras)) abort();
}

void Frames()
{
    const char *targets[] = {"Ball", "Ball Focal Point", "Player", "Ball Pos Pla", "Replay Camera"};
    const Vector4 data[2] = {{12.0f, 0.11f, -7.0f, 1.0f}, {0.2f, 1.1f, -0.3f, 0.0f}};
    // Each target found by name is given the same two vectors. The first puts it at x 12.0, half a
    // unit from the ball model's 11.5 set below.
    for (const char *t : targets) View_SetTarget(View_FindTarget(t), data);
    const Vector4 ball{11.5f, 0.11f, -7.0f, 1.0f};
    BallModel_SetPosition(&ball);
    for (int i = 0; i < VIEW_PRESET_COUNT; i++) {
        View_SetCamera(i);
        View_SetRotation(0.5f);
        View_SetZoom(1.5f);
        for (int f = 0; f < 3; f++) View_Update();
        View_Select();
        CameraPreset_DrawDebug(View_GetPreset(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    const std::string path = s_data->File("ini/View.ini");
    // An empty input removes the file, so the run covers missing settings instead of loading the
    // previous input's text. This has to happen before the view start-up below reads the file.
    if (size) TestWriteFile(path, data, size);
    else std::remove(path.c_str());
    View_PreInit();
    View_Init();
    View_BuildPresets();
    Frames();
    // Saved and loaded again through the document.
    CameraPreset *first = View_GetPreset(0);
    // The reload runs only if there is a first preset and its save returned 0. Both steps need the
    // document, so they come before View_ReleaseIni.
    if (first && CameraPreset_SaveToIni(first) == 0) CameraPreset_LoadFromIni(first, first->name);
    View_ReleaseIni();
    // Both aspect settings are applied while the presets still exist, ending on 0.
    View_SetAspect(1);
    View_SetAspect(0);
    View_DeInit();
    return 0;
}
