// The per-team action pass: pressing, chasing and running targets. A stand-in
// until the player actions are built: its entries, called by the match
// handler and the per-team action update, do nothing.
#pragma once

void TeamAction_Init();
void TeamAction_InitHook();
// Per frame, from the per-team action update: the running men's targets and
// runs, the chasers; nobody is sent anywhere yet.
void TeamAction_Update();

struct Vector4;
// dst := src turned about the vertical axis by minus the angle (dst may be src).
void TeamAction_RotateByAngle(Vector4 *dst, const Vector4 *src, float angle);
