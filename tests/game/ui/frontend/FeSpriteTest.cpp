// Front-end sprites from a sprite script and a texture archive, on the
// recording device.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tools/common/BigWriter.h"

#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

std::string Dds(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> px(w * h, 0xFFFFFFFFu);
    std::vector<uint8_t> f = DdsWriter_Write(21, w, h, px.data(), 1, 1);
    return std::string(f.begin(), f.end());
}

class FeSpriteTest : public TextureFixture {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TextureFixture::SetUp();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        ScriptHost_Open();
    }
    void TearDown() override
    {
        FeSprite_FreeAll();
        ScriptHost_Close();
        ScriptHost_FreeStrings();
        File_SetDataFolder(nullptr);
        TextureFixture::TearDown();
    }
    void Write(const std::string &script, const std::vector<BigWriterEntry> &textures)
    {
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/sprites.lua"), script.data(), script.size()));
        std::vector<uint8_t> big = BigWriter_Build(textures);
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/textures.big"), big.data(), big.size()));
    }
};

TEST_F(FeSpriteTest, ScriptKeysFillTheRecords)
{
    Write(R"(sprites = {
        Grid = { texture = "sheet", uv = { 8, 4, 24, 12 }, hotspot = { 2, 3 }, frames = { 8, 2, 4 },
                 colour = { 1, 0.5, 0, 1 }, xmirror = true, highlightspr = "GridHi" },
        Whole = { texture = "sheet" },
        Later = { texture = "late", uv = { 0, 0, 4, 4 }, loadondemand = true },
        NotASprite = 5,
    })",
          {{"sheet.dds", Dds(64, 32)}, {"late.dds", Dds(16, 16)}});
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    EXPECT_EQ(FeSprite_GetCount(), 3);
    EXPECT_EQ(FeSprite_GetCapacity(), 13); // three tables plus the spares
    EXPECT_FALSE(BigFile_IsOpen());

    FeSpriteRecord *g = FeSprite_Find("Grid");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->texture, nullptr);
    EXPECT_FLOAT_EQ(g->draw.uLeft, 8 / 64.0f);
    EXPECT_FLOAT_EQ(g->draw.uRight, 24 / 64.0f);
    EXPECT_FLOAT_EQ(g->draw.vTop, 4 / 32.0f);
    EXPECT_FLOAT_EQ(g->draw.vBottom, 12 / 32.0f);
    EXPECT_FLOAT_EQ(g->frameWidth, 16);
    EXPECT_FLOAT_EQ(g->frameHeight, 8);
    EXPECT_EQ(g->colour, 0xFFFF7F00u);
    EXPECT_EQ(g->frameCount, 8);
    EXPECT_EQ(g->secondFrame, 2);
    EXPECT_EQ(g->framesPerRow, 4);
    EXPECT_EQ(g->xMirror, 1);
    EXPECT_STREQ(g->highlightName, "GridHi");
    FeSprite_SetPosition(g, 100, 50);
    EXPECT_FLOAT_EQ(g->draw.xLeft, 98);
    EXPECT_FLOAT_EQ(g->draw.xRight, 114);
    EXPECT_FLOAT_EQ(g->draw.yTop, 47);
    EXPECT_FLOAT_EQ(g->draw.yBottom, 55);

    // Without "uv" the whole texture, sized as the texture.
    FeSpriteRecord *w = FeSprite_Find("Whole");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->texture, g->texture); // one texture for one name
    EXPECT_FLOAT_EQ(w->draw.uRight, 1);
    EXPECT_FLOAT_EQ(w->draw.vBottom, 1);
    EXPECT_FLOAT_EQ(w->frameWidth, 64);
    EXPECT_FLOAT_EQ(w->frameHeight, 32);

    // Names are case-sensitive.
    EXPECT_EQ(FeSprite_Find("grid"), nullptr);
    EXPECT_EQ(FeSprite_Find(nullptr), nullptr);
    EXPECT_EQ(FeSprite_Find("NotASprite"), nullptr);
}

