// The edit tables against arbitrary bytes: the input is cut into the three
// table images (category ranges, style table, competitions); an image of the
// wrong size is refused, and whatever loads answers every question within
// its bounds: categories 0..21, stars 1..10, skill stars 0..10, generated
// squads inside their record, the preset screen's competition lists within
// their entries, and the rewards (selected, looked up by key, named, their
// progress word read and written, the end screens' prize names, trophies
// and pictures) within their kinds and the settings' progress block.
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/screens/CompName.h"
#include "game/screens/TeamSelect.h"
#include "game/screens/Unlock.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tests/support/TestWorld.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The settings record the rewards live in.
void StartSettings()
{
    static TestWorld *world = nullptr;
    if (world) return;
    world = new TestWorld;
    world->Start(nullptr, nullptr);
    CompName_InitGraphicNames();
}

void CheckReward()
{
    const int32_t kind = FrontEnd_GetRewardKind();
    if (kind < REWARD_SHIRT || kind > REWARD_NONE) abort();
    uint8_t code = 0;
    int32_t stars = 0;
    FrontEnd_GetPlayerRewardInfo(&code, &stars);
    FrontEnd_SetRewardValue(FrontEnd_GetRewardValue() + 1);
}

void CheckKey(int32_t key)
{
    const char *name = FrontEnd_GetRewardNameByKey(key);
    if (name && std::strlen(name) > 47) abort();
    const int32_t kind = FrontEnd_GetRewardKindByKey(key);
    if (kind < REWARD_SHIRT || kind > REWARD_NONE) abort();
    (void)Unlock_GetBackground(kind);
    const char *prize = CompName_GetPrizeName(key);
    if (!prize || std::strlen(prize) > 23) abort();
    if (!CompName_GetGraphicName(key)) abort();
    FrontEnd_SelectRewardByKey(key);
    CheckReward();
    FrontEnd_SelectPlayerRewardByKey(key, key & 7);
    CheckReward();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!data || size == 0) return 0;
    StartSettings();
    EditTables *t = EditTables_Get();
    EditTables_Construct(t);
    const size_t all = EDITTABLES_PSC_BYTES + EDITTABLES_SPU_BYTES + EDITTABLES_COMPS_BYTES;
    const uint8_t *psc = data, *spu = data, *comps = data;
    size_t pscSize = size, spuSize = size, compsSize = size;
    if (size >= all) {
        pscSize = EDITTABLES_PSC_BYTES;
        spu = data + EDITTABLES_PSC_BYTES;
        spuSize = EDITTABLES_SPU_BYTES;
        comps = spu + EDITTABLES_SPU_BYTES;
        compsSize = size - EDITTABLES_PSC_BYTES - EDITTABLES_SPU_BYTES;
    }
    const int loaded = EditTables_SetImages(t, psc, pscSize, spu, spuSize, comps, compsSize);
    if (loaded != EditTables_IsLoaded()) abort();
    if (!loaded) return 0;

    // A custom team made from the input's style, then questioned.
    std::vector<uint8_t> team(CUSTOMTEAM_BYTES, 0);
    const int style = size ? data[size - 1] % 9 : 0;
    EditTables_GenerateSquad(team.data(), style);
    for (int i = 0; i < 16; i++) {
        uint8_t *record = team.data() + i * CUSTOMPLAYER_BYTES;
        const int category = EditTables_GetCustomCategory(record);
        if (category < 0 || category > 21) abort();
        const int32_t stars = EditTables_GetCustomPlayerStars(record);
        if (stars < 1 || stars > 10) abort();
        for (int skill = 0; skill < 22; skill++) {
            const int32_t s = EditTables_GetCustomSkillStars(record, skill);
            if (s < 0 || s > 10) abort();
        }
        EditTables_UpgradePlayer(record, data[i % size]);
    }
    for (int category = 0; category <= 21; category++) {
        const int32_t stars = EditTables_StarsForRating(category, (int32_t)(size * 7919u % 2000u) - 500);
        if (stars < 1 || stars > 10) abort();
    }
    for (int kind = 0; kind < 3; kind++)
        for (int i = 0; i < 6; i++) {
            const int usable = EditTables_IsCompetitionUsable(kind, i, i % 5);
            if (usable != 0 && usable != 1) abort();
        }
    // The preset screen's lists: counts within what the entries hold.
    if (const uint8_t *image = EditTables_GetCompsTable(t)) {
        TeamSelectEntry e;
        for (int kind = 0; kind < 3; kind++)
            for (int country = -1; country <= 9; country++) {
                const int n = TeamSelect_CountryEntryCount(image, kind, country);
                if (n < 0 || n > TEAMSELECT_COUNTRY_COMPS) abort();
                for (int i = -1; i <= 6; i++) {
                    if (!TeamSelect_ReadEntry(image, kind, country, i, &e)) continue;
                    if (e.teamCount < 0 || e.teamCount > TEAMSELECT_TEAMS) abort();
                    if (e.name[TEAMSELECT_NAME_CHARS] != 0) abort();
                    (void)TeamSelect_KindFromCode(e.kindCode);
                    CheckKey(e.id);
                }
            }
        // Selections by index, damaged counts and keys included.
        FrontEnd_ResetRewards();
        for (int i = -1; i <= 9; i++) {
            FrontEnd_SelectTopReward(i);
            CheckReward();
            for (int j = -1; j <= 5; j++) {
                FrontEnd_SelectGroupReward(i, j);
                CheckReward();
                FrontEnd_SelectPlayerReward(i, j, (i + j) & 7);
                CheckReward();
                (void)FrontEnd_GetRewardName(i, j, j & 1);
            }
        }
        for (int32_t key : {0, 10, 11, -1, 0x7FFFFFFF}) CheckKey(key);
    }
    EditTables_Free(t);
    return 0;
}
