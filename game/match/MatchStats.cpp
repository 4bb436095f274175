/*
 * Counts match events per man and keeps the leading event of each frame, which is the one with the
 * highest kind number. MatchStats_AddEvent takes the counted events: it settles which man gets the
 * event, adds to his counter and lets the event compete for the frame. MatchStats_Update has to
 * run once per frame; it moves the current event to the previous one, then adds what it finds in
 * the kick record, the match phase and the delayed post. A departing man's counters move to a
 * bench record, and team totals sum both.
 */
#include "game/match/MatchStats.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <cstring>

namespace {
MatchStatsHooks s_hooks;
}

void MatchStats_SetHooks(const MatchStatsHooks *hooks) { s_hooks = hooks ? *hooks : MatchStatsHooks{}; }

namespace {
int ReplayActive() { return s_hooks.replayActive ? s_hooks.replayActive() : 0; }
int CutscenePlaying() { return s_hooks.cutscenePlaying ? s_hooks.cutscenePlaying() : 0; }
} // namespace

namespace {

constexpr int kTeams = 2;
constexpr int kSlots = 11;
// A start value and not a lasting mark: each update adds 1, so after ten updates without the event
// the timer reads 10009.
constexpr int kNeverFrames = 9999;
constexpr float kNoOpponent = 999.0f;

struct Stats {
    int32_t delayedCountdown;
    int32_t framesSince[MATCHSTATS_TIMED_KINDS];
    int32_t delayedKind;
    KickParams lastKick;
    int32_t counts[kTeams][kSlots][MATCHSTATS_KINDS];
    int32_t bench[kTeams][MATCHSTATS_BENCH][MATCHSTATS_KINDS];
    int32_t benchUsed[kTeams];
    ManRef playerEvent[MATCHSTATS_PLAYER_EVENTS];
    // Events gather in thisMan and thisKind between updates, and the next update copies them to
    // prevMan and prevKind for readers who need a finished frame.
    ManRef prevMan;
    int32_t prevKind;
    ManRef thisMan;
    int32_t thisKind;
};

Stats s;

bool ValidTeam(int team) { return team >= 0 && team < kTeams; }
bool ValidKind(int kind) { return kind >= 0 && kind < MATCHSTATS_KINDS; }

// Frame-only event kind of a kick kind, 0 when the kick has none.
int KickEventKind(int kickKind)
{
    switch (kickKind) {
    case KICKKIND_SPARE_PASS_A: case KICKKIND_SPARE_PASS_B: return MATCHEVENT_KICK_5_6;
    case KICKKIND_VOLLEY_PASS: case KICKKIND_ONBALL_PASS: case KICKKIND_VOLLEY_SHOT: case KICKKIND_ONBALL_SHOT: return MATCHEVENT_KICK_10_11_14_15;
    case KICKKIND_PASS: case KICKKIND_RESTART_PASS: return MATCHEVENT_KICK_1_20;
    case KICKKIND_PRIMARY_PASS: case KICKKIND_SECONDARY_PASS: return MATCHEVENT_KICK_2_3;
    case KICKKIND_POWER_KICK: return MATCHEVENT_KICK_4;
    case KICKKIND_VOLLEY_OR_HEADER: return MATCHEVENT_KICK_27;
    case KICKKIND_KEEPER_DROP_KICK: return MATCHEVENT_KICK_22;
    case KICKKIND_SPARE_CROSS: case KICKKIND_SPARE_CROSS_FIRST_TIME: case KICKKIND_CROSS: return MATCHEVENT_CROSS;
    case KICKKIND_POWER_SHOT: return MATCHEVENT_KICK_12;
    case KICKKIND_CHIP: return MATCHEVENT_KICK_13;
    case KICKKIND_PENALTY: return MATCHEVENT_KICK_19;
    case KICKKIND_STRIKE: return MATCHEVENT_KICK_26;
    case KICKKIND_THROW_IN: return MATCHEVENT_KICK_18;
    case KICKKIND_FREE_KICK_A: case KICKKIND_FREE_KICK_B: {
        // A free kick counts as attacking in the awarded team's half, unless
        // the referee's decision is the ball going out.
        if (s_hooks.restartDecisionKind() == DECISION_BALL_OUT) return MATCHEVENT_KICK_1_20;
        // With attack sign 1 and the ball at x = 20 the product is 20, which gives
        // MATCHEVENT_KICK_12; with sign -1 it is -20, which gives MATCHEVENT_KICK_1_20. Without a
        // ball x is 0 and the result is also MATCHEVENT_KICK_1_20.
        BallState *ball = Ball_GetBall();
        float x = ball ? ball->position.x : 0.0f;
        return (float)MatchEntities_GetAttackSign(SetPieceState_GetTeam()) * x > 0.0f ? MATCHEVENT_KICK_12 : MATCHEVENT_KICK_1_20;
    }
    default: return MATCHEVENT_NONE;
    }
}

void PostRestartEvent()
{
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KICKOFF_AFTER_GOAL: MatchStats_AddBallEvent(MATCHEVENT_KICKOFF_AFTER_GOAL); break;
    // A corner is credited to the man holding the ball if there is one; the other restarts leave
    // the man to be found from the last contact.
    case RESTART_CORNER:
        if (Possession_HasHolder())
            MatchStats_AddEvent(MatchEvent{Possession_GetTeam(), Possession_GetHolderSlot(), MATCHEVENT_CORNER});
        else
            MatchStats_AddBallEvent(MATCHEVENT_CORNER);
        break;
    case RESTART_THROW_IN: MatchStats_AddBallEvent(MATCHEVENT_THROW_IN); break;
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: MatchStats_AddBallEvent(MATCHEVENT_FREE_KICK); break;
    case RESTART_PENALTY: MatchStats_AddBallEvent(MATCHEVENT_PENALTY); break;
    default: break;
    }
}

} // namespace

