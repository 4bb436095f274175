#include "game/data/EventQueue.h"

#include <cstring>

#include "Core/system/Heap.h"
#include "game/data/GameData.h"

EventQueue *EventQueue_Create()
{
    EventQueue *queues = (EventQueue *)Heap_Alloc(sizeof(EventQueue));
    if (queues)
        memset(queues, 0, sizeof(EventQueue));
    return queues;
}

void EventQueue_Free(EventQueue *queues)
{
    if (queues)
        Heap_Free(queues);
}

EventQueue *EventQueue_Get()
{
    if (!GameData::IsLoaded())
        return nullptr;
    return GameData::GetEventQueue();
}

// The queues of a loaded game data, or null when the queue number is out of
// range or nothing is loaded.
static EventQueue *EventQueue_For(int queue)
{
    if (queue < 0 || queue >= EVENTQUEUE_COUNT)
        return nullptr;
    return EventQueue_Get();
}

void EventQueue_Push(int queue, int32_t message, int32_t parameter)
{
    EventQueue *q = EventQueue_For(queue);
    if (!q || q->counts[queue] >= EVENTQUEUE_CAPACITY)
        return;
    EventPair &p = q->pairs[queue][q->counts[queue]++];
    p.message = message;
    p.parameter = parameter;
}

void EventQueue_Post(int queue, int32_t message)
{
    EventQueue_Push(queue, message, -1);
}

int EventQueue_HasEvents(int queue)
{
    EventQueue *q = EventQueue_For(queue);
    return q && q->counts[queue] > 0 ? 1 : 0;
}

void EventQueue_Pop(int queue, EventPair *out)
{
    EventQueue *q = EventQueue_For(queue);
    if (!q || q->counts[queue] <= 0)
        return;
    if (out)
        *out = q->pairs[queue][0];
    int32_t n = --q->counts[queue];
    memmove(&q->pairs[queue][0], &q->pairs[queue][1], (size_t)n * sizeof(EventPair));
}
