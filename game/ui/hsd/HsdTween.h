// Tweens of the live HSD scene: a position slide, a fade, a grow or shrink
// along one axis, or a plain delay, each ending in an optional callback that
// may start the next. 256 slots; the records come from a 16 KB arena that is
// reset whenever no tween is left.
#pragma once
#include <cstdint>

constexpr int HSD_TWEEN_SLOTS = 256;
constexpr uint32_t HSD_TWEEN_ARENA = 16 * 1024;

// Targets of the position and fade tweens.
enum HsdTweenTarget { HSD_TWEEN_ELEMENT = 0, HSD_TWEEN_TEXT = 1 };
// Flag bits.
enum : int {
    HSD_TWEEN_REVERSE = 1 << 0,
    HSD_TWEEN_X = 1 << 1,          // position: x moves; grow: horizontal
    HSD_TWEEN_Y = 1 << 2,          // position: y moves
    HSD_TWEEN_FROM_TEXT = 1 << 3,  // position: the from key names a text
};
enum { HSD_FADE_IN = 0, HSD_FADE_OUT = 1 };

typedef void (*HsdTweenCallback)(void *user);

void HsdTween_Init();
void HsdTween_DeInit();
int HsdTween_IsInitialised();
// Each returns the slot, or -1 when no slot is free or the arena is full.
int HsdTween_CreateDelay(int duration, HsdTweenCallback onEnd, void *user);
int HsdTween_CreatePosition(int kind, uint32_t key, uint32_t fromKey, int flags, int duration,
                            HsdTweenCallback onEnd, void *user);
int HsdTween_CreateFade(int kind, uint32_t key, int direction, int duration, HsdTweenCallback onEnd, void *user);
int HsdTween_CreateGrow(uint32_t key, uint32_t fromKey, int flags, int duration, HsdTweenCallback onEnd,
                        void *user);
// The tween starts running at the end of the next update (its first advance
// is the frame after). Empty slots and numbers outside 0..255 are ignored.
void HsdTween_Start(int slot);
// Ends the tween now: its finishing step and end callback run.
void HsdTween_Kill(int slot);
// Ends every tween in slot order and resets the arena.
void HsdTween_KillAll();
// Per frame (from HsdUi_Update).
void HsdTween_Update();
int HsdTween_IsLive(int slot);
int HsdTween_IsRunning(int slot);
int HsdTween_GetElapsed(int slot);
int HsdTween_GetLiveCount();
uint32_t HsdTween_GetArenaUsed();
// The arena offset of the slot's record (-1 when empty).
int HsdTween_GetArenaOffset(int slot);
