/*
 * Counts elapsed clock milliseconds in steps of 20 and converts them to the game seconds shown, by
 * the ratio of game length to clock length. MatchClock_Tick drives one shared state: it advances
 * the count, draws stoppage time once per half and recomputes the shown time. With referee periods
 * on, a half ends when MatchClock_EndHalf is called; otherwise the tick ends play at the full
 * clock length. Starting the second half does not set the running flag, so a stopped clock also
 * needs MatchClock_Start.
 */
#include "game/match/MatchClock.h"

#include "Core/system/CRand.h"
#include "game/match/Geom.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/common/DebugMenu.h"
#include "game/common/Tweak.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr int32_t kStoppageMin = 60, kStoppageMax = 210;
constexpr int32_t kFullTime = 5400, kHalfTime = 2700;
constexpr float kEndWarning = 15.0f;

struct ClockState {
    // Goes on from the middle of the clock length in the second half and restarts at 0 on a
    // rescale.
    int32_t elapsedMs;
    int32_t running, debugPaused;
    int32_t clockLengthMs, stoppageMs, gameLengthMs;
    int32_t rate;
    // Grows on each tick, paused or not, unlike elapsedMs.
    int32_t tickMs;
    int32_t shownSeconds;
    int32_t firstHalf, stoppageDrawn, halfEnded, rescaled, refereePeriods;
    // The clock length before the last rescale; it counts only while rescaled is set.
    int32_t carriedMs;
    // -1 means no menu item yet, which makes RefreshMenuText do nothing after a quiet init alone.
    int32_t menuItem = -1;
    int registered;
};
ClockState s;

// Game time per unit of clock time: 5400000 / 300000 = 18 with the initial lengths. A zero clock
// length gives 0 instead of a division by zero.
float Ratio() { return s.clockLengthMs ? (float)s.gameLengthMs / (float)s.clockLengthMs : 0.0f; }
// The second half ends at the full length because elapsedMs is not restarted between halves:
// 150000, then 300000, for a 300000 ms clock.
int32_t HalfLength() { return s.firstHalf ? s.clockLengthMs / 2 : s.clockLengthMs; }

void RefreshMenuText()
{
    if (s.menuItem < 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Toggle ClockPaused state (%s)", s.debugPaused ? "Paused" : "Running");
    DebugMenu_SetItemText(s.menuItem, text);
}

void TogglePaused()
{
    s.debugPaused = !s.debugPaused;
    RefreshMenuText();
}

void ComputeShown()
{
    // A rescale restarts the count, so the earlier length is added to carry on from it: 300000 ms
    // at ratio 18 shows 5400 seconds.
    int32_t ms = s.elapsedMs + (s.rescaled ? s.carriedMs : 0);
    s.shownSeconds = (int32_t)(Ratio() * (float)ms) / 1000;
}
} // namespace

void MatchClock_InitQuiet()
{
    s.running = 0;
    s.debugPaused = 0;
    s.firstHalf = 1;
    s.stoppageDrawn = s.halfEnded = s.rescaled = 0;
    s.clockLengthMs = 300000;
    s.gameLengthMs = 5400000;
    s.rate = 1;
    s.elapsedMs = 0;
    s.shownSeconds = 0;
    s.refereePeriods = 1;
    s.tickMs = 0;
}

void MatchClock_Init()
{
    MatchClock_InitQuiet();
    // Repeated calls reset the clock but add the menu item just once.
    if (!s.registered) {
        s.registered = 1;
        s.menuItem = DebugMenu_AddItem(0, "Toggle ClockPaused state");
        DebugMenu_BindButton(s.menuItem, 6, TogglePaused);
        RefreshMenuText();
    }
}

void MatchClock_Setup(int32_t clockLengthMs, int32_t gameLengthMs, int32_t mode)
{
    s.clockLengthMs = clockLengthMs;
    s.gameLengthMs = gameLengthMs;
    s.running = 0;
    s.debugPaused = 0;
    s.stoppageDrawn = 0;
    s.halfEnded = 0;
    s.rescaled = 0;
    s.firstHalf = 1;
    // Other modes keep the rate, the count and the shown time. The clock stays stopped in every
    // mode until MatchClock_Start.
    if (mode == 0 || mode == 1) {
        s.rate = 1;
        s.elapsedMs = 0;
        s.shownSeconds = 0;
    }
    s.refereePeriods = mode == 0;
}

