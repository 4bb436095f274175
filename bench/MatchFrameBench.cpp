// A computer-v-computer match (custom boot, the seeded match of the GL
// match tests) drawn through the real game frame and the OpenGL device on
// SDL's off-screen driver, unpaced (the test clock put on 20 ms a frame so
// the present never waits), each frame waited for until the device has
// finished it. Reports the frame time's median and 99th percentile at
// 640x480 and 1280x720, graphics options off and all on, with the stage
// combiners specialised on each draw's states beside the general
// eight-stage one; and how many combiners and programs the match built, how
// long compiling and linking them took, and how long the first frames took
// (where the driver builds each state variant it meets).
//
// Every measured frame's picture is read back after its time is taken and
// goes into the label's `picture_hash` (FNV-1a over the shown colours, alpha left out):
// a change to the device that must not change the picture keeps the hash of
// each configuration as it was (with the benchmarks run in the same order:
// a match starts its camera from where the one before left it), and the
// specialised and general combiners give the same one.
//
// Beside the wall time, the processor time the whole process (the game and
// the rasteriser's threads) and the game's thread alone spent on each frame,
// the draw calls and the page faults a frame: on a busy machine they still
// show the work a frame takes.
//
// The budget, on 2 cores with LP_NUM_THREADS=2 (e.g. `taskset -c 0,1`):
// p99 at most 20 ms at 640x480 and at most 40 ms at 1280x720, all options
// on, specialised.
//
// Where the time goes (all options, specialised, `perf record` on 2 cores):
// the rasteriser's threads running fragment code take about 80 % of the
// process at 1280x720 (60 % at 640x480), most of it in five shader variants
// of about equal weight. A frame fills about 6.4 screens: the four pitch
// layers (0.92 each; three blend through destination alpha, so no single
// pass gives the same bytes), the depth mask (0.91, colour off: drawn with
// an empty combiner, no texture read, no fog), the stadium shadow, drawn
// only in the bands of rows and columns its texture can darken (about 0.66
// of the screen in this match instead of 0.94: it spans the pitch and half
// its texture is clear), and the sky only where the pitch leaves the stencil
// clear. The game's thread (Mesa's state, binning and vertex work, the
// game) takes about 3.8 ms of the 20 ms of processor time a frame takes at
// 640x480 with all options (4.2 ms before the fixed-function vertex shaders
// were built for each draw's states and unchanged render states, viewports
// and attribute pointers stopped being sent again), and about 4 ms of 48 ms
// at 1280x720; the rest is the rasteriser's threads. Of the options at
// 640x480, the pitch wear (two more pitch layers) adds about 5 ms of
// processor time a frame, the stadium shadow about 2 ms, the player shadows
// and the scoreboard about 0.5 ms each, depth of field next to nothing.
#include "Core/graphics/Graphics.h"
#include "game/shell/MatchFlow.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/gl/GpuGl.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

// The match opens uncovering from black; frames from here on show the scene.
constexpr int kUncovered = 15;
constexpr int kMeasured = 70;

// Waits until the device has drawn everything asked of it so far, asleep:
// a waiting thread that polls takes a core from the rasteriser's threads,
// which the game, never waiting on the device, does not.
void Finish(GpuDevice *d)
{
    if (GpuGl_Finish(d) == GPU_OK) return;
    GpuQuery *q = nullptr;
    if (!d || d->CreateQuery(GPU_QUERY_EVENT, &q) != GPU_OK || !q) return;
    d->IssueQuery(q, GPU_ISSUE_END);
    while (d->GetQueryData(q, nullptr, 0, GPU_GETDATA_FLUSH) == GPU_S_FALSE) {
    }
    d->Release(q);
}

long PageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

double ProcessCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// FNV-1a over the colours of each pixel (a step a pixel), continuing from `hash`.
uint32_t PictureHash(uint32_t hash, const std::vector<uint32_t> &pixels)
{
    for (uint32_t p : pixels) {
        hash ^= p & 0xFFFFFFu;
        hash *= 16777619u;
    }
    return hash;
}