// Returns the team credited with the event, or -1 when it is refused.
int MatchStats_AddEvent(MatchEvent event)
{
    if (!ValidKind(event.kind)) return -1;
    // During a replay or a cutscene only MATCHEVENT_CUTSCENE passes, so no other event reaches the
    // counters.
    if ((ReplayActive() || CutscenePlaying()) && event.kind != MATCHEVENT_CUTSCENE) return -1;

    int team = event.team;
    int slot = event.player;
    // One missing value discards both: team 1 with slot -1 goes to the man of the last contact,
    // whatever his team. Without a flagged last contact the event is counted for team 0, slot 0.
    if (team == -1 || slot == -1) {
        int flag = 0;
        Footballer *last = Possession_GetLastContact(&flag, nullptr);
        if (last && flag) {
            team = Footballer_GetTeam(last);
            slot = Footballer_GetSlot(last);
        } else {
            team = 0;
            slot = 0;
        }
    }
    if (!ValidTeam(team) || slot < 0 || slot >= kSlots) return -1;

    s.counts[team][slot][event.kind]++;
    // Kinds from MATCHSTATS_TIMED_KINDS up have no timer, and the test keeps them from writing
    // past the array.
    if (event.kind < MATCHSTATS_TIMED_KINDS) s.framesSince[event.kind] = 0;
    // The strict test keeps the first man when the same kind comes twice in a frame.
    if (event.kind > s.thisKind) {
        s.thisKind = event.kind;
        s.thisMan = ManRef{team, slot};
    }
    return team;
}

int MatchStats_AddBallEvent(int kind) { return MatchStats_AddEvent(MatchEvent{-1, -1, kind}); }

// Only the index is checked; team and slot are stored as given.
void MatchStats_NotePlayerEvent(int index, int team, int slot)
{
    if (index < 0 || index >= MATCHSTATS_PLAYER_EVENTS) return;
    s.playerEvent[index] = ManRef{team, slot};
}

// Returns 1 for an index in range even if nothing was noted since the reset. The man is then -1,
// -1, so callers have to test for that as well.
int MatchStats_GetRecord(int index, int *outTeam, int *outSlot)
{
    ManRef r = index >= 0 && index < MATCHSTATS_PLAYER_EVENTS ? s.playerEvent[index] : ManRef{-1, -1};
    if (outTeam) *outTeam = r.team;
    if (outSlot) *outSlot = r.slot;
    return index >= 0 && index < MATCHSTATS_PLAYER_EVENTS;
}

int MatchStats_GetCount(int team, int slot, int kind)
{
    if (!ValidTeam(team) || slot < 0 || slot >= kSlots || !ValidKind(kind)) return 0;
    return s.counts[team][slot][kind];
}

int MatchStats_GetTeamCount(int team, int kind)
{
    if (!ValidTeam(team) || !ValidKind(kind)) return 0;
    int sum = 0;
    for (int slot = 0; slot < kSlots; slot++) sum += s.counts[team][slot][kind];
    for (int b = 0; b < MATCHSTATS_BENCH; b++) sum += s.bench[team][b][kind];
    return sum;
}

int MatchStats_GetBenchCount(int team, int benchRecord, int kind)
{
    if (!ValidTeam(team) || benchRecord < 0 || benchRecord >= MATCHSTATS_BENCH || !ValidKind(kind)) return 0;
    return s.bench[team][benchRecord][kind];
}

void MatchStats_MoveToBench(int team, int slot)
{
    if (!ValidTeam(team) || slot < 0 || slot >= kSlots) return;
    // More departures than bench records add to the last record, so the
    // team totals never lose a man's events.
    int b = s.benchUsed[team] < MATCHSTATS_BENCH ? s.benchUsed[team] : MATCHSTATS_BENCH - 1;
    for (int k = 0; k < MATCHSTATS_KINDS; k++) {
        if (s.benchUsed[team] < MATCHSTATS_BENCH)
            s.bench[team][b][k] = s.counts[team][slot][k];
        else
            s.bench[team][b][k] += s.counts[team][slot][k];
        // Zeroed so that the next man in this slot starts from nothing and the team total does not
        // count these events twice.
        s.counts[team][slot][k] = 0;
    }
    // Stops at MATCHSTATS_BENCH, the value that makes later departures add to the last record
    // instead of overwriting it.
    if (s.benchUsed[team] < MATCHSTATS_BENCH) s.benchUsed[team]++;
}

