/*
 * Lets the player edit the home and away kits of the selected custom team. Entering copies both
 * kits from the team record into a working copy and puts one of them on the buttons; switching
 * kits stores the buttons into the working copy and shows the other kit; finishing writes both
 * back to the record. Button handlers change just the selection and a changed flag, while the
 * update run on each tick compares the selections with the last ones it applied and reloads or
 * recolours the preview model. A special style that is not unlocked may be selected, but it blocks
 * both the kit switch and "Done". All functions share one static state object.
 */
#include "game/screens/KitEditor.h"

#include "Core/graphics/Viewport.h"
#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/CustomSquad.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/FePreview.h"
#include "game/screens/InMatch.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// These are keys into the reward table, not style numbers: BuildList looks each one up to get the
// number and its unlocked state.
const int32_t KitEditor_ShirtLockKeys[KITEDITOR_LOCK_KEYS] = {4, 16, 21, 25, 30, 34, 39, 43, 47};
const int32_t KitEditor_ShortsLockKeys[KITEDITOR_LOCK_KEYS] = {6, 18, 22, 27, 31, 36, 41, 44, 49};

namespace {
// Entry i is looked up into s.settings[i], which the rest of the code indexes with the KITSET_
// values, so the names must stay in the order of those values.
const char *const kSettingNames[KITEDITOR_SETTINGS] = {"KitType",   "ShirtStyle", "ShirtCol1", "ShirtCol2", "ShortStyle",
                                                       "ShortCol1", "ShortCol2",  "SockCol1",  "SockCol2"};
const char *const kBoxNames[] = {"Shadowbox", "Shadowbox0", "Shadowbox1", "Shadowbox2"};
constexpr int kBoxes = 4;
// The shadow boxes of the four colour buttons that styles can disable.
enum : int { SB_SHIRT1 = 0, SB_SHIRT2 = 1, SB_SHORTS1 = 2, SB_SHORTS2 = 3, SB_COUNT = 4 };
const char *const kShadowNames[SB_COUNT] = {"SB_ShirtCol1", "SB_ShirtCol2", "SB_ShortCol1", "SB_ShortCol2"};
// Runs parallel to kShadowNames: the same SB_ index gives the shadow box and the button it lies
// behind, and UpdateEnabled relies on that pairing.
const int kShadowOf[SB_COUNT] = {KITSET_SHIRT_COLOUR1, KITSET_SHIRT_COLOUR2, KITSET_SHORTS_COLOUR1,
                                 KITSET_SHORTS_COLOUR2};
// Walked by the same index as kColourWords, so both lists must keep the same order or a colour is
// stored in another part's word.
const int kColourSettings[] = {KITSET_SHIRT_COLOUR1, KITSET_SHIRT_COLOUR2, KITSET_SHORTS_COLOUR1,
                               KITSET_SHORTS_COLOUR2, KITSET_SOCK_COLOUR1,  KITSET_SOCK_COLOUR2};
// Button <-> kit word for the six colours.
const int kColourWords[] = {KITWORD_SHIRT_COLOUR1, KITWORD_SHIRT_COLOUR2, KITWORD_SHORTS_COLOUR1,
                            KITWORD_SHORTS_COLOUR2, KITWORD_SOCK_COLOUR1,  KITWORD_SOCK_COLOUR2};
constexpr const char *kPadlock = "smlPadlock";
// Includes the terminator, so a team name longer than 47 bytes is cut.
constexpr int kTitleChars = 48;

// The state outlives a visit. OnEnter resets what belongs to one visit, while the shown kit and
// the last allowed styles carry over to the next.
struct State {
    int mode = KITEDITOR_MODE_TEAM;
    int currentKit = KITEDITOR_KIT_HOME; // kept from one visit to the next
    // While ready is 0 the update leaves the preview alone and nothing is drawn; it is 1 from the
    // end of OnEnter until OnExit.
    int changed, ready;
    // Set by the update from the selected styles, so they tell the state as of the last update,
    // not of a selection made since.
    int shirtLocked, shortsLocked;
    // The designs the model wears while a locked style is selected. They start on the first plain
    // shirt and shorts so that there is a design to load even if the first style seen is locked.
    int32_t lastAllowedShirt = 1, lastAllowedShorts = KITEDITOR_SHORTS_NUMBER_BASE;
    // What the update last applied; OnEnter sets these and the colours to -1 so that the first
    // update treats each part as changed.
    int lastShirtItem, lastShortsNumber;
    int32_t lastColours[3][2];
    uint8_t cameraFrames;
    // The working copy of both kits. Edits to the kit on show live in the buttons until
    // StoreButtons runs.
    int32_t kits[KITEDITOR_KITS][KITEDITOR_KIT_WORDS];
    // The kits are copied word for word to and from the team record, so both sides must agree on
    // the length.
    static_assert(KITEDITOR_KIT_WORDS == CUSTOMSQUAD_KIT_WORDS);
    // Sorted by item number. Position k here is button item "plain count + k", which the shirt
    // conversions depend on.
    CustPlayEdLock shirtLocks[KITEDITOR_SPECIALS], shortsLocks[KITEDITOR_SPECIALS];
    Screen *screen;
    Panel *main;
    SettingButton *settings[KITEDITOR_SETTINGS];
    Gadget *boxes[kBoxes];
    Gadget *shadows[SB_COUNT];
    Gadget *shirtLock, *shortsLock;
    TooltipBar bar;
    char shirtLabels[KITEDITOR_PLAIN_SHIRTS][KITEDITOR_STYLE_LABEL];
    char shortsLabels[KITEDITOR_PLAIN_SHORTS][KITEDITOR_STYLE_LABEL];
    // The specials' text keys, kept while their labels show.
    char shirtKeys[KITEDITOR_SPECIALS][16], shortsKeys[KITEDITOR_SPECIALS][16];
    char title[kTitleChars];
};
State s;

// A missing button reads as item 0, so callers need no null check of their own.
int Item(int setting)
{
    SettingButton *g = KitEditor_GetSetting(setting);
    return g ? g->GetSelectedItem() : 0;
}

void SetItem(int setting, int item)
{
    if (SettingButton *g = KitEditor_GetSetting(setting)) g->SetSelectedItem(item);
}

// The team record while the selected id names a custom team; else null.
uint8_t *TeamRecord()
{
    // Custom team ids lie below -1; -1 and above are refused, and so is the marker for no
    // selection.
    const int32_t id = CustomTeam_GetSelectedIndex();
    if (id >= -1 || id == CUSTOMTEAM_NONE_SELECTED) return nullptr;
    return CustomSquad_GetTeam(id);
}

// The record is a plain byte array, so words go through memcpy, which needs no alignment; word
// counts 4-byte steps, so word 3 starts at byte 12.
int32_t ReadWord(const uint8_t *p, int word)
{
    int32_t v;
    std::memcpy(&v, p + word * 4, 4);
    return v;
}

void WriteWord(uint8_t *p, int word, int32_t v) { std::memcpy(p + word * 4, &v, 4); }

// The unused word is skipped both ways: loading does not take it, and storing leaves the record's
// own value in place.
bool CopiedWord(int word) { return word != KITWORD_UNUSED; }

// A kit colour index held to the buttons' items.
int ColourItem(int32_t index) { return index >= 0 && index < KITEDITOR_COLOURS ? index : 0; }

void SortLocks(CustPlayEdLock *locks)
{
    // Stable, so entries with equal numbers keep the order of their keys.
    std::stable_sort(locks, locks + KITEDITOR_SPECIALS,
                     [](const CustPlayEdLock &a, const CustPlayEdLock &b) { return a.item < b.item; });
}

// The player editor's lock rule over the kit's keys: the table's entry of
// each key gives the item and its progress word whether it is unlocked; a
// key the table lacks names no item. Then the free entry, and the list
// sorted by item number.
void BuildList(const int32_t *keys, int32_t freeItem, CustPlayEdLock *locks)
{
    // The list must have room for one entry more than there are keys, as the free entry goes in
    // right behind them before the sort.
    for (int i = 0; i < KITEDITOR_LOCK_KEYS; i++) {
        int32_t number = CUSTPLAYED_LOCK_NONE, unlocked = 0;
        if (!FrontEnd_GetRewardUnlockByKey(keys[i], &number, &unlocked)) number = CUSTPLAYED_LOCK_NONE, unlocked = 0;
        locks[i] = {number, unlocked ? 1 : 0};
    }
    locks[KITEDITOR_LOCK_KEYS] = {freeItem, 1};
    SortLocks(locks);
}

void BuildLockLists()
{
    BuildList(KitEditor_ShirtLockKeys, KITEDITOR_FREE_SHIRT_SPECIAL, s.shirtLocks);
    BuildList(KitEditor_ShortsLockKeys, KITEDITOR_FREE_SHORTS_SPECIAL, s.shortsLocks);
}

// Looks everything up again at each entry. A missing panel or gadget, or one that is not a setting
// button, leaves null, and this also clears pointers from the visit before.
void FindGadgets(Screen *screen)
{
    s.main = screen ? screen->FindPanel("Main") : nullptr;
    auto find = [](const char *name) -> Gadget * { return s.main ? s.main->FindGadget(name) : nullptr; };
    for (int i = 0; i < KITEDITOR_SETTINGS; i++) s.settings[i] = dynamic_cast<SettingButton *>(find(kSettingNames[i]));
    for (int i = 0; i < kBoxes; i++) s.boxes[i] = find(kBoxNames[i]);
    for (int i = 0; i < SB_COUNT; i++) s.shadows[i] = find(kShadowNames[i]);
    s.shirtLock = find("ShirtLock");
    s.shortsLock = find("ShortLock");
}

// Needs the sorted lock lists, because the special labels are taken from them in order.
void FillItems()
{
    // Emptied first, or a second visit would add the same items again behind the old ones.
    for (SettingButton *g : s.settings)
        if (g) g->itemCount = 0;
    if (SettingButton *g = s.settings[KITSET_KIT_TYPE]) {
        g->AddItemByKey("HOME_KIT");
        g->AddItemByKey("AWAY_KIT");
        // The items are added in the order home, away, so that the item number is also the kit
        // number.
        g->SetSelectedItem(s.currentKit);
    }
    // Colour items have no text; only their number counts, and the update shows the colour itself
    // as a swatch.
    for (int setting : kColourSettings)
        if (SettingButton *g = s.settings[setting])
            for (int i = 0; i < KITEDITOR_COLOURS; i++) g->AddItem("");
    const char *style = Language_GetString("STYLE", LANGUAGE_FRONTEND);
    if (SettingButton *g = s.settings[KITSET_SHIRT_STYLE]) {
        for (int i = 0; i < KITEDITOR_PLAIN_SHIRTS; i++) {
            // A long translation of "STYLE" is cut to the label's 9 characters.
            std::snprintf(s.shirtLabels[i], KITEDITOR_STYLE_LABEL, "%s %d", style, i + 1);
            g->AddItem(s.shirtLabels[i]);
        }
        // Special k lands at item KITEDITOR_PLAIN_SHIRTS + k, the same position ShirtItemToNumber
        // uses to find it again.
        for (int k = 0; k < KITEDITOR_SPECIALS; k++) {
            std::snprintf(s.shirtKeys[k], sizeof s.shirtKeys[k], "SHIRT_%d", (int)s.shirtLocks[k].item);
            g->AddItemByKey(s.shirtKeys[k]);
        }
    }
    if (SettingButton *g = s.settings[KITSET_SHORTS_STYLE]) {
        for (int i = 0; i < KITEDITOR_PLAIN_SHORTS; i++) {
            std::snprintf(s.shortsLabels[i], KITEDITOR_STYLE_LABEL, "%s %d", style, i + 1);
            g->AddItem(s.shortsLabels[i]);
        }
        for (int k = 0; k < KITEDITOR_SPECIALS; k++) {
            std::snprintf(s.shortsKeys[k], sizeof s.shortsKeys[k], "SHORTS_%d", (int)s.shortsLocks[k].item);
            g->AddItemByKey(s.shortsKeys[k]);
        }
    }
}

// Asked for anew in each update instead of being kept; null while the preview has no model or the
// model has no kit.
Kit *PreviewKit()
{
    Man *man = FePreview_GetModel(0);
    return man ? Man_GetKit(man) : nullptr;
}

void ShowSwatch(int setting, uint32_t colour)
{
    SettingButton *g = s.settings[setting];
    // The update calls this each time, so without the disabled check it would paint over the empty
    // swatch DisableColour has just set.
    if (ColourSettingButton *c = dynamic_cast<ColourSettingButton *>(g))
        if (!g->IsDisabled()) c->swatchColour = colour;
}

void EnableColour(int setting)
{
    SettingButton *g = s.settings[setting];
    if (!g) return;
    g->SetColourRaw(FrontEnd_GetMenuColour());
    g->SetItemColour(FrontEnd_GetMenuColour2());
    g->SetState(GADGET_STATE_NORMAL);
}

// Greys the button by lightening its colour and lowering the item text's alpha, and clears the
// swatch. EnableColour undoes the colours and the state; the swatch returns with the next
// ShowSwatch.
void DisableColour(int setting)
{
    SettingButton *g = s.settings[setting];
    if (!g) return;
    g->SetColourRaw(KitEditor_Lighten(FrontEnd_GetMenuColour1()));
    g->SetItemColour(KitEditor_Fade(FrontEnd_GetMenuColour1()));
    if (ColourSettingButton *c = dynamic_cast<ColourSettingButton *>(g)) c->swatchColour = 0;
    g->SetState(GADGET_STATE_DISABLED);
}

void ShowShadow(int box, bool on)
{
    if (s.shadows[box]) s.shadows[box]->SetHidden(!on);
}

void RequestPopup(const char *layout, int id, const char *text, const char *focus)
{
    Popup_Request(KITEDITOR_POPUP_X, KITEDITOR_POPUP_Y, layout, id, text, nullptr, focus, 0, 0, 0);
}

void StartSave()
{
    SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN,
                   SAVEFLOW_TEAM_NONE, KitEditor_SaveDone, SAVEFLOW_GROUP_NONE);
}

