// The event queues between the front end and the match: five queues (0 to
// 4) of up to 100 {message, parameter} pairs each, oldest first. Queue 1
// carries the front end's requests to the game, queue 0 the game's notices
// to the front end, queue 2 the quit message. The queues belong to the game
// data: every operation does nothing (or answers 0) while it is not loaded.
#pragma once
#include <cstdint>

constexpr int EVENTQUEUE_COUNT = 5;
constexpr int EVENTQUEUE_CAPACITY = 100;

// Queues and their messages.
enum : int {
    EVENTQ_NOTICES = 0,
    EVENTQ_REQUESTS = 1,
    EVENTQ_PROGRAM = 2,

    REQUEST_LEAVE_MATCH = 1,
    REQUEST_START_MATCH = 2,
    REQUEST_RESUME = 3,
    REQUEST_RESTART = 4,
    REQUEST_RESUME_REPLAY = 5,
    REQUEST_RESUME_PLAIN = 6,
    REQUEST_USER_REPLAY = 22,

    // Queue 0 as the menu driver reads it.
    NOTICE_END_MENU_FRAME = 1,
    NOTICE_ENTER_MENU = 2,
    NOTICE_PAUSE_MENU = 3,
    NOTICE_PAUSE_NO_CHECK = 6,
    NOTICE_END_OF_MATCH = 7,
    NOTICE_RECORD_RESULT = 8,
    NOTICE_LAYOUT_PORT = 9,
    NOTICE_TEAM_MANAGEMENT = 10,
    NOTICE_LEFT_MATCH = 19,
    NOTICE_REPLAY_STOPPED = 20,

    PROGRAM_QUIT = 11,
};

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
