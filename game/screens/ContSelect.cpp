/*
 * Runs the controller selection from one shared state record, `s`: which panel a port works, which
 * of the four places it occupies and whether it has confirmed. ContSelect_Bind hooks the handlers
 * to the screen, ContSelect_OnEnter resets the state, and the tick calls ContSelect_RefreshPorts
 * to follow controllers being plugged in or pulled out. Input goes through ContSelect_InputFilter
 * to Move, Confirm or Back, which keep the place records and the front end's side slots in step.
 * ContSelect_Continue then writes the outcome to the front end, the pad map and the last-match
 * record and pushes the next screen.
 */
#include "game/screens/ContSelect.h"

#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/MatchCond.h"
#include "game/screens/Options.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/menu/PadMap.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

namespace {
constexpr int kSides = 2;
constexpr int kCareerSection = 6;
constexpr int32_t kTopDimAlpha = 110;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kPortTextX = 105.0f, kPortTextY = 7.0f;
constexpr int kArrowModes = 3;
constexpr int kSlotWords = 3;
// The index is the arrow mode itself: the order has to match ContSelectArrowMode, because Confirm
// stores the selected item's index as the side's arrow mode.
const char *const kArrowKeys[kArrowModes] = {"ONALLTIME", "ONINPOSSESSION", "OFFALLTIME"};

struct Colour {
    int r, g, b, a;
};
// Indexed by panel number, with the components in the order r, g, b, a.
const Colour kPanelColours[CONTSELECT_PORTS] = {
    {255, 255, 255, 128}, {255, 255, 0, 192}, {186, 0, 0, 255}, {16, 10, 255, 255}};

// A place is occupied exactly while `panel` is set. The saved position is where the panel stood in
// the middle, so ReturnToMiddle can put it back.
struct Place {
    Panel *panel = nullptr;
    int port = -1;
    float savedX = 0.0f, savedY = 0.0f;
    // Set once TopSB shows the waiting texts in place of the arrow modes.
    int awaiting = 0;
};

// `confirmed` blocks left and right for the port until Back clears it. `panel` is not cleared when
// the controller is pulled out, so test `connected` for that.
struct Port {
    int confirmed;
    int connected;
    Panel *panel;
};

struct State {
    ContSelectChoice choice;
    Place places[CONTPLACE_COUNT];
    Port ports[CONTSELECT_PORTS];
    Panel *controllers[CONTSELECT_PORTS];
    // While this names a port, ContSelect_SetPortActivePanel leaves that port alone, so the tick
    // cannot pull its input away from the popup.
    int popupPort = -1;
    // The side-control values found on entry. ContSelect_Continue overwrites the live ones, and
    // ContSelect_OnResume puts these back.
    int savedControl[kSides];
    uint32_t portColours[CONTSELECT_PORTS];
    Screen *screen;
};
State s;

bool IsHome(int place) { return place == CONTPLACE_HOME_1 || place == CONTPLACE_HOME_2; }
int SideOf(int place) { return IsHome(place) ? 0 : 1; }
// Places alternate between the sides, so the first two numbers are the upper positions and the
// last two the lower ones. Place 3 gives side 1, position 1.
int PositionOf(int place) { return place < CONTPLACE_HOME_2 ? 0 : 1; }
float PlaceX(int place) { return IsHome(place) ? CONTSELECT_HOME_X : CONTSELECT_AWAY_X; }
float PlaceY(int place) { return PositionOf(place) == 0 ? CONTSELECT_FIRST_Y : CONTSELECT_SECOND_Y; }
bool ValidPort(int port) { return port >= 0 && port < CONTSELECT_PORTS; }

// A null panel or an absent gadget gives null, and the casts below also give null for a gadget of
// another type, so callers test just the result.
Gadget *Find(Panel *panel, const char *name) { return panel ? panel->FindGadget(name) : nullptr; }
TextBox *Text(Panel *panel, const char *name) { return dynamic_cast<TextBox *>(Find(panel, name)); }
SettingButton *TopSB(Panel *panel) { return dynamic_cast<SettingButton *>(Find(panel, "TopSB")); }

void Show(Gadget *g, bool on)
{
    if (g) g->SetHidden(!on);
}

void Focus(Panel *panel, Gadget *g)
{
    if (panel && g) panel->SetFocus(g);
}

// The look the controller panels' setting buttons share.
void ColourSetting(SettingButton *top)
{
    top->SetColourRaw(FrontEnd_GetMenuColour2());
    top->SetDimAlpha(kTopDimAlpha);
    top->SetSprite(GADGET_STATE_NORMAL, "Square_Box");
    top->SetSprite(GADGET_STATE_FOCUSED, "Square_Box");
    top->SetTextColourRaw(kWhite);
    top->SetItemColour(kWhite);
}

void FillTopSB(Panel *panel)
{
    SettingButton *top = TopSB(panel);
    if (!top) return;
    top->SetTextByKey("DIRECTIND");
    // The list is emptied first because this runs again on entry and on each return to the middle,
    // where the items would otherwise pile up or follow the waiting text.
    top->itemCount = 0;
    for (const char *key : kArrowKeys) top->AddItemByKey(key);
    ColourSetting(top);
}

void ColourTexts(Panel *panel, int number)
{
    if (number < 0 || number >= CONTSELECT_PORTS) return;
    const Colour &c = kPanelColours[number];
    for (const char *name : {"PlayerText", "PlayerTextBottom"})
        if (TextBox *t = Text(panel, name)) t->SetTextColour(c.r, c.g, c.b, c.a);
}

// The picture and the player text move outwards (away from the middle) by
// `direction` x 45 units.
void ShiftPicture(Panel *panel, int place, float direction)
{
    const float dx = (IsHome(place) ? -CONTSELECT_PICTURE_SHIFT : CONTSELECT_PICTURE_SHIFT) * direction;
    if (Gadget *g = Find(panel, "ContImage")) g->Move(dx, 0.0f);
    if (Gadget *g = Find(panel, "PlayerText")) g->Move(dx, 0.0f);
}

// Expects a panel that is not null and a free place; Move checks both. The position has to be
// saved before SetPosition overwrites it.
void PlacePanel(int place, Panel *panel, int port)
{
    Place &p = s.places[place];
    p.panel = panel;
    p.port = port;
    p.savedX = panel->x;
    p.savedY = panel->y;
    panel->SetPosition(PlaceX(place), PlaceY(place));
    ShiftPicture(panel, place, 1.0f);
    Show(Find(panel, "PlayerText"), true);
    Show(Find(panel, "PlayerTextBottom"), false);
}

// A placed port that leaves its place no longer holds the side's slot.
void ClearSlot(int place, int port)
{
    const int side = SideOf(place), position = PositionOf(place);
    // The slot is filled only by Confirm, so for a port that was placed but had not confirmed the
    // comparison fails and the slot is left as it is.
    if (port >= 0 && FrontEnd_GetSidePlayerPort(side, position) == port) FrontEnd_SetSidePlayerPort(side, position, -1);
}

// Undoes PlacePanel and whatever Confirm did to the panel, then frees the place. It also accepts a
// place without a panel, in which case only the records are reset.
void ReturnToMiddle(int place)
{
    Place &p = s.places[place];
    Panel *panel = p.panel;
    if (ValidPort(p.port)) s.ports[p.port].panel = s.controllers[p.port];
    if (panel) {
        panel->SetPosition(p.savedX, p.savedY);
        Show(Find(panel, "TopSB"), false);
        Show(Find(panel, "BackGround"), false);
        Show(Find(panel, "SB_BackGround"), false);
        // Confirm may have swapped the arrow modes for the waiting texts, so the list is rebuilt
        // before the panel can be placed again.
        FillTopSB(panel);
        if (p.awaiting) {
            Focus(panel, Find(panel, "TopSB"));
            p.awaiting = 0;
        }
        // Cancels the shift made by PlacePanel: a home panel went 45 units left and now goes 45
        // right. Calling this without a matching PlacePanel would leave the picture off centre.
        ShiftPicture(panel, place, -1.0f);
        Focus(panel, Find(panel, "ContImage"));
        if (Gadget *t = Find(panel, "Ps2PortTextLeft")) {
            t->SetHidden(false);
            t->SetPosition(kPortTextX, kPortTextY);
        }
        Show(Find(panel, "PlayerText"), false);
        Show(Find(panel, "PlayerTextBottom"), true);
    }
    // Needs the port number, so it has to run before the record is wiped on the next line.
    ClearSlot(place, p.port);
    p = Place{nullptr, -1, 0.0f, 0.0f, 0};
}

int CountPlaced()
{
    int n = 0;
    for (const Place &p : s.places) n += p.panel ? 1 : 0;
    return n;
}

// Moves one step at a time: a placed controller pushed towards the other side only goes back to
// the middle, and a second push places it there. Pushing towards its own side does nothing.
void Move(int port, int side)
{
    Panel *panel = s.ports[port].panel;
    if (!panel) return;
    SettingButton *top = TopSB(panel);
    // With TopSB showing, left and right are meant for the arrow setting, so the panel stays where
    // it is.
    if (top && !top->IsHidden()) return;
    const int place = ContSelect_GetPortPlace(port);
    if (place >= 0) {
        if (SideOf(place) == side) return;
        Audio_PlaySound(AUDIO_SOUND_CHANGE);
        ReturnToMiddle(place);
        return;
    }
    // Only the low byte of the side control counts. A side whose byte is 0 takes no controller.
    if ((FrontEnd_GetSideControl(side) & 0xFF) == 0) return;
    const int first = side == 0 ? CONTPLACE_HOME_1 : CONTPLACE_AWAY_1;
    const int second = side == 0 ? CONTPLACE_HOME_2 : CONTPLACE_AWAY_2;
    // The upper position fills first. With HOME_1 taken and HOME_2 free the target is place 2;
    // with both taken it is -1 and the push is ignored.
    const int target = !s.places[first].panel ? first : (!s.places[second].panel ? second : -1);
    if (target < 0) return;
    Audio_PlaySound(AUDIO_SOUND_CHANGE);
    PlacePanel(target, panel, port);
}

// Gives the arrow mode this side and position had in the last match, or the player's option when
// nothing was remembered or the slot had no port.
int RememberedArrows(int place, int port)
{
    const LastMatchChoice *last = GameData::GetLastMatchChoice();
    // Uses the same layout that ContSelect_Continue writes: three words per slot, with the port
    // first and the arrow mode third. For AWAY_2 that is 39 + (1 * 2 + 1) * 3 = 48, so the mode is
    // in word 50.
    const int slot = CONTSELECT_CHOICE_SLOTS + (SideOf(place) * 2 + PositionOf(place)) * kSlotWords;
    if (last && last->words[CONTSELECT_CHOICE_REMEMBERED] == 1 && last->words[slot] != -1) return last->words[slot + 2];
    (void)port;
    return Options_GetPlayerArrows();
}

// A friendly asks whether to play a computer match; any other display type says that no controller
// was chosen. The popup id tells ContSelect_OnPopupResult which one was answered.
void OpenPopup(int port)
{
    s.popupPort = port;
    const bool friendly = s.choice.displayType == 0;
    PanelItem *popup = ScreenStack_PushPopup(friendly ? "Popup_YN" : "Popup_OK",
                                             friendly ? CONTSELECT_POPUP_COMPUTER_MATCH : CONTSELECT_POPUP_NO_CONTROLLER,
                                             port);
    Screen *screen = ScreenStack_GetCurrentScreen();
    // The cast to Panel is valid only when `isPanel` is set, so that test must stay in front of
    // it.
    if (popup && screen && popup->isPanel)
        screen->SetPopupText(static_cast<Panel *>(popup), friendly ? "COMPUTERMATCH_ASK" : "NO_CONT", "No", 0, 0);
}

// Select works in stages for a placed controller: the first press opens the arrow setting, the
// second confirms it, and later ones try to go on. With nobody placed it opens the popup instead,
// and a port still in the middle is ignored while others are placed.
void Confirm(int port)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    if (CountPlaced() == 0) {
        OpenPopup(port);
        return;
    }
    const int place = ContSelect_GetPortPlace(port);
    if (place < 0) return;
    Place &p = s.places[place];
    SettingButton *top = TopSB(p.panel);
    // A panel without TopSB skips this stage and confirms at once with the mode from the options.
    if (top && top->IsHidden()) {
        top->SetHidden(false);
        Show(Find(p.panel, "BackGround"), true);
        Show(Find(p.panel, "SB_BackGround"), true);
        Focus(p.panel, top);
        const int mode = RememberedArrows(place, port);
        // A remembered value outside 0 to 2 falls back to the first item, so a bad record cannot
        // select an item that does not exist.
        top->SetSelectedItem(mode >= 0 && mode < kArrowModes ? mode : 0);
        return;
    }
    if (!s.ports[port].confirmed) {
        const int side = SideOf(place), position = PositionOf(place);
        FrontEnd_SetSidePlayerPort(side, position, port);
        // The mode is read before the item list is replaced below; afterwards the selected item
        // would belong to the waiting text.
        FrontEnd_SetSideArrowMode(side, position, top ? top->GetSelectedItem() : Options_GetPlayerArrows());
        FrontEnd_SetSideControl(side, 1);
        if (top) {
            top->itemCount = 0;
            top->SetTextByKey("AWAITING_USER_1");
            top->AddItemByKey("AWAITING_USER_2");
            top->SetSelectedItem(0);
        }
        p.awaiting = 1;
        const int number = ContSelect_GetPanelNumber(p.panel);
        if (number >= 0) {
            const Colour &c = kPanelColours[number];
            s.portColours[port] = (uint32_t)c.a << 24 | (uint32_t)c.r << 16 | (uint32_t)c.g << 8 | (uint32_t)c.b;
        }
        s.ports[port].confirmed = 1;
        // Goes on by itself once the confirmed ports equal the connected ones. With three
        // connected and only two placed and confirmed, 2 is not 3, so the screen waits for another
        // press.
        if (ContSelect_CountConfirmed() == PadMap_CountConnectedPorts()) ContSelect_Continue();
        return;
    }
    // Lets a confirmed user start without the controllers left in the middle: with two placed and
    // two confirmed the counts match. A placed controller that has not confirmed still holds
    // everyone back.
    if (CountPlaced() == ContSelect_CountConfirmed()) ContSelect_Continue();
}

