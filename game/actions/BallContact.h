// The ball's contact with the footballers: drives the ball each frame and
// keeps the kick record. Until the player actions are built no man is ever
// in contact, so the ball runs its own per-frame update.
#pragma once

struct KickRecord;
struct BallState;

// Stores the ball's reference position, then runs the ball's per-frame update
// (no man in contact); counts the record's idle frames while its state is 0.
void BallContact_Update(KickRecord *record, BallState *ball);
// After a rebound off the goal frame or the stadium: kick kind 29.
void BallContact_OnRebound(KickRecord *record, BallState *ball);
// 1 when the record's state is 0.
int BallContact_IsIdle(const KickRecord *record);
// The record's kick flag word.
int BallContact_GetKickFlag(const KickRecord *record);
// The last kick's kind from the match's kick record.
int BallContact_GetLastKickType();
// State 1, contact flags and idle count cleared.
void BallContact_Arm(KickRecord *record);
// Forgets the last kick (the record's first word).
void BallContact_ClearActive(KickRecord *record);
