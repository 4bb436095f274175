// A tournament save written and read back through the save layer (header,
// signature, the save storage's worker, temporary file, flush and rename,
// then the checked read through a scratch block) beside the plain way to
// keep the same bytes safely: write a temporary file, fsync, rename, read.
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "Core/system/Destruct.h"
#include "game/data/Competition.h"
#include "game/data/SaveGame.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string s_docs;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    char pattern[] = "/tmp/tw_savebench_XXXXXX";
    s_docs = mkdtemp(pattern);
    setenv("TW_DOCUMENTS_DIR", s_docs.c_str(), 1);
    BenchEngine_StartHeap(32u << 20, 1);
    FileParams fp;
    File_GetDefaults(&fp);
    std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
    File_Init(&fp);
    Memcard_Init(nullptr);
    SaveFolderRequest r{};
    r.folderKind = SAVEFOLDER_MAIN;
    r.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(r.name, SAVEGAME_MAIN_FOLDER_NAME);
    SaveGame_CreateFolder(&r, nullptr, nullptr);
}

SaveSlot TournamentSlot(const SaveBuffer &buffer)
{
    SaveSlot s;
    SaveGame_ResetSlot(&s);
    s.saveKind = SAVEKIND_TOURNAMENTS;
    s.folderKind = SAVEFOLDER_MAIN;
    s.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(s.folderName, SAVEGAME_MAIN_FOLDER_NAME);
    s.slotNumber = 0;
    s.buffer = buffer;
    return s;
}

void BM_SaveLayerRoundTrip(benchmark::State &state)
{
    Start();
    SaveBuffer out, in;
    SaveGame_AllocBuffer(&out, TOURNAMENT_BYTES);
    SaveGame_AllocBuffer(&in, TOURNAMENT_BYTES);
    std::memset(out.payload + TOURNAMENT_ROUNDS, 0xFF, TOURNAMENT_ROUND_BYTES * TOURNAMENT_MAX_ROUNDS);
    SaveSlot w = TournamentSlot(out), r = TournamentSlot(in);
    for (auto _ : state) {
        if (SaveGame_Write(&w, 0, nullptr, 0, 0) != 0 || SaveGame_Read(&r, 0, nullptr) != 0) {
            state.SkipWithError("save round trip failed");
            break;
        }
        benchmark::DoNotOptimize(in.payload[0]);
    }
    SaveGame_FreeBuffer(&out);
    SaveGame_FreeBuffer(&in);
}
BENCHMARK(BM_SaveLayerRoundTrip)->Unit(benchmark::kMillisecond);

// The plain way: a temporary file written and synced, renamed over the
// target, then read back. With `syncFolder` the folder is synced after the
// rename, as the save storage does so that the rename itself survives a
// power cut.
bool PlainRoundTrip(const std::vector<uint8_t> &out, std::vector<uint8_t> &in, bool syncFolder)
{
    const size_t size = out.size();
    const std::string target = s_docs + "/plain.dat", temp = target + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && write(fd, out.data(), size) == (ssize_t)size && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (ok && syncFolder) {
        int dir = open(s_docs.c_str(), O_RDONLY | O_DIRECTORY);
        ok = dir >= 0 && fsync(dir) == 0;
        if (dir >= 0) close(dir);
    }
    fd = open(target.c_str(), O_RDONLY);
    ok = ok && fd >= 0 && read(fd, in.data(), size) == (ssize_t)size;
    if (fd >= 0) close(fd);
    return ok;
}

std::vector<uint8_t> PlainBytes() { return std::vector<uint8_t>(SaveGame_GetBlockSize(TOURNAMENT_BYTES) + SAVEGAME_HEADER_BYTES, 0x5A); }

// `range(0)` 1 also syncs the folder after the rename.
void BM_PlainRoundTrip(benchmark::State &state)
{
    Start();
    std::vector<uint8_t> out = PlainBytes(), in(out.size());
    for (auto _ : state) {
        if (!PlainRoundTrip(out, in, state.range(0) != 0)) {
            state.SkipWithError("plain round trip failed");
            break;
        }
        benchmark::DoNotOptimize(in[0]);
    }
}
BENCHMARK(BM_PlainRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The budget's comparison in one run: each iteration times the save layer's
// round trip and the plain one with the folder synced (the same two syncs
// and rename the save storage does), back to back, so a busy machine slows
// both alike. Counters: each side's mean in ms and "ratio" = layer / plain
// (the budget is 1.5). The save layer's further cost is what it owes its
// callers: the folder check before the write and before the read (a walk of
// the save root and the folder's SaveInfo read), the signature over the
// block, and the hand-over of each write to the save storage's worker.
void BM_SaveLayerAgainstPlain(benchmark::State &state)
{
    Start();
    SaveBuffer out, in;
    SaveGame_AllocBuffer(&out, TOURNAMENT_BYTES);
    SaveGame_AllocBuffer(&in, TOURNAMENT_BYTES);
    SaveSlot w = TournamentSlot(out), r = TournamentSlot(in);
    std::vector<uint8_t> plainOut = PlainBytes(), plainIn(plainOut.size());
    using Clock = std::chrono::steady_clock;
    double layer = 0, plain = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool layerOk = SaveGame_Write(&w, 0, nullptr, 0, 0) == 0 && SaveGame_Read(&r, 0, nullptr) == 0;
        const Clock::time_point t1 = Clock::now();
        const bool plainOk = PlainRoundTrip(plainOut, plainIn, true);
        const Clock::time_point t2 = Clock::now();
        if (!layerOk || !plainOk) {
            state.SkipWithError("round trip failed");
            break;
        }
        layer += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = (double)state.iterations();
    if (n > 0 && plain > 0) {
        state.counters["layer_ms"] = layer / n;
        state.counters["plain_ms"] = plain / n;
        state.counters["ratio"] = layer / plain;
    }
    SaveGame_FreeBuffer(&out);
    SaveGame_FreeBuffer(&in);
}
BENCHMARK(BM_SaveLayerAgainstPlain)->Unit(benchmark::kMillisecond);

} // namespace
