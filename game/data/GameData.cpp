#include "game/data/GameData.h"

#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/EventQueue.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"

namespace {
int s_loaded;
WorldDb *s_worldDb;
SaveBuffer s_tournamentSave;
SaveBuffer s_settingsSave;
EventQueue *s_eventQueue;
Competition s_competition;
LastMatchChoice s_lastMatchChoice;
} // namespace

namespace GameData {

void Init()
{
    s_worldDb = WorldDb_Load();
    EditTables_Load(EditTables_Get());
    SaveGame_AllocBuffer(&s_tournamentSave, GAMEDATA_TOURNAMENT_BYTES);
    GameSettings_Init(&s_settingsSave);
    s_eventQueue = EventQueue_Create();
    MatchInfo_Create();
    s_loaded = 1;
    MatchPlayer_Reset();
    ResetLastMatchChoice();
}

void DeInit()
{
    EditTables_Free(EditTables_Get());
    WorldDb_Free(s_worldDb);
    s_worldDb = nullptr;
    SaveGame_FreeBuffer(&s_tournamentSave);
    GameSettings_Free(&s_settingsSave);
    EventQueue_Free(s_eventQueue);
    s_eventQueue = nullptr;
    MatchInfo_Free();
    s_loaded = 0;
}

int IsLoaded() { return s_loaded; }
WorldDb *GetWorldDb() { return s_worldDb; }
SaveBuffer *GetTournamentSave() { return &s_tournamentSave; }
SaveBuffer *GetSettingsSave() { return &s_settingsSave; }
EventQueue *GetEventQueue() { return s_eventQueue; }
Competition *GetCompetition() { return &s_competition; }
LastMatchChoice *GetLastMatchChoice() { return &s_lastMatchChoice; }

void ResetLastMatchChoice()
{
    for (int i = 0; i < LASTMATCHCHOICE_WORDS; i++) s_lastMatchChoice.words[i] = (i == 37 || i == 38) ? 0 : -1;
}

} // namespace GameData