// Takes back one step. A placed controller returns to the middle and loses its confirmation; one
// already in the middle leaves the screen.
void Back(int port)
{
    for (int i = 0; i < CONTSELECT_PORTS; i++) PadMap_SetPortInUse(i, 0);
    Audio_PlaySound(AUDIO_SOUND_BACK);
    s.ports[port].confirmed = 0;
    const int place = ContSelect_GetPortPlace(port);
    if (place >= 0) ReturnToMiddle(place);
    else ScreenStack_Pop(1);
}

void FindPanels(Screen *screen)
{
    for (int i = 0; i < CONTSELECT_PORTS; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "Controller%d", i + 1);
        s.controllers[i] = screen ? screen->FindPanel(name) : nullptr;
    }
}

// The handler slots pass a PanelItem. The cast holds because ContSelect_Bind installs these on
// screens only.
void OnEnterItem(PanelItem *item) { ContSelect_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { ContSelect_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *, int, float) { ContSelect_RefreshPorts(); }
} // namespace

void ContSelect_SetMatchChoice(const ContSelectChoice *choice)
{
    // The record is copied, but its pointers are not followed, so `title` still refers to the
    // caller's text. A null choice keeps the previous record.
    if (choice) s.choice = *choice;
}

void ContSelect_SetMode(int32_t mode) { s.choice.mode = mode; }
void ContSelect_SetRestoreFlag(int32_t value) { s.choice.restore = value; }
const ContSelectChoice *ContSelect_GetMatchChoice() { return &s.choice; }

