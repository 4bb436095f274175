// The taking of penalties: a 3 s countdown, then the taker aims and shoots
// (a human through his stick and bar, the computer by its armed shot), and
// the defending keeper's dive zone from his stick.
#pragma once

struct Footballer;
struct Vector4;

// The keeper's dive zone with his stick idle.
constexpr int PENALTYTAKE_ZONE_IDLE = 7;
// The sound played as the countdown ends and the taker may shoot.
constexpr int PENALTYTAKE_SOUND_COUNTDOWN_OVER = 28;

// The taker (once the countdown is over): button 5 or 7 pressed opens his
// aftertouch; held, it charges the bar and a full bar shoots; button 5
// released shoots; the main stick aims while the bar is not shown. Events
// of other men are ignored.
void PenaltyTake_OnPress(Footballer *man);
void PenaltyTake_OnHeld(Footballer *man);
void PenaltyTake_Shoot(Footballer *man);
void PenaltyTake_OnStick(Footballer *man, const Vector4 *stick);
// The defending keeper: a press picks his dive zone from his stick, a hold
// while the stick is pushed too; the main stick is his requested direction.
void PenaltyTake_KeeperPickZone(Footballer *keeper);
void PenaltyTake_KeeperHoldZone(Footballer *keeper);
void PenaltyTake_KeeperStick(Footballer *keeper, const Vector4 *stick);
// The dive zone (0..8) of a stick direction by its 8-way compass point;
// PENALTYTAKE_ZONE_IDLE for an idle stick.
int PenaltyTake_ZoneOfStick(const Vector4 *stick);
// At the kick: when the restart has an auxiliary man, the defending
// keeper's zone from his requested direction.
void PenaltyTake_KeeperZoneFromStick();
int PenaltyTake_IsKeeperZoneChosen();
// The defending keeper's stick in the taking side's attack frame (no
// caller in play).
void PenaltyTake_KeeperStickInAttackFrame(float *outX, float *outY);
// The penalty's start: the keeper's zone choice forgotten (and a computer
// taker's shot disarmed).
void PenaltyTake_Begin();
// The computer taker's shot: the power its bar charges to and the point
// on the goal line (z) it aims at; armed, it is charged and shot.
void PenaltyTake_SetCpuShot(float targetPower, float aimZ);
void PenaltyTake_ArmCpuShot();
void PenaltyTake_SetCpuAimShown(int shown);
int PenaltyTake_IsCpuShotArmed();
// The steps' parts. The countdown: the taker's control and the keeper's
// wait while 3 s run down. The taker's control: a computer taker's armed
// shot charged and struck; the aim shown following the stick before the
// charge; the head look; the ready stance. The head look: 20 degrees to
// the side the stick points in the attack frame, 0 with it idle. The
// keeper's wait: facing upfield in his ready stance.
void PenaltyTake_Countdown();
void PenaltyTake_TakerControl();
void PenaltyTake_SetHeadLook();
void PenaltyTake_TakerReady();
void PenaltyTake_KeeperWait();
// Every frame of a penalty: the countdown (the keeper waiting on his line),
// then the taker's control until the shot; after it the keeper's zone
// from his stick unless he picked one.
void PenaltyTake_Update();
