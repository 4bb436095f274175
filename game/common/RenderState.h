// The render state as the game's lower floors see it: the front end, the
// match loop and the developer tools ask the program's top for a state (see
// game/shell/StateRender.h for what each state draws) and read the current
// one. The top installs the hooks when its render state starts.
#pragma once

// The render states (what each draws: game/shell/StateRender.h).
enum StateRenderState {
    STATERENDER_LOAD = 0,
    STATERENDER_LOAD_AT_START = 1,
    STATERENDER_LOAD_FOR_MENUS = 2, // draws the front end alone
    STATERENDER_POST_MATCH = 3,
    STATERENDER_LOADING = 4,
    STATERENDER_MATCH_AND_MENUS = 5,
    STATERENDER_PAD_LOST = 6,
    STATERENDER_BLANK = 7,
    STATERENDER_REFRESH_PALETTES = 8,
    STATERENDER_SHOW_9 = 9,
    STATERENDER_RETURN_TO_FRONT_END = 10,
    STATERENDER_SHOW_11 = 11,
};

struct RenderStateHooks {
    void (*setState)(int state, int *previous);
    void (*getState)(int *out);
};
// Copies the hooks; null removes them.
void RenderState_SetHooks(const RenderStateHooks *hooks);
// Asks for a state; nothing happens (and *previous is not written) while no
// hook is installed.
void RenderState_Set(int state, int *previous);
// Writes the current state; *out is left as it is while no hook is installed.
void RenderState_Get(int *out);
