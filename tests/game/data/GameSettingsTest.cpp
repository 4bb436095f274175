/*
 * Checks the settings record: its defaults, the limits on its values, and how it is compared,
 * restored and replaced. The record lives in the game data's settings save, so the getters must
 * also have answers while nothing is loaded, which the first test covers. The remaining tests load
 * a world, change settings through the setters or byte offsets, and read them back. Controller
 * configs are kept apart from the record and are copied into and out of it on request.
 */
#include "game/data/GameSettings.h"

#include <cstring>
#include <string>
#include <vector>

#include "Core/file/LittleEndian.h"
#include "game/common/VersionInfo.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/ui/TextResource.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class GameSettingsTest : public testing::Test {
protected:
    void SetUp() override { world.StartOnFiles(); }
    void TearDown() override { world.Stop(); }
    TestWorld world;
};

// Reads a 32-bit little-endian word at a byte offset, so the checks pin down the stored layout and
// not only what the getters say.
uint32_t Word(const uint8_t *r, int at) { return LittleEndian_U32(r + at); }

TEST(GameSettingsDefaults, AnsweredBeforeTheGameData)
{
    ASSERT_EQ(GameData::IsLoaded(), 0);
    EXPECT_EQ(GameSettings_Get(), nullptr);
    EXPECT_EQ(GameSettings_GetSfxVolume(), 79);
    EXPECT_EQ(GameSettings_GetMusicVolume(), 79);
    EXPECT_EQ(GameSettings_GetOptionAt24(), 0);
    // Without a record there is nowhere to store the option, so the setter has no effect and the
    // default 0 remains.
    GameSettings_SetOptionAt24(1);
    EXPECT_EQ(GameSettings_GetOptionAt24(), 0);
    EXPECT_EQ(GameSettings_GetOptionAt36(), 1);
    EXPECT_EQ(GameSettings_GetScoreDisplay(), 1);
    EXPECT_EQ(GameSettings_SetPortVibration(0, 1), 0);
    // Number 4 is the copy of the configs inside the record, so it is null until the game data is
    // loaded, while config 0 can be had at once. Number 5 is out of range.
    EXPECT_EQ(GameSettings_GetControllerConfig(4), nullptr);
    EXPECT_NE(GameSettings_GetControllerConfig(0), nullptr);
    EXPECT_EQ(GameSettings_GetControllerConfig(5), nullptr);
}

TEST_F(GameSettingsTest, DefaultRecord)
{
    const uint8_t *r = GameSettings_Get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(GameData::GetSettingsSave()->payloadSize, 1868u);
    struct Case {
        int at;
        uint32_t want;
    } cases[] = {{0, 0}, {4, 0}, {8, 0}, {24, 0}, {28, 1}, {32, 0}, {36, 1}, {40, 79}, {44, 79}, {48, 79}, {52, 79},
                 {1160, 0}, {1828, 1}, {1840, 1}, {1844, 0}, {1848, 0}, {1860, 0}, {1864, 1}};
    for (const Case &c : cases) EXPECT_EQ(Word(r, c.at), c.want) << c.at;
    EXPECT_EQ(GameSettings_IsWidescreen(), 0);
}

TEST_F(GameSettingsTest, SettersClamp)
{
    // Volumes are pulled to the nearer end of 0 to 79: 80 becomes 79 and -5 becomes 0.
    GameSettings_SetCrowdVolume(80);
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 79);
    GameSettings_SetCrowdVolume(-5);
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 0);
    GameSettings_SetSfxVolume(12);
    EXPECT_EQ(GameSettings_GetSfxVolume(), 12);
    EXPECT_EQ(GameSettings_SetLanguage(7), 1);
    EXPECT_EQ(GameSettings_GetLanguage(), 0);
    GameSettings_SetLanguage(3);
    EXPECT_EQ(GameSettings_GetLanguage(), 3);
    GameSettings_SetPortArrows(2, 1);
    EXPECT_EQ(GameSettings_GetPortArrows(2), 1);
    // Ports run from 0 to 3, and port 4 answers 0.
    EXPECT_EQ(GameSettings_GetPortArrows(4), 0);
    EXPECT_EQ(GameSettings_SetPortVibration(3, 0), 1);
    EXPECT_EQ(GameSettings_GetPortVibration(3), 0);
}

