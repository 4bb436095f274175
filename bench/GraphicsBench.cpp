// The render-state cache's hit path on the recording device, and whole
// frames (clear and present) through the OpenGL device on the program's
// window: on screen with a display, off screen without one. A frame should
// take the fixed pace of 20 ms.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Viewport.h"
#include "BenchEngine.h"
#include "platform/os/OsWindow.h"

#include <benchmark/benchmark.h>

namespace {

BenchEngineParams Params(int openGl)
{
    BenchEngineParams b;
    b.openGl = openGl;
    b.depthStencilFormat = GPU_FMT_D24S8;
    return b;
}

void BM_RenderStateCachedSet(benchmark::State &state)
{
    if (!BenchEngine_Open(state, Params(0), "no device")) return;
    uint32_t v = 0;
    for (auto _ : state) {
        v ^= 1;
        RenderState_SetCullMode(GPU_CULL_CW);
        RenderState_SetAlphaRef(8);
        RenderState_SetColorOp(0, GPU_TOP_MODULATE);
        benchmark::DoNotOptimize(v);
    }
    BenchEngine_Stop();
}
BENCHMARK(BM_RenderStateCachedSet);

void BM_GlFrame(benchmark::State &state)
{
    OsWindow_ChooseVideoDriver();
    OsWindow *window = nullptr;
    OsWindow_Create(&window, "Graphics frame", 100, 100, 640, 480, nullptr);
    if (!BenchEngine_Open(state, Params(1), "no OpenGL device")) {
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
    BenchEngine_Stop();
    OsWindow_Destroy(window);
}
BENCHMARK(BM_GlFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
