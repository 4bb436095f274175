/*
 * Connects the running match with the menu layers laid over it: the match start, the save layers,
 * the intro and a millisecond timer, which share one static state. Questions and orders to the
 * match go through a hook table that has to be set first; without it they do nothing or answer 0.
 * Closing the save layers works in steps, where a slide is started with a function to run as its
 * completion callback. The hook functions at the end are plain stubs that do nothing or return
 * constants, so calls to them have no effect on the flow.
 */
#include "game/screens/MatchOverlay.h"

#include "Core/text/Language.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/screens/PreMatchV.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutDriver.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/Menu.h"

#include <cstdio>
#include <initializer_list>

namespace {
// Actions whose handlers the second closing clears, in this order.
constexpr int kClearedActions[] = {6, 9, 8, 5, 4, 0, 1};
// The save flow's arguments for the replay save.
constexpr int kSaveDirection = 0, kSaveSource = 3, kSaveSpare = 0, kSaveReturn = 2;

struct Intro {
    int state;
    float slide;
    // Only the second word has a getter here.
    int32_t words[2];
    // The active port at the time MatchOverlay_ShowIntro ran over a match;
    // MatchOverlay_RestoreIntroPort makes it active again.
    int port;
};

struct State {
    MatchOverlayHooks hooks;
    int confirmed;
    int loads;
    Intro intro;
    int counter;
    int running;
    // Static storage, so the text is still valid after MatchOverlay_ShowIntro returns.
    char introText[OVERLAY_INTRO_TEXT];
};
State s;

// An unset hook counts as no match running.
bool MatchRunning() { return s.hooks.isMatchRunning && s.hooks.isMatchRunning(); }

void SlideOut(int layer) { PanelTween_Hide(layer, nullptr); }
void SlideIn(int layer) { PanelTween_Show(layer, nullptr); }

// Removes the back handler too, which is set apart from the numbered actions.
void ClearItemHandlers(int32_t key)
{
    for (int action = 0; action < LAYOUT_ACTIONS; action++) Layout_SetActionHandler(key, action, nullptr);
    Layout_SetBackHandler(key, nullptr);
}

// The request is initialised first because only some of its fields are set here; `done` goes along
// as the tween's completion callback.
void Slide(int layer, MatchOverlayStep done)
{
    PanelTweenRequest r;
    PanelTween_InitRequest(&r);
    r.slot = layer;
    r.targetX = OVERLAY_CLOSE_SLIDE;
    r.targetY = 0;
    r.durationMs = OVERLAY_CLOSE_MS;
    r.onDone = done;
    PanelTween_Start(&r);
}

void PopAndReturn()
{
    ScreenStack_Pop(1);
    Menu_ReturnToGameDefault();
}

// Used as a slide callback and also called directly, so it must not rely on a slide having run.
void RestorePortAndContext()
{
    MatchOverlay_RestoreIntroPort();
    Layout_SetMenuContext(OVERLAY_RETURN_CONTEXT, 0, 0, 0);
}
} // namespace

// The table is copied, so the caller's may go away; null empties it and returns the wrappers to
// their defaults.
void MatchOverlay_SetHooks(const MatchOverlayHooks *hooks) { s.hooks = hooks ? *hooks : MatchOverlayHooks{}; }

void MatchOverlay_SetMatchRunning()
{
    if (s.hooks.setMatchRunning) s.hooks.setMatchRunning();
}

void MatchOverlay_SetFrontEndOverMatch()
{
    if (s.hooks.setFrontEndOverMatch) s.hooks.setFrontEndOverMatch();
}

int MatchOverlay_GetGameState() { return s.hooks.getGameState ? s.hooks.getGameState() : 0; }

// The teams are prepared before the background loads. MatchOverlay_PrepareStart sets the
// confirmation just before the final test, so that test fails only if MatchOverlay_CancelStart ran
// in between.
void MatchOverlay_RunMatchLoad()
{
    s.loads++;
    if (s.hooks.prepareTeams) s.hooks.prepareTeams();
    MatchOverlay_PrepareStart();
    PreMatchV_LoadBackground();
    if (s.confirmed) Menu_QuitMatchToMenu();
}