TEST_F(FeSpriteTest, LoadOnDemandWaitsUntilAskedAndReleasesAgain)
{
    Write(R"(sprites = { Later = { uv = { 2, 2, 6, 10 }, texture = "late", loadondemand = true } })",
          {{"late.dds", Dds(16, 16)}});
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    FeSpriteRecord *r = FeSprite_Find("Later");
    ASSERT_NE(r, nullptr);
    // The key stood after "texture" in no particular order: still not loaded.
    EXPECT_EQ(r->texture, nullptr);
    // Unloaded, the uv rectangle gives the size.
    FeSprite_SetPosition(r, 10, 10);
    EXPECT_FLOAT_EQ(r->draw.xRight - r->draw.xLeft, 4);
    EXPECT_FLOAT_EQ(r->draw.yBottom - r->draw.yTop, 8);
    FeSprite_Draw(r); // nothing without a texture

    FeSprite_LoadTexture("Later");
    ASSERT_NE(r->texture, nullptr);
    EXPECT_FLOAT_EQ(r->draw.uLeft, 2 / 16.0f);
    EXPECT_FLOAT_EQ(r->draw.vBottom, 10 / 16.0f);
    EXPECT_FLOAT_EQ(r->frameWidth, 4);
    EXPECT_FALSE(BigFile_IsOpen());

    FeSprite_UnloadTexture("Later");
    EXPECT_EQ(r->texture, nullptr);
    EXPECT_EQ(Texture_Find("late"), nullptr);
    FeSprite_LoadTexture("Later"); // and loads again
    EXPECT_NE(r->texture, nullptr);
}

TEST_F(FeSpriteTest, TexturesAreSharedByTheirFirstFifteenCharacters)
{
    Write(R"(sprites = {
        A = { texture = "abcdefghijklmnoXX" },
        B = { texture = "abcdefghijklmnoYY" },
    })",
          {{"other.dds", Dds(4, 4)}});
    // Neither file is in the archive: no texture yet.
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    EXPECT_EQ(FeSprite_Find("A")->texture, nullptr);

    std::string image = Dds(8, 8);
    TextureRecord *shared = Texture_Load(image.data(), (uint32_t)image.size(), "abcdefghijklmno", 0, 0, 0);
    ASSERT_NE(shared, nullptr);
    FeSpriteRecord *a = FeSprite_Find("A"), *b = FeSprite_Find("B");
    EXPECT_TRUE(FeSprite_LoadSpriteTexture(a, a->textureName, false, nullptr));
    EXPECT_TRUE(FeSprite_LoadSpriteTexture(b, b->textureName, false, nullptr));
    EXPECT_EQ(a->texture, shared);
    EXPECT_EQ(b->texture, shared);
    // Releasing one keeps the texture the other still draws with.
    FeSprite_ReleaseTexture(a);
    EXPECT_EQ(Texture_Find("abcdefghijklmno"), shared);
    FeSprite_ReleaseTexture(b);
    EXPECT_EQ(Texture_Find("abcdefghijklmno"), nullptr);
}

TEST_F(FeSpriteTest, AddTakesSpareRecordsUntilFull)
{
    Write(R"(sprites = { One = { texture = "t" } })", {{"t.dds", Dds(4, 4)}});
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    for (int i = 0; i < FESPRITE_SPARE; ++i) {
        FeSpriteRecord *r = FeSprite_Add(("BG" + std::to_string(i)).c_str());
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(r->uvGiven, 0);
        EXPECT_EQ(r->texture, nullptr);
    }
    EXPECT_EQ(FeSprite_Add("BGmore"), nullptr);
    EXPECT_NE(FeSprite_Find("BG9"), nullptr);
}

