/*
 * Exercises the File_ functions against real temporary folders and checks statuses, positions,
 * built paths and the bytes that end up on disk. The fixture points root 0 at one temporary folder
 * and the documents folder at another, starts the engine, and afterwards waits out, closes and
 * undoes what a test left behind. Test input is mostly written straight to disk with forward
 * slashes and exact case, then reached through File_ calls with backslashes and other spellings.
 * Callbacks are plain functions, so they pass results to the test bodies through globals, which
 * have to be cleared before use. The name and checksum tests at the end run without the fixture.
 */
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsPath.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Saves and restores an environment variable around a test.
struct EnvGuard {
    std::string name;
    // Kept apart from the value because a variable set to "" and one that is not set must be
    // restored differently.
    bool had;
    std::string old;
    explicit EnvGuard(const char *n) : name(n)
    {
        const char *v = std::getenv(n);
        had = v != nullptr;
        // Copied at once, since the pointer from getenv may stop being valid when the test calls
        // setenv on the same name.
        if (v) old = v;
    }
    ~EnvGuard()
    {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

// Filled by RecordError in the order the errors are reported, so tests can compare whole
// sequences. SetUp empties it for each FileTest.
std::vector<int> g_errors;
// Register it with the user value 77. The check inside proves that the value given to
// File_SetErrorCallback comes back unchanged, so another number would fail every report.
void RecordError(int32_t code, int32_t user)
{
    EXPECT_EQ(user, 77);
    g_errors.push_back(code);
}

class FileTest : public ::testing::Test {
protected:
    TestTempDir data;   // root 0's data folder
    TestTempDir docs;   // the documents folder
    // Being a member, it saves the outer value before SetUp overwrites the variable and puts it
    // back after TearDown has run.
    EnvGuard docsEnv{"TW_DOCUMENTS_DIR"};
    std::string oldCwd;

    void SetUp() override
    {
        // Taken as an absolute path, so TearDown can return here wherever a test has moved the
        // process.
        oldCwd = fs::current_path().string();
        setenv("TW_DOCUMENTS_DIR", docs.path.c_str(), 1);
        File_SetDataFolder(data.path.c_str());
        TestEngine_Start();
        FileParams p;
        File_GetDefaults(&p);
        // Root 0 is configured as "." but its files come from the folder given to
        // File_SetDataFolder. Built paths therefore start with ".\" while the bytes are read from
        // the temporary folder.
        std::strcpy(p.root0Folder, ".\\");
        std::strcpy(p.root1Folder, "C:");
        std::strcpy(p.root2Folder, "C:");
        // This name is joined to the documents folder to form the user root. The folder itself is
        // not created here, and the disk space test relies on that.
        std::strcpy(p.userFolder, "Turfwise Soccer 2006");
        File_Init(&p);
        System_SetFileRoot(FILE_ROOT_DATA);
        g_errors.clear();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave files open or reads pending. The wait
        // comes first because File_Close answers FILE_STATUS_BUSY while a request is outstanding.
        // Statuses are ignored, as most slots are normally closed already.
        for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++) {
            File_WaitAsync(h, 0);
            File_Close(h);
        }
        File_SetErrorCallback(nullptr, 0);
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        fs::current_path(oldCwd);
    }
    // Writes behind the back of the File_ layer, so rel needs forward slashes and the exact case
    // wanted on disk. A failed ASSERT in here only leaves this helper; the calling test carries
    // on.
    void Put(const std::string &rel, const std::string &text)
    {
        ASSERT_TRUE(TestWriteFile(data.File(rel), text.data(), text.size()));
    }
};

// ---- paths and roots --------------------------------------------------------

TEST_F(FileTest, PathsAreBuiltUnderRootAndSubFolder)
{
    // The same name exists at both levels with different contents, so the bytes read show which of
    // the two was opened.
    Put("frontend/fonts.big", "sub");
    Put("fonts.big", "top");
    File_SetSubFolder("frontend");
    // A plain name is looked up below the current sub-folder, while a leading backslash starts
    // again at the root and skips the sub-folder.
    struct Case {
        const char *path;
        const char *built;
        const char *contents;
    } cases[] = {
        {"fonts.big", ".\\frontend\\fonts.big", "sub"},
        {"\\fonts.big", ".\\fonts.big", "top"},
    };
    for (const Case &c : cases) {
        FileHandle h = -1;
        uint32_t size = 0;
        ASSERT_EQ(File_Open(&h, c.path, &size, FILE_FLAG_READ), FILE_STATUS_OK) << c.path;
        EXPECT_STREQ(File_GetLastPath(), c.built);
        // Zero-filled and larger than the three bytes read, so the result is a terminated string.
        char buf[8] = {};
        ASSERT_EQ(size, 3u);
        EXPECT_EQ(File_Read(h, buf, size), FILE_STATUS_OK);
        EXPECT_STREQ(buf, c.contents);
        EXPECT_EQ(File_Close(h), FILE_STATUS_OK);
    }
}

TEST_F(FileTest, MissingComponentsMatchIgnoringCase)
{
    Put("Shaders/facing_FOG.vso", "glsl");
    Put("WorldDat/attribnw.BIN", "db");
    // The cases vary the folder, the file name, the extension and the kind of slash. The size
    // identifies the file: 4 bytes for "glsl", 2 for "db".
    struct Case {
        const char *path;
        uint32_t size;
    } cases[] = {{"Shaders\\Facing_fog.vso", 4}, {"worlddat\\AttribNw.bin", 2}, {"SHADERS/FACING_FOG.VSO", 4}};
    for (const Case &c : cases) {
        FileHandle h = -1;
        uint32_t size = 0;
        EXPECT_EQ(File_Open(&h, c.path, &size, FILE_FLAG_READ), FILE_STATUS_OK) << c.path;
        EXPECT_EQ(size, c.size);
        File_Close(h);
        EXPECT_EQ(File_Exists(c.path), 1);
    }
    // The folder part matches here in another case, but no entry in it does, so ignoring case must
    // not turn into a false hit.
    EXPECT_EQ(File_Exists("shaders\\missing.vso"), 0);
    // A new file in a folder spelt in another case lands in the existing folder.
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "SHADERS\\New.pso", nullptr, FILE_FLAG_WRITE), FILE_STATUS_OK);
    File_Close(h);
    // Checked through std::filesystem with the exact spelling. On a case-sensitive disk a second
    // folder named "SHADERS" would make this fail.
    EXPECT_TRUE(fs::exists(data.File("Shaders/New.pso")));
}