int MatchStats_GetFrameEvent(ManRef *outMan)
{
    if (outMan) *outMan = s.prevMan;
    return s.prevKind;
}

int MatchStats_GetCurrentFrameEvent(ManRef *outMan)
{
    if (outMan) *outMan = s.thisMan;
    return s.thisKind;
}

int MatchStats_GetFramesSince(int kind)
{
    if (kind < 0 || kind >= MATCHSTATS_TIMED_KINDS) return -1;
    return s.framesSince[kind];
}

// Points at the stored record itself, so a later MatchStats_SetLastKick changes what a kept
// pointer shows.
const KickParams *MatchStats_GetLastKick() { return &s.lastKick; }

void MatchStats_SetLastKick(const KickParams *kick)
{
    if (kick) s.lastKick = *kick;
}

// Walks the active men of the other team and measures in the x-z plane, ignoring height. With no
// opponent closer than 999, or a man who cannot be found, it returns 999 and leaves -1, -1 in
// outMan.
float MatchStats_GetNearestOpponent(ManRef man, ManRef *outMan)
{
    if (outMan) *outMan = ManRef{-1, -1};
    Footballer *self = MatchEntities_GetManChecked(man.team, man.slot);
    if (!self || !ValidTeam(man.team)) return kNoOpponent;
    const Vector4 *p = Footballer_GetPosition(self);
    float best = kNoOpponent;
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        if (Footballer_GetTeam(f) == man.team) continue;
        const Vector4 *q = Footballer_GetPosition(f);
        float dx = q->x - p->x;
        float dz = q->z - p->z;
        float d = std::sqrt(dx * dx + dz * dz);
        if (d < best) {
            best = d;
            if (outMan) *outMan = Footballer_GetId(f);
        }
    }
    return best;
}

// There is one delayed post, so a new one replaces the one still waiting. With 3 frames the event
// is added in the third update from now; 0 and 1 both mean the next update.
void MatchStats_PostDelayed(int kind, int frames)
{
    s.delayedKind = kind;
    s.delayedCountdown = frames;
}

// The last kick is left as it was. Timers start at kNeverFrames, since 0 would read as an event
// that has just happened.
void MatchStats_Reset()
{
    s.delayedCountdown = 0;
    s.delayedKind = 0;
    s.prevKind = 0;
    s.thisKind = 0;
    s.prevMan = ManRef{-1, -1};
    s.thisMan = ManRef{-1, -1};
    for (int32_t &f : s.framesSince) f = kNeverFrames;
    std::memset(s.counts, 0, sizeof s.counts);
    std::memset(s.bench, 0, sizeof s.bench);
    s.benchUsed[0] = s.benchUsed[1] = 0;
    for (ManRef &r : s.playerEvent) r = ManRef{-1, -1};
}

void MatchStats_Update()
{
    // The copy must come before anything below adds an event, or this frame's events would be
    // mixed into the finished frame.
    s.prevMan = s.thisMan;
    s.prevKind = s.thisKind;
    s.thisKind = 0;

    BallState *ball = Ball_GetBall();
    const KickRecord *kick = MatchEntities_GetKickRecord(0);
    if (ball && Ball_WasJustKicked(ball) && kick && kick->kickFlag && !CutscenePlaying()) {
        int kind = KickEventKind(kick->lastKickKind);
        // Written straight to the frame's event, so a kick raises no counter and resets no timer.
        // A later event of a higher kind can still replace it.
        if (kind) s.thisKind = kind;
    }

    // The entered flag stays up until the phase next clears it, so a second update in the same
    // frame would count the restart twice.
    if (MatchPhase_JustEnteredRestart()) PostRestartEvent();
    // Added on each update in play, so a man's count is the number of such frames credited to him
    // through the last contact.
    if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY) MatchStats_AddBallEvent(MATCHEVENT_BALL_IN_PLAY);

    // Timers age after the events above and before the delayed one: a timed event added above
    // already reads 1 when the update ends, while a delayed one reads 0. The limit keeps the
    // counter from overflowing.
    for (int32_t &f : s.framesSince)
        if (f < INT32_MAX) f++;

    if (s.delayedKind != 0) {
        if (s.delayedCountdown > 0) s.delayedCountdown--;
        if (s.delayedCountdown <= 0) {
            int kind = s.delayedKind;
            // Cleared before posting, so an event refused during a replay or cutscene is dropped
            // and not tried again.
            s.delayedKind = 0;
            MatchStats_AddBallEvent(kind);
        }
    }
}
