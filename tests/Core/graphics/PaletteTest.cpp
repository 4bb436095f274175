/*
 * Exercises palette records through their whole life: editing entries, handing out device numbers,
 * counting references, flagging uploads and building from a CLUT. The tests read the record's
 * fields directly, since changed, version, refCount and deviceNumber are where the effects of the
 * calls show. Some set those fields by hand to reach a state quickly.
 */
#include "TextureFixture.h"

namespace {

class PaletteTest : public TextureFixture {};

TEST_F(PaletteTest, SettingTheCurrentColourChangesNothing)
{
    PaletteRecord *p = Palette_Create(1);
    ASSERT_NE(p, nullptr);
    Palette_SetEntry(p, 5, 0xFF112233u);
    // Cleared by hand so that a 1 afterwards can only come from the calls below.
    p->changed = 0;
    uint32_t version = p->version;
    Palette_SetEntry(p, 5, 0xFF112233u);
    EXPECT_EQ(p->changed, 0);
    EXPECT_EQ(p->version, version);
    Palette_SetEntry(p, 5, 0xFF112234u);
    EXPECT_EQ(p->changed, 1);
    EXPECT_EQ(p->version, version + 1);
}

TEST_F(PaletteTest, VersionWrapsFrom65536ToOne)
{
    PaletteRecord *p = Palette_Create(1);
    Palette_SetEntry(p, 0, 1);
    // Each write below uses a new value, because an equal one would not move the version. The
    // count reaches 65536 and then goes to 1, skipping 0.
    p->version = 65535;
    Palette_SetEntry(p, 0, 2);
    EXPECT_EQ(p->version, 65536u);
    Palette_SetEntry(p, 0, 3);
    EXPECT_EQ(p->version, 1u);
}

TEST_F(PaletteTest, The257thPaletteSharesDeviceNumberZero)
{
    PaletteParams params;
    Palette_GetDefaults(&params);
    // Room for more than 256 records, so that the device numbers run out before the pool does.
    params.count = 300;
    Palette_DeInit();
    ASSERT_EQ(Palette_Init(&params), 0);
    std::vector<PaletteRecord *> all;
    for (int i = 0; i < 257; ++i) all.push_back(Palette_Create(1));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(all[i]->deviceNumber, (uint32_t)i);
    EXPECT_EQ(all[256]->deviceNumber, 0u);
    // Destroying the sharer leaves number 0 marked for its first holder.
    Palette_Destroy(all[256]);
    Palette_Destroy(all[5]);
    PaletteRecord *next = Palette_Create(1);
    // Number 5 is the only one free; had the sharer released 0, that could have been handed out
    // here while its first holder still used it.
    EXPECT_EQ(next->deviceNumber, 5u);
}

TEST_F(PaletteTest, RampFromBlackToWhite)
{
    PaletteRecord *p = Palette_Create(1);
    Palette_SetRamp(p, 0, 255, 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(p->colours[0], 0xFF000000u);
    EXPECT_EQ(p->colours[128], 0xFF808080u);
    EXPECT_EQ(p->colours[255], 0xFFFFFFFFu);
    // A falling channel truncates toward zero too.
    Palette_SetRamp(p, 10, 13, 0x00300000u, 0x00000000u);
    // Three steps take 0x30 down to 0, so the first one lands on 0x20. Both end indices are
    // written.
    EXPECT_EQ(p->colours[11], 0x00200000u);
    EXPECT_EQ(p->colours[13], 0x00000000u);
}

TEST_F(PaletteTest, ReleaseKeepsAPaletteHeldTwiceAlive)
{
    PaletteRecord *p = Palette_Create(1);
    TextureRecord *a = Texture_Create("a", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *b = Texture_Create("b", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    Texture_SetPalette(a, p);
    Texture_SetPalette(b, p);
    // Three references existed, the creator's and one for each texture, so two remain.
    EXPECT_EQ(Palette_Release(p), 2); // the creator's reference
    Texture_Destroy(a);
    EXPECT_EQ(p->refCount, 1);
    EXPECT_NE(p->colours, nullptr);
    Texture_Destroy(b);
}

TEST_F(PaletteTest, SelectUploadsOnlyWhenChanged)
{
    PaletteRecord *p = Palette_Create(1);
    Palette_Select(p, 0);
    EXPECT_EQ(p->changed, 0);
    Palette_SetEntry(p, 1, 0xFF0000FFu);
    EXPECT_EQ(p->changed, 1);
    // After a device reset every palette is uploaded again.
    Palette_Select(p, 0);
    // The select just before cleared the flag, so the hooks must be what sets it again.
    System_RunDeviceResetHooks();
    EXPECT_EQ(p->changed, 1);
}

TEST_F(PaletteTest, ClutAlphaIsScaled)
{
    uint8_t clut[16 + 8] = {};
    const uint8_t entries[8] = {10, 20, 30, 0x40, 1, 2, 3, 0x80};
    memcpy(clut + 16, entries, 8);
    PaletteClut desc{clut, 4, 3, 2};
    PaletteRecord *p = Palette_CreateFromClut(&desc);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sizeClass, 0);
    // Source bytes are red, green, blue, alpha. Alpha is doubled and capped: 0x40 becomes 0x80,
    // and 0x80 becomes 0xFF rather than 0x100.
    EXPECT_EQ(p->colours[3], 0x800A141Eu);
    EXPECT_EQ(p->colours[4], 0xFF010203u);
    // Ten entries from 250 would reach index 259, past the last one, 255.
    PaletteClut bad{clut, 1, 250, 10};
    EXPECT_EQ(Palette_CreateFromClut(&bad), nullptr);
}

} // namespace
