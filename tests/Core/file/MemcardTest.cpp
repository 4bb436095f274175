/*
 * Checks saving and loading on the hard disk device against real files in a temporary documents
 * folder. The fixture points the user folder there through an environment variable, then starts
 * the engine, the file layer and the memory card layer in that order. Writes are posted to a
 * worker thread, and their callbacks run later, when the test's own thread calls
 * Memcard_PollReply. The callbacks append to one shared event list, which the tests wait on with
 * PollUntil. Posts that may meet a full request box go through PostUntilAccepted. The results are
 * then checked directly on disk.
 */
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "Core/system/System.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One record per callback, so tests can compare what was delivered and in which order. Fields that
// a callback does not receive are stored as 0 or null: a close, for instance, carries only its
// status.
struct Event {
    int kind; // 1 open, 2 close, 3 write, 4 async transfer
    int32_t status;
    int32_t slot;
    uint32_t size;
    void *buffer;
    int32_t device;
    bool onMainThread;
};

// No lock guards the list. It depends on the callbacks running on the thread that polls, and the
// onMainThread flag of each event is there to prove it.
std::vector<Event> g_events;
std::thread::id g_mainThread;

// The bases 100, 200 and 300 in these callbacks let a poll's return value tell which one ran and
// with what status: a write that ends with status 0 returns 300.
int OnOpen(int32_t status, int32_t slot, uint32_t size)
{
    g_events.push_back({1, status, slot, size, nullptr, 0, std::this_thread::get_id() == g_mainThread});
    return 100 + status;
}

int OnClose(int32_t status)
{
    g_events.push_back({2, status, 0, 0, nullptr, 0, std::this_thread::get_id() == g_mainThread});
    return 200 + status;
}

int OnWrite(void *buffer, uint32_t length, int32_t slot, int32_t device, int32_t status)
{
    g_events.push_back({3, status, slot, length, buffer, device, std::this_thread::get_id() == g_mainThread});
    return 300 + status;
}

// Takes the same arguments as OnWrite but records kind 4, so a transfer finished by File_PollAsync
// cannot be mistaken for a reply from the worker.
int OnTransfer(void *buffer, uint32_t length, int32_t slot, int32_t device, int32_t status)
{
    g_events.push_back({4, status, slot, length, buffer, device, std::this_thread::get_id() == g_mainThread});
    return 0;
}

class MemcardTest : public ::testing::Test {
protected:
    // The variable is set before the engine and file layer start, so the user folder is found
    // under the temporary directory and not in the user's real documents. The old value is kept,
    // and hadDocs tells an unset variable from one set to an empty string.
    void SetUp() override
    {
        g_mainThread = std::this_thread::get_id();
        g_events.clear();
        const char *old = getenv("TW_DOCUMENTS_DIR");
        hadDocs = old != nullptr;
        if (old) oldDocs = old;
        setenv("TW_DOCUMENTS_DIR", docs.path.c_str(), 1);
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        // The same name ends root below; the two have to match, or the tests would look in a
        // different folder from the one the layer uses.
        strcpy(fp.userFolder, "Turfwise Soccer 2006");
        File_Init(&fp);
        Memcard_Init(nullptr);
        root = docs.path + "/Turfwise Soccer 2006";
        fs::create_directories(root);
    }
    // The engine stops while the variable still names the temporary folder; only then is the old
    // value put back, or the variable removed if there was none. This runs even for tests that
    // stopped the engine themselves, so those start it again.
    void TearDown() override
    {
        TestEngine_Stop();
        if (hadDocs) setenv("TW_DOCUMENTS_DIR", oldDocs.c_str(), 1);
        else unsetenv("TW_DOCUMENTS_DIR");
    }
    // Polls replies (as the save screens do each frame) until `done` or 5 s.
    static bool PollUntil(const std::function<bool()> &done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the first poll, so one that already holds delivers
        // nothing more. The short sleep lets the worker run between polls. On a timeout the result
        // is false and the caller's ASSERT_TRUE ends the test.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Memcard_PollReply();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Retries a post until the worker has room (or 5 s).
    static int PostUntilAccepted(const std::function<int()> &post)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int r;
        // The post runs before the clock is read, so it is tried at least once. This loop does not
        // poll: if uncollected replies hold the worker and the request box is full, it waits out
        // the five seconds and returns MEMCARD_BUSY.
        while ((r = post()) == MEMCARD_BUSY && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return r;
    }
    int32_t OpenInMainSave(const char *name, int32_t kind, int32_t async = 0)
    {
        EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, MEMCARD_MAIN_SAVE_FOLDER, nullptr, 0,
                                           MEMCARD_FOLDER_CREATE_MISSING),
                  MEMCARD_OK);
        // Folder steps are relative, so the walk first returns to the top. Without this a second
        // call in the same test would end in "Main Game Save\Main Game Save".
        Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "\\");
        Memcard_SetSaveFolder(MEMCARD_HARD_DISK, MEMCARD_MAIN_SAVE_FOLDER);
        // The ASSERT macros cannot be used in a function that returns a value, so a failed open
        // shows up as slot -1 for the caller to check.
        int32_t slot = -1;
        uint32_t size = 0;
        EXPECT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, name, &size, kind, async), MEMCARD_OK);
        return slot;
    }
    // Gives the host's path with forward slashes, for looking past the layer under test; names
    // passed to the Memcard calls use backslashes.
    std::string MainSave(const char *name) const { return root + "/Main Game Save/" + name; }

    TestTempDir docs;
    std::string root;
    bool hadDocs = false;
    std::string oldDocs;
};

