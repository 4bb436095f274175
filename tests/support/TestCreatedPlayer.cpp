/*
 * Sets up the created player's record and, if needed, the heap under it; two flags note which of
 * them Start made, so that Stop undoes just those.
 */
#include "tests/support/TestCreatedPlayer.h"

#include "Core/system/Heap.h"
#include "tests/support/TestEngine.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"

namespace {
bool s_ownEngine, s_ownRecord;
}

void TestCreatedPlayer_Start()
{
    if (!Heap_IsInitialised()) {
        TestEngine_Start(4u << 20);
        s_ownEngine = true;
    }
    SaveBuffer *save = GameData::GetCreatedPlayerSave();
    if (!save->valid) s_ownRecord = CustomSquad_InitCreatedPlayer(save) == SAVEGAME_OK;
}

void TestCreatedPlayer_Stop()
{
    // The record is freed first, while the heap it came from still runs.
    if (s_ownRecord) {
        SaveGame_FreeBuffer(GameData::GetCreatedPlayerSave());
        *GameData::GetCreatedPlayerSave() = SaveBuffer{};
    }
    if (s_ownEngine) TestEngine_Stop();
    s_ownRecord = s_ownEngine = false;
}
