/*
 * Checks the numbered file table and the wrappers that load, write and retry files, open archives
 * and queue background tasks. A file number is turned into a path, the wrapper tries the operation
 * several times, and a required file that stays out of reach ends the program through a fatal
 * report. Those cases run in a child process, where a message box sink prints the report to stderr
 * for comparison. The fixtures start the engine, file, timer and wrapper modules on a temporary
 * data folder, and the archive tests add the archive modules on top.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/system/Runtime.h"
#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "platform/os/OsMessageBox.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(FileTableNameTest, NamesByNumber)
{
    // Runs of numbers are checked at both ends: 49 to 59 are g00 to g10. A path may stand under
    // more than one number, such as audio\splash.big under 40 and 41, so a path does not lead back
    // to a single number.
    struct Case {
        FileId id;
        const char *path;
    } cases[] = {
        {0, "ini\\tw.ini"},
        {1, "tw.ini"},
        {2, "ini\\config.ini"},
        {17, "worlddat\\HeadLn_E.bin"},
        {23, "worlddat\\HeadLn_D.bin"},
        {27, "frontend\\sting.vid"},
        {28, "frontend\\attract.vid"},
        {40, "audio\\splash.big"},
        {41, "audio\\splash.big"},
        {49, "environ\\stadia\\generic\\g00.b2k"},
        {59, "environ\\stadia\\generic\\g10.b2k"},
        {68, "environ\\pitch\\LinesDF.b64"},
        {74, "environ\\pitch\\LinesNLR.b64"},
        {81, "environ\\pitch\\PitchNLR.b64"},
        {92, "environ\\pitch\\generic\\pitchg10.b64"},
        {103, "mech\\Dribble.bin"},
        {114, "audio\\crdmen1.big"},
        {133, "audio\\crd_ge2.big"},
        {134, "audio\\frontend.wma"},
        {136, "audio\\crd_en1.msc"},
        {137, "audio\\crd_en1.big"},
        {154, "audio\\crd_ge2.msc"},
        {155, "audio\\crd_ge2.big"},
        {162, "pc\\pointer.dds"},
        {167, "pc\\cross.dds"},
        {168, "configpc.ini"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(FileTable_GetName(c.id), c.path) << c.id;
    EXPECT_EQ(FileTable_GetName(-1), nullptr);
    EXPECT_EQ(FileTable_GetName(169), nullptr);
    // The table has no holes: each number below the count has a name.
    for (FileId id = 0; id < FILETABLE_COUNT; id++)
        EXPECT_NE(FileTable_GetName(id), nullptr) << id;
}

TEST(FileTableNameTest, StatusNames)
{
    // The codes are not contiguous. 12 and 16 fall in the gap before 18 and read as unknown, as
    // does a negative code.
    struct Case {
        int code;
        const char *name;
    } cases[] = {
        {0, "FILE_STATUS_OK"},           {1, "FILE_STATUS_BUSY"},
        {2, "FILE_STATUS_OPEN_FAILED"},  {3, "FILE_STATUS_BAD_FILENAME"},
        {4, "FILE_STATUS_INVALID_HANDLE"}, {5, "FILE_STATUS_CANNOT_GET_SIZE"},
        {6, "FILE_STATUS_CANNOT_DELETE"}, {7, "FILE_STATUS_TOO_MANY_OPEN"},
        {8, "FILE_STATUS_READ_ERROR"},   {9, "FILE_STATUS_WRITE_ERROR"},
        {10, "FILE_STATUS_SEEK_ERROR"},  {11, "FILE_STATUS_NO_MORE_FILES"},
        {12, "UNKNOWN"},                 {16, "UNKNOWN"},
        {18, "FILE_STATUS_FAILED"},      {-1, "UNKNOWN"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(FileTable_GetStatusName(c.code), c.name) << c.code;
}

TEST(FileTableNameTest, TextureNameIsTheFileNameWithoutExtension)
{
    // Room for 16 characters and the terminator. The long name below is cut after
    // "averyveryverylon", which is 16 characters.
    char name[17];
    EXPECT_STREQ(BigFileWrapper_GetTextureName("a\\b\\kit.tga", name, sizeof(name)), "kit");
    EXPECT_STREQ(BigFileWrapper_GetTextureName("pc/pointer.dds", name, sizeof(name)), "pointer");
    EXPECT_STREQ(BigFileWrapper_GetTextureName("plain", name, sizeof(name)), "plain");
    // The name ends at the first dot after the folder, not at the last one, so a.b.c gives "a".
    // Both kinds of slash end the folder part.
    EXPECT_STREQ(BigFileWrapper_GetTextureName("x\\a.b.c", name, sizeof(name)), "a");
    EXPECT_STREQ(BigFileWrapper_GetTextureName("averyveryverylongname.dds", name, sizeof(name)),
                 "averyveryverylon");
}

// Files of a temporary data folder through the wrappers.
class FileWrapperTest : public ::testing::Test {
protected:
    TestTempDir data;

    void SetUp() override
    {
        // The data folder is set before File_Init, so the file module starts out on the temporary
        // one.
        File_SetDataFolder(data.path.c_str());
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        // Three attempts 1 ms apart keep the failing cases quick. Tests that count attempts rely
        // on the 3.
        wp.retryAttempts = 3;
        wp.retryDelayMs = 1;
        FileWrapper_Init(&wp);
    }
    void TearDown() override
    {
        // Goes down in reverse order of the start: the wrapper first, while the engine under it
        // still runs.
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    void Write(const std::string &name, const std::string &bytes)
    {
        ASSERT_TRUE(TestWriteFile(data.File(name), bytes.data(), bytes.size()));
    }
};

TEST_F(FileWrapperTest, LoadsAFileByNumberIntoAnAlignedArenaBlock)
{
    // Each of the two lines has 9 bytes with its newline, which makes the 18 expected below. The
    // table spells the path with a backslash, and the file is still found under the forward slash
    // used here.
    Write("ini/config.ini", "[config]\nmedia=HD\n");
    uint32_t size = 0;
    void *block = FileTable_LoadFile(FILEID_CONFIG_INI, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 18u);
    // The block starts on a 32-byte boundary and belongs to the caller, who frees it with
    // Heap_Free.
    EXPECT_EQ((uintptr_t)block % 32, 0u);
    EXPECT_TRUE(Heap_Contains(block));
    EXPECT_EQ(memcmp(block, "[config]\nmedia=HD\n", 18), 0);
    Heap_Free(block);

    block = FileTable_LoadFileHigh(FILEID_CONFIG_INI, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 18u);
    Heap_Free(block);
}

TEST_F(FileWrapperTest, EmptyFileAndUnknownIdGiveNoBlock)
{
    Write("ini/tw.ini", "");
    // The 7 shows that the size is really set to 0 and not just left alone when no block is
    // returned.
    uint32_t size = 7;
    EXPECT_EQ(FileTable_LoadFile(FILEID_TW_INI, &size), nullptr);
    EXPECT_EQ(size, 0u);
    size = 7;
    EXPECT_EQ(FileTable_LoadFile(500, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FileWrapperTest, ExistsTriesOnceWithoutRetry)
{
    // A missing file is an ordinary answer here, unlike in the loading calls, where it ends the
    // program.
    EXPECT_EQ(FileTable_Exists(FILEID_TW_INI_LOCAL), 0);
    Write("tw.ini", "[ini]\nsave=0\n");
    EXPECT_EQ(FileTable_Exists(FILEID_TW_INI_LOCAL), 1);
    EXPECT_EQ(FileTable_Exists(-3), 0);
}

TEST_F(FileWrapperTest, WriteFileWritesWholeBlocksAndRefusesZeroLength)
{
    // A length of 0 is reported as a failure and leaves no content under the name, even though the
    // buffer has some.
    EXPECT_EQ(FileWrapper_WriteFile("out.txt", "abc", 0), 0);
    EXPECT_EQ(TestReadFile(data.File("out.txt")), "");
    EXPECT_EQ(FileWrapper_WriteFile("out.txt", "abc", 3), 1);
    EXPECT_EQ(TestReadFile(data.File("out.txt")), "abc");
    // The shorter text replaces the longer one entirely; writing over the old bytes would have
    // left "xyc".
    EXPECT_EQ(FileWrapper_WriteFile("out.txt", "xy", 2), 1);
    EXPECT_EQ(TestReadFile(data.File("out.txt")), "xy");
    // A folder in the way is a result, not a stop.
    Write("folder/inside.txt", "1");
    EXPECT_EQ(FileWrapper_WriteFile("folder", "xy", 2), 0);
}

// Message box sink for the tests that exit. It writes to stderr, because gtest matches the
// expected text against the stderr of the child, and it answers OK at once so that nothing waits
// for a user.
int ShowToStderr(const char *text, const char *title, int)
{
    fprintf(stderr, "[%s] %s\n", title, text);
    return OSBOX_ANSWER_OK;
}

TEST_F(FileWrapperTest, MissingDataFileEndsThroughTheFatalReportNamingIt)
{
    // The statement runs in a child process, so the exit and the changed sink do not touch this
    // one. The report has to show the table path with its backslash and, after it, the real path
    // with forward slashes.
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            FileTable_LoadFile(FILEID_VIEW_INI, nullptr);
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE),
        "\\[Fatal Error\\] Open failed for data file \"ini\\\\View\\.ini\" \\(FILE_STATUS_OPEN_FAILED\\)\n.*/ini/View\\.ini");
}

