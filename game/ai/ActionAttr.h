// The action attribute table. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void ActionAttr_Init();
void ActionAttr_Restart();
void ActionAttr_Hook();
