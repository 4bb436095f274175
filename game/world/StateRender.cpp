#include "game/world/StateRender.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Clock.h"
#include "game/shell/CoreInit.h"
#include "game/shell/MatchFlow.h"
#include "platform/os/OsClock.h"

namespace {
int s_initialised;
int s_state;
uint64_t s_lastPresentMs;
int s_havePresent;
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
        Core_BeginScene();
        if (Viewport_IsInitialised()) {
            Viewport_Select(nullptr);
            Viewport_Clear(3, 0xFF000000u);
        }
        MatchFlow_RenderMatch();
        Core_EndScene();
        return;
    }
    MatchFlow_RenderMatch();
    // Without a device the frames are paced here: one every 20 ms.
    if (!Clock_IsInitialised())
        return;
    uint64_t now = Clock_GetMilliseconds();
    if (s_havePresent && now - s_lastPresentMs < 20)
        OsClock_Sleep((uint32_t)(20 - (now - s_lastPresentMs)));
    s_lastPresentMs = Clock_GetMilliseconds();
    s_havePresent = 1;
}
