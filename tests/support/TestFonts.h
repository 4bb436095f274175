// A small front-end font set for tests that measure or draw layout texts:
// "frontend\fonts.big" in a folder of the test's own, holding "SwissLi_13"
// (the default font) with a glyph for every printable Latin-1 character, 8
// texels high and 6 wide (3 for the lower-case letters a to z, so case shows
// in widths) on a white texture: each glyph draws as a solid box. The texture module must be
// running; the font module and the text resources are started here.
#pragma once
#include <string>

// Writes the archive under `folder`, points the file system at it and runs
// Font_Init and TextResource_Init. 0 on success.
int TestFonts_Start(const std::string &folder);
// TextResource_DeInit and the data folder back to the default.
void TestFonts_Stop();
