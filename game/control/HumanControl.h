// HumanControl: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void HumanControl_Reset();
void HumanControl_SlotStep();
void HumanControl_CountDown();
void HumanControl_SetRequestSource(int port);