int LockShows() { return s.shirtLocked || s.shortsLocked; }

void OnEnterItem(PanelItem *item) { KitEditor_OnEnter(static_cast<Screen *>(item)); }
void OnExitItem(PanelItem *item) { KitEditor_OnExit(static_cast<Screen *>(item)); }
void OnTick(PanelItem *, int, float) { KitEditor_OnUpdate(s.screen); }
} // namespace

// Any value but career counts as team mode. The mode decides whether Done asks to save or leaves
// at once.
void KitEditor_SetMode(int mode) { s.mode = mode == KITEDITOR_MODE_CAREER ? KITEDITOR_MODE_CAREER : KITEDITOR_MODE_TEAM; }
int KitEditor_GetMode() { return s.mode; }

// Only installs the handlers. Gadgets are looked up in OnEnter, and the tick handler passes on the
// screen remembered here or at entry.
void KitEditor_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->tickHandler = OnTick;
    screen->exitDoneHandler = OnExitItem;
    screen->midDraw = KitEditor_Draw;
    screen->inputFilter = KitEditor_FilterInput;
    screen->popupClosedHandler = KitEditor_OnPopupResult;
}

void KitEditor_SetupTooltip()
{
    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(KITEDITOR_BAR_RANDOM, "RANDOM");
    s.bar.SetButtonHandler(KITEDITOR_BAR_RANDOM, KitEditor_OnRandom);
    s.bar.SetButtonText(KITEDITOR_BAR_DONE, "DONE");
    s.bar.SetButtonHandler(KITEDITOR_BAR_DONE, KitEditor_OnDone);
    s.bar.SelectButton(KITEDITOR_BAR_DONE, 1);
    s.bar.LinkButtons();
}

