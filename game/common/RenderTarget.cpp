/*
 * Owns one shared texture pointer, which RenderTarget_Create fills, RenderTarget_Get hands out and
 * RenderTarget_Release destroys.
 */
#include "game/common/RenderTarget.h"

#include "Core/graphics/Texture.h"
#include "game/common/Platform.h"

namespace {

struct RenderTargetState {
    TextureRecord *renderTarget;
};

RenderTargetState s = {};

constexpr uint32_t kRenderTargetSize = 128;
constexpr uint32_t kRenderTargetFormat = GPU_FMT_A8R8G8B8;

} // namespace

TextureRecord *RenderTarget_Create()
{
    s.renderTarget = Texture_Create("RenderTarget", kRenderTargetSize, kRenderTargetSize, kRenderTargetFormat, 1,
                                    TEXTURE_RENDER_TARGET);
    if (s.renderTarget)
        Platform_SetTextureFilter(s.renderTarget, 2, 1, 1);
    return s.renderTarget;
}

TextureRecord *RenderTarget_Get() { return s.renderTarget; }

void RenderTarget_Release()
{
    if (s.renderTarget)
        Texture_Destroy(s.renderTarget);
    // Cleared so that a second release does nothing and RenderTarget_Get returns null instead of a
    // destroyed texture.
    s.renderTarget = nullptr;
}
