/*
 * Drives a penalty through the steps held in SetPieceState: countdown, aim, shot taken. A human
 * taker acts through the event handlers, which answer in the aim step; a computer taker is run
 * from TakerControl, which charges the same power bar, and both end in Shot. The defending
 * keeper's zone comes from his own press or, failing that, from his stick once the shot is taken.
 * Begin has to run before each penalty, because the keeper's choice is remembered until then.
 */
#include "game/rules/PenaltyTake.h"

#include "game/actions/Action.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/KickExec.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/control/Aftertouch.h"
#include "game/control/PowerBar.h"
#include "game/match/ControlTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceTake.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGoalLineX = 52.46f;
// The taker glances this way of the aim while the stick is pushed.
constexpr float kHeadLookYaw = 0.349066f; // 20 degrees
// Below this the stick's sideways part counts as none and its forward part
// decides the glance.
constexpr float kHeadLookSideways = 0.1f;

// The keeper's dive zone for each even 16-sector of his stick (4 = +x).
constexpr int kZoneOfSector[8] = {8, 5, 4, 3, 6, 0, 1, 2};

// The computer's shot: where on the goal line it aims (z), the power its
// bar charges to, and whether it is armed.
struct CpuShot {
    float aimZ;
    float targetPower;
    int armed;
    int aimShown;
};
CpuShot s_cpu;
int s_keeperZoneChosen;

Footballer *Taker() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }
// Slot 0 of the side not taking; 1 - team needs the taking team to be 0 or 1.
Footballer *DefendingKeeper() { return MatchEntities_GetManChecked(1 - SetPieceState_GetTeam(), 0); }
bool ComputerTakes() { return SetPieceState_GetCoverSlot() == -1; }
bool IsTaker(const Footballer *f) { return f && f == Taker(); }
bool IsDefendingKeeper(const Footballer *f) { return f && f == DefendingKeeper(); }
// There is no dead zone: the slightest push in x or z counts as pushed, and y is ignored.
bool Idle(const Vector4 *d) { return !d || (d->x == 0.0f && d->z == 0.0f); }

bool AnimFinishing(const Footballer *f)
{
    // A missing man counts as finishing, so a caller asks for the next stance instead of waiting
    // on an animation nobody plays.
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return !man || ManAnim_IsFinishing(man);
}

// The step moves on last, and that closes the shot: the taker's handlers test for PENALTYSTEP_AIM,
// so later button events of the same penalty are dropped.
void Shot(Footballer *taker)
{
    PowerBar_Release(SetPieceState_GetTeam(), SETPIECETAKE_BUTTON_ALT);
    SetPieceState_SetKickFromAim(SETPIECEKICK_PENALTY);
    if (taker) Action_Request246(taker);
    SetPieceState_SetPenaltyStep(PENALTYSTEP_SHOT_TAKEN);
}

void HeadLook(const Vector4 *d, float sx, float sy)
{
    if (Idle(d)) {
        SetPieceState_SetHeadLook(0.0f);
        return;
    }
    // With sx = 0.05 and sy = -0.9 the forward part decides and the glance is -20 degrees; with sx
    // = 0.3 the sideways part decides and it is +20, whatever sy is.
    const float side = std::fabs(sx) < kHeadLookSideways ? sy : sx;
    SetPieceState_SetHeadLook(side < 0.0f ? -kHeadLookYaw : kHeadLookYaw);
}

} // namespace

void PenaltyTake_TakerControl()
{
    const int team = SetPieceState_GetTeam();
    Footballer *taker = Taker();
    if (!taker) return;
    const bool computer = ComputerTakes();
    if (computer) {
        // The computer's aim is fed in as a stick so that the glance below reads both kinds of
        // taker alike. It has no x part: aimZ = 2 while attacking +x makes sx negative, and aimZ =
        // 0 reads as an idle stick.
        const Vector4 aim = {0.0f, 0.0f, s_cpu.aimZ, 0.0f};
        Footballer_SetStickInput(taker, &aim);
        if (s_cpu.armed) {
            // One press per frame until the bar reaches the target; the frame that finds it there
            // shoots and does not press again.
            if (PowerBar_GetPower(team) < s_cpu.targetPower) {
                PowerBar_Press(team, SETPIECETAKE_BUTTON_ALT, taker);
            } else {
                Vector4 ball;
                SetPieceState_GetBallSpot(&ball);
                const float goalX = (float)MatchEntities_GetAttackSign(team) * kGoalLineX;
                // The angle from the ball to the aimed point on the attacked goal line. A ball at
                // x = 41.46, z = 0 with aimZ = 3 and attack sign 1 gives atan2(3, 11), about 0.27
                // radians.
                SetPieceState_SetAimAngle(std::atan2(s_cpu.aimZ - ball.z, goalX - ball.x));
                s_cpu.armed = 0;
                Shot(taker);
                // Leaving here keeps the ready stance from being requested on top of the kick.
                return;
            }
        }
    }
    const Vector4 *d = Footballer_GetStickInput(taker);
    float sx = 0.0f, sy = 0.0f;
    if (!computer || s_cpu.armed || s_cpu.aimShown) {
        if (!Idle(d)) {
            // The stick in the frame of the attack.
            const bool up = MatchEntities_GetAttackSign(team) > 0;
            // Turned by half a circle for a side attacking -x, so that forward is positive sy for
            // both: stick x = -1 with attack sign -1 gives sy = 1.
            sx = up ? -d->z : d->z;
            sy = up ? d->x : -d->x;
            // The shown aim follows the stick only at a power of exactly 0; the first bit of
            // charge freezes it.
            if (PowerBar_GetPower(team) == 0.0f) KickExec_SetSetPieceAim(std::atan2(d->z, d->x));
        }
    }
    HeadLook(d, sx, sy);
    PenaltyTake_TakerReady();
}

