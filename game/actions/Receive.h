// Reception and first touch. A stand-in until the player actions are built:
// its entries, called by the match handler, do nothing.
#pragma once

void Receive_Start();
void Receive_End();
void Receive_Update();