// Shared by the attempts, the quit check and the sink below, which take no argument that could
// carry it. Tests that compare the count set it to 0 first.
int g_attempts;
int FailingAttempt(void *)
{
    ++g_attempts;
    return FILE_STATUS_OPEN_FAILED;
}
int QuitAfterTwoAttempts() { return g_attempts >= 2; }
int BusyTwice(void *)
{
    // Counts before it compares: calls 1 and 2 are busy and call 3 succeeds, provided that the
    // count started at 0.
    return ++g_attempts <= 2 ? FILE_STATUS_BUSY : FILE_STATUS_OK;
}
int AlwaysQuitting() { return 1; }
int ShowWithAttempts(const char *text, const char *title, int)
{
    fprintf(stderr, "[%s] %s, after %d attempts\n", title, text, g_attempts);
    return OSBOX_ANSWER_OK;
}

// The default 300 attempts 10 ms apart would hold a quit for 3 s: a pending
// quit ends them after the attempt that failed, with the usual report.
TEST_F(FileWrapperTest, PendingQuitEndsTheRetriesAtOnceWithTheReport)
{
    // Initialising the wrapper again with null brings back its default number of attempts. With
    // the fixture's limit of 3, a stop after two would say little about the quit check.
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowWithAttempts);
            FileWrapper_Init(nullptr);
            FileWrapper_SetQuitCheck(QuitAfterTwoAttempts);
            FileWrapper_Retry(FailingAttempt, nullptr, "Open", "ini\\View.ini", 0);
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE),
        "\\[Fatal Error\\] Open failed for data file \"ini\\\\View\\.ini\" \\(FILE_STATUS_OPEN_FAILED\\), after 2 attempts");
}

