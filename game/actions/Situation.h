// The footballers' situation hook. A stand-in until the player actions are
// built: its entries, called by the match handler, do nothing.
#pragma once

void Situation_Init();
void Situation_ResetHook();
