/*
 * Fills, locks and reads back the setting buttons of the `CondsSel` panel, keeping its working
 * data in one static state. Entering clears the fixed flags, fills the lists, marks what the
 * competition dictates, then applies the lock looks and links the free settings; each of these
 * steps needs the one before it. On each frame the selected items are polled to show or hide the
 * lock gadgets and to dress the two preview models. Done turns the selections into front end
 * calls, then checks the ball and surface unlocks: it either raises a popup, whose result brings
 * the preview back, or passes options on to the squad selection.
 */
#include "game/screens/MatchCond.h"

#include "Core/system/CRand.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/FePreview.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
constexpr int kCareerSection = 6;
constexpr int kSides = 2;
constexpr int kGroups = 10;
constexpr float kOutsideGroupWeight = 0.5f;
constexpr float kGroupWeights[kGroups] = {0.6f, 0.6f, 0.6f, 0.5f, 0.4f, 0.5f, 0.6f, 0.4f, 0.5f, 0.5f};
constexpr int kStadiums = 10;
constexpr int kPercent = 100;

// The index is the MatchCondSetting value. The text is both the gadget name looked up in the panel
// and the name MatchCond_RandomiseSetting compares, so the order has to follow the enum.
const char *const kSettingNames[MATCHCOND_SETTINGS] = {"Kits",      "Stadium",     "Surface",   "Pitch",
                                                       "TimeOfDay", "MatchLength", "ExtraTime", "Ball"};
const char *const kBoxNames[MATCHCOND_SETTINGS] = {"SB_Kits",      "SB_Stadium",     "SB_Surface",   "SB_Pitch",
                                                   "SB_TimeOfDay", "SB_MatchLength", "SB_ExtraTime", "SB_Ball"};
// The position is the item number and has to match MatchCondKits: "A&A" is item 1, "H&A" is item
// 2.
const char *const kKitKeys[] = {"H&H", "A&A", "H&A", "A&H"};
const char *const kPitchKeys[] = {"DRY", "WET", "SOAKED", "RANDOM"};
// The item number, not the digit in the key, goes to FrontEnd_SetBall and indexes kBallUnlock:
// choosing "BALL_5" hands over 1.
const char *const kBallKeys[MATCHCOND_BALLS] = {"DEFAULT", "BALL_5", "BALL_3", "BALL_2", "BALL_4", "BALL_1"};
const char *const kLengthKeys[] = {"LENGTH5", "LENGTH10", "LENGTH15", "LENGTH20"};
const char *const kTimeKeys[] = {"DAY", "NIGHT"};
const char *const kSurfaceKeys[SURFACE_COUNT] = {"GRASS", "SNOW", "ASTROTURF", "MUD", "ICE", "CARPET"};
const char *const kExtraTimeKeys[] = {"EXT_NONE", "EXT_PENALTIES"};
// Progress-block byte offsets of the unlock words of items 1..5.
constexpr uint32_t kBallUnlock[MATCHCOND_BALLS] = {0, 484, 252, 0, 732, 1092};
constexpr uint32_t kSurfaceUnlock[SURFACE_COUNT] = {0, 724, 20, 244, 128, 1084};
// Kit combinations in the order the default tries them, by clash case.
constexpr int kKitOrder[4] = {MATCHCOND_KITS_FIRST_FIRST, MATCHCOND_KITS_FIRST_SECOND, MATCHCOND_KITS_SECOND_FIRST,
                              MATCHCOND_KITS_SECOND_SECOND};
// Applying the fixed state runs over these settings in this order.
constexpr int kLockOrder[] = {MATCHCOND_STADIUM, MATCHCOND_PITCH,       MATCHCOND_EXTRA_TIME,
                              MATCHCOND_BALL,    MATCHCOND_SURFACE,     MATCHCOND_MATCH_LENGTH};

