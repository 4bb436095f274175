/*
 * Follows the game data through one load and release, and checks the save buffers and the last
 * match choice on their own. Loading allocates the save blocks, the world database, the event
 * queue and the match info; the modules that use them then hand out pointers to the same storage.
 * Releasing clears the valid flags and turns those pointers back to null.
 */
#include "game/data/GameData.h"

#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/EventQueue.h"
#include "game/data/MatchInfo.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/presentation/replay/Replay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveBufferTest, BlocksFillWhole4096ByteUnitsWithTheHeader)
{
    struct Case {
        // A block and its 36-byte header together fill whole units: 4060 + 36 = 4096. One more
        // payload byte, 4061, needs two units, 8192 - 36 = 8156, and an empty payload still takes
        // one.
        uint32_t payload, block;
    } cases[] = {{1868, 4060}, {3312, 4060}, {82848, 85980}, {18960, 20444},
                 {223240, 225244}, {319232, 319452}, {4060, 4060}, {4061, 8156}, {0, 4060}};
    for (const Case &c : cases) EXPECT_EQ(SaveGame_GetBlockSize(c.payload), c.block) << c.payload;
}

TEST(SaveBufferTest, AllocatedZeroedAndFreed)
{
    TestEngine_Start();
    SaveBuffer b;
    ASSERT_EQ(SaveGame_AllocBuffer(&b, 1868), 0);
    EXPECT_EQ(b.valid, 1);
    EXPECT_EQ(b.blockSize, 4060u);
    EXPECT_EQ(b.payload, b.block);
    // ASSERT stops at the first non-zero byte instead of reporting thousands of them.
    for (uint32_t i = 0; i < b.blockSize; i++) ASSERT_EQ(b.block[i], 0) << i;
    SaveGame_FreeBuffer(&b);
    EXPECT_EQ(b.valid, 0);
    EXPECT_EQ(b.block, nullptr);
    TestEngine_Stop();
}

TEST(GameDataTest, LastMatchChoiceReset)
{
    LastMatchChoice *c = GameData::GetLastMatchChoice();
    // Filling the words with 5 first makes a word that the reset missed show up. Words 37 and 38
    // go to 0, the others to -1.
    for (int32_t &w : c->words) w = 5;
    GameData::ResetLastMatchChoice();
    for (int i = 0; i < LASTMATCHCHOICE_WORDS; i++)
        EXPECT_EQ(c->words[i], (i == 37 || i == 38) ? 0 : -1) << i;
}

TEST(GameDataTest, LoadAndReleaseAroundTheDefaults)
{
    EXPECT_EQ(GameData::IsLoaded(), 0);
    EXPECT_EQ(MatchInfo_GetRoundKind(), 18);
    EXPECT_EQ(CustomSquad_GetCreatedPlayer(), nullptr);
    // A kind other than the expected 8 is set first, so the check after the start proves that
    // starting the world replaced it.
    Competition_SetKind(3);
    TestWorld world;
    world.StartOnFiles();
    EXPECT_EQ(Competition_GetKind(), 8);
    // The replay and created-player blocks: zeroed, whole 4096-byte units.
    struct Save {
        const char *name;
        SaveBuffer *save;
        uint32_t payload, block;
    } saves[] = {{"replay", GameData::GetReplaySave(), REPLAY_SAVE_BYTES, 319452u},
                 {"created player", GameData::GetCreatedPlayerSave(), CUSTOMSQUAD_CREATED_PLAYER_BYTES, 4060u}};
    for (const Save &c : saves) {
        ASSERT_EQ(c.save->valid, 1) << c.name;
        EXPECT_EQ(c.save->payloadSize, c.payload) << c.name;
        EXPECT_EQ(c.save->blockSize, c.block) << c.name;
        for (uint32_t i = 0; i < c.save->blockSize; i++) ASSERT_EQ(c.save->block[i], 0) << c.name << " " << i;
    }
    // The created player is edited directly in the save's payload, not in a copy.
    EXPECT_EQ(CustomSquad_GetCreatedPlayer(), GameData::GetCreatedPlayerSave()->payload);
    EXPECT_EQ(CustomSquad_IsCreatedPlayerActive(), 0);
    EXPECT_EQ(CustomSquad_HasCreatedBackup(), 0);
    EXPECT_EQ(GameData::IsLoaded(), 1);
    EXPECT_NE(GameData::GetWorldDb(), nullptr);
    EXPECT_EQ(GameData::GetWorldDb(), WorldDb_Get());
    EXPECT_EQ(GameData::GetTournamentSave()->payloadSize, GAMEDATA_TOURNAMENT_BYTES);
    EXPECT_EQ(GameData::GetTournamentSave()->blockSize, 85980u);
    EXPECT_EQ(GameData::GetSettingsSave()->valid, 1);
    EXPECT_NE(GameData::GetEventQueue(), nullptr);
    EXPECT_EQ(GameData::GetLastMatchChoice()->words[0], -1);
    EXPECT_NE(GameData::GetMatchInfo(), nullptr);
    EXPECT_EQ(GameData::GetEditTables(), EditTables_Get());
    // The save descriptors can still be read after the release, but they are marked invalid; the
    // match info, database and event queue pointers are null.
    world.Stop();
    EXPECT_EQ(GameData::GetMatchInfo(), nullptr);
    EXPECT_EQ(GameData::IsLoaded(), 0);
    EXPECT_EQ(GameData::GetWorldDb(), nullptr);
    EXPECT_EQ(GameData::GetSettingsSave()->valid, 0);
    EXPECT_EQ(GameData::GetReplaySave()->valid, 0);
    EXPECT_EQ(GameData::GetCreatedPlayerSave()->valid, 0);
    EXPECT_EQ(CustomSquad_GetCreatedPlayer(), nullptr);
    EXPECT_EQ(GameData::GetEventQueue(), nullptr);
    EXPECT_EQ(WorldDb_GetClubCount(), 0);
}

} // namespace