// The order matters: the kits are loaded and the lock lists built before the buttons are filled,
// and the buttons are filled before SwitchKit selects items on them.
void KitEditor_OnEnter(Screen *screen)
{
    s.screen = screen;
    // Holds off the update and the drawing until the buttons show the loaded kit.
    s.ready = 0;
    // Binders run when the screens load: the section is the entry's.
    FrontEnd_SetMenuSection(KITEDITOR_SECTION);
    KitEditor_SetupTooltip();
    s.lastShirtItem = -1;
    s.lastShortsNumber = -1;
    for (auto &pair : s.lastColours) pair[0] = pair[1] = -1;

    FindGadgets(screen);
    for (int i = 0; i < KITEDITOR_SETTINGS; i++) {
        SettingButton *g = s.settings[i];
        if (!g) continue;
        g->selectHandler = KitEditor_CycleSetting;
        g->SetChangeCallback(i == KITSET_KIT_TYPE ? KitEditor_OnKitTypeChanged : KitEditor_OnSettingChanged);
        g->SetItemColour(FrontEnd_GetMenuColour2());
        g->SetColourRaw(FrontEnd_GetMenuColour());
    }
    // From here on Back leaves without asking until a handler sets the flag again.
    s.changed = 0;
    for (Gadget *lock : {s.shirtLock, s.shortsLock})
        if (lock) lock->SetSprite(GADGET_STATE_NORMAL, kPadlock);
    for (Gadget *box : s.boxes)
        if (box) {
            box->SetColourRaw(FrontEnd_GetMenuColour1());
            box->SetColourSet(true);
        }

    KitEditor_LoadFromTeam();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (screen) screen->SetBackgroundName("generic");
    s.cameraFrames = 0;
    FePreview_Reset();
    if (screen && s.main) {
        screen->SetPortPanel(s.main, 0);
        s.main->SetFocus(s.settings[KITSET_SHIRT_COLOUR1]);
    }

    // Built at each entry, so a style unlocked since the last visit becomes available.
    BuildLockLists();
    FillItems();
    if (screen) {
        const char *name = CustomSquad_GetTeamName(CustomSquad_TeamIndexOf(CustomTeam_GetSelectedIndex()));
        // The team name is the user's text: copied, never a format.
        std::snprintf(s.title, sizeof s.title, "%s", name ? name : "");
        screen->subtitle = s.title;
        InMatch_SetHeaderTitles(screen);
    }
    s.shirtLocked = s.shortsLocked = 0;
    // Nothing is stored first: the buttons do not hold a kit yet, and storing them would overwrite
    // the one just loaded.
    KitEditor_SwitchKit(s.currentKit == KITEDITOR_KIT_HOME, 0);

    s.ready = 1;
    for (int i = KITSET_SHIRT_STYLE; i < KITEDITOR_SETTINGS; i++)
        if (s.settings[i]) s.settings[i]->SetItemColour(FrontEnd_GetMenuColour2());
}

