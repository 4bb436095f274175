/*
 * Lends out collision models that stay the property of the caller of Stadium_SetCollisionModels,
 * so they must outlive their use here or be cleared first.
 */
#include "game/world/Stadium.h"

namespace {
const StadiumCollisionModel *s_models;
int32_t s_count;
const StadiumCollisionModel *s_outer;
} // namespace

int Stadium_IsTraining(int32_t) { return 0; }

void Stadium_SetCollisionModels(const StadiumCollisionModel *models, int32_t count,
                                const StadiumCollisionModel *outer)
{
    s_models = count > 0 ? models : nullptr;
    // A null array gets a count of 0, so the index check in Stadium_GetCollisionModel also covers
    // it.
    s_count = s_models ? count : 0;
    s_outer = outer;
}

int32_t Stadium_GetCollisionModelCount() { return s_count; }

const StadiumCollisionModel *Stadium_GetCollisionModel(int32_t index)
{
    return index >= 0 && index < s_count ? &s_models[index] : nullptr;
}

const StadiumCollisionModel *Stadium_GetOuterModel() { return s_outer; }