TEST_F(MemcardTest, DevicesAndStatus)
{
    // The first question after start reports the device as new and uses that news up, so the same
    // call then gives MEMCARD_OK.
    EXPECT_EQ(Memcard_GetStatus(MEMCARD_HARD_DISK), MEMCARD_NEW_DEVICE);
    EXPECT_EQ(Memcard_GetStatus(MEMCARD_HARD_DISK), MEMCARD_OK);
    EXPECT_EQ(Memcard_GetStatus(3), MEMCARD_NO_DEVICE);
    EXPECT_EQ(Memcard_GetStatus(9), MEMCARD_NO_DEVICE);
    EXPECT_EQ(Memcard_GetStatus(-1), MEMCARD_NO_DEVICE);
    EXPECT_EQ(Memcard_IsDevicePresent(MEMCARD_HARD_DISK), MEMCARD_OK);
    EXPECT_EQ(Memcard_IsDevicePresent(0), MEMCARD_NO_DEVICE);
    // Filled beforehand to show that the name is emptied although the call fails.
    char name[32] = "x";
    EXPECT_EQ(Memcard_GetDeviceName(MEMCARD_HARD_DISK, name), MEMCARD_FAILED);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Memcard_GetDeviceName(2, name), MEMCARD_NO_DEVICE);
    EXPECT_EQ(Memcard_GetBlockSize(), 16384u);
    for (auto [index, valid] : {std::pair{-1, 0}, {0, 1}, {7, 1}, {8, 0}}) EXPECT_EQ(Memcard_IsValidDevice(index), valid);

    // The pair (1, 1) names the device that the status calls know as 3.
    Memcard_AddDevice(1, 1);
    EXPECT_EQ(Memcard_GetStatus(3), MEMCARD_NEW_DEVICE);
    Memcard_RemoveDevice(1, 1);
    EXPECT_EQ(Memcard_GetStatus(3), MEMCARD_NO_DEVICE);

    uint64_t avail = 0, used = 0, total = 0;
    EXPECT_EQ(Memcard_GetFreeSpace(MEMCARD_HARD_DISK, &avail), MEMCARD_OK);
    EXPECT_GT(avail, 0u);
    // avail is filled again here, so the sums below use figures from one call and not from two
    // moments of a disk in use.
    EXPECT_EQ(Memcard_GetDeviceSpace(MEMCARD_HARD_DISK, &used, &avail, &total), MEMCARD_OK);
    EXPECT_GE(total, avail);
    EXPECT_EQ(used, total - avail);
    EXPECT_EQ(Memcard_GetFreeSpace(3, &avail), MEMCARD_FAILED);
    // A save folder not made yet still answers for its volume.
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Not Yet");
    EXPECT_EQ(Memcard_GetFreeSpace(MEMCARD_HARD_DISK, &avail), MEMCARD_OK);
    EXPECT_EQ(Memcard_GetFolderSpace(MEMCARD_HARD_DISK, &used, &avail, &total), MEMCARD_FAILED);
}