void KitEditor_OnExit(Screen *) { s.ready = 0; }

// Polls the selections instead of relying on callbacks, so a cycled item, a random kit and a kit
// switch all reach the model the same way. Styles come before colours because loading a layer
// calls for its colours to be applied again.
void KitEditor_OnUpdate(Screen *)
{
    s.bar.UpdateHighlight();
    if (!s.ready) return;
    Kit *kit = PreviewKit();

    bool shirtStyleChanged = false, shortsStyleChanged = false;
    const int shirtItem = Item(KITSET_SHIRT_STYLE);
    if (shirtItem != s.lastShirtItem) {
        s.lastShirtItem = shirtItem;
        shirtStyleChanged = true;
        if (KitEditor_IsShirtStyleAllowed(shirtItem)) {
            s.lastAllowedShirt = KitEditor_ShirtItemToNumber(shirtItem);
            s.shirtLocked = 0;
        } else {
            // The selection stays on the locked style, but the model goes on wearing the last
            // allowed shirt, which is loaded below.
            s.shirtLocked = 1;
        }
        if (kit) Kit_LoadShirt(kit, s.lastAllowedShirt, nullptr);
        KitEditor_UpdateEnabled();
    }
    // Compared by number rather than by item, as the lock rule and the loader both take numbers.
    const int32_t shortsNumber = KitEditor_ShortsItemToNumber(Item(KITSET_SHORTS_STYLE));
    if (shortsNumber != s.lastShortsNumber) {
        s.lastShortsNumber = shortsNumber;
        shortsStyleChanged = true;
        if (CustPlayEd_IsItemAllowed(shortsNumber, s.shortsLocks, KITEDITOR_SPECIALS)) {
            s.lastAllowedShorts = shortsNumber;
            s.shortsLocked = 0;
        } else {
            s.shortsLocked = 1;
        }
        if (kit) Kit_LoadShorts(kit, s.lastAllowedShorts, nullptr);
        KitEditor_UpdateEnabled();
    }

    // Colours: the palettes are written only when a pair differs from the
    // last applied one (or the layers were just reloaded).
    const int pairs[3][2] = {{KITSET_SHIRT_COLOUR1, KITSET_SHIRT_COLOUR2},
                             {KITSET_SHORTS_COLOUR1, KITSET_SHORTS_COLOUR2},
                             {KITSET_SOCK_COLOUR1, KITSET_SOCK_COLOUR2}};
    // A freshly loaded shirt or pair of shorts needs its colours even when the selection is the
    // same; socks have no style, so for them only a colour change counts.
    const bool restyled[3] = {shirtStyleChanged, shortsStyleChanged, false};
    for (int p = 0; p < 3; p++) {
        const int32_t ia = Item(pairs[p][0]), ib = Item(pairs[p][1]);
        const uint32_t a = WorldDb_GetKitColour(ia), b = WorldDb_GetKitColour(ib);
        // The swatches are set in each update, ahead of the early continue, so that a button just
        // enabled again gets its colour back.
        ShowSwatch(pairs[p][0], a);
        ShowSwatch(pairs[p][1], b);
        if (ia == s.lastColours[p][0] && ib == s.lastColours[p][1] && !restyled[p]) continue;
        s.lastColours[p][0] = ia;
        s.lastColours[p][1] = ib;
        if (!kit) continue;
        if (p == 2) {
            const uint32_t socks[2] = {a, b};
            Kit_SetSockColours(kit, socks);
        } else {
            const uint32_t colours[3] = {a, b, 0};
            if (p == 0) Kit_SetShirtColours(kit, colours);
            else Kit_SetShortsColours(kit, colours);
        }
    }

    // The counter stops at the limit, so the opening preset holds for the first updates after
    // entry and the kit preset is requested in each one after that.
    if (s.cameraFrames < KITEDITOR_CAMERA_OPENING_FRAMES) {
        FePreview_SetCameraPreset(0, KITEDITOR_CAMERA_OPENING, 0, KITEDITOR_CAMERA_OPENING_EASING);
        s.cameraFrames++;
    } else {
        FePreview_SetCameraPreset(0, KITEDITOR_CAMERA_KIT, 1, KITEDITOR_CAMERA_KIT_EASING);
    }
    KitEditor_UpdateLockPictures();
}