TEST_F(FileTest, RootsMapToDataCurrentDirectoryDocumentsAndAbsolute)
{
    TestTempDir cwd;
    // The drive and log roots were both set to "C:" in SetUp, and the cases below expect them to
    // resolve to the current directory. It is moved to a folder where cur.txt exists.
    fs::current_path(cwd.path);
    ASSERT_TRUE(TestWriteFile(cwd.File("cur.txt"), "c", 1));
    ASSERT_TRUE(TestWriteFile(docs.File("Turfwise Soccer 2006/configpc.ini"), "ini", 3));
    ASSERT_TRUE(TestWriteFile(data.File("ini/tw.ini"), "tw", 2));
    TestTempDir abs;
    ASSERT_TRUE(TestWriteFile(abs.File("a.bin"), "abcd", 4));

    struct Case {
        int root;
        std::string path;
        uint32_t size;
    } cases[] = {
        {FILE_ROOT_DATA, "ini\\tw.ini", 2},
        {FILE_ROOT_DRIVE, "cur.txt", 1},
        {FILE_ROOT_LOG, "cur.txt", 1},
        {FILE_ROOT_USER, "configpc.ini", 3},
        {FILE_ROOT_ABSOLUTE, abs.File("a.bin"), 4},
    };
    for (const Case &c : cases) {
        System_SetFileRoot(c.root);
        FileHandle h = -1;
        uint32_t size = 0;
        EXPECT_EQ(File_Open(&h, c.path.c_str(), &size, FILE_FLAG_READ), FILE_STATUS_OK) << "root " << c.root;
        EXPECT_EQ(size, c.size) << "root " << c.root;
        File_Close(h);
    }
    System_SetFileRoot(FILE_ROOT_USER);
    // The documents part keeps its host slashes and the configured name is added with a backslash,
    // so the result mixes both kinds.
    EXPECT_EQ(std::string(File_GetRootFolder()), docs.path + "\\Turfwise Soccer 2006");
    System_SetFileRoot(FILE_ROOT_ABSOLUTE);
    EXPECT_STREQ(File_GetRootFolder(), "");
    System_SetFileRoot(FILE_ROOT_DATA);
    // The folder was configured as ".\" and is reported without its trailing backslash.
    EXPECT_STREQ(File_GetRootFolder(), ".");
    // Opening in another root leaves the current one alone.
    FileHandle h = -1;
    EXPECT_EQ(File_OpenInRoot(&h, FILE_ROOT_USER, "configpc.ini", nullptr, FILE_FLAG_READ), FILE_STATUS_OK);
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DATA);
    File_Close(h);
}

TEST_F(FileTest, MissingLogRootBecomesCurrentDirectory)
{
    // SetUp has already initialised the roots. The engine is stopped and started again so that
    // File_Init sees the new current directory and a log folder that does not exist.
    TestEngine_Stop();
    TestTempDir cwd;
    fs::current_path(cwd.path);
    TestEngine_Start();
    FileParams p;
    File_GetDefaults(&p);
    std::strcpy(p.root2Folder, "/no/such/folder/anywhere");
    File_Init(&p);
    System_SetFileRoot(FILE_ROOT_LOG);
    EXPECT_EQ(fs::path(File_GetRootFolder()), fs::current_path());
    // An empty log folder must give the same result as a missing one. File_Init is called again
    // here without restarting the engine.
    p.root2Folder[0] = 0;
    File_Init(&p);
    EXPECT_EQ(fs::path(File_GetRootFolder()), fs::current_path());
}

TEST_F(FileTest, DocumentsFolderFollowsTheEnvironment)
{
    // The test changes these three as well; TW_DOCUMENTS_DIR is already restored by the fixture's
    // docsEnv.
    EnvGuard xdg("XDG_DOCUMENTS_DIR"), home("HOME"), config("XDG_CONFIG_HOME");
    TestTempDir noUserDirs; // no user-dirs file here
    setenv("XDG_CONFIG_HOME", noUserDirs.path.c_str(), 1);
    char out[OS_PATH_MAX];
    // The rows step down the order of preference: TW_DOCUMENTS_DIR, XDG_DOCUMENTS_DIR, then
    // "Documents" below HOME. An empty or relative value counts as not set, and a trailing slash
    // is dropped, so "/x/docs/" gives "/x/docs". With none of them set the call returns 0.
    struct Case {
        const char *tw;
        const char *xdg;
        const char *home;
        const char *want; // null: not found
    } cases[] = {
        {"/t/docs", "/x/docs", "/h", "/t/docs"},
        {nullptr, "/x/docs/", "/h", "/x/docs"},
        {nullptr, "", "/h", "/h/Documents"},
        {nullptr, "relative/docs", "/h", "/h/Documents"},
        {"", nullptr, "/h", "/h/Documents"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        // A null value removes the variable instead of setting it to "", so the table can test
        // both states.
        auto set = [](const char *n, const char *v) { v ? setenv(n, v, 1) : unsetenv(n); };
        set("TW_DOCUMENTS_DIR", c.tw);
        set("XDG_DOCUMENTS_DIR", c.xdg);
        set("HOME", c.home);
        int found = OsPath_GetDocumentsFolder(out, sizeof(out));
        if (c.want) {
            EXPECT_EQ(found, 1);
            EXPECT_STREQ(out, c.want);
        } else {
            EXPECT_EQ(found, 0);
        }
    }
}

// The user-dirs file as xdg-user-dirs writes it names the documents folder
// before the environment variable does.
TEST_F(FileTest, DocumentsFolderFollowsTheUserDirsFile)
{
    EnvGuard xdg("XDG_DOCUMENTS_DIR"), home("HOME"), config("XDG_CONFIG_HOME");
    TestTempDir configHome;
    setenv("XDG_CONFIG_HOME", configHome.path.c_str(), 1);
    setenv("HOME", "/h", 1);
    // A fallback that differs from every path named in the files, so a rejected line shows up as
    // "/from/env" and not as some other default.
    setenv("XDG_DOCUMENTS_DIR", "/from/env", 1);
    unsetenv("TW_DOCUMENTS_DIR");
    // After C++ unescaping, the fourth file holds $HOME/a\"b\$c, and removing the backslashes
    // gives /h/a"b$c. When the key appears twice the later line wins. "$HOMEY" must not be read as
    // "$HOME" followed by "Y".
    struct Case {
        const char *file;
        const char *want;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/h/Docs"},
        {"XDG_DOCUMENTS_DIR=\"/abs/docs/\"\n", "/abs/docs"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/My Papers\"\n", "/h/My Papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\\$c\"\n", "/h/a\"b$c"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/h"},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n", "/second"},
        // Empty, relative, unquoted, commented or other keys: the environment.
        {"XDG_DOCUMENTS_DIR=\"\"\n", "/from/env"},
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", "/from/env"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEY/x\"\n", "/from/env"},
        {"XDG_DOCUMENTS_DIR=/unquoted\n", "/from/env"},
        {"# XDG_DOCUMENTS_DIR=\"/commented\"\n", "/from/env"},
        {"XDG_DOCUMENTS_DIRS=\"/other\"\n", "/from/env"},
        {"XDG_DOCUMENTS_DIR=\"/unterminated\n", "/from/env"},
    };
    char out[OS_PATH_MAX];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The same file is rewritten for each case, so the lookup has to read it again on each
        // call; a remembered result would fail from the second case on.
        ASSERT_TRUE(TestWriteFile(configHome.File("user-dirs.dirs"), c.file, std::strlen(c.file)));
        ASSERT_EQ(OsPath_GetDocumentsFolder(out, sizeof(out)), 1);
        EXPECT_STREQ(out, c.want);
    }

    // The tests' own variable still wins.
    setenv("TW_DOCUMENTS_DIR", "/t/docs", 1);
    ASSERT_EQ(OsPath_GetDocumentsFolder(out, sizeof(out)), 1);
    EXPECT_STREQ(out, "/t/docs");
    unsetenv("TW_DOCUMENTS_DIR");

    // Without (or with a relative) $XDG_CONFIG_HOME the file is in ~/.config;
    // "$HOME" in it is the same home.
    TestTempDir userHome;
    const char *line = "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    ASSERT_TRUE(TestWriteFile(userHome.File(".config/user-dirs.dirs"), line, std::strlen(line)));
    setenv("HOME", userHome.path.c_str(), 1);
    // The cast gives all three list elements one type, which a bare nullptr beside string literals
    // would not. XDG_DOCUMENTS_DIR still holds "/from/env", so getting the Dokumente folder proves
    // that the file in .config was read.
    for (const char *configValue : {(const char *)nullptr, "", "relative"}) {
        configValue ? setenv("XDG_CONFIG_HOME", configValue, 1) : unsetenv("XDG_CONFIG_HOME");
        ASSERT_EQ(OsPath_GetDocumentsFolder(out, sizeof(out)), 1);
        EXPECT_EQ(std::string(out), userHome.path + "/Dokumente");
    }
}

