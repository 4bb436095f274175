/*
 * Runs the effect modules as one unit: start-up, per-frame update, two drawing stages and
 * shutdown. Updating and drawing need both the initialised flag and the render-all switch, except
 * that the editor overlay is drawn whenever the effects are initialised.
 */
#include "game/world/fx/FxMain.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/scene/Camera.h"
#include "game/common/MemCheck.h"
#include "game/world/fx/FxCrowd.h"
#include "game/world/fx/FxEditor.h"
#include "game/world/fx/FxLights.h"
#include "game/world/fx/FxManager.h"
#include "game/world/fx/FxParticles.h"
#include "game/world/fx/FxWeather.h"

namespace {
int s_initialised;
// A full 32-bit integer because the editor switch edits it in place.
int32_t s_renderAll = 1;
MemCheckSection s_initSection;
} // namespace

void FxMain_Reset()
{
    FxManager_ResetForMatch();
    FxCrowd_ResetFlashes();
}

// The editor comes first because later modules add pages to it, and the manager precedes the
// modules that read its settings.
void FxMain_Init()
{
    MemCheck_BeginSection(&s_initSection, "FxMain_Init");
    s_initialised = 0;
    s_renderAll = 1;
    FxEditor_Init();
    FxManager_Init();
    if (!FxDeform_IsMarkersReady()) FxDeform_InitMarkers();
    FxParticlesParams particles = {FXMAIN_PARTICLE_SYSTEMS, FXMAIN_QUADS_PER_BATCH};
    FxParticles_Init(&particles);
    FxLights_Init();
    FxCrowd_Init();
    FxWeatherParams weather;
    const FxSettings *fx = FxManager_GetSettings();
    FxWeather_GetDefaultParams(&weather, fx ? fx->rainLevel : FXRAIN_NONE);
    FxWeather_Init(&weather);
    FxEditor_AddSwitch((uint8_t)FxManager_GetEditorPage(), "Render All FX", &s_renderAll);
    FxManager_SetFastRandom(1);
    s_initialised = 1;
    // Runs last, once the manager and crowd it resets are up.
    FxMain_Reset();
    MemCheck_EndSection(&s_initSection);
}

void FxMain_Update()
{
    if (!s_initialised || !s_renderAll) return;
    // The effect clock has been stepped by the frame.
    FxManager_Update();
    FxCrowd_Update();
    if (FxWeather_IsRainOn()) FxWeather_Update();
    // The editor reads the pads once a frame while it is shown.
    if (FxEditor_IsActive()) FxEditor_HandleInput();
}

// Shuts down in the reverse of the start-up order, so the manager and editor outlast the modules
// using them.
void FxMain_DeInit()
{
    FxWeather_DeInit();
    FxCrowd_DeInit();
    FxLights_DeInit();
    FxParticles_DeInit();
    FxManager_DeInit();
    FxEditor_DeInit();
    s_initialised = 0;
}

int FxMain_IsInitialised() { return s_initialised; }

// Returns the new value of the switch.
int FxMain_ToggleAll() { return s_renderAll = !s_renderAll; }

void FxMain_RenderParticles()
{
    if (!s_initialised || !s_renderAll) return;
    FxParticles_BeginRender();
    FxCrowd_Render();
}

void FxMain_RenderLate()
{
    if (!s_initialised) return;
    if (s_renderAll) {
        // Must precede the coronas, which draw the quads it builds for the current camera.
        FxLights_BuildQuads();
        FxLights_RenderCoronas();
        FxCrowd_RenderFlashes();
        FxWeather_RenderLensDrops();
    }
    FxEditor_Render();
}
