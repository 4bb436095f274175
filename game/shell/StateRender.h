// The render state: what each frame of the main loop draws outside the
// match's own loop (the match with the menus over it, the front end alone,
// or nothing while a loading picture stays on screen). Requesting a state
// runs its entry step at once; the loading picture is drawn by those entry
// steps, on the calling thread, before the caller goes on with its long work.
//
// States: 0, 1, 2 load (2 first shows the front end); 3 the post-match step,
// then load; 4 loading (the entry step draws, nothing per frame); 5 match and
// menus; 6 as 5 with the controller reconnect notice (the ports stop reading,
// transitions freeze); 7 nothing; 8 palettes refreshed, then 5; 9, 10, 11
// straight to 5. A state above 11 is kept as given and draws nothing.
#pragma once

// The states' names are in game/common/RenderState.h, where the lower
// floors that ask for a state see them.
#include "game/common/RenderState.h"

// Memory-checked start: state 5, running; installs the render-state hooks
// of game/common/RenderState.h (they stay installed after the stop).
void StateRender_Init();
// Memory-checked stop; requests change nothing afterwards.
void StateRender_DeInit();
// 1 from StateRender_Init to StateRender_DeInit.
int StateRender_IsInitialised();
// While running: the current state goes to *previous (when given); a
// request for the current state does nothing more; otherwise leaving 4
// clears the graphics module's vertical-blank callback, the state is stored
// and its entry step runs. Before init or after deinit nothing happens and
// *previous is not written.
void StateRender_SetState(int state, int *previous);
// Writes the current state.
void StateRender_GetState(int *out);
// 1 in state 6.
int StateRender_IsPadLost();
// Draws the frame the current state asks for.
void StateRender_Update();
// The loading picture: the front end under the language's loading text.
void StateRender_DrawLoadingFrame();

// The parts of a frame that the program's top owns, installed at start-up.
// A missing hook is skipped.
struct StateRenderHooks {
    void (*beginScene)();  // begins a scene outside the match loop
    void (*endScene)();    // ends the scene and presents
    void (*renderMatch)(); // the match, its HUD and the screen transition, while a match exists
};
// Copies the hooks; null removes them all.
void StateRender_SetHooks(const StateRenderHooks *hooks);
