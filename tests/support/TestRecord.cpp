/*
 * Allocates the tournament record when none is available and resets it either way; two flags tell
 * Stop what to undo, the record before the heap it came from.
 */
#include "tests/support/TestRecord.h"

#include "Core/system/Heap.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "tests/support/TestEngine.h"

namespace {
bool s_ownEngine, s_ownRecord;
}

void TestRecord_Start()
{
    if (!Heap_IsInitialised()) {
        TestEngine_Start(4u << 20);
        s_ownEngine = true;
    }
    if (!Competition_IsAvailable()) s_ownRecord = Competition_AllocRecord(GameData::GetTournamentSave()) == 1;
    Competition_Reset();
}

void TestRecord_Stop()
{
    if (s_ownRecord) Competition_Free(GameData::GetTournamentSave());
    if (s_ownEngine) TestEngine_Stop();
    s_ownRecord = s_ownEngine = false;
}