TEST_F(FileTest, DataFolderDefaultsToEnvironmentThenBesideTheProgram)
{
    EnvGuard env("TW_DATA_DIR");
    // Null drops the folder that SetUp chose, which would otherwise hide the environment variable
    // and the default.
    File_SetDataFolder(nullptr);
    setenv("TW_DATA_DIR", "/some/data/", 1);
    EXPECT_STREQ(File_GetDataFolder(), "/some/data");
    unsetenv("TW_DATA_DIR");
    // On Linux this link names the running test program, so the expected default is a "data"
    // folder beside that program.
    fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(fs::path(File_GetDataFolder()), exe.parent_path() / "data");
    File_SetDataFolder("/from/the/command/line");
    EXPECT_STREQ(File_GetDataFolder(), "/from/the/command/line");
}

TEST_F(FileTest, OverlongPathIsABadFileName)
{
    File_SetErrorCallback(RecordError, 77);
    // 300 characters are over the 260 limit. The name must be refused as a bad name, with one
    // error reported, and not tried on disk as a failed open.
    std::string name(300, 'x');
    FileHandle h = -1;
    EXPECT_EQ(File_Open(&h, name.c_str(), nullptr, FILE_FLAG_READ | FILE_FLAG_WRITE), FILE_STATUS_BAD_FILENAME);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], FILE_ERR_BAD_FILENAME);
    // Just under the limit ("." + "\" + path + terminator = 260) still works.
    fs::create_directories(data.File("dir"));
    // The path is 4 + 253 = 257 characters; with ".", "\" and the terminator that makes 260. The
    // "dir" part keeps the file name itself at 253, below the usual 255-byte limit of Linux file
    // systems.
    std::string fits = "dir\\" + std::string(253, 'y');
    EXPECT_EQ(File_Open(&h, fits.c_str(), nullptr, FILE_FLAG_WRITE), FILE_STATUS_OK);
    File_Close(h);
    // One character more makes 261. The name alone would still be legal on disk at 254 characters,
    // so the refusal comes from the length of the built path.
    std::string over = "dir\\" + std::string(254, 'y');
    EXPECT_EQ(File_Open(&h, over.c_str(), nullptr, FILE_FLAG_WRITE), FILE_STATUS_BAD_FILENAME);
    // A sub-folder or step that would not fit is refused, not cut.
    File_SetSubFolder(std::string(270, 's').c_str());
    EXPECT_STREQ(File_GetSubFolder(), "");
}

// ---- slots and statuses -------------------------------------------------------

TEST_F(FileTest, NinthOpenIsTooManyAndFailuresTakeNoSlot)
{
    File_SetErrorCallback(RecordError, 77);
    Put("f.bin", "x");
    FileHandle h = -1;
    EXPECT_EQ(File_Open(&h, "missing.bin", nullptr, FILE_FLAG_READ), FILE_STATUS_OPEN_FAILED);
    EXPECT_EQ(File_Open(&h, "frontend", nullptr, FILE_FLAG_READ), FILE_STATUS_OPEN_FAILED);
    std::vector<FileHandle> open;
    for (int i = 0; i < FILE_SLOT_COUNT; i++) {
        ASSERT_EQ(File_Open(&h, "f.bin", nullptr, FILE_FLAG_READ), FILE_STATUS_OK);
        // The first handle is 0 although two opens failed before it, which shows that a failed
        // open gives its slot back. After that the lowest free slot is used each time.
        EXPECT_EQ(h, i);
        open.push_back(h);
    }
    EXPECT_EQ(File_Open(&h, "f.bin", nullptr, FILE_FLAG_READ), FILE_STATUS_TOO_MANY_OPEN);
    // The successful opens in between report nothing, so exactly the three failures appear, in
    // call order.
    EXPECT_EQ(g_errors, (std::vector<int>{FILE_ERR_OPEN_FAILED, FILE_ERR_OPEN_FAILED, FILE_ERR_TOO_MANY_OPEN}));
    EXPECT_EQ(File_Close(open[3]), FILE_STATUS_OK);
    EXPECT_EQ(File_Open(&h, "f.bin", nullptr, FILE_FLAG_READ), FILE_STATUS_OK);
    // Slot 3 was the only free one, so its number is handed out again. A handle kept after closing
    // can therefore come to mean a different file.
    EXPECT_EQ(h, 3);
    g_errors.clear();
    EXPECT_EQ(File_Close(-1), FILE_STATUS_FAILED);
    // Valid handles run from 0 to FILE_SLOT_COUNT - 1, so 8 is the first one past the end.
    EXPECT_EQ(File_Close(8), FILE_STATUS_FAILED);
    char b;
    EXPECT_EQ(File_Read(42, &b, 1), FILE_STATUS_FAILED);
    EXPECT_EQ(g_errors, (std::vector<int>{FILE_ERR_INVALID_HANDLE, FILE_ERR_INVALID_HANDLE, FILE_ERR_INVALID_HANDLE}));
}