TEST_F(MemcardTest, SaveFolderSteps)
{
    // Each step starts from the folder the step before it left. "B\" loses its trailing backslash,
    // an empty step changes nothing, ".." goes up one level and stops at the top, and a lone
    // backslash returns there.
    struct Step {
        const char *step;
        const char *folder;
    } steps[] = {
        {"A", "A"}, {"B\\", "A\\B"}, {"", "A\\B"}, {"..", "A"}, {"..", ""}, {"..", ""}, {"C", "C"}, {"\\", ""},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(Memcard_SetSaveFolder(MEMCARD_HARD_DISK, s.step), MEMCARD_OK);
        EXPECT_STREQ(Memcard_GetSaveFolder(MEMCARD_HARD_DISK), s.folder) << "after " << s.step;
    }
    EXPECT_EQ(Memcard_SetSaveFolder(5, "A"), MEMCARD_NO_DEVICE);
    // Too long for a folder, and refused without changing the current one: the paths below still
    // start at the top.
    EXPECT_EQ(Memcard_SetSaveFolder(MEMCARD_HARD_DISK, std::string(300, 'x').c_str()), MEMCARD_FAILED);

    char path[FILE_MAX_PATH];
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
    ASSERT_EQ(Memcard_MakePath(MEMCARD_HARD_DISK, "Profiles", path, sizeof path), MEMCARD_OK);
    System_SetFileRoot(FILE_ROOT_USER);
    std::string expect = std::string(File_GetRootFolder()) + "\\Main Game Save\\Profiles";
    EXPECT_EQ(std::string(path), expect);
    // A leading backslash adds no second separator and does not mean the top folder.
    ASSERT_EQ(Memcard_MakePath(MEMCARD_HARD_DISK, "\\Profiles", path, sizeof path), MEMCARD_OK);
    EXPECT_EQ(std::string(path), expect);
}

TEST_F(MemcardTest, SaveGoesThroughTheWorker)
{
    int32_t slot = OpenInMainSave("Profiles", MEMCARD_OPEN_WRITE_CREATE);
    ASSERT_GE(slot, 0);
    // The sizes differ and the bytes follow two patterns, cut to 8 bits (payload byte 20 is 20 *
    // 13 + 1 = 261, stored as 5), so swapped or shifted writes would show in the comparison.
    std::vector<uint8_t> header(36), payload(5000);
    for (size_t i = 0; i < header.size(); i++) header[i] = (uint8_t)(i * 7);
    for (size_t i = 0; i < payload.size(); i++) payload[i] = (uint8_t)(i * 13 + 1);

    ASSERT_EQ(Memcard_Write(slot, header.data(), (uint32_t)header.size(), OnWrite), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 1; }));
    ASSERT_EQ(PostUntilAccepted([&] { return Memcard_Write(slot, payload.data(), (uint32_t)payload.size(), OnWrite); }),
              MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 2; }));
    for (const Event &e : g_events) {
        EXPECT_EQ(e.kind, 3);
        EXPECT_EQ(e.status, MEMCARD_OK);
        EXPECT_EQ(e.slot, slot);
        // Write replies carry device 0, although the slot is open on MEMCARD_HARD_DISK. An
        // asynchronous read reports the real device.
        EXPECT_EQ(e.device, 0);
        EXPECT_TRUE(e.onMainThread);
    }
    EXPECT_EQ(g_events[0].buffer, header.data());
    EXPECT_EQ(g_events[0].size, 36u);
    EXPECT_EQ(g_events[1].buffer, payload.data());
    EXPECT_EQ(g_events[1].size, 5000u);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);

    std::string expected(header.begin(), header.end());
    expected.append(payload.begin(), payload.end());
    EXPECT_EQ(TestReadFile(MainSave("Profiles")), expected);
    uint32_t size = 0;
    EXPECT_EQ(Memcard_GetFileSize(MEMCARD_HARD_DISK, "Profiles", &size), MEMCARD_OK);
    EXPECT_EQ(size, expected.size());
    // Only the save itself is left in the folder.
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(root + "/Main Game Save")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Profiles"});
    // The callback's result is what the poll returns; nothing waiting gives 19.
    EXPECT_EQ(Memcard_PollReply(), MEMCARD_BUSY);
}

TEST_F(MemcardTest, OldSaveStaysUntilTheNewOneIsClosed)
{
    ASSERT_TRUE(TestWriteFile(MainSave("Settings"), "old save", 8));
    int32_t slot = OpenInMainSave("Settings", MEMCARD_OPEN_WRITE_CREATE);
    ASSERT_GE(slot, 0);
    const char fresh[] = "the new, longer save";
    ASSERT_EQ(Memcard_Write(slot, fresh, sizeof fresh - 1, OnWrite), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return !g_events.empty(); }));
    // Written, not yet closed: a crash now would leave the old save.
    EXPECT_EQ(TestReadFile(MainSave("Settings")), "old save");
    // Closing is what puts the new file in place of the old one; until then the written bytes sit
    // in a temporary file beside it.
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);
    EXPECT_EQ(TestReadFile(MainSave("Settings")), fresh);
}

