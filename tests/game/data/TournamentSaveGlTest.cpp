// The tournament record in the game program: the custom-boot friendly runs
// on a real single-match record; after the final whistle the menu driver's
// result step has recorded the fixture, and the record saves into the run's
// documents folder and reads back byte for byte; damaged copies and a folder of
// another version are refused with a reason, and the live record stays as
// it was.
#include "Core/file/LittleEndian.h"
#include "game/common/VersionInfo.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "Core/system/CRand.h"
#include "game/match/TeamStats.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/menu/Menu.h"
#include "tests/support/GlMatchRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

SaveSlot Slot(int kind, int number, const SaveBuffer &buffer)
{
    SaveSlot s;
    SaveGame_ResetSlot(&s);
    s.saveKind = kind;
    s.slotNumber = number;
    s.device = SAVEGAME_DEVICE_HARD_DISK;
    s.folderKind = SAVEFOLDER_MAIN;
    std::strcpy(s.folderName, "Main Game Save");
    s.buffer = buffer;
    return s;
}

std::string FindFile(const std::string &root, const std::string &name)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->path().filename() == name) return it->path().string();
    return "";
}

std::string Bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Reads slot 1 into the live record's own buffer, as a load does; the
// result, the reason kept and what the log said.
struct ReadBack {
    int result;
    int reason;
    std::string log;
};

ReadBack ReadIntoLive()
{
    SaveSlot r = Slot(SAVEKIND_TOURNAMENTS, 1, *GameData::GetTournamentSave());
    testing::internal::CaptureStderr();
    const int result = SaveGame_Read(&r, 0, nullptr);
    ReadBack out{result, 0, testing::internal::GetCapturedStderr()};
    SaveSlot last;
    SaveGame_GetLastSlot(&last);
    out.reason = last.reason;
    return out;
}

// In the match: a friendly of one single-match round with the custom
// boot's clubs, and the match plays the record's own fixture.
void CheckTheRecordInTheMatch(bool *checked, int32_t *home, int32_t *away)
{
    *checked = true;
    EXPECT_EQ(Competition_GetKind(), COMPETITION_SINGLE_MATCH);
    EXPECT_EQ(Competition_GetTeamCount(), 2);
    EXPECT_EQ(Competition_GetUserTeamCount(), 2);
    ASSERT_EQ(Competition_CountRounds(), 1);
    const uint8_t *round = Competition_GetRound(0);
    EXPECT_EQ(round[ROUND_BYTE_KIND], ROUND_SINGLE_MATCH);
    ASSERT_EQ(Competition_CountFixtures(round), 1);
    const uint8_t *fixture = Competition_GetRoundFixture(round, 0);
    EXPECT_EQ(MatchInfo_GetRememberedFixture(), fixture);
    EXPECT_EQ(Competition_GetFixtureHome(fixture), MatchInfo_GetHomeClub());
    EXPECT_EQ(Competition_GetFixtureAway(fixture), MatchInfo_GetAwayClub());
    EXPECT_EQ((int8_t)fixture[FIXTURE_HOME_GOALS], -1) << "not played yet";
    *home = Competition_GetFixtureHome(fixture);
    *away = Competition_GetFixtureAway(fixture);
}