// Enables all four shirt and shorts colours first and then disables what the selected styles do
// not use, so no trace of the previous style remains. It goes by the selected item, locked or not.
void KitEditor_UpdateEnabled()
{
    for (int box = 0; box < SB_COUNT; box++) {
        EnableColour(kShadowOf[box]);
        ShowShadow(box, true);
    }
    const int shirt = Item(KITSET_SHIRT_STYLE);
    // The first plain shirt takes one colour, so only the second is switched off; special shirts
    // and shorts lose both.
    if (shirt == 0) {
        DisableColour(KITSET_SHIRT_COLOUR2);
        ShowShadow(SB_SHIRT2, false);
    } else if (shirt >= KITEDITOR_PLAIN_SHIRTS) {
        DisableColour(KITSET_SHIRT_COLOUR1);
        DisableColour(KITSET_SHIRT_COLOUR2);
        ShowShadow(SB_SHIRT1, false);
        ShowShadow(SB_SHIRT2, false);
    }
    if (Item(KITSET_SHORTS_STYLE) >= KITEDITOR_PLAIN_SHORTS) {
        DisableColour(KITSET_SHORTS_COLOUR1);
        DisableColour(KITSET_SHORTS_COLOUR2);
        ShowShadow(SB_SHORTS1, false);
        ShowShadow(SB_SHORTS2, false);
    }
}

// Shows each padlock while its part is locked. The result is 1 when either is, which Done and the
// kit switch use as their test for refusing.
int KitEditor_UpdateLockPictures()
{
    if (s.shirtLock) s.shirtLock->SetHidden(!s.shirtLocked);
    if (s.shortsLock) s.shortsLock->SetHidden(!s.shortsLocked);
    return LockShows();
}