struct State {
    int32_t context[MATCHCOND_CONTEXT_WORDS];
    Screen *screen;
    uint8_t *progress;
    Panel *panel;
    SettingButton *settings[MATCHCOND_SETTINGS];
    // Down neighbours as the script set them, kept because MatchCond_LinkSettings overwrites
    // downId; 0 means not captured yet.
    uint32_t scriptedDown[MATCHCOND_SETTINGS];
    // Cleared on entry and set by FillSettings; drives the lock look, the focus links and which
    // stadium and pitch values MatchCond_OnDone reads.
    int fixed[MATCHCOND_SETTINGS];
    Gadget *surfaceLock, *ballLock;
    int surfaceAvailable = 1, ballAvailable = 1;
    // Gates MatchCond_DrawPreview: set on entry and resume, cleared on exit and by
    // MatchCond_OnDone.
    int previewDrawing;
    // What a fixed stadium or pitch stands for (the single item shows it).
    int fixtureStadium, fixturePitch;
    TooltipBar bar;
};
State s;

// The array length is deduced from the table, so a key added to a table reaches the list without a
// count to update.
template <size_t N> void AddItems(SettingButton *g, const char *const (&keys)[N])
{
    for (const char *key : keys) g->AddItemByKey(key);
}

// A setting without a gadget reads as item 0, so callers need no null check.
int Item(int setting)
{
    SettingButton *g = MatchCond_GetSetting(setting);
    return g ? g->GetSelectedItem() : 0;
}

int DisplayType() { return s.context[MATCHCOND_CTX_DISPLAY]; }

// Steps red, green and blue separately and keeps alpha. With offset 30, 0xFF1020F0 becomes
// 0xFF2E3EFF: 16 gives 46, 32 gives 62, and 240 stops at 255.
uint32_t Brighten(uint32_t argb, int offset)
{
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (uint32_t)MatchCond_StepChannel((int)((argb >> shift) & 0xFF), offset) << shift;
    return out;
}

// Alpha stops at 0 instead of wrapping: a drop of 100 turns 200 into 100 and 80 into 0.
uint32_t DropAlpha(uint32_t argb, int drop)
{
    const int a = (int)(argb >> 24);
    return (uint32_t)(a < drop ? 0 : a - drop) << 24 | (argb & 0xFFFFFFu);
}

// Item 0 needs no unlock, so entry 0 of an offset table is not read. An item past the table, or a
// missing progress block, counts as locked. The word is put together byte by byte, low byte first,
// so the offset needs no alignment; any non-zero value means unlocked.
int Available(const uint32_t *offsets, int count, int item)
{
    if (item <= 0) return 1;
    if (item >= count || !s.progress) return 0;
    const uint8_t *p = s.progress + offsets[item];
    return (p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24) != 0;
}

// Looks the gadgets up again on bind and on entry; a missing panel or gadget leaves a null that
// the other functions test for.
void FindGadgets(Screen *screen)
{
    s.panel = screen ? screen->FindPanel("CondsSel") : nullptr;
    for (int i = 0; i < MATCHCOND_SETTINGS; i++) {
        s.settings[i] = s.panel ? dynamic_cast<SettingButton *>(s.panel->FindGadget(kSettingNames[i])) : nullptr;
        // Captured once per bind. On a later entry downId may already hold a link made by
        // MatchCond_LinkSettings, and storing that would lose the scripted neighbour.
        if (s.settings[i] && !s.scriptedDown[i]) s.scriptedDown[i] = s.settings[i]->downId;
    }
    s.surfaceLock = s.panel ? s.panel->FindGadget("SurfaceLock") : nullptr;
    s.ballLock = s.panel ? s.panel->FindGadget("BallLock") : nullptr;
}

// Steps to the next item and wraps: with four items, item 3 goes to 0. An empty list is left
// alone.
void OnSettingSelect(SelectableButton *button)
{
    SettingButton *g = dynamic_cast<SettingButton *>(button);
    if (!g || g->GetItemCount() <= 0) return;
    const int next = g->GetSelectedItem() + 1;
    g->SetSelectedItem(next >= g->GetItemCount() ? 0 : next);
}

void ShowRows()
{
    for (int side = 0; side < kSides; side++) FePreview_SetHomeKit(FePreview_GetModel(side), FrontEnd_GetSideTeam(side));
}

// The user's next round and its fixture; null when the competition has none.
uint8_t *NextFixture(uint8_t **outRound)
{
    uint8_t *round = Competition_FindNextUserRound();
    if (outRound) *outRound = round;
    return round ? Competition_GetNextFixture(round) : nullptr;
}