// After the match: the menu driver's result step has recorded the fixture;
// the record then saves, reads back whole, and damaged copies are refused.
void CheckTheRecordAfterTheMatch(bool *checked, int32_t home, int32_t away)
{
    *checked = true;
    const uint8_t *round = Competition_GetRound(0);
    ASSERT_NE(round, nullptr);
    const uint8_t *fixture = Competition_GetRoundFixture(round, 0);
    ASSERT_NE(fixture, nullptr);
    const int hg = (int8_t)fixture[FIXTURE_HOME_GOALS], ag = (int8_t)fixture[FIXTURE_AWAY_GOALS];
    EXPECT_GE(hg, 0);
    EXPECT_GE(ag, 0);
    EXPECT_EQ(Competition_GetGoalsFor(home), hg);
    EXPECT_EQ(Competition_GetGoalsFor(away), ag);
    EXPECT_EQ(Competition_GetWon(home) + Competition_GetDrawn(home) + Competition_GetLost(home), 1);
    EXPECT_EQ(Competition_GetWon(away) + Competition_GetDrawn(away) + Competition_GetLost(away), 1);
    // Every starter of both line-ups has his appearance.
    for (int side = 0; side < 2; side++)
        for (int slot = 0; slot < 11; slot++) {
            const int32_t id = LittleEndian_S16(fixture + FIXTURE_LINEUPS + 32 * side + 2 * slot);
            EXPECT_EQ(Competition_GetAppearances(id), 1) << side << " " << slot;
        }

    // Saved into the run's documents folder, it reads back the same.
    SaveFolderRequest folder{};
    folder.folderKind = SAVEFOLDER_MAIN;
    folder.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(folder.name, "Main Game Save");
    SaveInfoRecord info;
    SaveGame_CreateFolder(&folder, nullptr, &info);
    std::vector<uint8_t> live(TOURNAMENT_BYTES);
    Competition_CopyRecordOut(live.data());
    SaveSlot w = Slot(SAVEKIND_TOURNAMENTS, 1, *GameData::GetTournamentSave());
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    const std::string path = FindFile(GlMatchRun_DocumentsFolder(), "Tournaments1.dat");
    ASSERT_FALSE(path.empty());
    SaveBuffer in;
    ASSERT_EQ(SaveGame_AllocBuffer(&in, TOURNAMENT_BYTES), 0);
    SaveSlot r = Slot(SAVEKIND_TOURNAMENTS, 1, in);
    ASSERT_EQ(SaveGame_Read(&r, 0, nullptr), 0);
    EXPECT_EQ(std::memcmp(in.payload, live.data(), TOURNAMENT_BYTES), 0);
    SaveGame_FreeBuffer(&in);

    // Damaged copies: refused with 18 and a line saying why; the live
    // record is untouched.
    const std::string good = Bytes(path);
    std::string flipped = good;
    flipped[36 + 0x3990] ^= 0x10;
    struct Case {
        const char *what;
        std::string bytes;
        int reason;
    } cases[] = {
        {"a byte flipped", flipped, SAVEREASON_SIGNATURE},
        {"a byte cut", good.substr(0, good.size() - 1), SAVEREASON_LENGTH},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, c.bytes);
        const ReadBack back = ReadIntoLive();
        EXPECT_EQ(back.result, SAVEGAME_UNUSABLE);
        EXPECT_EQ(back.reason, c.reason);
        EXPECT_NE(back.log.find("Tournaments1.dat"), std::string::npos) << back.log;
        EXPECT_EQ(std::memcmp(Competition_GetRecord(), live.data(), TOURNAMENT_BYTES), 0);
    }
    // The good file again, in a folder another version wrote.
    Put(path, good);
    SaveBuffer other;
    ASSERT_EQ(SaveGame_AllocBuffer(&other, SAVEINFO_BYTES), 0);
    std::memcpy(other.payload, info.bytes, SAVEINFO_BYTES);
    LittleEndian_Put32(other.payload + SAVEINFO_VERSION, (uint32_t)VersionInfo_GetSaveVersion() + 1);
    SaveSlot infoSlot = Slot(SAVEKIND_SAVEINFO, 0, other);
    ASSERT_EQ(SaveGame_Write(&infoSlot, 1, nullptr, 0, 0), 0);
    SaveGame_FreeBuffer(&other);
    const ReadBack back = ReadIntoLive();
    EXPECT_EQ(back.result, SAVEGAME_UNUSABLE);
    EXPECT_EQ(back.reason, SAVEREASON_VERSION);
    EXPECT_FALSE(back.log.empty());
    EXPECT_EQ(std::memcmp(Competition_GetRecord(), live.data(), TOURNAMENT_BYTES), 0);
}

} // namespace

TEST(TournamentSaveGlTest, TheCustomBootFriendlyRecordSavesAfterTheMatchAndRefusesDamagedCopies)
{
    GlMatchRunOptions options;
    options.maxFrames = 12;
    bool during = false, after = false;
    int32_t home = -1, away = -1;
    std::string error;
    const GlMatchRunResult result = GlMatchRun_Play(
        options,
        [&](int frame, int afterFrame) {
            if (frame == 3 && afterFrame && !during) {
                CheckTheRecordInTheMatch(&during, &home, &away);
                // The menu driver as a match launched from the menus leaves
                // it (handed back to the game); the custom boot keeps the
                // front end's mode, where the end notice is only consumed.
                Menu_LeaveMenuMode();
            } else if (frame == 4 && !afterFrame && during) {
                // The final whistle as the presentation director gives it
                // (the result counted and summed up, then the end step);
                // this frame's notices reach the menu driver's result step.
                TeamStats_CountWin();
                TeamStats_ComputePercentages();
                MatchFlow_EndMatch();
            } else if (frame == 4 && afterFrame && during && !after) {
                CheckTheRecordAfterTheMatch(&after, home, away);
            }
        },
        &error);
    ASSERT_TRUE(result.started) << error;
    EXPECT_TRUE(during);
    EXPECT_TRUE(after) << "the match never left";
}

