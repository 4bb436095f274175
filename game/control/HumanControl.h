// The human-control slots. A stand-in until user control is built: its
// entries, called by the match handler, do nothing.
#pragma once

void HumanControl_Reset();
void HumanControl_CountDown();
void HumanControl_SetRequestSource(int port);
