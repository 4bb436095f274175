#include "game/data/GameData.h"

#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/EventQueue.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/CustomSquad.h"
#include "game/data/SaveGame.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"

namespace {
int s_loaded;
WorldDb *s_worldDb;
SaveBuffer s_tournamentSave;
SaveBuffer s_settingsSave;
SaveBuffer s_replaySave;
EventQueue *s_eventQueue;
SaveBuffer s_createdPlayerSave;
Competition s_competition;
LastMatchChoice s_lastMatchChoice;

// Every save block goes back through the competition's release: the
// competition must not keep reading a record that is gone.
void ReleaseSave(SaveBuffer *save)
{
    if (!save->valid) return;
    Competition_Reset();
    SaveGame_FreeBuffer(save);
}
} // namespace

namespace {
GameDataHooks s_hooks;
}

namespace GameData {

void SetHooks(const GameDataHooks *hooks) { s_hooks = hooks ? *hooks : GameDataHooks{}; }

void Init()
{
    s_worldDb = WorldDb_Load();
    EditTables_Load(EditTables_Get());
    Competition_AllocRecord(&s_tournamentSave);
    Competition_Reset();
    Competition_Construct(&s_competition);
    GameSettings_Init(&s_settingsSave);
    if (s_hooks.allocReplaySave) s_hooks.allocReplaySave(&s_replaySave);
    s_eventQueue = EventQueue_Create();
    CustomSquad_InitCreatedPlayer(&s_createdPlayerSave);
    CustomSquad_Enable(1);
    CustomSquad_AllocSaved();
    MatchInfo_Create();
    s_loaded = 1;
    MatchPlayer_Reset();
    TeamSheet_Init();
    ResetLastMatchChoice();
}

void DeInit()
{
    EditTables_Free(EditTables_Get());
    WorldDb_Free(s_worldDb);
    s_worldDb = nullptr;
    Competition_Free(&s_tournamentSave);
    ReleaseSave(&s_settingsSave);
    ReleaseSave(&s_createdPlayerSave);
    CustomSquad_Release();
    ReleaseSave(&s_replaySave);
    EventQueue_Free(s_eventQueue);
    s_eventQueue = nullptr;
    MatchInfo_Free();
    s_loaded = 0;
}

int IsLoaded() { return s_loaded; }
WorldDb *GetWorldDb() { return s_worldDb; }
SaveBuffer *GetTournamentSave() { return &s_tournamentSave; }
SaveBuffer *GetSettingsSave() { return &s_settingsSave; }
SaveBuffer *GetReplaySave() { return &s_replaySave; }
SaveBuffer *GetCreatedPlayerSave() { return &s_createdPlayerSave; }
EventQueue *GetEventQueue() { return s_eventQueue; }
Competition *GetCompetition() { return &s_competition; }
LastMatchChoice *GetLastMatchChoice() { return &s_lastMatchChoice; }

void ResetLastMatchChoice()
{
    for (int i = 0; i < LASTMATCHCHOICE_WORDS; i++) s_lastMatchChoice.words[i] = (i == 37 || i == 38) ? 0 : -1;
}

MatchInfoRecord *GetMatchInfo() { return MatchInfo_GetRecord(); }
EditTables *GetEditTables() { return EditTables_Get(); }

} // namespace GameData
