/*
 * Stands in for the game's full-screen video player: each request is noted by its file id and
 * returns at once. Installing empties the list, while removing keeps it, so a test can read it
 * after the run.
 */
#include "tests/support/IntroVideos.h"

#include "game/shell/Video.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>

namespace {
std::vector<int> g_played;

void PlayNothing(int fileId, int, int) { g_played.push_back(fileId); }
} // namespace

void IntroVideos_Install()
{
    g_played.clear();
    Video_SetFullScreenPlayer(PlayNothing);
}

void IntroVideos_Remove() { Video_SetFullScreenPlayer(nullptr); }

const std::vector<int> &IntroVideos_GetPlayed() { return g_played; }

bool IntroVideos_WriteShort(const std::string &dataFolder)
{
    std::error_code error;
    std::filesystem::create_directories(dataFolder + "/frontend", error);
    for (const char *name : {"sting", "attract"}) {
        // The quotes keep a path with spaces in one piece.
        const std::string command = "'" + TestPaths_BuildFile("bin/introgen") +
                                    "' /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf '" + dataFolder +
                                    "/frontend/" + name + ".vid' 0 3 > /dev/null";
        // A folder that could not be made shows up here, as the tool's failure.
        if (std::system(command.c_str()) != 0) return false;
    }
    return true;
}