void MatchOverlay_PrepareStart()
{
    s.confirmed = 1;
    MatchOverlay_HookConfirm(MatchOverlay_CancelStart);
}

int MatchOverlay_GetStartConfirmation() { return s.confirmed; }

// Undoes a start: clears the confirmation, resets the match flags of both sides and leaves the
// current screen.
void MatchOverlay_CancelStart()
{
    s.confirmed = 0;
    TeamSheet_ResetMatchFlags(0);
    TeamSheet_ResetMatchFlags(1);
    ScreenStack_Pop(1);
}

int MatchOverlay_GetLoadCount() { return s.loads; }

void MatchOverlay_ShowSaveOverlay()
{
    ClearItemHandlers(OVERLAY_ITEM_SAVE);
    SlideOut(OVERLAY_LAYER_SAVE_FRAME);
    SlideOut(OVERLAY_LAYER_SAVE_TITLE);
    MatchOverlay_HookConfirm(MatchOverlay_CloseStep);
}

void MatchOverlay_CloseSaveOverlay()
{
    for (int action : kClearedActions) Layout_SetActionHandler(OVERLAY_ITEM_SAVE, action, nullptr);
    ClearItemHandlers(OVERLAY_ITEM_SAVE);
    SlideOut(OVERLAY_LAYER_SAVE_FRAME);
    SlideOut(OVERLAY_LAYER_SAVE_TITLE);
    MatchOverlay_HookConfirm(MatchOverlay_RestoreStep);
}

void MatchOverlay_CloseStep() { Slide(OVERLAY_CLOSE_LAYER, PopAndReturn); }

// Both paths end in the same restore. With a match running it waits for the closing slide;
// otherwise it happens at once.
void MatchOverlay_RestoreStep()
{
    if (MatchRunning()) Slide(OVERLAY_CLOSE_LAYER, RestorePortAndContext);
    else RestorePortAndContext();
}

void MatchOverlay_ShowSaveLayers()
{
    SlideOut(OVERLAY_LAYER_PAUSE);
    MatchOverlay_HookTitle(Language_GetString("STR_TITLE_SELECTFILE", LANGUAGE_FRONTEND));
    SlideIn(OVERLAY_LAYER_SAVE_FRAME);
    SlideIn(OVERLAY_LAYER_SAVE_TITLE);
    SlideIn(OVERLAY_LAYER_SAVE_SLOTS);
    SlideIn(OVERLAY_LAYER_SAVE_LIST);
}

// Leaves out the slot and list layers that MatchOverlay_ShowSaveLayers brings in, and moves the
// title to -15.
void MatchOverlay_ShowSaveLayersCompact()
{
    SlideOut(OVERLAY_LAYER_PAUSE);
    MatchOverlay_HookTitle(Language_GetString("STR_TITLE_SELECTFILE", LANGUAGE_FRONTEND));
    SlideIn(OVERLAY_LAYER_SAVE_FRAME);
    SlideIn(OVERLAY_LAYER_SAVE_TITLE);
    PanelTween_SetY(OVERLAY_LAYER_SAVE_TITLE, -15.0f);
}

// Takes away the four layers MatchOverlay_ShowSaveLayers showed before the save flow starts;
// SaveFlow_ReplaySaveDone is handed over as its done function.
void MatchOverlay_StartReplaySave()
{
    SlideOut(OVERLAY_LAYER_SAVE_FRAME);
    SlideOut(OVERLAY_LAYER_SAVE_TITLE);
    PanelTween_ResetSlot(OVERLAY_LAYER_PAUSE);
    SlideOut(OVERLAY_LAYER_SAVE_SLOTS);
    SlideOut(OVERLAY_LAYER_SAVE_LIST);
    SaveFlow_Start(kSaveDirection, kSaveSource, OVERLAY_REPLAY_SAVE_KIND, kSaveSpare, kSaveReturn, SaveFlow_ReplaySaveDone,
                   OVERLAY_REPLAY_DEVICE);
}

