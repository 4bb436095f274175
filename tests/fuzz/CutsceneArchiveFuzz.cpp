// The cutscene archive against arbitrary input. The first byte picks the
// reader: odd binds a ".cut" member (the next three bytes are the loaded
// clip, morph and free-track counts) and plays it for a while; even with
// bit 2 builds an archive for the player (each member a name byte, a 16-bit
// length and its bytes), which sizes it, loads each of its cutscenes and
// plays them; other even values size a member directory (each entry a name
// length, the name and a 32-bit size).
// Sizing either refuses or gives every member a slot at least its size;
// binding keeps only nodes that pass the checks, and playback ends or keeps
// within its records; the player loads no more members than its slots.
#include "Core/file/BigFile.h"
#include "game/characters/Man.h"
#include "game/characters/MorphKeys.h"
#include "tests/Core/math/MathTestSupport.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/match/FrameTiming.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "tests/support/TestEngine.h"
#include "tools/common/BigWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void Directory(const uint8_t *data, size_t size)
{
    std::vector<std::string> names;
    std::vector<uint32_t> sizes;
    size_t at = 0;
    while (at < size && names.size() < 512) {
        const size_t len = data[at++] % 16;
        if (at + len + 4 > size) break;
        names.emplace_back((const char *)data + at, len);
        at += len;
        sizes.push_back((uint32_t)data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16 |
                        (uint32_t)data[at + 3] << 24);
        at += 4;
    }
    std::vector<const char *> p;
    for (const std::string &n : names) p.push_back(n.c_str());
    static CutsceneSizing sizing;
    const int r = CutsceneArchive_Size(p.data(), sizes.data(), (int)p.size(), &sizing);
    if (r != CUTSIZE_OK) {
        if (sizing.cutscenes != 0) std::abort();
        return;
    }
    int slot[CUTSCENE_MEMBER_TYPES] = {};
    for (size_t i = 0; i < p.size(); i++) {
        const int type = CutsceneArchive_TypeOf(p[i]);
        if (type == CUTMEMBER_SCRIPT) {
            for (int &s : slot) s = 0;
            if (sizes[i] > sizing.largestScript) std::abort();
        }
        const int k = slot[type]++;
        if (k >= sizing.slots[type] || k >= CUTSCENE_MAX_SLOTS || sizes[i] > sizing.slotSize[type][k]) std::abort();
    }
}

void Script(const uint8_t *data, size_t size)
{
    if (size < 3) return;
    const CutsceneBindLimits limits = {data[0] % 8, data[1] % 8, data[2] % 8};
    data += 3, size -= 3;
    static auto script = std::make_unique<CutsceneScript>();
    static auto play = std::make_unique<CutscenePlayback>();
    if (CutsceneScript_Bind(data, (uint32_t)size, limits, script.get()) != CUTBIND_OK) return;
    if (script->count + script->skipped != (int)(size / CUTSCRIPT_NODE_BYTES)) std::abort();
    for (int i = 0; i < script->count; i++)
        if (!CutsceneScript_NodeIsValid(script->nodes[i], limits)) std::abort();
    CutsceneStaging staging{};
    CutsceneScript_ChooseMirror(*script, &staging);
    CutsceneScript_Begin(script.get(), play.get(), staging, 0, limits.freeTracks);
    for (int32_t ms = 0; ms < 20000; ms += 97) {
        if (CutsceneScript_Update(script.get(), play.get(), ms, nullptr) != 1) break;
        if (play->camera.focusElement >= 0 && CutsceneScript_ActorOf(play->camera.focusElement) < 0) std::abort();
        for (const CutsceneActor &a : play->actors)
            if (a.clip >= limits.clips || a.morph >= limits.morphs) std::abort();
    }
}

TestTempDir *g_dir;

void StartPlayer()
{
    if (g_dir) return;
    TestEngine_Start(32u << 20);
    // A free ball track that ends hands the ball to the ball's own step.
    MathFunctionsParams math;
    MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
    MathFunctions_Init(&math);
    g_dir = new TestTempDir();
    File_SetDataFolder(g_dir->path.c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
    static const FrameTimingHooks timing = {[] { return 100; }}; // normal game speed
    FrameTiming_SetHooks(&timing);
    FrameTiming_Init();
    Cutscene_Init();
}

void CheckLoaded()
{
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) {
        const int slots = t == CUTMEMBER_SCRIPT ? 1 : Cutscene_GetSlotCount(t);
        if (Cutscene_GetLoadedCount(t) > slots) std::abort();
    }
}

// Members of cutscenes 01_01..01_04 by a name byte (variant, extension);
// a script's length is whole nodes so that it reaches the binding.
void Player(const uint8_t *data, size_t size)
{
    static const char *const kExt[] = {".cut", ".cak", ".mok", ".kfe", ".kfc", ".dat"};
    std::vector<BigWriterEntry> entries;
    size_t at = 0;
    while (at + 3 <= size && entries.size() < 64) {
        const uint8_t b = data[at];
        const int type = (b >> 2) % 6;
        char name[16];
        snprintf(name, sizeof name, "01_%.2d%s", (b & 3) + 1, kExt[type]);
        size_t len = (size_t)data[at + 1] | (size_t)data[at + 2] << 8;
        at += 3;
        if (type == CUTMEMBER_SCRIPT) len = (len % 12) * CUTSCRIPT_NODE_BYTES;
        len = std::min(len, size - at);
        entries.push_back({name, std::string((const char *)data + at, len)});
        at += len;
    }
    if (entries.empty()) return;
    StartPlayer();
    const std::vector<uint8_t> image = BigWriter_Build(entries);
    if (image.empty() || !TestWriteFile(g_dir->File("cutscene/cutscene.big"), image.data(), image.size())) return;
    if (Cutscene_LoadArchive(1) != 0) {
        if (Cutscene_IsArchiveLoaded() || BigFile_IsOpen()) std::abort();
        return;
    }
    for (int v = 1; v <= 4; v++) {
        if (!Cutscene_Play(1, v, nullptr, v == 4)) continue;
        for (int i = 0; i < 50 && Cutscene_IsLoading(); i++) {
            File_PollAsync();
            Cutscene_Update();
        }
        CheckLoaded();
        for (int i = 0; i < 200 && Cutscene_IsPlaying(); i++) {
            Cutscene_Update();
            if (Cutscene_IsPlaying() && Cutscene_GetRemainingMs() < 0) std::abort();
        }
        Cutscene_Stop();
    }
    Cutscene_LoadArchive(0);
    if (BigFile_IsOpen()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > (1u << 20)) return 0;
    // The raw-data and morph-key members as the player hands them on.
    if ((data[0] & 0x0B) == 0x0A) {
        Man man{};
        const float timeMs = (float)(data[0] >> 4) * 100.0f;
        Man_ApplyCutsceneData(data + 1, (uint32_t)(size - 1), &man, timeMs);
        MorphKeyTable table;
        MorphKeys_Bind(data + 1, (uint32_t)(size - 1), &table);
        MorphKeys_Apply(&table, timeMs, man.morphWeights);
        return 0;
    }
    if (data[0] & 1) Script(data + 1, size - 1);
    else if (data[0] & 4) Player(data + 1, size - 1);
    else Directory(data + 1, size - 1);
    return 0;
}