TEST_F(FileWrapperTest, PendingQuitStillWaitsForABusyFile)
{
    g_attempts = 0;
    FileWrapper_SetQuitCheck(AlwaysQuitting);
    // A quit is pending from the start, yet all three calls are made: a busy result means waiting,
    // not a failed attempt, so the quit check does not cut it short.
    EXPECT_EQ(FileWrapper_Retry(BusyTwice, nullptr, "Read", "ini\\View.ini", 0), 0);
    EXPECT_EQ(g_attempts, 3);
    // Takes the check out again so that it cannot end the retries of a later test.
    FileWrapper_SetQuitCheck(nullptr);
}

// Data the game can do without: the same bounded attempts, then the failure
// is logged with what the game does instead and returned; the program goes
// on. A success within the attempts is a success.
TEST_F(FileWrapperTest, AnOptionalFileFailsAfterItsAttemptsWithAReport)
{
    g_attempts = 0;
    ::testing::internal::CaptureStderr();
    const int status = FileWrapper_RetryOptional(FailingAttempt, nullptr, "Open", "cutscene\\cutscene.big", "no cutscenes");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, FILE_STATUS_OPEN_FAILED);
    // These are the three attempts that the fixture allows, after which the status comes back to
    // the caller instead of ending the program.
    EXPECT_EQ(g_attempts, 3);
    EXPECT_NE(said.find("Open failed for data file \"cutscene\\cutscene.big\" (FILE_STATUS_OPEN_FAILED): no cutscenes"),
              std::string::npos)
        << said;

    // Without the reset the count would go on from 3, and BusyTwice would succeed on its first
    // call without having been busy.
    g_attempts = 0;
    EXPECT_EQ(FileWrapper_RetryOptional(BusyTwice, nullptr, "Read", "cutscene\\cutscene.big", "no cutscenes"), 0);
    EXPECT_EQ(g_attempts, 3);
}

