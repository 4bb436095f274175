// Tackle outcome. Keeps the last tackle started (who and when) for the
// referee side; the outcome itself is not built yet.
#pragma once
#include <cstdint>

struct Footballer;

// Per-match entries called by the match handler: both forget the last tackle.
void TackleOutcome_Init();
void TackleOutcome_Reset();

// The challenger starts a tackle now (a standing challenge, a slide or a
// tackle animation): his team and slot and the match time are kept.
void TackleOutcome_RecordTackle(const Footballer *challenger);
// 1 and the last recorded tackle's team, slot and match time (ms); 0 when
// none was recorded since the match init or reset. Outputs may be null.
int TackleOutcome_GetLastTackle(int *team, int *slot, int32_t *timeMs);