TEST_F(MemcardTest, UnpolledRepliesHoldTheWorker)
{
    int32_t slot = OpenInMainSave("Replays", MEMCARD_OPEN_WRITE_CREATE);
    ASSERT_GE(slot, 0);
    const char parts[4][4] = {"AAA", "BBB", "CCC", "DDD"};
    // One request in the box at a time: each post waits until the worker
    // took the previous one. Without polling, the worker hands over the
    // first reply, takes and writes the second request, then waits for the
    // reply box; the third request stays in the request box.
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(PostUntilAccepted([&] { return Memcard_Write(slot, parts[i], 3, OnWrite); }), MEMCARD_ACCEPTED);
    // Gives the worker time to reach the state described above: one reply waiting, one written
    // request held back, one request still in its box. The repeated posts then show that busy is
    // lasting, not a passing moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Memcard_Write(slot, parts[3], 3, OnWrite), MEMCARD_BUSY);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(g_events.empty());
    // The waiting write keeps the slot and the device busy.
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_BUSY);
    EXPECT_EQ(Memcard_IsSlotBusy(slot), MEMCARD_BUSY);
    EXPECT_EQ(Memcard_IsBusy(1), MEMCARD_BUSY);
    EXPECT_EQ(Memcard_GetStatus(MEMCARD_HARD_DISK), MEMCARD_BUSY);

    // One poll per frame lets the next request in.
    EXPECT_EQ(Memcard_PollReply(), 300);
    EXPECT_EQ(g_events.size(), 1u);
    ASSERT_EQ(PostUntilAccepted([&] { return Memcard_Write(slot, parts[3], 3, OnWrite); }), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 4; }));
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(g_events[i].buffer, (void *)parts[i]);
        EXPECT_TRUE(g_events[i].onMainThread);
    }
    // The close has to wait for an idle slot, since a busy one refuses it, and the fourth callback
    // alone is not taken as proof of that.
    ASSERT_TRUE(PollUntil([&] { return Memcard_IsSlotBusy(slot) == MEMCARD_OK; }));
    EXPECT_EQ(Memcard_IsBusy(0), MEMCARD_OK);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);
    EXPECT_EQ(TestReadFile(MainSave("Replays")), "AAABBBCCCDDD");
}

TEST_F(MemcardTest, ShutdownWithWorkInFlightDoesNotHang)
{
    int32_t slot = OpenInMainSave("Tournaments", MEMCARD_OPEN_WRITE_CREATE);
    ASSERT_GE(slot, 0);
    // static, so the bytes outlive this function if a failed check returns while a request is
    // still waiting.
    static const char data[] = "xyz";
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(PostUntilAccepted([&] { return Memcard_Write(slot, data, 3, OnWrite); }), MEMCARD_ACCEPTED);
    // Two replies and a request are waiting: shutting down must still end.
    auto start = std::chrono::steady_clock::now();
    TestEngine_Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(Memcard_IsInitialised());
    // Waiting replies are dropped at shutdown; their callbacks do not run.
    EXPECT_TRUE(g_events.empty());
    // The save was never closed: it did not take the place of any file.
    EXPECT_FALSE(fs::exists(MainSave("Tournaments")));
    // Start again so TearDown has something to stop.
    TestEngine_Start();
}

TEST_F(MemcardTest, UnfinishedSaveAtShutdownKeepsTheOldOne)
{
    ASSERT_TRUE(TestWriteFile(MainSave("Profiles"), "old", 3));
    ASSERT_TRUE(TestWriteFile(MainSave("Notes"), "n", 1));
    int32_t slot = OpenInMainSave("Profiles", MEMCARD_OPEN_WRITE_CREATE);
    ASSERT_EQ(Memcard_Write(slot, "half", 4, OnWrite), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return !g_events.empty(); }));
    // A reader is left open too, so shutdown meets one unfinished write and one open read.
    int32_t reader = -1;
    uint32_t size = 0;
    ASSERT_EQ(Memcard_Open(&reader, MEMCARD_HARD_DISK, "Notes", &size, MEMCARD_OPEN_READ, 0), MEMCARD_OK);
    TestEngine_Stop();
    EXPECT_EQ(TestReadFile(MainSave("Profiles")), "old");
    TestEngine_Start();
    // Starting the file layer again drops the abandoned temporary file.
    File_Init(nullptr);
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(root + "/Main Game Save")) names.push_back(e.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Notes", "Profiles"}));
}

