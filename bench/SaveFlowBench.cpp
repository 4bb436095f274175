// The start-up check of a full main game folder (every tournament slot, the
// custom squads and the four reserved squad files read through the save
// layer into one buffer: folder check, header, signature, content checks)
// beside plain reads of the same files. Budget: within 2x.
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/screens/SaveFlow.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Path without a trailing slash; PlainReads adds "/" and a file name. Start fills it last, so it
// is empty before then.
std::string s_folder;
std::string s_documents;

// The benchmark's own documents folder goes when the program ends.
void RemoveDocuments()
{
    // With an error code remove_all reports a failed delete instead of throwing; an exception
    // leaving an exit handler would end the program through std::terminate.
    std::error_code ignored;
    if (!s_documents.empty()) std::filesystem::remove_all(s_documents, ignored);
}

// The static flag limits the set-up to one run per process, since the library may call a benchmark
// function several times while it settles on an iteration count.
void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/tw_flowbench_XXXXXX";
    const char *made = mkdtemp(pattern);
    if (!made) {
        std::fprintf(stderr, "no temporary folder\n");
        std::exit(1);
    }
    const std::string docs = made;
    s_documents = docs;
    // Registered once s_documents holds the path. Both strings were constructed before this call,
    // so the handler runs before their destructors.
    std::atexit(RemoveDocuments);
    setenv("TW_DOCUMENTS_DIR", docs.c_str(), 1);
    BenchEngine_StartHeap(48u << 20, 1);
    FileParams fp;
    File_GetDefaults(&fp);
    std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
    File_Init(&fp);
    Memcard_Init(nullptr);
    GameData::Init();
    SaveFlow_Install();
    if (SaveFlow_CreateGameFolder(SAVEGAME_DEVICE_HARD_DISK) != 0) std::fprintf(stderr, "no main game folder\n");
    // The middle part repeats fp.userFolder above; the two must change together or PlainReads
    // opens nothing.
    s_folder = docs + "/Turfwise Soccer 2006/" + SAVEGAME_MAIN_FOLDER_NAME;
}

// The same files read whole, nothing checked.
bool PlainReads(std::vector<uint8_t> &buffer)
{
    // Eleven tournament files, one custom squad file and four reserved ones, 16 in all. One that
    // cannot be opened fails the whole pass.
    static const char *const kFiles[] = {"Tournaments0.dat", "Tournaments1.dat", "Tournaments2.dat", "Tournaments3.dat",
                                         "Tournaments4.dat", "Tournaments5.dat", "Tournaments6.dat", "Tournaments7.dat",
                                         "Tournaments8.dat", "Tournaments9.dat", "Tournaments10.dat", "CustomSquad0.dat",
                                         "CustomSquA0.dat",  "CustomSquA1.dat",  "CustomSquA2.dat",  "CustomSquA3.dat"};
    for (const char *f : kFiles) {
        const int fd = open((s_folder + "/" + f).c_str(), O_RDONLY);
        if (fd < 0) return false;
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        close(fd);
        // Zero bytes counts as failure too, so an empty file is not timed as a good read. The
        // descriptor is already closed here.
        if (n <= 0) return false;
    }
    return true;
}

void BM_VerifyAgainstPlainReads(benchmark::State &state)
{
    Start();
    // Each file overwrites the one before. The size has to cover the largest file, as PlainReads
    // makes a single read call per file and does not notice a longer one.
    std::vector<uint8_t> buffer(102400);
    using Clock = std::chrono::steady_clock;
    double verify = 0, plain = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool verified = SaveFlow_VerifyGameFolder(SAVEGAME_DEVICE_HARD_DISK, nullptr) == 0;
        const Clock::time_point t1 = Clock::now();
        const bool read = PlainReads(buffer);
        const Clock::time_point t2 = Clock::now();
        // Tested after the last clock reading and before the sums, so a failed iteration adds
        // nothing to either total.
        if (!verified || !read) {
            state.SkipWithError("the folder did not read");
            break;
        }
        verify += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = (double)state.iterations();
    // Guards both divisions. The ratio of totals equals the ratio of means: 30 ms against 20 ms
    // over 10 iterations gives 3, 2 and 1.5.
    if (n > 0 && plain > 0) {
        state.counters["verify_ms"] = verify / n;
        state.counters["plain_ms"] = plain / n;
        state.counters["ratio"] = verify / plain;
    }
}
BENCHMARK(BM_VerifyAgainstPlainReads)->Unit(benchmark::kMillisecond);

} // namespace
