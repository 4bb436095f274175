/*
 * Tells the referee when a period starts and when it may end. Update clears the type on each call
 * and raises at most one event, but it leaves the flag for ClearFlag to drop. ClearFlag also wipes
 * the ball-out note, so within a frame the order is ClearFlag, NoteBallOut, then Update. The end
 * test stores what it saw whenever it says yes, and the debug display draws that copy.
 */
#include "game/rules/PeriodEnd.h"

#include "game/match/Ball.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/common/Util.h"
#include "game/rules/FoulReport.h"
#include "game/rules/RefereeHooks.h"

#include <cmath>

namespace {

// Seconds around the end of stoppage time at which the end test changes its rule; kEarly is used
// negated, as 30 seconds before the end.
constexpr int kEarly = 30, kMiddle = 60, kLate = 360;
constexpr float kZone = 32.46f;
// A third of 52.46, so -kThird to kThird is the middle third of a pitch that reaches 52.46 each
// way.
constexpr float kThird = 17.486666f;
constexpr float kPressure = 7.0f, kSearch = 14.0f;
constexpr float kStillSpeed = 0.4f;

struct PeriodEndRecord {
    int flag, type, outNote;
};

PeriodEndRecord s;
PeriodEndEvaluation s_last;

// Nearest opponent of the team to the ball, from 14 m.
float NearestOpponent(int team, const Vector4 &ball)
{
    // Starting at the search radius means that with no opponent inside 14 m the answer is 14,
    // which passes the 7 m pressure test.
    float best = kSearch;
    for (int slot = 0; slot < 11; slot++) {
        if (!MatchEntities_IsManActive(1 - team, slot)) continue;
        Vector4 p;
        MatchEntities_GetManPosition(&p, 1 - team, slot);
        const float dx = p.x - ball.x, dz = p.z - ball.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < best) best = d;
    }
    return best;
}

} // namespace

void PeriodEnd_Reset() { s.outNote = 0; }
void PeriodEnd_ClearFlag()
{
    s.flag = 0;
    s.outNote = 0;
}
void PeriodEnd_NoteBallOut() { s.outNote = 1; }
int PeriodEnd_IsFlagged() { return s.flag; }
int PeriodEnd_GetType() { return s.type; }
void PeriodEnd_SetFlag(int flag) { s.flag = flag; }
void PeriodEnd_SetType(int type) { s.type = type; }
int PeriodEnd_IsPeriodStart() { return s.flag && s.type == PERIODEVENT_START; }

void PeriodEnd_Update()
{
    s.type = PERIODEVENT_NONE;
    const int state = MatchPhase_GetState();
    if (state == MATCHSTATE_STOPPAGE) {
        const int period = MatchPhase_GetPeriod();
        // Only a first stoppage straight from idle counts, and only for these three periods; other
        // periods raise no start here.
        if (MatchPhase_JustEnteredStoppage() && MatchPhase_GetPrevState() == MATCHSTATE_IDLE &&
            (period == MATCHPERIOD_FIRST_HALF || period == MATCHPERIOD_EXTRA_FIRST_HALF || period == MATCHPERIOD_SHOOTOUT)) {
            s.flag = 1;
            s.type = PERIODEVENT_START;
        }
        return;
    }
    if (state != MATCHSTATE_IN_PLAY || MatchEntities_IsKeeperPractice()) return;
    // A card is shown before the whistle.
    if (FoulReport_IsFoul() && FoulReport_GetCard() != FOULCARD_NONE) return;
    // The clock test comes first, so outside stoppage time the end test does not run and the
    // stored evaluation stays as it was.
    if (!MatchClock_IsInStoppageTime() || !PeriodEnd_IsSafeToEnd()) return;
    MatchClock_EndHalf();
    s.flag = 1;
    s.type = PERIODEVENT_END;
}

