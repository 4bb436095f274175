// Stands in for the render-state dispatcher (what each main-loop frame
// draws: front end, match, loading screens) until it is built: it keeps the
// render state and draws the match and the menus over it every frame, then
// presents; the states' entry steps and their own drawing do nothing yet.
#pragma once

void StateRender_Init();
void StateRender_DeInit();
// 1 from StateRender_Init to StateRender_DeInit.
int StateRender_IsInitialised();
// Changes the render state (0 to 11) and runs the new state's entry step;
// the previous state goes to *previous when it is not null.
void StateRender_SetState(int state, int *previous);
int StateRender_GetState();
// Draws one frame for the current render state and ends it with the present.
void StateRender_Update();

// What a frame draws comes partly from the program's top (the scene that
// ends with the present, the match under the menus): the game installs these
// at start-up. A missing hook is skipped.
struct StateRenderHooks {
    void (*beginScene)();
    void (*endScene)();    // ends the scene and presents
    void (*renderMatch)(); // the match, its HUD and the screen transition
    void (*renderMenus)(); // the menus, over the match when there is one
};
// Copies the hooks; null removes them all.
void StateRender_SetHooks(const StateRenderHooks *hooks);