// Processor time of the calling thread (the game's, which also sends the
// draws and runs the rasteriser's vertex and binning work).
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)(p * (double)(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Arguments: width, height, options (0 off, 1 all on), general combiner.
void BM_MatchFrame(benchmark::State &state)
{
    if (MatchRun_BuiltData().empty()) {
        state.SkipWithError("the default data set has not been built");
        return;
    }
    const int width = (int)state.range(0), height = (int)state.range(1);
    const int options = (int)state.range(2), general = (int)state.range(3);
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + kMeasured;
    char settings[256];
    snprintf(settings, sizeof settings, "[graphics]\nres_x=%d\nres_y=%d\n%s", width, height,
             options ? "OPT_DOF=1\nOPT_STADSHAD=1\nOPT_SCORE=1\nOPT_PLAYERSHAD=1\nOPT_PITCHDEG=1\n" : "");
    o.settings = settings;
    std::vector<double> ms, cpu, mainCpu, draws, faults;
    double firstFrames = 0.0, slowest = 0.0;
    GpuGlShaderStats before{}, after{};
    uint32_t drawnWidth = 0;
    uint32_t pictureHash = 2166136261u;
    for (auto _ : state) {
        ms.clear();
        cpu.clear();
        mainCpu.clear();
        draws.clear();
        faults.clear();
        pictureHash = 2166136261u;
        firstFrames = slowest = 0.0;
        std::chrono::steady_clock::time_point start;
        double cpuStart = 0.0, mainStart = 0.0;
        long faultsStart = 0;
        uint64_t drawsStart = 0;
        std::string error;
        const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after_) {
            GpuDevice *d = Graphics_GetDevice();
            if (!after_) {
                if (frame == 0) {
                    GpuGl_SetGeneralFixedShader(d, general);
                    GpuGl_GetShaderStats(d, &before);
                }
                Finish(d);
                GpuGlShaderStats now{};
                GpuGl_GetShaderStats(d, &now);
                drawsStart = now.draws;
                faultsStart = PageFaults();
                start = std::chrono::steady_clock::now();
                cpuStart = ProcessCpuMs();
                mainStart = ThreadCpuMs();
                return;
            }
            Finish(d);
            const auto end = std::chrono::steady_clock::now();
            const double frameMs = std::chrono::duration<double, std::milli>(end - start).count();
            // The frames up to the uncovered picture are the ones that meet
            // each shader and state variant first.
            if (frame < kUncovered) firstFrames += frameMs;
            slowest = std::max(slowest, frameMs);
            if (frame == o.maxFrames - 1) drawnWidth = Graphics_GetWidth();
            if (frame >= kUncovered && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING) {
                ms.push_back(frameMs);
                cpu.push_back(ProcessCpuMs() - cpuStart);
                mainCpu.push_back(ThreadCpuMs() - mainStart);
                GpuGlShaderStats now{};
                GpuGl_GetShaderStats(d, &now);
                draws.push_back((double)(now.draws - drawsStart));
                faults.push_back((double)(PageFaults() - faultsStart));
                pictureHash = PictureHash(pictureHash, GlFixture_ReadBackBuffer());
            }
            if (frame == o.maxFrames - 1) GpuGl_GetShaderStats(d, &after);
        }, &error);
        if (!r.started) {
            state.SkipWithError(error.empty() ? "the match did not start" : error.c_str());
            return;
        }
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["cpu_p50_ms"] = Percentile(cpu, 0.5);
    state.counters["main_cpu_p50_ms"] = Percentile(mainCpu, 0.5);
    state.counters["draws_p50"] = Percentile(draws, 0.5);
    state.counters["faults_p50"] = Percentile(faults, 0.5);
    state.counters["frames"] = (double)ms.size();
    state.counters["backbuffer_w"] = drawnWidth;
    state.counters["combiners"] = general ? after.generalShaders : after.specialisedShaders;
    state.counters["programs"] = after.programs;
    state.counters["first_frames_ms"] = firstFrames;
    state.counters["slowest_ms"] = slowest;
    state.counters["build_ms"] = (double)after.buildMicroseconds / 1000.0;
    state.counters["built_in_match"] = after.programs - before.programs;
    char label[32];
    snprintf(label, sizeof label, "picture_hash=%08x", pictureHash);
    state.SetLabel(label);
}
BENCHMARK(BM_MatchFrame)
    ->ArgNames({"w", "h", "options", "general"})
    ->ArgsProduct({{640}, {480}, {0, 1}, {0, 1}})
    ->Args({1280, 720, 1, 0})
    ->Args({1280, 720, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
