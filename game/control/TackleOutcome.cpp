/*
 * Judges a tackle by adding the angle of approach, a random draw and an attribute difference, and
 * comparing the sum with tweak thresholds. TackleOutcome_Resolve first settles the cases that need
 * no contest, then takes a slide or a standing branch; cards and injury are drawn only after a
 * foul, which only the slide branch can give. The record of the last tackle is separate state that
 * the resolution neither reads nor changes.
 */
#include "game/control/TackleOutcome.h"

#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/common/Tweak.h"
#include "game/control/Equations.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/data/SquadPick.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {
struct LastTackle {
    int recorded;
    int team, slot;
    int32_t timeMs;
};
LastTackle s_last;

constexpr float kToDegrees = 57.29578f;
// Action codes of a victim who loses the ball without a contest.
constexpr int kVictimFreeCodes[] = {0, 146, ACTION_SHIELD_STANCE, 148};

// True only for a controlled man whose target point query answers something other than 1; an
// uncontrolled man gives false.
bool StickReleased(const Footballer *f)
{
    Vector4 p;
    return Selection_IsControlled(f) && Selection_GetTargetPoint(f, &p) != 1;
}

void Set(int *out, int v)
{
    if (out) *out = v;
}
} // namespace

void TackleOutcome_Init() { s_last = LastTackle{}; }
void TackleOutcome_Reset() { s_last = LastTackle{}; }

void TackleOutcome_RecordTackle(const Footballer *challenger)
{
    if (!challenger) return;
    s_last.recorded = 1;
    s_last.team = Footballer_GetTeam(challenger);
    s_last.slot = Footballer_GetSlot(challenger);
    s_last.timeMs = MatchClock_GetElapsedMs();
}

int TackleOutcome_GetLastTackle(int *team, int *slot, int32_t *timeMs)
{
    if (!s_last.recorded) return 0;
    if (team) *team = s_last.team;
    if (slot) *slot = s_last.slot;
    if (timeMs) *timeMs = s_last.timeMs;
    return 1;
}

float Tackle_GetApproachAngle(const Footballer *t, const Footballer *v)
{
    if (!t || !v) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(t), *q = Footballer_GetPosition(v);
    // The victim's heading is taken off the direction to the tackler. For a victim at the origin
    // with heading 0 and a tackler at x = -1, atan2f gives pi, so the answer is 180, from behind.
    const float a = Angle_Wrap(atan2f(p->z - q->z, p->x - q->x) - Footballer_GetHeading(v));
    return fabsf(a) * kToDegrees;
}

int TackleOutcome_Resolve(const Footballer *t, const Footballer *v, int kind, int *outFoul, int *outInjury,
                          int *outYellow, int *outRed)
{
    Set(outFoul, 0);
    Set(outInjury, 0);
    Set(outYellow, 0);
    Set(outRed, 0);
    if (!t || !v) return 0;
    if (Support_IsSupporter(Footballer_GetTeam(t), Footballer_GetSlot(t))) return 0;
    if (ActionRequest_IsHumanControlled(t) && Footballer_GetActionCode(t) == 0) return 0;
    if (StickReleased(t)) return 0;

    // These cases return a won tackle before any random draw, with every output still 0, so they
    // can't bring a foul, card or injury.
    if (Footballer_IsOnBall(v) || StickReleased(v)) return 1;
    const int vc = Footballer_GetActionCode(v);
    for (int c : kVictimFreeCodes)
        if (vc == c) return 1;

    const float A = Tackle_GetApproachAngle(t, v);
    const float a0 = Equations_GetAttribute(t, TACKLEOUTCOME_ATTR_TACKLER);
    const float a6t = Equations_GetAttribute(t, TACKLEOUTCOME_ATTR_STANDING);
    const float a6v = Equations_GetAttribute(v, TACKLEOUTCOME_ATTR_STANDING);
    const float a9v = Equations_GetAttribute(v, TACKLEOUTCOME_ATTR_VICTIM);
    // Positive when the victim's attribute is the higher one, which pushes the slide sums toward a
    // foul, a card and an injury.
    const float d = a9v - a0;
    const TweakVars &w = g_tweak;

    int won = 0, foul = 0;
    if (kind == TACKLEOUTCOME_KIND_SLIDE) {
        won = 1;
        const float r = GameRandom_Float(-w.v3SlideRnd, w.v3SlideRnd);
        // With A = 120, r = 5 and d = 10 the sum is 135, a foul at a threshold of 130. With no
        // holder the slide is a foul whatever the sum, and won stays 1 either way.
        foul = (A + r + d >= w.v4SlideFoulResult || !Possession_HasHolder()) ? 1 : 0;
    } else {
        const float r = GameRandom_Float(-w.v8StandingRnd, w.v8StandingRnd);
        // A divisor of 0 (the tweak allows it) leaves the attributes out
        // rather than making the sum infinite.
        const float div = w.v9StandingStatDivisior;
        // A low S wins. With A = 40, r = 0, victim attributes 80 and 70, tackler attributes 60 and
        // 50 and a divisor of 10, S is 40 + 40 / 10 = 44.
        const float S = A + r + (div != 0.0f ? (a6v + a9v - a6t - a0) / div : 0.0f);
        won = S <= w.v10StandingWinTackleResult && Possession_HasHolder() ? 1 : 0;
    }
    Set(outFoul, foul);
    if (foul) {
        const float c = GameRandom_Float(0.0f, w.v1SlideCardRnd);
        const float i = GameRandom_Float(0.0f, w.v2SlideInjRnd);
        const float r3 = GameRandom_Float(-w.v3SlideRnd, w.v3SlideRnd);
        // Both sums share r3 and d, so a harsh draw raises the card and the injury together; c and
        // i vary them separately.
        const float C = A + c + r3 + d, I = A + i + r3 + d;
        // The red threshold itself still gives yellow and red starts just above it, so one foul
        // never sets both.
        Set(outYellow, w.v5SlideYellowCardResult <= C && C <= w.v6SlideRedCardResult ? 1 : 0);
        Set(outRed, w.v6SlideRedCardResult < C && C <= w.vxSlideCardMaximumValue ? 1 : 0);
        const SquadPick *pick = SquadPick_ForSide(MatchEntities_TeamToSide(Footballer_GetTeam(v)));
        // The forcing tweak replaces only the threshold test; the pick for the victim's side must
        // still not be empty.
        Set(outInjury, (I >= w.v7SlideInjuryResult || w.forceFoulCauseInjury) && !SquadPick_IsEmpty(pick) ? 1 : 0);
    }
    return won;
}