// A save killed mid-write leaves "<name>.tmpXXXXXX" beside it; the next
// start clears those in the save folders and nothing else.
TEST_F(MemcardTest, StaleSaveTemporariesGoAtStartUp)
{
    fs::create_directories(root + "/Main Game Save/Squads");
    // The three lie at the save root, in a save folder and one level deeper, so the search has to
    // go down through subfolders. Six letters or digits after ".tmp" make a match; the kept names
    // miss it by length, by a character such as the underscore, by a further extension, or by
    // lying elsewhere.
    const std::vector<std::string> stale = {root + "/Settings.tmpAb12Cd", MainSave("Profiles.tmpZZ9xq0"),
                                            MainSave("Squads/Team.tmp000000")};
    const std::vector<std::string> kept = {
        MainSave("Profiles"),           // the kept save
        MainSave("Profiles.tmp"),       // similar names that are not ours
        MainSave("Profiles.tmpAB12"),
        MainSave("Profiles.tmpAB12CD7"),
        MainSave("Profiles.tmpAB_2CD"),
        MainSave("notes.tmpABCDEF.txt"),
        docs.path + "/Other.tmpAbCdEf", // outside the save root
    };
    for (const auto &p : stale) ASSERT_TRUE(TestWriteFile(p, "torn", 4)) << p;
    for (const auto &p : kept) ASSERT_TRUE(TestWriteFile(p, "keep", 4)) << p;
    fs::create_directories(MainSave("Folder.tmpABCDEF")); // a folder of that name is not a temporary
    // The files were planted after the fixture's Memcard_Init, so the layer is started a second
    // time to run its search.
    Memcard_DeInit();
    Memcard_Init(nullptr);
    for (const auto &p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto &p : kept) EXPECT_EQ(TestReadFile(p), "keep") << p;
    EXPECT_TRUE(fs::is_directory(MainSave("Folder.tmpABCDEF")));
}

TEST_F(MemcardTest, SavingClearsTheTargetsStaleTemporaries)
{
    ASSERT_TRUE(TestWriteFile(MainSave("Settings"), "old save", 8));
    ASSERT_TRUE(TestWriteFile(MainSave("Settings.tmpq1W2e3"), "torn", 4));
    ASSERT_TRUE(TestWriteFile(MainSave("Other.tmpq1W2e3"), "other", 5));
    int32_t slot = OpenInMainSave("Settings", MEMCARD_OPEN_WRITE_CREATE);
    ASSERT_GE(slot, 0);
    // The leftover is gone as soon as the target is opened for writing, before a byte is sent.
    EXPECT_FALSE(fs::exists(MainSave("Settings.tmpq1W2e3")));
    // Another target's temporary might be a save still being written.
    EXPECT_TRUE(fs::exists(MainSave("Other.tmpq1W2e3")));
    ASSERT_EQ(Memcard_Write(slot, "new", 3, OnWrite), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return !g_events.empty(); }));
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);
    EXPECT_EQ(TestReadFile(MainSave("Settings")), "new");
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(root + "/Main Game Save")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Other.tmpq1W2e3", "Settings"}));
}

TEST_F(MemcardTest, OpenAndCloseThroughTheWorker)
{
    ASSERT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Main Game Save", nullptr, 0, MEMCARD_FOLDER_CREATE), MEMCARD_OK);
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
    ASSERT_EQ(Memcard_OpenAsync(MEMCARD_HARD_DISK, "SaveInfo", MEMCARD_OPEN_WRITE_CREATE, 0, OnOpen), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 1; }));
    // Copied, since later callbacks append to g_events and may move its elements. The slot is
    // known only from this reply.
    Event open = g_events[0];
    EXPECT_EQ(open.kind, 1);
    EXPECT_EQ(open.status, MEMCARD_OK);
    EXPECT_EQ(open.size, 0u);
    EXPECT_TRUE(open.onMainThread);
    ASSERT_GE(open.slot, 0);
    // The worker left root 3's sub-folder on the save folder.
    EXPECT_STREQ(File_GetRootSubFolder(FILE_ROOT_USER), "Main Game Save");

    ASSERT_EQ(PostUntilAccepted([&] { return Memcard_Write(open.slot, "info", 4, OnWrite); }), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 2; }));
    ASSERT_EQ(PostUntilAccepted([&] { return Memcard_CloseAsync(open.slot, OnClose); }), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 3; }));
    EXPECT_EQ(g_events[2].kind, 2);
    EXPECT_EQ(g_events[2].status, MEMCARD_OK);
    EXPECT_TRUE(g_events[2].onMainThread);
    EXPECT_EQ(TestReadFile(MainSave("SaveInfo")), "info");

    // Failures come back the same way.
    g_events.clear();
    // The post itself is accepted even for a missing file or a slot that is not open; the failure
    // comes in the reply's status.
    ASSERT_EQ(PostUntilAccepted([] { return Memcard_OpenAsync(MEMCARD_HARD_DISK, "Absent", MEMCARD_OPEN_READ, 0, OnOpen); }),
              MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 1; }));
    EXPECT_EQ(g_events[0].status, MEMCARD_OPEN_FAILED);
    ASSERT_EQ(PostUntilAccepted([] { return Memcard_CloseAsync(7, OnClose); }), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 2; }));
    EXPECT_EQ(g_events[1].status, MEMCARD_FAILED);
    ASSERT_EQ(PostUntilAccepted([] { return Memcard_Write(6, "x", 1, OnWrite); }), MEMCARD_ACCEPTED);
    ASSERT_TRUE(PollUntil([] { return g_events.size() == 3; }));
    EXPECT_EQ(g_events[2].status, MEMCARD_FAILED);
}

