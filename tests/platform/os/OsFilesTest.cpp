#include "platform/os/OsFiles.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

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

} // namespace