void ContSelect_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = ContSelect_InputFilter;
    screen->popupClosedHandler = ContSelect_OnPopupResult;
    screen->tickHandler = OnTick;
    // Each port moves its own controller: no shared panel, and the focus
    // never jumps to a neighbouring panel.
    screen->SetUseAllControllers(false);
    screen->SetNoPanelMoves(true);
    screen->SetBackgroundName("cont_slpc");
    FindPanels(screen);
    s.screen = screen;
    s.choice.restore = 1;
    // Only the records are cleared here; no panel is moved, so the positions in the bound screen's
    // layout become the ones PlacePanel saves.
    for (Place &p : s.places) p = Place{nullptr, -1, 0.0f, 0.0f, 0};
}

// Also runs on resume, so it has to cope with panels that are still placed from the previous visit
// as well as with a first visit.
void ContSelect_OnEnter(Screen *screen)
{
    s.screen = screen;
    FindPanels(screen);
    s.choice.restore = 1;
    s.choice.displayType = Competition_GetDisplayType();
    for (int p = 0; p < CONTSELECT_PORTS; p++) {
        s.ports[p].confirmed = 0;
        PadMap_SetPortInUse(p, 0);
    }
    TextBox *boxes[kSides] = {};
    if (screen) {
        boxes[0] = dynamic_cast<TextBox *>(screen->FindPanelGadget("TeamPair", "TVTBoxBL"));
        boxes[1] = dynamic_cast<TextBox *>(screen->FindPanelGadget("TeamPair", "TVTBoxBR"));
    }
    for (TextBox *b : boxes)
        if (b) b->SetText("");
    s.choice.lastChoice = GameData::GetLastMatchChoice();
    for (int side = 0; side < kSides; side++) {
        // Saved before anything here can change it. On resume the old value has just been put
        // back, so the same value is saved again.
        s.savedControl[side] = FrontEnd_GetSideControl(side);
        if (boxes[side] && s.savedControl[side]) boxes[side]->SetTextByKey("PLAYER");
        if (boxes[side] && s.choice.displayType == 0) boxes[side]->SetHidden(true);
    }
    // Placed panels must go back before the records are wiped below, because the saved positions
    // exist only in those records.
    for (int place = 0; place < CONTPLACE_COUNT; place++)
        if (s.places[place].panel) ReturnToMiddle(place);
    for (int p = 0; p < CONTSELECT_PORTS; p++) {
        s.places[p] = Place{nullptr, -1, 0.0f, 0.0f, 0};
        s.ports[p].panel = s.controllers[p];
    }
    if (screen) {
        if (TextBox *t = dynamic_cast<TextBox *>(screen->FindPanelGadget("Header", "TitleText")))
            t->SetTextByKey("CONT_SELECT_XBX");
        if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
            box->SetColourRaw(s.choice.mode == CONTSELECT_MODE_CAREER ? FrontEnd_GetSectionColour(kCareerSection, 0)
                                                                     : FrontEnd_GetMenuColour());
            box->SetColourSet(true);
        }
    }
    for (int n = 0; n < CONTSELECT_PORTS; n++) {
        Panel *panel = s.controllers[n];
        if (!panel) continue;
        ColourTexts(panel, n);
        char key[16];
        std::snprintf(key, sizeof key, "Player%d", n + 1);
        for (const char *name : {"PlayerText", "PlayerTextBottom"})
            if (TextBox *t = Text(panel, name)) t->SetTextByKey(key);
        FillTopSB(panel);
        if (Gadget *bg = Find(panel, "BackGround")) {
            bg->SetColourRaw(FrontEnd_GetMenuColour1());
            bg->SetHidden(true);
        }
        Show(Find(panel, "SB_BackGround"), false);
        Show(Find(panel, "TopSB"), false);
        Show(Find(panel, "PlayerText"), false);
        Show(Find(panel, "PlayerTextBottom"), true);
    }
    ContSelect_RefreshPorts();
    // Entry starts with no human slots; they are filled again as users confirm. The remembered
    // arrow modes survive, since they are kept in the last-match record.
    for (int side = 0; side < kSides; side++)
        for (int slot = 0; slot < 2; slot++) FrontEnd_SetSidePlayerPort(side, slot, -1);
}

