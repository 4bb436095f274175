// The engine start-up the benchmark programs share: the bottom (destructors,
// system, heap) alone or with the maths library, the match's maths over it
// (floor hooks, frame timing, the ball), or the bottom with, on request, the
// maths library and the file layers over a data folder, then render states,
// shaders, textures, a drawing device (the recording one, or OpenGL) and the
// graphics with its viewports. Header only: every source file in bench/ is a
// program of its own.
#pragma once
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/FileWrapper.h"
#include "game/match/Ball.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/shell/FloorHooks.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/null/GpuNull.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// Destructors, system and the heap: `arenaSize` bytes (0: the default),
// `alignMode` as the heap takes it (1 is its default).
inline void BenchEngine_StartHeap(uint32_t arenaSize, int alignMode)
{
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    if (arenaSize) hp.arenaSize = arenaSize;
    hp.alignMode = alignMode;
    Heap_Init(&hp);
}

// The bottom and the maths library, once per program: later calls start
// nothing and answer whether the library is bound. The libraries sit in
// <build>/bin, which the programs' run path names; TW_VECTA_DIR overrides.
inline bool BenchEngine_StartMath(uint32_t arenaSize, int alignMode)
{
    static bool started = false;
    if (!started) {
        started = true;
        BenchEngine_StartHeap(arenaSize, alignMode);
        MathFunctions_Init(nullptr);
    }
    return MathFunctions_IsInitialised() != 0;
}

// The match's maths, once per program: a 4 MB heap and the maths library,
// then the floor hooks (the ball's contacts go to the replay's record, as in
// a match), the frame timing and the ball's constants, parameters and path
// predictor. False when the library is not bound (nothing more is started).
inline bool BenchEngine_StartMatchMath()
{
    static bool started = false;
    if (!BenchEngine_StartMath(4u << 20, 1)) return false;
    if (!started) {
        started = true;
        FloorHooks_Install();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallPath_Init();
    }
    return true;
}

// The match's maths and a fresh set-piece record, once per program, for the
// benches of the set-piece kicks.
inline bool BenchEngine_StartSetPieceMath()
{
    static bool started = false;
    if (!BenchEngine_StartMatchMath()) return false;
    if (!started) {
        started = true;
        SetPieceState_Init();
    }
    return true;
}

// The plain 128-point path prediction of a lofted kick: the baseline the
// set-piece benches are measured beside.
inline void BenchEngine_PlainPrediction128(benchmark::State &state)
{
    if (!BenchEngine_StartSetPieceMath()) {
        state.SkipWithError("no math library");
        return;
    }
    BallState *ball = MatchEntities_GetBall();
    *ball = BallState{};
    Vector4 spot = {0, Ball_GetRadius(), 0, 1};
    Ball_Reset(ball, &spot);
    KickParams k = {35.0f, 0.3f, 0.2f, -0.006f, -0.004f, 0};
    Ball_Kick(ball, &k);
    for (auto _ : state) {
        BallPath_Predict(ball);
        benchmark::DoNotOptimize(BallPath_GetPoints()[127].position);
    }
}

struct BenchEngineParams {
    int openGl = 0;                   // 1: the OpenGL device, else the recording one
    int mathLibrary = 0;              // 1: the maths library bound after the heap
    const char *dataFolder = nullptr; // set: the files, archives and file wrapper over it
    uint32_t width = 0, height = 0;   // 0: the graphics' defaults
    uint32_t depthStencilFormat = 0;  // 0: the default
    uint32_t multiSampleType = 0;
    uint32_t arenaSize = 0;           // 0: the heap's default (align mode 0)
};

// 0, or 1 when the device or the graphics cannot start (stop all the same).
inline int BenchEngine_Start(const BenchEngineParams &b)
{
    BenchEngine_StartHeap(b.arenaSize, 0);
    if (b.mathLibrary) MathFunctions_Init(nullptr);
    if (b.dataFolder) {
        File_SetDataFolder(b.dataFolder);
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        FileWrapper_Init(nullptr);
    }
    RenderState_Init(nullptr);
    Shader_Init(nullptr);
    Texture_Init(nullptr);
    GpuDevice *device = b.openGl ? GpuDevice_Create(GPU_BACKEND_GL) : GpuNull_Create(nullptr);
    if (!device) return 1;
    Graphics_UseDeviceObject(device);
    if (Graphics_CreateDirect3D()) return 1;
    GraphicsParams p{};
    Graphics_GetDefaults(&p);
    if (b.width) p.width = b.width;
    if (b.height) p.height = b.height;
    if (b.depthStencilFormat) p.depthStencilFormat = b.depthStencilFormat;
    p.multiSampleType = b.multiSampleType;
    p.windowed = 1;
    p.windowedUsesSize = 1;
    if (Graphics_Init(&p)) return 1;
    return Viewport_Init(nullptr);
}

// Everything the start made, in reverse, and the data folder let go.
inline void BenchEngine_Stop()
{
    Destruct_Run(Destruct_GetMainStack());
    File_SetDataFolder(nullptr);
}

// Starts the engine for one benchmark; when it cannot, the benchmark is
// skipped with the reason, the engine stopped, and the answer is false.
inline bool BenchEngine_Open(benchmark::State &state, const BenchEngineParams &b, const char *reason)
{
    if (BenchEngine_Start(b) == 0) return true;
    state.SkipWithError(reason);
    BenchEngine_Stop();
    return false;
}
