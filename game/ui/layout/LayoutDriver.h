// The layout menu's frame loop: each frame the ports' menu actions reach the
// page (while a screen callback table is installed), the focus pulse and the
// panel tweens advance, the item highlights refresh and the screen's frame
// callback runs; the 32 layers are drawn with their record instances. Also
// the menu context (which screen uses the runtime; 15 none) with a history
// tied to the page history, and the unload at program end.
#pragma once
#include "game/ui/layout/LayoutMenu.h"

#include <cstdint>

constexpr int LAYOUT_CONTEXTS = 12;
constexpr int LAYOUT_CONTEXT_NONE = 15;
enum { LAYOUT_CONTEXT_KEEP = 0, LAYOUT_CONTEXT_WITH_POP = 1 };
constexpr int LAYOUT_DEPTH_ALWAYS = 8;
constexpr int LAYOUT_DEPTH_LESS_EQUAL = 4;

// Driver state to its start: no callbacks, context 15, empty history.
void Layout_ResetDriver();
void Layout_UpdateMenu();
void Layout_RenderMenu();
void Layout_CloseMenu();
void Layout_UnloadMenuData();
void Layout_SetFrameCallback(LayoutHandler callback);
void Layout_SetDrawCallback(LayoutHandler callback);
void Layout_SetLayerDrawCallback(LayoutHandler callback, int layer);
int Layout_GetMenuContext();
void Layout_SetMenuContext(int context, int unused1, int unused2, int unused3);
// 0, or 1 when 12 contexts are stored (reported; nothing changes).
int Layout_PushContext(int kind, intptr_t value);
void Layout_PopContext(int restore);
void Layout_DropContext();
void Layout_ResetContexts();
int Layout_GetContextDepth();
uint32_t Layout_GetMenuElapsedMs();
void Layout_PopScreen();
// This frame's menu action of a port (22 none) and its amount.
int Layout_GetFrameAction(int port);
float Layout_GetFrameAmount(int port);
