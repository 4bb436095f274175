// A full-screen video player for tests (Video_SetFullScreenPlayer) that
// plays nothing and keeps the file ids it was given, in order.
#pragma once

#include <vector>

// Installs the player with an empty list.
void IntroVideos_Install();
// Removes it.
void IntroVideos_Remove();
// The file ids played since the install.
const std::vector<int> &IntroVideos_GetPlayed();
