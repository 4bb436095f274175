// Replays a fuzz target's corpus as an ordinary test: every file under the
// folders given on the command line is fed to LLVMFuzzerTestOneInput once.
// A crash or sanitizer report fails the test; a missing folder is fine.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    size_t count = 0;
    // The empty input always runs: readers must refuse it cleanly.
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 1; i < argc; i++) {
        std::error_code ec;
        if (!fs::exists(argv[i], ec)) continue;
        for (const auto &e : fs::recursive_directory_iterator(argv[i], ec)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            count++;
        }
    }
    std::printf("replayed %zu corpus files\n", count);
    return 0;
}