void MatchClock_Start() { s.running = 1; }
void MatchClock_Stop() { s.running = 0; }
int MatchClock_IsRunning() { return s.running; }

// Returns the previous state, so a caller can put it back.
int MatchClock_SetPaused(int flag)
{
    int previous = s.debugPaused;
    s.debugPaused = flag ? 1 : 0;
    RefreshMenuText();
    return previous;
}

int MatchClock_IsPaused() { return s.debugPaused; }

void MatchClock_Pause()
{
    s.debugPaused = 1;
    RefreshMenuText();
}

void MatchClock_Tick()
{
    s.tickMs += 20;
    int32_t state = MatchPhase_GetState();
    bool advances = (state == MATCHSTATE_IN_PLAY ||
                     (state == MATCHSTATE_RESTART_PENDING && SetPieceState_GetRestartType() == RESTART_KEEPER_HOLDS)) &&
                    !s.debugPaused;
    if (advances) {
        if (s.running) s.elapsedMs += s.rate * 20;
        if (s.refereePeriods) {
            // True on the first advancing tick past the half's length; stoppageDrawn keeps later
            // ticks from drawing a new value.
            if (s.elapsedMs > HalfLength() && !s.stoppageDrawn) {
                s.stoppageDrawn = 1;
                float r = (float)CRand_Next();
                // A draw of 0 gives 60 game seconds and 32767 gives 210. At ratio 18, 60 game
                // seconds become about 3333 clock milliseconds.
                float gameSeconds = r / 32767.0f * (float)(kStoppageMax - kStoppageMin) + (float)kStoppageMin;
                float clockPerGame = s.gameLengthMs ? (float)s.clockLengthMs / (float)s.gameLengthMs : 0.0f;
                s.stoppageMs = (int32_t)(gameSeconds * 1000.0f * clockPerGame);
            }
            // MatchClock_EndHalf only sets the flag; the clock stops here, on the next tick that
            // advances.
            if (s.halfEnded) s.running = 0;
        } else if (s.rate > 0 && s.elapsedMs > s.clockLengthMs) {
            s.elapsedMs = s.clockLengthMs;
            s.halfEnded = 1;
            s.running = 0;
        } else if (s.halfEnded) {
            s.running = 0;
        }
    }
    ComputeShown();
}

void MatchClock_EndHalf() { s.halfEnded = 1; }

void MatchClock_StartSecondHalf()
{
    int32_t target = s.gameLengthMs / 2000;
    s.elapsedMs = s.clockLengthMs / 2;
    // Rounding can miss the half-way second, so the count moves 1 ms at a time until it shows, for
    // at most 1000 steps. Carried time is left out because target covers this period alone.
    for (int step = 0; step < 1000; step++) {
        int32_t shown = (int32_t)((float)s.elapsedMs * Ratio()) / 1000;
        if (shown == target) break;
        s.elapsedMs += shown < target ? 1 : -1;
    }
    s.halfEnded = 0;
    s.firstHalf = 0;
    s.stoppageDrawn = 0;
}

void MatchClock_Rescale(int32_t gameLengthMs)
{
    s.rescaled = 1;
    // Saved before the clock length is replaced. The new length keeps the ratio: going from
    // 5400000 to 1800000 game ms turns a 300000 ms clock into about 100000.
    s.carriedMs = s.clockLengthMs;
    if (s.gameLengthMs) s.clockLengthMs = (int32_t)((float)gameLengthMs / (float)s.gameLengthMs * (float)s.clockLengthMs);
    s.gameLengthMs = gameLengthMs;
    s.elapsedMs = 0;
    s.halfEnded = 0;
    s.firstHalf = 1;
    s.stoppageDrawn = 0;
}

// Leaves the lengths, rate and running flag as they are, so a rescaled length stays in force and
// only the carried time is dropped.
void MatchClock_Reset()
{
    s.elapsedMs = 0;
    s.rescaled = 0;
    s.firstHalf = 1;
    s.stoppageDrawn = 0;
    s.halfEnded = 0;
}

int32_t MatchClock_GetSeconds() { return s.shownSeconds; }

void MatchClock_GetMinutesSeconds(int32_t *outMinutes, int32_t *outSeconds)
{
    if (outMinutes) *outMinutes = s.shownSeconds / 60;
    if (outSeconds) *outSeconds = s.shownSeconds % 60;
}

