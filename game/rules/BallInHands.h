// The keeper's restart with the ball in his hands. A stand-in until the
// set-piece taking is built: the human keeper's controls do nothing yet.
#pragma once

struct Footballer;
struct Vector4;

// Button 5 pressed: the drop kick; button 6 pressed: the throw to a near man.
void BallInHands_OnKickPress(Footballer *keeper);
void BallInHands_OnPassPress(Footballer *keeper);
// The main stick walks him with the ball.
void BallInHands_OnStick(Footballer *keeper, const Vector4 *stick);
// Seconds the keeper may hold the ball before he must put it down.
constexpr float kBallInHandsCountdown = 5.0f;
// The restart's per-restart flags and the computer's request cleared.
void BallInHands_ResetRestart();
// Every frame of a keeper's ball in hands. Until the taking is built: once
// the men are set, or the keeper has held the ball for the countdown, he
// puts it down at his feet and play resumes where he stands.
void BallInHands_Update();
