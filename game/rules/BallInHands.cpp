#include "game/rules/BallInHands.h"

void BallInHands_OnKickPress(Footballer *) {}
void BallInHands_OnPassPress(Footballer *) {}
void BallInHands_OnStick(Footballer *, const Vector4 *) {}
