// A SaveInfo record from outside (a main game folder's or a replay folder's
// "SaveInfo" payload) through the save flow: its check, then, whatever the
// check says, the slot list, every slot's list texts and the detail rows of
// each row, in both folder kinds. Nothing may read past the record or its
// 32-character texts, and every text written stays terminated.
#include "Core/text/Language.h"
#include "game/data/SaveGame.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/layout/Text.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void Check(bool ok)
{
    if (!ok) abort();
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(16u << 20);
    Text_Init();
    // Keys stand for their texts; the formats are the shipped ones.
    Language_SetLookup([](const char *key, int) -> const char * {
        if (!std::strcmp(key, "STR_SAVETIME")) return "%d mins";
        if (!std::strcmp(key, "STR_SAVEDISTANCE")) return "%d m";
        if (!std::strcmp(key, "STR_SAVESPEED")) return "%.1f km/h";
        return key;
    });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    uint8_t *info = SaveFlow_GetSaveInfo();
    std::memset(info, 0, SAVEINFO_BYTES);
    std::memcpy(info, data, size < SAVEINFO_BYTES ? size : SAVEINFO_BYTES);
    SaveFlow_CheckSaveInfo(info, SAVEINFO_BYTES);
    SaveFlow_CheckSaveInfo(data, (uint32_t)size);
    for (int n = 0; n < SAVEGAME_TOURNAMENT_SLOTS; n++) {
        char name[SAVEFLOW_TEXT_LINE], date[32];
        SaveFlow_FormatSlotName(info + SAVEINFO_TOURNAMENT_SLOTS + SAVEINFO_TOURNAMENT_SLOT_BYTES * n, name,
                                sizeof name, date, sizeof date);
        Check(std::memchr(name, 0, sizeof name) && std::memchr(date, 0, sizeof date));
    }
    for (int folder : {SAVEFOLDER_MAIN, SAVEFOLDER_REPLAY}) {
        SaveFlow_SetRequest(SAVEFLOW_LOAD, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, folder,
                            SAVEFLOW_TEAM_NONE, nullptr, SAVEFLOW_GROUP_NONE, -1);
        for (int row = 0; row < SAVEGAME_TOURNAMENT_SLOTS; row++) {
            SaveFlow_SelectRow(row);
            SaveFlow_DrawSlotList();
            SaveFlow_DrawSlotInfo();
            for (int i = 0; i < SAVEFLOW_DETAIL_ROWS; i++)
                Check(std::strlen(Text_GetItemString(SAVEFLOW_TEXT_VALUES, i)) < 1500);
        }
    }
    return 0;
}
