// Match event statistics: how often each of 68 event kinds happened to every
// footballer (with the counts of men who went to the bench), which event of
// the frame ranked highest and who caused it, how many frames have passed
// since each kind, the men of the last per-player events and a copy of the
// last kick. Events during a replay or a cutscene are ignored, except the
// cutscene event itself.
#pragma once
#include "game/match/MatchEntities.h"

#include <cstdint>

struct KickParams;

constexpr int MATCHSTATS_KINDS = 68;      // counted kinds 0..67
constexpr int MATCHSTATS_TIMED_KINDS = 67; // kinds 0..66 have a frames-since counter
constexpr int MATCHSTATS_PLAYER_EVENTS = 7;
constexpr int MATCHSTATS_BENCH = 3;
constexpr int MATCHSTATS_CUTSCENE_EVENT = 46;

// team or player -1: the last man in contact with the ball.
struct MatchEvent {
    int32_t team;
    int32_t player;
    int32_t kind;
};

// Counts the event; returns the team it was booked to, -1 when it was
// ignored (replay or cutscene, kind outside 0..67, or a man outside the
// table).
int MatchStats_AddEvent(MatchEvent event);
// The event booked to the last man in contact with the ball.
int MatchStats_AddBallEvent(int kind);
// Stores the man of a per-player event (index 0..6).
void MatchStats_NotePlayerEvent(int index, int team, int slot);
// Reads it back; 0 (and {-1, -1}) for an index outside 0..6.
int MatchStats_GetRecord(int index, int *outTeam, int *outSlot);
// One counter; 0 outside the table.
int MatchStats_GetCount(int team, int slot, int kind);
// The sum over the 11 slots and the 3 bench records.
int MatchStats_GetTeamCount(int team, int kind);
int MatchStats_GetBenchCount(int team, int benchRecord, int kind);
// The man leaves the pitch: his counters go to the team's next bench record
// and his slot starts again from zero.
void MatchStats_MoveToBench(int team, int slot);
// The previous frame's top event: its kind (0 none) and its man.
int MatchStats_GetFrameEvent(ManRef *outMan);
// The event kind of this frame so far.
int MatchStats_GetCurrentFrameEvent(ManRef *outMan);
// Frames since the kind (0..66) last happened; 9999 after a reset; -1 outside.
int MatchStats_GetFramesSince(int kind);
// The last kick's parameters (zero before any kick).
const KickParams *MatchStats_GetLastKick();
// Copies the kick's six words.
void MatchStats_SetLastKick(const KickParams *kick);
// Horizontal distance (metres) to the nearest active man of the other team,
// 999 when none; out reference (may be null) {-1, -1} then.
float MatchStats_GetNearestOpponent(ManRef man, ManRef *outMan);
// Posts `kind` as a ball event after `frames` frames.
void MatchStats_PostDelayed(int kind, int frames);
// Match build and every restart: all counts, frame events and per-player
// men cleared, frames since 9999.
void MatchStats_Reset();
// Once per frame after the match tick: frame event, kick classification,
// restart and in-play events, counters, the delayed event.
void MatchStats_Update();

// The replay and the cutscenes sit above the match: the game installs the
// queries at start-up (none installed: neither runs).
struct MatchStatsHooks {
    int (*replayActive)();
    int (*cutscenePlaying)();
};
void MatchStats_SetHooks(const MatchStatsHooks *hooks);