TEST_F(FileWrapperTest, MissingArchiveEndsThroughTheFatalReportNamingIt)
{
    // Archive number 64 is environ\skies.big, which this test does not create. The archive modules
    // are started inside the child, as the plain fixture does not start them.
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            BigFileParams bp;
            BigFile_GetDefaults(&bp);
            BigFile_Init(&bp);
            BigFileWrapper_Init(nullptr);
            FileTable_OpenArchive(64, nullptr);
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "\\[Fatal Error\\].*environ\\\\skies\\.big");
}

// Archives through the file table: an archive named by number opens, its
// entries read whole; an entry whose bytes are missing ends the game with a
// report naming archive and entry.
class ArchiveWrapperTest : public FileWrapperTest {
protected:
    void SetUp() override
    {
        // gtest calls just the override, so the base set-up has to be called here, and first,
        // because the archive modules build on the file module. The tear-down is inherited.
        FileWrapperTest::SetUp();
        BigFileParams bp;
        BigFile_GetDefaults(&bp);
        BigFile_Init(&bp);
        BigFileWrapper_Init(nullptr);
    }

    void WriteSkies()
    {
        // Entries keep their order: sky1.dds is number 0 with 8 bytes, and sky2.dds is number 1
        // with 10.
        std::vector<uint8_t> image = BigWriter_Build({{"sky1.dds", "SKYBYTES"}, {"sky2.dds", "0123456789"}});
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(TestWriteFile(data.File("environ/skies.big"), image.data(), image.size()));
    }
};

