/*
 * Builds archives with BigWriter or the bigpack tool, writes them to a temporary data folder, and
 * opens, searches and reads them through the BigFile calls. One archive can be open at a time, so
 * the fixture counts open file slots to show that a close, a refusal or a shutdown gives the slot
 * back. Callbacks leave their results in globals, which SetUp resets and the tests compare.
 * Asynchronous work moves on when File_PollAsync or BigFile_Wait runs. The BigFileMem tests need
 * no fixture, since they parse an image that is already in memory.
 */
#include "Core/file/BigFile.h"
#include "Core/system/System.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

std::vector<int> g_bigErrors;
// The 5 is the userValue registered in SetUp, so each report also checks that the value is handed
// back unchanged.
void RecordBigError(int32_t code, int32_t user)
{
    EXPECT_EQ(user, 5);
    g_bigErrors.push_back(code);
}

struct OpenResult {
    int calls = 0;
    FileHandle handle = -1;
    int32_t status = -1;
};
OpenResult g_open;
void OnOpened(void *buffer, uint32_t length, FileHandle handle, int32_t status)
{
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0u);
    g_open.calls++;
    g_open.handle = handle;
    g_open.status = status;
}

std::vector<std::string> g_reads;
void OnEntryRead(void *buffer, uint32_t length, FileHandle, int32_t status)
{
    // Joins data and status, so 4 bytes of DATA with status 0 become "DATA/0". The explicit length
    // is needed because entry data has no terminator.
    g_reads.push_back(std::string(static_cast<char *>(buffer), length) + "/" + std::to_string(status));
}

// Many checks below depend on this order and on the sizes of 8, 4, 2 and 0 bytes. With a 36-byte
// header and 24 bytes per directory entry the data starts at 36 + 4 * 24 = 132. The entries then
// start at 132, 140, 144 and 146, and the archive ends at 146. The third name fills its 16-byte
// field completely, and the empty entry sits exactly on the end.
const std::vector<BigWriterEntry> kEntries = {
    {"Fonts.pcf", "PCF-DATA"},
    {"menu.dds", "DDS!"},
    {"Sixteen_Chars_NM", "16"},
    {"empty.bin", ""},
};

class BigFileTest : public ::testing::Test {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TestEngine_Start();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFileParams p;
        BigFile_GetDefaults(&p);
        p.errorCallback = RecordBigError;
        p.userValue = 5;
        BigFile_Init(&p);
        System_SetFileRoot(FILE_ROOT_DATA);
        // These globals outlive the fixture, so results of an earlier test in the same process
        // would otherwise show up here.
        g_bigErrors.clear();
        g_open = OpenResult();
        g_reads.clear();
    }
    void TearDown() override
    {
        TestEngine_Stop();
        // Takes back the path given in SetUp, since dir and its string are destroyed once this
        // fixture ends.
        File_SetDataFolder(nullptr);
    }
    void Write(const std::string &name, const std::vector<uint8_t> &image)
    {
        ASSERT_TRUE(TestWriteFile(dir.File(name), image.data(), image.size()));
    }
    void WriteFixture(const std::string &name = "fonts.big", uint32_t align = 1)
    {
        Write(name, BigWriter_Build(kEntries, align));
    }
    static int OpenSlots()
    {
        // The sum is a count as long as File_IsOpen answers 0 or 1. An open archive accounts for
        // one slot.
        int n = 0;
        for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++) n += File_IsOpen(h);
        return n;
    }
};

