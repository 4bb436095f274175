#include "game/shell/Core.h"

#include <cstdio>
#include <cstring>

#include "game/common/DataReport.h"
#include "Core/anim/Anim.h"
#include "Core/anim/AnimControl.h"
#include "Core/anim/AnimKeyframe.h"
#include "Core/anim/AnimMocap.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/FileQueue.h"
#include "Core/file/Registry.h"
#include "Core/file/Memcard.h"
#include "Core/file/TagImporter.h"
#include "Core/graphics/CubeMap.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Cursor.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Tif_Parser.h"
#include "Core/graphics/Tim2_Parser.h"
#include "Core/graphics/Viewport.h"
#include "Core/graphics/VolumeTexture.h"
#include "Core/input/Controller.h"
#include "Core/input/ForceFeedback.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "Core/sound/SndStream.h"
#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/FModel.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/common/FileTable.h"
#include "Core/system/Random.h"
#include "Core/system/Runtime.h"
#include "Core/system/System.h"
#include "Core/system/Timer.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudReplay.h"
#include "game/presentation/replay/Replay.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/shell/MatchFlow.h"
#include "game/common/MemCheck.h"
#include "game/common/Display.h"
#include "game/common/RenderTarget.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/screen/ShaderUtils.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsInstance.h"
#include "platform/os/OsWindow.h"

namespace {

// Shell flags and state.
int32_t s_inactive;
int32_t s_ready;
int32_t s_skipNextSize;
CoreStartup s_startup;
TimerRecord *s_frameTimer;
OsWindow *s_window;
MemCheckSection s_coreSection;
int s_startupFailure;

void StartFrameTimer()
{
    if (s_frameTimer && !Timer_IsRunning(s_frameTimer))
        Timer_Start(s_frameTimer);
}

void StopFrameTimer()
{
    if (s_frameTimer && Timer_IsRunning(s_frameTimer))
        Timer_Stop(s_frameTimer);
}

// The window rectangle remembered for the graphics device (windowed mode).
void RememberWindowRect()
{
    if (Graphics_IsInitialised())
        Graphics_UpdateWindowRect();
}

// True when a file can be made in the folder (a system path): a folder
// that exists may still be read-only.
bool FolderTakesFiles(const char *native)
{
    char probe[4096 + 32];
    char temp[4096 + 48];
    snprintf(probe, sizeof(probe), "%s/.write-check", native);
    int fd = OsFiles_CreateTempBeside(probe, temp, sizeof(temp));
    if (fd < 0)
        return false;
    OsFiles_Close(fd);
    OsFiles_Remove(temp);
    return true;
}

// The error log and heap dumps go to the user's folder under the documents
// folder (made here on a first run), beside the settings and saves, not into
// whatever folder the program was started from. Without that folder the log
// root stays where the file layer put it (the current directory), and the
// player is told once: nothing the game writes there will be kept.
void PutLogRootInUserFolder()
{
    int32_t previous = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_USER);
    char folder[FILE_MAX_PATH];
    snprintf(folder, sizeof(folder), "%s", File_GetRootFolder());
    int usable = File_DirExists("") || File_CreateDir("") == FILE_STATUS_OK;
    char native[4096];
    if (usable)
        usable = File_GetOsPath("", native, sizeof(native)) == FILE_STATUS_OK && FolderTakesFiles(native);
    System_SetFileRoot(FILE_ROOT_LOG);
    if (usable)
        File_SetRootFolder(folder);
    System_SetFileRoot(previous);
    if (!usable) {
        char message[FILE_MAX_PATH + 160];
        snprintf(message, sizeof(message),
                 "The documents folder \"%s\" cannot be written: saves, settings and the error log will not be "
                 "kept.",
                 folder);
        Runtime_Report(message, RUNTIME_WARNING);
    }
}

} // namespace