TEST_F(FeSpriteTest, MissingScriptOrArchiveLeavesNoSprites)
{
    EXPECT_NE(FeSprite_LoadAll(), 0);
    EXPECT_EQ(FeSprite_Find("One"), nullptr);
    EXPECT_EQ(FeSprite_Add("X"), nullptr);
    std::string script = R"(sprites = { One = { texture = "t" } } MARK = 1)";
    ASSERT_TRUE(TestWriteFile(dir.File("frontend/sprites.lua"), script.data(), script.size()));
    EXPECT_NE(FeSprite_LoadAll(), 0);
    EXPECT_EQ(FeSprite_Find("One"), nullptr);
    float mark = 0;
    EXPECT_TRUE(ScriptHost_GetNumber("MARK", 1, &mark)); // the script still ran
}

TEST_F(FeSpriteTest, ScriptNumbersOutsideTheirFieldsAreClamped)
{
    Write(R"(sprites = {
        S = { texture = "t", frames = { 70000, -3, 0 }, colour = { 2, -1, 0.5, 7 } },
        Z = { texture = "none", uv = { 0, 0, 4, 4 } },
    })",
          {{"t.dds", Dds(8, 8)}});
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    FeSpriteRecord *s = FeSprite_Find("S");
    EXPECT_EQ(s->frameCount, 65535);
    EXPECT_EQ(s->secondFrame, 0);
    EXPECT_EQ(s->framesPerRow, 1); // never a zero divisor
    EXPECT_EQ(s->colour, 0xFFFF007Fu);
    FeSprite_DrawFrame(s, 3);
    FeSprite_DrawFrame(FeSprite_Find("Z"), 3); // no texture: nothing
}

TEST_F(FeSpriteTest, DrawingAFrameLeavesTheRecordAsItWas)
{
    Write(R"(sprites = { M = { texture = "t", uv = { 0, 0, 8, 8 }, frames = { 8, 1, 4 }, xmirror = true, ymirror = true } })",
          {{"t.dds", Dds(32, 16)}});
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    ASSERT_EQ(Blitter2D_Init(nullptr), 0);
    FeSpriteRecord *m = FeSprite_Find("M");
    FeSprite_SetPosition(m, 20, 30);
    Blitter2DSprite before = m->draw;
    for (int n : {0, 5, -1}) {
        FeSprite_DrawFrame(m, n);
        EXPECT_EQ(std::memcmp(&before, &m->draw, sizeof before), 0) << n;
    }
}

// The record helpers the gadgets use: a texture rectangle moves the base
// corner and resizes the frame, plain coordinates leave both, colours are
// packed as ARGB with out-of-range parts clamped, and a record without a
// texture answers size 0.
TEST_F(FeSpriteTest, TextureRectColourAndSizeHelpers)
{
    Write(R"(sprites = { S = { texture = "t", uv = { 0, 0, 8, 8 } }, Later = { texture = "t", loadondemand = true } })",
          {{"t.dds", Dds(64, 32)}});
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    FeSpriteRecord *s = FeSprite_Find("S");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(FeSprite_GetTextureWidth(s), 64);
    EXPECT_FLOAT_EQ(FeSprite_GetTextureHeight(s), 32);
    FeSprite_SetPosition(s, 10, 20);

    FeSprite_SetTextureRect(s, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_FLOAT_EQ(s->baseU, 0.25f);
    EXPECT_FLOAT_EQ(s->baseV, 0.5f);
    EXPECT_FLOAT_EQ(s->frameWidth, 32);
    EXPECT_FLOAT_EQ(s->frameHeight, 16);
    EXPECT_FLOAT_EQ(s->draw.xRight - s->draw.xLeft, 32);
    EXPECT_FLOAT_EQ(s->draw.yBottom - s->draw.yTop, 16);

    FeSprite_SetTextureCoords(s, 0.0f, 0.0f, 0.125f, 0.25f);
    EXPECT_FLOAT_EQ(s->draw.uRight, 0.125f);
    EXPECT_FLOAT_EQ(s->draw.vBottom, 0.25f);
    EXPECT_FLOAT_EQ(s->baseU, 0.25f); // base and size untouched
    EXPECT_FLOAT_EQ(s->frameWidth, 32);

    const uint32_t own = s->colour;
    FeSprite_SetColour(s, 255, 128, 0, 64);
    EXPECT_EQ(s->draw.colour, 0x40FF8000u);
    EXPECT_EQ(s->colour, own);
    FeSprite_SetDefaultColour(s, 300, -5, 16, 255);
    EXPECT_EQ(s->colour, 0xFFFF0010u);
    EXPECT_EQ(s->draw.colour, 0x40FF8000u);

    FeSpriteRecord *later = FeSprite_Find("Later");
    ASSERT_NE(later, nullptr);
    EXPECT_FLOAT_EQ(FeSprite_GetTextureWidth(later), 0);
    EXPECT_FLOAT_EQ(FeSprite_GetTextureHeight(nullptr), 0);
    FeSprite_SetTextureRect(nullptr, 0, 0, 1, 1); // null records are ignored
    FeSprite_SetColour(nullptr, 1, 2, 3, 4);
}

} // namespace

