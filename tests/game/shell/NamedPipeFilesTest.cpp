// A named pipe where the game expects a data, settings, registry or lock
// file: no writer ever comes, so an open that waits on it would hang the
// start for ever. Every reader must refuse it at once as a file it cannot
// read. Each case runs in a child process under a watchdog, so a reader
// that blocks fails the test instead of hanging it.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/system/System.h"
#include "game/common/ConfigPc.h"
#include "game/data/WorldDb.h"
#include "game/shell/Core.h"
#include "platform/input/InputDevice.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsInstance.h"
#include "platform/os/OsPath.h"
#include "platform/os/OsRegistry.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a case's child reports back as its exit code.
constexpr int kRefused = 0;
constexpr int kAccepted = 1;

struct Folders {
    std::string data, docs, config, user, runtime;
};

// True when the data file at `path` (the game's form) does not open.
bool DataFileRefused(const char *path)
{
    FileHandle h = -1;
    uint32_t size = 0;
    if (File_Open(&h, path, &size, FILE_FLAG_READ) != FILE_STATUS_OK) return true;
    File_Close(h);
    return false;
}

struct PipeCase {
    const char *what;
    // Where the pipe goes, below one of the folders.
    std::string (*place)(const Folders &f);
    // Runs the reader; true when it refused the pipe (or, for readers with
    // no answer to give, simply came back).
    bool (*read)();
};

void PrintTo(const PipeCase &c, std::ostream *os) { *os << c.what; }

const PipeCase kCases[] = {
    {"config.ini", [](const Folders &f) { return f.data + "/ini/config.ini"; },
     [] { return DataFileRefused("ini\\config.ini"); }},
    {"AttribNw.bin", [](const Folders &f) { return f.data + "/worlddat/AttribNw.bin"; },
     [] {
         WorldDb *db = WorldDb_Load();
         const bool refused = DataFileRefused("worlddat\\AttribNw.bin") && (!db || !db->attribImage);
         if (db) WorldDb_Free(db);
         return refused;
     }},
    {"kits.big", [](const Folders &f) { return f.data + "/kits/kits.big"; },
     [] { return BigFile_Open("kits\\kits.big", nullptr, 0) != 0; }},
    {"sting.vid", [](const Folders &f) { return f.data + "/frontend/sting.vid"; },
     [] { return DataFileRefused("frontend\\sting.vid"); }},
    {"configpc.ini", [](const Folders &f) { return f.user + "/configpc.ini"; },
     [] {
         ConfigPc_Load();
         FileHandle h = -1;
         uint32_t size = 0;
         return File_OpenInRoot(&h, FILE_ROOT_USER, "configpc.ini", &size, FILE_FLAG_READ) != FILE_STATUS_OK;
     }},
    {"registry.ini", [](const Folders &f) { return f.config + "/registry.ini"; },
     [] {
         uint32_t v = 0;
         return OsRegistry_ReadDword("HKLM\\SOFTWARE\\Test", "Value", &v) != OS_REG_OK &&
                OsRegistry_WriteDword("HKLM\\SOFTWARE\\Test", "Value", 1) != OS_REG_OK;
     }},
    {"shipped pad mappings", [](const Folders &f) { return f.data + "/gamecontrollerdb.txt"; },
     [] {
         InputDevice_SelectBackend(INPUT_BACKEND_SDL);
         InputDevice_Open();
         InputDevice_Close();
         return true;
     }},
    {"single-instance lock", [](const Folders &f) {
         char path[512];
         setenv("XDG_RUNTIME_DIR", f.runtime.c_str(), 1);
         OsInstance_GetLockPath(CORE_INSTANCE_NAME, path, sizeof(path));
         unsetenv("XDG_RUNTIME_DIR");
         return std::string(path);
     },
     [] { return OsInstance_Acquire(CORE_INSTANCE_NAME) == OSINSTANCE_ERROR; }},
    {"user's pad mappings", [](const Folders &f) { return f.config + "/gamecontrollerdb.txt"; },
     [] {
         InputDevice_SelectBackend(INPUT_BACKEND_SDL);
         InputDevice_Open();
         InputDevice_Close();
         return true;
     }},
};