void MatchClock_FormatTime(char *buffer, int size, int32_t seconds)
{
    if (buffer && size > 0) std::snprintf(buffer, (size_t)size, "%02d:%02d", seconds / 60, seconds % 60);
}

int32_t MatchClock_ToMinutes(int32_t seconds) { return seconds / 60; }
int32_t MatchClock_SecondsPart(int32_t seconds, int32_t minutes) { return seconds - minutes * 60; }
int32_t MatchClock_GetElapsedMs() { return s.elapsedMs; }
int32_t MatchClock_GetElapsedMs2() { return s.elapsedMs; }
// The shown seconds follow on the next MatchClock_Tick.
void MatchClock_SetElapsedMs(int32_t ms) { s.elapsedMs = ms; }
int32_t MatchClock_GetTickMs() { return s.tickMs; }
int32_t MatchClock_GetTickMsSince(int32_t value) { return s.tickMs - value; }
int MatchClock_IsFirstHalf() { return s.firstHalf; }
int MatchClock_IsTimeUp() { return s.halfEnded; }
int MatchClock_IsFirstHalfOver() { return s.halfEnded && s.firstHalf; }
int MatchClock_IsSecondHalfOver() { return s.halfEnded && !s.firstHalf; }
int MatchClock_IsInStoppageTime() { return s.stoppageDrawn; }
int MatchClock_IsRescaled() { return s.rescaled; }
int32_t MatchClock_GetFullTimeSeconds() { return kFullTime; }
int32_t MatchClock_GetHalfTimeSeconds() { return kHalfTime; }
float MatchClock_GetEndWarningSeconds() { return kEndWarning; }
int32_t MatchClock_GetClockLengthMs() { return s.clockLengthMs; }
int32_t MatchClock_GetStoppageMs() { return s.stoppageMs; }

// Clock seconds, not game seconds. At a rate other than 1 the current count is left out and only
// carried time remains.
int32_t MatchClock_GetPlayedSeconds()
{
    int32_t ms = (s.rate == 1 ? s.elapsedMs : 0) + (s.rescaled ? s.carriedMs : 0);
    return ms / 1000;
}

int32_t MatchClock_GetStoppageMinutes()
{
    return Geom_RoundToInt((float)s.stoppageMs * Ratio() * (1.0f / 60000.0f));
}

int32_t MatchClock_GameToClockMs(int32_t gameMs)
{
    if (s.clockLengthMs == 0) return 0;
    // Rounded up so that the result covers the whole game time: 1000 game ms at ratio 18 is 55.6,
    // so 56.
    return (int32_t)std::ceil((float)gameMs / Ratio());
}

int32_t MatchClock_GetRemainingSeconds()
{
    // The ratio is kept as an integer quotient here (4 for the 20-minute clock).
    int32_t ratio = s.clockLengthMs ? s.gameLengthMs / s.clockLengthMs : 0;
    // In the first half of a 300000 ms clock, with 140000 elapsed and no stoppage: 18 * 10000 /
    // 1000 = 180 game seconds.
    return (int32_t)((int64_t)ratio * (s.stoppageMs + HalfLength() - s.elapsedMs)) / 1000;
}

int32_t MatchClock_TimeToMs(int32_t hours, int32_t minutes, int32_t seconds)
{
    return minutes * 60000 + hours * 3600000 + seconds * 1000;
}

void MatchClock_SplitMs(int32_t ms, int32_t *outMinutes, int32_t *outSeconds)
{
    int32_t minutes = ms / 60000;
    if (outMinutes) *outMinutes = minutes;
    // 125500 ms gives 2 minutes and 125 - 120 = 5 seconds.
    if (outSeconds) *outSeconds = ms / 1000 - minutes * 60;
}

int MatchClock_IsStoppedForTransition() { return !s.running && MatchPhase_GetPendingTransition() == MATCHTRANSITION_ADVANCE; }
void MatchClock_SetRate(int32_t rate) { s.rate = rate; }
int32_t MatchClock_GetRate() { return s.rate; }

void MatchClock_DebugEndPeriod()
{
    if (!g_tweak.endPeriod) return;
    // Ahead of the half's length, so the next tick draws the stoppage time.
    s.elapsedMs = s.firstHalf ? kFullTime * 1000 : kHalfTime * 1000;
}

void MatchClock_DebugFreeze() { TogglePaused(); }
