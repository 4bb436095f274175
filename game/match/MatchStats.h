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

// The kinds the match posts; the others are posted only by the developer
// phrase player. A higher kind outranks a lower one as the frame's event.
// Kick events are frame-only: set from the last kick's kind (named after the
// kick kinds that give them), never counted.
enum MatchEventKind {
    MATCHEVENT_NONE = 0,
    MATCHEVENT_BALL_IN_PLAY = 1,
    MATCHEVENT_CONTROL_KEPT = 2,
    MATCHEVENT_KICKOFF_AFTER_GOAL = 7,
    MATCHEVENT_KICK_5_6 = 8,
    MATCHEVENT_KICK_10_11_14_15 = 9,
    MATCHEVENT_KICK_1_20 = 12, // also a free kick outside the attacking half
    MATCHEVENT_KICK_2_3 = 13,
    MATCHEVENT_KICK_4 = 15,
    MATCHEVENT_KICK_27 = 17,
    MATCHEVENT_KICK_22 = 18,
    MATCHEVENT_CROSS = 19, // kick kinds 7 to 9
    MATCHEVENT_KICK_12 = 21, // also a free kick in the attacking half
    MATCHEVENT_KICK_13 = 22,
    MATCHEVENT_KICK_19 = 23,
    MATCHEVENT_KICK_26 = 25,
    MATCHEVENT_THROW_IN = 26,
    MATCHEVENT_KICK_18 = 27,
    MATCHEVENT_KEEPER_WINS_BALL = 29,
    MATCHEVENT_REPLAY = 45,
    MATCHEVENT_CUTSCENE = 46, // counted even while a cutscene or replay plays
    MATCHEVENT_CORNER = 48,
    MATCHEVENT_HIT_POST = 51,
    MATCHEVENT_HIT_BAR = 52,
    MATCHEVENT_BALL_IN_NET = 53,
    MATCHEVENT_FREE_KICK = 54,
    MATCHEVENT_OUTFIELD_WINS_BALL = 57,
    MATCHEVENT_OFFSIDE = 58,
    MATCHEVENT_FOUL = 59,
    MATCHEVENT_BOOKING = 60,
    MATCHEVENT_SENDING_OFF = 61,
    MATCHEVENT_SHOOTOUT_NEXT_KICKER = 62,
    MATCHEVENT_PENALTY = 63,
    MATCHEVENT_OWN_GOAL = 64,
    MATCHEVENT_GOAL = 65,
    MATCHEVENT_SHOOTOUT_KICK = 66,
};

// The per-player events, each remembering the man of its last occurrence.
enum MatchPlayerEvent {
    PLAYEREVENT_FOULED = 0,
    PLAYEREVENT_OFFENDER = 1,
    PLAYEREVENT_SUB_ON = 2,  // team and bench squad slot
    PLAYEREVENT_SUB_OFF = 3, // team and pitch slot
    PLAYEREVENT_INJURED = 4,
    PLAYEREVENT_OFFENDER_2 = 6, // the same man as PLAYEREVENT_OFFENDER
};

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

// The replay and the cutscenes (none installed: neither runs) and the
// referee's restart decision sit above the match: the game installs the
// queries at start-up.
struct MatchStatsHooks {
    int (*replayActive)();
    int (*cutscenePlaying)();
    int (*restartDecisionKind)();
};
void MatchStats_SetHooks(const MatchStatsHooks *hooks);
