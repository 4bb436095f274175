// Stands in for the renderer's screenshot until it is built: the picture on
// the display is saved as a 24-bit BMP file "shot%03i.bmp" (the first free
// number of 0 to 999; shot999.bmp is overwritten when all are taken) in the
// folder "ScreenShots" beside the program.
#pragma once
#include <cstdint>

constexpr uint32_t SCREENSHOT_FAILED = 0x80004005u;

// 0 on success, SCREENSHOT_FAILED (with a line in the error log) otherwise.
uint32_t Screenshot();
