// The referee's decisions.
#pragma once

// 1 once the referee has awarded the first kick-off of the match.
int RefDecision_HasFirstKickOff();
