#include "platform/os/OsFiles.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary is made with the usual rights under the process's umask, and
// the umask itself is never changed (another thread could be creating a file).
TEST(OsFilesTest, TemporaryFollowsTheUmaskWithoutChangingIt)
{
    TestTempDir dir;
    const mode_t masks[] = {022, 027, 077, 0};
    for (mode_t mask : masks) {
        mode_t before = umask(mask);
        std::string target = dir.path + "/save";
        char temp[512];
        int fd = OsFiles_CreateTempBeside(target.c_str(), temp, sizeof temp);
        mode_t now = umask(mask);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(now, mask);
        struct stat st;
        ASSERT_EQ(fstat(fd, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
        std::string name = std::string(temp).substr(dir.path.size() + 1);
        EXPECT_TRUE(OsFiles_IsTempName(name.c_str(), "save")) << name;
        EXPECT_FALSE(OsFiles_IsTempName(name.c_str(), "sav")) << name;
        OsFiles_Close(fd);
        unlink(temp);
        umask(before);
    }
}

TEST(OsFilesTest, TemporaryNamesDifferAndNeverReplaceAFile)
{
    TestTempDir dir;
    std::string target = dir.path + "/save";
    char a[512], b[512];
    int fa = OsFiles_CreateTempBeside(target.c_str(), a, sizeof a);
    int fb = OsFiles_CreateTempBeside(target.c_str(), b, sizeof b);
    ASSERT_GE(fa, 0);
    ASSERT_GE(fb, 0);
    EXPECT_STRNE(a, b);
    OsFiles_Close(fa);
    OsFiles_Close(fb);
    char small[8];
    EXPECT_EQ(OsFiles_CreateTempBeside(target.c_str(), small, sizeof small), -1);
}

// The open's checks in one status read: a plain file opens with its size and
// reads; a folder, a named pipe (without waiting for a writer) and, when
// links are refused, a link in the file's place do not; a link is followed
// only when allowed.
TEST(OsFilesTest, OpenFileKeepsPlainFilesOnly)
{
    TestTempDir dir;
    ASSERT_TRUE(TestWriteFile(dir.File("plain"), "twelve bytes", 12));
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink(dir.File("plain").c_str(), dir.File("link").c_str()), 0);
    ASSERT_EQ(symlink(dir.File("pipe").c_str(), dir.File("pipelink").c_str()), 0);
    struct Case {
        const char *name;
        int noLinks;
        int error; // 0: opens
    };
    const Case cases[] = {
        {"plain", 1, 0},         {"plain", 0, 0},        {"folder", 0, EISDIR}, {"pipe", 0, EINVAL},
        {"link", 1, EINVAL},     {"link", 0, 0},         {"pipelink", 0, EINVAL}, {"pipelink", 1, EINVAL},
        {"missing", 1, ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.noLinks ? " without links" : ""));
        int64_t size = -7;
        errno = 0;
        const int fd = OsFiles_OpenFile(dir.File(c.name).c_str(), 1, 0, OS_OPEN_EXISTING, c.noLinks, &size);
        if (c.error) {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(size, -7);
            continue;
        }
        ASSERT_GE(fd, 0);
        EXPECT_EQ(size, 12);
        // A reader keeps the flag the refusal needed: a plain file reads
        // the same either way.
        EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        char text[13] = {};
        EXPECT_EQ(OsFiles_ReadAt(fd, text, 12, 0), 12);
        EXPECT_STREQ(text, "twelve bytes");
        OsFiles_Close(fd);
    }
    // A descriptor that may write, and a C stream, are blocking again.
    const int writer = OsFiles_OpenFile(dir.File("plain").c_str(), 1, 1, OS_OPEN_EXISTING, 1, nullptr);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(fcntl(writer, F_GETFL) & O_NONBLOCK, 0) << "blocking again";
    OsFiles_Close(writer);
    FILE *stream = OsFiles_OpenStream(dir.File("plain").c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fcntl(fileno(stream), F_GETFL) & O_NONBLOCK, 0);
    std::fclose(stream);
    // Created through a refused link: nothing is made at the link's target.
    ASSERT_EQ(symlink(dir.File("made").c_str(), dir.File("dangling").c_str()), 0);
    EXPECT_EQ(OsFiles_OpenFile(dir.File("dangling").c_str(), 1, 1, OS_OPEN_ALWAYS, 1, nullptr), -1);
    EXPECT_NE(access(dir.File("made").c_str(), F_OK), 0);
}

} // namespace