// Over a running match it only records state, slide and active port, and shows nothing. Otherwise
// it brings in the four intro layers, writes the team line, blanks the other three texts and
// creates the viewport, leaving the recorded port as it was.
void MatchOverlay_ShowIntro()
{
    if (MatchRunning()) {
        s.intro.state = OVERLAY_INTRO_STATE;
        s.intro.slide = OVERLAY_INTRO_SLIDE;
        s.intro.port = Layout_GetActivePort();
        return;
    }
    for (int layer : {OVERLAY_LAYER_INTRO_A, OVERLAY_LAYER_INTRO_B, OVERLAY_LAYER_INTRO_C, OVERLAY_LAYER_INTRO_D})
        SlideIn(layer);
    const char *home = WorldDb_GetClubName(MatchInfo_GetHomeClub());
    const char *away = WorldDb_GetClubName(MatchInfo_GetAwayClub());
    // A club without a name becomes an empty string, as a null must not reach %s. Text too long
    // for the buffer is cut, still terminated.
    std::snprintf(s.introText, sizeof s.introText, "%s %s %s", home ? home : "", Language_GetString("STR_VS", LANGUAGE_GLOBAL),
                  away ? away : "");
    Text_SetItemText(OVERLAY_ITEM_INTRO_TEAMS, 0, s.introText, 0, 0);
    Text_SetItemText(OVERLAY_ITEM_INTRO_LINE_A, 0, "", 0, 0);
    Text_SetItemText(OVERLAY_ITEM_INTRO_LINE_B, 0, "", 0, 0);
    Text_SetItemText(OVERLAY_ITEM_INTRO_STADIUM, 0, "", 0, 0);
    Layout_CreateLayerViewport(OVERLAY_INTRO_VIEWPORT_LAYER, OVERLAY_INTRO_VIEWPORT_X, OVERLAY_INTRO_VIEWPORT_Y,
                               OVERLAY_INTRO_VIEWPORT_W, OVERLAY_INTRO_VIEWPORT_H, 0);
}

int MatchOverlay_GetIntroState() { return s.intro.state; }
float MatchOverlay_GetIntroSlide() { return s.intro.slide; }
int MatchOverlay_GetIntroPort() { return s.intro.port; }
int32_t MatchOverlay_GetIntroWord() { return s.intro.words[1]; }

void MatchOverlay_SetIntroWords(int32_t first, int32_t second)
{
    s.intro.words[0] = first;
    s.intro.words[1] = second;
}

void MatchOverlay_RestoreIntroPort() { Layout_SetActivePort(s.intro.port); }

void MatchOverlay_ResetTimers()
{
    s.counter = 0;
    s.running = 1;
}

void MatchOverlay_StopTimers()
{
    s.counter = 0;
    s.running = 0;
}

// Counts only while running and ignores zero or negative steps. The last step may carry the
// counter past the limit; after that it holds, so it cannot grow until it overflows.
void MatchOverlay_AdvanceTimers(int milliseconds)
{
    if (s.running && milliseconds > 0 && s.counter <= OVERLAY_TIMER_LIMIT_MS) s.counter += milliseconds;
}

// Sets the counter as given, without a range check, and does not start or stop the timer.
void MatchOverlay_SetTimerCounter(int milliseconds) { s.counter = milliseconds; }
int MatchOverlay_IsTimerRunning() { return s.running; }
// Looks one frame ahead, so it reports expiry when the next frame would pass the limit. It does
// not ask whether the timer is running.
int MatchOverlay_HasTimerExpired() { return s.counter + OVERLAY_TIMER_FRAME_MS > OVERLAY_TIMER_LIMIT_MS; }

// The confirmation hook never runs its step: a match start always goes ahead.
void MatchOverlay_HookConfirm(MatchOverlayStep) {}
void MatchOverlay_HookTitle(const char *) {}
void MatchOverlay_HookText(const char *) {}
void MatchOverlay_HookPrompt(int) {}
void MatchOverlay_HookBusy(int) {}
int MatchOverlay_HookCount() { return OVERLAY_HOOK_COUNT; }
float MatchOverlay_HookTime() { return 0.0f; }
int MatchOverlay_HookTest() { return 0; }
int MatchOverlay_HookIndex() { return OVERLAY_HOOK_INDEX; }
