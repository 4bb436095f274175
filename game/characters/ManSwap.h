// Men changing places: a bench man taking over from a man on the pitch, or
// two men on the pitch trading places, and a kit changing hands with them.
// The substitution code decides who; this moves the characters.
#pragma once
#include <cstdint>

struct Man;

// 1 for a man in a keeper's kit (kind 1 or 3); 0 otherwise and for none.
int ManSwap_IsKeeperKit(const Man *man);
// Two men trade kit, build and role, and put their skins on again.
void ManSwap_ExchangeKits(Man *a, Man *b);
// The bench man `in` takes over from `out`: he stands where `out` stood and
// is shown while `out` is hidden; the two trade their swap words.
void ManSwap_TakeOver(Man *in, Man *out);
// Two men on the pitch trade position, facing, motion and placement.
void ManSwap_TradePlaces(Man *a, Man *b);
// The player the man stands for.
int32_t ManSwap_GetPlayerId(const Man *man);
