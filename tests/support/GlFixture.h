// Starts the graphics stack on the headless OpenGL device for pixel tests,
// and reads the back buffer back. The engine bottom (TestEngine_Start) must
// be running; TestEngine_Stop shuts the graphics down with everything else.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GlFixtureOptions {
    uint32_t width = 160;
    uint32_t height = 128;
    bool shaders = false;  // vertex and pixel shaders on (the toon and skinned paths)
    bool palettes = false; // Palette_Init before the textures
};

// RenderState, Shader, (Palette), Texture, the GL device, Graphics,
// Viewport (whole back buffer, selected) and Blitter2D scaled to the size.
// 0 on success; on failure a message in *error when given.
int GlFixture_Start(const GlFixtureOptions &options, std::string *error = nullptr);

// For a device the game's own start made (GlMatchRun): the reads and
// bitmaps below cover a back buffer of this size. The drivers loaded by then
// stay loaded until the process ends.
void GlFixture_Adopt(uint32_t width, uint32_t height);

uint32_t GlFixture_Width();
uint32_t GlFixture_Height();

// The back buffer as 0xAARRGGBB, row 0 at the top.
std::vector<uint32_t> GlFixture_ReadBackBuffer();
// One pixel's 0x00RRGGBB.
uint32_t GlFixture_Pixel(int x, int y);
// Writes the back buffer as a 24-bit bitmap (folders made as needed), for a
// person to look at. True when written.
bool GlFixture_SaveBitmap(const std::string &path);

// Whether the pitch shows around (x, y) of a width x height picture: most
// (13 or more) of a 5x5 patch of points 8 pixels apart centred there, moved
// inside the picture, are grass green. A pitch line, the ball or a man's
// feet on the point itself leave the answer as it is. `pixel` gives a
// point's 0x00RRGGBB.
bool GlFixture_IsGreenPatch(const std::function<uint32_t(int x, int y)> &pixel, int width, int height, int x, int y);
// The same over the back buffer as read now.
bool GlFixture_IsGreenPatch(int x, int y);
