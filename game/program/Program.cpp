// The executable's entry: reads the few command-line options of this
// platform, chooses the video driver, then runs the game's entry.
//
//   TurfwiseSoccer2006 [--data <folder>] [--frames <n>]
//
// --data names the data folder (default: $TW_DATA_DIR, else "data" beside
// the program); --frames ends the game after n frames (headless runs).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/file/File.h"
#include "game/program/GlobalNew.h"
#include "game/shell/Main.h"
#include "platform/os/OsWindow.h"

namespace {

int Usage(const char *program)
{
    fprintf(stderr, "usage: %s [--data <folder>] [--frames <n>]\n", program);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    GlobalNew_SetMainThread();
    const char *dataFolder = nullptr;
    long frames = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            dataFolder = argv[++i];
        } else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char *end = nullptr;
            frames = strtol(argv[++i], &end, 10);
            if (!end || *end || frames <= 0 || frames > 100000000)
                return Usage(argv[0]);
        } else {
            return Usage(argv[0]);
        }
    }
    if (dataFolder)
        File_SetDataFolder(dataFolder);
    Main_SetFrameLimit((int)frames);
    OsWindow_ChooseVideoDriver();
    OsWindow_InstallQuitSignals();
    return WinMain(nullptr, nullptr, "", 1);
}