namespace {

// The running record becomes a 4-team league with the match's home club as
// its one human club, drawn so that round 0 has the match's two clubs with
// the home club at home; the match then plays that fixture.
bool StartLeagueAroundTheMatch(uint8_t **outOther)
{
    const int32_t home = MatchInfo_GetHomeClub(), away = MatchInfo_GetAwayClub();
    std::vector<int32_t> others;
    for (int i = 0; i < WorldDb_GetClubCount() && others.size() < 2; i++) {
        const int32_t club = WorldDb_GetClubIdAt(i);
        if (club != home && club != away && WorldDb_CountClubPlayers(club) >= 16) others.push_back(club);
    }
    if (others.size() < 2) return false;
    for (uint32_t seed = 1; seed < 500; seed++) {
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = COMPETITION_LEAGUE;
        rules.teamCount = 4;
        rules.legs = 1;
        rules.groupCount = 1;
        std::strcpy(rules.name, "Test League");
        rules.teams[0] = CompetitionRulesTeam{home, 1};
        rules.teams[1] = CompetitionRulesTeam{away, 0};
        rules.teams[2] = CompetitionRulesTeam{others[0], 0};
        rules.teams[3] = CompetitionRulesTeam{others[1], 0};
        CRand_Seed(seed);
        if (Competition_Start(GameData::GetCompetition(), &rules) != COMPSTART_OK) return false;
        uint8_t *round = Competition_GetRound(0);
        for (int i = 0; i < 2; i++) {
            uint8_t *f = Competition_GetRoundFixture(round, i);
            if (Competition_GetFixtureHome(f) == home && Competition_GetFixtureAway(f) == away) {
                MatchInfo_SetFixture(0, f);
                *outOther = Competition_GetRoundFixture(round, 1 - i);
                return true;
            }
        }
    }
    return false;
}

} // namespace

// After a league match the menu driver's result step has recorded it,
// simulated the round's computer fixture (result, line-ups, statistics,
// events), the table is sorted, and the next round is current.
TEST(TournamentSaveGlTest, TheResultStepPlaysOutALeagueRound)
{
    GlMatchRunOptions options;
    options.maxFrames = 12;
    bool set = false, after = false;
    uint8_t *other = nullptr;
    std::string error;
    const GlMatchRunResult result = GlMatchRun_Play(
        options,
        [&](int frame, int afterFrame) {
            if (frame == 3 && afterFrame && !set) {
                ASSERT_TRUE(StartLeagueAroundTheMatch(&other));
                set = true;
                Menu_LeaveMenuMode();
            } else if (frame == 4 && !afterFrame && set) {
                TeamStats_CountWin();
                TeamStats_ComputePercentages();
                MatchFlow_EndMatch();
            } else if (frame == 4 && afterFrame && set && !after) {
                after = true;
                const uint8_t *round = Competition_GetRound(0);
                EXPECT_EQ(Competition_IsRoundComplete(round), 1);
                // The computer fixture: a result, both line-ups from the
                // clubs' squads, its statistics and one event per goal.
                const int hg = (int8_t)other[FIXTURE_HOME_GOALS], ag = (int8_t)other[FIXTURE_AWAY_GOALS];
                EXPECT_GE(hg, 0);
                EXPECT_GE(ag, 0);
                for (int side = 0; side < 2; side++) {
                    const int32_t club = side ? Competition_GetFixtureAway(other) : Competition_GetFixtureHome(other);
                    int32_t squad[16];
                    ASSERT_TRUE(WorldDb_GetClubPlayerIds(club, squad));
                    for (int s = 0; s < 11; s++) {
                        const int32_t id = LittleEndian_S16(other + FIXTURE_LINEUPS + 32 * side + 2 * s);
                        EXPECT_NE(std::find(squad, squad + 16, id), squad + 16);
                        EXPECT_EQ(Competition_GetAppearances(id), 1);
                    }
                }
                EXPECT_EQ(other[10] + other[11] + other[12], 100);
                EXPECT_NE(LittleEndian_U32(other + 80) | LittleEndian_U32(other + 88), 0u) << "no statistics";
                int goals = 0;
                for (int e = 0; e < (int8_t)other[FIXTURE_EVENT_COUNT]; e++) {
                    const int kind = (LittleEndian_U16(Competition_GetFixtureEvent(other, e)) >> 8) & 0xF;
                    goals += kind <= FIXTUREEVENT_OWN_GOAL;
                }
                EXPECT_EQ(goals, hg + ag);
                // Every team has played once; the table is in order.
                const CompetitionTableRow *table = Competition_GetLeagueTable();
                for (int i = 0; i < 4; i++) {
                    EXPECT_EQ(table[i].won + table[i].drawn + table[i].lost, 1);
                    if (i > 0) {
                        EXPECT_GE(table[i - 1].points, table[i].points);
                    }
                }
                EXPECT_EQ(Competition_GetCurrentRound(), Competition_GetRound(1));
            }
        },
        &error);
    ASSERT_TRUE(result.started) << error;
    EXPECT_TRUE(set);
    EXPECT_TRUE(after);
}
