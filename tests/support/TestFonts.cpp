/*
 * Builds a font texture and its glyph table in memory, packs both into an archive and starts the
 * font, file and text modules on it. The archive has to be written before TextResource_Init, whose
 * default font decides the result.
 */
#include "tests/support/TestFonts.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "Core/text/Font.h"
#include "game/ui/TextResource.h"
#include "tests/Core/text/PcfBuilder.h"
#include "tests/support/TestEngine.h"
#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"

#include <vector>

int TestFonts_Start(const std::string &folder)
{
    std::vector<uint32_t> px(256 * 128, 0xFFFFFFFFu);
    std::vector<uint8_t> dds = DdsWriter_Write(21, 256, 128, px.data(), 1, 1);
    PcfDesc d;
    d.height = 8;
    d.space = 6;
    d.letterSpacing = 0;
    d.lineGap = 2;
    for (int c = 33; c < 256; c++) {
        // Skips the control characters from 127 to 159, which leaves 190 glyphs.
        if (c >= 127 && c < 160) continue;
        const int i = (int)d.glyphs.size();
        const uint16_t w = c >= 'a' && c <= 'z' ? 3 : 6;
        // Cells are 8 texels square, 32 to a row: glyph 33 sits at (8, 8). The 190 glyphs take six
        // rows, 48 of the texture's 128 texels.
        d.glyphs.push_back({(uint8_t)c, (uint16_t)(i % 32 * 8), (uint16_t)(i / 32 * 8), w, 8, {}});
    }
    std::vector<uint8_t> pcf = PcfBuild(d);
    std::vector<uint8_t> big = BigWriter_Build({{"SwissLi_13.dds", std::string(dds.begin(), dds.end())},
                                                {"SwissLi_13.pcf", std::string(pcf.begin(), pcf.end())}});
    if (!TestWriteFile(folder + "/frontend/fonts.big", big.data(), big.size())) return 1;
    if (Font_Init(nullptr) != 0) return 1;
    File_SetDataFolder(folder.c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
    TextResource_Init();
    return TextResource_GetDefaultFont() ? 0 : 1;
}

void TestFonts_Stop()
{
    TextResource_DeInit();
    File_SetDataFolder(nullptr);
}
