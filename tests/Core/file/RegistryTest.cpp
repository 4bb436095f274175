/*
 * Checks a key and value store kept in one text file, registry.ini, with a bracketed section per
 * key and a name=value line per value. The fixture points TW_CONFIG_DIR at a temporary folder, so
 * the store tests work there and not in the user's own settings. They open a slot, write or read
 * through it, and compare the results or the raw file text. Several outputs start with odd values,
 * so that a failing call that clears its output can be told from one that leaves it alone. The
 * last test opens no slot and checks only how the store path is chosen.
 */
#include "Core/file/Registry.h"
#include "platform/os/OsRegistry.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *kGameKey = "Turfwise Soccer 2006";

// Sets or clears an environment variable for the life of the object.
struct EnvVar {
    std::string name;
    bool had;
    std::string old;
    EnvVar(const char *n, const char *value) : name(n)
    {
        // The old value is copied into a string before setenv or unsetenv runs, because either may
        // invalidate the pointer getenv returned.
        const char *o = getenv(n);
        had = o != nullptr;
        if (o) old = o;
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    // Puts the old state back. The had flag keeps a variable that was set but empty apart from one
    // that was not set at all.
    ~EnvVar()
    {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        Registry_Init(nullptr);
    }
    void TearDown() override { TestEngine_Stop(); }
    std::string StoreFile() const { return dir.File("registry.ini"); }
    TestTempDir dir;
    // Must stay declared after dir, whose path it reads while being constructed. Both members
    // exist before SetUp runs, so Registry_Init already sees the temporary folder, and the
    // variable is restored before dir is destroyed.
    EnvVar config{"TW_CONFIG_DIR", dir.path.c_str()};
};

TEST_F(RegistryTest, MissingLanguageReadsAsNotFound)
{
    int32_t slot = -1;
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ), REGISTRY_OK);
    char buf[128] = "junk";
    uint32_t size = sizeof buf;
    EXPECT_EQ(Registry_ReadString(slot, "Language", buf, &size), REGISTRY_NOT_FOUND);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Registry_Close(slot), REGISTRY_OK);
    // Reading never creates the store.
    EXPECT_EQ(TestReadFile(StoreFile()), "");
}

TEST_F(RegistryTest, ReadsAHandWrittenStore)
{
    // The first section also has a Language, so a lookup that ignored sections would give French.
    // The second differs in case from the key and the value name, and has spaces around the value
    // and CRLF line ends, none of which may reach the result.
    const char text[] = "; written by the installer\r\n"
                        "[HKLM\\SOFTWARE\\Wendmoor\\Other]\r\nLanguage=French\r\n"
                        "[hklm\\software\\wendmoor\\turfwise soccer 2006]\r\n  language = German  \r\n";
    ASSERT_TRUE(TestWriteFile(StoreFile(), text, sizeof text - 1));
    int32_t slot;
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ), REGISTRY_OK);
    char buf[128];
    uint32_t size = sizeof buf;
    ASSERT_EQ(Registry_ReadString(slot, "Language", buf, &size), REGISTRY_OK);
    EXPECT_STREQ(buf, "German");
    // Six letters of German plus the terminator.
    EXPECT_EQ(size, 7u);
    Registry_Close(slot);
}