TEST_F(MemcardTest, LoadingReadsDirectly)
{
    ASSERT_TRUE(TestWriteFile(MainSave("CustomSquad"), "0123456789", 10));
    int32_t slot = -1;
    uint32_t size = 0;
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
    ASSERT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "CustomSquad", &size, MEMCARD_OPEN_READ, 0), MEMCARD_OK);
    EXPECT_EQ(size, 10u);
    char buf[16] = {};
    EXPECT_EQ(Memcard_Read(slot, buf, 4, nullptr), MEMCARD_OK);
    EXPECT_STREQ(buf, "0123");
    uint32_t pos = 0;
    // With 1 as the third argument the offset counts from the current position: 4 bytes read plus
    // 2 gives 6. The offset of 11 further down is refused, as the file has 10 bytes.
    EXPECT_EQ(Memcard_Seek(slot, 2, 1, &pos), MEMCARD_OK);
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(Memcard_Read(slot, buf, 4, nullptr), MEMCARD_OK);
    EXPECT_EQ(std::string(buf, 4), "6789");
    // Bytes 6 to 9 were the last, so asking for one more fails instead of returning a short read.
    EXPECT_EQ(Memcard_Read(slot, buf, 1, nullptr), MEMCARD_FAILED);
    EXPECT_EQ(Memcard_Seek(slot, 11, 0, &pos), MEMCARD_FAILED);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_FAILED);
    EXPECT_EQ(Memcard_Read(slot, buf, 1, nullptr), MEMCARD_FAILED);

    // size gets 5 and slot still holds the old number, so the checks show that a failed open
    // resets both.
    size = 5;
    EXPECT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "Missing", &size, MEMCARD_OPEN_READ, 0), MEMCARD_OPEN_FAILED);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "CustomSquad", &size, 7, 0), MEMCARD_OPEN_FAILED);
    EXPECT_EQ(Memcard_Open(&slot, 2, "CustomSquad", &size, MEMCARD_OPEN_READ, 0), MEMCARD_OPEN_FAILED);
}

TEST_F(MemcardTest, AsynchronousReadCompletesAtTheFilePoll)
{
    ASSERT_TRUE(TestWriteFile(MainSave("DataEdit"), "abcdef", 6));
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
    int32_t slot;
    uint32_t size;
    ASSERT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "DataEdit", &size, MEMCARD_OPEN_READ, 1), MEMCARD_OK);
    char buf[8] = {};
    // The open's last argument asked for asynchronous transfers, so the read is only queued: buf
    // has to stay alive until File_PollAsync completes it. Memcard_PollReply plays no part here.
    EXPECT_EQ(Memcard_Read(slot, buf, 6, OnTransfer), MEMCARD_ACCEPTED);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Memcard_IsSlotBusy(slot), MEMCARD_BUSY);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_BUSY);
    File_PollAsync();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].kind, 4);
    EXPECT_EQ(g_events[0].buffer, (void *)buf);
    EXPECT_EQ(g_events[0].size, 6u);
    EXPECT_EQ(g_events[0].slot, slot);
    EXPECT_EQ(g_events[0].device, MEMCARD_HARD_DISK);
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(Memcard_IsSlotBusy(slot), MEMCARD_OK);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);
}

TEST_F(MemcardTest, EightSaveSlots)
{
    int32_t slots[MEMCARD_SLOT_COUNT];
    for (int i = 0; i < MEMCARD_SLOT_COUNT; i++) {
        std::string name = "f" + std::to_string(i);
        uint32_t size;
        ASSERT_EQ(Memcard_Open(&slots[i], MEMCARD_HARD_DISK, name.c_str(), &size, MEMCARD_OPEN_WRITE, 0), MEMCARD_OK);
    }
    int32_t ninth;
    uint32_t size;
    // With the slots used up the open is refused with a code of its own, not the usual
    // MEMCARD_OPEN_FAILED.
    EXPECT_EQ(Memcard_Open(&ninth, MEMCARD_HARD_DISK, "f8", &size, MEMCARD_OPEN_WRITE, 0), MEMCARD_NO_SLOT);
    for (int32_t s : slots) EXPECT_EQ(Memcard_Close(s), MEMCARD_OK);
}