TEST_F(FileTest, OpenFlagsCreateKeepOrTruncate)
{
    Put("keep.txt", "hello");
    FileHandle h = -1;
    uint32_t size = 0;
    // Write without create-always keeps the contents.
    ASSERT_EQ(File_Open(&h, "keep.txt", &size, FILE_FLAG_WRITE), FILE_STATUS_OK);
    EXPECT_EQ(size, 5u);
    // A freshly opened file starts at position 0, so one byte replaces the "h" and the other four
    // stay.
    EXPECT_EQ(File_Write(h, "J", 1), FILE_STATUS_OK);
    File_Close(h);
    EXPECT_EQ(TestReadFile(data.File("keep.txt")), "Jello");
    // Create always truncates.
    ASSERT_EQ(File_Open(&h, "keep.txt", &size, FILE_FLAG_READ | FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS), 0);
    // size still held 5 from the earlier open, so the zero has to come from this one.
    EXPECT_EQ(size, 0u);
    File_Close(h);
    EXPECT_EQ(TestReadFile(data.File("keep.txt")), "");
    // Write creates a missing file; read alone needs it to exist.
    EXPECT_EQ(File_Open(&h, "new.txt", nullptr, FILE_FLAG_READ), FILE_STATUS_OPEN_FAILED);
    ASSERT_EQ(File_Open(&h, "new.txt", &size, FILE_FLAG_WRITE), FILE_STATUS_OK);
    File_Close(h);
    EXPECT_TRUE(fs::exists(data.File("new.txt")));
    // A file opened for reading only cannot be written.
    ASSERT_EQ(File_Open(&h, "new.txt", nullptr, FILE_FLAG_READ), FILE_STATUS_OK);
    // The open itself succeeds; the missing write flag only shows when something is written.
    EXPECT_EQ(File_Write(h, "x", 1), FILE_STATUS_FAILED);
    File_Close(h);
}

TEST_F(FileTest, ReadWriteSeekAndPositions)
{
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "rw.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS), 0);
    EXPECT_EQ(File_Write(h, "0123456789", 10), FILE_STATUS_OK);
    // pos starts at a value that no case expects, so a seek that failed to store the position
    // would be noticed.
    uint32_t size = 0, pos = 99;
    File_GetSize(h, &size);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(File_GetPosition(h), 10u);

    // Mode 0 counts from the start, 1 from the current position and 2 from the end. The cases
    // share one handle and depend on their order: {2, 1} gives 5 because the case before it left
    // the position at 3.
    struct Case {
        int32_t offset;
        int mode;
        int status;
        uint32_t position;
    } cases[] = {
        {0, 2, FILE_STATUS_OK, 10},         // end
        {-4, 2, FILE_STATUS_OK, 6},
        {3, 0, FILE_STATUS_OK, 3},
        {2, 1, FILE_STATUS_OK, 5},
        {10, 0, FILE_STATUS_OK, 10},
        {11, 0, FILE_STATUS_SEEK_ERROR, 11}, // beyond the size: still moved
    };
    for (const Case &c : cases) {
        EXPECT_EQ(File_Seek(h, c.offset, c.mode, &pos), c.status) << c.offset << "/" << c.mode;
        EXPECT_EQ(pos, c.position);
        EXPECT_EQ(File_GetPosition(h), c.position);
    }
    // A target before the start fails outright, unlike one past the end. The last argument may be
    // null when the new position is not wanted.
    EXPECT_EQ(File_Seek(h, -1, 0, nullptr), FILE_STATUS_FAILED);

    char buf[8] = {};
    ASSERT_EQ(File_Seek(h, 4, 0, nullptr), FILE_STATUS_OK);
    EXPECT_EQ(File_Read(h, buf, 3), FILE_STATUS_OK);
    EXPECT_STREQ(buf, "456");
    EXPECT_EQ(File_GetPosition(h), 7u);
    // Position 7 of 10 leaves 3 bytes, and a request for 8 is reported as an error, not as a
    // shorter success.
    EXPECT_EQ(File_Read(h, buf, 8), FILE_STATUS_READ_ERROR); // only 3 left
    EXPECT_EQ(File_Flush(h), FILE_STATUS_OK);
    EXPECT_GE(File_GetOsHandle(h), 0);
    File_Close(h);
    // The slot has given up its descriptor, so a closed handle yields -1 and not the old number.
    EXPECT_EQ(File_GetOsHandle(h), -1);
    EXPECT_EQ(File_IsOpen(h), 0);
}

TEST_F(FileTest, FolderListingsFollowWhatIsWrittenThere)
{
    Put("Kits/Home.DDS", "h");
    // This lookup goes through the folder before the other files exist, so the later checks would
    // fail if an outdated listing were trusted.
    EXPECT_EQ(File_Exists("kits\\home.dds"), 1);
    // Written by the game after the folder was listed: found in any case.
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "kits\\Away.DDS", nullptr, FILE_FLAG_WRITE), FILE_STATUS_OK);
    File_Close(h);
    EXPECT_EQ(File_Exists("KITS\\away.dds"), 1);
    // Written by something else: found as well.
    Put("Kits/Third.DDS", "t");
    EXPECT_EQ(File_Exists("kits\\third.dds"), 1);
    // Removed and made again in another case: the new name is the one found.
    EXPECT_EQ(File_Delete("kits\\home.dds"), FILE_STATUS_OK);
    // The contents differ from the first file's "h", so reading "H2" below proves that the new
    // file was opened.
    Put("Kits/HOME.dds", "H2");
    ASSERT_EQ(File_Open(&h, "kits\\home.dds", nullptr, FILE_FLAG_READ), FILE_STATUS_OK);
    char c[2] = {};
    EXPECT_EQ(File_Read(h, c, 2), FILE_STATUS_OK);
    // c has no room for a terminator, so the length is given explicitly.
    EXPECT_EQ(std::string(c, 2), "H2");
    File_Close(h);
}

// ---- asynchronous requests -------------------------------------------------------

struct AsyncLog {
    // One entry for each completed request, written as bytes@handle/status; "abc@0/0" means three
    // bytes on handle 0 with status 0.
    std::vector<std::string> events;
};
// Nothing in the fixture empties it, so a test that reads the events has to clear them first.
AsyncLog g_async;

void OnRead(void *buffer, uint32_t length, FileHandle handle, int32_t status)
{
    g_async.events.push_back(std::string(static_cast<char *>(buffer), length) + "@" + std::to_string(handle) + "/" +
                             std::to_string(status));
}

// Global because the read queued inside the callback finishes at a later poll, long after the
// callback's own locals are gone.
char g_second[4];
void OnReadQueueAnother(void *buffer, uint32_t length, FileHandle handle, int32_t status)
{
    OnRead(buffer, length, handle, status);
    // Queued while a poll is delivering this callback, so the request table must accept new
    // entries at that point.
    EXPECT_EQ(File_ReadAsync(handle, g_second, 2, OnRead), FILE_STATUS_OK);
}

