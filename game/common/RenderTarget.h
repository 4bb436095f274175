#pragma once

struct TextureRecord;

// The shared render target: texture "RenderTarget", 128 x 128, A8R8G8B8,
// one level, render-target usage, filters (min 2, mag 1, mip 1). Null when
// it cannot be made.
TextureRecord *RenderTarget_Create();
TextureRecord *RenderTarget_Get();
void RenderTarget_Release();
