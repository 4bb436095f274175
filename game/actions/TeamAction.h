// The per-team action pass: pressing, chasing and running targets. A stand-in
// until the player actions are built: its entries, called by the match
// handler, do nothing.
#pragma once

void TeamAction_Init();
void TeamAction_InitHook();
