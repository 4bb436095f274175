// The player AI's interception plans. A stand-in until the team AI is built:
// its entries, called by the match handler, do nothing.
#pragma once

void InterceptPlan_Init();
void InterceptPlan_Restart();
void InterceptPlan_Reset();
void InterceptPlan_RestartReset();