TEST_F(MemcardTest, FindsTheMainSaveFolder)
{
    FileFindContext ctx = nullptr;
    FileFindInfo info;
    fs::create_directories(root + "/Other");
    ASSERT_TRUE(TestWriteFile(root + "/notes", "n", 1));
    // Neither a folder of another name nor a plain file counts as a save. The context stays null
    // here, so there is nothing to close; after a successful first search it has to be closed even
    // when the next one finds nothing.
    EXPECT_EQ(Memcard_FindFirstSave(MEMCARD_HARD_DISK, &ctx, &info), MEMCARD_NONE_FOUND);
    EXPECT_EQ(ctx, nullptr);

    fs::create_directories(root + "/Main Game Save");
    fs::create_directories(root + "/Zebra");
    ASSERT_EQ(Memcard_FindFirstSave(MEMCARD_HARD_DISK, &ctx, &info), MEMCARD_OK);
    ASSERT_NE(ctx, nullptr);
    EXPECT_STREQ(info.name, "Main Game Save");
    EXPECT_TRUE(info.attributes & FILE_ATTR_FOLDER);
    EXPECT_EQ(Memcard_FindNextSave(ctx, &info), MEMCARD_NONE_FOUND);
    EXPECT_EQ(File_FindClose(ctx), FILE_STATUS_OK);

    // The plain walk sees every entry.
    ASSERT_EQ(Memcard_FindFirstSave(MEMCARD_HARD_DISK, &ctx, &info), MEMCARD_OK);
    std::vector<std::string> rest;
    while (Memcard_FindNext(ctx, &info) == MEMCARD_OK) rest.push_back(info.name);
    // Byte order puts capitals before small letters, hence "notes" after "Zebra".
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Other", "Zebra", "notes"}));
    File_FindClose(ctx);
    EXPECT_EQ(Memcard_FindFirstSave(3, &ctx, &info), MEMCARD_FAILED);
}

TEST_F(MemcardTest, CreatingSaveFolders)
{
    char out[FILE_MAX_PATH] = "";
    // The modes differ in what they make of an existing folder: CHECK only asks and makes nothing,
    // CREATE wants the folder to be new and reports MEMCARD_EXISTS otherwise, and CREATE_MISSING
    // is content either way.
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 1", out, 0, MEMCARD_FOLDER_CHECK), MEMCARD_FAILED);
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 1", out, 0, MEMCARD_FOLDER_CREATE), MEMCARD_OK);
    EXPECT_STREQ(out, "Replay 1");
    EXPECT_TRUE(fs::is_directory(root + "/Replay 1"));
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 1", out, 0, MEMCARD_FOLDER_CREATE), MEMCARD_EXISTS);
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 1", out, 0, MEMCARD_FOLDER_CHECK), MEMCARD_OK);
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 1", out, 0, MEMCARD_FOLDER_CREATE_MISSING), MEMCARD_OK);
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 2", out, 0, MEMCARD_FOLDER_CREATE_MISSING), MEMCARD_OK);
    EXPECT_TRUE(fs::is_directory(root + "/Replay 2"));
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Replay 3", out, 0, 2), MEMCARD_FAILED);
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "..", out, 0, MEMCARD_FOLDER_CREATE), MEMCARD_FAILED);
    EXPECT_EQ(Memcard_CreateSaveFolder(4, "Replay 4", out, 0, MEMCARD_FOLDER_CREATE), MEMCARD_FAILED);
    // A file in the way cannot become a folder.
    ASSERT_TRUE(TestWriteFile(root + "/Blocked", "b", 1));
    EXPECT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Blocked", out, 0, MEMCARD_FOLDER_CREATE),
              MEMCARD_FOLDER_FAILED);
}

// A link planted in a save's place is never followed: the save neither reads
// nor sizes through it, and a write leaves the file it points at alone.
TEST_F(MemcardTest, APlantedLinkIsNotASave)
{
    TestTempDir outside;
    ASSERT_TRUE(TestWriteFile(outside.File("precious"), "keep", 4));
    ASSERT_TRUE(TestWriteFile(MainSave("Real"), "0123456789", 10));
    fs::create_symlink(outside.File("precious"), MainSave("CustomSquad"));
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
    int32_t slot = -1;
    uint32_t size = 0;
    EXPECT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "CustomSquad", &size, MEMCARD_OPEN_READ, 0), MEMCARD_OPEN_FAILED);
    EXPECT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "CustomSquad", &size, MEMCARD_OPEN_READ_WRITE, 0),
              MEMCARD_OPEN_FAILED);
    // The size query treats the link as no file at all, where the opens report a failed open.
    EXPECT_EQ(Memcard_GetFileSize(MEMCARD_HARD_DISK, "CustomSquad", &size), MEMCARD_NOT_FOUND);
    EXPECT_EQ(TestReadFile(outside.File("precious")), "keep");
    // The plain file beside it still opens.
    ASSERT_EQ(Memcard_Open(&slot, MEMCARD_HARD_DISK, "Real", &size, MEMCARD_OPEN_READ, 0), MEMCARD_OK);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(Memcard_Close(slot), MEMCARD_OK);
}