// Rebuilds each list for the display type. Where the competition decides a value, the setting is
// flagged in `fixed`, which MatchCond_ApplyLock and MatchCond_LinkSettings read afterwards.
// Stadium has to come before pitch, because the preset pitch is worked out from fixtureStadium.
void FillSettings()
{
    const int display = DisplayType();
    const bool competition = display != MATCHCOND_DISPLAY_FRIENDLY;
    const bool preset = display == MATCHCOND_DISPLAY_PRESET;
    // Emptied first, since the blocks below append and a second fill would otherwise double the
    // lists.
    for (int i = 0; i < MATCHCOND_SETTINGS; i++)
        if (s.settings[i]) s.settings[i]->itemCount = 0;

    if (SettingButton *g = s.settings[MATCHCOND_KITS]) {
        AddItems(g, kKitKeys);
        // MatchCond_DefaultKits also writes the home and away clubs into the match info, so this
        // call does more than pick an item.
        g->SetSelectedItem(MatchCond_DefaultKits());
    }
    s.fixtureStadium = 0;
    if (SettingButton *g = s.settings[MATCHCOND_STADIUM]) {
        if (competition) {
            uint8_t *round = nullptr;
            uint8_t *fixture = NextFixture(&round);
            const int32_t stadium = fixture ? WorldDb_GetFixtureStadium(round, fixture) : 0;
            s.fixtureStadium = stadium;
            // Stadium values start at 0 but the string keys at 1: stadium 4 shows "STADIUM5".
            char key[24];
            std::snprintf(key, sizeof key, "STADIUM%i", (int)stadium + 1);
            g->AddItemByKey(key);
            g->SetSelectedItem(0);
            s.fixed[MATCHCOND_STADIUM] = 1;
            g->SetColourRaw(FrontEnd_GetMenuColour1());
        } else {
            for (int i = 0; i < kStadiums; i++) {
                char key[24];
                std::snprintf(key, sizeof key, "STADIUM%i", i + 1);
                g->AddItemByKey(key);
            }
            g->SetSelectedItem(CRand_Next() % kStadiums);
        }
    }
    s.fixturePitch = PITCHCOND_DRY;
    if (SettingButton *g = s.settings[MATCHCOND_PITCH]) {
        if (preset) {
            // The value is 0 to 2, never PITCHCOND_RANDOM, so it indexes kPitchKeys directly.
            s.fixturePitch = MatchCond_CompetitionPitchValue(s.fixtureStadium);
            g->AddItemByKey(kPitchKeys[s.fixturePitch]);
            s.fixed[MATCHCOND_PITCH] = 1;
        } else {
            AddItems(g, kPitchKeys);
        }
        g->SetSelectedItem(0);
    }
    if (SettingButton *g = s.settings[MATCHCOND_BALL]) AddItems(g, kBallKeys);
    if (SettingButton *g = s.settings[MATCHCOND_MATCH_LENGTH]) {
        if (preset) {
            // The only item is also position 0 of the full list, so MatchCond_OnDone can read this
            // fixed setting by its position, unlike stadium and pitch.
            g->AddItemByKey(kLengthKeys[0]);
            s.fixed[MATCHCOND_MATCH_LENGTH] = 1;
        } else {
            AddItems(g, kLengthKeys);
        }
        g->SetSelectedItem(0);
    }
    if (SettingButton *g = s.settings[MATCHCOND_TIME_OF_DAY]) {
        AddItems(g, kTimeKeys);
        g->SetSelectedItem(CRand_Next() % 2);
    }
    if (SettingButton *g = s.settings[MATCHCOND_SURFACE]) {
        g->SetTextByKey("SURFACE");
        AddItems(g, kSurfaceKeys);
    }
    if (SettingButton *g = s.settings[MATCHCOND_EXTRA_TIME]) {
        // A cup lists both keys and selects the one its rule gives; other competitions get just
        // "EXT_NONE". Both cases are fixed, and only a friendly leaves the choice to the user.
        if (competition && Competition_GetKind() == COMPETITION_CUP) {
            AddItems(g, kExtraTimeKeys);
            g->SetSelectedItem(MatchCond_CompetitionExtraTime());
            s.fixed[MATCHCOND_EXTRA_TIME] = 1;
        } else if (competition) {
            g->AddItemByKey(kExtraTimeKeys[0]);
            g->SetSelectedItem(0);
            s.fixed[MATCHCOND_EXTRA_TIME] = 1;
        } else {
            AddItems(g, kExtraTimeKeys);
        }
    }
    // Unchanged selections (ball, surface) stay within their lists.
    for (SettingButton *g : s.settings)
        if (g && (g->GetSelectedItem() < 0 || g->GetSelectedItem() >= g->GetItemCount())) g->SetSelectedItem(0);
}

