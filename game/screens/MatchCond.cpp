#include "game/screens/MatchCond.h"

#include <cstring>

namespace {
int32_t s_context[MATCHCOND_CONTEXT_WORDS];
}

void MatchCond_SetContext(const int32_t words[MATCHCOND_CONTEXT_WORDS])
{
    if (words) std::memcpy(s_context, words, sizeof s_context);
}

const int32_t *MatchCond_GetContext() { return s_context; }
