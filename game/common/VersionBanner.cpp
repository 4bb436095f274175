/*
 * Formats a four-part version number into a static text that is printed only while a visible flag
 * is set, so both the read and the flag call must come before a draw shows the number.
 */
#include "game/common/VersionBanner.h"

#include "Core/text/Font.h"
#include "game/common/VersionInfo.h"

#include <cstdint>
#include <cstdio>

namespace {

// The program's file version (major, minor, build, revision).
const uint16_t kProgramFileVersion[4] = {1, 0, 0, 0};

struct Banner {
    char text[64];
    int32_t visible;
};

Banner s_banner = {"unknown version", 0};

} // namespace

void VersionBanner_Read()
{
    std::snprintf(s_banner.text, sizeof(s_banner.text), "%s", "unknown version");
    std::snprintf(s_banner.text, sizeof(s_banner.text), "Version %u.%u.%u.%u", (unsigned)kProgramFileVersion[0],
                  (unsigned)kProgramFileVersion[1], (unsigned)kProgramFileVersion[2],
                  (unsigned)kProgramFileVersion[3]);
}

const char *VersionBanner_GetText() { return s_banner.text; }
void VersionBanner_SetVisible(int flag) { s_banner.visible = flag; }
int VersionBanner_IsVisible() { return s_banner.visible; }

void VersionBanner_Draw()
{
    if (!s_banner.visible)
        return;
    // The font comes from the source installed in VersionInfo; with none installed it is null and
    // nothing is drawn.
    FontRecord *font = VersionInfo_GetFont(3);
    if (font)
        Font_Print(font, s_banner.text, 20.0f, 20.0f, 0, 0xFFF0F0F0u);
}
