// Aftertouch. After a human kick the stick keeps acting on
// the ball for a short window: sideways bends the flight, pulled back lifts
// it, pushed forward after a pull makes it dip. Volley, header and tackle
// deflections get a one-off steer instead. One aftertouch is open at a
// time, read from the controller of the kicker's pad slot.
#pragma once
#include "game/match/ControlTypes.h"

struct KickParams;
struct Footballer;
struct BallState;
struct Vector4;

struct AftertouchState {
    int active, pending, applied, pullLocked;
    const Footballer *kicker;
    int kind, deflectKind, padSlot;
    float window, postWindow;
    float kickAngle, pullAngle, bend, dip; // degrees; spin units (5000 a unit of spin)
    float pullRate, bendRate, dipRate;
    float reference; // radians
    int stickPushedAtStart, elevationChanged, chipMade;
};

// 1 while an aftertouch window is open.
int Aftertouch_IsActive();
// The kind of the open aftertouch (a direct free kick counts as a penalty
// situation).
int Aftertouch_GetKind();
int Aftertouch_WasChipped();
const AftertouchState *Aftertouch_GetState();

// Shapes the kick being applied by the open aftertouch's kind; once.
void Aftertouch_OnKick(KickParams *kick);

// Opens the window for the kicker (below); nothing when the same kicker's
// aftertouch is already open.
void Aftertouch_Start(const Footballer *f, int kind);
// A human-controlled man starts a deflecting action (AftertouchDeflectKind):
// his aftertouch waits for the contact.
void Aftertouch_Arm(int deflectKind, Footballer *f);
// Every value back to its start; with resetKeepers the keepers' plans too.
void Aftertouch_End(int resetKeepers);
// Per-match entries and steps called by the match handler.
void Aftertouch_Init();
void Aftertouch_Update();
// The end checks at the top of the update: a window waiting for its kick
// ends when the kicker's animation can no longer kick; an open one when
// another man holds the ball, the ball was deflected or hit the frame.
// 1 when the update is to stop here.
int Aftertouch_CheckEnd();

// The stick of a pad slot's controller as pitch components; 1 when pushed
// (not both components below the dead zone). *outAngle = atan2(-y, x).
int Aftertouch_ReadStick(int padSlot, float *outX, float *outY, float *outAngle);
// The deflected direction of a stick angle about a reference within a
// maximum turn (degrees); *outFactor the power factor.
float Aftertouch_DeflectAngle(float stickAngle, float reference, float maxDeg, float *outFactor);
// Into [-pi, pi) by whole turns.
float Aftertouch_WrapAngle(float angle);
int Aftertouch_IsChip();
// Makes the kick in hand a chip for a human holder; the holder is kept from
// reselection for a while either way, and the window ends.
void Aftertouch_Chip(KickParams *kick);
// The open kick's angle (degrees); auto-loft raises it.
void Aftertouch_SetKickAngle(float degrees);
