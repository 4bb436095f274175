/*
 * Answers two shoot-out questions through installable calls; a missing call is replaced by its
 * default when set, so the getters need no null test.
 */
#include "game/match/ShootoutQuery.h"

namespace {
int NoKick() { return SHOOTOUTKICK_NONE; }
int NotOver() { return 0; }
ShootoutQuery s_query = {NoKick, NotOver};
} // namespace

void ShootoutQuery_Set(const ShootoutQuery *query)
{
    s_query.lastResult = query && query->lastResult ? query->lastResult : NoKick;
    s_query.isOverAlt = query && query->isOverAlt ? query->isOverAlt : NotOver;
}

int ShootoutQuery_GetLastResult() { return s_query.lastResult(); }
int ShootoutQuery_IsOverAlt() { return s_query.isOverAlt(); }
