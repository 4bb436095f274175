// The root of the game data: the event queues, the competition working
// object and, later, the world database, tournament and settings. Every
// typed accessor asks GameData::IsLoaded first.
#pragma once

struct EventQueue;
struct Competition;

namespace GameData {
// Builds the game data (start-up): creates the event queues; loaded is set.
void Init();
// Releases it (shutdown): frees the event queues; loaded is cleared.
void DeInit();
int IsLoaded();
EventQueue *GetEventQueue();
Competition *GetCompetition();
} // namespace GameData
