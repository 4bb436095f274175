// The ball's contact with the footballers. Once a frame, inside the ball
// step, the man who holds or touches the ball drives it by his animation:
// free flight, carried on the animation's ball track, trapped at the first
// contact point, or kicked at the second contact frame with the part of the
// frame after the contact. It also applies a resolved challenge's
// deflection and keeps the kick record.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct KickRecord;
struct KickParams;
struct BallState;
struct Footballer;

// The ball's result of a resolved challenge, waiting for the ball contact
// to apply it: 1, 2 and 4 knock the ball away (from the point, with the
// kick, at the fraction of the frame the challenge took), 3 ends the
// contact; 0 none. The challenger and the man who had the ball go with it.
// The challenge report keeps the pending one.
struct ChallengeDeflection {
    int32_t result;
    Footballer *challenger;
    Footballer *holder;
    Vector4 point;
    float kick[6]; // power, elevation, direction, sidespin, topspin, ground
    float fraction;
};

// Phases of a frame.
enum BallContactPhase {
    BALLCONTACT_FREE = 0,
    BALLCONTACT_TRAP = 1,
    BALLCONTACT_KICK = 2,
    BALLCONTACT_TRAP_THEN_KICK = 3,
    BALLCONTACT_TRAP_AND_KICK = 4, // both contact frames equal
    BALLCONTACT_CARRY = 5,
};

// What the frame found (kept as the previous frame's at its end).
struct BallContactContext {
    int holder, valid;
    Footballer *man;
    int anim;
    int hasTrack, firstProperty, kickProperty, singleContact;
    int contact1, contact2, frameCount;
    int current;
    int firstPassed, kickPassed, recordIdle, touched, firstPending, kickPending;
    int phase;
    float frameTime;
    float firstFraction, kickFraction;
    int keepHeight, involved;
    float facing; // the Man's facing less the animation's turn
    int mirrored;
};

// Stores the ball's reference position, then drives the ball for the frame.
void BallContact_Update(KickRecord *record, BallState *ball);
// The context the last update built.
const BallContactContext *BallContact_GetLastContext();
// The phase of a context's contact state (the dispatch rule).
int BallContact_Phase(const BallContactContext *c, int holdsBall);
// Applies a kick: the last kick kind, the aftertouch of deflections, the
// human chip, then the ball's kick.
void BallContact_ApplyKick(KickParams *kick, Footballer *f, BallState *ball);
// Makes the kick a human's chip: the chip's elevation, top spin and power
// from the tweaks.
void BallContact_ApplyChip(KickParams *kick);
// The kick at the second contact: places the ball and applies the man's
// kick by his touch kind; records the touch.
void BallContact_OnContact(Footballer *f, KickRecord *record, BallState *ball, const Vector4 *point);
// A resolved challenge's ball result, once.
void BallContact_ApplyChallengeDeflection(KickRecord *record, BallState *ball);
// The ball at rest 0.5 m ahead of the man at ball height.
void BallContact_PlaceAtFeet(BallState *ball, Footballer *f);
// The kicked ball t of a frame on, on copies; the real ball is untouched.
void BallContact_PredictKick(float t, const BallState *ball, const KickParams *kick, BallState *out);

// After a rebound off the goal frame or the stadium: kick kind 29.
void BallContact_OnRebound(KickRecord *record, BallState *ball);
// The kick record's words.
int BallContact_IsIdle(const KickRecord *record);
int BallContact_GetKickFlag(const KickRecord *record);
// The match kick record's secondary flag word.
int BallContact_GetKickSubFlag();
int BallContact_GetLastKickType();
// State 1, contact flags and idle count cleared.
void BallContact_Arm(KickRecord *record);
void BallContact_ClearActive(KickRecord *record);
void BallContact_MarkBodyHit(KickRecord *record);
void BallContact_MarkBallHit(KickRecord *record);
void BallContact_ClearHitFlag(KickRecord *record);
// Milliseconds since the kick.
float BallContact_GetMsSinceKick(const KickRecord *record);
// Match init: every word but the last kind cleared; the previous frame
// forgotten.
void BallContact_Init(KickRecord *record);
// One draw of the C-style generator: an odd draw negates the kick entry's
// direction offset and sidespin.
void BallContact_RandomFlip(KickParams *kick);
