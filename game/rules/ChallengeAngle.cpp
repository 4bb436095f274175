#include "game/rules/ChallengeAngle.h"

void ChallengeAngle_Init() {}
