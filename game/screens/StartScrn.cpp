/*
 * Holds the splash pictures and runs the start screen. The pictures sit in s_splash between a load
 * and a free, and drawing needs nothing else from this code; the screen's progress sits in s.
 * StartScrn_Bind hands the screen its handlers, entering resets the frame counter and closes the
 * logo panel, and each tick then steps the pulse and opens the logo and the texts at their frame
 * limits. Select swaps the title music for the menu track and starts the automatic load. The
 * pictures and the timer are also released through one callback pushed on the engine's shutdown
 * stack.
 */
#include "game/screens/StartScrn.h"

#include "Core/graphics/Graphics.h"
#include "Core/system/Destruct.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/common/DataReport.h"
#include "game/data/GameSettings.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/FeMusic.h"
#include "game/ui/menu/MenuNav.h"

#include <cstdio>
#include <cstring>

int32_t QuickLaunchSwitch = 0;

namespace {
constexpr const char *kSplashFolder = "frontend\\splash\\";
constexpr const char *kLogoTexture = "TurfoMan";
constexpr float kLayoutWidth = 640.0f;
constexpr float kLayoutHeight = 512.0f;
constexpr float kSplashDepth = 1.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kClearColourAndDepth = 3;
constexpr int kPulseTop = 243;
constexpr int kPulseTurnHigh = 231;
constexpr int kPulseTurnLow = 24;

struct Splash {
    FeSpriteRecord *language;
    FeSpriteRecord *logo;
    int releasePushed; // the engine's shutdown releases them
};
Splash s_splash;

struct State {
    Panel *logo;
    TextBox *parts[3];
    TimerRecord *timer;
    int frames;
    uint8_t pulse;
    int pulseUp;
    int logoShown;
};
State s;

// The engine's shutdown releases the pictures and the prompt's timer: both
// live in its arena, which a later start does not give back.
void ReleaseAtShutdown()
{
    // The timer is null-checked because the callback is pushed by the picture load too, when the
    // start screen may not have been entered. Clearing releasePushed lets a later start push the
    // callback again.
    StartScrn_FreeSplashPictures();
    if (s.timer) Timer_Destroy(&s.timer);
    s.timer = nullptr;
    s_splash.releasePushed = 0;
}

void PushRelease()
{
    // Destruct_Push returning 0 means the callback was taken, and only then is the flag set. With
    // no main stack yet, or a refused push, the flag stays 0 and the next call tries again; once
    // set, it keeps the callback from being pushed twice.
    if (!s_splash.releasePushed && Destruct_GetMainStack())
        s_splash.releasePushed = Destruct_Push(Destruct_GetMainStack(), ReleaseAtShutdown) == 0;
}

FeSpriteRecord *NewPicture(const char *texture)
{
    auto *r = static_cast<FeSpriteRecord *>(Heap_AllocHigh(sizeof(FeSpriteRecord)));
    if (!r) return nullptr;
    std::memset(static_cast<void *>(r), 0, sizeof *r);
    FeSprite_Reset(r);
    // The names are written after FeSprite_Reset so that the reset cannot wipe them. Copying at
    // most size - 1 characters leaves the last byte of each field untouched, so a long name is cut
    // there.
    std::strncpy(r->name, texture, sizeof r->name - 1);
    std::strncpy(r->textureName, texture, sizeof r->textureName - 1);
    r->loadOnDemand = 1;
    return r;
}

void FreePicture(FeSpriteRecord *&r)
{
    if (!r) return;
    // The texture goes first because its release works from the record, which the next line frees.
    // The pointer is passed by reference and nulled, so freeing the same picture again does
    // nothing.
    FeSprite_ReleaseTexture(r);
    Heap_Free(r);
    r = nullptr;
}

// Loads "frontend\splash\<name>.dds" as a plain file of the data folder;
// a missing or unreadable picture is reported and the splash goes without it.
bool LoadPicture(FeSpriteRecord *r)
{
    if (!r) return false;
    if (FeSprite_LoadSpriteTexture(r, r->textureName, false, kSplashFolder)) return true;
    char path[sizeof r->textureName + 32];
    std::snprintf(path, sizeof path, "%s%s.dds", kSplashFolder, r->textureName);
    DataReport_File("Start screen", path, "refused: missing or not a picture; the splash shows without it");
    return false;
}

void DrawOnce()
{
    if (Viewport_IsInitialised()) {
        Viewport_Select(Viewport_GetDefault());
        Viewport_Clear(kClearColourAndDepth, kOpaqueBlack);
    }
    FeSprite_Draw(s_splash.language);
}

void BeginScene()
{
    if (!Graphics_HasDevice()) return;
    Graphics_BeginScene();
    Graphics_SetDrawingMark(1);
}

void EndSceneAndPresent()
{
    if (!Graphics_HasDevice()) return;
    Graphics_EndScene();
    Graphics_Present();
    Graphics_SetDrawingMark(0);
}

void ShowTexts(bool on)
{
    for (TextBox *t : s.parts)
        if (t) t->SetHidden(!on);
}

void OnEnterItem(PanelItem *item) { StartScrn_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { StartScrn_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { StartScrn_OnUpdate(static_cast<Screen *>(item)); }
void OnExitDoneItem(PanelItem *item) { StartScrn_OnExitDone(static_cast<Screen *>(item)); }

void StartTitleMusic()
{
    if (!FeMusic_IsPlaying()) FeMusic_Play(STARTSCRN_MUSIC_TITLE);
}
} // namespace

const char *StartScrn_GetSplashName(int language)
{
    switch (language) {
    case GAMELANG_FRENCH: return "DemLegF";
    case GAMELANG_ITALIAN: return "DemLegI";
    case GAMELANG_SPANISH: return "DemLegS";
    case GAMELANG_GERMAN: return "DemLegG";
    default: return "DemLegE";
    }
}

int StartScrn_LoadSplashPicture(int load)
{
    // A second call replaces the pictures rather than leaking them.
    StartScrn_FreeSplashPictures();
    // Freed with the engine at the latest: the records live in its arena.
    PushRelease();
    const char *name = StartScrn_GetSplashName(GameSettings_GetLanguage());
    s_splash.language = NewPicture(name);
    int result = 0;
    if (s_splash.language) {
        // `load` governs only the language texture; the logo is loaded either way. When the logo
        // record exists its result replaces this one, so a failed language picture can still end
        // in a return of 1.
        if (load) result = LoadPicture(s_splash.language) ? 1 : 0;
        FeSpriteRecord *r = s_splash.language;
        r->draw.xLeft = 0.0f;
        r->draw.yTop = 0.0f;
        r->draw.xRight = r->draw.xLeft + kLayoutWidth;
        r->draw.yBottom = r->draw.yTop + kLayoutHeight;
        r->draw.z = kSplashDepth;
    }
    s_splash.logo = NewPicture(kLogoTexture);
    if (s_splash.logo) result = LoadPicture(s_splash.logo) ? 1 : 0;
    return result;
}

int StartScrn_HasSplashPicture() { return s_splash.language ? 1 : 0; }

void StartScrn_DrawSplashPicture(int present)
{
    if (!s_splash.language) return;
    if (present) BeginScene();
    DrawOnce();
    if (present) {
        EndSceneAndPresent();
        // A second complete scene is opened so that the next buffer gets the same picture. Without
        // `present` neither scene is opened here and the caller must already be inside one.
        BeginScene();
    }
    DrawOnce();
    if (present) EndSceneAndPresent();
}

void StartScrn_FreeSplashPictures()
{
    FreePicture(s_splash.logo);
    FreePicture(s_splash.language);
}

FeSpriteRecord *StartScrn_GetLanguagePicture() { return s_splash.language; }
FeSpriteRecord *StartScrn_GetLogoPicture() { return s_splash.logo; }

void StartScrn_Bind(Screen *screen)
{
    if (!screen || QuickLaunchSwitch) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = StartScrn_FilterInput;
    screen->popupClosedHandler = StartScrn_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->exitDoneHandler = OnExitDoneItem;
    s.logo = screen->FindPanel("StartLogo");
    if (s.logo) s.logo->Close();
}

void StartScrn_OnEnter(Screen *screen)
{
    static const char *const kParts[3] = {"PartOne", "PartTwo", "PartThree"};
    if (screen) s.logo = screen->FindPanel("StartLogo");
    for (int i = 0; i < 3; i++)
        s.parts[i] = s.logo ? dynamic_cast<TextBox *>(s.logo->FindGadget(kParts[i])) : nullptr;
    MenuNav_SetEnabled(0);
    if (s.logo) {
        s.logo->Close();
        // The flag is set here and cleared by StartScrn_OnUpdate just before it opens the logo, so
        // the two places must stay paired.
        s.logo->skipNextOpen = 1;
    }
    s.frames = 0;
    s.logoShown = 0;

    const char *const keys[3] = {"", "PRESS_RETURN", ""};
    for (int i = 0; i < 3; i++) {
        TextBox *t = s.parts[i];
        if (!t) continue;
        t->SetTextByKey(keys[i]);
        t->SetFont("Swiss_20");
    }
    if (s.parts[0]) s.parts[0]->SetHidden(true);
    if (s.parts[2]) s.parts[2]->SetHidden(true);
    // Centred on the layout's middle (x = 320): the line spans the centred
    // panel and its text is centred in it.
    if (TextBox *two = s.parts[1]) {
        two->textJustifyH = GADGET_JUSTIFY_CENTRE;
        // x is relative to the panel: bounds 120 to 520 and a text box 200 wide give (400 - 200) /
        // 2 = 100. An empty or reversed panel width leaves x as the layout set it.
        if (s.logo && s.logo->boundsRight > s.logo->boundsLeft)
            two->x = (s.logo->boundsRight - s.logo->boundsLeft - two->width) / 2.0f;
    }
    if (s.logo)
        if (auto *milestone = dynamic_cast<TextBox *>(s.logo->FindGadget("Milestone1"))) milestone->SetText(" ");

    // Entering again replaces the timer, so the old one is destroyed before its pointer is
    // overwritten.
    if (s.timer) Timer_Destroy(&s.timer);
    PushRelease();
    s.timer = Timer_IsInitialised() ? Timer_Create() : nullptr;
    if (s.timer) Timer_Start(s.timer);
    StartTitleMusic();
}

void StartScrn_OnResume(Screen *) { StartTitleMusic(); }

int StartScrn_FilterInput(Screen *, int, int code)
{
    if (code == SCREENINPUT_SELECT) {
        // The screens that follow read every port again.
        MenuNav_SetEnabled(1);
        // The stop has to come first: the menu track is started only when nothing is playing, so a
        // title track still running would keep it out.
        FeMusic_Stop();
        if (!FeMusic_IsPlaying()) FeMusic_Play(STARTSCRN_MUSIC_MENUS);
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        SaveFlow_AutoLoad();
    }
    return 0;
}

void StartScrn_StepPulse(uint32_t elapsedMs)
{
    const int r = (int)(elapsedMs % STARTSCRN_PULSE_PERIOD_MS);
    // Only remainders 26 to 49 step the pulse; 0 to 25 leave it unchanged. Without a timer the
    // caller passes 0, so the pulse holds its value.
    if (2 * r <= STARTSCRN_PULSE_PERIOD_MS) return;
    // The value fits its byte: the highest that still steps up is 243, giving 255. From 24 it
    // climbs by 12 to 252, is set to 231 and falls to 3, which sets it to 24 and turns it up
    // again. The initial 0 takes that lower turn at once.
    if (s.pulse > kPulseTop) {
        s.pulse = kPulseTurnHigh;
        s.pulseUp = 0;
    } else if (s.pulse < STARTSCRN_PULSE_STEP) {
        s.pulse = kPulseTurnLow;
        s.pulseUp = 1;
    } else {
        s.pulse = (uint8_t)(s.pulseUp ? s.pulse + STARTSCRN_PULSE_STEP : s.pulse - STARTSCRN_PULSE_STEP);
    }
}

void StartScrn_OnUpdate(Screen *screen)
{
    // While a popup is open the texts are hidden and the frame counter and pulse stand still; the
    // sequence goes on where it stopped once the popup has closed.
    if (screen && screen->popupCount > 0) {
        ShowTexts(false);
        return;
    }
    CRand_Next(); // keeps the generator moving while the player waits
    StartScrn_StepPulse(s.timer ? (uint32_t)Timer_GetElapsed(s.timer, TIMER_MILLISECONDS) : 0);
    s.frames++;
    // Half the pulse, so with the value running between 3 and 252 the text's alpha lies between 1
    // and 126.
    const int alpha = s.pulse / 2;
    // The counter was raised just above, so the logo opens on tick 27 and the texts follow from
    // tick 46. logoShown makes the opening happen once per entry.
    if (s.frames > STARTSCRN_LOGO_FRAMES && !s.logoShown) {
        s.logoShown = 1;
        if (s.logo) {
            s.logo->skipNextOpen = 0;
            s.logo->OpenTimedFrom(s.logo->slideDirection, STARTSCRN_LOGO_RATE, 0.0f);
        }
    }
    if (s.frames > STARTSCRN_TEXT_FRAMES) {
        for (TextBox *t : s.parts) {
            if (!t) continue;
            t->SetHidden(false);
            t->SetTextColour(255, 255, 255, alpha);
        }
        MenuNav_SetEnabled(1);
    }
}

void StartScrn_OnPopupResult(Screen *, int id, int result)
{
    if (id == STARTSCRN_POPUP_ID && result == 1) ScreenStack_Pop(1);
}

void StartScrn_OnExitDone(Screen *)
{
    // Navigation was switched off on entry, and leaving before the texts appear must not keep it
    // off for the next screen.
    MenuNav_SetEnabled(1);
    if (s.timer) Timer_Destroy(&s.timer);
}

int StartScrn_GetPulse() { return s.pulse; }
int StartScrn_GetPulseDirection() { return s.pulseUp; }
int StartScrn_GetFrameCount() { return s.frames; }
int StartScrn_GetLogoShown() { return s.logoShown; }