TEST_F(RegistryTest, WritesAndReadsBack)
{
    int32_t slot;
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OK);
    EXPECT_EQ(Registry_WriteString(slot, "Language", "English"), REGISTRY_OK);
    EXPECT_EQ(Registry_WriteInt(slot, "Count", 42), REGISTRY_OK);
    // Compares the whole file, so section spelling, value order and line ends matter too. An
    // integer is stored as eight hex digits: 42 is 0x2a, giving dword:0000002a.
    EXPECT_EQ(TestReadFile(StoreFile()),
              "[HKLM\\SOFTWARE\\Wendmoor\\Turfwise Soccer 2006]\nLanguage=English\nCount=dword:0000002a\n");
    // Texts that would read back otherwise keep their form.
    for (const char *t : {"  spaced  ", "dword:00000001", "sz:x", "", "Español"}) {
        SCOPED_TRACE(t);
        // Each text replaces the one before under the same name. Outer spaces would be trimmed
        // from a plain value, and dword:00000001 would pass for an integer, yet both must come
        // back as the string that was written.
        ASSERT_EQ(Registry_WriteString(slot, "Text", t), REGISTRY_OK);
        char buf[64];
        uint32_t size = sizeof buf;
        ASSERT_EQ(Registry_ReadString(slot, "Text", buf, &size), REGISTRY_OK);
        EXPECT_STREQ(buf, t);
    }
    uint32_t v = 7;
    EXPECT_EQ(Registry_ReadInt(slot, "Count", &v), REGISTRY_OK);
    EXPECT_EQ(v, 42u);
    // The largest 32-bit value must survive without sign or range trouble. The read that follows
    // spells the name in lower case, as names match without regard to case.
    EXPECT_EQ(Registry_WriteInt(slot, "Count", 0xFFFFFFFFu), REGISTRY_OK);
    EXPECT_EQ(Registry_ReadInt(slot, "count", &v), REGISTRY_OK);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    Registry_Close(slot);

    // Another key keeps the first one's values.
    ASSERT_EQ(Registry_Open(&slot, "Other", REGISTRY_WRITE | REGISTRY_READ), REGISTRY_OK);
    // Uses a value name that the first key also has, so the new value has to land in a section of
    // its own.
    EXPECT_EQ(Registry_WriteInt(slot, "Count", 1), REGISTRY_OK);
    Registry_Close(slot);
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ), REGISTRY_OK);
    char buf[16];
    uint32_t size = sizeof buf;
    EXPECT_EQ(Registry_ReadString(slot, "Language", buf, &size), REGISTRY_OK);
    EXPECT_STREQ(buf, "English");
    Registry_Close(slot);
}

TEST_F(RegistryTest, ValueFailures)
{
    int32_t slot;
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OK);
    uint32_t v = 9;
    EXPECT_EQ(Registry_ReadInt(slot, "Missing", &v), REGISTRY_NOT_FOUND);
    EXPECT_EQ(v, 0u);

    std::string longText(200, 'L');
    ASSERT_EQ(Registry_WriteString(slot, "Long", longText.c_str()), REGISTRY_OK);
    char buf[128];
    uint32_t size = sizeof buf;
    EXPECT_EQ(Registry_ReadString(slot, "Long", buf, &size), REGISTRY_TOO_SMALL);
    // On REGISTRY_TOO_SMALL the size becomes what the text needs: 200 letters plus the terminator.
    // The next read passes this 201 on unchanged, which fits within the 256 bytes of big.
    EXPECT_EQ(size, 201u);
    char big[256];
    EXPECT_EQ(Registry_ReadString(slot, "Long", big, &size), REGISTRY_OK);
    EXPECT_EQ(std::string(big), longText);

    // Values of the other kind do not read.
    v = 9;
    EXPECT_EQ(Registry_ReadInt(slot, "Long", &v), REGISTRY_NOT_FOUND);
    EXPECT_EQ(v, 0u);
    ASSERT_EQ(Registry_WriteInt(slot, "Num", 5), REGISTRY_OK);
    // The size has to be set again, since it last described big and not the 128 bytes of buf.
    size = sizeof buf;
    EXPECT_EQ(Registry_ReadString(slot, "Num", buf, &size), REGISTRY_NOT_FOUND);
    EXPECT_STREQ(buf, "");

    // The store holds one line per value.
    EXPECT_EQ(Registry_WriteString(slot, "Bad", "two\nlines"), REGISTRY_WRITE_FAILED);
    Registry_Close(slot);

    // No writing through a read-only key; no reading through a closed one.
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ), REGISTRY_OK);
    EXPECT_EQ(Registry_WriteInt(slot, "Num", 6), REGISTRY_WRITE_FAILED);
    EXPECT_EQ(Registry_Close(slot), REGISTRY_OK);
    // The slot number is still in the variable after the close, so this and the next two calls use
    // a stale slot. Each must fail by its return code.
    EXPECT_EQ(Registry_Close(slot), REGISTRY_CLOSE_FAILED);
    EXPECT_EQ(Registry_ReadInt(slot, "Num", &v), REGISTRY_NOT_FOUND);
    EXPECT_EQ(Registry_WriteInt(slot, "Num", 6), REGISTRY_WRITE_FAILED);
    // The two nearest values outside the valid range, 0 to REGISTRY_SLOT_COUNT - 1.
    EXPECT_EQ(Registry_Close(-1), REGISTRY_CLOSE_FAILED);
    EXPECT_EQ(Registry_Close(REGISTRY_SLOT_COUNT), REGISTRY_CLOSE_FAILED);
}