// Raises red, green and blue and keeps alpha. Channels at or above KITEDITOR_LIGHTEN_FULL become
// 255, which keeps a sum from carrying into the next channel as long as that limit plus
// KITEDITOR_LIGHTEN is at most 256.
uint32_t KitEditor_Lighten(uint32_t argb)
{
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = (int)((argb >> shift) & 0xFF);
        out |= (uint32_t)(c >= KITEDITOR_LIGHTEN_FULL ? 255 : c + KITEDITOR_LIGHTEN) << shift;
    }
    return out;
}

uint32_t KitEditor_Fade(uint32_t argb)
{
    // Worked out as a signed number so that a low alpha stops at 0 instead of wrapping round to
    // nearly opaque.
    const int a = (int)(argb >> 24);
    return (uint32_t)(a < KITEDITOR_FADE ? 0 : a - KITEDITOR_FADE) << 24 | (argb & 0xFFFFFFu);
}

// Moves to the next item and wraps round: with two items, item 1 gives next = 2 and so item 0.
// Pressing any of the setting buttons counts as a change, the kit type included, so Back will ask
// afterwards.
void KitEditor_CycleSetting(SelectableButton *button)
{
    SettingButton *g = dynamic_cast<SettingButton *>(button);
    if (!g) return;
    if (g->GetItemCount() > 0) {
        const int next = g->GetSelectedItem() + 1;
        g->SetSelectedItem(next >= g->GetItemCount() ? 0 : next);
        if (g == s.settings[KITSET_KIT_TYPE]) KitEditor_OnKitTypeChanged();
    }
    s.changed = 1;
}

void KitEditor_OnSettingChanged() { s.changed = 1; }

// Runs after the button has moved, while s.currentKit still names the kit whose values the other
// buttons hold; that difference is what tells a real switch from a repeated call.
void KitEditor_OnKitTypeChanged()
{
    SettingButton *type = s.settings[KITSET_KIT_TYPE];
    if (!type) return;
    if (KitEditor_UpdateLockPictures()) {
        // Puts the button back on the kit being edited, since the switch is refused and the other
        // buttons have not changed.
        type->SetSelectedItem(s.currentKit);
        RequestPopup("Popup_OK", KITEDITOR_POPUP_UNLOCK, "UNLOCKERROR", nullptr);
        return;
    }
    const int chosen = type->GetSelectedItem() == KITEDITOR_KIT_AWAY ? KITEDITOR_KIT_AWAY : KITEDITOR_KIT_HOME;
    if (chosen == s.currentKit) return;
    s.currentKit = chosen;
    KitEditor_SwitchKit(chosen == KITEDITOR_KIT_HOME, 1);
}

// Without a custom team selected the working copy keeps what it had.
void KitEditor_LoadFromTeam()
{
    const uint8_t *team = TeamRecord();
    if (!team) return;
    const uint32_t at[KITEDITOR_KITS] = {CUSTOMSQUAD_T_HOME_KIT, CUSTOMSQUAD_T_AWAY_KIT};
    for (int k = 0; k < KITEDITOR_KITS; k++)
        for (int w = 0; w < KITEDITOR_KIT_WORDS; w++)
            if (CopiedWord(w)) s.kits[k][w] = ReadWord(team + at[k], w);
}

// Puts one kit on the buttons. With storeFirst the buttons are saved to the opposite kit
// beforehand: showing home (1) stores away (0). This must come first, as the SetItem calls below
// overwrite the buttons.
void KitEditor_SwitchKit(int home, int storeFirst)
{
    if (storeFirst) KitEditor_StoreButtons(!home);
    if (!TeamRecord()) return;
    const int32_t *kit = s.kits[home ? KITEDITOR_KIT_HOME : KITEDITOR_KIT_AWAY];
    for (int i = 0; i < (int)(sizeof kColourSettings / sizeof kColourSettings[0]); i++)
        SetItem(kColourSettings[i], ColourItem(kit[kColourWords[i]]));
    SetItem(KITSET_SHORTS_STYLE, KitEditor_ShortsNumberToItem(kit[KITWORD_SHORTS_STYLE]));
    SetItem(KITSET_SHIRT_STYLE, KitEditor_ShirtNumberToItem(kit[KITWORD_SHIRT_STYLE]));
}

// Takes the selected styles even when they are locked. The kit switch and Done check the locks
// before they get here, and a new caller has to do the same.
void KitEditor_StoreButtons(int home)
{
    int32_t *kit = s.kits[home ? KITEDITOR_KIT_HOME : KITEDITOR_KIT_AWAY];
    kit[KITWORD_SHIRT_STYLE] = KitEditor_ShirtItemToNumber(Item(KITSET_SHIRT_STYLE));
    for (int i = 0; i < (int)(sizeof kColourSettings / sizeof kColourSettings[0]); i++)
        kit[kColourWords[i]] = Item(kColourSettings[i]);
    kit[KITWORD_SHORTS_STYLE] = KitEditor_ShortsItemToNumber(Item(KITSET_SHORTS_STYLE));
}

