// The root of the game data: the world database, the tournament save, the
// settings save, the replay save, the event queues, the created player's
// save, the competition working object and the remembered match choice. Every typed accessor asks GameData::IsLoaded
// first; the getters here return what is stored.
#pragma once
#include <cstdint>

struct EditTables;
struct EventQueue;
struct Competition;
struct MatchInfoRecord;
struct WorldDb;
struct SaveBuffer;

constexpr int LASTMATCHCHOICE_WORDS = 51;
constexpr uint32_t GAMEDATA_TOURNAMENT_BYTES = 82848;

struct LastMatchChoice {
    int32_t words[LASTMATCHCHOICE_WORDS];
};

// The replay store that sizes the replay save sits above the game data: the
// game installs its allocation at start-up (none installed: the replay save
// stays empty).
struct GameDataHooks {
    int (*allocReplaySave)(SaveBuffer *save);
};

namespace GameData {
void SetHooks(const GameDataHooks *hooks);
// Builds the game data (start-up): world database, tournament, settings,
// replay and created-player saves, event queues, competition, match
// participants, team sheets, the remembered choice.
void Init();
// Releases it (shutdown).
void DeInit();
int IsLoaded();
WorldDb *GetWorldDb();
SaveBuffer *GetTournamentSave();
SaveBuffer *GetSettingsSave();
SaveBuffer *GetReplaySave();
SaveBuffer *GetCreatedPlayerSave();
EventQueue *GetEventQueue();
Competition *GetCompetition();
LastMatchChoice *GetLastMatchChoice();
// The match participants' record (null before Init) and the edit tables.
MatchInfoRecord *GetMatchInfo();
EditTables *GetEditTables();
// Words 37 and 38 to 0, every other word to -1.
void ResetLastMatchChoice();
} // namespace GameData
