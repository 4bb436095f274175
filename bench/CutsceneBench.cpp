// A cutscene's frame: a 400-node script with 22 cast members played through
// at 50 frames a second. The player keeps a cursor over the nodes in time
// order; beside it, the plain way: every node looked at every frame. Both
// must stay far under 50 us a frame. The whole player's frame (its update
// and its render, the men staged and the ball on its tracks) over an
// archive on disk. Also the sizing of an archive the size of the default
// one (every category and variant the director asks for, a script and its
// members each).
#include "BenchAnim.h"
#include "BenchEngine.h"
#include "game/characters/AnimClip.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/Man.h"
#include "game/match/FootballerModels.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "tools/common/BigWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = 400;
constexpr int32_t kLengthMs = 8000;
constexpr int32_t kFrameMs = 20;
const CutsceneBindLimits kLimits = {4, 1, 2};

void Put(std::vector<uint8_t> &b, size_t at, int32_t v) { memcpy(b.data() + at, &v, 4); }

// Cast members placed with clips, camera cuts, focus changes, crowd cues,
// props on the move, ball tracks, and the end node.
std::vector<uint8_t> Script()
{
    std::vector<uint8_t> b(kNodes * CUTSCRIPT_NODE_BYTES, 0);
    for (int i = 0; i < kNodes; i++) {
        const size_t o = (size_t)i * CUTSCRIPT_NODE_BYTES;
        int element, type, param = 0;
        const int32_t at = (int32_t)((int64_t)i * (kLengthMs - 100) / kNodes);
        switch (i % 8) {
        case 0: element = CUTELEM_CAMERA, type = CUTNODE_CAMERA_CUT; break;
        case 1: element = CUTELEM_CROWD, type = CUTNODE_CROWD_CLIP, param = i % 40; break;
        case 2: element = CUTELEM_PROP_FIRST + i % 32, type = CUTNODE_PROP_MOVE; break;
        case 3: element = CUTELEM_CAST_FIRST + i % 22, type = CUTNODE_FOCUS, param = -1; break;
        case 4: element = CUTELEM_BALL, type = CUTNODE_PLACE; break;
        default: element = CUTELEM_CAST_FIRST + i % 22, type = CUTNODE_PLACE, param = i % 4; break;
        }
        if (i == kNodes - 1) element = CUTELEM_SCRIPT, type = CUTNODE_END;
        Put(b, o + 12, element);
        Put(b, o + 16, type);
        Put(b, o + 20, i == kNodes - 1 ? kLengthMs : at);
        Put(b, o + 52, 500);
        Put(b, o + 56, param);
        Put(b, o + 60, i % 2);
    }
    return b;
}

struct Fixture {
    std::unique_ptr<CutsceneScript> script = std::make_unique<CutsceneScript>();
    std::unique_ptr<CutscenePlayback> play = std::make_unique<CutscenePlayback>();
    Fixture()
    {
        const std::vector<uint8_t> b = Script();
        CutsceneScript_Bind(b.data(), (uint32_t)b.size(), kLimits, script.get());
    }
};

// One frame per iteration; the cutscene starts again when it ends.
void BM_CutsceneScriptFrame(benchmark::State &state)
{
    Fixture f;
    int32_t now = 0;
    CutsceneScript_Begin(f.script.get(), f.play.get(), CutsceneStaging{}, 0, kLimits.freeTracks);
    for (auto _ : state) {
        if (CutsceneScript_Update(f.script.get(), f.play.get(), now, nullptr) != 1) {
            CutsceneScript_Begin(f.script.get(), f.play.get(), CutsceneStaging{}, 0, kLimits.freeTracks);
            now = 0;
        }
        benchmark::DoNotOptimize(f.play->actors[0].pos[0]);
        now += kFrameMs;
    }
}
BENCHMARK(BM_CutsceneScriptFrame);

// The plain way: every node is looked at each frame for its time and run flag.
void BM_CutsceneScanEveryNode(benchmark::State &state)
{
    Fixture f;
    int32_t now = 0;
    for (int i = 0; i < f.script->count; i++) f.script->nodes[i].ran = 0;
    for (auto _ : state) {
        int ended = 0;
        for (int i = 0; i < f.script->count; i++) {
            CutsceneNode &n = f.script->nodes[i];
            if (n.ran || n.startMs > now) continue;
            n.ran = 1;
            ended |= n.element == CUTELEM_SCRIPT && n.type == CUTNODE_END;
        }
        benchmark::DoNotOptimize(ended);
        now += kFrameMs;
        if (ended) {
            for (int i = 0; i < f.script->count; i++) f.script->nodes[i].ran = 0;
            now = 0;
        }
    }
}
BENCHMARK(BM_CutsceneScanEveryNode);

