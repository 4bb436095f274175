/*
 * Runs the layout menu once per frame in two steps: an update that feeds the ports' actions to the
 * focused items, and a render that draws layer by layer. One file-level state holds the installed
 * callbacks, the menu context, the timer and this frame's actions, which the getters at the end
 * hand out until the next update. A stack of contexts sits on top of the page history in
 * LayoutMenu.cpp, and a pop here also asks for a pop there. Layout_CloseMenu ends one screen,
 * while Layout_UnloadMenuData also frees the page, the sprites and the timer.
 */
#include "game/ui/layout/LayoutDriver.h"

#include "Core/graphics/RenderState.h"
#include "Core/system/Timer.h"
#include "Core/text/Font.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/MenuNav.h"

namespace {

struct DriverState {
    int context;
    int action[LAYOUT_PORTS];
    float amount[LAYOUT_PORTS];
    LayoutHandler frameCallback;
    int guard;
    LayoutHandler drawCallback;
    LayoutHandler layerCallbacks[LAYOUT_DRAW_LAYERS];
    int top;
    int contexts[LAYOUT_CONTEXTS];
    intptr_t saved[LAYOUT_CONTEXTS];
    TimerRecord *timer;
};

// The ports start with 22, the none action, and top starts at -1, which means that no context is
// stored.
DriverState s = {LAYOUT_CONTEXT_NONE, {22, 22, 22, 22}, {}, nullptr, 0, nullptr, {}, -1, {}, {}, nullptr};

void DrawLayerTexts(int layer, int instance)
{
    // Texts draw with the font's draw flag at 1; the value the call returned is handed back
    // afterwards for other users of the font.
    const int flag = Font_SetDrawFlag(1);
    Text_DrawLayer(layer, instance);
    Font_SetDrawFlag(flag);
}

} // namespace

void Layout_ResetDriver()
{
    for (LayoutHandler &h : s.layerCallbacks) h = nullptr;
    s.context = LAYOUT_CONTEXT_NONE;
    Layout_SetScreenCallbacks(nullptr);
    s.guard = 0;
    s.frameCallback = s.drawCallback = nullptr;
    s.top = -1;
    for (int p = 0; p < LAYOUT_PORTS; p++) {
        s.action[p] = LAYOUT_ACTION_NONE;
        s.amount[p] = 0.0f;
    }
    // The timer outlives resets and is not created before the timer module runs. Until then
    // Layout_GetMenuElapsedMs answers 0.
    if (!s.timer && Timer_IsInitialised()) s.timer = Timer_Create();
    Layout_ClearInstances();
}

void Layout_UpdateMenu()
{
    for (int &a : s.action) a = LAYOUT_ACTION_NONE;
    MenuNav_PollPorts();
    for (int port = 0; port < LAYOUT_PORTS; port++) {
        s.action[port] = MenuNav_GetPortAction(port);
        // The amount is refreshed when there is an action, so on an idle frame
        // Layout_GetFrameAmount still gives the amount of the last press.
        if (s.action[port] != LAYOUT_ACTION_NONE) s.amount[port] = MenuNav_GetPortAmount(port);
        // An action the page consumed is held back until its release (the
        // navigation clears the flag when the port goes idle); one it left
        // is not, and an idle frame leaves the flag alone, or every press
        // would be swallowed.
        if (!Layout_GetScreenCallbacks()) {
            MenuNav_SetSuppress(port, 0);
            continue;
        }
        const int left = Layout_HandleAction(port, s.action[port], s.amount[port], LAYOUT_PAGE_ID_MENU,
                                             MenuNav_GetPortDiagonal(port));
        if (s.action[port] != LAYOUT_ACTION_NONE) MenuNav_SetSuppress(port, left == 0);
    }
    Layout_UpdatePulse();
    PanelTween_Update();
    // The screen callback runs before the refresh, so a focus or value it changes shows in this
    // frame's highlights.
    Layout_CallScreenCallback(LAYOUT_SCREEN_CB_FRAME);
    for (int group = 0; group < LAYOUT_ITEM_GROUPS; group++) Layout_RefreshGroup(LAYOUT_REFRESH_FOCUSED, group);
    // The guard keeps a frame callback that itself runs Layout_UpdateMenu from being entered a
    // second time.
    if (s.frameCallback && !s.guard) {
        s.guard = 1;
        s.frameCallback();
        s.guard = 0;
    }
}

void Layout_RenderMenu()
{
    Text_BuildDrawLists();
    // With the depth test passing everywhere, the drawing order alone decides what covers what.
    RenderState_SetZFunc(LAYOUT_DEPTH_ALWAYS);
    for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
        Layout_DrawLayer(layer, -1);
        DrawLayerTexts(layer, -1);
        const int instances = Layout_GetLayerInstanceCount(layer);
        for (int n = 0; n < instances; n++) {
            int panel = 0;
            const int id = Layout_GetLayerInstance(layer, n, &panel);
            // An instance whose panel has faded to zero is skipped together with its texts.
            if (PanelTween_GetAlpha(panel) <= 0.0f) continue;
            for (int j = 0; j < LAYOUT_DRAW_LAYERS; j++) {
                Layout_DrawLayer(j, id);
                DrawLayerTexts(j, id);
            }
        }
        // The layer callback draws over this layer's sprites, texts and instances but under the
        // next layer.
        if (s.layerCallbacks[layer]) s.layerCallbacks[layer]();
    }
    Layout_CallScreenCallback(LAYOUT_SCREEN_CB_DRAWN);
    if (s.drawCallback) s.drawCallback();
    RenderState_SetZFunc(LAYOUT_DEPTH_LESS_EQUAL);
}

