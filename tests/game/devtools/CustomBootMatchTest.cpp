// A custom-boot match over the build's default data set: the match
// information names the two clubs the custom boot chose, so the kit queries
// answer those clubs' records, and when one of them plays in black the
// officials are dressed in their bright dress.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/graphics/Texture.h"
#include "game/characters/Kit.h"
#include "game/characters/NonPlayer.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/shell/MatchFlow.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"

namespace {

constexpr int32_t kBlack = 7;
// Non-player archive entries of the first dress texture: the usual dress and
// the one worn when a team plays in black.
constexpr int kDressEntry = 65, kBrightDressEntry = 74;

std::vector<uint8_t> ReadBuilt(const std::string &path)
{
    std::ifstream in(MatchRun_BuiltData() + "/" + path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Sets shirt colour 1 of the first strip of the club's KITS.DAT record;
// false when the table holds no record of the club.
bool SetFirstShirtColour(std::vector<uint8_t> &table, int32_t club, int32_t colour)
{
    for (size_t at = 0; at + KIT_RECORD_BYTES <= table.size(); at += KIT_RECORD_BYTES) {
        if ((int32_t)LittleEndian_U32(table.data() + at) != club) continue;
        // Team id, then the first strip: shirt design, shirt colours 1..3, ...
        LittleEndian_Put32(table.data() + at + 8, (uint32_t)colour);
        return true;
    }
    return false;
}

std::string DressName(std::vector<uint8_t> &archive, int entry)
{
    const char *name = BigFile_MemGetName(archive.data(), (uint32_t)archive.size(), entry);
    return name ? std::string(name, strnlen(name, BIGFILE_NAME_SIZE)) : "";
}

struct Seen {
    int running = 0;
    int32_t home = -2, away = -2, expectedHome = -1, expectedAway = -1;
    bool stripsAreTheClubs = false;
    uint32_t shirts[2] = {};
    uint32_t expectedShirts[2] = {};
    int wearsBlack = -1, blackKit = -1;
    std::string dress;
};

// Plays into the match with the away club's first shirt in black or not
// (the home club's never).
Seen PlayWithAwayShirt(bool awayInBlack)
{
    Seen seen;
    // On the OpenGL device: the dress textures are real pictures there.
    GlMatchRunOptions options;
    options.maxFrames = 12;
    std::string error;
    GlMatchRun_Play(options, [&](int frame, int after) {
        if (frame == 0 && !after) {
            // The custom boot has chosen its clubs; the men are not built yet.
            seen.expectedHome = WorldDb_GetEditionClub();
            seen.expectedAway = WorldDb_GetEditionClubAt(13);
            std::vector<uint8_t> table = ReadBuilt("worlddat/KITS.DAT");
            const KitRecord *home = Kit_GetRecord(seen.expectedHome);
            if (home && home->strips[0].shirt[0] == kBlack) SetFirstShirtColour(table, seen.expectedHome, 1);
            const KitRecord *away = Kit_GetRecord(seen.expectedAway);
            const int32_t awayShirt = awayInBlack ? kBlack : away && away->strips[0].shirt[0] != kBlack
                                                                 ? away->strips[0].shirt[0]
                                                                 : 1;
            if (!SetFirstShirtColour(table, seen.expectedAway, awayShirt)) return;
            Kit_LoadTable(table.data(), (uint32_t)table.size());
            return;
        }
        if (!after || seen.running || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        seen.running = 1;
        seen.home = MatchInfo_GetHomeClub();
        seen.away = MatchInfo_GetAwayClub();
        const KitRecord *home = Kit_GetRecord(seen.expectedHome), *away = Kit_GetRecord(seen.expectedAway);
        // Without a chosen kit each side wears its first strip.
        seen.stripsAreTheClubs = home && away && Kit_GetTeamAColours() == &home->strips[0] &&
                                 Kit_GetTeamBColours() == &away->strips[0];
        Kit_GetTeamShirtColours(&seen.shirts[0], &seen.shirts[1]);
        if (home && away) {
            seen.expectedShirts[0] = WorldDb_GetKitColour(home->strips[0].shirt[0]);
            seen.expectedShirts[1] = WorldDb_GetKitColour(away->strips[0].shirt[0]);
        }
        seen.wearsBlack = Kit_TeamWearsBlack();
        seen.blackKit = NonPlayer_GetBlackKit();
        char name[TEXTURE_NAME_LENGTH + 1] = {};
        if (TextureRecord *dress = NonPlayer_GetDressTexture(0)) Texture_GetName(dress, name);
        seen.dress = name;
    }, &error);
    EXPECT_EQ(error, "");
    return seen;
}

// One match per test: each runs in a process of its own.
class CustomBootMatchTest : public ::testing::TestWithParam<bool> {};

TEST_P(CustomBootMatchTest, KitQueriesAnswerTheChosenClubsAndBlackBringsTheBrightDress)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the build's default data set is missing";
    std::vector<uint8_t> archive = ReadBuilt("environ/nonplay.big");
    const std::string usual = DressName(archive, kDressEntry), bright = DressName(archive, kBrightDressEntry);
    ASSERT_FALSE(usual.empty());
    ASSERT_NE(usual, bright);

    const bool awayInBlack = GetParam();
    const int blackKit = awayInBlack ? 1 : 0;
    const Seen seen = PlayWithAwayShirt(awayInBlack);
    ASSERT_EQ(seen.running, 1);
    ASSERT_NE(seen.expectedHome, -1);
    ASSERT_NE(seen.expectedAway, -1);
    EXPECT_EQ(seen.home, seen.expectedHome);
    EXPECT_EQ(seen.away, seen.expectedAway);
    EXPECT_TRUE(seen.stripsAreTheClubs);
    EXPECT_EQ(seen.shirts[0], seen.expectedShirts[0]);
    EXPECT_EQ(seen.shirts[1], seen.expectedShirts[1]);
    EXPECT_NE(seen.shirts[0], 0u);
    EXPECT_EQ(seen.wearsBlack, blackKit);
    EXPECT_EQ(seen.blackKit, blackKit);
    EXPECT_EQ(seen.dress, awayInBlack ? bright : usual);
}

INSTANTIATE_TEST_SUITE_P(AwayShirt, CustomBootMatchTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("AwayClubInBlack") : std::string("NeitherClubInBlack");
                         });

} // namespace