void KitEditor_Store()
{
    // The kit on show may have edits that exist only in the buttons, so they are collected before
    // both kits are written.
    KitEditor_StoreButtons(s.currentKit == KITEDITOR_KIT_HOME);
    uint8_t *team = TeamRecord();
    if (!team) return;
    const uint32_t at[KITEDITOR_KITS] = {CUSTOMSQUAD_T_HOME_KIT, CUSTOMSQUAD_T_AWAY_KIT};
    for (int k = 0; k < KITEDITOR_KITS; k++)
        for (int w = 0; w < KITEDITOR_KIT_WORDS; w++)
            if (CopiedWord(w)) WriteWord(team + at[k], w, s.kits[k][w]);
}

// Plain item 0 is style 1, and so on upwards; later items take their number from the sorted list.
// Items outside both ranges fall back to style 1.
int32_t KitEditor_ShirtItemToNumber(int item)
{
    if (item < KITEDITOR_PLAIN_SHIRTS) return item < 0 ? 1 : item + 1;
    const int k = item - KITEDITOR_PLAIN_SHIRTS;
    return k < KITEDITOR_SPECIALS ? s.shirtLocks[k].item : 1;
}

int KitEditor_ShirtNumberToItem(int32_t number)
{
    // Plain style 16 and a special numbered 16 load the same design; the
    // plain item is never locked, so that number reads back as plain.
    if (number <= KITEDITOR_PLAIN_SHIRTS) return number >= 1 ? number - 1 : 0;
    // Counts the specials numbered up to the wanted one, which relies on the sorted list. With
    // specials 18, 21 and 25, number 21 counts two and gives the second special. An unlisted 23
    // also counts two and lands on 21, and a number below all of them gives the last plain item.
    int item = KITEDITOR_PLAIN_SHIRTS - 1;
    for (const CustPlayEdLock &lock : s.shirtLocks)
        if (lock.item <= number) item++;
    return item < KITEDITOR_SHIRT_ITEMS ? item : KITEDITOR_SHIRT_ITEMS - 1;
}

// Simple addition, unlike the shirts: the shorts' numbers run on from plain to special, so this
// agrees with the labels only while the sorted specials continue the plain numbers without a gap.
int32_t KitEditor_ShortsItemToNumber(int item) { return (item < 0 ? 0 : item) + KITEDITOR_SHORTS_NUMBER_BASE; }

int KitEditor_ShortsNumberToItem(int32_t number)
{
    // An older number for the plain shorts reads as item 0. Storing then writes the base number,
    // so such a kit is converted when it is next stored.
    if (number == KITEDITOR_SHORTS_OLD_PLAIN) return 0;
    const int item = number - KITEDITOR_SHORTS_NUMBER_BASE;
    return item >= 0 && item < KITEDITOR_SHORTS_ITEMS ? item : 0;
}

// Takes a button item, not a style number, so it can also serve as the test for PickRandomAllowed.
// Items out of range are refused.
int KitEditor_IsShirtStyleAllowed(int item)
{
    if (item >= 0 && item < KITEDITOR_PLAIN_SHIRTS) return 1;
    const int k = item - KITEDITOR_PLAIN_SHIRTS;
    return k >= 0 && k < KITEDITOR_SPECIALS && s.shirtLocks[k].unlocked ? 1 : 0;
}

int KitEditor_IsShortsStyleAllowed(int item)
{
    return CustPlayEd_IsItemAllowed(KitEditor_ShortsItemToNumber(item), s.shortsLocks, KITEDITOR_SPECIALS);
}

// Collects the allowed items and then draws once among them: with items 0, 1 and 4 allowed, a draw
// of 7 gives 7 % 3 = 1, so item 1. At most KITEDITOR_PICK_MAX items take part, and with none
// allowed the selection stays.
void KitEditor_PickRandomAllowed(SettingButton *button, int (*allowed)(int item))
{
    if (!button || !allowed) return;
    int items[KITEDITOR_PICK_MAX];
    int count = 0;
    for (int i = 0; i < button->GetItemCount() && count < KITEDITOR_PICK_MAX; i++)
        if (allowed(i)) items[count++] = i;
    if (count > 0) button->SetSelectedItem(items[CRand_Next() % count]);
}

// Changes only the kit on show, and only on the buttons; the next update brings it to the model.
// Colours are drawn even for parts whose chosen style disables them.
void KitEditor_Randomise()
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    KitEditor_PickRandomAllowed(s.settings[KITSET_SHIRT_STYLE], KitEditor_IsShirtStyleAllowed);
    SetItem(KITSET_SHIRT_COLOUR1, CRand_Next() % KITEDITOR_RANDOM_COLOURS);
    SetItem(KITSET_SHIRT_COLOUR2, CRand_Next() % KITEDITOR_RANDOM_COLOURS);
    KitEditor_PickRandomAllowed(s.settings[KITSET_SHORTS_STYLE], KitEditor_IsShortsStyleAllowed);
    for (int setting : {KITSET_SHORTS_COLOUR1, KITSET_SHORTS_COLOUR2, KITSET_SOCK_COLOUR1, KITSET_SOCK_COLOUR2})
        SetItem(setting, CRand_Next() % KITEDITOR_RANDOM_COLOURS);
}