int Core_Initialise(const CoreStartup *startup)
{
    s_ready = 0;
    s_inactive = 0;
    s_startupFailure = CORE_STARTUP_OK;

    // One copy of the game at a time: the lock file stands for the named
    // mutex and the search for a window of the same class and caption. A
    // lock that cannot be made at all does not stop the game.
    if (OsInstance_Acquire(CORE_INSTANCE_NAME) == OSINSTANCE_RUNNING) {
        s_startupFailure = CORE_STARTUP_ALREADY_RUNNING;
        return 0;
    }

    if (startup)
        s_startup = *startup;
    s_startup.appName[CORE_APP_NAME_SIZE - 1] = 0;

    int screenW = 0, screenH = 0;
    OsWindow_GetScreenSize(&screenW, &screenH);
    int left = (int)(screenW * 0.5 - 320);
    int top = (int)(screenH * 0.5 - 240);
    int right = left + 640;
    int bottom = top + 480;

    // 1 - 3: shutdown stack, system, arena.
    Destruct_Init(nullptr);
    SystemParams system;
    System_GetDefaults(&system);
    system.instance = s_startup.instance;
    System_Init(&system);
    HeapParams heap;
    Heap_GetDefaults(&heap);
    heap.arenaSize = 0x8000000;
    heap.alignMode = 0;
    Heap_Init(&heap);
    MemCheck_BeginSection(&s_coreSection, "Core_Initialise");

    // 4 - 7: files, queues, registry, error log, wrappers, archives.
    FileParams file;
    File_GetDefaults(&file);
    snprintf(file.root0Folder, sizeof(file.root0Folder), ".\\");
    snprintf(file.root1Folder, sizeof(file.root1Folder), "C:");
    snprintf(file.root2Folder, sizeof(file.root2Folder), "C:");
    snprintf(file.userFolder, sizeof(file.userFolder), "Turfwise Soccer 2006");
    file.findCount = 10;
    File_Init(&file);
    PutLogRootInUserFolder();
    FileQueueParams fileQueue;
    FileQueue_GetDefaults(&fileQueue);
    FileQueue_Init(&fileQueue);
    int32_t registryTag = 0;
    Registry_GetDefaults(&registryTag);
    Registry_Init(&registryTag);
    FileLogParams fileLog;
    FileLog_GetDefaults(&fileLog);
    FileLog_Init(&fileLog);
    FileWrapper_Init(nullptr);
    FileWrapper_SetQuitCheck(Core_IsQuitPending);
    BigFileWrapper_Init(nullptr);
    BigFileParams bigFile;
    BigFile_GetDefaults(&bigFile);
    BigFile_Init(&bigFile);

    // 8 - 10: timers, render-state cache, clock, the frame timer.
    TimerParams timer;
    Timer_GetDefaults(&timer);
    timer.timerCount = 16;
    Timer_Init(&timer);
    RenderStateParams renderState;
    RenderState_GetDefaults(&renderState);
    RenderState_Init(&renderState);
    int32_t clockTag = 0;
    Clock_GetDefaults(&clockTag);
    Clock_Init(clockTag);
    s_frameTimer = Timer_Create();

    // 11: the window.
    if (!Core_CreateWindow(Core_WindowProc, &s_window, s_startup.appName, s_startup.instance, left, top, right,
                           bottom)) {
        s_startupFailure = CORE_STARTUP_NO_WINDOW;
        MemCheck_EndSection(&s_coreSection);
        // Nothing more will run: give back what was started.
        Destruct_Run(Destruct_GetMainStack());
        return 0;
    }
    System_SetWindow(s_window);

    // 12: the math library, from the program's own folder.
    MathFunctionsParams math;
    MathFunctions_GetDefaults(&math);
    snprintf(math.dllFolder, sizeof(math.dllFolder), ".\\");
    MathFunctions_Init(&math);

    // 13: sound; without a device the game runs silent and the stream
    //     modules are left out.
    SoundParams sound;
    Sound_GetDefaults(&sound);
    if (Sound_Init(&sound)) {
        SndStreamParams sndStream;
        SndStream_GetDefaults(&sndStream);
        SndStream_Init(&sndStream);
        StreamParams stream;
        Stream_GetDefaults(&stream);
        Stream_Init(&stream);
    }

    // 14: the drawing device object.
    int result = Graphics_CreateDirect3D();
    if (result == GRAPHICS_NO_DEVICE_OBJECT)
        Runtime_Report("DirectX9 Not installed!", RUNTIME_FATAL);
    else if (result == GRAPHICS_NO_USABLE_MODE)
        Runtime_Report("No Compatible 3d cards detected!", RUNTIME_FATAL);

    // 15: shaders.
    ShaderParams shader;
    Shader_GetDefaults(&shader);
    shader.count = 30;
    Shader_Init(&shader);

    // 16: the device, windowed rectangle of the centred window.
    GraphicsParams graphics;
    Graphics_GetDefaults(&graphics);
    graphics.windowRect.left = left;
    graphics.windowRect.top = top;
    graphics.windowRect.right = right;
    graphics.windowRect.bottom = bottom;
    graphics.width = 640;
    graphics.height = 480;
    graphics.refreshRate = 60;
    graphics.depthStencilFormat = GPU_FMT_D24S8;
    graphics.multiSampleType = 0;
    graphics.windowed = 0;
    graphics.useVertexShaders = 1;
    graphics.usePixelShaders = 1;
    graphics.useScreenTarget = 0;
    graphics.screenTargetX = 0;
    graphics.screenTargetY = 0;
    Display_SizeScreenTarget(&graphics);
    result = Graphics_Init(&graphics);
    if (result != GRAPHICS_OK) {
        const char *message = "Graphic initialisation Error";
        if (result == GRAPHICS_CREATE_FAILED)
            message = "Mode not supported";
        else if (result == GRAPHICS_NO_SUCH_ADAPTER)
            message = "No such device";
        Runtime_Report(message, RUNTIME_FATAL);
    }

    // 17: the stencil states the game draws with.
    RenderState_Set(GPU_RS_STENCILENABLE, 1);
    RenderState_Set(GPU_RS_STENCILFUNC, 8);
    RenderState_Set(GPU_RS_STENCILWRITEMASK, 255);
    RenderState_Set(GPU_RS_STENCILPASS, 2);

    // 18: save storage.
    int32_t memcardTag = 0;
    Memcard_GetDefaults(&memcardTag);
    Memcard_Init(&memcardTag);

    // 19: the keyboard.
    KeyboardParams keyboard;
    Keyboard_GetDefaults(&keyboard);
    keyboard.allowWindowsKey = 0;
    keyboard.exclusive = 0;
    keyboard.foreground = 1;
    Keyboard_Init(&keyboard);

    // 20: palettes.
    PaletteParams palette;
    Palette_GetDefaults(&palette);
    palette.count = 1024;
    Palette_Init(&palette);

    // 21: textures.
    TextureParams texture;
    Texture_GetDefaults(&texture);
    texture.count = 1024;
    Texture_Init(&texture);

    // 22: the image readers, then the cursor module.
    int32_t readerTag = 0;
    Tif_Parser_GetDefaults(&readerTag);
    Tif_Parser_Init(&readerTag);
    Tim2_Parser_GetDefaults(&readerTag);
    Tim2_Parser_Init(&readerTag);
    DDS_Parser_GetDefaults(&readerTag);
    DDS_Parser_Init(&readerTag);
    CursorParams cursor;
    Cursor_GetDefaults(&cursor);
    Cursor_Init(&cursor);
    // 23: the mouse pointer, then the cursor shown.
    Core_LoadMouseCursor();
    Cursor_Show(1);

    // 24: viewports; the default one covers the front end's 640 x 512 space.
    ViewportParams viewport;
    Viewport_GetDefaults(&viewport);
    viewport.count = 60;
    Viewport_Init(&viewport);
    Viewport_SetRect(Viewport_GetDefault(), 0, 0, 640, 512);

    // 25: cameras, 48 of them.
    CameraParams camera;
    Camera_GetDefaults(&camera);
    camera.count = 48;
    Camera_Init(&camera);

    // 26: the light lists: 32 lights and 512 light slots.
    const LightingSetupParams lights = {32, 512};
    LightingSetup_Startup(&lights);

    // 27: fonts.
    FontParams font;
    Font_GetDefaults(&font);
    font.maxFonts = 24;
    Font_Init(&font);

    // 28: language string names.
    LanguageParams language;
    Language_GetDefaults(&language);
    Language_Init(&language);
    // 29: Blitter3D with "Shaders\Facing_fog.vso" loaded by Core_LoadFile and
    //     freed after the init.
    Blitter3DParams blitter3d;
    Blitter3D_GetDefaults(&blitter3d);
    uint32_t facingSize = 0;
    void *facing = Core_LoadFile("Shaders\\Facing_fog.vso", &facingSize);
    if (!facing)
        DataReport_File("Core", "Shaders\\Facing_fog.vso", "refused: empty or unreadable; facing sprites draw without fog");
    blitter3d.pShaderData = facing;
    blitter3d.shaderDataSize = facingSize;
    Blitter3D_Init(&blitter3d);
    if (facing)
        Heap_Free(facing);

    // 30: shader sets.
    ShaderManagerParams shaderManager;
    ShaderManager_GetDefaults(&shaderManager);
    shaderManager.count = 5;
    ShaderManager_Init(&shaderManager);

    // 31: the shader variants; set 0 becomes the current set.
    ShaderUtils_Init();
    ShaderSet *lightingVariants = nullptr;
    ShaderUtils_GetSet(0, &lightingVariants);
    ShaderManager_SetCurrentSet(lightingVariants);

    // 32: the 2D blitter; half-pixel offset so sprites sit on pixel centres.
    Blitter2DParams blitter2d;
    Blitter2D_GetDefaults(&blitter2d);
    Blitter2D_Init(&blitter2d);
    Blitter2D_SetPixelOffset(-0.5f, -0.5f);
    // 33: cube maps, then the pre-processed model data.
    CubeMapParams cubeMap;
    CubeMap_GetDefaults(&cubeMap);
    CubeMap_Init(&cubeMap);
    PreProcParams preProc;
    PreProc_GetDefaults(&preProc);
    PreProc_Init(&preProc);
    // 34: meshes, 2,048 of them.
    TSshapeParams tsShape;
    TSshape_GetDefaults(&tsShape);
    tsShape.meshCount = 2048;
    TSshape_Init(&tsShape);

    // 35: the tagged chunk importer.
    TagImporterParams tagImporter;
    TagImporter_GetDefaults(&tagImporter);
    TagImporter_Init(&tagImporter);

    // 36: materials, 1,024 of them.
    MaterialParams material;
    Material_GetDefaults(&material);
    material.count = 1024;
    Material_Init(&material);
    // 37: node models.
    NodeModelParams nodeModel;
    NodeModel_GetDefaults(&nodeModel);
    NodeModel_Init(&nodeModel);
    // 38: skeletons, 256 of them.
    SkeletonParams skeleton;
    Skeleton_GetDefaults(&skeleton);
    skeleton.count = 256;
    Skeleton_Init(&skeleton);
    // 39: skins, 512 of them (each Man holds six of his own: three bodies,
    // three heads), then skinned models, 384 of them.
    SkinParams skin;
    Skin_GetDefaults(&skin);
    skin.skins = 512;
    Skin_Init(&skin);
    SmodelParams smodel;
    Smodel_GetDefaults(&smodel);
    smodel.models = 384;
    Smodel_Init(&smodel);

    // 40: flat models, volume textures, the random generators, then the
    //     skeletal animation modules with their defaults (the keyframe front
    //     end last: it starts the three key encodings).
    FModelParams fModel;
    FModel_GetDefaults(&fModel);
    FModel_Init(&fModel);
    VolumeTextureParams volumeTexture;
    VolumeTexture_GetDefaults(&volumeTexture);
    VolumeTexture_Init(&volumeTexture);
    RandomParams random;
    Random_GetDefaults(&random);
    Random_Init(&random);
    AnimParams anim;
    Anim_GetDefaults(&anim);
    Anim_Init(&anim);
    AnimControlParams animControl;
    AnimControl_GetDefaults(&animControl);
    AnimControl_Init(&animControl);
    AnimMocapParams animMocap;
    AnimMocap_GetDefaults(&animMocap);
    AnimMocap_Init(&animMocap);
    AnimKeyframeParams animKeyframe;
    AnimKeyframe_GetDefaults(&animKeyframe);
    AnimKeyframe_Init(&animKeyframe);

    // 41: the shared render target.
    RenderTarget_Create();

    // 42: gamma 1.2.
    Graphics_SetGamma(0, 1.2f);

    // 43: mouse, force feedback, controllers.
    MouseParams mouse;
    Mouse_GetDefaults(&mouse);
    Mouse_Init(&mouse);
    ForceFeedbackParams forceFeedback;
    ForceFeedback_GetDefaults(&forceFeedback);
    ForceFeedback_Init(&forceFeedback);
    ControllerParams controller;
    Controller_GetDefaults(&controller);
    Controller_Init(&controller);

    MemCheck_EndSection(&s_coreSection);
    return 1;
}

