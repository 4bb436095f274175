/*
 * Gives the textures of a model's skins a blend of source times factor plus destination times
 * inverse factor; a null skin is passed over.
 */
#include "game/characters/ShadowBody.h"

#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/graphics/RenderState.h"

void ShadowBody_PrepareBlend(SmodelRecord *model)
{
    for (uint32_t k = 0; k < Smodel_GetSkinCount(model); ++k) {
        SkinRecord *skin = Smodel_GetSkin(model, k);
        for (uint32_t t = 0; skin && t < Skin_GetTextureCount(skin); ++t)
            Texture_SetBlend(Skin_GetTexture(skin, t), GPU_BLEND_BLENDFACTOR, GPU_BLEND_INVBLENDFACTOR, GPU_BLENDOP_ADD);
    }
}