// A ball track member: keys at 0 and the cutscene's length.
std::string Track()
{
    std::string b(ANIMBALLPOS_HEADER_SIZE + 2 * ANIMBALLPOS_KEY_SIZE, '\0');
    b[6] = 2;
    const float end = (float)kLengthMs;
    memcpy(&b[12], &end, 4);
    memcpy(&b[ANIMBALLPOS_HEADER_SIZE + ANIMBALLPOS_KEY_SIZE], &end, 4);
    return b;
}

// The player's frame: Cutscene_Update and both render passes, the 22 cast
// members played by real Men, the ball on the clips' and the free tracks.
void BM_CutscenePlayerFrame(benchmark::State &state)
{
    char folder[] = "/tmp/cutscene-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::vector<uint8_t> script = Script();
    std::vector<BigWriterEntry> entries = {{"01_01.cut", std::string(script.begin(), script.end())}};
    // Clips as long as the cutscene, each with a whole-body motion the men
    // are posed by every frame, and an empty list of morph keys.
    std::string clip(ANIMCLIP_HEADER_SIZE, '\0');
    memcpy(&clip[0], &kLengthMs, 4);
    const uint32_t motionAt = ANIMCLIP_HEADER_SIZE;
    memcpy(&clip[8 + 4 * ANIMCLIP_PART_MOTION], &motionAt, 4);
    clip += AnimBankWriter_Anim(BenchAnim_Full(kLengthMs / 20 + 1));
    for (int k = 0; k < kLimits.clips; k++) entries.push_back({"01_01.cak", clip});
    for (int k = 0; k < kLimits.morphs; k++) entries.push_back({"01_01.mok", ""});
    for (int k = 0; k < kLimits.clips; k++) entries.push_back({"01_01.kfe", Track()});
    for (int k = 0; k < kLimits.freeTracks; k++) entries.push_back({"01_01.kfc", Track()});
    std::filesystem::create_directories(std::string(folder) + "/cutscene");
    if (!BigWriter_WriteFile(std::string(folder) + "/cutscene/cutscene.big", BigWriter_Build(entries))) {
        state.SkipWithError("archive not written");
        return;
    }
    BenchEngineParams b;
    b.dataFolder = folder;
    b.mathLibrary = 1; // the posing, and the ball released at a free track's end
    if (!BenchEngine_Open(state, b, "no engine")) return;
    FrameTiming_Init();
    static Man men[2][CUTSCENE_CAST_SIDE];
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < CUTSCENE_ON_PITCH; slot++) {
            men[team][slot] = Man{};
            men[team][slot].bodyScale = 1.0f;
            Man &m = men[team][slot];
            AnimPlayer_Init(&m.player, MAN_BONES, AnimPlayer_GetFootballerMirrorMap(), m.pose, &m.anchorFacing,
                            &m.anchorPosition);
            FootballerModels_Set(ManRef{team, slot}, &men[team][slot]);
        }
    Cutscene_Init();
    if (Cutscene_LoadArchive(1) != 0 || Cutscene_Play(1, 1, nullptr, 1) != 1) {
        state.SkipWithError("cutscene not started");
    } else {
        for (int i = 0; i < 100 && Cutscene_IsLoading(); i++) {
            File_PollAsync();
            Cutscene_Update();
        }
        if (!Cutscene_IsPlaying()) state.SkipWithError("cutscene not loaded");
        for (auto _ : state) {
            Cutscene_Update();
            Cutscene_Render(1);
            Cutscene_Render(0);
            benchmark::DoNotOptimize(Cutscene_GetClockMs());
        }
    }
    Cutscene_DeInit();
    FootballerModels_Reset();
    BenchEngine_Stop();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CutscenePlayerFrame);

// The default archive's shape: every category and variant the director asks
// for, each a script, two clips, a ball-track and a raw-data member.
void BM_CutsceneArchiveSizing(benchmark::State &state)
{
    const int categories[][2] = {{34, 1}, {33, 13}, {11, 2}, {2, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 1},
                                 {10, 1}, {14, 3}, {24, 1}, {25, 1}, {28, 3}, {37, 1}};
    std::vector<std::string> names;
    std::vector<uint32_t> sizes;
    for (const auto &c : categories)
        for (int v = 1; v <= c[1]; v++) {
            char base[16];
            snprintf(base, sizeof base, "%.2d_%.2d", c[0], v);
            for (const char *ext : {".cut", ".cak", ".cak", ".kfe", ".dat"}) {
                names.push_back(std::string(base) + ext);
                sizes.push_back(ext[1] == 'c' && ext[2] == 'u' ? 88u * (uint32_t)(40 + v) : 4096u + 64u * (uint32_t)v);
            }
        }
    std::vector<const char *> p;
    for (const std::string &n : names) p.push_back(n.c_str());
    CutsceneSizing sizing;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CutsceneArchive_Size(p.data(), sizes.data(), (int)p.size(), &sizing));
    }
}
BENCHMARK(BM_CutsceneArchiveSizing);

} // namespace