void Core_Shutdown()
{
    LightingSetup_Shutdown();
    if (Destruct_IsInitialised())
        Destruct_Run(Destruct_GetMainStack());
    s_frameTimer = nullptr;
    s_ready = 0;
    s_inactive = 0;
}

void Core_SetInactive(int flag)
{
    if (flag) {
        StopFrameTimer();
        s_inactive = 1;
        if (Graphics_HasDevice())
            Graphics_FlipToFirstBuffer();
    } else {
        StartFrameTimer();
        s_inactive = 0;
    }
}

int Core_IsInactive() { return s_inactive; }
int Core_IsQuitPending() { return OsWindow_IsQuitPending(); }
void Core_SetReady(int flag) { s_ready = flag ? 1 : 0; }
int Core_IsReady() { return s_ready; }
void Core_SkipNextSize() { s_skipNextSize = 1; }

intptr_t Core_WindowProc(OsWindow *window, int32_t kind, intptr_t wParam, intptr_t lParam)
{
    switch (kind) {
    case OSMSG_DESTROY:
        OsWindow_PostQuitMessage(0);
        break;
    case OSMSG_SIZE:
        if (s_skipNextSize) {
            s_skipNextSize = 0;
            return 0;
        }
        if (wParam == OS_SIZE_MINIMIZED || wParam == OS_SIZE_MAXHIDE) {
            Core_SetInactive(1);
        } else {
            StartFrameTimer();
            s_inactive = 0;
        }
        if (wParam == OS_SIZE_MINIMIZED)
            break;
        RememberWindowRect();
        if (Graphics_HasDevice()) {
            GraphicsParams params;
            Graphics_GetParams(&params);
            if (s_ready && params.windowed)
                Graphics_Reset(&params);
        }
        return 0;
    case OSMSG_PAINT:
        // During start-up nothing else draws: show what the device holds.
        if (Graphics_HasDevice() && !s_ready) {
            GraphicsParams params;
            Graphics_GetParams(&params);
            if (params.windowed)
                Graphics_Present();
            else
                Graphics_FlipToFirstBuffer();
        }
        break;
    case OSMSG_CLOSE:
        OsWindow_PostQuitMessage(0);
        return OsWindow_DefaultProc(window, OSMSG_KEYDOWN, OS_VK_ESCAPE, 0);
    case OSMSG_ACTIVATE_APP:
        if (MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING && MatchInfo_GetRoundKind() == ROUND_REPLAY &&
            !UserReplay_IsPaused()) {
            Hud_ReplayPlayPauseIcon(0);
            Hud_ReplayControlsSelect(2);
            Replay_TogglePause();
        }
        Core_SetInactive(wParam ? 0 : 1);
        break;
    case OSMSG_SYSKEYUP:
        return 0;
    case OSMSG_SYSCOMMAND:
        if (wParam == OS_SC_SCREENSAVE || wParam == OS_SC_MONITORPOWER)
            return 1;
        break;
    case OSMSG_ENTER_SIZEMOVE:
        StopFrameTimer();
        s_inactive = 1;
        if (Graphics_HasDevice())
            Graphics_FlipToFirstBuffer();
        break;
    case OSMSG_EXIT_SIZEMOVE:
        RememberWindowRect();
        StartFrameTimer();
        s_inactive = 0;
        break;
    default:
        break;
    }
    return OsWindow_DefaultProc(window, kind, wParam, lParam);
}