TEST_F(GameSettingsTest, SpeechLanguageFollowsTheEdition)
{
    // Indexed by the edition value that VersionInfo_GetSkuValue returns, not by the loop's sku
    // number: edition 5 expects 4, edition 12 expects 5.
    const int speech[21] = {0, 0, 0, 0, 0, 4, 4, 4, 0, 2, 2, 2, 5, 3, 6, 0, 0, 1, 0, 1, 0};
    for (int sku = 0; sku <= 22; sku++) {
        std::string text = std::string("[config]\r\nsku=") + VersionInfo_GetSkuCode(sku) + "\r\n";
        ASSERT_EQ(VersionInfo_LoadFromText(text.data(), (uint32_t)text.size()), 1);
        const int32_t edition = VersionInfo_GetSkuValue(nullptr);
        // A negative edition would read in front of the table, so the test has to stop here.
        ASSERT_GE(edition, 0);
        GameSettings_Reset();
        EXPECT_EQ(GameSettings_GetEditionValue(), speech[edition]) << sku;
    }
    std::string none = "[config]\r\n";
    ASSERT_EQ(VersionInfo_LoadFromText(none.data(), (uint32_t)none.size()), 1);
    GameSettings_Reset();
    EXPECT_EQ(GameSettings_GetEditionValue(), -1); // edition unknown
    VersionInfo_ClearLoaded();
    // With no version text loaded the value follows the text language, and does so without another
    // reset. That differs from a loaded text that lacks a sku, which gives -1.
    TextResource_LanguageSet(4);
    EXPECT_EQ(GameSettings_GetEditionValue(), 4);
}

TEST_F(GameSettingsTest, SnapshotDiff)
{
    // The flag is cleared first, so a dirty result can only come from what happens between the
    // snapshot and its end.
    GameSettings_SetDirty(0);
    GameSettings_TakeSnapshot();
    GameSettings_EndSnapshot();
    EXPECT_EQ(GameSettings_IsDirty(), 0);
    GameSettings_TakeSnapshot();
    GameSettings_SetMusicVolume(3);
    EXPECT_EQ(GameSettings_DiffersFromSnapshot(), 1);
    // Restoring brings the music volume back to 79, which leaves the score display as the only
    // difference in the next round.
    GameSettings_RestoreSnapshot();
    EXPECT_EQ(GameSettings_GetMusicVolume(), 79);
    GameSettings_TakeSnapshot();
    GameSettings_SetScoreDisplay(0);
    GameSettings_EndSnapshot();
    EXPECT_EQ(GameSettings_IsDirty(), 1);
}

TEST_F(GameSettingsTest, ControllerConfigsTravelWithTheRecord)
{
    GameSettings_GetControllerConfig(1)[7] = 0x5A;
    GameSettings_StoreControllerConfigs();
    // Configs lie 160 bytes apart in the record's copy, so byte 7 of config 1 is found at 167.
    EXPECT_EQ(GameSettings_GetControllerConfig(4)[160 + 7], 0x5A);
    // Wiping the live byte shows that applying really copies it back from the record.
    GameSettings_GetControllerConfig(1)[7] = 0;
    GameSettings_ApplyControllerConfigs();
    EXPECT_EQ(GameSettings_GetControllerConfig(1)[7], 0x5A);
    // The live configs exist even without the game data, so the byte is put back by hand for later
    // tests.
    GameSettings_GetControllerConfig(1)[7] = 0;
}

TEST_F(GameSettingsTest, LoadedPayloadIsCheckedBeforeItReplacesTheRecord)
{
    std::vector<uint8_t> good(GameSettings_Get(), GameSettings_Get() + GAMESETTINGS_BYTES);
    // Music volume 20 marks the accepted payload; seeing it again at the end shows that the bad
    // ones replaced nothing.
    LittleEndian_Put32(good.data() + 52, 20);
    EXPECT_EQ(GameSettings_LoadPayload(good.data(), (uint32_t)good.size()), GAMESETTINGS_PAYLOAD_OK);
    EXPECT_EQ(GameSettings_GetMusicVolume(), 20);
    struct Case {
        int at;
        int32_t value;
    } bad[] = {{40, 80}, {44, -1}, {48, 1000}, {52, 80}, {1844, 3}, {1848, -1}, {1860, 3}, {1864, 2}};
    for (const Case &c : bad) {
        std::vector<uint8_t> p = good;
        LittleEndian_Put32(p.data() + c.at, (uint32_t)c.value);
        EXPECT_EQ(GameSettings_LoadPayload(p.data(), (uint32_t)p.size()), GAMESETTINGS_PAYLOAD_BAD_VALUE) << c.at;
    }
    // One byte under the 1868 needed counts as short, and so does a null pointer given with the
    // full size.
    EXPECT_EQ(GameSettings_CheckPayload(good.data(), 1867), GAMESETTINGS_PAYLOAD_SHORT);
    EXPECT_EQ(GameSettings_CheckPayload(nullptr, 1868), GAMESETTINGS_PAYLOAD_SHORT);
    EXPECT_EQ(GameSettings_GetMusicVolume(), 20); // nothing replaced
}

} // namespace
