// The render-state cache's hit path on the recording device, and whole
// frames (clear and present) through the OpenGL device on the program's
// window: on screen with a display, off screen without one. A frame should
// take the fixed pace of 20 ms.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/gpu/null/GpuNull.h"
#include "platform/os/OsWindow.h"

#include <benchmark/benchmark.h>

namespace {

int StartGraphics(GpuDevice *device)
{
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.alignMode = 0;
    Heap_Init(&hp);
    RenderState_Init(nullptr);
    Shader_Init(nullptr);
    Texture_Init(nullptr);
    if (!device) return 1;
    Graphics_UseDeviceObject(device);
    if (Graphics_CreateDirect3D()) return 1;
    GraphicsParams p;
    Graphics_GetDefaults(&p);
    p.windowed = 1;
    p.windowedUsesSize = 1;
    p.depthStencilFormat = GPU_FMT_D24S8;
    if (Graphics_Init(&p)) return 1;
    return Viewport_Init(nullptr);
}

void StopGraphics() { Destruct_Run(Destruct_GetMainStack()); }

void BM_RenderStateCachedSet(benchmark::State &state)
{
    if (StartGraphics(GpuNull_Create(nullptr))) {
        state.SkipWithError("no device");
        StopGraphics();
        return;
    }
    uint32_t v = 0;
    for (auto _ : state) {
        v ^= 1;
        RenderState_SetCullMode(GPU_CULL_CW);
        RenderState_SetAlphaRef(8);
        RenderState_SetColorOp(0, GPU_TOP_MODULATE);
        benchmark::DoNotOptimize(v);
    }
    StopGraphics();
}
BENCHMARK(BM_RenderStateCachedSet);

void BM_GlFrame(benchmark::State &state)
{
    OsWindow_ChooseVideoDriver();
    OsWindow *window = nullptr;
    OsWindow_Create(&window, "Graphics frame", 100, 100, 640, 480, nullptr);
    if (StartGraphics(GpuDevice_Create(GPU_BACKEND_GL))) {
        state.SkipWithError("no OpenGL device");
        StopGraphics();
        OsWindow_Destroy(window);
        return;
    }
    uint32_t frame = 0;
    for (auto _ : state) {
        OsMessage m;
        while (OsWindow_PeekMessage(&m)) {
        }
        Viewport_Select(nullptr);
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u | ((frame * 4) & 0xFF) << 8 | 0x40);
        Graphics_EndScene();
        Graphics_Present();
        ++frame;
    }
    StopGraphics();
    OsWindow_Destroy(window);
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