// A missing optional archive: reported, nothing open, and the next archive
// opens as usual.
TEST_F(ArchiveWrapperTest, AMissingOptionalArchiveLeavesNothingOpen)
{
    ::testing::internal::CaptureStderr();
    uint32_t count = 77;
    const int status = BigFileWrapper_OpenOptional("cutscene\\cutscene.big", &count, 0, "no cutscenes");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_NE(said.find("no cutscenes"), std::string::npos) << said;
    // Written after the failed open, to show that the failure leaves the module ready for another
    // archive.
    WriteSkies();
    EXPECT_EQ(BigFileWrapper_OpenOptional("environ\\skies.big", &count, 0, "no skies"), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(BigFileWrapper_Close(), 0);
}

TEST_F(ArchiveWrapperTest, OpensByNumberAndReadsEntries)
{
    WriteSkies();
    uint32_t count = 0;
    EXPECT_EQ(FileTable_OpenArchive(64, &count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(FileTable_GetEntryCount(), 2u);
    uint32_t size = 0;
    // Returns a status, with the size going out through the pointer; the read below uses that size
    // as its length.
    EXPECT_EQ(FileTable_GetEntrySize(1, &size), 0);
    EXPECT_EQ(size, 10u);
    ASSERT_NE(FileTable_GetEntry(0), nullptr);
    char buffer[16] = {};
    EXPECT_EQ(FileTable_ReadEntry(1, buffer, size), 0);
    EXPECT_EQ(std::string(buffer, size), "0123456789");
    EXPECT_EQ(FileTable_CloseArchive(), 0);
    // With no archive open the count is 0, not the value of the last one.
    EXPECT_EQ(FileTable_GetEntryCount(), 0u);
}

TEST_F(ArchiveWrapperTest, UnreadableEntryEndsThroughTheFatalReportNamingIt)
{
    WriteSkies();
    // Entry 1 has 10 bytes and 64 are asked for. The archive is written before the child starts,
    // so the open succeeds and the failure comes from the read.
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            uint32_t count = 0;
            FileTable_OpenArchive(64, &count);
            char buffer[64];
            FileTable_ReadEntry(1, buffer, sizeof(buffer)); // runs past the end of the archive
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "\\[Fatal Error\\] Read failed .*skies\\.big\" entry \"sky2\\.dds\"");
}

std::vector<int> g_ran;
// The number travels in the pointer itself, which is not dereferenced. The order of g_ran is the
// order in which the tasks ran.
void Task(void *data) { g_ran.push_back((int)(intptr_t)data); }

TEST_F(FileWrapperTest, TasksQueueOnlyDuringBackgroundLoading)
{
    g_ran.clear();
    // The result tells what happened: 1 means that the task has already run, 0 that it was queued.
    EXPECT_EQ(FileWrapper_AddBackgroundTask(Task, (void *)1), 1); // off: runs at once
    EXPECT_EQ(g_ran, std::vector<int>({1}));
    FileWrapper_BeginBackground();
    EXPECT_EQ(FileWrapper_IsBackground(), 1);
    EXPECT_EQ(FileWrapper_AddBackgroundTask(Task, (void *)2), 0);
    EXPECT_EQ(FileWrapper_AddBackgroundTask(Task, (void *)3), 0);
    EXPECT_EQ(g_ran.size(), 1u);
    // Ending the background phase runs what is still queued, in the order it was added.
    FileWrapper_EndBackground();
    EXPECT_EQ(g_ran, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(FileWrapper_IsBackground(), 0);
}

TEST_F(FileWrapperTest, FullTaskPoolRunsTheTaskAtOnce)
{
    g_ran.clear();
    FileWrapper_BeginBackground();
    for (int i = 0; i < FILEWRAPPER_TASKS; i++)
        EXPECT_EQ(FileWrapper_AddBackgroundTask(Task, (void *)(intptr_t)i), 0);
    // The pool is full, so this task runs inside the call, ahead of the queued ones, and is not
    // lost.
    EXPECT_EQ(FileWrapper_AddBackgroundTask(Task, (void *)99), 1);
    EXPECT_EQ(g_ran, std::vector<int>({99}));
    FileWrapper_EndBackground();
    // The queued tasks and the one that ran at once, with none dropped or run twice.
    EXPECT_EQ(g_ran.size(), (size_t)FILEWRAPPER_TASKS + 1);
}

// Reads during background loading: tasks run in the wait of a read of
// 32 KB and more, never in the wait of a smaller one.
TEST_F(FileWrapperTest, OnlyReadsOf32KbAndMoreRunQueuedTasks)
{
    std::string bytes(0x9000, 'x');
    // Neighbouring bytes differ, so data shifted by a few bytes would fail the comparison. The
    // pattern repeats after 256 bytes.
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = (char)(i * 7);
    Write("big.bin", bytes);
    std::vector<char> buffer(0x9000);

    // 0x8000 is 32768, or 32 KB. The first case lies one byte below it and the second exactly on
    // it, so the limit itself counts as large.
    struct Case {
        uint32_t length;
        bool tasksRun;
    } cases[] = {{0x7FFF, false}, {0x8000, true}, {0x9000, true}};
    for (const Case &c : cases) {
        g_ran.clear();
        FileWrapper_BeginBackground();
        FileWrapper_AddBackgroundTask(Task, (void *)7);
        FileHandle h = -1;
        uint32_t size = 0;
        FileWrapper_Open(&h, "big.bin", &size, FILE_FLAG_READ);
        ASSERT_GE(h, 0);
        // Cleared for each case, or the bytes of the previous read would satisfy the comparison.
        std::fill(buffer.begin(), buffer.end(), 0);
        EXPECT_EQ(FileWrapper_Read(h, buffer.data(), c.length), 0);
        EXPECT_EQ(memcmp(buffer.data(), bytes.data(), c.length), 0) << c.length;
        // Has to be checked before the background phase ends, because ending it runs a task that
        // is still waiting.
        EXPECT_EQ(!g_ran.empty(), c.tasksRun) << c.length;
        FileWrapper_Close(h);
        FileWrapper_EndBackground();
        EXPECT_EQ(g_ran.size(), 1u); // the task ran exactly once either way
    }
}

} // namespace
