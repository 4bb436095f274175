/*
 * Draws one frame per StateRender_Update through the installed hooks. With a device, the match and
 * menus are drawn between beginScene and endScene; without one, the same two hooks run and the
 * function sleeps out the rest of the frame. The state number is stored for callers and does not
 * affect the drawing.
 */
#include "game/world/StateRender.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Clock.h"

namespace {
int s_initialised;
int s_state;
uint64_t s_lastPresentMs;
int s_havePresent;
StateRenderHooks s_hooks;

void RenderMatch()
{
    if (s_hooks.renderMatch)
        s_hooks.renderMatch();
    if (s_hooks.renderMenus)
        s_hooks.renderMenus();
}
} // namespace

void StateRender_Init()
{
    s_initialised = 1;
    s_state = 0;
    s_havePresent = 0;
}

void StateRender_DeInit() { s_initialised = 0; }
int StateRender_IsInitialised() { return s_initialised; }

void StateRender_SetState(int state, int *previous)
{
    // The old state is handed out even when the new one is out of range and refused.
    if (previous)
        *previous = s_state;
    if (state >= 0 && state <= 11)
        s_state = state;
}

int StateRender_GetState() { return s_state; }

void StateRender_Update()
{
    if (Graphics_HasDevice()) {
        // The present paces the frames (one every 20 ms).
        if (s_hooks.beginScene)
            s_hooks.beginScene();
        if (Viewport_IsInitialised()) {
            Viewport_Select(nullptr);
            Viewport_Clear(3, 0xFF000000u);
        }
        RenderMatch();
        if (s_hooks.endScene)
            s_hooks.endScene();
        return;
    }
    RenderMatch();
    // Without a device the frames are paced here: one every 20 ms.
    if (!Clock_IsInitialised())
        return;
    uint64_t now = Clock_GetMilliseconds();
    // If 13 ms have passed, it sleeps for 7. The first frame has no earlier time to measure from,
    // so it does not wait.
    if (s_havePresent && now - s_lastPresentMs < 20)
        Clock_Sleep((uint32_t)(20 - (now - s_lastPresentMs)));
    // The clock is read again after the sleep, so the next frame is measured from the end of the
    // wait.
    s_lastPresentMs = Clock_GetMilliseconds();
    s_havePresent = 1;
}

void StateRender_SetHooks(const StateRenderHooks *hooks) { s_hooks = hooks ? *hooks : StateRenderHooks{}; }
