/*
 * Runs the settings store against two real files in a temporary data folder: a data copy at
 * ini/tw.ini and a local copy at tw.ini. A test writes the files first and then calls Ini_Init,
 * which reads them into two layers. Lookups try the local layer before the data layer, while
 * changes go to the local layer and reach the disk through Ini_Save or Ini_DeInit. Some tests shut
 * the store down and start it again, so that the second round of lookups sees what was written to
 * disk and not what was still in memory.
 */
#include "game/common/Ini.h"

#include "Core/file/File.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/System.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Starts the engine and the file system but leaves Ini_Init to the test, which has to write its
// files before that call. A file written later goes unnoticed until a reload.
class IniTest : public ::testing::Test {
protected:
    TestTempDir tmp;
    std::string dataDir;

    void SetUp() override
    {
        dataDir = tmp.File("data");
        TestEngine_Start();
        File_SetDataFolder(dataDir.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
    }

    void TearDown() override
    {
        // Some tests end with the store still initialised, so the layers are dropped here, while
        // the engine is still running.
        Ini_FreeLayers();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    // A failed ASSERT_TRUE returns from this helper, not from the test that called it: the test is
    // marked as failed but its body runs on.
    void WriteData(const std::string &text) { ASSERT_TRUE(TestWriteFile(dataDir + "/ini/tw.ini", text.data(), text.size())); }
    void WriteLocal(const std::string &text) { ASSERT_TRUE(TestWriteFile(dataDir + "/tw.ini", text.data(), text.size())); }
    std::string ReadLocal() { return TestReadFile(dataDir + "/tw.ini"); }
    // The bare name resolves against the root chosen in SetUp, so this looks at the same file that
    // WriteLocal writes.
    bool LocalExists() { return File_Exists("tw.ini") != 0; }
};

// Drops the found flag, so a missing key shows through the fallback alone. Pass a fallback that
// differs from the values in the files.
int32_t IntOr(const char *key, const char *section, int32_t fallback)
{
    int32_t v = 0;
    Ini_GetIntDefault(&v, key, section, fallback);
    return v;
}

TEST_F(IniTest, LocalLayerOverridesDataAndDeletingRevealsDataValue)
{
    WriteData("[tune]\r\nspeed=1\r\nheight=2\r\n");
    WriteLocal("[tune]\r\nspeed=10\r\n");
    Ini_Init();
    ASSERT_TRUE(Ini_IsDataLayerLoaded());
    ASSERT_TRUE(Ini_IsLocalLayerLoaded());

    // The local 10 hides the data 1, while height, absent from the local file, falls through to
    // the data layer.
    EXPECT_EQ(IntOr("speed", "tune", -1), 10);
    EXPECT_EQ(IntOr("height", "tune", -1), 2);
    EXPECT_FALSE(Ini_IsDirty());

    // Removes the local speed=10 from memory, so the same lookup now gives the data value 1. The
    // store turns dirty because the local file still holds the deleted line.
    EXPECT_EQ(Ini_DeleteKey("speed", "tune"), 1);
    EXPECT_TRUE(Ini_IsDirty());
    EXPECT_EQ(IntOr("speed", "tune", -1), 1);
    // The data layer cannot be deleted from.
    EXPECT_EQ(Ini_DeleteKey("height", "tune"), 0);
    EXPECT_EQ(IntOr("height", "tune", -1), 2);
}

TEST_F(IniTest, SettingADataOnlyKeyWritesOnlyThatKeyToTheLocalFile)
{
    const std::string data = "[tune]\r\nspeed=1\r\nheight=2\r\n";
    WriteData(data);
    WriteLocal("[tune]\r\nwidth=3\r\n");
    Ini_Init();

    // The key exists in the data layer alone, so the change has to create it in the local layer
    // instead of editing the data value.
    EXPECT_EQ(Ini_SetInt(5, "height", "tune"), 1);
    EXPECT_EQ(IntOr("height", "tune", -1), 5);
    EXPECT_EQ(Ini_Save(), 1);
    EXPECT_FALSE(Ini_IsDirty());

    // The data file is compared as a whole: a save must leave it byte for byte as it was.
    EXPECT_EQ(TestReadFile(dataDir + "/ini/tw.ini"), data);
    std::string local = ReadLocal();
    EXPECT_NE(local.find("height=5"), std::string::npos);
    EXPECT_NE(local.find("width=3"), std::string::npos);
    // speed was never changed, so finding it here would mean that the save wrote the merged view
    // of both layers.
    EXPECT_EQ(local.find("speed"), std::string::npos);

    // Read back from disk: the data value is still under the saved one.
    Ini_DeInit();
    Ini_Init();
    EXPECT_EQ(IntOr("height", "tune", -1), 5);
    EXPECT_EQ(Ini_DeleteKey("height", "tune"), 1);
    EXPECT_EQ(IntOr("height", "tune", -1), 2);
}

TEST_F(IniTest, FirstChangeWithoutLocalFileIsKeptAndSavedAtShutdown)
{
    WriteData("[tune]\r\nspeed=1\r\n");
    Ini_Init();
    ASSERT_FALSE(Ini_IsLocalLayerLoaded());
    EXPECT_FALSE(LocalExists());

    // With no local file there is no local layer yet; the first change has to bring one into
    // being.
    EXPECT_EQ(Ini_SetFloat(2.5f, "gain", "tune"), 1);
    float gain = 0.0f;
    EXPECT_EQ(Ini_GetFloat(&gain, "gain", "tune"), 1);
    EXPECT_FLOAT_EQ(gain, 2.5f);

    // Ini_Save is not called in this test, so the file found below can come from the shutdown
    // alone.
    Ini_DeInit();
    EXPECT_FALSE(Ini_IsInitialised());
    ASSERT_TRUE(LocalExists());
    EXPECT_NE(ReadLocal().find("gain="), std::string::npos);
}

// Saving is off after a local "save=0" and when the game switches it off
// (media other than "HD"): changes are then never written.
TEST_F(IniTest, SavingSwitchedOffWritesNothingAtShutdown)
{
    struct Case {
        // Null means that the case has no local file at all.
        const char *local;
        bool switchOff;
    } cases[] = {
        {nullptr, true},           // media "CD"
        {"[ini]\r\nsave=0\r\n", false}, // developer's own switch
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.local ? c.local : "media CD");
        // The data copy asks for saving in both cases, so it is the local save=0 or the call below
        // that turns it off.
        WriteData("[ini]\r\nsave=1\r\n[tune]\r\nspeed=1\r\n");
        if (c.local)
            WriteLocal(c.local);
        Ini_Init();
        if (c.switchOff) {
            EXPECT_EQ(Ini_SetSaveEnabled(0), 1);
        }
        EXPECT_FALSE(Ini_IsSaveEnabled());

        const std::string before = c.local ? ReadLocal() : std::string();
        // With saving off a change still works in memory: speed reads 7, yet Ini_Save answers 0
        // and the disk stays as it was.
        EXPECT_EQ(Ini_SetInt(7, "speed", "tune"), 1);
        EXPECT_EQ(IntOr("speed", "tune", -1), 7);
        EXPECT_EQ(Ini_Save(), 0);
        Ini_DeInit();
        if (c.local) {
            EXPECT_EQ(ReadLocal(), before);
        } else {
            EXPECT_FALSE(LocalExists());
        }
        // Removes the local file so that a following case starts with nothing but what it writes
        // itself.
        File_Delete("tw.ini");
    }
}

TEST_F(IniTest, DefaultsTakeOverWhenTheKeyIsMissingOrOfAnotherType)
{
    WriteData("[tune]\r\nname=striker\r\ncount=4\r\nratio=0.5\r\n");
    WriteLocal("[tune]\r\ncount=many\r\n");
    Ini_Init();

    struct Case {
        const char *key;
        // count is the telling row: the integer lookup passes over the local text "many" and finds
        // the data value 4.
        int32_t expectInt;
        int intFound;
    } ints[] = {
        {"name", 99, 0},    // text is not an integer
        {"count", 4, 1},    // local text does not hide the data integer
        {"ratio", 99, 0},   // a float is not an integer
        {"missing", 99, 0},
    };
    for (const Case &c : ints) {
        SCOPED_TRACE(c.key);
        // Starts at a value no row expects, so the 99 must have been stored by the call.
        int32_t v = -1;
        EXPECT_EQ(Ini_GetIntDefault(&v, c.key, "tune", 99), c.intFound);
        EXPECT_EQ(v, c.expectInt);
    }

    float f = 0.0f;
    EXPECT_EQ(Ini_GetFloatDefault(&f, "name", "tune", 1.25f), 0);
    EXPECT_FLOAT_EQ(f, 1.25f);
    // The conversion goes one way: the integer 4 is accepted as 4.0, while the integer lookup
    // above refuses 0.5.
    EXPECT_EQ(Ini_GetFloatDefault(&f, "count", "tune", 1.25f), 1);
    EXPECT_FLOAT_EQ(f, 4.0f);

    const char *text = nullptr;
    // For a text lookup the local "many" is of the right type, so it wins over the data value 4.
    EXPECT_EQ(Ini_GetStringDefault(&text, "count", "tune", "none"), 1);
    EXPECT_STREQ(text, "many");
    EXPECT_EQ(Ini_GetStringDefault(&text, "absent", "tune", "none"), 0);
    EXPECT_STREQ(text, "none");

    Vector4 v4 = {};
    const Vector4 def4 = {1, 2, 3, 4};
    EXPECT_EQ(Ini_GetVector4Default(&v4, "name", "tune", &def4), 0);
    EXPECT_EQ(std::memcmp(&v4, &def4, sizeof(v4)), 0);
    Matrix m = {};
    Matrix defM = {};
    // Gives the elements different values, 0 to 15, so that a swapped or skipped one shows in the
    // comparison.
    for (int i = 0; i < 16; i++)
        defM.m[i] = (float)i;
    EXPECT_EQ(Ini_GetMatrixDefault(&m, "absent", "tune", &defM), 0);
    EXPECT_EQ(std::memcmp(&m, &defM, sizeof(m)), 0);

    EXPECT_EQ(Ini_HasKey("name", "tune"), 1);
    EXPECT_EQ(Ini_HasKey("count", "tune"), 1);
    EXPECT_EQ(Ini_HasKey("absent", "tune"), 0);
    EXPECT_EQ(Ini_HasKey(nullptr, "tune"), 0);
    EXPECT_EQ(Ini_HasKey("name", nullptr), 0);
}

TEST_F(IniTest, VectorsAndMatricesRoundTripThroughTheLocalLayer)
{
    // A loaded data layer is needed even though cam's new keys are local: without one the setters
    // refuse to write.
    WriteData("[cam]\r\nfov=60\r\n");
    Ini_Init();
    // These values and the multiples of 0.5 below are exact in binary and short in decimal, so
    // writing them as text need not lose anything.
    const Vector4 v = {1.5f, -2.0f, 0.25f, 1.0f};
    Matrix m = {};
    for (int i = 0; i < 16; i++)
        m.m[i] = (float)i * 0.5f;
    EXPECT_EQ(Ini_SetVector4(&v, "pos", "cam"), 1);
    EXPECT_EQ(Ini_SetMatrix(&m, "frame", "cam"), 1);
    EXPECT_EQ(Ini_SetString("wide", "mode", "cam"), 1);
    ASSERT_EQ(Ini_Save(), 1);
    Ini_DeInit();

    Ini_Init();
    Vector4 rv = {};
    Matrix rm = {};
    ASSERT_EQ(Ini_GetVector4(&rv, "pos", "cam"), 1);
    ASSERT_EQ(Ini_GetMatrix(&rm, "frame", "cam"), 1);
    EXPECT_FLOAT_EQ(rv.x, 1.5f);
    EXPECT_FLOAT_EQ(rv.y, -2.0f);
    EXPECT_FLOAT_EQ(rv.z, 0.25f);
    EXPECT_FLOAT_EQ(rv.w, 1.0f);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(rm.m[i], m.m[i]);
    const char *mode = nullptr;
    ASSERT_EQ(Ini_GetString(&mode, "mode", "cam"), 1);
    EXPECT_STREQ(mode, "wide");
}

TEST_F(IniTest, UnparseableLayersStayUnloaded)
{
    // A broken local copy leaves the data layer in charge.
    WriteData("[tune]\r\nspeed=1\r\n");
    // The section header lacks its closing bracket. That rejects the whole file and not just the
    // line, so speed reads 1 and not 10.
    WriteLocal("[tune\r\nspeed=10\r\n");
    Ini_Init();
    EXPECT_TRUE(Ini_IsDataLayerLoaded());
    EXPECT_FALSE(Ini_IsLocalLayerLoaded());
    EXPECT_EQ(IntOr("speed", "tune", -1), 1);
    Ini_DeInit();

    // A broken data copy: the local layer still answers, writes are ignored.
    WriteData("speed\r\n");
    WriteLocal("[tune]\r\nspeed=10\r\n");
    Ini_Init();
    EXPECT_FALSE(Ini_IsDataLayerLoaded());
    EXPECT_TRUE(Ini_IsLocalLayerLoaded());
    EXPECT_EQ(IntOr("speed", "tune", -1), 10);
    // The local layer is loaded and holds this key, yet the change is refused, the store stays
    // clean and the old 10 remains.
    EXPECT_EQ(Ini_SetInt(3, "speed", "tune"), 0);
    EXPECT_FALSE(Ini_IsDirty());
    EXPECT_EQ(IntOr("speed", "tune", -1), 10);
}

TEST_F(IniTest, LoadDoesNothingWhileALayerIsLoadedAndReloadRereads)
{
    WriteData("[tune]\r\nspeed=1\r\n");
    Ini_Init();
    WriteData("[tune]\r\nspeed=2\r\n");
    // The data layer is already loaded, so the new file is not read and speed stays 1 until the
    // reload.
    Ini_Load();
    EXPECT_EQ(IntOr("speed", "tune", -1), 1);
    Ini_Reload();
    EXPECT_EQ(IntOr("speed", "tune", -1), 2);
    EXPECT_TRUE(Ini_IsInitialised());

    WriteLocal("[ini]\r\nsave=0\r\n");
    // The local file is on disk but has not been read yet, so its save=0 takes effect with
    // Ini_ReloadAll.
    EXPECT_TRUE(Ini_IsSaveEnabled());
    Ini_ReloadAll();
    EXPECT_FALSE(Ini_IsSaveEnabled());
}

// The developer settings shipped with the data parse and run the game as
// shipped: saving on, every tool and the custom boot off.
TEST_F(IniTest, ShippedSettingsLeaveEveryToolOff)
{
    std::string text = TestReadFile(TestPaths_SourceFile("data/ini/tw.ini"));
    // Stops at once if the shipped file could not be read; the checks below would otherwise fail
    // without naming the cause.
    ASSERT_FALSE(text.empty());
    WriteData(text);
    Ini_Init();
    ASSERT_TRUE(Ini_IsDataLayerLoaded());
    EXPECT_TRUE(Ini_IsSaveEnabled());
    struct Case {
        const char *section, *key;
        int32_t value;
    } cases[] = {
        {"CustomBoot", "CustomBootEnabled", 0}, {"match", "tool", 0},  {"match", "BallPath", 0},
        {"screengrab", "enabled", 0},           {"avigrab", "enabled", 0}, {"warn", "warn", -1},
        {"Replays", "QAAllowReplaySaveAnytime", 0},
    };
    // The fallback 12345 matches no expected value, so a key missing from the shipped file fails
    // here. A fallback of -1 would hide a missing warn key.
    for (const Case &c : cases)
        EXPECT_EQ(IntOr(c.key, c.section, 12345), c.value) << c.section << " " << c.key;
    // The custom-boot example is only a comment.
    EXPECT_EQ(Ini_HasKey("NumPlayers", "CustomBoot"), 0);
}

} // namespace
