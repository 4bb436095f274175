#include "game/data/GameData.h"

#include "game/data/Competition.h"
#include "game/data/EventQueue.h"

namespace {
int s_loaded;
EventQueue *s_eventQueue;
Competition s_competition;
} // namespace

namespace GameData {

void Init()
{
    s_eventQueue = EventQueue_Create();
    s_loaded = 1;
}

void DeInit()
{
    EventQueue_Free(s_eventQueue);
    s_eventQueue = nullptr;
    s_loaded = 0;
}

int IsLoaded() { return s_loaded; }
EventQueue *GetEventQueue() { return s_eventQueue; }
Competition *GetCompetition() { return &s_competition; }

} // namespace GameData