namespace {
std::string g_messages;
void KeepMessage(const char *text) { g_messages += text; }
} // namespace

// A sprite script that never ends, by an endless loop or by a pattern match
// that backtracks for ever, is stopped and reported with the file and the
// line; the sprites it declared before that are still built.
TEST_F(FeSpriteTest, ScriptThatNeverEndsIsStoppedAndReported)
{
    const struct {
        const char *what;
        const char *stopper; // the script's line 2
        const char *error;
    } cases[] = {
        {"endless loop", "while true do end", "instruction budget exceeded"},
        {"backtracking pattern", "x = string.rep('a', 60):find('a*a*a*a*a*a*a*b')", "pattern match refused"},
        {"backtracking pattern, as a method", "for w in string.rep('a', 40):gmatch('.-.-.-.-.-.-b') do end",
         "pattern match refused"},
    };
    ScriptHost_SetMessageSink(KeepMessage);
    ScriptHost_SetInstructionBudget(2000000);
    for (const auto &c : cases) {
        g_messages.clear();
        Write(std::string("sprites = { Early = { texture = \"t\" } }\n") + c.stopper + "\nsprites = nil\n",
              {{"t.dds", Dds(8, 8)}});
        alarm(60); // a regression ends the test program instead of hanging it
        EXPECT_EQ(FeSprite_LoadAll(), 0) << c.what;
        alarm(0);
        EXPECT_NE(FeSprite_Find("Early"), nullptr) << c.what;
        EXPECT_NE(g_messages.find(":2: "), std::string::npos) << c.what << ": " << g_messages;
        EXPECT_NE(g_messages.find(c.error), std::string::npos) << c.what << ": " << g_messages;
        EXPECT_NE(g_messages.find("frontend\\sprites.lua"), std::string::npos) << c.what << ": " << g_messages;
        FeSprite_FreeAll();
    }
    ScriptHost_SetInstructionBudget(SCRIPTHOST_INSTRUCTION_BUDGET);
    ScriptHost_SetMessageSink(nullptr);
}

// The loader reads what the script left with raw lookups: a metatable of the
// script's whose lookups never end (and would run outside the protected
// call, where an error ends the program) is never run.
TEST_F(FeSpriteTest, ScriptMetatablesAreNotRunByTheLoader)
{
    Write(R"(local spin = { __index = function() while true do end end }
        sprites = { Early = setmetatable({ texture = "t" }, spin) }
        setmetatable(sprites, spin)
        setmetatable(_G, spin))",
          {{"t.dds", Dds(8, 8)}});
    ScriptHost_SetInstructionBudget(2000000);
    alarm(60); // a regression ends the test program instead of hanging it
    EXPECT_EQ(FeSprite_LoadAll(), 0);
    alarm(0);
    ScriptHost_SetInstructionBudget(SCRIPTHOST_INSTRUCTION_BUDGET);
    FeSpriteRecord *early = FeSprite_Find("Early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->loadOnDemand, 0);
    EXPECT_NE(early->texture, nullptr);
    float missing = 0;
    EXPECT_FALSE(ScriptHost_GetNumber("nothing.here", 1, &missing));
    EXPECT_EQ(ScriptHost_GetGlobalString("nothing"), nullptr);
}
