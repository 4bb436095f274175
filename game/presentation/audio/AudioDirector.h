// The audio director turns what happens on the pitch into crowd sound. Every
// frame it takes a snapshot of the match, evaluates its 140 trigger
// conditions in a fixed order, queues the triggers that fire in a small ring,
// hands out one trigger a frame, turns it into one-shot reaction sounds
// through its reaction table and passes it to the crowd atmosphere. The match
// handler starts it per match (and restart), updates it every frame and ends
// it; the game shell pauses and resumes it with the game.
#pragma once

// Director modes.
enum AudioDirectorMode : int {
    AUDIODIR_MODE_CROWD_FROZEN = 1, // SetMode: the crowd mood becomes 10
    AUDIODIR_MODE_REACTIONS_ONLY = 2, // no crowd atmosphere, no crowd clips
    AUDIODIR_MODE_FULL = 3,
};

constexpr int AUDIODIR_RING = 8;
constexpr int AUDIODIR_QUEUE = 16;
constexpr int AUDIODIR_QUEUE_EMPTY = 90; // also the first key out of range
constexpr int AUDIODIR_CONDITIONS = 140;
constexpr int AUDIODIR_REACTION_ROWS = 51;
constexpr int AUDIODIR_FIRST_TRIGGER = 2;
constexpr int AUDIODIR_LAST_TRIGGER = 141;
constexpr int AUDIODIR_NO_PARAMETER = -1;
// Reaction sound volume per sound-effect option step.
constexpr float AUDIODIR_REACTION_VOLUME_STEP = 0.0125f;
// The random offset of the once-a-match clock triggers: 0..299 s.
constexpr int AUDIODIR_CLOCK_OFFSET_RANGE = 300;

// Trigger ids the director and the crowd atmosphere act on by name (the
// conditions and tables carry the rest as numbers 2..141).
enum AudioTrigger : int {
    AUDIOTRIG_NONE = 0,
    AUDIOTRIG_SHOT_LOW = 7,
    AUDIOTRIG_SHOT_MID = 8,
    AUDIOTRIG_SHOT_HIGH = 9,
    AUDIOTRIG_LONG_KICK = 10,
    AUDIOTRIG_VOLLEY_LOW = 11,
    AUDIOTRIG_VOLLEY_HIGH = 12,
    AUDIOTRIG_SHOT_MISS_FIRST = 32,
    AUDIOTRIG_SHOT_MISS_LAST = 39,
    AUDIOTRIG_BOUNCE_SOFT = 44,
    AUDIOTRIG_BOUNCE_HARD = 45,
    AUDIOTRIG_BALL_LEAVES_PITCH = 46,
    AUDIOTRIG_REPLAY_WATCH_STARTS = 64,
    AUDIOTRIG_REPLAY_WATCH_ENDS = 65,
    AUDIOTRIG_GOAL_0 = 83,
    AUDIOTRIG_GOAL_1 = 84,
    AUDIOTRIG_PERIOD_END = 85,
    AUDIOTRIG_SHOOTOUT_OVER_0 = 91,
    AUDIOTRIG_KICKOFF_AFTER_GOAL = 98,
};

// Per match: marks the director active with the mode, stops the stream
// channels and every voice, clears the reaction queue and the trigger ring,
// starts the crowd atmosphere (mode not 2), resets the director's memories
// and fills the match facts.
void AudioDirector_Init(int mode);
// When active: waits for pending file reads, ends the crowd atmosphere (mode
// not 2), closes the match facts, stops the stream channels, restarts the
// audio clock, inactive. Always stops every voice and stream.
void AudioDirector_DeInit();
// Each frame while `on`: scan the triggers, play the one handed out's
// reactions, pass it to the crowd atmosphere (mode not 2), play the queue.
void AudioDirector_Update(int on);
// Around the game pause (active only): the crowd layers fade and the audio
// clock and streams stop; resuming restarts the clock and the streams.
void AudioDirector_Pause();
void AudioDirector_Resume();
// Mode 1..3 while active; mode 1 also freezes the crowd (mood 10).
void AudioDirector_SetMode(int mode);
int AudioDirector_GetMode();
int AudioDirector_IsActive();
// 1 while active and paused.
int AudioDirector_IsPaused();
// The presentation value (the presentation director writes 0 at scene
// ends); busy while it is 1 or 2.
void AudioDirector_SetPresentationValue(int value);
int AudioDirector_IsPresentationBusy();
// Per-frame hooks that do nothing (one is called by the match render).
void AudioDirector_RenderHook();
void AudioDirector_FrameHook();

// The crowd mood index (0..10) for commentary modes; no scene calls it.
void Commentary_SetMode(int mode);

// ---- trigger machinery ----
// One scan: the snapshot, every condition in table order with the skip rule
// and the ring, one trigger taken, the post-step. Out: the id (0 when none)
// and its parameter (-1 when none).
void AudioDirector_ScanTriggers(int *outTrigger, int *outParameter);
// 0 when the ring is full (8 entries), else 1.
int AudioDirector_PushTrigger(int id, int parameter);
// The entry at the read index, emptied; id 0 and parameter -1 when empty.
void AudioDirector_PopTrigger(int *outParameter, int *outId);
int AudioDirector_CountTriggers();
// The next ring index (7 wraps to 0).
int AudioDirector_NextIndex(int index);
// The skip rule for a trigger whose condition holds: 1 when it is pushed.
int AudioDirector_UpdateSkip(int id);
int AudioDirector_GetLastTrigger();
int AudioDirector_GetSkipFlag();
// The trigger id of the condition at a table position (0..139), 0 outside.
int AudioDirector_GetConditionTrigger(int position);
// Refreshes the frame snapshot alone; and evaluates one condition of the
// table with the snapshot as it stands (its memory effects included).
void AudioDirector_RefreshSnapshot();
int AudioDirector_EvaluateCondition(int position);

// ---- reactions ----
// Queues the key of every reaction row of the trigger (1..141), in order.
void AudioDirector_PlayReactions(int trigger);
// Keys 0..89 take the first empty slot; others are ignored.
void AudioDirector_QueueSound(int key);
void AudioDirector_ClearQueue();
// Plays the queue (mode 2 leaves keys 25..29 out; some keys play three
// times) and empties it.
void AudioDirector_PlayQueue(int mode);
// The key of a queue slot (AUDIODIR_QUEUE_EMPTY when empty or outside).
int AudioDirector_GetQueuedSound(int slot);

// ---- memories, for the match's readers ----
int AudioDirector_GetInPlayFlag();
int AudioDirector_GetAfterShotFlag();
int AudioDirector_GetPossessionChangedAfterShot();
int AudioDirector_GetRememberedEventKind();
int AudioDirector_GetRememberedEventTeam();
int AudioDirector_GetClockOffset();
int AudioDirector_GetComebackState();
