#include "game/rules/ChallengeAngle.h"

#include "game/shell/ServiceLog.h"

void ChallengeAngle_Init() { ServiceLog_Record("ChallengeAngle_Init", 0); }
