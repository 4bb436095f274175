// Stands in for the match conditions screen until it is built: it keeps
// the six context words the screen before it hands over.
#pragma once
#include <cstdint>

constexpr int MATCHCOND_CONTEXT_WORDS = 6;

// Word 3 the origin, word 4 the display type; word 5 is replaced on entry.
void MatchCond_SetContext(const int32_t words[MATCHCOND_CONTEXT_WORDS]);
const int32_t *MatchCond_GetContext();
