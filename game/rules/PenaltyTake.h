// The taking of penalties: the taker's charge, shot and aim, and the
// defending keeper's dive zone. The computer taker's shot is built; the
// human controls do nothing yet.
#pragma once

struct Footballer;
struct Vector4;

// The taker: button 5 or 7 pressed and held charge the bar; button 5
// released shoots (for the taking side only); the main stick aims.
void PenaltyTake_OnPress(Footballer *man);
void PenaltyTake_OnHeld(Footballer *man);
void PenaltyTake_Shoot(Footballer *man);
void PenaltyTake_OnStick(Footballer *man, const Vector4 *stick);
// The defending keeper: a press picks his dive zone from his stick, a hold
// while the stick is pushed too; the main stick is his requested direction.
void PenaltyTake_KeeperPickZone(Footballer *keeper);
void PenaltyTake_KeeperHoldZone(Footballer *keeper);
void PenaltyTake_KeeperStick(Footballer *keeper, const Vector4 *stick);
// At the kick: the defending keeper's dive zone from his requested
// direction (nothing until the keeper's zone choice is built).
void PenaltyTake_KeeperZoneFromStick();
// The penalty's start: the keeper's zone choice forgotten.
void PenaltyTake_Begin();
// The computer taker's shot: the power its bar charges to and the point
// on the goal line (z) it aims at; armed, it is charged and shot.
void PenaltyTake_SetCpuShot(float targetPower, float aimZ);
void PenaltyTake_ArmCpuShot();
void PenaltyTake_SetCpuAimShown(int shown);
int PenaltyTake_IsCpuShotArmed();
// Every frame of a penalty: the countdown, then a computer taker shoots
// once his shot is armed. A human taker, until his controls are built,
// gets the ball once the men are set and play resumes where he stands.
void PenaltyTake_Update();
