// The glue the layout menus use around a match: the step that loads a match
// once the front end has set it up, the closing of the save overlay over a
// paused match, the start of a replay save, the match-introduction texts, the
// overlay timers, and the platform hooks that have nothing to do here.
#pragma once
#include <cstdint>

// Layout layers and items the glue touches.
enum MatchOverlayLayer : int {
    OVERLAY_LAYER_SAVE_LIST = 2,
    OVERLAY_LAYER_SAVE_SLOTS = 3,
    OVERLAY_LAYER_INTRO_B = 8,
    OVERLAY_LAYER_INTRO_A = 9,
    OVERLAY_LAYER_INTRO_C = 11,
    OVERLAY_LAYER_SAVE_FRAME = 12,
    OVERLAY_LAYER_SAVE_TITLE = 13,
    OVERLAY_LAYER_PAUSE = 14,
    OVERLAY_LAYER_INTRO_D = 16,
};
constexpr int32_t OVERLAY_ITEM_SAVE = 40528;
constexpr int32_t OVERLAY_ITEM_INTRO_TEAMS = 11480;
constexpr int32_t OVERLAY_ITEM_INTRO_LINE_A = 11481;
constexpr int32_t OVERLAY_ITEM_INTRO_LINE_B = 11477;
constexpr int32_t OVERLAY_ITEM_INTRO_STADIUM = 11479;
constexpr int OVERLAY_INTRO_VIEWPORT_LAYER = 8;
constexpr float OVERLAY_INTRO_VIEWPORT_X = 0.0f, OVERLAY_INTRO_VIEWPORT_Y = 83.0f;
constexpr float OVERLAY_INTRO_VIEWPORT_W = 640.0f, OVERLAY_INTRO_VIEWPORT_H = 480.0f;
constexpr int OVERLAY_INTRO_STATE = 2;
constexpr float OVERLAY_INTRO_SLIDE = 300.0f;
constexpr int OVERLAY_INTRO_TEXT = 64;
// Closing slide of the save overlay: layer 1 by -300 units over 300 ms.
constexpr int OVERLAY_CLOSE_LAYER = 1;
constexpr int OVERLAY_CLOSE_SLIDE = -300;
constexpr int OVERLAY_CLOSE_MS = 300;
constexpr int OVERLAY_RETURN_CONTEXT = 10;
// Timers: expired once the counter plus one frame passes a minute.
constexpr int OVERLAY_TIMER_FRAME_MS = 20;
constexpr int OVERLAY_TIMER_LIMIT_MS = 60000;
// The replay save's save-flow request.
constexpr int OVERLAY_REPLAY_SAVE_KIND = 7;
constexpr int OVERLAY_REPLAY_DEVICE = 8;
// Answers of the platform hooks.
constexpr int OVERLAY_HOOK_COUNT = 10;
constexpr int OVERLAY_HOOK_INDEX = -1;

// What the glue needs of the match loop and the game shell, installed at
// start-up; a missing hook does nothing (or answers "no match").
struct MatchOverlayHooks {
    void (*prepareTeams)();    // both teams' match records from the sheets
    void (*setMatchRunning)(); // the top-level state back to match running
    int (*isMatchRunning)();   // 1 while a match is loaded
    void (*setFrontEndOverMatch)(); // the top-level state to the menus over the match
    int (*getGameState)();          // the top-level game state
};
// Copies the hooks; null removes them.
void MatchOverlay_SetHooks(const MatchOverlayHooks *hooks);
// The shell's state change through the hook.
void MatchOverlay_SetMatchRunning();
void MatchOverlay_SetFrontEndOverMatch();
// The top-level game state; 0 (front end) without the hook.
int MatchOverlay_GetGameState();

// Team preparation, the start confirmation, the pre-match background, then
// (still confirmed) the start-a-match request.
void MatchOverlay_RunMatchLoad();
// The twin without a caller: only the confirmation.
void MatchOverlay_PrepareStart();
int MatchOverlay_GetStartConfirmation();
// The cancel step a confirmation could run: clears the sheets' match flags
// and pops one screen.
void MatchOverlay_CancelStart();
// Match loads asked for since start-up.
int MatchOverlay_GetLoadCount();

// The save overlay over a paused match closes: item 40528 loses its action
// and back handlers, layers 12 and 13 slide out, the closing step goes to
// the confirmation hook.
void MatchOverlay_ShowSaveOverlay();
// The second closing: handlers of actions 6, 9, 8, 5, 4, 0, 1 cleared first.
void MatchOverlay_CloseSaveOverlay();
// The closing steps the confirmation hook would run.
void MatchOverlay_CloseStep();
void MatchOverlay_RestoreStep();
// Save-overlay layers (no callers): shown over the paused match.
void MatchOverlay_ShowSaveLayers();
void MatchOverlay_ShowSaveLayersCompact();
// Layers 12 and 13 out, layer 14's tween reset, layers 3 and 2 out, then the
// replay save flow.
void MatchOverlay_StartReplaySave();

// Intro texts: outside a match the layers slide in and the items are filled;
// during a match only the record is kept.
void MatchOverlay_ShowIntro();
// The intro record.
int MatchOverlay_GetIntroState();
float MatchOverlay_GetIntroSlide();
int MatchOverlay_GetIntroPort();
int32_t MatchOverlay_GetIntroWord();
void MatchOverlay_SetIntroWords(int32_t first, int32_t second);
// The layout port back from the record.
void MatchOverlay_RestoreIntroPort();

// Overlay timers.
void MatchOverlay_ResetTimers();
void MatchOverlay_StopTimers();
void MatchOverlay_AdvanceTimers(int milliseconds);
void MatchOverlay_SetTimerCounter(int milliseconds);
int MatchOverlay_IsTimerRunning();
// True when the counter plus 20 exceeds 60000.
int MatchOverlay_HasTimerExpired();

// Platform hooks: nothing to do here, or a fixed answer.
typedef void (*MatchOverlayStep)();
void MatchOverlay_HookConfirm(MatchOverlayStep step);
void MatchOverlay_HookTitle(const char *text);
void MatchOverlay_HookText(const char *text);
void MatchOverlay_HookPrompt(int on);
void MatchOverlay_HookBusy(int on);
int MatchOverlay_HookCount();
float MatchOverlay_HookTime();
int MatchOverlay_HookTest();
int MatchOverlay_HookIndex();