class NamedPipeFilesTest : public ::testing::TestWithParam<PipeCase> {
protected:
    TestTempDir tmp;
    Folders f;
    void SetUp() override
    {
        f.data = tmp.File("data");
        f.docs = tmp.File("docs");
        f.config = tmp.File("config");
        f.user = f.docs + "/Turfwise Soccer 2006";
        f.runtime = tmp.File("run");
        for (const std::string &d : {f.data, f.docs, f.config, f.user, f.runtime})
            std::filesystem::create_directories(d);
    }
};

TEST_P(NamedPipeFilesTest, PipeIsRefusedAtOnce)
{
    const PipeCase &c = GetParam();
    const std::string pipe = c.place(f);
    std::filesystem::create_directories(std::filesystem::path(pipe).parent_path());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << pipe;

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TW_DOCUMENTS_DIR", f.docs.c_str(), 1);
        setenv("TW_CONFIG_DIR", f.config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", f.runtime.c_str(), 1);
        TestEngine_Start();
        File_SetDataFolder(f.data.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
        File_Init(&fp);
        BigFile_Init(nullptr);
        Registry_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        _exit(c.read() ? kRefused : kAccepted);
    }
    // The watchdog: far longer than a refusal takes, far shorter than a hang.
    int status = 0;
    int waitedMs = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && waitedMs < 10000) {
        usleep(10000);
        waitedMs += 10;
    }
    if (waitedMs >= 10000) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << c.what << ": the reader waited on the pipe";
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": the reader crashed";
    EXPECT_EQ(WEXITSTATUS(status), kRefused) << c.what << ": the pipe was taken for a file";
    // Nobody replaced the pipe with a file of its own.
    struct stat st;
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NamedPipeFilesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PipeCase> &i) {
                             std::string n;
                             for (const char *p = i.param.what; *p; p++)
                                 if (std::isalnum((unsigned char)*p)) n += *p;
                             return n;
                         });

// The file layer itself: plain files open, anything else is refused, and a
// file that opens reads normally (a reader may keep the non-blocking flag,
// which a plain file ignores; a writer blocks again).
TEST(OsFilesKindTest, OnlyPlainFilesOpen)
{
    TestTempDir tmp;
    const std::string plain = tmp.File("plain"), pipe = tmp.File("pipe");
    ASSERT_TRUE(TestWriteFile(plain, "abc", 3));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    int fd = OsFiles_Open(plain.c_str(), 1, 0, OS_OPEN_EXISTING);
    ASSERT_GE(fd, 0);
    char buf[4] = {};
    EXPECT_EQ(OsFiles_ReadAt(fd, buf, 3, 0), 3);
    EXPECT_STREQ(buf, "abc");
    OsFiles_Close(fd);
    fd = OsFiles_Open(plain.c_str(), 1, 1, OS_OPEN_EXISTING);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    OsFiles_Close(fd);

    struct {
        const char *path;
        int write;
        int mode;
    } refused[] = {
        {pipe.c_str(), 0, OS_OPEN_EXISTING}, {pipe.c_str(), 1, OS_OPEN_ALWAYS}, {pipe.c_str(), 1, OS_CREATE_ALWAYS},
        {"/dev/zero", 0, OS_OPEN_EXISTING},  {"/dev/null", 1, OS_OPEN_ALWAYS},  {tmp.path.c_str(), 0, OS_OPEN_EXISTING},
    };
    for (const auto &r : refused) {
        EXPECT_LT(OsFiles_Open(r.path, 1, r.write, r.mode), 0) << r.path << " mode " << r.mode;
    }
    EXPECT_EQ(OsFiles_OpenStream(pipe.c_str()), nullptr);
    EXPECT_EQ(OsFiles_IsFile(pipe.c_str()), 0);
    EXPECT_EQ(OsFiles_IsFile(plain.c_str()), 1);
    FILE *s = OsFiles_OpenStream(plain.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::fgetc(s), 'a');
    std::fclose(s);
}

} // namespace
