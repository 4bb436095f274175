/*
 * Stores one language number, 0 until set, without checking its range.
 */
#include "Core/text/Language.h"

namespace {
int32_t s_languageId = 0;
}

void Language_SetLanguageId(int32_t id) { s_languageId = id; }
int32_t Language_GetLanguageId() { return s_languageId; }
