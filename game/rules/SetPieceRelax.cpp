/*
 * Holds a relax flag, a countdown and a remembered spot for each man, and steps a small state
 * cycle once per frame. Start arms it and builds the zones; Update moves on once the set piece is
 * no longer in progress, and again when the ball is held, bounces or lies on the ground, which
 * starts the countdowns. An abort test, switched on at the kick, can end everything early. Spots
 * must be captured before the countdowns start, since a corner's times are measured from them.
 */
#include "game/rules/SetPieceRelax.h"

#include "game/control/ActiveMan.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceAITuning.h"

#include <cmath>

namespace {

constexpr float kPitchLength = 104.92f, kPitchWidth = 69.605f;
constexpr float kHalfLength = 52.46f, kHalfWidth = 34.8025f;
constexpr float kAttackedHalfRatio = 0.5f;

struct State {
    int state;
    int watch;
    int running;
    int team;
    int attackSign;
    int restartType;
    int free[2][11];
    float time[2][11];
    float spotX[2][11], spotZ[2][11];
    SetPieceRelaxZone zoneA, zoneB;
    int initialised;
};
State s{RELAX_STATE_OFF};

bool ValidMan(int team, int slot) { return team >= 0 && team < 2 && slot >= 0 && slot < 11; }

void SetAllFree(int v)
{
    for (auto &team : s.free)
        for (int &f : team) f = v;
}

// A man or ball exactly on the border counts as inside.
bool Outside(const SetPieceRelaxZone &z, float x, float zz)
{
    return x < z.minX || x > z.maxX || zz < z.minZ || zz > z.maxZ;
}

// Both zones are switched off first, so nothing carries over from the previous restart. Where zone
// A stays off, a man's position never ends his relax.
void BuildZones()
{
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    s.zoneA = SetPieceRelaxZone{};
    s.zoneB = SetPieceRelaxZone{};
    if (s.restartType == RESTART_CORNER) {
        s.zoneA = SetPieceRelax_ZoneFromRatios(s.attackSign, t->cornerCanRelaxPitchRatioX, 1.0f, 0.0f, 1.0f);
        s.zoneB = SetPieceRelax_ZoneFromRatios(s.attackSign, t->cornerAbortRelaxPitchRatioX, 1.0f, 0.0f, 1.0f);
    } else if (s.restartType == RESTART_FREE_KICK_NEAR || s.restartType == RESTART_PENALTY) {
        s.zoneA = SetPieceRelax_ZoneFromRatios(s.attackSign, kAttackedHalfRatio, 1.0f, 0.0f, 1.0f);
    }
}

// A loose ball can abort only through zone B, which only a corner has; an opposing holder aborts
// after any restart type.
bool AbortHolds()
{
    BallState *ball = MatchEntities_GetBall();
    if (s.zoneB.on && ball) {
        const Vector4 *b = Ball_GetPosition(ball);
        if (Outside(s.zoneB, b->x, b->z)) return true;
    }
    if (Possession_HasHolder()) {
        const Footballer *h = Possession_GetHolder();
        if (h && Footballer_GetTeam(h) != s.team) return true;
    }
    return false;
}

bool BallCameDown()
{
    BallState *ball = MatchEntities_GetBall();
    if (Possession_HasHolder()) return true;
    return ball && (Ball_HasBouncedThisFrame(ball) || Ball_IsOnGround(ball));
}

void CountdownStep()
{
    const float ms = (float)FrameTiming_GetMsPerFrame();
    int anyFree = 0;
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            if (!s.free[t][m]) continue;
            s.time[t][m] -= ms;
            // The time must fall below zero: with 100 ms and 20 ms frames it reaches 0 on the
            // fifth step, and the man is let go on the sixth.
            if (SetPieceRelax_IsOutsideZoneA(t, m) || ActiveMan_GetControlMode(t, m) != CONTROL_CPU ||
                s.time[t][m] < 0.0f)
                s.free[t][m] = 0;
            anyFree |= s.free[t][m];
        }
    // Nobody left to relax: the relax is over, and with it the set piece's
    // shape (its runner marking and runs would otherwise outlive it).
    if (!anyFree) s.running = 0;
}

} // namespace

SetPieceRelaxZone SetPieceRelax_ZoneFromRatios(int attackSign, float x0, float x1, float z0, float z1)
{
    SetPieceRelaxZone z{};
    if (attackSign >= 0) {
        z.minX = x0 * kPitchLength - kHalfLength;
        z.maxX = x1 * kPitchLength - kHalfLength;
    } else {
        z.minX = (1.0f - x1) * kPitchLength - kHalfLength;
        z.maxX = (1.0f - x0) * kPitchLength - kHalfLength;
    }
    z.minZ = z0 * kPitchWidth - kHalfWidth;
    z.maxZ = z1 * kPitchWidth - kHalfWidth;
    z.on = 1;
    return z;
}

// Falls in a straight line from maxMs at the goal to minMs at the radius: with 3000, 1000 and a
// radius of 20, a man 5 m away gets 3000 - 2000 * 5 / 20 = 2500 ms.
float SetPieceRelax_CornerTime(float d, float maxMs, float minMs, float radius)
{
    // A radius from the settings of 0 or below would divide by nothing.
    if (!(radius > 0.0f) || d > radius) return minMs;
    return maxMs + (minMs - maxMs) * d / radius;
}

void SetPieceRelax_Init()
{
    s.state = RELAX_STATE_OFF;
    s.watch = 0;
    s.running = 0;
    SetAllFree(0);
    s.initialised = 1;
}

