/*
 * Turns a shot about to be made into a predicted ball flight that callers can read before the kick
 * happens. GKShotWatch_OnShot fills the defending team's record from the shooter's plan,
 * GKShotWatch_Update simulates the flight of an announced kick, and GKShotWatch_Expire moves the
 * record on to waiting and then idle. Update has to run before Expire in a frame, because Expire
 * turns announced into waiting and Update skips anything not announced. The two teams have
 * separate records but share one path and one valid flag.
 */
#include "game/keeper/GKShotWatch.h"

#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "game/rules/KickAim.h"

#include <cmath>

namespace {

struct State {
    GKShotWatchRecord watch[2];
    Vector4 positions[GKSHOTWATCH_PATH_STEPS];
    Vector4 velocities[GKSHOTWATCH_PATH_STEPS];
    int pathValid;
    int enabled = 1;
    int initialised;
} s;

bool ValidTeam(int team) { return MatchEntities_IsValidTeam(team); }

// Keeps a step inside the simulated arrays: -3 reads step 0 and 40 reads step 35.
int ClampStep(int step)
{
    return step < 0 ? 0 : (step >= GKSHOTWATCH_PATH_STEPS ? GKSHOTWATCH_PATH_STEPS - 1 : step);
}

bool UseShotPath() { return s.enabled && s.pathValid; }

Vector4 Lerp(const Vector4 &a, const Vector4 &b, float t)
{
    return Vector4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// The shooter still has the ball, or a pass to him is in flight.
bool ShooterStillOnBall(const GKShotWatchRecord &w)
{
    if (Possession_HasHolder() && Possession_GetTeam() == w.shooter.team &&
        Possession_GetHolderSlot() == w.shooter.slot)
        return true;
    return Possession_IsPassInFlight() && Possession_IsPassToMan() &&
           Possession_GetPassTargetTeam() == w.shooter.team && Possession_GetPassTargetSlot() == w.shooter.slot;
}

} // namespace

// The enable word is left alone here, so a module switched off stays off across match starts.
void GKShotWatch_Init()
{
    for (GKShotWatchRecord &w : s.watch) w = GKShotWatchRecord{};
    s.pathValid = 0;
    s.initialised = 1;
}

void GKShotWatch_Reset() { s.initialised = 0; }

void GKShotWatch_ResetAll()
{
    // Idle is enough to free a record; its kick, kick point and drop word keep their old values
    // until the next announced shot.
    s.watch[0].state = s.watch[1].state = GKSHOTWATCH_IDLE;
    s.pathValid = 0;
}

void GKShotWatch_ResetTeam(int team)
{
    if (!ValidTeam(team)) return;
    s.watch[team].state = GKSHOTWATCH_IDLE;
    s.pathValid = 0;
}

void GKShotWatch_OnShot(const Footballer *shooter, int moveId, const ActionPlan *plan)
{
    if (!shooter || !plan) return;
    const int team = 1 - Footballer_GetTeam(shooter);
    if (!ValidTeam(team)) return;
    GKShotWatchRecord &w = s.watch[team];
    // A shot already announced or waiting is kept; later calls change nothing until the record is
    // idle again.
    if (w.state != GKSHOTWATCH_IDLE) return;
    const Man *man = Footballer_GetMan(shooter);
    const float h = man ? Man_GetHeight(man) : 1.85f;
    const int anim = AnimProp_ResolveId(moveId);
    if (!s.enabled || !AnimProp_Flag6(anim) || !AnimProp_Flag5(anim)) return;
    AnimInfoCopy info{};
    if (!AnimBank_CopyInfo(&info, anim)) return;
    // One contact moment only: a trap then kick cannot be predicted.
    if (std::fabs(AnimInfo_GetSecondContactFrame(&info) - AnimInfo_GetContactFrame(&info)) > 0.01f) return;

    // The record is first written here, after the last rejection, so a move that does not qualify
    // leaves the watch untouched.
    w.state = GKSHOTWATCH_ANNOUNCED;
    w.kick = plan->kick;
    w.kick.ground = 0;
    w.dropRowA = 0;

    ChainMeasure m;
    ActionChain_Measure(&m, &plan->chain, h);
    const float frameMs = FrameTiming_GetFrameMs();
    // Contact time in frames, split into a whole and a fractional part. With 20 ms frames and
    // contact at 130 ms, t is 6.5: the kick point lies halfway between path points 6 and 7, and
    // the kick tick is 7 ticks from now.
    const float t = frameMs > 0.0f ? m.contactTime / frameMs : 0.0f;
    const int n = (int)t;
    w.contactFraction = t - (float)n;
    // A contact further off than the path reaches takes the path's end.
    const int last = BALLPATH_POINTS - 1;
    const int i0 = n < 0 ? 0 : (n > last ? last : n);
    const int i1 = i0 + 1 > last ? last : i0 + 1;
    w.kickPoint = Lerp(BallPath_GetPoint(i0)->position, BallPath_GetPoint(i1)->position, w.contactFraction);
    Vector4 contact;
    AnimInfo_GetSecondContactOffset(&contact, &info, h);
    // The path supplies x and z; the height comes from the animation's contact offset, scaled by
    // the shooter's height.
    w.kickPoint.y = contact.y;

    w.kickTick = MatchTick_Get() + (uint64_t)std::ceil(t < 0.0f ? 0.0f : t);
    w.shooter = ManRef{Footballer_GetTeam(shooter), Footballer_GetSlot(shooter)};
}

void GKShotWatch_Update()
{
    if (!s.enabled) return;
    for (int team = 0; team < 2; team++) {
        GKShotWatchRecord &w = s.watch[team];
        if (w.state != GKSHOTWATCH_ANNOUNCED) continue;
        BallState ball;
        // Passes the part of the frame left after contact: a contact fraction of 0.25 leaves 0.75.
        KickAim_BallAfterKick(&w.kick, &w.kickPoint, 1.0f - w.contactFraction, &ball);
        BallPath_Simulate(&ball, GKSHOTWATCH_PATH_STEPS, s.positions, s.velocities);
        s.pathValid = 1;
    }
}

void GKShotWatch_Expire()
{
    if (!s.enabled) return;
    for (int team = 0; team < 2; team++) {
        GKShotWatchRecord &w = s.watch[team];
        const bool still = ShooterStillOnBall(w);
        // No else here: a record can go from announced through waiting to idle in one call, when
        // the kick tick is already reached or the shooter has lost the ball. Otherwise it waits,
        // and the path is not simulated again, so its steps keep counting from the kick and not
        // from the current frame.
        if (w.state == GKSHOTWATCH_ANNOUNCED) w.state = GKSHOTWATCH_WAITING;
        if (w.state == GKSHOTWATCH_WAITING &&
            (MatchTick_HasReached((uint32_t)w.kickTick, (uint32_t)(w.kickTick >> 32)) || !still)) {
            w.state = GKSHOTWATCH_IDLE;
            s.pathValid = 0;
        }
    }
}

void GKShotWatch_BallStep() {}

int GKShotWatch_IsWatching(int team)
{
    return ValidTeam(team) && (s.watch[team].state == GKSHOTWATCH_ANNOUNCED || s.watch[team].state == GKSHOTWATCH_WAITING);
}

int GKShotWatch_AnyAnnounced()
{
    return s.watch[0].state == GKSHOTWATCH_ANNOUNCED || s.watch[1].state == GKSHOTWATCH_ANNOUNCED;
}

Vector4 GKShotWatch_GetPathPoint(int step)
{
    if (UseShotPath()) return s.positions[ClampStep(step)];
    return BallPath_GetPoint(step)->position;
}

Vector4 GKShotWatch_GetPathVelocity(int step)
{
    if (UseShotPath()) return s.velocities[ClampStep(step)];
    return BallPath_GetPoint(step)->velocity;
}

// The speed is taken from the velocity's w, so whatever fills either path must store it there.
float GKShotWatch_GetPathSpeed(int step) { return GKShotWatch_GetPathVelocity(step).w; }

Vector4 GKShotWatch_GetKickPoint(int team)
{
    return ValidTeam(team) ? s.watch[team].kickPoint : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

const GKShotWatchRecord *GKShotWatch_GetRecord(int team) { return ValidTeam(team) ? &s.watch[team] : nullptr; }
int GKShotWatch_GetState(int team) { return ValidTeam(team) ? s.watch[team].state : GKSHOTWATCH_IDLE; }
int GKShotWatch_IsPathValid() { return s.pathValid; }

void GKShotWatch_ClearPath() { s.pathValid = 0; }

int GKShotWatch_GetDropRowA(int team) { return ValidTeam(team) ? s.watch[team].dropRowA : 0; }

void GKShotWatch_SetDropRowA(int team, int value)
{
    if (ValidTeam(team)) s.watch[team].dropRowA = value;
}
int GKShotWatch_IsInitialised() { return s.initialised; }
// Switching off keeps the records and the path flag but stops shots, prediction and expiry; the
// path readers then use the ordinary ball path.
void GKShotWatch_SetEnabled(int on) { s.enabled = on ? 1 : 0; }
int GKShotWatch_IsEnabled() { return s.enabled; }
