// The ranking of the save types. A stand-in until the goalkeeper AI is built:
// its entries, called by the match handler, do nothing.
#pragma once

void GKSaveHierarchy_Init();
void GKSaveHierarchy_Reset();