// The screen's handler slots pass a PanelItem, so these adapters cast it back to Screen before
// forwarding.
void OnEnterItem(PanelItem *item) { MatchCond_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { MatchCond_OnResume(static_cast<Screen *>(item)); }
void OnExitItem(PanelItem *item) { MatchCond_OnExit(static_cast<Screen *>(item)); }
void OnTick(PanelItem *, int, float) { MatchCond_OnFrame(s.screen); }
} // namespace

// Copies the words, so the caller's array need not outlive the call; null leaves the current
// context unchanged.
void MatchCond_SetContext(const int32_t words[MATCHCOND_CONTEXT_WORDS])
{
    if (words) std::memcpy(s.context, words, sizeof s.context);
}

// Points at the live state, so later context changes show through it.
const int32_t *MatchCond_GetContext() { return s.context; }
void MatchCond_SetCompetition(int32_t origin) { s.context[MATCHCOND_CTX_ORIGIN] = origin; }
int32_t MatchCond_GetCompetition() { return s.context[MATCHCOND_CTX_ORIGIN]; }

void MatchCond_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    // Has to be cleared before FindGadgets, which only captures a down neighbour where the entry
    // is still 0.
    for (uint32_t &id : s.scriptedDown) id = 0;
    FindGadgets(screen);
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->exitDoneHandler = OnExitItem;
    screen->inputFilter = MatchCond_InputFilter;
    screen->popupClosedHandler = MatchCond_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->midDraw = MatchCond_DrawPreview;
    screen->SetBackgroundName("match_cnd");
    if (s.panel) s.panel->SetFocus(s.settings[MATCHCOND_MATCH_LENGTH]);
}

// Needs the context words set beforehand, as the title colour and the lists depend on them. A null
// screen stops after the preview reset and the background archive, leaving the gadgets and lists
// untouched.
void MatchCond_OnEnter(Screen *screen)
{
    s.screen = screen;
    FePreview_Reset();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (!screen) return;
    FindGadgets(screen);
    // Context words 1 and 5 would hold pointers; the title key is not
    // handed over by any caller and the progress block is kept apart.
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(s.context[MATCHCOND_CTX_ORIGIN] == MATCHCOND_ORIGIN_CAREER
                              ? FrontEnd_GetSectionColour(kCareerSection, 0)
                              : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    s.progress = FrontEnd_GetProgressBlock();
    for (int port = 0; port < 4; port++) screen->ClearPortPanel(port);
    if (s.panel) {
        screen->SetPortPanel(s.panel, 0);
        s.panel->SetFocus(s.settings[MATCHCOND_KITS]);
    }
    // Flags from the previous competition must go before FillSettings, which sets them but does
    // not clear any.
    for (int &f : s.fixed) f = 0;
    for (SettingButton *g : s.settings)
        if (g) g->selectHandler = OnSettingSelect;
    MatchCond_SetupTooltipBar();
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);
    if (Gadget *box = screen->FindPanelGadget("CondsSel", "Mainbox")) box->SetColourRaw(FrontEnd_GetMenuColour1());
    for (SettingButton *g : s.settings) {
        if (!g) continue;
        g->itemCount = 0;
        g->SetItemColour(FrontEnd_GetMenuColour2());
        g->SetColourRaw(FrontEnd_GetMenuColour());
    }
    FillSettings();
    ShowRows();
    s.previewDrawing = 1;
    screen->SetBackgroundName("match_cnd");
    // Kits and time of day are not in kLockOrder; FillSettings never fixes them, so they keep the
    // free colours given above.
    for (int setting : kLockOrder) MatchCond_ApplyLock(setting);
    // Has to follow FillSettings, because it skips settings by their fixed flag.
    MatchCond_LinkSettings();
    MatchCond_UpdatePreviewKits();
}

