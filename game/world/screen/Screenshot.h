// Saves the game's frame (the last one presented, at the drawing area's
// size) as a 24-bit BMP file "shot%03i.bmp" with the first free number of
// 0 to 999, in the folder "ScreenShots" of the game's documents folder.
#pragma once
#include <cstdint>

constexpr uint32_t SCREENSHOT_FAILED = 0x80004005u;
constexpr int SCREENSHOT_MAX_FILES = 1000;

// 0 on success; SCREENSHOT_FAILED with one line in the error log otherwise
// (no device, the frame cannot be read, no memory, all 1000 names taken, the
// file cannot be created or written whole).
uint32_t Screenshot();
// The last file name tried or written ("ScreenShots\shotNNN.bmp" in the
// documents folder), empty before the first screenshot.
const char *Screenshot_GetLastName();
