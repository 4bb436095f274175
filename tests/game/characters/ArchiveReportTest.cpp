// The loaders' archive reports: their lines, their count, and which files
// they name once a run.
#include "game/characters/ArchiveReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArchiveReportTest, LinesNameTheFileOrSpeakInTheLoadersWords)
{
    ArchiveReport r = {"kits", 0, {}, {}, 0};
    struct Case {
        int kind; // 0 by file id, 1 by path, 2 own words
        const char *text;
        const char *line;
    } cases[] = {
        {0, "missing", "kits: \"kits\\common.big\" missing"},
        {1, "refused: short", "kits: \"worlddat\\KITS.DAT\" refused: short"},
        {2, "design 3 has no \"GLOVE\"", "kits: design 3 has no \"GLOVE\""},
    };
    int count = 0;
    for (const Case &c : cases) {
        if (c.kind == 0) ArchiveReport_Write(&r, 47, c.text);
        else if (c.kind == 1) ArchiveReport_WritePath(&r, "worlddat\\KITS.DAT", c.text);
        else ArchiveReport_WriteText(&r, c.text);
        EXPECT_EQ(r.count, ++count);
        EXPECT_STREQ(r.last, c.line);
    }
    // A line longer than the record keeps is cut, never overrun.
    const std::string longText(400, 'x');
    ArchiveReport_WriteText(&r, longText.c_str());
    EXPECT_EQ(std::string(r.last), "kits: " + longText.substr(0, sizeof r.last - 1 - 6));
}

TEST(ArchiveReportTest, FilesAreNamedOnceARunByTheirPath)
{
    ArchiveReport r = {"body archive", 0, {}, {}, 0};
    ArchiveReport_Missing(&r, 47);
    ArchiveReport_Missing(&r, 47);
    EXPECT_EQ(r.count, 1);
    EXPECT_STREQ(r.last, "body archive: \"kits\\common.big\" missing");
    // The same path from another buffer is the same file.
    char copy[] = "kits\\common.big";
    EXPECT_EQ(ArchiveReport_IsFirst(&r, copy), 0);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "kits\\kits.big"), 1);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "kits\\kits.big"), 0);
    // Past the list's room every file is still named, each time.
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "a"), 1);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "b"), 1);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "c"), 1);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "c"), 1);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "a"), 0);
    // A new run names them again; the count stays.
    ArchiveReport_NewRun(&r);
    ArchiveReport_Missing(&r, 47);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(ArchiveReport_IsFirst(&r, "kits\\kits.big"), 1);
}

} // namespace
