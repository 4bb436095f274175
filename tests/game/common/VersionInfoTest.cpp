/*
 * Tests the record that describes the program's build: its version, date, languages, edition,
 * platform and media. Most tests hand a small [config] text to the loader and compare what the
 * getters return, with a new load replacing the record for each case. A missing line generally
 * reads differently from an unknown value, and the tables cover both. The later tests follow the
 * start-up step, which reads the record from a file and then the launcher's settings, and check
 * the record in the source tree's data folder.
 */
#include "game/common/VersionInfo.h"
#include "game/common/VersionBanner.h"

#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/system/System.h"
#include "game/common/ConfigPc.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class VersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override { TestEngine_Start(); }
    void TearDown() override { TestEngine_Stop(); }

    // Puts the section header in front, so the cases list only their own lines. An ASSERT returns
    // only from this helper, so after a failed load the test is marked as failed but carries on.
    void Load(const std::string &configLines)
    {
        std::string text = "[config]\r\n" + configLines;
        ASSERT_EQ(VersionInfo_LoadFromText(text.data(), (uint32_t)text.size()), 1);
    }
};

TEST_F(VersionInfoTest, BuildKinds)
{
    // "dev" matches in either case and writes no number. Other text counts as a deliverable build
    // and is read as a number, so "rc" gives kind 1 with number 0. A missing line gives -1.
    struct Case {
        const char *line;
        int32_t kind;
        int32_t number; // -7: not written
    } cases[] = {
        {"version_build=dev\r\n", 0, -7},
        {"version_build=DEV\r\n", 0, -7},
        {"version_build=1234\r\n", 1, 1234},
        {"version_build=rc\r\n", 1, 0},
        {"", -1, -7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Load(c.line);
        int32_t number = -7;
        EXPECT_EQ(VersionInfo_GetBuild(&number), c.kind);
        EXPECT_EQ(number, c.number);
    }
    EXPECT_STREQ(VersionInfo_GetBuildKindName(0), "dev");
    EXPECT_STREQ(VersionInfo_GetBuildKindName(1), "deliverable");
    EXPECT_STREQ(VersionInfo_GetBuildKindName(-1), "UNKNOWN");
}

TEST_F(VersionInfoTest, LanguageLetters)
{
    // Each letter sets its own bit, and the eight known letters together give 255. Unknown letters
    // add nothing. Unlike the build kind, the letters must be lower case, so "E" gives 0.
    struct Case {
        const char *letters;
        int32_t bits;
    } cases[] = {
        {"efig", 1 + 2 + 4 + 16}, {"e", 1},  {"s", 8},   {"d", 32}, {"c", 64},
        {"k", 128},               {"efisgdck", 255}, {"xyz", 0}, {"E", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.letters);
        Load(std::string("languages=") + c.letters + "\r\n");
        EXPECT_EQ(VersionInfo_GetLanguages(), c.bits);
    }
    Load("");
    EXPECT_EQ(VersionInfo_GetLanguages(), 0);
}

TEST_F(VersionInfoTest, DateIsShownNewestPairFirst)
{
    Load("version_build=dev\r\nversion_major=1\r\nversion_minor=3\r\ndate=050612\r\nversion_demo=none\r\n");
    const VersionInfo *v = VersionInfo_Get();
    // The three pairs are stored in the order of the file and only turned round for display:
    // 050612 is kept as 5, 6, 12 and shown as 12.06.05.
    EXPECT_EQ(v->date[0], 5);
    EXPECT_EQ(v->date[1], 6);
    EXPECT_EQ(v->date[2], 12);
    int32_t first = 0;
    EXPECT_EQ(VersionInfo_GetDate(&first), 5);
    EXPECT_EQ(first, 5);
    char text[128];
    VersionInfo_FormatVersionText(text, (int)sizeof(text));
    EXPECT_STREQ(text, "Version 1.3 dev 12.06.05");

    Load("version_build=1234\r\nversion_major=2\r\nversion_minor=0\r\ndate=991231\r\nversion_demo=none\r\n");
    VersionInfo_FormatVersionText(text, (int)sizeof(text));
    EXPECT_STREQ(text, "Version 2.0 (build 1234) 31.12.99");

    // A small buffer is cut, never overrun.
    char small[8];
    // Returns the number of characters stored, 7 plus the terminator in 8 bytes, and not the
    // length of the uncut line.
    EXPECT_EQ(VersionInfo_FormatVersionText(small, (int)sizeof(small)), 7);
    EXPECT_STREQ(small, "Version");

    // Demo editions show no version line.
    Load("version_build=dev\r\nversion_demo=redbank\r\n");
    VersionInfo_FormatVersionText(text, (int)sizeof(text));
    EXPECT_STREQ(text, "");
}

TEST_F(VersionInfoTest, DateNeedsExactlySixDigits)
{
    // One digit too few, one too many, a letter among the digits, and no date at all. A bad date
    // is dropped as a whole: "05a612" must not leave 5 in the first place.
    const char *bad[] = {"date=05061\r\n", "date=0506120\r\n", "date=05a612\r\n", ""};
    for (const char *line : bad) {
        SCOPED_TRACE(line);
        Load(line);
        const VersionInfo *v = VersionInfo_Get();
        EXPECT_EQ(v->date[0], 0);
        EXPECT_EQ(v->date[1], 0);
        EXPECT_EQ(v->date[2], 0);
    }
}

TEST_F(VersionInfoTest, SkuCodesAndTheirTables)
{
    // The codes are taken from the program's own table, so the cases test the way from code to
    // index without spelling the codes out. An unknown code falls back to index 4 with value 3,
    // whereas a missing line gives -1 for both.
    struct Case {
        std::string line;
        int32_t sku;
        int32_t value;
    } cases[] = {
        {std::string("sku=") + VersionInfo_GetSkuCode(2), 2, 1},
        {std::string("sku=") + VersionInfo_GetSkuCode(0), 0, 0},
        {std::string("sku=") + VersionInfo_GetSkuCode(22), 22, 20},
        {"sku=nowhere", 4, 3},
        {"", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Load(c.line + "\r\n");
        // A missing entry is -1, so the preset -9 shows whether the getter wrote through the
        // pointer at all.
        int32_t sku = -9, value = -9;
        EXPECT_EQ(VersionInfo_GetSku(&sku), c.sku);
        EXPECT_EQ(sku, c.sku);
        EXPECT_EQ(VersionInfo_GetSkuValue(&value), c.value);
        EXPECT_EQ(value, c.value);
    }
    // Codes compare without case.
    std::string upper = VersionInfo_GetSkuCode(7);
    for (char &ch : upper)
        ch = (char)toupper((unsigned char)ch);
    Load("sku=" + upper + "\r\n");
    // The pointer may be null when only the return value is wanted.
    EXPECT_EQ(VersionInfo_GetSku(nullptr), 7);

    // Every code is three to six lower-case letters and unique.
    for (int i = 0; i < VERSIONINFO_SKU_COUNT; i++) {
        std::string code = VersionInfo_GetSkuCode(i);
        EXPECT_GE(code.size(), 3u) << i;
        EXPECT_LE(code.size(), 6u) << i;
        for (char ch : code)
            EXPECT_TRUE(ch >= 'a' && ch <= 'z') << code;
        // Comparing with the earlier codes alone covers each pair once. Two equal codes could not
        // be told apart in a config line.
        for (int j = 0; j < i; j++)
            EXPECT_NE(code, VersionInfo_GetSkuCode(j));
    }

    const int uk[] = {1, 3, 5, 9, 17, 18, 20, 22};
    int ukCount = 0;
    // Runs one past both ends, so -1 and the count itself must give 0. With the sum at 8, the
    // eight indices checked next are the only UK editions.
    for (int i = -1; i <= VERSIONINFO_SKU_COUNT; i++)
        ukCount += VersionInfo_IsUkSku(i);
    EXPECT_EQ(ukCount, 8);
    for (int i : uk)
        EXPECT_EQ(VersionInfo_IsUkSku(i), 1) << i;

    EXPECT_EQ(VersionInfo_GetClubValue(5), 4);
    EXPECT_EQ(VersionInfo_GetClubValue(14), 6);
    // Index 20 still has a value of its own, 0, which must not be confused with the -1 for an
    // index outside the table.
    EXPECT_EQ(VersionInfo_GetClubValue(20), 0);
    EXPECT_EQ(VersionInfo_GetClubValue(21), -1);
    EXPECT_EQ(VersionInfo_GetClubValue(-1), -1);
}

TEST_F(VersionInfoTest, PlatformMediaAndDemoTexts)
{
    // Unknown text is treated differently per field: an unknown platform or demo name gives 0, an
    // unknown medium gives -1. A missing line gives -1 for each of the three. "CD" and "hd" show
    // that the case of the medium does not matter.
    struct Case {
        const char *lines;
        int32_t platform, media, demo;
    } cases[] = {
        {"platform=PC\r\nmedia=hd\r\nversion_demo=none\r\n", 2, 2, 0},
        {"platform=gamecube\r\nmedia=CD\r\nversion_demo=harbour\r\n", 3, 0, 4},
        {"platform=xbox\r\nmedia=dvd\r\nversion_demo=summershow_2003\r\n", 1, 1, 5},
        {"platform=arcade\r\nmedia=tape\r\nversion_demo=springshow\r\n", 0, -1, 0},
        {"", -1, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        Load(c.lines);
        int32_t platform = -9, media = -9;
        EXPECT_EQ(VersionInfo_GetPlatform(&platform), c.platform);
        EXPECT_EQ(platform, c.platform);
        EXPECT_EQ(VersionInfo_GetMedia(&media), c.media);
        EXPECT_EQ(VersionInfo_GetDemoEdition(), c.demo);
        EXPECT_EQ(VersionInfo_IsDemoEdition(c.demo), 1);
    }
    EXPECT_STREQ(VersionInfo_GetPlatformName(0), "ps2");
    EXPECT_STREQ(VersionInfo_GetPlatformName(1), "xbox");
    EXPECT_STREQ(VersionInfo_GetPlatformName(2), "UNKNOWN");
    EXPECT_STREQ(VersionInfo_GetMediaName(0), "cd");
    EXPECT_STREQ(VersionInfo_GetMediaName(2), "hd");
    EXPECT_STREQ(VersionInfo_GetMediaName(3), "UNKNOWN");
    EXPECT_STREQ(VersionInfo_GetEditionName(0), "Normal Version");
    EXPECT_STREQ(VersionInfo_GetEditionName(3), "Redbank Demo");
    EXPECT_STREQ(VersionInfo_GetEditionName(5), "UNKNOWN");
    EXPECT_STREQ(VersionInfo_GetEditionName(6), "UNKNOWN");
    EXPECT_STREQ(VersionInfo_GetReleaseName(0), "Pre Master");
    EXPECT_STREQ(VersionInfo_GetReleaseName(1), "Unnamed version");
}

TEST_F(VersionInfoTest, LateSettersOnlyChangeUnreadFields)
{
    Load("version_major=1\r\nversion_minor=2\r\nversion_demo=none\r\nmc_version_major=3\r\nmc_version_minor=7\r\n");
    // The save version is the major number times 1000 plus the minor number: 3 x 1000 + 7. It
    // comes from the mc_ lines and is independent of the program version.
    EXPECT_EQ(VersionInfo_GetSaveVersion(), 3007);
    // Nothing has read the version or the demo edition since the load, so these two setters still
    // take effect.
    VersionInfo_SetVersionMajor(5);
    VersionInfo_SetDemoEdition(2);
    int32_t major = 0, minor = 0;
    VersionInfo_GetVersion(&major, &minor);
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(VersionInfo_GetDemoEdition(), 2);

    // GetVersion and GetDemoEdition have now handed out their values, which fixes them. The minor
    // number is fixed too, although no setter was used on it before, because GetVersion reads both
    // numbers.
    VersionInfo_SetVersionMajor(9);
    VersionInfo_SetVersionMinor(9);
    VersionInfo_SetDemoEdition(4);
    VersionInfo_GetVersion(&major, &minor);
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 2);
    EXPECT_EQ(VersionInfo_GetDemoEdition(), 2);

    // The SKU changer works at any time.
    VersionInfo_GetSku(nullptr);
    VersionInfo_SetSku(9);
    EXPECT_EQ(VersionInfo_GetSku(nullptr), 9);
}

TEST_F(VersionInfoTest, UnparseableRecordLeavesMissingValues)
{
    // The header lacks its closing bracket, so the text cannot be parsed and the version_major
    // line below it is lost as well. The record still counts as loaded, and its fields read as
    // missing. The size leaves out the literal's terminator.
    const char text[] = "[config\r\nversion_major=1\r\n";
    EXPECT_EQ(VersionInfo_LoadFromText(text, sizeof(text) - 1), 0);
    EXPECT_EQ(VersionInfo_IsLoaded(), 1);
    int32_t major = 0, minor = 0;
    VersionInfo_GetVersion(&major, &minor);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -1);
    EXPECT_EQ(VersionInfo_GetMedia(nullptr), -1);
}

TEST_F(VersionInfoTest, BannerShowsTheProgramVersion)
{
    // Read fetches the text that GetText returns, so it comes first.
    VersionBanner_Read();
    EXPECT_STREQ(VersionBanner_GetText(), "Version 1.0.0.0");
    EXPECT_EQ(VersionBanner_IsVisible(), 0);
    VersionBanner_SetVisible(1);
    EXPECT_EQ(VersionBanner_IsVisible(), 1);
    // The picture is not checked; drawing a visible banner just has to run through.
    VersionBanner_Draw();
    // The banner belongs to the whole program and not to the test, so it is hidden again as it was
    // found.
    VersionBanner_SetVisible(0);
}

// The start-up step: the record from the data, then the launcher's settings
// (none yet: first run), then the display mode.
TEST_F(VersionInfoTest, LoadReadsRecordThenLauncherSettings)
{
    TestTempDir tmp;
    const std::string config = "[config]\r\nversion_build=42\r\nversion_major=1\r\nversion_minor=1\r\n"
                               "media=HD\r\nlanguages=efisg\r\nsku=eng\r\ndate=061214\r\n";
    // This ASSERT stands before the first change to the environment. The later checks are EXPECTs,
    // so a failure among them still reaches the clean-up at the end.
    ASSERT_TRUE(TestWriteFile(tmp.File("data/ini/config.ini"), config.data(), config.size()));
    // Sends the user folders into the temporary directory before anything is loaded, so the
    // launcher's settings are really absent and a user's own settings cannot affect the result.
    setenv("TW_DOCUMENTS_DIR", tmp.File("docs").c_str(), 1);
    setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
    File_SetDataFolder(tmp.File("data").c_str());
    FileParams fp;
    File_GetDefaults(&fp);
    std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
    File_Init(&fp);
    System_SetFileRoot(FILE_ROOT_DATA);
    // Clears the flag so that IsLoaded can become 1 only through the load that follows.
    ConfigPc_ClearLoaded();

    VersionInfo_Load();
    int32_t number = 0;
    EXPECT_EQ(VersionInfo_GetBuild(&number), 1);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(VersionInfo_GetMedia(nullptr), 2);
    EXPECT_EQ(VersionInfo_GetSku(nullptr), 4);
    EXPECT_EQ(ConfigPc_IsLoaded(), 1);
    EXPECT_EQ(ConfigPc_GetDisplay()->resX, 640);
    // The launcher's settings lie outside the data folder, yet the file root must be the data root
    // again after the load.
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DATA);
    float sx = 0, sy = 0;
    Blitter2D_GetScale(&sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    // With 480 lines shown for a drawing height of 512, the vertical scale is 0.9375.
    EXPECT_FLOAT_EQ(sy, 480.0f / 512.0f);

    // The data folder and the environment variables outlive the test, so they are reset before
    // other tests run.
    File_SetDataFolder(nullptr);
    unsetenv("TW_DOCUMENTS_DIR");
    unsetenv("TW_CONFIG_DIR");
}

// A file of the source tree's data folder.
std::string SourceDataFile(const char *name) { return TestPaths_SourceFile(std::string("data/") + name); }

TEST(VersionInfoDefaultData, ShippedRecordIsComplete)
{
    std::string text = TestReadFile(SourceDataFile("ini/config.ini"));
    // Checked before the engine starts, so a missing file ends the test with nothing to stop.
    ASSERT_FALSE(text.empty());
    TestEngine_Start();
    ASSERT_EQ(VersionInfo_LoadFromText(text.data(), (uint32_t)text.size()), 1);
    const VersionInfo *v = VersionInfo_Get();
    EXPECT_EQ(v->media, VERSIONINFO_MEDIA_HD);
    EXPECT_EQ(v->platform, VERSIONINFO_PC);
    EXPECT_EQ(v->demoEdition, 0);
    // A missing number reads as -1, so these three checks prove that the lines are present.
    EXPECT_GE(v->versionMajor, 0);
    EXPECT_GE(v->versionMinor, 0);
    EXPECT_GE(v->buildKind, 0);
    // A missing or malformed date leaves three zeros, so a sum other than zero means the date was
    // accepted.
    EXPECT_NE(v->date[0] + v->date[1] + v->date[2], 0);
    // 31 is 1 + 2 + 4 + 8 + 16, the bits of e, f, i, s and g. Further languages may be set as
    // well.
    EXPECT_EQ(v->languages & 31, 31);
    // The edition code is one the build knows, not the fallback for unknown codes.
    size_t at = text.find("\nsku=");
    ASSERT_NE(at, std::string::npos);
    // Skips the five characters of the search text, newline included, and takes the rest up to the
    // line end. An unknown code would have been loaded as index 4, whose own code differs from the
    // text in the file.
    std::string code = text.substr(at + 5, text.find_first_of("\r\n", at + 5) - (at + 5));
    EXPECT_EQ(code, VersionInfo_GetSkuCode(v->sku));
    TestEngine_Stop();
}

} // namespace
