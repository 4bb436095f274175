// A full-screen video player for tests (Video_SetFullScreenPlayer) that
// plays nothing and keeps the file ids it was given, in order; and short
// intro videos for data folders of a test's own.
#pragma once

#include <string>
#include <vector>

// Installs the player with an empty list.
void IntroVideos_Install();
// Removes it.
void IntroVideos_Remove();
// The file ids played since the install.
const std::vector<int> &IntroVideos_GetPlayed();

// Writes both intro videos ("frontend/sting.vid", "frontend/attract.vid"),
// three frames each, into the data folder with the build's introgen. True
// when both were written.
bool IntroVideos_WriteShort(const std::string &dataFolder);
