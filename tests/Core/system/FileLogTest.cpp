/*
 * Checks two text logs by reading back the files they leave in a temporary folder. The fixture
 * starts the engine and points one file root at that folder, and each test then starts the log it
 * needs. Entries of the first log are compared on disk straight after each write, while those of
 * the second gather in memory until a flush or a lack of room sends them to a numbered file.
 * Several tests also check that the current file root is unchanged after logging.
 */
#include "Core/file/File.h"
#include "Core/system/FileLog.h"
#include "Core/system/QuickLog.h"
#include "Core/system/System.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class LogTest : public ::testing::Test {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the folder object
    // outlives the running engine.
    TestTempDir logDir;
    void SetUp() override
    {
        TestEngine_Start();
        FileParams p;
        File_GetDefaults(&p);
        std::snprintf(p.root2Folder, sizeof(p.root2Folder), "%s", logDir.path.c_str());
        File_Init(&p);
        // Logging has to leave this selection as it was; the tests compare against it afterwards.
        System_SetFileRoot(FILE_ROOT_DATA);
    }
    void TearDown() override { TestEngine_Stop(); }
    std::string Log() { return TestReadFile(logDir.File("error.txt")); }
};

TEST_F(LogTest, InitStartsAnEmptyLogAndKeepsTheRoot)
{
    ASSERT_TRUE(TestWriteFile(logDir.File("error.txt"), "old run", 7));
    FileLog_Init(nullptr);
    EXPECT_EQ(FileLog_IsInitialised(), 1);
    EXPECT_TRUE(std::filesystem::exists(logDir.File("error.txt")));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DATA);
    FileLogParams p;
    EXPECT_EQ(FileLog_GetDefaults(&p), System_GetModuleTag("FileLog.cpp"));
    EXPECT_EQ(p.enabled, 1);
    EXPECT_EQ(p.tag, System_GetModuleTag("FileLog.cpp"));
}

TEST_F(LogTest, LineFeedsBecomeCarriageReturnLineFeed)
{
    FileLog_Init(nullptr);
    struct Case {
        const char *text;
        const char *logged;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"tail\n", "tail\r\n"},
        {"", ""},
        {"\n\n", "\r\n\r\n"},
        {"plain", "plain"},
        {"main.cpp line 12 : oops \n", "main.cpp line 12 : oops \r\n"},
    };
    std::string all;
    for (const Case &c : cases) {
        FileLog_Write(c.text);
        all += c.logged;
        // The whole file is compared with everything logged so far, so a write that replaced
        // earlier text would fail: after two cases it holds "a\r\nbtail\r\n".
        EXPECT_EQ(Log(), all) << "after \"" << c.text << "\"";
    }
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DATA);
    for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++) EXPECT_EQ(File_IsOpen(h), 0);
}

TEST_F(LogTest, EveryEntryAlsoGoesToStderrAsWritten)
{
    FileLog_Init(nullptr);
    testing::internal::CaptureStderr();
    FileLog_Write("first report\n");
    FileLog_Write("second");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "first report\nsecond");
    EXPECT_EQ(Log(), "first report\r\nsecond");
}

TEST_F(LogTest, WriteWithAllFileSlotsTakenOnlyLosesTheText)
{
    FileLog_Init(nullptr);
    ASSERT_TRUE(TestWriteFile(logDir.File("x"), "x", 1));
    // The file "x" lies in the temporary folder, so the root must be switched before it can be
    // opened by its bare name.
    System_SetFileRoot(FILE_ROOT_LOG);
    FileHandle h;
    for (int i = 0; i < FILE_SLOT_COUNT; i++) ASSERT_EQ(File_Open(&h, "x", nullptr, FILE_FLAG_READ), 0);
    FileLog_Write("lost\n");
    EXPECT_EQ(Log(), "");
    // The loop above overwrote h on each open, but with every slot taken the handles are simply 0
    // to FILE_SLOT_COUNT - 1.
    for (h = 0; h < FILE_SLOT_COUNT; h++) File_Close(h);
    FileLog_Write("kept\n");
    EXPECT_EQ(Log(), "kept\r\n");
}

TEST_F(LogTest, QuickLogCollectsAndWritesNumberedFiles)
{
    QuickLogParams p;
    QuickLog_GetDefaults(&p);
    EXPECT_EQ(p.bufferSize, 0x100000u);
    p.bufferSize = 1100;
    QuickLog_Init(&p);
    EXPECT_EQ(QuickLog_Write(""), 0u);
    EXPECT_EQ(QuickLog_Write("abc"), 3u);
    // The result is the total now held, 3 + 2, not the length of this text.
    EXPECT_EQ(QuickLog_Write("de"), 5u);
    QuickLog_Flush();
    EXPECT_EQ(TestReadFile(logDir.File("qlog0000.txt")), "abcde");
    // The number is not used up either: the next flush with text writes qlog0001.
    QuickLog_Flush(); // empty: no file
    EXPECT_FALSE(std::filesystem::exists(logDir.File("qlog0001.txt")));
    // 3 + 97 + 1000 reaches the size: the buffer goes out first.
    EXPECT_EQ(QuickLog_Write("xyz"), 3u);
    EXPECT_EQ(QuickLog_Write(std::string(97, 'q').c_str()), 97u);
    EXPECT_EQ(TestReadFile(logDir.File("qlog0001.txt")), "xyz");
    // A text larger than the buffer keeps what fits.
    EXPECT_EQ(QuickLog_Write(std::string(5000, 'L').c_str()), 1099u);
    EXPECT_EQ(TestReadFile(logDir.File("qlog0002.txt")), std::string(97, 'q'));
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DATA);
    QuickLog_DeInit(); // flushes
    EXPECT_EQ(TestReadFile(logDir.File("qlog0003.txt")), std::string(1099, 'L'));
    EXPECT_EQ(QuickLog_IsInitialised(), 0);
}

} // namespace
