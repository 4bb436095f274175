// Aftertouch after a kick. A stand-in until user control is built: no
// window ever opens, so kicks are left as they are.
#pragma once

// 1 while an aftertouch window is open.
int Aftertouch_IsActive();
// The kind of the open aftertouch (kind 4 counts as a penalty situation).
int Aftertouch_GetKind();

struct KickParams;
// Adjusts the kick parameters by the open aftertouch's kind, once per window.
void Aftertouch_ApplyToKick(KickParams *kick);

struct Footballer;
// Opens the aftertouch window for the kicker; no window opens yet. The last
// kicker and kind asked for are kept.
void Aftertouch_Start(const Footballer *f, int kind);
int Aftertouch_GetStartKind();
const Footballer *Aftertouch_GetStartKicker();
// Per-match entries and steps called by the match handler.
void Aftertouch_Init();
void Aftertouch_Update();

struct Footballer;
// A human-controlled man starts a deflecting action: his aftertouch waits
// for the contact with the deflect kind; nothing opens yet.
void Aftertouch_Arm(int deflectKind, Footballer *f);