// Runs on entry and on each tick, so it must give the same result when nothing has changed.
void ContSelect_RefreshPorts()
{
    for (int port = 0; port < CONTSELECT_PORTS; port++) {
        Port &p = s.ports[port];
        p.connected = PadMap_IsPortConnected(port);
        Panel *own = s.controllers[port];
        if (!p.connected) {
            // An unplugged controller leaves its place and its confirmation.
            const int place = ContSelect_GetPortPlace(port);
            // Goes through ReturnToMiddle so that the side's slot is released too; otherwise the
            // side would still count as human in ContSelect_Continue.
            if (place >= 0) ReturnToMiddle(place);
            p.confirmed = 0;
            if (own && own->IsVisible()) own->state = PANELITEM_CLOSED;
            continue;
        }
        p.panel = own;
        if (!own) continue;
        // Opens a panel that was closed while its controller was out, so plugging in again brings
        // the picture back in the middle.
        if (!own->IsVisible()) own->Open();
        if (Gadget *picture = Find(own, "ContImage")) {
            picture->SetState(GADGET_STATE_NORMAL);
            // The picture shows whatever state the focus gives it.
            const char *sprite = PadMap_IsKeyboardPort(port) ? "PC_Keys" : "PC_ContPad";
            for (int state = 0; state < GADGET_STATES; state++) picture->SetSprite(state, sprite);
        }
        ContSelect_SetPortActivePanel(port, own);
        ColourTexts(own, port);
    }
}