TEST_F(RegistryTest, EightSlots)
{
    int32_t slots[REGISTRY_SLOT_COUNT];
    for (int i = 0; i < REGISTRY_SLOT_COUNT; i++) ASSERT_EQ(Registry_Open(&slots[i], kGameKey, REGISTRY_READ), 0);
    int32_t ninth = 5;
    EXPECT_EQ(Registry_Open(&ninth, kGameKey, REGISTRY_READ), REGISTRY_NO_SLOT);
    EXPECT_EQ(ninth, -1);
    // Frees one slot in the middle. It is then the only free one, so the next open must return the
    // same number.
    EXPECT_EQ(Registry_Close(slots[3]), REGISTRY_OK);
    EXPECT_EQ(Registry_Open(&ninth, kGameKey, REGISTRY_READ), REGISTRY_OK);
    EXPECT_EQ(ninth, slots[3]);
}

TEST_F(RegistryTest, UnwritableStore)
{
    // The store's folder is a file: nothing can be created there.
    ASSERT_TRUE(TestWriteFile(dir.File("notafolder"), "x", 1));
    // Registry_Init has already run with the good folder, so the test relies on the path being
    // looked up again at open. This guard ends before the fixture's, so the two restore their
    // values in the right order.
    EnvVar bad("TW_CONFIG_DIR", dir.File("notafolder").c_str());
    int32_t slot = 3;
    EXPECT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ | REGISTRY_WRITE), REGISTRY_OPEN_FAILED);
    EXPECT_EQ(slot, -1);
    // Opening for reading succeeds even without a store; the lack of one shows only when a value
    // is read.
    ASSERT_EQ(Registry_Open(&slot, kGameKey, REGISTRY_READ), REGISTRY_OK);
    char buf[16];
    uint32_t size = sizeof buf;
    EXPECT_EQ(Registry_ReadString(slot, "Language", buf, &size), REGISTRY_NOT_FOUND);
    Registry_Close(slot);
}

TEST_F(RegistryTest, StoreFolderFromTheEnvironment)
{
    // The order is TW_CONFIG_DIR, used as it stands, then XDG_CONFIG_HOME and then HOME with
    // .config, the last two with a subfolder for the game. An empty variable counts as unset, and
    // a relative XDG_CONFIG_HOME is passed over. A null here unsets the variable.
    struct Case {
        const char *twConfig, *xdg, *home, *expected;
    } cases[] = {
        {"/tmp/twc", "/x/cfg", "/home/u", "/tmp/twc/registry.ini"},
        {nullptr, "/x/cfg", "/home/u", "/x/cfg/turfwise-soccer-2006/registry.ini"},
        {nullptr, "", "/home/u", "/home/u/.config/turfwise-soccer-2006/registry.ini"},
        {nullptr, "relative/cfg", "/home/u", "/home/u/.config/turfwise-soccer-2006/registry.ini"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/turfwise-soccer-2006/registry.ini"},
        {"", nullptr, "/home/u", "/home/u/.config/turfwise-soccer-2006/registry.ini"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar a("TW_CONFIG_DIR", c.twConfig), b("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        char path[512] = "";
        int ok = OsRegistry_GetStorePath(path, sizeof path);
        // An empty expected path marks the case where no folder can be found and the call returns
        // 0.
        EXPECT_EQ(ok, c.expected[0] ? 1 : 0);
        if (ok) {
            EXPECT_STREQ(path, c.expected);
        }
    }
}

} // namespace
