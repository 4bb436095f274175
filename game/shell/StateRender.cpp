/*
 * Decides what a frame shows outside the match's own loop and runs the one-time work of changing
 * state. StateRender_SetState passes a new state to Enter, which stores it, runs its step and may
 * chain on to a further state before returning; StateRender_Update then draws according to the
 * state that was left. Scenes are begun and ended through hooks in the shared static record, and
 * each BeginScene is paired with an EndScene on every path. Requests count only between
 * StateRender_Init and StateRender_DeInit, while the hooks can be set at any time.
 */
#include "game/shell/StateRender.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/input/Controller.h"
#include "Core/system/Clock.h"
#include "Core/system/FileLog.h"
#include "Core/text/Font.h"
#include "game/common/MemCheck.h"
#include "game/common/RenderState.h"
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/screens/StartScrn.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/MenuNav.h"
#include "game/ui/menu/PadMap.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kLoadingTextColour = 0xFFF0F0F0u;
constexpr uint32_t kLoadingTextFlags = 18; // centred on x, y is the top
constexpr int kLoadingFrontEndSteps = 40;
constexpr float kLoadingTextX = 320.0f;
constexpr float kLoadingTextY = 435.0f;
constexpr float kLoadingTextYSplash = 475.0f;
constexpr int kMaxSlowMotionFrames = 21;

struct State {
    int state = STATERENDER_MATCH_AND_MENUS;
    int running = 0;
    StateRenderHooks hooks{};
    uint64_t lastPresentMs = 0;
    int havePresent = 0;
};
State s;
MemCheckSection s_initSection;
MemCheckSection s_deinitSection;

void BeginScene()
{
    if (s.hooks.beginScene) s.hooks.beginScene();
}

// Ends the scene and presents. Without a device nothing presents, so the
// frames are paced here as the present would (one every 20 ms).
void EndScene()
{
    if (s.hooks.endScene) s.hooks.endScene();
    if (Graphics_HasDevice() || !Clock_IsInitialised()) return;
    uint64_t now = Clock_GetMilliseconds();
    // With the last present at 1000 ms and now at 1012, this sleeps 8 ms. The first frame has
    // nothing to measure from and does not sleep.
    if (s.havePresent && now - s.lastPresentMs < 20) Clock_Sleep((uint32_t)(20 - (now - s.lastPresentMs)));
    // Read again after the sleep, so the next interval starts from the real wake-up time.
    s.lastPresentMs = Clock_GetMilliseconds();
    s.havePresent = 1;
}

void ClearToBlack()
{
    if (!Viewport_IsInitialised()) return;
    Viewport_Select(nullptr);
    Viewport_ClearAll(kOpaqueBlack);
}

const char *LoadingText(int language)
{
    switch (language) {
    case GAMELANG_FRENCH: return "Chargement...";
    case GAMELANG_ITALIAN: return "Caricamento In Corso...";
    case GAMELANG_SPANISH: return "Cargando...";
    case GAMELANG_GERMAN: return "Laden...";
    default: return "Loading...";
    }
}

// A screen shows its background once the picture it names has a texture.
int BackgroundReady(const Screen *screen)
{
    if (!screen->backgroundName || !screen->backgroundName[0]) return 0;
    const FeSpriteRecord *sprite = screen->backgroundSprite;
    return sprite && sprite->texture ? 1 : 0;
}

void PostMatchStep()
{
    Controller_Update();
    MenuNav_PollPorts();
    FrontEnd_Update();
    Cutscene_LoadArchive(0);
    if (Competition_GetKind() != COMPETITION_NONE) ScreenStack_Push("MatchScore");
    Cutscene_LoadArchive(1);
}

void LoadingStep()
{
    // Forty front end updates run with no drawing between them, then one loading frame is shown
    // before the current screen is opened.
    for (int i = 0; i < kLoadingFrontEndSteps; i++) FrontEnd_Update();
    StateRender_DrawLoadingFrame();
    Screen *screen = ScreenStack_GetCurrentScreen();
    if (!screen) return;
    screen->Open();
    screen->Update(1.0f);
    for (int i = 0; i < 2; i++) {
        BeginScene();
        ClearToBlack();
        FrontEnd_Render();
        EndScene();
    }
}

