/*
 * Gathers the frame's events into one RefereeDecision. RefSource_Gather polls ball out, period
 * end, foul and stoppage in that order, each behind its own switch, and a later source overwrites
 * the kind an earlier one wrote. An offside starts a hold that suppresses decisions until
 * RefSource_ReleaseHold; the start tick and the delay are only handed out here, not compared.
 */
#include "game/rules/RefSource.h"

#include "game/common/Tweak.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallOut.h"
#include "game/rules/FoulSource.h"
#include "game/rules/Offside.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/rules/Stoppage.h"

namespace {

constexpr int kMaxMetres = 25;

struct SourceState {
    int enabled[4];
    int decided;
    int hold;
    int32_t holdStart;
    int whistlePending;
    // The wait in ms at 25 metres or more, and the wait when level with the line.
    int baseDelay, levelDelay;
};

SourceState s = {{1, 1, 1, 0}, 0, 0, 0, 0, 0, 1500};

} // namespace

void RefSource_Reset()
{
    s = SourceState{{1, 1, 1, 0}, 0, 0, 0, 0, 0, 1500};
}

void RefSource_DeInit() {}

void RefSource_SetEnabled(int kind, int on)
{
    if (kind >= DECISION_BALL_OUT && kind <= DECISION_STOPPAGE) s.enabled[kind - DECISION_BALL_OUT] = on ? 1 : 0;
}

int RefSource_IsEnabled(int kind)
{
    return kind >= DECISION_BALL_OUT && kind <= DECISION_STOPPAGE ? s.enabled[kind - DECISION_BALL_OUT] : 0;
}

void RefSource_Gather(RefereeDecision *d)
{
    if (!d) return;
    if (s.enabled[DECISION_BALL_OUT - 1] && BallOut_IsOut()) {
        const int period = MatchPhase_GetPeriod();
        // Set before the period check below, so a golden goal in the same frame as a period end
        // keeps its ball-out decision.
        if (RefDecision_GetTieBreakRule() == TIEBREAK_GOLDEN_GOAL && (period == MATCHPERIOD_EXTRA_FIRST_HALF || period == MATCHPERIOD_EXTRA_SECOND_HALF) &&
            BallOut_GetType() == BALLOUT_GOAL)
            s.decided = 1;
        d->made = 1;
        d->kind = DECISION_BALL_OUT;
        d->ballOutType = BallOut_GetType();
        d->team = BallOut_GetTeam();
    }
    int periodEnd = 0;
    if (s.enabled[DECISION_PERIOD - 1]) {
        periodEnd = PeriodEnd_IsFlagged();
        if (periodEnd && !s.decided) {
            d->made = 1;
            d->kind = DECISION_PERIOD;
            d->periodType = PeriodEnd_GetType();
        }
    }
    // A flagged period end shuts out the foul even when a decided match kept the period decision
    // from being written.
    if (s.enabled[DECISION_FOUL - 1] && !periodEnd && FoulSource_IsFoul()) {
        d->made = 1;
        d->kind = DECISION_FOUL;
        d->team = FoulSource_GetTeam();
        d->foulType = FoulSource_GetType();
        if (d->foulType == FOULTYPE_OFFSIDE) {
            s.hold = 1;
            s.holdStart = MatchClock_GetTickMs();
            Offside_SetArmed(0);
            s.whistlePending = 1;
        }
    }
    if (s.enabled[DECISION_STOPPAGE - 1] && Stoppage_TakeLatch()) {
        d->made = 1;
        d->kind = DECISION_STOPPAGE;
    }
    // Must stay last: it withdraws whatever any source made, on this call and each later one until
    // the release. The other fields stay filled in.
    if (s.hold) d->made = 0;
}

int RefSource_IsHeld() { return s.hold; }

void RefSource_ReleaseHold()
{
    s.hold = 0;
    s.whistlePending = 0;
}

void RefSource_ReleaseHoldAlt() { RefSource_ReleaseHold(); }

int RefSource_IsMatchDecided() { return s.decided; }
void RefSource_SetMatchDecided(int decided) { s.decided = decided ? 1 : 0; }
int RefSource_IsWhistlePending() { return s.whistlePending; }
void RefSource_ClearWhistlePending() { s.whistlePending = 0; }
int32_t RefSource_GetHoldStart() { return s.holdStart; }

// Falls linearly from levelDelay to baseDelay, in whole metres clamped to 0..25. With the start
// values 10.9 m counts as 10, so -15 / -25 = 0.6 and the wait is 900 ms; from 25 m on it is 0.
int RefSource_GetOffsideDelay(float metres)
{
    int d = (int)metres;
    if (d < 0) d = 0;
    if (d > kMaxMetres) d = kMaxMetres;
    return s.baseDelay + (int)((float)(d - kMaxMetres) / (float)(0 - kMaxMetres) * (float)(s.levelDelay - s.baseDelay));
}

void RefSource_OnOffsideDelayTweak()
{
    // Both delays equal the tweak from now on: the distance no longer matters.
    s.baseDelay = s.levelDelay = g_tweak.offsideDelay;
}

void RefSource_SetRestartKickOff(RefereeDecision *decision)
{
    if (decision) decision->restartType = RESTART_KICKOFF_AFTER_GOAL;
}
