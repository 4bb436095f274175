// The render state as the game's lower floors see it: the front end, the
// match loop and the developer tools ask the program's top for a state (see
// game/shell/StateRender.h for what each state draws) and read the current
// one. The top installs the hooks when its render state starts.
#pragma once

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