void KitEditor_OnRandom(SelectableButton *)
{
    s.changed = 1;
    KitEditor_Randomise();
}

// Refuses while a locked style is selected, so a locked design does not reach the team record from
// here. In career mode the screen stays open until the save question is answered; in team mode it
// closes at once.
void KitEditor_Done()
{
    if (KitEditor_UpdateLockPictures()) {
        RequestPopup("Popup_OK", KITEDITOR_POPUP_UNLOCK, "UNLOCKERROR", nullptr);
        return;
    }
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    KitEditor_Store();
    if (s.mode == KITEDITOR_MODE_CAREER) RequestPopup("Popup_YN", KITEDITOR_POPUP_SAVE, "SAVE_CUST_SQUAD", "Yes");
    else ScreenStack_Pop(1);
}

void KitEditor_OnDone(SelectableButton *) { KitEditor_Done(); }

// Handed to the save flow as its callback; of what it receives only the device is passed on to the
// writing of the team.
void KitEditor_SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveCustomTeam(device); }

// A result of 0 keeps the code from the default navigation, so Back with changes stays here until
// the popup is answered. The port is ignored: Back from any of them counts.
int KitEditor_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    if (s.changed) {
        RequestPopup("Popup_YN", KITEDITOR_POPUP_CANCEL, "OPTCANCELASK", "No");
        return 0;
    }
    Audio_PlaySound(AUDIO_SOUND_BACK);
    return 1;
}

// Answers other than those tested leave the screen open, and the unlock notice needs no action, so
// it falls to the default.
void KitEditor_OnPopupResult(Screen *, int id, int answer)
{
    switch (id) {
    case KITEDITOR_POPUP_CANCEL:
        if (answer == KITEDITOR_ANSWER_YES) {
            // The team record is untouched: the next entry reloads both kits.
            Audio_PlaySound(AUDIO_SOUND_BACK);
            ScreenStack_Pop(1);
        }
        break;
    case KITEDITOR_POPUP_SAVE:
        if (answer == KITEDITOR_ANSWER_YES) StartSave();
        else if (answer == KITEDITOR_ANSWER_NO) ScreenStack_Pop(1);
        break;
    case KITEDITOR_POPUP_LEAVE_SAVE:
        if (answer == KITEDITOR_ANSWER_YES) {
            ScreenStack_Pop(1);
            StartSave();
        } else if (answer == KITEDITOR_ANSWER_NO) {
            ScreenStack_Pop(1);
        }
        break;
    default:
        break;
    }
}

void KitEditor_Draw(Screen *)
{
    if (!s.ready) return;
    Screen *current = ScreenStack_GetCurrentScreen();
    // With a popup open on the current screen, both the clear and the model are left out.
    if (current && current->HasPopup()) return;
    Viewport_Clear(KITEDITOR_CLEAR_DEPTH, KITEDITOR_CLEAR_COLOUR);
    FePreview_Draw(0, 1);
}

// Null for an index out of range and also for a button the panel does not have, so callers must
// check.
SettingButton *KitEditor_GetSetting(int setting)
{
    return setting >= 0 && setting < KITEDITOR_SETTINGS ? s.settings[setting] : nullptr;
}

// Gives the working copy, which lacks edits to the kit on show until they are stored by a switch
// or by Done.
const int32_t *KitEditor_GetKit(int kit) { return kit >= 0 && kit < KITEDITOR_KITS ? s.kits[kit] : nullptr; }
int KitEditor_GetCurrentKit() { return s.currentKit; }
int KitEditor_IsChanged() { return s.changed; }
int KitEditor_IsReady() { return s.ready; }
int KitEditor_IsShirtLocked() { return s.shirtLocked; }
int KitEditor_IsShortsLocked() { return s.shortsLocked; }

// The index follows the sorted list, not the order of the lock keys. Out of range gives -1 with
// unlocked set to 0; unlocked may be null.
int32_t KitEditor_GetShirtSpecial(int index, int32_t *unlocked)
{
    const bool in = index >= 0 && index < KITEDITOR_SPECIALS;
    if (unlocked) *unlocked = in ? s.shirtLocks[index].unlocked : 0;
    return in ? s.shirtLocks[index].item : -1;
}

int32_t KitEditor_GetShortsSpecial(int index, int32_t *unlocked)
{
    const bool in = index >= 0 && index < KITEDITOR_SPECIALS;
    if (unlocked) *unlocked = in ? s.shortsLocks[index].unlocked : 0;
    return in ? s.shortsLocks[index].item : -1;
}
