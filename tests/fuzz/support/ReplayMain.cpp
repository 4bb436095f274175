// Replays a fuzz target's corpus as an ordinary test: every file under the
// folders given on the command line is fed to LLVMFuzzerTestOneInput once.
// A crash or sanitizer report fails the test, and so does a folder that is
// missing or cannot be read (a renamed target must not replay nothing).
// Arguments starting with '-' are libFuzzer's options and are passed over,
// so the replay test's command is the same whichever program runs it.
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
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] == '-') continue;
        std::error_code ec;
        if (!fs::is_directory(argv[i], ec)) {
            std::fprintf(stderr, "corpus folder %s is missing\n", argv[i]);
            return 1;
        }
    }
    size_t count = 0;
    // The empty input always runs: readers must refuse it cleanly.
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] == '-') continue;
        std::error_code ec;
        fs::recursive_directory_iterator it(argv[i], ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", it->path().c_str());
                return 1;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            count++;
        }
        if (ec) {
            std::fprintf(stderr, "cannot read corpus folder %s: %s\n", argv[i], ec.message().c_str());
            return 1;
        }
    }
    std::printf("replayed %zu corpus files\n", count);
    return 0;
}