TEST_F(FileTest, AsyncReadCompletesOnlyInPoll)
{
    Put("a.bin", "abcdefgh");
    g_async.events.clear();
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "a.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC), 0);
    char buf[4] = {};
    ASSERT_EQ(File_ReadAsync(h, buf, 3, OnRead), FILE_STATUS_OK);
    EXPECT_TRUE(g_async.events.empty());
    // Until a poll completes the request, the position stays where it was, and closing or seeking
    // on the handle is refused as busy.
    EXPECT_EQ(File_GetPosition(h), 0u);
    EXPECT_EQ(File_Close(h), FILE_STATUS_BUSY);
    EXPECT_EQ(File_Seek(h, 0, 0, nullptr), FILE_STATUS_BUSY);
    // With 1 as the last argument the wait only asks and returns at once; with 0, as used further
    // down, it stays until the requests are complete.
    EXPECT_EQ(File_WaitAsync(h, 1), FILE_STATUS_BUSY);
    EXPECT_EQ(File_WaitAllAsync(1), FILE_STATUS_BUSY);

    File_PollAsync();
    ASSERT_EQ(g_async.events.size(), 1u);
    EXPECT_EQ(g_async.events[0], "abc@" + std::to_string(h) + "/0");
    EXPECT_EQ(File_GetPosition(h), 3u);
    EXPECT_EQ(File_WaitAsync(h, 1), FILE_STATUS_OK);
    // Two queued reads follow each other in the file.
    char b2[3] = {}, b3[3] = {};
    // Both reads are queued while the reported position is still 3. The second must nevertheless
    // start at 5, so queued lengths have to be counted in.
    ASSERT_EQ(File_ReadAsync(h, b2, 2, OnRead), FILE_STATUS_OK);
    ASSERT_EQ(File_ReadAsync(h, b3, 2, OnRead), FILE_STATUS_OK);
    // The wait delivers the callbacks itself, without a separate poll, and in the order of the
    // requests.
    EXPECT_EQ(File_WaitAsync(h, 0), FILE_STATUS_OK);
    EXPECT_EQ(g_async.events[1], "de@" + std::to_string(h) + "/0");
    EXPECT_EQ(g_async.events[2], "fg@" + std::to_string(h) + "/0");
    EXPECT_EQ(File_GetPosition(h), 7u);
    EXPECT_EQ(File_Close(h), FILE_STATUS_OK);
}

// A slow disk: reads wait at a gate the test opens; the threads that read
// are recorded.
struct SlowDisk {
    // Guards open and readers, which the reading thread and the test both use.
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::vector<std::thread::id> readers;
};
// The read hook receives only an int, so SlowRead finds the gate through this pointer. It has to
// be set before the hook is installed and point to a live SlowDisk as long as reads can happen.
SlowDisk *g_slow = nullptr;
std::thread::id g_mainThread;
void SlowRead(int)
{
    std::unique_lock<std::mutex> lk(g_slow->lock);
    g_slow->readers.push_back(std::this_thread::get_id());
    // The main thread is never held: the test would hang instead of failing.
    if (std::this_thread::get_id() == g_mainThread) return;
    // Waiting releases the lock, so the test can take it to open the gate. The condition also
    // covers a reader that arrives after the gate was opened: it passes at once instead of missing
    // the notification.
    g_slow->opened.wait(lk, [] { return g_slow->open; });
}

TEST_F(FileTest, QueuedReadsAreDoneOffTheMainThreadAndCompleteAtTheNextPoll)
{
    std::string text(8192, 0);
    // The pattern repeats every 23 bytes, and 4096 is not a multiple of 23: 4096 % 23 = 2. The
    // second half thus starts with "c" and the first with "a", so swapped or repeated blocks are
    // noticed.
    for (size_t i = 0; i < text.size(); i++) text[i] = (char)('a' + i % 23);
    Put("stream.bin", text);
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "stream.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC), 0);
    SlowDisk disk;
    g_slow = &disk;
    // Must be stored before the first read is queued, because SlowRead compares against it on
    // another thread.
    g_mainThread = std::this_thread::get_id();
    OsFiles_SetReadHook(SlowRead);
    g_async.events.clear();
    std::vector<char> first(4096), second(4096);
    // Both are queued while the disk holds the first.
    ASSERT_EQ(File_ReadAsync(h, first.data(), 4096, OnRead), FILE_STATUS_OK);
    ASSERT_EQ(File_ReadAsync(h, second.data(), 4096, OnRead), FILE_STATUS_OK);
    EXPECT_TRUE(g_async.events.empty());
    EXPECT_EQ(File_GetPosition(h), 0u);
    EXPECT_EQ(File_Close(h), FILE_STATUS_BUSY);
    {
        // The inner scope releases the lock before the poll; a reader waking up needs it to leave
        // the wait.
        std::lock_guard<std::mutex> lk(disk.lock);
        disk.open = true;
        disk.opened.notify_all();
    }
    // The reads were held until a moment ago and may still be running, yet both must be complete
    // after this one call. The poll therefore waits for queued reads and does not just collect
    // finished ones.
    File_PollAsync();
    OsFiles_SetReadHook(nullptr);
    ASSERT_EQ(g_async.events.size(), 2u);
    EXPECT_EQ(std::string(first.data(), 4096), text.substr(0, 4096));
    EXPECT_EQ(std::string(second.data(), 4096), text.substr(4096));
    EXPECT_EQ(File_GetPosition(h), 8192u);
    // The hook runs once for each request, so two entries mean that neither read was skipped or
    // repeated.
    ASSERT_EQ(disk.readers.size(), 2u);
    for (std::thread::id id : disk.readers) EXPECT_NE(id, g_mainThread);
    EXPECT_EQ(File_Close(h), FILE_STATUS_OK);
    // disk is a local of this test, so the pointer must not outlive it.
    g_slow = nullptr;
}

TEST_F(FileTest, ReadThatTheFileNoLongerHoldsCompletesWithoutACallback)
{
    Put("shrinks.bin", "abcdefgh");
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "shrinks.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC), 0);
    SlowDisk disk;
    g_slow = &disk;
    g_mainThread = std::this_thread::get_id();
    OsFiles_SetReadHook(SlowRead);
    g_async.events.clear();
    File_SetErrorCallback(RecordError, 77);
    char buf[8];
    // Accepted because the file still has its 8 bytes when the request is checked; the shortage
    // appears only when the read is carried out.
    ASSERT_EQ(File_ReadAsync(h, buf, 8, OnRead), FILE_STATUS_OK);
    // Cut short by someone else before the disk gets to it.
    ASSERT_EQ(truncate(data.File("shrinks.bin").c_str(), 2), 0);
    {
        std::lock_guard<std::mutex> lk(disk.lock);
        disk.open = true;
        disk.opened.notify_all();
    }
    File_PollAsync();
    OsFiles_SetReadHook(nullptr);
    g_slow = nullptr;
    EXPECT_TRUE(g_async.events.empty());
    // The failure goes to the error callback alone. OnRead is not called, so code waiting only for
    // its read callback would never hear of it.
    EXPECT_EQ(g_errors, std::vector<int>{FILE_ERR_READ_FAILED});
    // The failed request has given its slot back, otherwise this wait and the close below would
    // answer busy.
    EXPECT_EQ(File_WaitAsync(h, 1), FILE_STATUS_OK);
    EXPECT_EQ(File_Close(h), FILE_STATUS_OK);
}

