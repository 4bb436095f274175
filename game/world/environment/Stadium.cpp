#include "game/world/environment/Stadium.h"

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
    s_count = s_models ? count : 0;
    s_outer = outer;
}

int32_t Stadium_GetCollisionModelCount() { return s_count; }

const StadiumCollisionModel *Stadium_GetCollisionModel(int32_t index)
{
    return index >= 0 && index < s_count ? &s_models[index] : nullptr;
}

const StadiumCollisionModel *Stadium_GetOuterModel() { return s_outer; }

// Nothing of the stadium is loaded or drawn yet.
void Stadium_SetSources(const void *, uint32_t, const void *, uint32_t) {}
int Stadium_Reset(const StadiumParams *) { return 0; }
int Stadium_Load(int) { return 0; }
void Stadium_PrepareNodes() {}
void Stadium_AttachShadowTexture() {}
void Stadium_Update() {}
void Stadium_Cull(int) {}
void Stadium_RenderGroup(int) {}
void Stadium_RenderDepthMask() {}
void Stadium_RenderShadow() {}
void Stadium_RenderSpecialSurfaces() {}
void Stadium_Unload() {}
void Stadium_FreeViews() {}
int Stadium_GetShadow(StadiumShadowMap *) { return 0; }
