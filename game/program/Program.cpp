// The executable's entry: reads the few command-line options of this
// platform, chooses the video driver, then runs the game's entry.
//
//   TurfwiseSoccer2006 [--data <folder>] [--frames <n>] [--help] [--version]
//
// --data names the data folder (default: $TW_DATA_DIR, else "data" beside
// the program, else the installed data folder); --frames ends the game after
// n frames (headless runs).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/program/GlobalNew.h"
#include "game/shell/Main.h"
#include "platform/os/OsWindow.h"

#ifndef TW_VERSION
#define TW_VERSION "unknown"
#endif

namespace {

void PrintUsage(FILE *to, const char *program)
{
    fprintf(to,
            "usage: %s [--data <folder>] [--frames <n>]\n"
            "\n"
            "  --data <folder>  read the game data from <folder>\n"
            "  --frames <n>     quit after n frames\n"
            "  --help           show this text and exit\n"
            "  --version        show the version and exit\n",
            program);
}

// A bad command line: what is wrong and the usage on stderr, exit code 2.
int Usage(const char *program, const char *problem, const char *argument)
{
    fprintf(stderr, "%s: %s '%s'\n", program, problem, argument);
    PrintUsage(stderr, program);
    return 2;
}

void PrintVersion()
{
    CoreVersion engine = {0, 0, 0, 0};
    System_GetVersion(&engine);
    printf("TurfwiseSoccer2006 %s (engine %d.%d.%d)\n", TW_VERSION, (int)engine.major, (int)engine.minor,
           (int)engine.revision);
}

} // namespace

int main(int argc, char **argv)
{
    GlobalNew_SetMainThread();
    const char *dataFolder = nullptr;
    long frames = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout, argv[0]);
            return 0;
        } else if (strcmp(argv[i], "--version") == 0) {
            PrintVersion();
            return 0;
        } else if (strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            dataFolder = argv[++i];
        } else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char *end = nullptr;
            const char *count = argv[++i];
            frames = strtol(count, &end, 10);
            if (!end || *end || frames <= 0 || frames > 100000000)
                return Usage(argv[0], "bad frame count", count);
        } else if (strcmp(argv[i], "--data") == 0 || strcmp(argv[i], "--frames") == 0) {
            return Usage(argv[0], "missing value after", argv[i]);
        } else {
            return Usage(argv[0], "unknown option", argv[i]);
        }
    }
    if (dataFolder)
        File_SetDataFolder(dataFolder);
    Main_SetFrameLimit((int)frames);
    OsWindow_ChooseVideoDriver();
    OsWindow_InstallQuitSignals();
    return WinMain(nullptr, nullptr, "", 1);
}