// Restores the preview and the tooltip bar but does not refill the lists, so the user's selections
// survive a visit to another screen.
void MatchCond_OnResume(Screen *screen)
{
    s.screen = screen;
    FePreview_Reset();
    ShowRows();
    MatchCond_UpdatePreviewKits();
    s.previewDrawing = 1;
    MatchCond_SetupTooltipBar();
    if (Panel *bar = s.bar.GetPanel())
        if (screen) screen->SetPortPanel(bar, 0);
}

void MatchCond_OnExit(Screen *) { s.previewDrawing = 0; }

int MatchCond_InputFilter(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    MatchCond_Back();
    return 0;
}

// The leave popup pops the screen only on answer 1; the unlock popup acts the same for any answer.
void MatchCond_OnPopupResult(Screen *screen, int id, int answer)
{
    if (id == MATCHCOND_POPUP_LEAVE && answer == 1) {
        ScreenStack_Pop(1);
    } else if (id == MATCHCOND_POPUP_UNLOCK) {
        // MatchCond_OnDone switched the preview off before raising the popup; resuming turns it on
        // again and sets up the bar.
        MatchCond_OnResume(screen ? screen : s.screen);
        if (s.screen && s.panel) {
            s.screen->SetPortPanel(s.panel, 0);
            s.panel->SetFocus(s.settings[MATCHCOND_KITS]);
        }
    }
}

// Polls the selections instead of reacting to changes, so the lock gadgets and the preview kits
// follow however an item was changed: by a press, by the random button or by code.
void MatchCond_OnFrame(Screen *)
{
    s.ballAvailable = MatchCond_IsBallAvailable(Item(MATCHCOND_BALL));
    s.surfaceAvailable = MatchCond_IsSurfaceAvailable(Item(MATCHCOND_SURFACE));
    if (s.surfaceLock) s.surfaceLock->SetHidden(s.surfaceAvailable != 0);
    if (s.ballLock) s.ballLock->SetHidden(s.ballAvailable != 0);
    MatchCond_UpdatePreviewKits();
    s.bar.UpdateHighlight();
}

void MatchCond_DrawPreview(Screen *)
{
    if (!s.previewDrawing) return;
    // Without this, depth already written in the frame could hide parts of the models.
    FrontEnd_ClearDepth();
    FePreview_Draw(0, 1);
    FePreview_Draw(1, 1);
}

// Buttons 0 and 3 are hidden before the linking and layout, which leaves only the two with
// handlers in play.
void MatchCond_SetupTooltipBar()
{
    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(MATCHCOND_BAR_RANDOM, "RANDOM");
    s.bar.SetButtonHandler(MATCHCOND_BAR_RANDOM, MatchCond_OnRandom);
    s.bar.SetButtonText(MATCHCOND_BAR_DONE, "DONE");
    s.bar.SetButtonHandler(MATCHCOND_BAR_DONE, MatchCond_OnDone);
    s.bar.LinkButtons();
    s.bar.Layout();
    s.bar.SelectButton(MATCHCOND_BAR_DONE, 1);
}

// Surface is not in the list, so it keeps the user's choice. Fixed settings stay as they are,
// because MatchCond_RandomiseSetting skips disabled gadgets.
void MatchCond_OnRandom(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    for (const char *name : {"Kits", "Stadium", "Pitch", "Ball", "MatchLength", "TimeOfDay", "ExtraTime"})
        MatchCond_RandomiseSetting(name);
}

