// Kick execution. A stand-in until the player actions are built: it keeps
// the set-piece aim the kick code reads (-100 when none); its entries, called
// by the match handler, do nothing.
#pragma once

void KickExec_SetSetPieceAim(float angle);
float KickExec_GetSetPieceAim();

// Per-match entries and steps called by the match handler.
struct Footballer;
void KickExec_Init();
void KickExec_InitPowerKick();
void KickExec_InitRestartKick();
void KickExec_InitHook();
void KickExec_StartHook();
void KickExec_Reset();
void KickExec_UpdateMarker(Footballer *f);

struct BallState;
struct ActionPlan;
// The power kick with the bar's power: fills the plan, returns the animation
// (1452 none); not built yet: it builds nothing.
int KickExec_PowerKick(ActionPlan *plan, BallState *ball, Footballer *f, float power);
