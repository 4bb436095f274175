// The goalkeepers' actions. A stand-in until the goalkeeper AI is built: no
// animation counts as a save animation, and its init does nothing.
#pragma once

// 1 for the keyed goalkeeper save animations.
int GKAction_IsSaveAnim(int animId);
struct Vector4;
// A keyed save's contact offset and contact time; the origin and 0 while no
// save is keyed. 0 for an animation that is not keyed.
int GKAction_GetSaveAnimInfo(int animId, Vector4 *outOffset, float *outTime);

// Per-match entries and steps called by the match handler.
void GKAction_Init();

struct ActionPlan;
struct BallState;
struct Footballer;
// Sets up the ball contact of a keeper's chain.
void GKAction_PrepareContact(ActionPlan *plan, BallState *ball, Footballer *keeper);