TEST_F(FileTest, RequestQueuedByACallbackCompletesAtTheNextPoll)
{
    Put("a.bin", "abcdefgh");
    g_async.events.clear();
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "a.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC), 0);
    char buf[4] = {};
    ASSERT_EQ(File_ReadAsync(h, buf, 2, OnReadQueueAnother), FILE_STATUS_OK);
    File_PollAsync();
    // The read queued by the callback is left for the next poll; otherwise a callback that keeps
    // queueing could hold a poll forever.
    EXPECT_EQ(g_async.events.size(), 1u);
    File_PollAsync();
    ASSERT_EQ(g_async.events.size(), 2u);
    // The position had already moved to 2 when the callback ran, so its read continues with "cd"
    // and does not repeat "ab".
    EXPECT_EQ(g_async.events[1], "cd@" + std::to_string(h) + "/0");
}

TEST_F(FileTest, AsyncSlotsRunOutAndShortReadsFailAtOnce)
{
    Put("a.bin", "abcdefgh");
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "a.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC), 0);
    // One row for each request slot; the loop below indexes it up to FILE_REQUEST_COUNT - 1.
    char buf[4][2];
    for (int i = 0; i < FILE_REQUEST_COUNT; i++) ASSERT_EQ(File_ReadAsync(h, buf[i], 1, nullptr), FILE_STATUS_OK);
    char more;
    // A full request table is a passing state and answers busy. One poll frees all the slots
    // again. A null callback is allowed.
    EXPECT_EQ(File_ReadAsync(h, &more, 1, nullptr), FILE_STATUS_BUSY);
    File_PollAsync();
    EXPECT_EQ(File_GetPosition(h), 4u);
    char big[16];
    // Four of eight bytes are left, so 16 can never be met. The call fails at once and must not
    // occupy a request slot.
    EXPECT_EQ(File_ReadAsync(h, big, 16, nullptr), FILE_STATUS_READ_ERROR);
    EXPECT_EQ(File_WaitAsync(h, 1), FILE_STATUS_OK); // nothing left pending
    EXPECT_EQ(File_Close(h), FILE_STATUS_OK);
}

TEST_F(FileTest, AsyncWriteGrowsTheSizeAtThePoll)
{
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "w.bin", nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS | FILE_FLAG_ASYNC), 0);
    ASSERT_EQ(File_WriteAsync(h, "wxyz", 4, nullptr), FILE_STATUS_OK);
    uint32_t size = 99;
    File_GetSize(h, &size);
    // The size counts the four bytes only after the poll, so a caller must not rely on it straight
    // after queueing a write.
    EXPECT_EQ(size, 0u);
    File_PollAsync();
    File_GetSize(h, &size);
    EXPECT_EQ(size, 4u);
    File_Close(h);
    EXPECT_EQ(TestReadFile(data.File("w.bin")), "wxyz");
}

// ---- folders, searches, space -----------------------------------------------------

TEST_F(FileTest, SubFolderSteps)
{
    // Leading and trailing backslashes are stripped, so the stored sub-folder can be joined to a
    // root without doubling them.
    File_SetSubFolder("\\saves\\");
    EXPECT_STREQ(File_GetSubFolder(), "saves");
    // Each step starts from the result of the one before. An empty step changes nothing, ".."
    // removes the last part, and a single backslash returns to the root.
    struct Step {
        const char *step;
        const char *result;
    } steps[] = {
        {"", "saves"}, {"a", "saves\\a"}, {"b\\", "saves\\a\\b"}, {"..", "saves\\a"}, {"\\", ""}, {"c", "c"},
        {"..", ""},
    };
    for (const Step &s : steps) {
        File_ChangeSubFolder(s.step);
        EXPECT_STREQ(File_GetSubFolder(), s.result) << "after '" << s.step << "'";
    }
    // Each root keeps its own.
    File_SetSubFolder("mine");
    System_SetFileRoot(FILE_ROOT_USER);
    EXPECT_STREQ(File_GetSubFolder(), "");
    System_SetFileRoot(FILE_ROOT_DATA);
    EXPECT_STREQ(File_GetSubFolder(), "mine");
}

TEST_F(FileTest, FoldersAreMadeFoundAndRemoved)
{
    EXPECT_EQ(File_DirExists("saves"), 0);
    // "saves" does not exist yet, so both levels have to be made by this one call.
    EXPECT_EQ(File_CreateDir("saves\\Main Game Save"), FILE_STATUS_OK);
    EXPECT_EQ(File_CreateDir("saves\\Main Game Save"), FILE_STATUS_FAILED); // exists
    EXPECT_EQ(File_DirExists("SAVES"), 1);
    Put("saves/Main Game Save/Profiles", "p");
    EXPECT_EQ(File_Exists("saves"), 0); // a folder is not a file
    EXPECT_EQ(File_Delete("saves"), FILE_STATUS_CANNOT_DELETE);
    // The folder still holds a sub-folder with a file in it, so the whole tree is removed, not
    // just an empty folder.
    EXPECT_EQ(File_DeleteDir("saves"), FILE_STATUS_OK);
    EXPECT_FALSE(fs::exists(data.File("saves")));
    EXPECT_EQ(File_DeleteDir("saves"), FILE_STATUS_FAILED);
    Put("gone.txt", "g");
    EXPECT_EQ(File_Delete("gone.txt"), FILE_STATUS_OK);
    EXPECT_EQ(File_Delete("gone.txt"), FILE_STATUS_CANNOT_DELETE);
    Put("old.txt", "o");
    EXPECT_EQ(File_Rename("old.txt", "new.txt"), FILE_STATUS_OK);
    EXPECT_EQ(TestReadFile(data.File("new.txt")), "o");
}