TEST_F(MemcardTest, DeletingSaveFoldersStaysInsideTheSaveRoot)
{
    TestTempDir outside;
    ASSERT_TRUE(TestWriteFile(outside.File("precious"), "keep", 4));
    fs::create_symlink(outside.path, root + "/link");
    fs::create_directories(root + "/Sub/Inner");
    ASSERT_TRUE(TestWriteFile(docs.path + "/beside", "keep", 4));

    // Each name is empty, absolute, has a drive, an empty part, a "." or ".." part, is a link, or
    // does not exist. ".." followed by the root's own name is refused as well, though it would
    // lead back to the root itself.
    const char *refused[] = {
        "", ".", "..", "\\", "\\Sub", "/tmp", "C:\\Sub", "Sub\\..\\..", "Sub\\..", "..\\Turfwise Soccer 2006",
        "Sub\\.", "Sub\\\\Inner", "link", "Missing",
    };
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Memcard_DeleteSaveFolder(MEMCARD_HARD_DISK, name), MEMCARD_FAILED);
    }
    EXPECT_EQ(Memcard_DeleteSaveFolder(MEMCARD_HARD_DISK, nullptr), MEMCARD_FAILED);
    EXPECT_EQ(TestReadFile(outside.File("precious")), "keep");
    EXPECT_EQ(TestReadFile(docs.path + "/beside"), "keep");
    EXPECT_TRUE(fs::is_directory(root + "/Sub/Inner"));

    ASSERT_EQ(Memcard_CreateSaveFolder(MEMCARD_HARD_DISK, "Main Game Save", nullptr, 0, MEMCARD_FOLDER_CREATE), MEMCARD_OK);
    ASSERT_TRUE(TestWriteFile(MainSave("Profiles"), "p", 1));
    // Removes the folder with the file in it, unlike Memcard_RemoveDir, which refuses a folder
    // that is not empty.
    EXPECT_EQ(Memcard_DeleteSaveFolder(MEMCARD_HARD_DISK, "Main Game Save"), MEMCARD_OK);
    EXPECT_FALSE(fs::exists(root + "/Main Game Save"));
    EXPECT_EQ(Memcard_DeleteSaveFolder(MEMCARD_HARD_DISK, "Sub\\Inner"), MEMCARD_OK);
    EXPECT_FALSE(fs::exists(root + "/Sub/Inner"));
    EXPECT_TRUE(fs::is_directory(root + "/Sub"));
    EXPECT_EQ(Memcard_DeleteSaveFolder(3, "Sub"), MEMCARD_FAILED);
}

TEST_F(MemcardTest, FilesAndFoldersInTheSaveFolder)
{
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
    EXPECT_EQ(Memcard_CreateDir(MEMCARD_HARD_DISK, ""), MEMCARD_OK); // the save folder itself
    EXPECT_EQ(Memcard_CreateDir(MEMCARD_HARD_DISK, "Dir"), MEMCARD_OK);
    EXPECT_EQ(Memcard_CreateDir(MEMCARD_HARD_DISK, "Dir"), MEMCARD_EXISTS);
    ASSERT_TRUE(TestWriteFile(MainSave("Dir/file"), "1234", 4));
    EXPECT_EQ(Memcard_RemoveDir(MEMCARD_HARD_DISK, "Dir"), MEMCARD_NOT_EMPTY);
    uint32_t size = 0;
    // The name with a backslash reaches the file that was planted with a forward slash.
    EXPECT_EQ(Memcard_GetFileSize(MEMCARD_HARD_DISK, "Dir\\file", &size), MEMCARD_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(Memcard_Delete(MEMCARD_HARD_DISK, "Dir\\file"), MEMCARD_OK);
    EXPECT_EQ(Memcard_Delete(MEMCARD_HARD_DISK, "Dir\\file"), MEMCARD_NOT_FOUND);
    EXPECT_EQ(Memcard_GetFileSize(MEMCARD_HARD_DISK, "Dir\\file", &size), MEMCARD_NOT_FOUND);
    EXPECT_EQ(Memcard_RemoveDir(MEMCARD_HARD_DISK, "Dir"), MEMCARD_OK);
    EXPECT_EQ(Memcard_RemoveDir(MEMCARD_HARD_DISK, "Dir"), MEMCARD_NOT_FOUND);
    EXPECT_TRUE(fs::is_directory(root + "/Main Game Save"));
}

} // namespace