// Writes the conditions first and tests the unlocks afterwards. When the ball or surface is
// locked, the front end already holds the choices, but the squad selection is not opened; the next
// press writes them again.
void MatchCond_OnDone(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    s.previewDrawing = 0;
    // Indexed by the kit combination, with 0 for the first kit and 1 for the second, the reverse
    // of the strip numbers in MatchCond_UpdatePreviewKits. "H&A" is 2 and gives home 0, away 1.
    static const int kHome[4] = {0, 1, 0, 1}, kAway[4] = {0, 1, 1, 0};
    const int kits = Item(MATCHCOND_KITS);
    if (kits >= 0 && kits < 4) {
        FrontEnd_SetHomeKit(kHome[kits]);
        FrontEnd_SetAwayKit(kAway[kits]);
    }
    // A fixed stadium or pitch shows the fixture's as its only item: that
    // is what the match gets, not the item's position.
    const int stadium = MatchCond_IsFixed(MATCHCOND_STADIUM) ? s.fixtureStadium : Item(MATCHCOND_STADIUM);
    const int pitch = MatchCond_IsFixed(MATCHCOND_PITCH) ? s.fixturePitch : Item(MATCHCOND_PITCH);
    FrontEnd_SetStadium(stadium);
    FrontEnd_SetPitch(pitch);
    FrontEnd_SetBall(Item(MATCHCOND_BALL));
    FrontEnd_SetMatchLength(Item(MATCHCOND_MATCH_LENGTH));
    FrontEnd_SetTimeOfDay(Item(MATCHCOND_TIME_OF_DAY));
    // Surface and pitch condition are folded into one kind here, so the pitch has to be resolved
    // to the fixture's value first.
    FrontEnd_SetSurface(MatchCond_PitchKind(Item(MATCHCOND_SURFACE), pitch));
    FrontEnd_SetExtraTime(DisplayType() == MATCHCOND_DISPLAY_FRIENDLY ? Item(MATCHCOND_EXTRA_TIME)
                                                                      : MatchCond_CompetitionExtraTime());
    if (!MatchCond_IsBallAvailable(Item(MATCHCOND_BALL)) || !MatchCond_IsSurfaceAvailable(Item(MATCHCOND_SURFACE))) {
        PanelItem *popup = ScreenStack_PushPopup("Popup_OK", MATCHCOND_POPUP_UNLOCK, 0);
        Screen *screen = ScreenStack_GetCurrentScreen();
        // The isPanel test guards the cast, as the pushed popup arrives as a plain PanelItem.
        if (popup && popup->isPanel && screen) screen->SetPopupText(static_cast<Panel *>(popup), "UNLOCKERROR", nullptr, 0, 0);
        return;
    }
    int32_t options[SQUADSELECT_OPTION_WORDS] = {};
    options[SQUADSELECT_OPT_IN_MATCH] = 0;
    options[SQUADSELECT_OPT_ORIGIN] = s.context[MATCHCOND_CTX_ORIGIN];
    options[SQUADSELECT_OPT_DISPLAY] = DisplayType();
    options[SQUADSELECT_OPT_OPENED] = 0;
    // Set before the push, so the options are in place when the squad selection opens.
    SquadSelect_SetOptions(options);
    ScreenStack_Push("SquadSelect");
}

SettingButton *MatchCond_GetSetting(int setting)
{
    return setting >= 0 && setting < MATCHCOND_SETTINGS ? s.settings[setting] : nullptr;
}

int MatchCond_IsFixed(int setting) { return setting >= 0 && setting < MATCHCOND_SETTINGS ? s.fixed[setting] : 0; }

void MatchCond_ApplyLock(int setting)
{
    SettingButton *g = MatchCond_GetSetting(setting);
    Gadget *box = s.panel ? s.panel->FindGadget(kBoxNames[setting]) : nullptr;
    if (!g) return;
    // A fixed setting loses its box, gets a brighter item colour and fainter background, and is
    // disabled, which also keeps the random button off it. The other branch resets each of these,
    // since the same gadget may be free on the next entry.
    if (s.fixed[setting]) {
        g->SetState(GADGET_STATE_DISABLED);
        if (box) box->SetHidden(true);
        g->SetItemColour(Brighten(FrontEnd_GetMenuColour2(), MATCHCOND_LOCK_BRIGHTEN));
        g->SetColourRaw(DropAlpha(FrontEnd_GetMenuColour1(), MATCHCOND_LOCK_ALPHA_DROP));
        g->SetTextColourRaw(MATCHCOND_LOCK_TEXT);
    } else {
        g->SetState(GADGET_STATE_NORMAL);
        if (box) box->SetHidden(false);
        g->SetItemColour(FrontEnd_GetMenuColour2());
        g->SetColourRaw(FrontEnd_GetMenuColour());
        g->SetTextColourRaw(0xFFFFFFFFu);
    }
}