TEST_F(FileTest, FindWalksMatchingEntriesInNameOrder)
{
    Put("saves/b.txt", "bb");
    Put("saves/A.TXT", "a");
    Put("saves/c.dat", "ccc");
    ASSERT_EQ(File_CreateDir("saves\\Main Game Save"), FILE_STATUS_OK);
    // Collects the names of a complete search. A search without any match leaves ctx null, and
    // closing a null context is an error, hence the check before File_FindClose.
    auto walk = [](const char *pattern) {
        std::vector<std::string> names;
        FileFindInfo info;
        FileFindContext ctx = nullptr;
        int st = File_FindFirst(&ctx, &info, pattern);
        while (st == FILE_STATUS_OK) {
            names.push_back(info.name);
            st = File_FindNext(ctx, &info);
        }
        EXPECT_EQ(st, FILE_STATUS_NO_MORE_FILES);
        if (ctx) {
            EXPECT_EQ(File_FindClose(ctx), FILE_STATUS_OK);
        }
        return names;
    };
    EXPECT_EQ(walk("saves\\*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // "*.*" also matches names without a dot, such as "Main Game Save", and returns the "." and
    // ".." entries. The order ignores case: by byte value "Main Game Save" would come before
    // "b.txt".
    EXPECT_EQ(walk("saves\\*.*"),
              (std::vector<std::string>{".", "..", "A.TXT", "b.txt", "c.dat", "Main Game Save"}));
    EXPECT_EQ(walk("SAVES\\main game save"), (std::vector<std::string>{"Main Game Save"}));
    File_SetSubFolder("saves");
    EXPECT_EQ(walk("?.dat"), (std::vector<std::string>{"c.dat"}));

    FileFindInfo info;
    FileFindContext ctx = nullptr;
    ASSERT_EQ(File_FindFirst(&ctx, &info, "c.dat"), FILE_STATUS_OK);
    EXPECT_EQ(info.size, 3u);
    EXPECT_STREQ(info.shortName, "c.dat");
    EXPECT_EQ(info.attributes & FILE_ATTR_FOLDER, 0u);
    EXPECT_GE(info.year, 2020);
    File_FindClose(ctx);
    ASSERT_EQ(File_FindFirst(&ctx, &info, "Main Game Save"), FILE_STATUS_OK);
    EXPECT_EQ(info.attributes & FILE_ATTR_FOLDER, FILE_ATTR_FOLDER);
    File_FindClose(ctx);

    EXPECT_EQ(File_FindFirst(&ctx, &info, "*.none"), FILE_STATUS_NO_MORE_FILES);
    // ctx still held the closed search from above, so this shows that a failed File_FindFirst
    // clears it.
    EXPECT_EQ(ctx, nullptr);
    EXPECT_EQ(File_FindFirst(&ctx, &info, "nofolder\\*"), FILE_STATUS_NO_MORE_FILES);
    EXPECT_EQ(File_FindClose(nullptr), FILE_STATUS_FAILED);
    // Ten searches at once (the default records), then none is free.
    std::vector<FileFindContext> open;
    // Searches left open use up a fixed supply of records. When they run out the answer is the
    // same as for no match, so a caller that forgets File_FindClose would simply stop finding
    // files.
    for (int i = 0; i < 10; i++) {
        ASSERT_EQ(File_FindFirst(&ctx, &info, "*"), FILE_STATUS_OK);
        open.push_back(ctx);
    }
    EXPECT_EQ(File_FindFirst(&ctx, &info, "*"), FILE_STATUS_NO_MORE_FILES);
    for (FileFindContext c : open) File_FindClose(c);
}

TEST_F(FileTest, DiskSpaceIsConsistent)
{
    uint64_t used = 0, avail = 0, total = 0;
    ASSERT_EQ(File_GetDiskSpace(".", &used, &avail, &total), FILE_STATUS_OK);
    EXPECT_GT(total, 0u);
    EXPECT_EQ(used + avail, total);
    // Outputs that are not wanted may be null, as here and in the next call.
    EXPECT_EQ(File_GetDiskSpace("no\\such\\folder", &used, nullptr, nullptr), FILE_STATUS_FAILED);
    EXPECT_EQ(File_GetFolderSpace(nullptr, &avail, nullptr), FILE_STATUS_OK);
    // Root 3's folder does not exist yet: its drive still answers, the folder not.
    System_SetFileRoot(FILE_ROOT_USER);
    EXPECT_EQ(File_GetDriveSpace(&used, &avail, &total), FILE_STATUS_OK);
    EXPECT_EQ(File_GetFolderSpace(&used, &avail, &total), FILE_STATUS_FAILED);

    uint32_t sector = 1;
    EXPECT_EQ(File_GetSectorSize(&sector), FILE_STATUS_FAILED);
    // It started at 1, so a failed call is seen to store 0 and not to leave the old value.
    EXPECT_EQ(sector, 0u);
    System_SetFileRoot(FILE_ROOT_DATA);
    EXPECT_EQ(File_GetSectorSize(&sector), FILE_STATUS_OK);
    EXPECT_EQ(sector, 2048u);
}

TEST_F(FileTest, ReplaceOnCloseLeavesTheOldFileUntilTheClose)
{
    Put("Profiles", "old contents");
    FileHandle h = -1;
    ASSERT_EQ(File_Open(&h, "Profiles", nullptr,
                        FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS | FILE_FLAG_REPLACE_ON_CLOSE), 0);
    EXPECT_EQ(File_Write(h, "new", 3), FILE_STATUS_OK);
    // FILE_FLAG_CREATE_ALWAYS alone would have emptied the file at the open. With
    // replace-on-close, other readers see the old contents until File_Close succeeds.
    EXPECT_EQ(TestReadFile(data.File("Profiles")), "old contents");
    EXPECT_EQ(File_Close(h), FILE_STATUS_OK);
    EXPECT_EQ(TestReadFile(data.File("Profiles")), "new");
    int count = 0;
    // Lists the real folder directly, so a leftover under any name would be counted.
    for (auto &e : fs::directory_iterator(data.path)) {
        (void)e;
        count++;
    }
    EXPECT_EQ(count, 1); // no temporary file left
}

// ---- names and signatures ---------------------------------------------------------

TEST(FileNames, NamePartAndStatusNames)
{
    // size includes the terminator: 5 leaves room for "long", and 1 for the terminator only.
    // Without the extension only the last dot counts, so "file.x.y" gives "file.x". A colon
    // separates like a slash, and a path ending in a separator has an empty name.
    struct Case {
        const char *path;
        int size;
        int noExt;
        const char *want;
    } cases[] = {
        {"a\\b\\kit.tga", 32, 1, "kit"},     {"a\\b\\kit.tga", 32, 0, "kit.tga"}, {"C:file.x.y", 32, 1, "file.x"},
        {"dir/name", 32, 1, "name"},         {"plain", 32, 0, "plain"},           {"a\\longname.bin", 5, 0, "long"},
        {"a\\b\\", 32, 0, ""},               {"x.dds", 1, 0, ""},
    };
    for (const Case &c : cases) {
        // Filled beforehand, so the cases expecting "" show that a terminator is really written.
        char out[32] = "garbage";
        File_GetNamePart(out, c.path, c.size, c.noExt);
        EXPECT_STREQ(out, c.want) << c.path;
    }
    EXPECT_STREQ(File_GetStatusName(0), "FILE_STATUS_OK");
    EXPECT_STREQ(File_GetStatusName(11), "FILE_STATUS_NO_MORE_FILES");
    EXPECT_STREQ(File_GetStatusName(18), "FILE_STATUS_FAILED");
    // The status numbers have gaps; 12 and 16 lie inside the range but have no name.
    EXPECT_STREQ(File_GetStatusName(12), "UNKNOWN");
    EXPECT_STREQ(File_GetStatusName(16), "UNKNOWN");
}

// Runs one checksum from begin to end, with one File_CrcAdd call for each run. The buffer starts
// as 0xAA, so unused signature bytes must be cleared by File_CrcEnd to match Expect.
std::vector<uint8_t> Signature(const std::vector<std::string> &runs)
{
    int32_t slot = -1;
    EXPECT_EQ(File_CrcBegin(&slot), FILE_STATUS_OK);
    for (const auto &r : runs) EXPECT_EQ(File_CrcAdd(slot, r.data(), (uint32_t)r.size()), FILE_STATUS_OK);
    std::vector<uint8_t> sig(FILE_SIGNATURE_SIZE, 0xAA);
    EXPECT_EQ(File_CrcEnd(slot, sig.data()), FILE_STATUS_OK);
    return sig;
}

// Builds the expected signature: the checksum in the first four bytes, lowest byte first, then
// zeros. 0x9E83486D becomes 6D 48 83 9E.
std::vector<uint8_t> Expect(uint32_t crc)
{
    std::vector<uint8_t> sig(FILE_SIGNATURE_SIZE, 0);
    for (int i = 0; i < 4; i++) sig[i] = (uint8_t)(crc >> (8 * i));
    return sig;
}

TEST(FileCrc, EachRunLeavesOutItsLastByte)
{
    // How the data is split changes the result: "12345" and "67890" count as "12346789", while one
    // run of ten counts nine bytes. A one-byte run adds nothing, and neither does an empty one,
    // whose length must not wrap below zero.
    struct Case {
        std::vector<std::string> runs;
        uint32_t crc; // standard CRC-32 of the bytes that count
    } cases[] = {
        {{"abc"}, 0x9E83486Du},               // "ab"
        {{"a", "b", "c"}, 0x00000000u},       // nothing: the start value, complemented
        {{}, 0x00000000u},
        {{"1234567890"}, 0xCBF43926u},        // "123456789"
        {{"12345", "67890"}, 0x7908332Fu},    // "1234" + "6789"
        {{"", "ab", "x"}, 0xE8B7BE43u},       // "a"
    };
    for (const Case &c : cases) EXPECT_EQ(Signature(c.runs), Expect(c.crc));
}

TEST(FileCrc, SlotsRunOutAndSignaturesCompare)
{
    int32_t slots[4];
    for (int i = 0; i < 4; i++) ASSERT_EQ(File_CrcBegin(&slots[i]), FILE_STATUS_OK);
    int32_t extra = 5;
    EXPECT_EQ(File_CrcBegin(&extra), FILE_STATUS_TOO_MANY_OPEN);
    // A refused begin stores -1 over the 5, and File_CrcAdd rejects that handle below.
    EXPECT_EQ(extra, -1);
    uint8_t sig[FILE_SIGNATURE_SIZE];
    for (int i = 0; i < 4; i++) File_CrcEnd(slots[i], sig);
    EXPECT_EQ(File_CrcAdd(2, "ab", 2), FILE_STATUS_FAILED); // ended
    EXPECT_EQ(File_CrcAdd(-1, "ab", 2), FILE_STATUS_FAILED);

    // Two 36-byte buffers: only the 32 signature bytes are compared.
    uint8_t a[36] = {1, 2, 3, 4}, b[36] = {1, 2, 3, 4};
    EXPECT_EQ(File_CrcCompare(a, b), FILE_STATUS_OK);
    // Index 32 is the first byte after the signature, so this difference must be ignored.
    b[32] = 9;
    EXPECT_EQ(File_CrcCompare(a, b), FILE_STATUS_OK);
    // The changes to b add up, and the earliest difference decides the answer: byte 31 gives the
    // "later" status, byte 4 gives 16 and byte 0 gives 17.
    b[31] = 9;
    EXPECT_EQ(File_CrcCompare(a, b), FILE_STATUS_CRC_DIFFER_LATER);
    b[4] = 9;
    EXPECT_EQ(File_CrcCompare(a, b), 16);
    b[0] = 9;
    EXPECT_EQ(File_CrcCompare(a, b), 17);
}

// ---- the save worker ---------------------------------------------------------------

TEST_F(FileTest, AnotherThreadUsesTheTablesSafely)
{
    Put("shared.bin", "0123456789");
    // The worker only counts its failures, and the test checks the number after the join.
    std::atomic<int> workerFailures{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        for (int i = 0; i < 300 && !stop; i++) {
            FileHandle h = -1;
            // Only three names are used, so the worker keeps truncating and rewriting files that
            // it made before.
            std::string name = "w" + std::to_string(i % 3) + ".sav";
            // Names its root explicitly, so the worker does not depend on the current root.
            if (File_OpenInRoot(&h, FILE_ROOT_DATA, name.c_str(), nullptr,
                                FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) != FILE_STATUS_OK) {
                continue; // all slots taken by the main thread for a moment
            }
            if (File_Write(h, "save", 4) != FILE_STATUS_OK) workerFailures++;
            if (File_Close(h) != FILE_STATUS_OK) workerFailures++;
        }
    });
    int mainFailures = 0;
    for (int i = 0; i < 300; i++) {
        FileHandle h = -1;
        if (File_Open(&h, "shared.bin", nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC) != FILE_STATUS_OK) continue;
        // Lives for one pass of the loop only, so the read into it has to be complete before the
        // pass ends; the poll below sees to that.
        char buf[4];
        if (File_ReadAsync(h, buf, 4, nullptr) != FILE_STATUS_OK) mainFailures++;
        File_PollAsync();
        if (File_GetPosition(h) != 4) mainFailures++;
        if (File_Close(h) != FILE_STATUS_OK) mainFailures++;
    }
    // Ends the worker early if the main loop finishes first. The join must follow before the test
    // returns, because the lambda uses the test's locals by reference.
    stop = true;
    worker.join();
    EXPECT_EQ(workerFailures.load(), 0);
    EXPECT_EQ(mainFailures, 0);
    // Neither thread may leave a slot taken, even though both were claiming and freeing slots at
    // the same time.
    for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++) EXPECT_EQ(File_IsOpen(h), 0);
}

} // namespace
