// The per-team action pass: pressing, chasing and running targets. A stand-in
// until the player actions are built: its entries, called by the match
// handler, do nothing.
#pragma once

void TeamAction_Init();
void TeamAction_InitHook();

struct Vector4;
// dst := src turned about the vertical axis by minus the angle (dst may be src).
void TeamAction_RotateByAngle(Vector4 *dst, const Vector4 *src, float angle);