// Returns 0 for Back, which is dealt with completely here, and 1 for the other codes, including
// those from a port out of range.
int ContSelect_InputFilter(Screen *, int port, int code)
{
    if (!ValidPort(port)) return 1;
    switch (code) {
    case SCREENINPUT_LEFT:
        // A confirmed port cannot change sides, which keeps the slot stored by Confirm in line
        // with the place on screen.
        if (!s.ports[port].confirmed) Move(port, 0);
        return 1;
    case SCREENINPUT_RIGHT:
        if (!s.ports[port].confirmed) Move(port, 1);
        return 1;
    case SCREENINPUT_SELECT:
        Confirm(port);
        return 1;
    case SCREENINPUT_BACK:
        Back(port);
        return 0;
    default:
        return 1;
    }
}

void ContSelect_OnPopupResult(Screen *, int id, int answer)
{
    if (id == CONTSELECT_POPUP_NO_CONTROLLER) {
        if (answer != 1) s.popupPort = -1;
    } else if (id == CONTSELECT_POPUP_COMPUTER_MATCH) {
        // Going on with nothing placed makes ContSelect_Continue set both side controls to 0 and
        // empty their slots.
        if (answer == 1) ContSelect_Continue();
        else s.popupPort = -1;
    }
}

// The values must be restored before ContSelect_OnEnter reads them. Without this a side that
// ContSelect_Continue had set to 0 would refuse controllers in Move.
void ContSelect_OnResume(Screen *screen)
{
    if (s.choice.restore == 1)
        for (int side = 0; side < kSides; side++) FrontEnd_SetSideControl(side, s.savedControl[side]);
    ContSelect_OnEnter(screen);
}

