#include "game/characters/NonPlayer.h"

#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Man.h"

#include <cstring>

void NonPlayer_StartLoading() {}
void NonPlayer_Load() {}
void NonPlayer_Release() {}
void NonPlayer_ResetVisibility() {}

namespace {
int s_flag;

int StartsWith(const char *name, const char *prefix)
{
    for (; *prefix; ++name, ++prefix) {
        char c = *name;
        if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
        if (c != *prefix) return 0;
    }
    return 1;
}

int FifthIs(const char *name, const char *word) { return strncmp(name + 4, word, 3) == 0; }
} // namespace

void NonPlayer_SetFlag(int flag) { s_flag = flag; }
int NonPlayer_GetFlag() { return s_flag; }

void Man_ApplySkinTextures(Man *man, int level, int skin)
{
    if (!man || level < 0 || level > 2) return;
    man->skinLevel = level;
    man->skin = skin;
    SmodelRecord *body = (SmodelRecord *)man->bodies[level];
    TextureRecord *arm = BodyLoad_GetSkinTexture(skin, 0), *upper = BodyLoad_GetSkinTexture(skin, 1),
                  *lower = BodyLoad_GetSkinTexture(skin, 2);
    // Far away the ear texture has the skin's colour and spares a texture.
    if (level == 2) arm = upper = lower = (TextureRecord *)man->earTexture;
    for (uint32_t k = 0; k < Smodel_GetSkinCount(body); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(body, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t) {
            const char *name = Skin_GetTextureName(mesh, t);
            if (!name || strnlen(name, SKIN_NAME_FIELD) < 7) continue;
            if (StartsWith(name, "arm") || FifthIs(name, "arm")) Skin_SetTexture(mesh, t, arm);
            else if (StartsWith(name, "uppr_leg") || StartsWith(name, "leg") || FifthIs(name, "leg"))
                Skin_SetTexture(mesh, t, upper);
            else if (StartsWith(name, "lowr_leg")) Skin_SetTexture(mesh, t, lower);
        }
    }
}

void Man_ApplyBodyMorphs(SmodelRecord *model, int bodyType, int level, const float *weights)
{
    if (!model || !weights || bodyType < 0 || bodyType >= BODYLOAD_TYPES || level < 0 || level >= BODYLOAD_LEVELS)
        return;
    const int a = bodyType + 6 * level;
    static MorphRequest request;
    request.remap = (const int32_t *)BodyLoad_GetRemapLists()[a];
    request.remapCount = BodyLoad_GetRemapCounts()[a];
    request.base = BodyLoad_GetBaseShapes()[a];
    Morph_Clear(&request);
    for (int i = 0; i < BODYLOAD_MORPHS; ++i)
        if (weights[i] != 0.0f) Morph_Push(&request, BodyLoad_GetMorphTargets()[9 * a + i], weights[i]);
    Morph_Apply(model, &request, 1);
}
