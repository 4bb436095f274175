#include "game/actions/AnimProp.h"

namespace {
const AnimPropQueries *s_queries;

int HasProperty(int animId, int property)
{
    return s_queries && s_queries->hasProperty ? s_queries->hasProperty(animId, property) : 0;
}
} // namespace

void AnimProp_SetQueries(const AnimPropQueries *queries) { s_queries = queries; }

int AnimProp_IsCurrentFlag4OrFresh(const Man *) { return 1; }

int AnimProp_Flag6(int animId) { return HasProperty(animId, 6); }
int AnimProp_ResolveId(int moveId) { return moveId; }
int AnimProp_GetFixedRate(float *, int) { return 0; }

int AnimProp_IsCurrentFinishing(const Man *man)
{
    return s_queries && s_queries->isCurrentFinishing ? s_queries->isCurrentFinishing(man) : 0;
}

int AnimProp_Flag57(int animId) { return HasProperty(animId, 57); }

void AnimProp_Init() {}
