// A custom-boot match on the build's default data, drawn through the match
// camera on the OpenGL device, headless: the 22 footballers are built from
// the default bodies, heads and kits (keepers in keeper kits) and every
// shirt back carries its man's name and number. The men are then lined up
// in front of the match camera, the referee shown among them as a cutscene
// shows him, and the men's pass drawn again: the picture holds both teams'
// shirt colours on their men, skin, shadows darker than the grass and the
// referee's dress. The match's own frame and the line-up are kept under
// "test-output/" in the build tree for a person to look at.
#include <gtest/gtest.h>

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/TextTexture.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchEntities.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/View.h"
#include "game/world/screen/Transition.h"
#include "game/common/DeviceAccess.h"
#include "platform/gpu/GpuDevice.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The match opens uncovering from black; the picture is looked at in the
// first frame after the cover has lifted, while the men are still about
// their kick-off places (play starts as soon as the kick-off is staged).
constexpr int kLastFrame = 40;

struct Rgb {
    int r, g, b;
};
Rgb Split(uint32_t c) { return Rgb{(int)(c >> 16 & 0xFF), (int)(c >> 8 & 0xFF), (int)(c & 0xFF)}; }
int Luma(uint32_t c)
{
    const Rgb p = Split(c);
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// A lit pixel of a colour: the colour scaled by light between a third and
// one and a half, each channel within a tolerance.
bool LitAs(uint32_t pixel, uint32_t colour)
{
    const Rgb p = Split(pixel), c = Split(colour);
    for (int k = 3; k <= 15; ++k) {
        const float s = (float)k / 10.0f;
        if (std::abs(p.r - std::min(255, (int)(c.r * s))) <= 28 && std::abs(p.g - std::min(255, (int)(c.g * s))) <= 28 &&
            std::abs(p.b - std::min(255, (int)(c.b * s))) <= 28)
            return true;
    }
    return false;
}

// Skin: warm, red above green above blue, neither black nor white.
bool SkinLike(uint32_t pixel)
{
    const Rgb p = Split(pixel);
    return p.r > p.g && p.g > p.b && p.r - p.b > 25 && p.r > 50 && p.b < 220;
}

bool Greenish(uint32_t pixel)
{
    const Rgb p = Split(pixel);
    return p.g > p.r + 15 && p.g > p.b + 15;
}

struct Screen {
    bool on = false;
    float x = 0, y = 0;
};

Screen Project(CameraRecord *camera, float x, float y, float z)
{
    Vector4 p{x, y, z, 1}, out{};
    Camera_ProjectToScreen(camera, &out, &p);
    Screen s;
    s.x = out.x * (float)GlFixture_Width() / 640.0f;
    s.y = out.y * (float)GlFixture_Height() / 480.0f;
    s.on = out.z > 0 && s.x >= 0 && s.y >= 0 && s.x < (float)GlFixture_Width() && s.y < (float)GlFixture_Height();
    return s;
}

// Pixels of a box around a screen point that pass a test.
template <typename Test> int Count(const std::vector<uint32_t> &frame, Screen at, int halfW, int halfH, Test test)
{
    int n = 0;
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    for (int y = (int)at.y - halfH; y <= (int)at.y + halfH; ++y)
        for (int x = (int)at.x - halfW; x <= (int)at.x + halfW; ++x)
            if (x >= 0 && y >= 0 && x < w && y < h && test(frame[(size_t)y * w + x] & 0xFFFFFFu)) ++n;
    return n;
}

// Pixels of level 0 of a 256 x 256 texture.
std::vector<uint32_t> Level0(TextureRecord *t)
{
    std::vector<uint32_t> out;
    TextTextureLevel l;
    if (!t || TextTexture_LockLevel(t, 0, 0, &l) != 0) return out;
    for (uint32_t y = 0; y < l.height; ++y)
        for (uint32_t x = 0; x < l.width; ++x) out.push_back(l.pixels[y * l.pitch + x]);
    TextTexture_UnlockLevel(&l);
    return out;
}

struct Seen {
    int frames = 0;
    int men = 0, keepersInKeeperKits = 0, builtBodies = 0;
    int lettered = 0, lettering[22][2] = {};
    uint32_t shirts[2] = {}, stripes[2] = {};
    int visible[2] = {}, shirtPixels[2] = {}, skinPixels = 0;
    int shadowsDarker = 0, shadowsTested = 0;
    int refereePixels = -1, refereeBeside = -1;
    bool saved = false, savedLineUp = false;
};

} // namespace

