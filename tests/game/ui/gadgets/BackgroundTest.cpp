// The two background slots on the recording device: screens entered in turn
// take the slot the last one did not, pictures come from the section
// archive or the fallback, and a texture both slots show stays until both
// let it go.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/Background.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tools/common/BigWriter.h"

#include <string>
#include <vector>

namespace {
// Builds a single-colour picture of w by h pixels as a DDS file in memory. The string serves only
// as a byte container for the archive writer.
std::string Dds(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> px(w * h, 0xFF2050A0u);
    std::vector<uint8_t> f = DdsWriter_Write(21, w, h, px.data(), 1, 1);
    return std::string(f.begin(), f.end());
}

// Writes a sprite script and two archives into a temporary folder, then points the background code
// at them. Screens a and c name the same picture and b another, which lets the tests tell a shared
// texture from a separate one.
class BackgroundTest : public TextureFixture {
protected:
    TestTempDir dir;
    Screen a{}, b{}, c{};
    void SetUp() override
    {
        TextureFixture::SetUp();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        ScriptHost_Open();
        const std::string script = "sprites = { White = { texture = \"white\" } }";
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/sprites.lua"), script.data(), script.size()));
        std::vector<uint8_t> big = BigWriter_Build({{"white.dds", Dds(4, 4)}, {"menu.dds", Dds(8, 8)}});
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/textures.big"), big.data(), big.size()));
        // "pitch" exists only in the section archive and "menu" only in the fallback, so a texture
        // on the screen shows which of the two was read.
        std::vector<uint8_t> section = BigWriter_Build({{"pitch.dds", Dds(8, 8)}});
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/section.big"), section.data(), section.size()));
        ASSERT_EQ(FeSprite_LoadAll(), 0);
        Background_Init();
        Background_SetFallbackArchive("frontend\\textures.big");
        Background_SetArchive("frontend\\section.big");
        a.backgroundName = "menu";
        b.backgroundName = "pitch";
        c.backgroundName = "menu";
    }
    void TearDown() override
    {
        // The backgrounds go before the sprites and the script host, and the base fixture they
        // were all set up on goes last.
        Background_Shutdown();
        FeSprite_FreeAll();
        ScriptHost_Close();
        ScriptHost_FreeStrings();
        File_SetDataFolder(nullptr);
        TextureFixture::TearDown();
    }
};
} // namespace

TEST_F(BackgroundTest, SlotsAlternateAndTheOldestIsReleasedWhenTakenAgain)
{
    // -1 means that no slot has been taken yet; the first screen then gets slot 0.
    EXPECT_EQ(Background_GetCurrentSlot(), -1);
    EXPECT_EQ(Background_Show(&a), Background_GetSprite(0));
    EXPECT_NE(a.backgroundSprite->texture, nullptr); // from the fallback archive
    EXPECT_FLOAT_EQ(a.backgroundSprite->draw.vBottom, BACKGROUND_V_BOTTOM);
    EXPECT_FLOAT_EQ(a.backgroundSprite->draw.xRight - a.backgroundSprite->draw.xLeft, 640.0f);
    EXPECT_EQ(Background_Show(&b), Background_GetSprite(1));
    EXPECT_NE(b.backgroundSprite->texture, nullptr); // from the section archive
    // The third screen takes slot 0 back from the first, so the slots run 0, 1, 0. Both count as
    // loaded afterwards because b still holds slot 1.
    EXPECT_EQ(Background_Show(&c), Background_GetSprite(0));
    EXPECT_EQ(Background_GetCurrentSlot(), 0);
    EXPECT_EQ(Background_IsSlotLoaded(0), 1);
    EXPECT_EQ(Background_IsSlotLoaded(1), 1);
}

TEST_F(BackgroundTest, ASharedPictureStaysUntilBothSlotsLetItGo)
{
    Background_Show(&a);
    Background_Show(&c); // the same picture in slot 1
    ASSERT_NE(a.backgroundSprite, c.backgroundSprite);
    // Both sprites must point to the same texture record, not to two copies of the picture.
    TextureRecord *shared = c.backgroundSprite->texture;
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(a.backgroundSprite->texture, shared);
    // Slot 0 is emptied at once, but the texture stays because slot 1 still uses it. Only the
    // second release clears the last pointer.
    Background_ReleaseForScreen(&a);
    EXPECT_EQ(a.backgroundSprite, nullptr);
    EXPECT_EQ(Background_IsSlotLoaded(0), 0);
    EXPECT_EQ(Background_GetSprite(1)->texture, shared); // still shown by the other
    Background_ReleaseForScreen(&c);
    EXPECT_EQ(Background_GetSprite(1)->texture, nullptr);
}

// A loaded slot means that a screen has taken it, not that its picture was found, so a null
// texture must be expected even there.
TEST_F(BackgroundTest, AMissingPictureStillTakesItsSlotButHasNoTexture)
{
    Screen missing{};
    missing.backgroundName = "nowhere";
    ASSERT_NE(Background_Show(&missing), nullptr);
    EXPECT_EQ(missing.backgroundSprite->texture, nullptr);
    EXPECT_EQ(Background_IsSlotLoaded(0), 1);
    Screen none{};
    EXPECT_EQ(Background_Show(&none), nullptr); // no name: nothing
    // A screen without a background name does not advance the slot: it stays at 0, where the
    // missing picture put it.
    EXPECT_EQ(Background_GetCurrentSlot(), 0);
}
