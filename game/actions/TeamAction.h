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

struct Footballer;
// The team's man going for the loose ball (the player AI's lead chaser) and
// the point where he meets it; *outFound 0 (outputs untouched) when he has
// no reach plan or there is none.
void TeamAction_FindBallChaser(int team, Footballer **outMan, Vector4 *outPoint, int *outFound);

// A man's team-action record: its first word group is a stored position.
struct TeamActionManRecord {
    float position[4];
};
// The record of a man; null outside the team table. Nothing is stored in
// it yet (all zero).
const TeamActionManRecord *TeamAction_GetManRecord(int team, int slot);