TEST(DefaultCharacterMatchGlTest, TheMenWearTheirKitsNamesSkinAndShadowsAndTheRefereeAppears)
{
    Seen seen;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kLastFrame;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int /*frame*/, int after) {
        if (!after || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING || Transition_GetState() != TRANSITION_IDLE ||
            seen.frames > 0)
            return;
        seen.frames++;
        seen.saved = GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/DefaultCharacterMatch.bmp"));
        CameraRecord *camera = View_GetCamera();
        ASSERT_NE(camera, nullptr);
        // Each side's shirt colours as its outfield kit's front wears them.
        for (int team = 0; team < 2; ++team) {
            Kit *kit = Man_GetKit(FootballerModels_Get(ManRef{team, 5}));
            PaletteRecord *palette = kit && kit->parts[6] ? Texture_GetPalette(kit->parts[6]) : nullptr;
            if (palette)
                seen.shirts[team] = Palette_GetColours(palette)[0] & 0xFFFFFFu,
                seen.stripes[team] = Palette_GetColours(palette)[1] & 0xFFFFFFu;
        }

        // A reference shirt back: the kit's plain back copied the way a man's is.
        DeviceAccess_Begin();
        TextureRecord *plain = Texture_Create("PLAINBACK", 256, 256, GPU_FMT_A8R8G8B8, 1, 0);
        DeviceAccess_End();
        for (int team = 0; team < 2; ++team)
            for (int slot = 0; slot < 11; ++slot) {
                Man *man = FootballerModels_Get(ManRef{team, slot});
                if (!man) continue;
                seen.men++;
                seen.builtBodies += man->bodies[0] && man->bodies[1] && man->bodies[2];
                const int keeper = man->kind == 1 || man->kind == 3;
                if (keeper && man->bodyType <= 2 && man->kit == man->kind) seen.keepersInKeeperKits++;
                // His own shirt back differs from the plain back where the
                // name and the number are lettered.
                Kit *kit = Man_GetKit(man);
                int *count = seen.lettering[team * 11 + slot];
                if (plain && kit && man->shirtBack && Kit_Downsample(plain, 0, Kit_GetShirtBackTexture(kit), 0) == 0) {
                    const std::vector<uint32_t> own = Level0((TextureRecord *)man->shirtBack), base = Level0(plain);
                    if (own.size() == 256u * 256u && base.size() == own.size()) {
                        const int bands[2][2] = {{(int)man->shirtText.nameY, (int)man->shirtText.nameY + 22},
                                                 {(int)man->shirtText.numberY, (int)man->shirtText.numberY + 36}};
                        for (int b = 0; b < 2; ++b)
                            for (int y = std::max(0, bands[b][0]); y < std::min(256, bands[b][1]); ++y)
                                for (int x = 0; x < 256; ++x)
                                    count[b] += (own[(size_t)y * 256 + x] & 0xFFFFFFu) != (base[(size_t)y * 256 + x] & 0xFFFFFFu);
                    }
                }
                seen.lettered += count[0] > 20 && count[1] > 20;
            }
        if (plain) Texture_Destroy(plain);

        // The line-up: each side in a row across the picture's middle, the
        // referee shown between them as a cutscene shows him, and the men's
        // pass drawn again over the match's frame.
        constexpr float kRows[2] = {2.0f, -8.0f}, kGap = 2.6f, kRefereeX = -3.0f;
        for (int team = 0; team < 2; ++team)
            for (int slot = 0; slot < 11; ++slot)
                if (Man *man = FootballerModels_Get(ManRef{team, slot})) {
                    Man_SetPosition(man, kRows[team], 0, ((float)slot - 5.0f) * kGap);
                    Man_SetVisible(man, 1);
                }
        // The match's frame under the line-up, with the match's own men
        // where play has put them.
        const std::vector<uint32_t> before = GlFixture_ReadBackBuffer();
        Man *referee = NonPlayer_GetMan(0);
        ASSERT_NE(referee, nullptr);
        Man_SetPosition(referee, kRefereeX, 0, 0);
        Man_SetVisible(referee, 1);
        Graphics_BeginScene();
        Camera_Select(camera);
        Man_RenderAll();
        Graphics_EndScene();
        const std::vector<uint32_t> picture = GlFixture_ReadBackBuffer();
        seen.savedLineUp = GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/DefaultCharacterMatchLineUp.bmp"));

        for (int team = 0; team < 2; ++team)
            for (int slot = 0; slot < 11; ++slot) {
                const float x = kRows[team], z = ((float)slot - 5.0f) * kGap;
                const Screen feet = Project(camera, x, 0, z), head = Project(camera, x, 1.8f, z);
                if (!feet.on || !head.on || std::fabs(feet.y - head.y) < 12) continue; // too small to tell colours apart
                seen.visible[team]++;
                const int half = std::max(2, (int)(std::fabs(feet.y - head.y) / 8));
                // Counted on him, less the same count on the grass between him
                // and his neighbour, so a shirt the colour of the pitch proves nothing.
                auto shirt = [&](uint32_t p) { return LitAs(p, seen.shirts[team]) || LitAs(p, seen.stripes[team]); };
                seen.shirtPixels[team] += Count(picture, Project(camera, x, 1.25f, z), half, half, shirt) -
                                          Count(picture, Project(camera, x, 1.25f, z + kGap / 2), half, half, shirt);
                seen.skinPixels += Count(picture, Project(camera, x, 1.62f, z), half, half, SkinLike) -
                                   Count(picture, Project(camera, x, 1.62f, z + kGap / 2), half, half, SkinLike);
                // His shadow lies on the ground round his feet, which way
                // depending on the light: some points of rings there are
                // darker than the grass nearer the camera (his own body,
                // much darker, does not count). A man whose feet the
                // match's frame already covers with something other than
                // grass (one of its own men, a pitch line) cannot be judged.
                const Screen grassAt = Project(camera, x + 1.2f, 0, z);
                if (!grassAt.on) continue;
                const uint32_t grass = picture[(size_t)grassAt.y * GlFixture_Width() + (size_t)grassAt.x] & 0xFFFFFFu;
                if (!Greenish(grass)) continue;
                int darker = 0;
                bool covered = false;
                for (const float radius : {0.3f, 0.6f, 1.0f})
                    for (int k = 0; k < 12; ++k) {
                        const float a = 6.2831853f * (float)k / 12.0f;
                        const Screen near = Project(camera, x + radius * std::cos(a), 0, z + radius * std::sin(a));
                        if (!near.on) continue;
                        const size_t at = (size_t)near.y * GlFixture_Width() + (size_t)near.x;
                        const uint32_t p = picture[at] & 0xFFFFFFu;
                        covered |= at < before.size() && !Greenish(before[at] & 0xFFFFFFu);
                        darker += Greenish(p) && Luma(p) + 3 <= Luma(grass);
                    }
                if (covered) continue;
                seen.shadowsTested++;
                seen.shadowsDarker += darker >= 2;
            }
        const Screen feet = Project(camera, kRefereeX, 0, 0), head = Project(camera, kRefereeX, 1.8f, 0);
        if (!feet.on || !head.on) return;
        const int half = std::max(2, (int)(std::fabs(feet.y - head.y) / 8));
        const bool bright = NonPlayer_GetBlackKit() != 0;
        auto dressed = [&](uint32_t p) { return bright ? Luma(p) > 150 && !Greenish(p) : Luma(p) < 45; };
        seen.refereePixels = Count(picture, Project(camera, kRefereeX, 1.25f, 0), half, half, dressed);
        seen.refereeBeside = Count(picture, Project(camera, kRefereeX, 1.25f, kGap / 2), half, half, dressed);
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_EQ(seen.frames, 1);
    EXPECT_TRUE(seen.saved);
    EXPECT_TRUE(seen.savedLineUp);

    // Two clubs of distinct shirts, 22 men on three bodies each, keepers in keeper kits.
    EXPECT_NE(seen.shirts[0], seen.shirts[1]);
    EXPECT_EQ(seen.men, 22);
    EXPECT_EQ(seen.builtBodies, 22);
    EXPECT_EQ(seen.keepersInKeeperKits, 2);
    EXPECT_EQ(seen.lettered, 22) << "every shirt back carries its man's name and number";
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(seen.lettering[i][0] > 20 && seen.lettering[i][1] > 20)
            << "man " << i << ": name " << seen.lettering[i][0] << ", number " << seen.lettering[i][1];

    // The line-up: both shirts on their own men, skin, shadows, the referee.
    for (int team = 0; team < 2; ++team) {
        EXPECT_GT(seen.visible[team], 5) << "the match camera shows team " << team << "'s row";
        EXPECT_GT(seen.shirtPixels[team], 4 * seen.visible[team]) << "team " << team << " shirt " << std::hex << seen.shirts[team];
    }
    EXPECT_GT(seen.skinPixels, 0);
    ASSERT_GT(seen.shadowsTested, 0);
    EXPECT_GE(seen.shadowsDarker * 2, seen.shadowsTested) << "shadows darker than the grass beside most men";
    EXPECT_GE(seen.shadowsTested, 11) << "most men on clear grass";
    ASSERT_GE(seen.refereePixels, 0) << "the referee stands in view";
    EXPECT_GT(seen.refereePixels, seen.refereeBeside + 3) << "the referee in his dress";
}