// Assumes the confirmations are settled; it checks nothing itself. Callers are Confirm, once the
// counts match, and the answer to the computer-match popup.
void ContSelect_Continue()
{
    bool human[kSides];
    // Read from the slots before the loop below clears those of an empty side.
    for (int side = 0; side < kSides; side++)
        human[side] = FrontEnd_GetSidePlayerPort(side, 0) != -1 || FrontEnd_GetSidePlayerPort(side, 1) != -1;
    for (int port = 0; port < CONTSELECT_PORTS; port++) PadMap_SetPortInUse(port, s.ports[port].confirmed);
    for (int side = 0; side < kSides; side++) {
        const int first = side == 0 ? CONTPLACE_HOME_1 : CONTPLACE_AWAY_1;
        const int second = side == 0 ? CONTPLACE_HOME_2 : CONTPLACE_AWAY_2;
        if (s.places[first].panel || s.places[second].panel) {
            FrontEnd_SetSideControl(side, human[side] ? 1 : 0);
        } else {
            FrontEnd_SetSideControl(side, 0);
            FrontEnd_SetSidePlayerPort(side, 0, -1);
            FrontEnd_SetSidePlayerPort(side, 1, -1);
        }
    }
    const int32_t context[MATCHCOND_CONTEXT_WORDS] = {0, 0, 0, s.choice.mode, s.choice.displayType, 0};
    MatchCond_SetContext(context);
    if (LastMatchChoice *last = GameData::GetLastMatchChoice()) {
        const FrontEndMatchChoices *choices = FrontEnd_GetSideChoices();
        for (int side = 0; side < kSides; side++)
            for (int slot = 0; slot < 2; slot++) {
                const FrontEndHumanSlot &h = choices->sides[side].slots[slot];
                // Slots lie side by side, three words each: home upper starts at word 39, home
                // lower at 42, away upper at 45 and away lower at 48. RememberedArrows depends on
                // this order.
                int32_t *w = &last->words[CONTSELECT_CHOICE_SLOTS + (side * 2 + slot) * kSlotWords];
                w[0] = h.port, w[1] = h.unused, w[2] = h.arrowMode;
            }
        last->words[CONTSELECT_CHOICE_REMEMBERED] = 1;
    }
    ScreenStack_Push("MatchCond");
}

int ContSelect_GetPanelNumber(const Panel *panel)
{
    for (int i = 0; panel && i < CONTSELECT_PORTS; i++)
        if (s.controllers[i] == panel) return i;
    return -1;
}

