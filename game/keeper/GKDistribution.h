// The goalkeeper's distribution. A stand-in until the goalkeeper AI is built:
// its entries, called by the match handler, do nothing.
#pragma once

void GKDistribution_Init();
