#include "game/rules/RefSource.h"

#include "game/common/Tweak.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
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
    if (kind >= 1 && kind <= 4) s.enabled[kind - 1] = on ? 1 : 0;
}

int RefSource_IsEnabled(int kind) { return kind >= 1 && kind <= 4 ? s.enabled[kind - 1] : 0; }

void RefSource_Gather(RefereeDecision *d)
{
    if (!d) return;
    if (s.enabled[0] && BallOut_IsOut()) {
        const int period = MatchPhase_GetPeriod();
        if (RefDecision_GetTieBreakRule() == 2 && (period == 3 || period == 4) && BallOut_GetType() == BALLOUT_GOAL)
            s.decided = 1;
        d->made = 1;
        d->kind = 1;
        d->ballOutType = BallOut_GetType();
        d->team = BallOut_GetTeam();
    }
    int periodEnd = 0;
    if (s.enabled[1]) {
        periodEnd = PeriodEnd_IsFlagged();
        if (periodEnd && !s.decided) {
            d->made = 1;
            d->kind = 2;
            d->periodType = PeriodEnd_GetType();
        }
    }
    if (s.enabled[2] && !periodEnd && FoulSource_IsFoul()) {
        d->made = 1;
        d->kind = 3;
        d->team = FoulSource_GetTeam();
        d->foulType = FoulSource_GetType();
        if (d->foulType == 3) {
            s.hold = 1;
            s.holdStart = MatchClock_GetTickMs();
            Offside_SetArmed(0);
            s.whistlePending = 1;
        }
    }
    if (s.enabled[3] && Stoppage_TakeLatch()) {
        d->made = 1;
        d->kind = 4;
    }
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
    if (decision) decision->restartType = 1;
}