TEST_F(BigFileTest, OpensFindsAndReadsEntries)
{
    WriteFixture("frontend/fonts.big");
    uint32_t count = 0;
    // The file on disk has a lower-case name and a forward slash. The open has to match it without
    // regard to case and take the backslash as a folder separator.
    ASSERT_EQ(BigFile_Open("FRONTEND\\Fonts.BIG", &count, 0), FILE_STATUS_OK);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(BigFile_IsOpen(), 1);
    uint32_t n = 0;
    EXPECT_EQ(BigFile_GetCount(&n), FILE_STATUS_OK);
    EXPECT_EQ(n, 4u);

    // Read before the first search, because BigFile_Find turns the stored name into lower case, as
    // the check after it shows.
    EXPECT_STREQ(BigFile_GetEntry(0)->name, "Fonts.pcf");
    EXPECT_EQ(BigFile_Find("FONTS.PCF"), 0);
    EXPECT_STREQ(BigFile_GetEntry(0)->name, "fonts.pcf");
    EXPECT_EQ(BigFile_Find("Menu.DDS"), 1);
    EXPECT_EQ(BigFile_Find("menu.dd"), -1);
    EXPECT_EQ(BigFile_Find("menu.ddsx"), -1);
    EXPECT_EQ(BigFile_Find("sixteen_chars_nm"), 2); // exactly 16, no terminator stored
    EXPECT_EQ(BigFile_Find("sixteen_chars_nmX"), -1);

    uint32_t size = 0, offset = 0, archive = 0;
    EXPECT_EQ(BigFile_GetSize(1, &size), FILE_STATUS_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(BigFile_GetFileOffset(1, &offset), FILE_STATUS_OK);
    // Header, directory and the 8 bytes of entry 0 come first: 36 + 96 + 8 = 140. The offset
    // counts from the start of the archive.
    EXPECT_EQ(offset, 36u + 4 * 24 + 8);
    EXPECT_EQ(BigFile_GetArchiveSize(&archive), FILE_STATUS_OK);
    EXPECT_EQ(archive, 36u + 4 * 24 + 8 + 4 + 2);

    char buf[16] = {};
    EXPECT_EQ(BigFile_Read(0, buf, 0, 8), FILE_STATUS_OK);
    EXPECT_STREQ(buf, "PCF-DATA");
    std::memset(buf, 0, sizeof(buf));
    EXPECT_EQ(BigFile_Read(1, buf, 2, 2), FILE_STATUS_OK);
    EXPECT_STREQ(buf, "S!");
    // Valid indexes are 0 to 3, and one outside them gives FILE_STATUS_FAILED. Entry 3 is a valid
    // index, so its failure comes from the read: it starts at 146, where the archive ends.
    EXPECT_EQ(BigFile_Read(4, buf, 0, 1), FILE_STATUS_FAILED);
    EXPECT_EQ(BigFile_Read(-1, buf, 0, 1), FILE_STATUS_FAILED);
    EXPECT_EQ(BigFile_Read(3, buf, 0, 8), FILE_STATUS_READ_ERROR); // past the end of the archive
    EXPECT_EQ(g_bigErrors, (std::vector<int>{BIGFILE_ERR_READ, BIGFILE_ERR_READ, BIGFILE_ERR_READ}));
    // The archive stays usable after a failed read.
    EXPECT_EQ(BigFile_Read(2, buf, 0, 2), FILE_STATUS_OK);

    EXPECT_EQ(BigFile_GetEntry(4), nullptr);
    EXPECT_EQ(BigFile_GetEntry(-1), nullptr);
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_OK);
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(OpenSlots(), 0);
    // After a close, lookups answer "not found" or null and the calls that fill an out value fail,
    // so nothing of the old directory is handed out.
    EXPECT_EQ(BigFile_Find("menu.dds"), -1);
    EXPECT_EQ(BigFile_GetEntry(0), nullptr);
    EXPECT_EQ(BigFile_GetCount(&n), FILE_STATUS_FAILED);
    EXPECT_EQ(BigFile_GetSize(0, &size), FILE_STATUS_FAILED);
    EXPECT_EQ(BigFile_GetArchiveSize(&archive), FILE_STATUS_FAILED);
    EXPECT_EQ(BigFile_Wait(1), FILE_STATUS_FAILED);
    g_bigErrors.clear();
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_FAILED);
    EXPECT_EQ(g_bigErrors, (std::vector<int>{BIGFILE_ERR_CLOSE}));
}

