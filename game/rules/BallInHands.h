// The keeper's restart with the ball in his hands: the keeper turns
// upfield (walking back into his area when outside it); once ready he
// kicks or throws when his human presses or the computer asks, or puts the
// ball down when the countdown runs out or he stands outside his area.
#pragma once

struct Footballer;
struct Vector4;

// Once he is ready: button 5 pressed, the drop kick; button 6 pressed, the
// throw to a near man.
void BallInHands_OnKickPress(Footballer *keeper);
void BallInHands_OnPassPress(Footballer *keeper);
// Once he is ready, the main stick walks him with the ball.
void BallInHands_OnStick(Footballer *keeper, const Vector4 *stick);
// Seconds the keeper may hold the ball before he must put it down.
constexpr float kBallInHandsCountdown = 5.0f;
// The restart's per-restart flags and the computer's request cleared.
void BallInHands_ResetRestart();
// The computer's distribution kinds.
enum BallInHandsRequest {
    BALLINHANDS_REQUEST_DROP_KICK = 0,
    BALLINHANDS_REQUEST_LONG_THROW = 1,
    BALLINHANDS_REQUEST_THROW = 2,
};
// The computer keeper's distribution, carried out once he is ready.
void BallInHands_RequestDistribution(int kind, int value, const Vector4 *direction);
// Set once the keeper faces upfield inside his area.
int BallInHands_IsReady();
// Outside the keeper's safe zone with the ball (37.33 <= |x| <= 52.46,
// |z| <= 18.72).
int BallInHands_IsOutsideSafeZone(const Vector4 *position);
// The control steps' parts. Holding: the bounce, restless 1.5 s after he
// is ready and still; the computer's request carried out. Caught: once his
// save is over and his move ends, he starts to turn. Turning: upfield, then
// ready, or walking back first from outside his area. Walking back: toward
// 4 m in front of his goal until inside. Forced put-down: the ball dropped
// to his feet.
void BallInHands_Idle();
void BallInHands_CpuDistribute();
void BallInHands_WaitCaught();
void BallInHands_FaceUpfield();
void BallInHands_WalkBack();
void BallInHands_ForcePutDown();
// The long throw and the put-down as kicks of their own, and the human's
// choice marked (none of them has a caller in play).
void BallInHands_LongThrow();
void BallInHands_PutDown();
void BallInHands_MarkHumanChoice();
// Every man of both sides sent to his spot for the keeper's distribution;
// once per keeper's ball (the spots carry a random jitter, so the men would
// otherwise chase new spots every frame).
void BallInHands_PositionAllMen();
// Every frame of a keeper's ball in hands: the men's spots (once), then the
// control step.
void BallInHands_Update();