// In a preset cup, stadium, pitch, length and extra time are fixed, so the links run kits,
// surface, time of day, ball, and the ball keeps its scripted neighbour.
void MatchCond_LinkSettings()
{
    for (int i = 0; i < MATCHCOND_SETTINGS; i++) {
        SettingButton *g = s.settings[i];
        if (!g || s.fixed[i]) continue;
        // Starts from the scripted link, so one made for an earlier set of fixed settings cannot
        // linger.
        g->downId = s.scriptedDown[i];
        for (int j = i + 1; j < MATCHCOND_SETTINGS; j++)
            if (s.settings[j] && !s.fixed[j]) {
                g->downId = s.settings[j]->id;
                break;
            }
    }
}

// The clubs are stored first because Kit_Clash receives only a case number, not the teams.
int MatchCond_DefaultKits()
{
    MatchInfo_SetHomeClub(FrontEnd_GetSideTeam(0));
    MatchInfo_SetAwayClub(FrontEnd_GetSideTeam(1));
    // The clash case is a place in kKitOrder, not a kit combination: if case 0 clashes and case 1
    // does not, the result is 2, "H&A".
    for (int kase = 0; kase < 4; kase++)
        if (!Kit_Clash(kase)) return kKitOrder[kase];
    return MATCHCOND_KITS_FIRST_FIRST;
}

int MatchCond_IsBallAvailable(int item) { return Available(kBallUnlock, MATCHCOND_BALLS, item); }
int MatchCond_IsSurfaceAvailable(int item) { return Available(kSurfaceUnlock, SURFACE_COUNT, item); }

// Answers 1 only in a cup's knockout match: at once when ties have a single leg, otherwise only in
// the second leg and only if the first ended level. A first leg of 1-1 gives 1, and 2-1 gives 0. A
// missing round or first leg gives 0.
int MatchCond_CompetitionExtraTime()
{
    if (Competition_GetKind() != COMPETITION_CUP) return 0;
    uint8_t *round = Competition_FindNextUserRound();
    const bool knockout = Competition_IsKnockoutOnly() || (round && round[ROUND_BYTE_STAGE] != 0);
    if (!knockout) return 0;
    if (Competition_GetLegs() <= 1) return 1;
    if (!round || round[ROUND_BYTE_LEG] != LEG_SECOND) return 0;
    uint8_t *firstRound = nullptr, *firstFixture = nullptr;
    if (!Competition_FindFirstLeg(&firstRound, &firstFixture, round, Competition_GetNextFixture(round))) return 0;
    return firstFixture && (int8_t)firstFixture[FIXTURE_HOME_GOALS] == (int8_t)firstFixture[FIXTURE_AWAY_GOALS] ? 1 : 0;
}

// Groups outside 0 to 9, such as one for an unknown club, get the middle weight 0.5.
float MatchCond_GroupWeight(int32_t group)
{
    return group >= 0 && group < kGroups ? kGroupWeights[group] : kOutsideGroupWeight;
}

// Uses no random numbers, so the same round, fixture and stadium give the same pitch each time the
// screen opens. The chance of a wet pitch rises to the middle of the competition and falls again,
// scaled by the home club's group weight.
int MatchCond_CompetitionPitchValue(int stadium)
{
    uint8_t *round = nullptr;
    uint8_t *fixture = NextFixture(&round);
    const int rounds = Competition_CountRounds();
    const int index = round ? Competition_GetRoundIndex(round) : 0;
    const float x = rounds > 0 && index > 0 ? (float)index / (float)rounds : 0.0f;
    // Folds progress into a peak at the halfway point: round index 4 of 10 gives 0.8, 5 gives 1.0
    // and 8 gives 0.4. Index 0 gives 0, which comes out dry.
    const float f = x > 0.5f ? (1.0f - x) * 2.0f : x * 2.0f;
    const int32_t home = fixture ? Competition_GetFixtureHome(fixture) : -1;
    const int32_t away = fixture ? Competition_GetFixtureAway(fixture) : -1;
    const float w = MatchCond_GroupWeight(WorldDb_GetClubGroup(home));
    uint32_t d = 0;
    if (round) d += (uint32_t)(int32_t)(int8_t)round[ROUND_BYTE_KIND] + (uint32_t)(int32_t)(int8_t)round[ROUND_BYTE_STAGE];
    // Unsigned, so the -1 of a missing club wraps in a defined way and the remainder below stays
    // within 0 to 99.
    d += (uint32_t)stadium + (uint32_t)home + (uint32_t)away;
    const uint32_t r = d % kPercent;
    // With f 0.8 and weight 0.6 the limit is 48: a sum of 136 leaves 36 and is even, so wet; 137
    // is soaked; 160 leaves 60 and stays dry.
    if (f * w * (float)kPercent > (float)r) return (d & 1) == 0 ? PITCHCOND_WET : PITCHCOND_SOAKED;
    return PITCHCOND_DRY;
}

