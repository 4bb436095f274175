// Two Men in their teams' kits drawn on the OpenGL device, headless: the
// recoloured palette entries reach the screen through the palette refresh,
// so a home man's shorts and socks show his club's colours and an away
// man's his. The frame is kept as "test-output/KitMen.bmp" in the build
// tree for a person to look at.
#include "game/characters/Kit.h"
#include "tests/game/characters/CharacterGlFixture.h"
#include "tools/character/KitWriter.h"

namespace {

constexpr int kHome = 11, kAway = 22;

class KitGl : public CharacterGlFixture {
protected:
    void SetUp() override
    {
        Write("players/body/body44.b64", KitWriter_BodyArchive());
        // Flat patterns: every pixel is palette entry 0, the first club colour.
        std::vector<BigWriterEntry> kits = KitWriter_KitArchive(2, 2);
        const std::vector<uint8_t> flat = CharWriter_FlatPicture(16, 16, KITWRITER_SHADES[0]);
        for (BigWriterEntry &e : kits) e.data.assign(flat.begin(), flat.end());
        Write("kits/kits.big", kits);
        KitWriterRecord home, away;
        home.teamId = kHome;
        home.strips[0].shorts[0] = 2; // red
        home.strips[0].socks[0] = 3;  // green
        away.teamId = kAway;
        away.strips[0].shorts[0] = 0; // blue
        away.strips[0].socks[0] = 24; // yellow
        const std::vector<uint8_t> table = KitWriter_Table({home, away});
        ASSERT_TRUE(TestWriteFile(data.File("worlddat/KITS.DAT"), table.data(), table.size()));
        StartGl(200, 160);
        Kit_Init();
        OpenBodies();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.homeTeamId = kHome;
        p.awayTeamId = kAway;
        p.homeStrip = p.awayStrip = 0;
        Man_Load(&p);
        Look({0, 0.7f, -3, 1}, {0, 0, 1, 0});
    }
    void TearDown() override
    {
        Man_UnLoad();
        Kit_Shutdown();
        StopGl();
    }
    static int Red(uint32_t c) { return (int)(c >> 16 & 0xff); }
    static int Green(uint32_t c) { return (int)(c >> 8 & 0xff); }
    static int Blue(uint32_t c) { return (int)(c & 0xff); }
};

TEST_F(KitGl, MenShowTheirClubsColoursOnShortsAndSocks)
{
    Man *men[2] = {};
    for (int side = 0; side < 2; ++side) {
        ManDesc d;
        Man_InitDesc(&d);
        d.kind = side * 2;
        d.height = 1.85f;
        ManAppearance look{};
        look.homeBoots = look.awayBoots = 10;
        men[side] = Man_Create(&d, &look);
        ASSERT_NE(men[side], nullptr);
        PlaceBindPose(men[side], side ? 0.5f : -0.5f);
    }
    BeginFrame(0xFF808080u);
    for (Man *m : men) Smodel_Draw((SmodelRecord *)m->bodies[0], 1);
    EndFrame("KitMen.bmp");

    // Thigh and calf heights of the bind pose (hips near 1 m), in front.
    const float thigh[3] = {0.1f, 0.75f, -0.15f}, calf[3] = {0.1f, 0.35f, -0.15f};
    for (int side = 0; side < 2; ++side) {
        const float x = side ? 0.5f : -0.5f;
        const uint32_t shorts = PixelAt(x + thigh[0], thigh[1], thigh[2]);
        const uint32_t socks = PixelAt(x + calf[0], calf[1], calf[2]);
        if (side == 0) {
            EXPECT_GT(Red(shorts), Green(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Red(shorts), Blue(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Green(socks), Red(socks) + 40) << std::hex << socks;
            EXPECT_GT(Green(socks), Blue(socks) + 40) << std::hex << socks;
        } else {
            EXPECT_GT(Blue(shorts), Red(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Blue(shorts), Green(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Red(socks), Blue(socks) + 40) << std::hex << socks;
            EXPECT_GT(Green(socks), Blue(socks) + 40) << std::hex << socks;
        }
    }
    for (Man *m : men) Man_Destroy(m);
}

} // namespace