TEST_F(BigFileTest, EmptyArchiveOpensWithNoEntries)
{
    Write("none.big", BigWriter_Build({}));
    uint32_t count = 99;
    ASSERT_EQ(BigFile_Open("none.big", &count, 0), FILE_STATUS_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(BigFile_Find("anything"), -1);
    EXPECT_EQ(BigFile_GetEntry(0), nullptr);
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_OK);
}

TEST_F(BigFileTest, SecondOpenIsRefusedAndTheFirstStaysOpen)
{
    WriteFixture("a.big");
    WriteFixture("b.big");
    ASSERT_EQ(BigFile_Open("a.big", nullptr, 0), FILE_STATUS_OK);
    EXPECT_EQ(BigFile_Open("b.big", nullptr, 0), FILE_STATUS_OPEN_FAILED);
    EXPECT_EQ(BigFile_OpenAsync("b.big", nullptr, OnOpened), FILE_STATUS_OPEN_FAILED);
    EXPECT_EQ(g_bigErrors, (std::vector<int>{BIGFILE_ERR_OPEN, BIGFILE_ERR_OPEN}));
    EXPECT_EQ(BigFile_IsOpen(), 1);
    EXPECT_EQ(BigFile_Find("menu.dds"), 1);
    EXPECT_EQ(OpenSlots(), 1);
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_OK);
}

TEST_F(BigFileTest, MissingFileGivesTheFileStatus)
{
    EXPECT_EQ(BigFile_Open("nothere.big", nullptr, 0), FILE_STATUS_OPEN_FAILED);
    // A missing file is refused at the call and the callback does not run. A file that exists but
    // is broken behaves differently: the call succeeds and the callback brings the failure.
    EXPECT_EQ(BigFile_OpenAsync("nothere.big", nullptr, OnOpened), FILE_STATUS_OPEN_FAILED);
    EXPECT_EQ(g_bigErrors, (std::vector<int>{BIGFILE_ERR_OPEN, BIGFILE_ERR_OPEN}));
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(g_open.calls, 0);
}

// Broken archives: refused with a result, nothing left open, never read past.
struct BadCase {
    const char *what;
    std::vector<uint8_t> image;
    int syncStatus;
    int syncError;
    int asyncStatus; // reported through the callback
};

// Apart from the 8-byte file, the cases start from a copy of one good archive and spoil it in one
// place, so the expected status points at the check that catches it. A header or directory that
// cannot be read whole gives FILE_STATUS_READ_ERROR. A directory that can be read but holds bad
// ranges gives FILE_STATUS_FAILED.
std::vector<BadCase> BadCases()
{
    std::vector<BadCase> cases;
    std::vector<uint8_t> good = BigWriter_Build(kEntries);

    std::vector<uint8_t> magic = good;
    magic[3] = 'X';
    cases.push_back({"wrong magic", magic, FILE_STATUS_OPEN_FAILED, BIGFILE_ERR_NOT_BIGF, FILE_STATUS_OPEN_FAILED});

    cases.push_back({"shorter than a header", std::vector<uint8_t>{'B', 'I', 'G', 'F', 1, 0, 0, 0},
                     FILE_STATUS_READ_ERROR, BIGFILE_ERR_HEADER, FILE_STATUS_READ_ERROR});

    std::vector<uint8_t> count = good;
    // The product 0x0AAAAAAB * 24 is 4294967304, which is 8 in 32 bits, so a directory size worked
    // out that way would look tiny.
    BigWriter_Put32(count, 4, 0x0AAAAAAB); // 24 x N wraps in 32 bits
    cases.push_back({"count past the file", count, FILE_STATUS_READ_ERROR, BIGFILE_ERR_DIRECTORY,
                     FILE_STATUS_READ_ERROR});

    std::vector<uint8_t> five = good;
    BigWriter_Put32(five, 4, 5);
    // Five entries need 36 + 5 * 24 = 156 bytes and the file has 142, so the directory comes up 14
    // bytes short.
    five.resize(36 + 4 * 24 + 10); // room for four entries only
    cases.push_back({"directory cut short", five, FILE_STATUS_READ_ERROR, BIGFILE_ERR_DIRECTORY,
                     FILE_STATUS_READ_ERROR});

    std::vector<uint8_t> offset = good;
    BigWriter_Put32(offset, 36 + 24 + 20, 0xFFFFFFF0); // entry 1's offset
    cases.push_back({"entry offset past the file", offset, FILE_STATUS_FAILED, BIGFILE_ERR_DIRECTORY,
                     FILE_STATUS_FAILED});

    std::vector<uint8_t> size = good;
    // Entry 3 starts at 146, so a size of 1 makes it end at 147 in a file of 146 bytes.
    BigWriter_Put32(size, 36 + 3 * 24 + 16, 1); // the last entry one byte past the end
    cases.push_back({"entry size past the file", size, FILE_STATUS_FAILED, BIGFILE_ERR_DIRECTORY,
                     FILE_STATUS_FAILED});

    std::vector<uint8_t> base = good;
    BigWriter_Put32(base, 8, 0xFFFFFFFF);
    cases.push_back({"data base past the file", base, FILE_STATUS_FAILED, BIGFILE_ERR_DIRECTORY,
                     FILE_STATUS_FAILED});
    return cases;
}