// Stores the state and runs its entry step; the steps that go on to
// another state come back here with it.
void Enter(int state)
{
    // Stored before the step runs, so code called from the step sees the new state. A
    // STATERENDER_LOAD request therefore ends with STATERENDER_LOADING stored, not with the state
    // asked for.
    s.state = state;
    char note[40];
    std::snprintf(note, sizeof note, "Render state: %d\n", state);
    FileLog_DebugOutput(note);
    switch (state) {
    case STATERENDER_LOAD:
    case STATERENDER_LOAD_AT_START:
    case STATERENDER_LOAD_FOR_MENUS:
        Enter(STATERENDER_LOADING);
        break;
    case STATERENDER_POST_MATCH:
        PostMatchStep();
        Enter(STATERENDER_LOADING);
        break;
    case STATERENDER_LOADING:
        LoadingStep();
        break;
    case STATERENDER_REFRESH_PALETTES:
        Texture_RefreshAllFromPalettes();
        Enter(STATERENDER_MATCH_AND_MENUS);
        // Undoes the menu mode that StateRender_DrawLoadingFrame switched from 0 to 1; other modes
        // are left alone.
        if (TestScreen_GetMenuMode() == 1) TestScreen_SetMenuMode(0);
        break;
    case STATERENDER_SHOW_9:
    case STATERENDER_RETURN_TO_FRONT_END:
    case STATERENDER_SHOW_11:
        Enter(STATERENDER_MATCH_AND_MENUS);
        break;
    default: // held states, and anything above 11
        break;
    }
}

int SlowMotionFrames()
{
    float v = g_tweak.slowMotion;
    if (!(v >= 0.0f)) return 1; // negative or not a number
    // Tested before the cast, as converting a float too large for int is undefined. A value of 3
    // gives 4 frames, 0.5 gives 1, and 20 or more gives 21.
    if (v >= (float)(kMaxSlowMotionFrames - 1)) return kMaxSlowMotionFrames;
    return (int)v + 1;
}
} // namespace

void StateRender_Init()
{
    MemCheck_BeginSection(&s_initSection, "StateRender_Init");
    // The drawing hooks are not touched, so those set before the start stay in force.
    s.state = STATERENDER_MATCH_AND_MENUS;
    s.running = 1;
    const RenderStateHooks hooks = {StateRender_SetState, StateRender_GetState};
    RenderState_SetHooks(&hooks);
    MemCheck_EndSection(&s_initSection);
}

void StateRender_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "StateRender_DeInit");
    s.running = 0;
    MemCheck_EndSection(&s_deinitSection);
    MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

int StateRender_IsInitialised() { return s.running; }

void StateRender_SetState(int state, int *previous)
{
    if (!s.running) return;
    // Written before the equality test, so asking for the current state still reports it.
    if (previous) *previous = s.state;
    if (state == s.state) return;
    // Must come before Enter, which overwrites the state this test reads.
    if (s.state == STATERENDER_LOADING) Graphics_SetVBlankCallback(nullptr);
    Enter(state);
}

void StateRender_GetState(int *out)
{
    if (out) *out = s.state;
}

int StateRender_IsPadLost() { return s.state == STATERENDER_PAD_LOST ? 1 : 0; }

void StateRender_DrawLoadingFrame()
{
    MenuNav_PollPorts();
    FrontEnd_Update();
    if (TestScreen_GetMenuMode() == 0) TestScreen_SetMenuMode(1);
    BeginScene();
    const int splash = StartScrn_HasSplashPicture();
    Screen *screen = ScreenStack_GetCurrentScreen();
    int preMatch = 0;
    if (splash) {
        StartScrn_DrawSplashPicture(0); // over a black clear of its own
    } else {
        // Whatever the last frame left would show through the front end.
        ClearToBlack();
        preMatch = screen && std::strcmp(screen->name, "PreMatchV") == 0;
    }
    FrontEnd_Render();
    // A screen whose background is not loaded yet gets no loading text; the scene must still be
    // ended before leaving.
    if (screen && !BackgroundReady(screen)) {
        EndScene();
        return;
    }
    const char *text = LoadingText(GameSettings_GetLanguage());
    // Looked up each time: the font table may have been freed and loaded
    // again since the last loading frame.
    FeFontEntry *font = FeFont_Find("Swiss_20");
    if (!font || !font->font) {
        EndScene();
        return;
    }
    // preMatch is set only without a splash picture, so the text is left out for the PreMatchV
    // screen but kept over a splash.
    if (!preMatch)
        Font_Print(font->font, text, kLoadingTextX, splash ? kLoadingTextYSplash : kLoadingTextY, kLoadingTextFlags,
                   kLoadingTextColour);
    EndScene();
}

void StateRender_Update()
{
    if (s.state == STATERENDER_LOAD_FOR_MENUS) {
        BeginScene();
        FrontEnd_Render();
        EndScene();
        return;
    }
    if (s.state != STATERENDER_MATCH_AND_MENUS && s.state != STATERENDER_PAD_LOST) return;
    const int frames = SlowMotionFrames();
    // A slow-motion value of 3 draws and presents four whole passes per call, so the caller's next
    // update comes that much later.
    for (int i = 0; i < frames; i++) {
        BeginScene();
        ClearToBlack();
        if (s.hooks.renderMatch) s.hooks.renderMatch();
        Menu_Render();
        if (s.state == STATERENDER_PAD_LOST) PadMap_DrawReconnectMessage();
        EndScene();
    }
}


void StateRender_SetHooks(const StateRenderHooks *hooks) { s.hooks = hooks ? *hooks : StateRenderHooks{}; }
