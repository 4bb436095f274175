// The event queues between the front end and the match: five queues (0 to
// 4) of up to 100 {message, parameter} pairs each, oldest first. Queue 1
// carries the front end's requests to the game, queue 0 the game's notices
// to the front end, queue 2 the quit message. The queues belong to the game
// data: every operation does nothing (or answers 0) while it is not loaded.
#pragma once
#include <cstdint>

constexpr int EVENTQUEUE_COUNT = 5;
constexpr int EVENTQUEUE_CAPACITY = 100;

struct EventPair {
    int32_t message;
    int32_t parameter;
};

struct EventQueue {
    EventPair pairs[EVENTQUEUE_COUNT][EVENTQUEUE_CAPACITY];
    int32_t counts[EVENTQUEUE_COUNT];
};

// A new set of queues from the arena, every count 0; null when the arena
// has no room.
EventQueue *EventQueue_Create();
void EventQueue_Free(EventQueue *queues);
// The game data's queues; null while the game data is not loaded.
EventQueue *EventQueue_Get();

// Appends the pair when the queue holds fewer than 100; a full queue (or a
// queue number outside 0 to 4) drops it silently.
void EventQueue_Push(int queue, int32_t message, int32_t parameter);
// EventQueue_Push with parameter -1.
void EventQueue_Post(int queue, int32_t message);
// 1 when the queue holds at least one pair.
int EventQueue_HasEvents(int queue);
// Removes the oldest pair into *out; an empty queue leaves *out unchanged.
void EventQueue_Pop(int queue, EventPair *out);
