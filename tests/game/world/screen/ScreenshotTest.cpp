// Screenshots of the game's frame on the headless GL device: the bitmap's
// headers, bottom-up rows, byte order and row padding, the free names in the
// documents folder, and the failures.
#include "game/world/screen/Screenshot.h"

#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Drives Screenshot() against a 33 by 20 headless device and compares the bitmap file it writes
// with the frame read back from that device. The fixture starts the engine with the documents
// folder redirected to a temporary directory, but leaves the device to each test, so that the call
// can also be tried without one. A frame is drawn before each capture that has to succeed.
// One-byte files in the screenshot folder take up shot numbers.
constexpr uint32_t kWidth = 33, kHeight = 20; // odd width: 99 bytes a row, one of padding

class ScreenshotTest : public ::testing::Test {
protected:
    TestTempDir docs;
    std::string folder;

    void SetUp() override
    {
        // Keeps shots and placeholder files out of the real documents folder; TearDown removes the
        // variable once the engine has stopped.
        setenv("TW_DOCUMENTS_DIR", docs.path.c_str(), 1);
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        std::snprintf(fp.userFolder, sizeof fp.userFolder, "%s", "Turfwise Soccer 2006");
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        folder = docs.File("Turfwise Soccer 2006/ScreenShots");
    }
    void TearDown() override
    {
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
    }
    void StartDevice()
    {
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        std::string error;
        // A failed assertion in a helper leaves only the helper, not the test that called it.
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
    }
    // A frame whose every pixel differs: four corner colours blended.
    static void DrawFrame()
    {
        Graphics_BeginScene();
        Viewport_Select(nullptr);
        Viewport_ClearAll(0xFF000000u);
        Blitter2DRect r{};
        // Colour 0 lands at the top left; the corner checks of the first test rely on it being
        // pure red.
        r.colour[0] = 0xFFFF0000u, r.colour[1] = 0xFF00FF00u, r.colour[2] = 0xFF0000FFu, r.colour[3] = 0xFFFFFFFFu;
        r.xLeft = 0, r.xRight = 640, r.yTop = 0, r.yBottom = 512, r.z = 0.5f;
        Blitter2D_DrawRects(&r, 1);
        Graphics_EndScene();
    }
    // Takes a shot number: 5 gives "/shot005.bmp". The single byte tells an untouched placeholder
    // from a real bitmap, which is longer than 54 bytes.
    void Touch(int number)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/shot%03d.bmp", number);
        ASSERT_TRUE(TestWriteFile(folder + name, "x", 1));
    }
};

TEST_F(ScreenshotTest, TheBitmapHoldsTheFrameBottomUpInBlueGreenRedWithPaddedRows)
{
    StartDevice();
    DrawFrame();
    // Read back before the capture, so the expected pixels do not depend on it. The top row comes
    // first, with one ARGB word a pixel.
    const std::vector<uint32_t> frame = GlFixture_ReadBackBuffer();
    ASSERT_EQ(Screenshot(), 0u);
    const std::string bmp = TestReadFile(folder + "/shot000.bmp");
    // 33 pixels of 3 bytes are 99, padded to the next multiple of four: 100. Twenty rows make 2000
    // bytes and a file of 2054.
    const uint32_t row = 100, pixels = row * kHeight;
    ASSERT_EQ(bmp.size(), 54u + pixels);
    const uint8_t *b = (const uint8_t *)bmp.data();
    EXPECT_EQ(LittleEndian_U16(b), 19778u); // "BM"
    EXPECT_EQ(LittleEndian_U32(b + 2), 54u + pixels);
    EXPECT_EQ(LittleEndian_U32(b + 6), 0u);
    // The pixels start after 14 bytes of file header and 40 of info header.
    EXPECT_EQ(LittleEndian_U32(b + 10), 54u);
    EXPECT_EQ(LittleEndian_U32(b + 14), 40u);
    EXPECT_EQ(LittleEndian_U32(b + 18), kWidth);
    // A positive height is what marks the rows of a bitmap as stored bottom-up.
    EXPECT_EQ(LittleEndian_U32(b + 22), kHeight);
    EXPECT_EQ(LittleEndian_U16(b + 26), 1u);
    EXPECT_EQ(LittleEndian_U16(b + 28), 24u);
    EXPECT_EQ(LittleEndian_U32(b + 30), 0u);
    EXPECT_EQ(LittleEndian_U32(b + 34), pixels);
    for (int at = 38; at < 54; at += 4) EXPECT_EQ(LittleEndian_U32(b + at), 0u) << at;
    int mismatches = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
        // Row 0 of the frame is at 54 + 19 * 100 = 1954, the last row in the file.
        const uint8_t *line = b + 54 + (size_t)(kHeight - 1 - y) * row; // bottom row first
        for (uint32_t x = 0; x < kWidth; x++) {
            const uint32_t argb = frame[y * kWidth + x];
            // The low byte of an ARGB word is blue, the first byte of each stored triple. Counting
            // gives one failure instead of up to 660.
            mismatches += line[x * 3] != (uint8_t)argb || line[x * 3 + 1] != (uint8_t)(argb >> 8) ||
                          line[x * 3 + 2] != (uint8_t)(argb >> 16);
        }
        EXPECT_EQ(line[99], 0) << "padding of row " << y;
    }
    EXPECT_EQ(mismatches, 0);
    // The corners tell top from bottom: the top left is red.
    EXPECT_GT(b[54 + (kHeight - 1) * row + 2], 200);
    // Both bottom colours have full blue, so rows stored the other way up would fail here.
    EXPECT_LT(b[54 + (kHeight - 1) * row + 0], 60);
}

TEST_F(ScreenshotTest, TheFirstFreeNumberIsUsed)
{
    StartDevice();
    DrawFrame();
    for (int i = 0; i < 5; i++) Touch(i);
    ASSERT_EQ(Screenshot(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/shot005.bmp"));
    EXPECT_STREQ(Screenshot_GetLastName(), "ScreenShots\\shot005.bmp");
    // A gap is filled first.
    std::filesystem::remove(folder + "/shot000.bmp");
    // Numbers 1 to 5 are taken and 0 is free again, so the search has to begin at 0 and not after
    // the last shot.
    ASSERT_EQ(Screenshot(), 0u);
    EXPECT_GT(std::filesystem::file_size(folder + "/shot000.bmp"), 54u);
}

TEST_F(ScreenshotTest, WithEveryNameTakenNothingIsOverwritten)
{
    StartDevice();
    DrawFrame();
    // Three digits give a thousand names, shot000 to shot999, and all are taken.
    for (int i = 0; i < 1000; i++) Touch(i);
    EXPECT_EQ(Screenshot(), SCREENSHOT_FAILED);
    EXPECT_EQ(TestReadFile(folder + "/shot999.bmp"), "x");
}

TEST_F(ScreenshotTest, FailsWithoutADeviceOrAWritableFolder)
{
    // Without a device the call fails before it creates the folder.
    EXPECT_EQ(Screenshot(), SCREENSHOT_FAILED);
    EXPECT_FALSE(std::filesystem::exists(folder));
    StartDevice();
    DrawFrame();
    // A file where the folder should be: nothing can be created in it.
    std::filesystem::create_directories(docs.File("Turfwise Soccer 2006"));
    // A plain file in the folder's place stops creation even for a user whom permission bits do
    // not hold back.
    ASSERT_TRUE(TestWriteFile(folder, "x", 1));
    EXPECT_EQ(Screenshot(), SCREENSHOT_FAILED);
}

} // namespace