int ContSelect_IsPortConfirmed(int port) { return ValidPort(port) ? s.ports[port].confirmed : 0; }

void ContSelect_SetPortConfirmed(int port, int on)
{
    if (ValidPort(port)) s.ports[port].confirmed = on;
}

int ContSelect_CountConfirmed()
{
    int n = 0;
    for (const Port &p : s.ports) n += p.confirmed ? 1 : 0;
    return n;
}

int ContSelect_GetPortPlace(int port)
{
    // Checks the panel as well as the port number, so a port counts as placed only when the place
    // is really occupied. An invalid port never enters the loop.
    for (int i = 0; ValidPort(port) && i < CONTPLACE_COUNT; i++)
        if (s.places[i].port == port && s.places[i].panel) return i;
    return -1;
}

int ContSelect_GetPanelPlace(const Panel *panel)
{
    for (int i = 0; panel && i < CONTPLACE_COUNT; i++)
        if (s.places[i].panel == panel) return i;
    return -1;
}

int ContSelect_PanelNumberFromName(const char *name)
{
    if (!name) return -1;
    for (int i = 0; i < CONTSELECT_PORTS; i++) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "Controller%d", i + 1);
        if (std::strcmp(name, expected) == 0) return i;
    }
    return -1;
}

int ContSelect_GetPlacePort(int place) { return place >= 0 && place < CONTPLACE_COUNT ? s.places[place].port : -1; }
int ContSelect_GetPopupPort() { return s.popupPort; }

void ContSelect_FillBottomSB(Panel *panel)
{
    SettingButton *bottom = dynamic_cast<SettingButton *>(Find(panel, "BottomSB"));
    if (!bottom) return;
    bottom->itemCount = 0;
    for (const char *key : {"CS_A", "CS_B", "CS_C", "CS_D"}) bottom->AddItemByKey(key);
    ColourSetting(bottom);
}

void ContSelect_PlaceBlackPanels(Screen *screen)
{
    if (!screen) return;
    // The black pictures take their offset from where this picture is now. Call this while
    // Controller1 is in the middle, since PlacePanel shifts the same picture by 45 units.
    Gadget *picture = Find(screen->FindPanel("Controller1"), "ContImage");
    for (int place = 0; place < CONTPLACE_COUNT; place++) {
        char name[24];
        std::snprintf(name, sizeof name, "BlkController%d", place + 1);
        Panel *black = screen->FindPanel(name);
        if (!black) continue;
        black->SetPosition(PlaceX(place), PlaceY(place));
        Gadget *image = Find(black, "ContImageBlack");
        if (image && picture) {
            const float dx = IsHome(place) ? -CONTSELECT_PICTURE_SHIFT : CONTSELECT_PICTURE_SHIFT;
            image->SetPosition(picture->x + dx, picture->y);
        }
    }
}

Panel *ContSelect_GetControllerPanel(int number)
{
    if (!s.screen || number < 0) return nullptr;
    char name[24];
    // Numbers from 4 up start again at the first panel: 4 gives Controller1 and 7 gives
    // Controller4.
    std::snprintf(name, sizeof name, "Controller%d", number < CONTSELECT_PORTS ? number + 1 : number - 3);
    return s.screen->FindPanel(name);
}

int ContSelect_GetPanelPort(int number)
{
    if (number < 0 || number >= CONTSELECT_PORTS || !s.controllers[number]) return CONTSELECT_NO_PORT;
    for (int port = 0; port < CONTSELECT_PORTS; port++)
        if (s.ports[port].panel == s.controllers[number]) return port;
    return CONTSELECT_NO_PORT;
}

void ContSelect_SetPortActivePanel(int port, Panel *panel)
{
    if (!s.screen || !ValidPort(port)) return;
    // The open popup ("Popup_OK" or "Popup_YN") keeps its port's input.
    if (port == s.popupPort) return;
    // Sets the panel only when it differs from the recorded one, because ContSelect_RefreshPorts
    // calls this for connected ports on each tick.
    if (panel && s.screen->GetPortPanelRecord(port) != panel) s.screen->SetPortPanel(panel, port);
}

void ContSelect_SetGadgetDisabled(Gadget *gadget, int disabled)
{
    if (gadget) gadget->SetState(disabled == 1 ? GADGET_STATE_DISABLED : GADGET_STATE_NORMAL);
}