int PeriodEnd_IsSafeToEnd()
{
    BallState *ball = MatchEntities_GetBall();
    const Vector4 pos = *Ball_GetPosition(ball);
    // Negative before the end and positive after it: 20 seconds remaining gives -20, 45 seconds
    // past the end gives 45.
    const int over = -MatchClock_GetRemainingSeconds();
    const int team = Possession_HasTeamPossession() ? Possession_GetTeam() : -1;
    bool yes = false;
    // Before -30 never; from -30 to -1 only if the ball went out; from 0 to 59 also in the middle
    // third; from 60 to 359 by possession and zone; from 360 on only the ball's speed counts, and
    // the out note no longer matters.
    if (over < -kEarly) {
        yes = false;
    } else if (over < 0) {
        yes = s.outNote != 0;
    } else if (over < kMiddle) {
        yes = (pos.x >= -kThird && pos.x < kThird) || s.outNote;
    } else if (over < kLate) {
        if (team == 0 || team == 1) {
            // Measured along the team's attack: a side attacking -x with the ball at x = -40 gets
            // 40 and plays on, while at x = 40 it gets -40 and needs the nearest opponent at least
            // 7 m from the ball.
            const float zoneX = MatchEntities_GetAttackSign(team) * pos.x;
            if (zoneX > kZone) yes = false;                                    // attacking
            else if (zoneX < -kZone) yes = NearestOpponent(team, pos) >= kPressure; // defending
            else yes = true;
        } else {
            // Nobody in possession: the ball is judged as in the middle zone.
            yes = std::fabs(pos.x) <= kZone;
        }
        yes = yes || s.outNote;
    } else {
        yes = Ball_GetSpeed(ball) < kStillSpeed;
    }
    if (yes) {
        // Written only on a yes, so a later no keeps the last allowed end on display. A direct
        // call of this function overwrites it as well.
        s_last = PeriodEndEvaluation{};
        s_last.over = over;
        s_last.outNote = s.outNote;
        s_last.team = team;
        s_last.oldBall = *Ball_GetReferencePosition(ball);
        s_last.newBall = pos;
        s_last.velocity = *Ball_GetVelocity(ball);
    }
    return yes ? 1 : 0;
}

const PeriodEndEvaluation *PeriodEnd_GetLastEvaluation() { return &s_last; }

void PeriodEnd_DrawDebug()
{
    constexpr int kFont = 3;
    constexpr uint32_t kColour = 0xFFF0F0F0u;
    constexpr float kX = 330.0f;
    const PeriodEndEvaluation &e = s_last;
    char line[50];
    RefereeHooks_DrawDebugText(kFont, kX, 210.0f, kColour, "Last play end");
    Util_Format(line, sizeof(line), "over = %d (%d %d %d)", e.over, kEarly, kMiddle, kLate);
    RefereeHooks_DrawDebugText(kFont, kX, 230.0f, kColour, line);
    Util_Format(line, sizeof(line), "oldb %f, %f", (double)e.oldBall.x, (double)e.oldBall.z);
    RefereeHooks_DrawDebugText(kFont, kX, 250.0f, kColour, line);
    Util_Format(line, sizeof(line), "newb %f, %f", (double)e.newBall.x, (double)e.newBall.z);
    RefereeHooks_DrawDebugText(kFont, kX, 270.0f, kColour, line);
    Util_Format(line, sizeof(line), "v=%f, %f", (double)e.velocity.x, (double)e.velocity.z);
    RefereeHooks_DrawDebugText(kFont, kX, 290.0f, kColour, line);
    Util_Format(line, sizeof(line), "or=%f", (double)e.orWord);
    RefereeHooks_DrawDebugText(kFont, kX, 310.0f, kColour, line);
    Util_Format(line, sizeof(line), "t=%d, close=%d, press=%d", e.team, e.close, e.press);
    RefereeHooks_DrawDebugText(kFont, kX, 330.0f, kColour, line);
    Util_Format(line, sizeof(line), "oop=%d", e.outNote);
    RefereeHooks_DrawDebugText(kFont, kX, 350.0f, kColour, line);
}