TEST_F(BigFileTest, BrokenArchivesAreRefusedAndLeaveNothingOpen)
{
    for (const BadCase &c : BadCases()) {
        SCOPED_TRACE(c.what);
        Write("bad.big", c.image);
        g_bigErrors.clear();
        uint32_t count = 1234;
        EXPECT_EQ(BigFile_Open("bad.big", &count, 0), c.syncStatus);
        EXPECT_EQ(count, 1234u);
        EXPECT_EQ(g_bigErrors, (std::vector<int>{c.syncError}));
        EXPECT_EQ(BigFile_IsOpen(), 0);
        EXPECT_EQ(OpenSlots(), 0);

        // The same through the open with the asynchronous flag.
        EXPECT_EQ(BigFile_Open("bad.big", &count, FILE_FLAG_ASYNC), c.syncStatus);
        EXPECT_EQ(BigFile_IsOpen(), 0);
        EXPECT_EQ(OpenSlots(), 0);

        // And through the asynchronous open: the failure comes at a poll.
        g_open = OpenResult();
        g_bigErrors.clear();
        // The file itself can be opened, so the call succeeds, and the archive counts as open
        // until a poll finds the damage.
        ASSERT_EQ(BigFile_OpenAsync("bad.big", &count, OnOpened), FILE_STATUS_OK);
        EXPECT_EQ(BigFile_IsOpen(), 1);
        // Two polls complete a good open, as the next test shows. The third would reveal a
        // callback that runs again.
        for (int i = 0; i < 3; i++) File_PollAsync();
        EXPECT_EQ(g_open.calls, 1);
        EXPECT_EQ(g_open.status, c.asyncStatus);
        EXPECT_EQ(g_bigErrors.size(), 1u);
        EXPECT_EQ(BigFile_IsOpen(), 0);
        EXPECT_EQ(OpenSlots(), 0);
        EXPECT_EQ(count, 1234u);
    }
}

TEST_F(BigFileTest, AsyncOpenCompletesOverTwoPolls)
{
    WriteFixture("a.big");
    uint32_t count = 0;
    ASSERT_EQ(BigFile_OpenAsync("a.big", &count, OnOpened), FILE_STATUS_OK);
    EXPECT_EQ(BigFile_IsOpen(), 1);
    // BigFile_IsOpen already answers 1 here, so it does not mean that the directory can be used.
    // The callback marks that point.
    EXPECT_EQ(BigFile_Find("menu.dds"), -1); // not ready yet
    // A refused close does not cancel the open: the polls below still complete it.
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_BUSY);
    File_PollAsync();
    EXPECT_EQ(g_open.calls, 0);
    EXPECT_EQ(count, 0u);
    File_PollAsync();
    EXPECT_EQ(g_open.calls, 1);
    EXPECT_EQ(g_open.status, 0);
    EXPECT_TRUE(File_IsOpen(g_open.handle));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(BigFile_Find("MENU.DDS"), 1);
    char buf[8] = {};
    EXPECT_EQ(BigFile_Read(1, buf, 0, 4), FILE_STATUS_OK);
    EXPECT_STREQ(buf, "DDS!");
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_OK);
    EXPECT_EQ(OpenSlots(), 0);
}

