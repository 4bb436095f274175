// An empty frame (clear and present) through the OpenGL device, paced as
// shipped and unpaced (the test clock put on 20 ms a frame so the present
// never waits), at 640x480 and 1280x720, with and without 2x multisampling:
// main-thread CPU time and wall time per frame. Paced, the wall time is the
// 20 ms pace and the CPU time what the wait and the frame cost the core.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "BenchEngine.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

double ThreadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

// Arguments: width, height, multisample type (0 or 2), paced (0 or 1).
void BM_EmptyFrame(benchmark::State &state)
{
    uint32_t width = (uint32_t)state.range(0), height = (uint32_t)state.range(1);
    uint32_t multiSample = (uint32_t)state.range(2);
    int paced = (int)state.range(3);
    OsWindow_ChooseVideoDriver();
    OsWindow *window = nullptr;
    OsWindow_Create(&window, "Empty frame", 0, 0, (int)width, (int)height, nullptr);
    if (!paced) OsClock_SetFake(1, 1000000, 1000000);
    BenchEngineParams b;
    b.openGl = 1;
    b.width = width;
    b.height = height;
    b.depthStencilFormat = GPU_FMT_D24S8;
    b.multiSampleType = multiSample;
    if (BenchEngine_Start(b)) {
        state.SkipWithError("no OpenGL device");
    } else {
        // The first present has no pace to keep; start after it.
        Graphics_Present();
        double cpu = 0.0, wall = 0.0;
        uint32_t frame = 0;
        for (auto _ : state) {
            if (!paced) OsClock_AdvanceFake(20000);
            double c0 = ThreadCpuSeconds();
            auto w0 = std::chrono::steady_clock::now();
            OsMessage m;
            while (OsWindow_PeekMessage(&m)) {
            }
            Viewport_Select(nullptr);
            Graphics_BeginScene();
            Viewport_ClearAll(0xFF000000u | ((frame * 4) & 0xFF) << 8 | 0x40);
            Graphics_EndScene();
            Graphics_Present();
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
            cpu += ThreadCpuSeconds() - c0;
            ++frame;
        }
        state.counters["cpu_ms_per_frame"] = frame ? cpu * 1000.0 / frame : 0.0;
        state.counters["wall_ms_per_frame"] = frame ? wall * 1000.0 / frame : 0.0;
        state.counters["late_frames"] = Graphics_GetLateFrameCount();
    }
    BenchEngine_Stop();
    OsClock_SetFake(0);
    OsWindow_Destroy(window);
}
BENCHMARK(BM_EmptyFrame)
    ->ArgNames({"w", "h", "ms", "paced"})
    ->ArgsProduct({{640}, {480}, {0, 2}, {0, 1}})
    ->Args({1280, 720, 0, 0})
    ->Args({1280, 720, 0, 1})
    ->Args({1280, 720, 2, 0})
    ->Args({1280, 720, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->UseRealTime();

} // namespace