void SetPieceRelax_Reset() { s.initialised = 0; }

void SetPieceRelax_Start(int team, int restartType)
{
    // Returning before anything is written leaves a relax from an earlier restart as it was.
    if (restartType == RESTART_KEEPER_HOLDS) return;
    s.watch = 0;
    s.running = 0;
    s.state = RELAX_STATE_ARMED;
    s.team = team;
    s.restartType = restartType;
    s.attackSign = MatchEntities_GetAttackSign(team);
    BuildZones();
    SetAllFree(1);
}

// A man who is not found keeps his earlier spot.
void SetPieceRelax_CaptureSpots()
{
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            const Footballer *f = MatchEntities_GetManChecked(t, m);
            if (!f) continue;
            const Vector4 *p = Footballer_GetPosition(f);
            s.spotX[t][m] = p->x;
            s.spotZ[t][m] = p->z;
        }
}

void SetPieceRelax_OnKickTaken()
{
    s.watch = 1;
    // The team indexes the flag table, so a bad one stops here, with the abort test already on.
    if (s.team < 0 || s.team > 1) return;
    const int taker = SetPieceState_GetTaker(), receiver = SetPieceState_GetReceiver();
    if (taker >= 0 && taker < 11) s.free[s.team][taker] = 0;
    if (receiver >= 0 && receiver < 11) s.free[s.team][receiver] = 0;
}

void SetPieceRelax_BeginCountdown()
{
    s.running = 1;
    if (s.restartType == RESTART_CORNER) {
        const SetPieceAITuning *tu = SetPieceAITuning_Get();
        // The goal's centre lies at z 0, so a man's own z is already his distance across.
        const float gx = (float)s.attackSign * kHalfLength;
        for (int t = 0; t < 2; t++) {
            const bool attack = t == s.team;
            const float maxMs = attack ? tu->cornerAttackMaxRelaxTime : tu->cornerDefendMaxRelaxTime;
            const float minMs = attack ? tu->cornerAttackMinRelaxTime : tu->cornerDefendMinRelaxTime;
            const float radius = attack ? tu->cornerAttackRelaxRadius : tu->cornerDefendRelaxRadius;
            for (int m = 0; m < 11; m++) {
                const float dx = s.spotX[t][m] - gx, dz = s.spotZ[t][m];
                s.time[t][m] = SetPieceRelax_CornerTime(std::sqrt(dx * dx + dz * dz), maxMs, minMs, radius);
            }
        }
    } else {
        for (auto &team : s.time)
            for (float &v : team) v = RELAX_SHORT_TIME_MS;
    }
    SetAllFree(1);
}

void SetPieceRelax_Update()
{
    switch (s.state) {
    case RELAX_STATE_ARMED:
        if (!SetPieceState_IsInProgress()) s.state = RELAX_STATE_KICKED;
        break;
    case RELAX_STATE_KICKED:
        if (BallCameDown()) {
            s.state = RELAX_STATE_RUNNING;
            SetPieceRelax_BeginCountdown();
        }
        break;
    case RELAX_STATE_RUNNING:
        // CountdownStep clears running at the end of a call, so the state goes off one call later
        // and IsPendingOrRunning still answers 1 in between.
        if (!s.running) s.state = RELAX_STATE_OFF;
        break;
    default:
        break;
    }
    // Tested after the switch and before the step, so an opponent who gathers the ball cancels
    // even a countdown begun in this same call.
    if (s.watch && AbortHolds()) {
        s.watch = 0;
        s.running = 0;
        s.state = RELAX_STATE_OFF;
        SetAllFree(0);
    }
    if (s.running) CountdownStep();
}

void SetPieceRelax_Stop()
{
    s.watch = 0;
    s.running = 0;
    s.state = RELAX_STATE_OFF;
    SetAllFree(0);
}

int SetPieceRelax_IsFree(int team, int slot) { return ValidMan(team, slot) ? s.free[team][slot] : 0; }

int SetPieceRelax_GetSpot(int team, int slot, Vector4 *out)
{
    if (!ValidMan(team, slot) || !out) return 0;
    *out = Vector4{s.spotX[team][slot], 0.0f, s.spotZ[team][slot], 1.0f};
    return 1;
}

int SetPieceRelax_IsPendingOrRunning()
{
    return s.state == RELAX_STATE_ARMED || s.state == RELAX_STATE_KICKED || s.state == RELAX_STATE_RUNNING ? 1 : 0;
}

int SetPieceRelax_IsOutsideZoneA(int team, int slot)
{
    if (!s.zoneA.on || !ValidMan(team, slot)) return 0;
    const Footballer *f = MatchEntities_GetManChecked(team, slot);
    if (!f) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    return Outside(s.zoneA, p->x, p->z) ? 1 : 0;
}

// Times set before BeginCountdown are lost, because it fills the whole table again.
void SetPieceRelax_SetTeamTimes(int team, float ms)
{
    if (team < 0 || team > 1) return;
    for (float &v : s.time[team]) v = ms;
}

int SetPieceRelax_GetState() { return s.state; }
int SetPieceRelax_IsRunning() { return s.running; }
int SetPieceRelax_IsWatching() { return s.watch; }
float SetPieceRelax_GetTime(int team, int slot) { return ValidMan(team, slot) ? s.time[team][slot] : 0.0f; }
SetPieceRelaxZone SetPieceRelax_GetZoneA() { return s.zoneA; }
SetPieceRelaxZone SetPieceRelax_GetZoneB() { return s.zoneB; }