void PenaltyTake_KeeperStickInAttackFrame(float *outX, float *outY)
{
    const Footballer *keeper = DefendingKeeper();
    const Vector4 *d = keeper ? Footballer_GetStickInput(keeper) : nullptr;
    float x = 0.0f, y = 0.0f;
    if (!Idle(d)) {
        const bool up = MatchEntities_GetAttackSign(SetPieceState_GetTeam()) > 0;
        x = up ? -d->z : d->z;
        y = up ? d->x : -d->x;
    }
    // Either output may be null; with no keeper or an idle stick both values are 0.
    if (outX) *outX = x;
    if (outY) *outY = y;
}

// The glance on its own, from the taker's present stick, without touching the aim, the bar or the
// stance.
void PenaltyTake_SetHeadLook()
{
    const Footballer *taker = Taker();
    const Vector4 *d = taker ? Footballer_GetStickInput(taker) : nullptr;
    float sx = 0.0f, sy = 0.0f;
    if (!Idle(d)) {
        const bool up = MatchEntities_GetAttackSign(SetPieceState_GetTeam()) > 0;
        sx = up ? -d->z : d->z;
        sy = up ? d->x : -d->x;
    }
    HeadLook(d, sx, sy);
}

void PenaltyTake_TakerReady()
{
    // The ready stance, again and again while he waits.
    Footballer *taker = Taker();
    const int step = SetPieceState_GetPenaltyStep();
    // Waiting for the running animation to finish avoids restarting the stance every frame, and
    // the step test keeps it from replacing the kick once the shot is taken.
    if (taker && (step == PENALTYSTEP_COUNTDOWN || step == PENALTYSTEP_AIM) && AnimFinishing(taker))
        Action_Request245(taker);
}

// The keeper faces up the pitch on his line in his ready stance.
void PenaltyTake_KeeperWait()
{
    Footballer *keeper = DefendingKeeper();
    if (!keeper) return;
    // Heading 0 looks along +x and pi along -x, so he looks the way his own team attacks.
    Footballer_SetHeading(keeper, MatchEntities_GetAttackSign(1 - SetPieceState_GetTeam()) > 0 ? 0.0f : kPi);
    if (AnimFinishing(keeper)) Action_Request217(keeper);
}

namespace {
void PickZone(const Footballer *keeper)
{
    SetPieceState_SetZone(PenaltyTake_ZoneOfStick(Footballer_GetStickInput(keeper)));
    // An idle press counts as a choice too: it stores zone 7, and Update then leaves that zone
    // alone after the shot.
    s_keeperZoneChosen = 1;
}

} // namespace

int PenaltyTake_ZoneOfStick(const Vector4 *stick)
{
    if (Idle(stick)) return PENALTYTAKE_ZONE_IDLE;
    // Halving folds each pair of sectors into one entry: +x is sector 4, and sectors 4 and 5 both
    // read entry 2, which is zone 4. The table has 8 entries, so the sector must lie in 0..15.
    return kZoneOfSector[KickExec_AngleToSector(std::atan2(stick->z, stick->x)) / 2];
}

void PenaltyTake_OnPress(Footballer *man)
{
    if (IsTaker(man) && SetPieceState_GetPenaltyStep() == PENALTYSTEP_AIM)
        Aftertouch_Start(man, AFTERTOUCH_DIRECT_FREE_KICK);
}

