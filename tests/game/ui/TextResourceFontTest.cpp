#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "game/ui/TextResource.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

// Without fonts in the data (or for a number outside the table) there is
// no font, and asking again does not try to keep anything open.
TEST(TextResourceFont, MissingOrOutOfRangeFontsAreNull)
{
    TestEngine_Start(4u << 20);
    TestTempDir dir;
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    File_SetDataFolder(dir.path.c_str());
    BigFileParams bp;
    BigFile_GetDefaults(&bp);
    BigFile_Init(&bp);
    EXPECT_EQ(TextResource_GetFont(-1), nullptr);
    EXPECT_EQ(TextResource_GetFont(8), nullptr);
    EXPECT_EQ(TextResource_GetFont(5), nullptr);
    EXPECT_EQ(TextResource_GetFont(5), nullptr);
    EXPECT_FALSE(BigFile_IsOpen());
    TextResource_FreeFonts();
    TestEngine_Stop();
}