void Layout_CloseMenu()
{
    // The screen hears of the close while its table and sprites are still there; clearing the
    // table first would silence it. The layer callbacks and the stored contexts are left alone.
    Layout_CallScreenCallback(LAYOUT_SCREEN_CB_CLOSE);
    Layout_SetScreenCallbacks(nullptr);
    s.context = LAYOUT_CONTEXT_NONE;
    Layout_ResetDrawing();
    Layout_ClearInstances();
    PanelTween_ResetAll();
    s.frameCallback = s.drawCallback = nullptr;
}

void Layout_UnloadMenuData()
{
    // After Layout_CloseMenu the table is gone, so the close callback does not run twice.
    Layout_CallScreenCallback(LAYOUT_SCREEN_CB_CLOSE);
    if (Text_IsInitialised()) Text_Reset();
    Layout_FreePage();
    Layout_FreeSpriteTable();
    MenuNav_DeInit();
    PanelTween_Disable();
    Layout_ClearPacksLoaded();
    // The timer module may already be down at program end; the record is
    // forgotten either way, so a later start never uses a stale one.
    if (s.timer) Timer_Destroy(&s.timer);
    s.timer = nullptr;
    Layout_ClearInstances();
    Layout_ReleaseMenuData();
}

void Layout_SetFrameCallback(LayoutHandler callback) { s.frameCallback = callback; }
void Layout_SetDrawCallback(LayoutHandler callback) { s.drawCallback = callback; }

void Layout_SetLayerDrawCallback(LayoutHandler callback, int layer)
{
    if (layer >= 0 && layer < LAYOUT_DRAW_LAYERS) s.layerCallbacks[layer] = callback;
}

int Layout_GetMenuContext() { return s.context; }
void Layout_SetMenuContext(int context, int, int, int) { s.context = context; }

int Layout_PushContext(int kind, intptr_t value)
{
    if (s.top >= LAYOUT_CONTEXTS - 1) {
        Layout_Report("context history full: a 13th context is refused");
        return 1;
    }
    if (kind == LAYOUT_CONTEXT_KEEP) {
        // The page history goes first because it can refuse, without a page or without room. The
        // context stack is then still untouched.
        if (Layout_PushHistory(nullptr) != 0) return 1;
        s.top++;
        s.contexts[s.top] = s.context;
        s.saved[s.top] = value;
    } else if (kind == LAYOUT_CONTEXT_WITH_POP) {
        // Here value carries a function pointer, which the page history calls when its record is
        // popped. The stored context is none, so the pop leaves s.context as it is.
        if (Layout_PushHistory(reinterpret_cast<LayoutHandler>(value)) != 0) return 1;
        s.top++;
        s.contexts[s.top] = LAYOUT_CONTEXT_NONE;
        s.saved[s.top] = 0;
    } else {
        s.top++;
        s.contexts[s.top] = LAYOUT_CONTEXT_NONE;
        s.saved[s.top] = 0;
    }
    return 0;
}

void Layout_PopContext(int restore)
{
    if (s.top < 0) return;
    // Callbacks are cleared before Layout_PopHistory because the record's pop function may install
    // new ones; clearing afterwards would remove them.
    s.frameCallback = s.drawCallback = nullptr;
    if (s.contexts[s.top] != LAYOUT_CONTEXT_NONE) s.context = s.contexts[s.top];
    s.top--;
    Layout_PopHistory(restore);
}

void Layout_DropContext()
{
    // Unlike Layout_PopContext this keeps the current context and callbacks and restores no focus,
    // yet the record's pop function still runs.
    if (s.top < 0) return;
    s.saved[s.top] = 0;
    s.top--;
    Layout_PopHistory(0);
}

void Layout_ResetContexts()
{
    // Both histories are emptied without running the stored pop functions.
    s.top = -1;
    Layout_ClearHistory();
}

int Layout_GetContextDepth() { return s.top + 1; }

uint32_t Layout_GetMenuElapsedMs() { return s.timer ? (uint32_t)Timer_GetElapsed(s.timer, TIMER_MILLISECONDS) : 0; }

void Layout_PopScreen() { ScreenStack_Pop(1); }

int Layout_GetFrameAction(int port) { return port >= 0 && port < LAYOUT_PORTS ? s.action[port] : LAYOUT_ACTION_NONE; }
float Layout_GetFrameAmount(int port) { return port >= 0 && port < LAYOUT_PORTS ? s.amount[port] : 0.0f; }
