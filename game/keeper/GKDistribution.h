// The goalkeeper's distribution: the keeper's kicks and throws from his
// hands are set pieces, so only the match-start entry is left here.
#pragma once

void GKDistribution_Init();
