// The standing tackle. A stand-in until the tackles are built: the automatic
// tackle check never finds a tackle.
#pragma once

struct BallState;
struct Footballer;

// 1 when the tackle chooser finds a tackle for the man that fits the ball.
int Tackle_CheckStanding(BallState *ball, Footballer *f);