void Core_BeginScene()
{
    if (!Graphics_HasDevice())
        return;
    Graphics_BeginScene();
    Graphics_SetDrawingMark(1);
}

void Core_EndScene()
{
    if (!Graphics_HasDevice())
        return;
    Graphics_EndScene();
    Graphics_Present();
    Graphics_SetDrawingMark(0);
}

void *Core_LoadFile(const char *path, uint32_t *outSize)
{
    if (outSize)
        *outSize = 0;
    FileHandle handle = -1;
    uint32_t size = 0;
    if (File_Open(&handle, path, &size, FILE_FLAG_READ) != 0)
        return nullptr;
    void *block = size ? Heap_AllocHigh(size) : nullptr;
    if (block && File_Read(handle, block, size) != 0) {
        Heap_Free(block);
        block = nullptr;
    }
    File_Close(handle);
    if (block && outSize)
        *outSize = size;
    return block;
}

void Core_LoadMouseCursor()
{
    uint32_t size = 0;
    void *image = FileTable_LoadFileHigh(FILEID_POINTER, &size);
    TextureRecord *texture = nullptr;
    if (image) {
        // A8R8G8B8 when the device takes it for plain textures, else A4R4G4B4.
        uint32_t format = Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? GPU_FMT_A8R8G8B8 : GPU_FMT_A4R4G4B4;
        texture = Texture_Load(image, size, "Pointer", format, 0, 0);
        Heap_Free(image);
    }
    if (!texture) {
        DataReport_File("Core", FileTable_GetName(FILEID_POINTER), "refused: not a picture; no mouse pointer is shown");
        return;
    }
    CursorRecord *cursor = Cursor_Create(texture, 9, 3);
    if (cursor)
        Cursor_Select(cursor);
}

int Core_CreateWindow(OsWindowProc windowProc, OsWindow **outWindow, const char *className, void *,
                      int left, int top, int right, int bottom)
{
    OsWindow *window = nullptr;
    if (!OsWindow_Create(&window, className, left, top, right - left, bottom - top, windowProc))
        return 0;
    s_window = window;
    if (outWindow)
        *outWindow = window;
    Destruct_Push(Destruct_GetMainStack(), Core_DestroyWindow);
    return 1;
}

void Core_DestroyWindow()
{
    OsWindow_Destroy(s_window);
    s_window = nullptr;
}

OsWindow *Core_GetWindow() { return s_window; }

int Core_GetStartupFailure() { return s_startupFailure; }

int Core_AssertReport(const char *message, const char *file, unsigned line)
{
    char text[1024];
    snprintf(text, sizeof(text), "%s line %u : %s \n", file ? file : "", line, message ? message : "");
    if (FileLog_IsInitialised())
        FileLog_Write(text);
    return 1;
}
