#include "tests/support/IntroVideos.h"

#include "game/shell/Video.h"

namespace {
std::vector<int> g_played;

void PlayNothing(int fileId, int) { g_played.push_back(fileId); }
} // namespace

void IntroVideos_Install()
{
    g_played.clear();
    Video_SetFullScreenPlayer(PlayNothing);
}

void IntroVideos_Remove() { Video_SetFullScreenPlayer(nullptr); }

const std::vector<int> &IntroVideos_GetPlayed() { return g_played; }