TEST_F(BigFileTest, AsyncOpenOfALargeDirectoryAndBigFileWait)
{
    std::vector<BigWriterEntry> many;
    for (int i = 0; i < 200; i++) many.push_back({"e" + std::to_string(i), std::string(i % 7, 'x')});
    Write("many.big", BigWriter_Build(many, 2048));
    uint32_t count = 0;
    ASSERT_EQ(BigFile_OpenAsync("many.big", &count, OnOpened), FILE_STATUS_OK);
    // Drives the open to its end, callback included, without a poll from the test. With 1 instead
    // of 0, as in the next test, the call answers busy and leaves the work pending.
    EXPECT_EQ(BigFile_Wait(0), FILE_STATUS_OK);
    EXPECT_EQ(g_open.calls, 1);
    EXPECT_EQ(count, 200u);
    EXPECT_EQ(BigFile_Find("E199"), 199);
    uint32_t size = 0;
    BigFile_GetSize(199, &size);
    EXPECT_EQ(size, 199u % 7);
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_OK);
}

TEST_F(BigFileTest, AsyncEntryReadsAndCloseWhilePending)
{
    WriteFixture("a.big");
    ASSERT_EQ(BigFile_Open("a.big", nullptr, FILE_FLAG_ASYNC), FILE_STATUS_OK);
    char buf[9] = {};
    // Offset 4 and length 4 pick "DATA" out of "PCF-DATA". The buffer has to stay alive until the
    // poll that delivers the read.
    ASSERT_EQ(BigFile_ReadAsync(0, buf, 4, 4, OnEntryRead), FILE_STATUS_OK);
    EXPECT_TRUE(g_reads.empty());
    EXPECT_EQ(BigFile_Wait(1), FILE_STATUS_BUSY);
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_BUSY);
    EXPECT_EQ(BigFile_IsOpen(), 1);
    File_PollAsync();
    EXPECT_EQ(g_reads, (std::vector<std::string>{"DATA/0"}));
    EXPECT_EQ(BigFile_ReadAsync(9, buf, 0, 1, OnEntryRead), FILE_STATUS_FAILED);
    EXPECT_EQ(BigFile_Close(), FILE_STATUS_OK);
}

TEST_F(BigFileTest, DeInitClosesTheArchive)
{
    WriteFixture("a.big");
    ASSERT_EQ(BigFile_Open("a.big", nullptr, 0), FILE_STATUS_OK);
    BigFile_DeInit();
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(BigFile_IsInitialised(), 0);
    EXPECT_EQ(OpenSlots(), 0);
}

