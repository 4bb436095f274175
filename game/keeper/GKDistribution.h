// GKDistribution: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKDistribution_Init();