void PenaltyTake_OnHeld(Footballer *man)
{
    if (!IsTaker(man) || SetPieceState_GetPenaltyStep() != PENALTYSTEP_AIM) return;
    const int team = SetPieceState_GetTeam();
    PowerBar_Press(team, SETPIECETAKE_BUTTON_ALT, man);
    // A full bar shoots without waiting for the release.
    if (PowerBar_HasReachedMax(team, man)) PenaltyTake_Shoot(man);
}

void PenaltyTake_Shoot(Footballer *man)
{
    // After a full bar has shot by itself, the button release still arrives here, finds the step
    // moved on and is ignored.
    if (!IsTaker(man) || SetPieceState_GetPenaltyStep() != PENALTYSTEP_AIM) return;
    Shot(man);
}

void PenaltyTake_OnStick(Footballer *man, const Vector4 *stick)
{
    if (!IsTaker(man) || Idle(stick) || SetPieceState_GetPenaltyStep() != PENALTYSTEP_AIM) return;
    // Once the bar is up the aim is fixed, and the stick no longer moves it.
    if (PowerBar_IsShown(SetPieceState_GetTeam())) return;
    SetPieceState_SetAimAngle(SetPieceTake_ClampAim(std::atan2(stick->z, stick->x)));
    SetPieceState_ResetElapsed();
}

void PenaltyTake_KeeperPickZone(Footballer *keeper)
{
    if (IsDefendingKeeper(keeper)) PickZone(keeper);
}

void PenaltyTake_KeeperHoldZone(Footballer *keeper)
{
    // Letting the stick go while holding the button keeps the zone picked before, rather than
    // falling back to the idle zone.
    if (IsDefendingKeeper(keeper) && !Idle(Footballer_GetStickInput(keeper))) PickZone(keeper);
}

void PenaltyTake_KeeperStick(Footballer *keeper, const Vector4 *stick)
{
    if (!IsDefendingKeeper(keeper) || !stick) return;
    Footballer_SetStickInput(keeper, stick);
    SetPieceState_ResetElapsed();
}

// Does not mark the zone as chosen, so Update repeats it each frame after the shot and the zone
// follows the stick until the keeper presses. Without an auxiliary man the zone stays as it was.
void PenaltyTake_KeeperZoneFromStick()
{
    if (SetPieceState_GetAuxSlot() == -1) return;
    const Footballer *keeper = DefendingKeeper();
    SetPieceState_SetZone(PenaltyTake_ZoneOfStick(keeper ? Footballer_GetStickInput(keeper) : nullptr));
}

int PenaltyTake_IsKeeperZoneChosen() { return s_keeperZoneChosen; }

void PenaltyTake_Begin()
{
    s_keeperZoneChosen = 0;
    // The target power and aim point are kept; only the armed and shown marks are dropped.
    if (ComputerTakes()) s_cpu.armed = s_cpu.aimShown = 0;
}

void PenaltyTake_SetCpuShot(float targetPower, float aimZ)
{
    s_cpu.targetPower = targetPower;
    s_cpu.aimZ = aimZ;
}
void PenaltyTake_ArmCpuShot() { s_cpu.armed = 1; }
void PenaltyTake_SetCpuAimShown(int shown) { s_cpu.aimShown = shown ? 1 : 0; }
int PenaltyTake_IsCpuShotArmed() { return s_cpu.armed; }

void PenaltyTake_Countdown()
{
    // Read before the tick, so the frame that runs the countdown down to 0 is still a countdown
    // frame and aiming opens on the next one.
    const float before = SetPieceState_GetCountdown();
    PenaltyTake_TakerControl();
    // An armed computer shot can be struck inside TakerControl. Going on would set the step back
    // to aiming after the ball was kicked.
    if (SetPieceState_GetPenaltyStep() != PENALTYSTEP_COUNTDOWN) return;
    PenaltyTake_KeeperWait();
    SetPieceState_TickCountdown();
    if (before > 0.0f) return;
    if (ActionHooks_Get()->audioPlaySound) ActionHooks_Get()->audioPlaySound(PENALTYTAKE_SOUND_COUNTDOWN_OVER);
    SetPieceState_SetPenaltyStep(PENALTYSTEP_AIM);
}

void PenaltyTake_Update()
{
    switch (SetPieceState_GetPenaltyStep()) {
    case PENALTYSTEP_COUNTDOWN: PenaltyTake_Countdown(); break;
    case PENALTYSTEP_AIM: PenaltyTake_TakerControl(); break;
    case PENALTYSTEP_SHOT_TAKEN:
        if (!s_keeperZoneChosen) PenaltyTake_KeeperZoneFromStick();
        break;
    default:
        break;
    }
}