// The packer the build makes the default archives with.
TEST_F(BigFileTest, PackerOutputReadsBack)
{
    std::string tool = TestPaths_BuildFile("bin/bigpack");
    ASSERT_EQ(access(tool.c_str(), X_OK), 0) << "the build makes " << tool;
    ASSERT_TRUE(TestWriteFile(dir.File("src/b.txt"), "bee", 3));
    ASSERT_TRUE(TestWriteFile(dir.File("src/Sub/A.dds"), "ay", 2));
    ASSERT_TRUE(TestWriteFile(dir.File("src/a.txt"), "", 0));
    std::string cmd = tool + " '" + dir.File("packed.big") + "' '" + dir.File("src") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    uint32_t count = 0;
    ASSERT_EQ(BigFile_Open("packed.big", &count, 0), FILE_STATUS_OK);
    ASSERT_EQ(count, 3u);
    // Capitals sort first in byte order: 'S' is 0x53 and 'a' is 0x61. An order without regard to
    // case would put this entry last.
    EXPECT_STREQ(BigFile_GetEntry(0)->name, "Sub\\A.dds"); // name order, folders with backslashes
    EXPECT_STREQ(BigFile_GetEntry(1)->name, "a.txt");
    EXPECT_STREQ(BigFile_GetEntry(2)->name, "b.txt");
    char buf[4] = {};
    EXPECT_EQ(BigFile_Read(BigFile_Find("SUB\\a.DDS"), buf, 0, 2), FILE_STATUS_OK);
    EXPECT_STREQ(buf, "ay");
    BigFile_Close();

    // A list of name=path lines, relative to the list's folder, in list order.
    std::string list = "# default data\nfirst.bin=src/b.txt\n\nsecond.bin=" + dir.File("src/Sub/A.dds") + "\n";
    // The comment line and the blank line give no entries, hence the count of 2 below. One source
    // path is relative, the other absolute.
    ASSERT_TRUE(TestWriteFile(dir.File("list.txt"), list.data(), list.size()));
    cmd = tool + " --align 2048 '" + dir.File("list.big") + "' --list '" + dir.File("list.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(BigFile_Open("list.big", &count, 0), FILE_STATUS_OK);
    ASSERT_EQ(count, 2u);
    uint32_t offset = 0;
    BigFile_GetFileOffset(1, &offset);
    EXPECT_EQ(offset % 2048, 0u);
    EXPECT_EQ(BigFile_Find("second.bin"), 1);
    BigFile_Close();

    // A name the directory cannot hold fails the run and writes nothing.
    cmd = tool + " '" + dir.File("bad.big") + "' --entry 'seventeen_chars_x=" + dir.File("src/b.txt") + "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(File_Exists("bad.big"));
}

// ---- images in memory -----------------------------------------------------------

TEST(BigFileMem, ReadsAnImage)
{
    std::vector<uint8_t> image = BigWriter_Build(kEntries);
    uint32_t size = (uint32_t)image.size();
    void *img = image.data();
    EXPECT_EQ(BigFile_MemGetCount(img, size), 4u);
    EXPECT_EQ(std::string(static_cast<char *>(BigFile_MemGetData(img, size, 0)), 8), "PCF-DATA");
    EXPECT_EQ(BigFile_MemGetSize(img, size, 1), 4u);
    EXPECT_EQ(BigFile_MemGetSize(img, size, 3), 0u);
    // The pointer for entry 3 is the end of the image, 146 bytes in, so it can be compared but
    // must not be read.
    EXPECT_NE(BigFile_MemGetData(img, size, 3), nullptr); // empty, but inside
    EXPECT_STREQ(BigFile_MemGetName(img, size, 1), "menu.dds");
    EXPECT_EQ(BigFile_MemFind(img, size, "MENU.DDS"), 1);
    EXPECT_EQ(BigFile_MemFind(img, size, "nothing"), -1);
    EXPECT_EQ(BigFile_MemFind(img, size, "FONTS.PCF"), 0);
    EXPECT_STREQ(BigFile_MemGetName(img, size, 0), "fonts.pcf");
    // A name of 16 characters or more is never found, even when stored.
    EXPECT_EQ(BigFile_MemFind(img, size, "Sixteen_Chars_NM"), -1);
    // BigFile_Find on an open archive does match the stored 16-character name, so the two searches
    // differ for names that fill the field.
    EXPECT_EQ(BigFile_MemFind(img, size, "sixteen_chars_nm_and_more"), -1);
    EXPECT_EQ(BigFile_MemGetName(img, size, 4), nullptr);
    EXPECT_EQ(BigFile_MemGetData(img, size, -1), nullptr);
    // Size 0 is the answer both for the empty entry 3 and for the missing entry 4. The data
    // pointer tells them apart.
    EXPECT_EQ(BigFile_MemGetSize(img, size, 4), 0u);
}

TEST(BigFileMem, RefusesImagesThatDoNotHold)
{
    std::vector<uint8_t> image = BigWriter_Build(kEntries);
    uint32_t size = (uint32_t)image.size();
    // Cut anywhere inside the directory: not a BIGF image.
    for (uint32_t cut : {0u, 3u, 35u, 36u, 36u + 24u * 4u - 1u}) {
        // The directory ends at byte 132, so the longest cut, 131, misses it by one byte. At 36
        // the header is whole but the four entries it counts are gone.
        EXPECT_EQ(BigFile_MemGetCount(image.data(), cut), 0u) << cut;
        EXPECT_EQ(BigFile_MemFind(image.data(), cut, "menu.dds"), -1);
        EXPECT_EQ(BigFile_MemGetData(image.data(), cut, 0), nullptr);
    }
    EXPECT_EQ(BigFile_MemGetCount(nullptr, 100), 0u);
    // No image at all (an empty input): nothing found, no pointer made into it.
    EXPECT_EQ(BigFile_MemFind(nullptr, 0, "menu.dds"), -1);
    EXPECT_EQ(BigFile_MemFind(nullptr, 100, "menu.dds"), -1);
    // Cut in the data: the directory holds, entries past the cut have no data.
    uint32_t cut = size - 3; // loses "16" and one byte of "DDS!"
    // The cut falls at 146 - 3 = 143. Entry 0 spans 132 to 140 and survives, entry 1 spans 140 to
    // 144 and entry 2 starts at 144.
    EXPECT_EQ(BigFile_MemGetCount(image.data(), cut), 4u);
    EXPECT_NE(BigFile_MemGetData(image.data(), cut, 0), nullptr);
    EXPECT_EQ(BigFile_MemGetData(image.data(), cut, 1), nullptr);
    EXPECT_EQ(BigFile_MemGetSize(image.data(), cut, 2), 0u);
    // Huge offsets do not wrap around.
    BigWriter_Put32(image, 36 + 20, 0xFFFFFFFF);
    // In 32 bits 0xFFFFFFFF + 8 is 7, so an end worked out by a plain sum would seem to lie inside
    // the image.
    EXPECT_EQ(BigFile_MemGetData(image.data(), size, 0), nullptr);
    image[0] = 'b';
    EXPECT_EQ(BigFile_MemGetCount(image.data(), size), 0u);
}

// Whole means every entry inside the image: the check a loader that reads
// only some entries uses to name an archive cut elsewhere.
TEST(BigFileMem, WholeOnlyWhenEveryEntryLiesInside)
{
    const std::vector<uint8_t> whole = BigWriter_Build(kEntries);
    const uint32_t size = (uint32_t)whole.size();
    std::vector<uint8_t> farOffset = whole;
    BigWriter_Put32(farOffset, 36 + 24 * 2 + 20, 0xFFFFFFF0u); // the third entry points past the end
    std::vector<uint8_t> notBig = whole;
    notBig[0] = 'b';
    // BigFile_Open accepts an archive with no entries, but BigFile_MemIsWhole answers 0 for it, so
    // that answer alone does not prove damage.
    const std::vector<uint8_t> empty = BigWriter_Build({});
    struct Case {
        const char *what;
        const std::vector<uint8_t> *image;
        uint32_t size;
        int whole;
    } cases[] = {
        {"the whole archive", &whole, size, 1},
        {"cut in the last entry's data", &whole, size - 3, 0},
        {"cut inside the directory", &whole, 40, 0},
        {"an entry pointing past the end", &farOffset, size, 0},
        {"not an archive", &notBig, size, 0},
        {"an archive of no entries", &empty, (uint32_t)empty.size(), 0},
        {"no bytes", &whole, 0, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(BigFile_MemIsWhole(c.image->data(), c.size), c.whole) << c.what;
    EXPECT_EQ(BigFile_MemIsWhole(nullptr, 100), 0);
}

} // namespace