// The next call overwrites the buffer. The longest key, "SOAKED", takes 7 of its 8 bytes with the
// terminator.
const char *MatchCond_CompetitionPitch(int stadium)
{
    static char key[8];
    std::snprintf(key, sizeof key, "%s", kPitchKeys[MatchCond_CompetitionPitchValue(stadium)]);
    return key;
}

// The offset keeps the ranges apart: grass gives 0 to 2, the other surfaces 3 to 7. Mud, surface
// 3, gives 5 whatever the condition.
int MatchCond_PitchKind(int surface, int condition)
{
    if (surface > SURFACE_GRASS) return surface + MATCHCOND_SURFACE_KIND_OFFSET;
    return condition == PITCHCOND_RANDOM ? PITCHCOND_DRY : condition;
}

// Runs on each frame as well as on entry and resume, so a kit is built only when Kit_SetStrip
// returns non-zero.
void MatchCond_UpdatePreviewKits()
{
    const int kits = Item(MATCHCOND_KITS);
    // Strip 1 is a team's first kit, 0 its second.
    const int homeFirst = kits == MATCHCOND_KITS_FIRST_FIRST || kits == MATCHCOND_KITS_FIRST_SECOND;
    const int awayFirst = kits == MATCHCOND_KITS_FIRST_FIRST || kits == MATCHCOND_KITS_SECOND_FIRST;
    const int strips[kSides] = {homeFirst ? 1 : 0, awayFirst ? 1 : 0};
    const char *names[kSides] = {"HM", "AW"};
    const int presets[kSides] = {MATCHCOND_PREVIEW_PRESET_HOME, MATCHCOND_PREVIEW_PRESET_AWAY};
    for (int row = 0; row < kSides; row++) {
        FePreview_SetPlayer(row, -1);
        if (Man *man = FePreview_GetModel(row)) {
            Kit *kit = Man_GetKit(man);
            if (kit && Kit_SetStrip(kit, strips[row]))
                Kit_Build(kit, FrontEnd_GetSideTeam(row), names[row], MATCHCOND_PREVIEW_KIT_STYLE);
        }
        FePreview_SetCameraPreset(row, presets[row], 0, MATCHCOND_PREVIEW_EASING);
    }
}

// An unknown or null name, a disabled gadget or an empty list changes nothing.
void MatchCond_RandomiseSetting(const char *name)
{
    for (int i = 0; name && i < MATCHCOND_SETTINGS; i++) {
        SettingButton *g = s.settings[i];
        if (!g || std::strcmp(kSettingNames[i], name) != 0) continue;
        if (g->IsDisabled() || g->GetItemCount() <= 0) return;
        // Only the ball is drawn again while locked; the loop can end because item 0 counts as
        // unlocked. Other settings take the first draw.
        do {
            g->SetSelectedItem(CRand_Next() % g->GetItemCount());
        } while (i == MATCHCOND_BALL && !MatchCond_IsBallAvailable(g->GetSelectedItem()));
        return;
    }
}

int MatchCond_StepChannel(int channel, int offset)
{
    const int v = channel + offset;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

void MatchCond_Back()
{
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
}

int MatchCond_IsPreviewDrawing() { return s.previewDrawing; }
