#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "game/ui/TextResource.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

// Without fonts in the data every slot answers the (missing) default font,
// and nothing is left open.
TEST(TextResourceFont, MissingFontsGiveNoDefault)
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
    TextResource_Init();
    for (int i : {-1, 0, 5, 6, 7}) EXPECT_EQ(TextResource_GetFont(i), nullptr) << i;
    EXPECT_FALSE(BigFile_IsOpen());
    TextResource_DeInit();
    TestEngine_Stop();
}
