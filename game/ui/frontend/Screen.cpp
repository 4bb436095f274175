/*
 * Runs the front end's screens: builds them from the scripts of "frontend\screens.big", moves them
 * and their panels through opening and closing, routes controller and pointer input, and draws the
 * visible ones. Screen_LoadAll fills one table, where each screen owns a block of panel records
 * with spares at its end for popups. Input is offered to a popup's result map or to the screen's
 * filter, then to the panel the port points at. Update advances the transitions and takes out
 * popups that have finished closing. Panel templates must be loaded first, because panels bind to
 * them by name.
 */
#include "game/ui/frontend/Screen.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/system/Heap.h"
#include "game/common/FeString.h"
#include "game/presentation/Audio.h"
#include "game/screens/ScreenBinders.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/ScreenDispatch.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/menu/MenuInput.h"
#include "Core/text/Language.h"
#include "Core/system/Runtime.h"

#include <cstdio>
#include <cstring>

namespace {
// One block owned here. Pointers to screens hold until Screen_FreeAll, which both Screen_AllocAll
// and Screen_LoadAll run first.
Screen *s_screens;
int32_t s_screenCount;
// The port of the last left or right move, -1 before any and after a reset; up and down moves do
// not touch it.
int32_t s_lastSidewaysPort = -1;

} // namespace

// ---- the transition machine shared by templates, panels and screens

void PanelItem::Reset()
{
    // Drops the handlers and returns the transition to closed. Names, ids, tooltip lines and
    // result maps are not touched, which is why PanelTemplate_AllocAll sets the last two itself.
    tickHandler = nullptr;
    enterHandler = exitDoneHandler = coverDoneHandler = resumeHandler = nullptr;
    inputFilter = nullptr;
    exiting = 0;
    state = PANELITEM_CLOSED;
    progress = speed = delay = timer = 0.0f;
}

void PanelItem::CopyHandlers(const PanelItem *from)
{
    if (!from) return;
    tickHandler = from->tickHandler;
    enterHandler = from->enterHandler;
    exitDoneHandler = from->exitDoneHandler;
    inputFilter = from->inputFilter;
    // An item that comes back from under another one therefore runs the same handler as when it is
    // entered.
    resumeHandler = from->enterHandler;
}

void PanelItem::ItemEnter()
{
    // Clearing exiting makes a later plain Close count as being covered rather than left. The
    // handler runs before Open, so what it sets up is in place when the opening starts.
    exiting = 0;
    if (enterHandler) enterHandler(this);
    Open();
}

void PanelItem::ItemResume()
{
    exiting = 0;
    if (resumeHandler) resumeHandler(this);
    Open();
}

void PanelItem::ItemExit()
{
    exiting = 1;
    Close();
}

bool PanelItem::ItemUpdate(float dt)
{
    // Plain states move at one fixed rate, while timed ones wait out their delay and then use
    // their own speed. The return value is false only for a closed item, which Screen::Update
    // takes as gone.
    const float d = PANELITEM_PLAIN_RATE * dt;
    switch (state) {
    case PANELITEM_OPENING:
        progress += d;
        if (progress >= 1.0f) progress = 1.0f, state = PANELITEM_OPEN;
        break;
    case PANELITEM_CLOSING:
        progress -= d;
        if (progress <= 0.0f) progress = 0.0f, state = PANELITEM_CLOSED;
        break;
    case PANELITEM_TIMED_OPENING:
        if (progress >= 1.0f) {
            state = PANELITEM_TIMED_OPENED, timer = 0.0f, progress = 1.0f;
        } else if (timer < delay) {
            timer += dt;
        } else {
            // With speed 8 and dt 1/32 each call adds 0.25. After four calls progress is exactly 1
            // but the state is unchanged, and the fifth call marks the item opened through the
            // first branch. An overshoot is clamped and finishes in the same call.
            progress += dt * speed;
            if (progress > 1.0f) progress = 1.0f, state = PANELITEM_TIMED_OPENED;
        }
        break;
    case PANELITEM_TIMED_CLOSING:
        if (progress <= 0.0f) {
            progress = 0.0f, state = PANELITEM_CLOSED;
        } else if (timer < delay) {
            timer += dt;
        } else {
            // The mirror of the timed opening: landing exactly on 0 leaves the closed state to the
            // next call, while a negative value is clamped and closes at once.
            progress -= dt * speed;
            if (progress < 0.0f) timer = 0.0f, progress = 0.0f, state = PANELITEM_CLOSED;
        }
        break;
    default: break;
    }
    return state != PANELITEM_CLOSED;
}

void PanelItem::Enter()
{
    // These methods pick the class by the isScreen and isPanel flags and cast, so code holding a
    // PanelItem pointer can drive either kind. The flags must be set correctly before any such
    // call; an item with neither uses the plain Item version.
    if (isScreen) static_cast<Screen *>(this)->Enter();
    else if (isPanel) static_cast<Panel *>(this)->Enter();
    else ItemEnter();
}

void PanelItem::OnExitDone()
{
    if (isScreen) static_cast<Screen *>(this)->OnExitDone();
    else if (exitDoneHandler) exitDoneHandler(this);
}

void PanelItem::OnCoverDone()
{
    if (isScreen) static_cast<Screen *>(this)->OnCoverDone();
    else if (coverDoneHandler) coverDoneHandler(this);
}

void PanelItem::Resume()
{
    if (isScreen) static_cast<Screen *>(this)->Resume();
    else ItemResume();
}

void PanelItem::Exit()
{
    if (isScreen) static_cast<Screen *>(this)->Exit();
    else ItemExit();
}

void PanelItem::Tick(int kind, float value)
{
    if (isScreen) static_cast<Screen *>(this)->Tick(kind, value);
    else if (isPanel) static_cast<Panel *>(this)->Tick(kind, value);
    else if (tickHandler) tickHandler(this, kind, value);
}

void PanelItem::Input(int port, int code)
{
    // Only a screen takes input; on a panel or template the call does nothing.
    if (isScreen) static_cast<Screen *>(this)->Input(port, code);
}

bool PanelItem::Update(float dt)
{
    if (isScreen) return static_cast<Screen *>(this)->Update(dt);
    if (isPanel) return static_cast<Panel *>(this)->Update(dt);
    return ItemUpdate(dt);
}

void PanelItem::Open()
{
    if (isScreen) static_cast<Screen *>(this)->Open();
    else if (isPanel) static_cast<Panel *>(this)->Open();
    else ItemOpen();
}

void PanelItem::Close()
{
    if (isScreen) static_cast<Screen *>(this)->Close();
    else ItemClose();
}

void PanelItem::OpenTimed(float rate, float wait)
{
    // progress is kept, so an item caught halfway through closing opens from where it stands. If
    // progress is already 1, the next update marks it opened without waiting for the delay.
    state = PANELITEM_TIMED_OPENING;
    speed = rate, delay = wait, timer = 0.0f;
}

void PanelItem::CloseTimed(float rate, float wait)
{
    state = PANELITEM_TIMED_CLOSING;
    speed = rate, delay = wait, timer = 0.0f;
}

bool PanelItem::IsTransitioning() const
{
    if (isScreen) return static_cast<const Screen *>(this)->IsTransitioning();
    return state == PANELITEM_OPENING || state == PANELITEM_CLOSING || state == PANELITEM_TIMED_OPENING ||
           state == PANELITEM_TIMED_CLOSING;
}

// ---- the screen's own operations

void Screen::Enter()
{
    // The panels enter first. ItemEnter then runs the screen's own handler and comes back through
    // PanelItem::Open to Screen::Open, which opens the panels that are not stacked popups.
    Tooltip_Refresh(HasPopup() ? 1 : 0);
    for (int i = 0; i < panelRecordCount; i++) panels[i]->Enter();
    ItemEnter();
    if (backgroundName && backgroundName[0]) Background_Show(this);
}

void Screen::OnExitDone()
{
    // Called from Update once an exiting screen and its panels have closed. The panels' handlers
    // run before the screen's.
    Background_ReleaseForScreen(this);
    for (int i = 0; i < panelRecordCount; i++) panels[i]->OnExitDone();
    if (exitDoneHandler) exitDoneHandler(this);
}

void Screen::OnCoverDone()
{
    // The counterpart for a screen that closed without exiting set: it was covered, and Resume can
    // bring it back.
    Background_ReleaseForScreen(this);
    for (int i = 0; i < panelRecordCount; i++) panels[i]->OnCoverDone();
    if (coverDoneHandler) coverDoneHandler(this);
}

void Screen::Resume()
{
    Tooltip_Refresh(HasPopup() ? 1 : 0);
    // Panels resume through ItemResume, not Panel::Enter, so the focus is not handed back to the
    // default gadget.
    for (int i = 0; i < panelRecordCount; i++) panels[i]->Resume();
    ItemResume();
    if (backgroundName && backgroundName[0]) Background_Show(this);
}

void Screen::Exit()
{
    // Panels that are opening or open get their own exiting flag here; Close below then reaches
    // each panel, whatever its state. The screen's flag must be set before the fade ends, because
    // Update chooses the exit or the cover handler by it.
    for (int i = 0; i < panelRecordCount; i++)
        if (panels[i]->state == PANELITEM_OPENING || panels[i]->state == PANELITEM_OPEN) panels[i]->Exit();
    exiting = 1;
    Close();
}

void Screen::Tick(int kind, float value)
{
    // A select press stays readable until the next tick. Each panel is told whether a port points
    // at it, not the kind passed to the screen, and the panels tick before the screen's handler.
    selectPressed = 0;
    for (int i = 0; i < panelRecordCount; i++) panels[i]->Tick(IsPortPanel(panels[i]) ? 1 : 0, value);
    if (tickHandler) tickHandler(this, kind, value);
}

bool Screen::Update(float dt)
{
    // The screen counts as visible while its own transition or that of any panel is not closed.
    const uint8_t wasVisible = visible;
    visible = ItemUpdate(dt) ? 1 : 0;
    for (int i = 0; i < panelRecordCount; i++) {
        Panel *panel = panels[i];
        const int32_t before = panel->state;
        if (panel->Update(dt)) {
            visible = 1;
            continue;
        }
        // Only a panel that reached closed during this very update goes on; one that was closed
        // already must not be taken out or reported a second time.
        const bool wasClosing = before == PANELITEM_CLOSING || before == PANELITEM_TIMED_CLOSING;
        if (!wasClosing) continue;
        if (panel->stackedPopup) {
            // Closing removes the panel from the list and moves the next one into this slot, so
            // the index steps back. Without that, the next panel would miss its update.
            ClosePopup(panel);
            i--;
        } else if (panel->inlinePopup) {
            RemoveInlinePopup(panel);
            i--;
        }
    }
    // Only the change from visible to hidden fires a handler, so it runs once per closing and not
    // each frame while hidden.
    if (wasVisible && !visible) {
        if (exiting) OnExitDone();
        else OnCoverDone();
    }
    return visible != 0;
}

void Screen::Open()
{
    // A stacked popup keeps its own transition, so reopening the screen does not revive one that
    // is fading out.
    visible = 1;
    for (int i = 0; i < panelRecordCount; i++)
        if (!panels[i]->stackedPopup) panels[i]->Open();
    ItemOpen();
}

void Screen::Close()
{
    for (int i = 0; i < panelRecordCount; i++) panels[i]->Close();
    ItemClose();
}

bool Screen::IsTransitioning() const
{
    // Only the panels are asked; the screen's own transition does not count.
    for (int i = 0; i < panelRecordCount; i++)
        if (panels[i]->IsTransitioning()) return true;
    return false;
}

void Screen::OpenTimedAll()
{
    // At speed 8 without delay, progress runs from 0 to 1 once dt adds up to 0.125. Each panel
    // slides from its own side.
    for (int i = 0; i < panelRecordCount; i++)
        if (!panels[i]->stackedPopup) panels[i]->OpenTimedFrom(panels[i]->slideDirection, 8.0f, 0.0f);
    OpenTimed(8.0f, 0.0f);
}

void Screen::CloseTimedAll()
{
    for (int i = 0; i < panelRecordCount; i++) panels[i]->CloseTimedTo(panels[i]->slideDirection, 8.0f, 0.0f);
    CloseTimed(8.0f, 0.0f);
}

namespace {
// The newest stacked popup has been answered and is fading out: until it is
// gone the screen takes no input (a second answer would pop the screen).
bool PopupFadingOut(const Screen *screen)
{
    // Closed counts as well, since a popup stays in the list until an Update takes it out. A popup
    // that has not been opened yet blocks input in the same way.
    if (screen->popupCount <= 0) return false;
    const int32_t state = screen->popups[screen->popupCount - 1]->state;
    return state == PANELITEM_CLOSING || state == PANELITEM_TIMED_CLOSING || state == PANELITEM_CLOSED;
}
} // namespace

void Screen::Input(int port, int code)
{
    // The order matters: a popup's result map has the first claim on a code, and while a popup is
    // up the screen's filter is not asked. What neither of them consumes goes on to the moves,
    // select or back.
    if (PopupFadingOut(this)) return;
    if (HasPopup()) {
        if (ApplyPopupResultMap(port, code)) return;
    } else if (inputFilter) {
        // A gadget that takes the code itself (an edit box while editing)
        // gets it even when the filter would swallow it.
        Panel *panel = GetPortPanelRecord(0);
        Gadget *focused = panel ? panel->GetFocused() : nullptr;
        if (!(focused && focused->ClaimsInput(code)) && !inputFilter(this, port, code)) return;
    }
    switch (code) {
    case SCREENINPUT_LEFT: MoveLeft(port); break;
    case SCREENINPUT_RIGHT: MoveRight(port); break;
    case SCREENINPUT_UP: MoveUp(port); break;
    case SCREENINPUT_DOWN: MoveDown(port); break;
    case SCREENINPUT_SELECT: Select(port); break;
    case SCREENINPUT_BACK: Back(port); break;
    case SCREENINPUT_DELETE: GadgetAction(); break;
    default: break;
    }
    if (!keepTooltip) Tooltip_Refresh(HasPopup() ? 1 : 0);
}

namespace {
// Focus moves within the panel, else on along the panels' links; a ring of
// panels that all refuse the port ends after each was tried once.
void MovePanel(Screen *screen, int port, int direction, int sound)
{
    // A result of 0 from FocusMove means the input was used inside the panel, so the links are
    // followed only when it was not. If A's link to the right is B and B refuses the focus (1),
    // B's own right link is tried next; a bad port (2) ends the search at once.
    Panel *p = screen->GetPortPanelRecord(port);
    if (!p || p->FocusMove(direction) == 0 || screen->noPanelMoves) return;
    Panel *q = screen->FindPanelById(p->links[direction]);
    for (int tries = 0; q && tries < screen->panelRecordCount; tries++) {
        int r = screen->SetPortPanel(q, port);
        if (r == 0) {
            Audio_PlaySound(sound);
            return;
        }
        if (r != 1) return;
        q = screen->FindPanelById(q->links[direction]);
    }
}
} // namespace

void Screen::MoveUp(int port) { MovePanel(this, port, PANELDIR_UP, 0); }
void Screen::MoveDown(int port) { MovePanel(this, port, PANELDIR_DOWN, 0); }

void Screen::MoveLeft(int port)
{
    // Recorded before the move, so code that the move calls can already ask which port pressed.
    s_lastSidewaysPort = port;
    MovePanel(this, port, PANELDIR_LEFT, 1);
}

void Screen::MoveRight(int port)
{
    s_lastSidewaysPort = port;
    MovePanel(this, port, PANELDIR_RIGHT, 1);
}

void Screen::GadgetAction()
{
    // Input passes no port here, so the action goes to port 0's panel whichever port pressed.
    Panel *panel = GetPortPanelRecord(0);
    if (SelectableButton *g = panel ? panel->GetFocusedSelectable() : nullptr) g->OnDelete();
}

int Screen::AddPanel(Panel *panel)
{
    // Returns 1 for null or a full list and 0 when added. The pointer is stored as it is, so the
    // panel must outlive its place in the list.
    if (!panel || panelRecordCount >= SCREEN_MAX_PANELS) return 1;
    panels[panelRecordCount++] = panel;
    return 0;
}

Panel *Screen::FindPanel(const char *panelName) { return panelName ? FindPanelById(FeString_Hash(panelName)) : nullptr; }

Panel *Screen::FindPanelById(int32_t panelId)
{
    // 0 and -1 mean no panel. A direction without a neighbour holds link 0, so MovePanel can pass
    // links straight in.
    if (panelId == 0 || panelId == -1) return nullptr;
    for (int i = 0; i < panelRecordCount; i++)
        if (panels[i]->id == panelId) return panels[i];
    return nullptr;
}

Gadget *Screen::FindPanelGadget(const char *panelName, const char *gadgetName)
{
    if (!panelName) return nullptr;
    // The first panel with this name decides: if it lacks the gadget, the result is null and no
    // further panel is searched.
    for (int i = 0; i < panelRecordCount; i++)
        if (std::strcmp(panels[i]->name, panelName) == 0) return panels[i]->FindGadget(gadgetName);
    return nullptr;
}

Gadget *Screen::FindGadget(const char *gadgetName)
{
    return gadgetName ? FindGadgetById((uint32_t)FeString_Hash(gadgetName)) : nullptr;
}

Gadget *Screen::GetFocusedGadget()
{
    // With a stacked popup up this reports the popup's gadget. The isPanel test is needed because
    // GetPortPanel may return the screen itself.
    PanelItem *item = GetPortPanel(0);
    return item && item->isPanel ? static_cast<Panel *>(item)->GetFocused() : nullptr;
}

bool Screen::IsPortPanel(const Panel *panel) const
{
    for (const Panel *p : portPanels)
        if (p && p == panel) return true;
    return false;
}

void Screen::ClearPortPanel(int port)
{
    // -1 clears the four ports together; a port outside 0 to 3 is refused by SetPortPanel and
    // changes nothing.
    if (port == -1) {
        for (Panel *&p : portPanels) p = nullptr;
        return;
    }
    SetPortPanel(nullptr, port);
}

void Screen::SetColour(int r, int g, int b, int a)
{
    // Packs as alpha, red, green, blue from the top byte down: (255, 128, 0, 255) becomes
    // 0xFFFF8000. Each value is cut to its low byte, so 256 turns into 0 instead of being clamped.
    colour = ((uint32_t)(a & 0xFF) << 24) | ((uint32_t)(r & 0xFF) << 16) | ((uint32_t)(g & 0xFF) << 8) | (uint32_t)(b & 0xFF);
}

Panel *Screen::GetLoaderPanel()
{
    // Before the first entry (cursor -1) this is the first panel. Past the last one it is null,
    // which makes PanelLeaf ignore the keys of surplus entries.
    if (loaderCursor < 0) return panelRecordCount > 0 ? panels[0] : nullptr;
    return loaderCursor < panelRecordCount ? panels[loaderCursor] : nullptr;
}

int Screen::SetPortPanel(Panel *panel, int port)
{
    // Returns 0 when the panel is set or was there already, 1 when it cannot take the focus, and 2
    // for a port outside 0 to 3. Null clears just the one port, whatever the controller mode.
    if (port < 0 || port > 3) return 2;
    if (!panel) {
        portPanels[port] = nullptr;
        return 0;
    }
    if (panel->unfocusable) return 1;
    // inUseControllers matters only while at least one port is in use. With it the panel goes to
    // the ports in use; otherwise useAllControllers sends it to all four. In both modes the port
    // argument has no say beyond the range check above.
    bool anyInUse = false;
    for (int i = 0; i < 4; i++) anyInUse = anyInUse || PadMap_IsPortInUse(i);
    const bool onlyInUse = inUseControllers && anyInUse;
    if (useAllControllers || onlyInUse) {
        // A progress popup may show before its gadgets can take the focus.
        const bool exempt = (panel->FindGadget("ProgressBar") && !panel->closed) || std::strcmp(panel->name, "Popup_LS") == 0;
        // The caller gets the outcome of the last port tried; ports that are not in use are
        // skipped and do not change it.
        int result = 0;
        for (int i = 0; i < 4; i++) {
            if (onlyInUse && !PadMap_IsPortInUse(i)) continue;
            if (portPanels[i] == panel) {
                result = 0;
                continue;
            }
            if (!exempt && (panel->closed || panel->HasNoSelectableGadget())) {
                result = 1;
                continue;
            }
            if (panel->EnsureFocus() != 0) {
                result = 1;
                continue;
            }
            portPanels[i] = panel;
            Tooltip_Refresh(HasPopup() ? 1 : 0);
            result = 0;
        }
        return result;
    }
    if (portPanels[port] == panel) return 0;
    // EnsureFocus comes last because it may move the panel's focus, which should not happen to a
    // panel that is refused for being closed or having nothing to select.
    if (panel->closed || panel->HasNoSelectableGadget() || panel->EnsureFocus() != 0) return 1;
    portPanels[port] = panel;
    Tooltip_Refresh(HasPopup() ? 1 : 0);
    return 0;
}

Panel *Screen::GetPortPanelRecord(int port)
{
    // The port's own panel and nothing else: unlike GetPortPanel, it does not put a popup in front
    // or fall back to the screen.
    if (port < 0 || port > 3) return nullptr;
    return portPanels[port];
}

namespace {
bool GadgetContains(const Panel *panel, const Gadget *g, float x, float y)
{
    // The panel's origin and the gadget's anchoring give the top left corner. The right and bottom
    // edges are excluded, so two touching gadgets never share a point: left 50 with width 100
    // holds x from 50 up to, but not including, 150.
    float ox = 0.0f, oy = 0.0f, l = 0.0f, t = 0.0f;
    panel->GetOrigin(&ox, &oy);
    g->GetAnchoredPosition(ox, oy, &l, &t);
    return x >= l && x < l + g->width && y >= t && y < t + g->height;
}

bool ArrowHolds(Gadget *gadget, bool left, float x, float y)
{
    float ax = 0, ay = 0, aw = 0, ah = 0;
    int has = left ? gadget->GetLeftArrowRect(&ax, &ay, &aw, &ah) : gadget->GetRightArrowRect(&ax, &ay, &aw, &ah);
    return has && x >= ax && x < ax + aw && y >= ay && y < ay + ah;
}

// The gadget of the panel under the point: a plain hit first, then a left
// arrow, then a right arrow (*arrow -1, 0 or 1).
Gadget *PanelHit(Panel *panel, float x, float y, int *arrow)
{
    for (int g = 0; g < panel->gadgetCount; g++) {
        Gadget *gadget = panel->gadgets[g];
        if (Gadget_AsSelectable(gadget) && !gadget->IsHidden() && !gadget->IsDisabled() && GadgetContains(panel, gadget, x, y)) {
            *arrow = 0;
            return gadget;
        }
    }
    // Reached only when no usable gadget lies under the point, so an arrow inside a gadget's own
    // rectangle counts as a plain hit on that gadget.
    for (int side = 0; side < 2; side++) {
        for (int g = 0; g < panel->gadgetCount; g++) {
            if (!ArrowHolds(panel->gadgets[g], side == 0, x, y)) continue;
            *arrow = side == 0 ? -1 : 1;
            return panel->gadgets[g];
        }
    }
    return nullptr;
}
} // namespace

Gadget *Screen::FindGadgetById(uint32_t gadgetId)
{
    for (int i = 0; i < panelRecordCount; i++)
        if (Gadget *g = panels[i] ? panels[i]->FindGadgetById((int32_t)gadgetId) : nullptr) return g;
    return nullptr;
}

Gadget *Screen::MouseHitTest(float x, float y, int *leftArrow, int *rightArrow)
{
    if (leftArrow) *leftArrow = 0;
    if (rightArrow) *rightArrow = 0;
    if (PopupFadingOut(this)) return nullptr;
    // The pointer reports screen pixels; the panels are laid out in 640 x 512.
    float sx, sy;
    Blitter2D_GetScale(&sx, &sy);
    // With a scale of 2 by 2, pixel (640, 512) becomes layout point (320, 256). A scale that is
    // not positive leaves the coordinate alone instead of dividing by it.
    if (sx > 0.0f) x /= sx;
    if (sy > 0.0f) y /= sy;
    // Popups are appended to the list, so walking it backwards asks the newest panel first. A miss
    // lets the point fall through to older panels, except when the stacked popup held by port 0 is
    // the one missed.
    for (int i = panelRecordCount - 1; i >= 0; i--) {
        Panel *panel = panels[i];
        if (!panel->hitTestable || panel->unfocusable || !panel->ContentContains(x, y)) {
            // A popup holds the pointer: nothing beneath it is hit.
            if (panel->stackedPopup && portPanels[0] == panel) return nullptr;
            continue;
        }
        int arrow = 0;
        Gadget *gadget = PanelHit(panel, x, y, &arrow);
        if (!gadget) {
            if (panel->stackedPopup && portPanels[0] == panel) return nullptr;
            continue;
        }
        // A refusal ends the test before any focus changes. The sound plays only when the gadget
        // was not focused yet, so a pointer resting on it stays silent.
        if (SetPortPanel(panel, 0) != 0) return nullptr;
        if (panel->GetFocused() != gadget) Audio_PlaySound(0);
        panel->SetFocus(gadget);
        if (leftArrow) *leftArrow = arrow < 0;
        if (rightArrow) *rightArrow = arrow > 0;
        return gadget;
    }
    return nullptr;
}

int Screen::MouseSelect(float x, float y)
{
    int left = 0, right = 0;
    // The hit test has already given port 0 and the focus to the gadget found, so Select(0) below
    // presses the one under the pointer. Returns 0 when nothing was hit.
    Gadget *gadget = MouseHitTest(x, y, &left, &right);
    if (!gadget) return 0;
    SelectableButton *button = Gadget_AsSelectable(gadget);
    if (left || right) {
        // The left and right link operations step a setting's value.
        if (button && left) button->GetLeftId();
        if (button && right) button->GetRightId();
        return 1;
    }
    Select(0);
    return 1;
}

int Screen_GetLastSidewaysPort() { return s_lastSidewaysPort; }
void Screen_ResetLastSidewaysPort() { s_lastSidewaysPort = -1; }

bool Screen::ApplyPopupResultMap(int, int code)
{
    // Keeps the code inside resultMap, which it indexes below.
    if (code < 0 || code >= SCREEN_INPUT_CODES) return false;
    // Asks the newest popup first and passes over those that are closing. An entry of -1 means
    // this popup has no answer for the code, so an older one may give it; if none does, the input
    // goes on to the normal handling.
    for (int i = popupCount - 1; i >= 0; i--) {
        PanelItem *popup = popups[i];
        if (popup->state != PANELITEM_OPENING && popup->state != PANELITEM_OPEN) continue;
        if (popup->resultMap[code] == -1) continue;
        // Stored before the pop, because ClosePopup reads the result only after the popup has
        // finished closing.
        popup->result = popup->resultMap[code];
        ScreenStack_Pop(1);
        return true;
    }
    return false;
}

void Screen::Select(int port)
{
    // Set even when the port has no panel; Tick clears it.
    selectPressed = 1;
    if (Panel *panel = GetPortPanelRecord(port)) panel->Select();
}

void Screen::Back(int port)
{
    // An edit box cancelling its edit uses the back input itself.
    Panel *own = GetPortPanelRecord(0);
    // The gadget asked is port 0's, whichever port pressed back. If its OnBack reports the input
    // as used, nothing leaves the stack.
    SelectableButton *g = own ? own->GetFocusedSelectable() : nullptr;
    if (g && g->OnBack()) return;
    PanelItem *panel = GetPortPanel(port);
    if (!panel) return;
    // Popups of kind 32 wait for an answer: back cannot leave them.
    if (panel->stackedPopup && panel->resultKind == 32) return;
    ScreenStack_Pop(1);
}

PanelItem *Screen::GetPortPanel(int port)
{
    // Decides who answers for a port: the newest stacked popup if there is one, else the port's
    // own panel, else the screen itself. A bad port, or a screen without panels, gives null.
    if (port < 0 || port > 3) return nullptr;
    if (popupCount > 0) return popups[popupCount - 1];
    if (portPanels[port]) return portPanels[port];
    return panelCount > 0 ? this : nullptr;
}

namespace {

// The popup's text and pointer target (shared by both kinds of popup).
void SetPopupTextAndFocus(Panel *popup, const char *layout, const char *text, const char *focusGadget, int literal,
                          bool fixedFocus)
{
    // Without text the box keeps what it holds. The cast gives null when "Text" is missing or is
    // another kind of gadget, and the step is skipped.
    if (text && text[0]) {
        if (TextBox *box = dynamic_cast<TextBox *>(popup->FindGadget("Text"))) {
            if (literal) box->SetText(text);
            else box->SetTextByKey(text);
        }
    }
    Gadget *target = nullptr;
    const bool okLayout = !std::strcmp(layout, "Popup_LOK") || !std::strcmp(layout, "Popup_OK") ||
                          !std::strcmp(layout, "Popup_OKsm");
    // For a stacked popup with an OK layout the pointer goes to the gadget named "No". Its focus
    // and default stay as they are, and focusGadget is ignored.
    if (okLayout && fixedFocus) {
        target = popup->FindGadget("No");
    } else if (focusGadget && focusGadget[0]) {
        if (Gadget *g = popup->FindGadget(focusGadget)) {
            // The default changes together with the focus, because Panel::Enter gives the focus to
            // the default gadget and would otherwise undo the choice.
            popup->defaultGadgetId = FeString_Hash(focusGadget);
            popup->SetFocus(g);
            popup->SetHighlightSprite("Highlighter");
            target = g;
        }
    }
    if (!target) return;
    float ox = 0.0f, oy = 0.0f, left = 0.0f, top = 0.0f, sx = 1.0f, sy = 1.0f;
    popup->GetOrigin(&ox, &oy);
    target->GetAnchoredPosition(ox, oy, &left, &top);
    // The pointer is moved in screen pixels, the reverse of the division in MouseHitTest: left
    // 300, width 40 and scale 2 put it at x = (300 + 20) * 2 = 640.
    Blitter2D_GetScale(&sx, &sy);
    MenuInput_WarpCursor((int32_t)((left + target->width * 0.5f) * sx), (int32_t)((top + target->height * 0.5f) * sy));
}

int HighestLayer(const Screen *screen)
{
    int top = 0;
    for (int i = 0; i < screen->panelRecordCount; i++)
        if (screen->panels[i]->layer > top) top = screen->panels[i]->layer;
    return top;
}

// A free instance of the layout, copied into the next spare record; the
// instance is the screen's until the popup closes.
Panel *TakePopupRecord(Screen *screen, const char *layout)
{
    // An instance with a null owner is free. There are two per layout, so a third popup of the
    // same layout is refused while both are lent out. The owner is set only once a record was
    // found, so a full screen does not keep the instance.
    Panel *instance = Popup_FindInstance(layout, nullptr);
    if (!instance) return nullptr;
    Panel *record = screen->AddPopupPanel(instance);
    if (record) instance->owner = screen;
    return record;
}

void FreeInstance(Screen *screen, Panel *popup)
{
    // The copied record carries the layout's name, and the owner tells an instance lent to this
    // screen from one lent to another.
    if (Panel *instance = Popup_FindInstance(popup->name, screen)) instance->owner = nullptr;
}

} // namespace

Panel *Screen::OpenPopup(float px, float py, const char *layout, int kind, const char *text, const char *,
                         const char *focusGadget, int port, int textIsLiteral, PanelItemTickHandler inputHandler,
                         int progressTotal)
{
    // Returns null when there is no layout name, no free instance or no spare record, and the
    // screen's lists are then unchanged. The popup is placed and stacked here but not opened,
    // unlike in OpenInlinePopup.
    if (!layout) return nullptr;
    Panel *popup = TakePopupRecord(this, layout);
    if (!popup) return nullptr;
    // The index stays in range because AddPopupPanel refuses once SCREEN_MAX_POPUPS popups are
    // stacked.
    popups[popupCount++] = popup;
    Audio_PlaySound(2);
    popup->resultKind = kind;
    popup->stackedPopup = 1;
    popup->justifyH = PANEL_JUSTIFY_CENTRE, popup->justifyV = PANEL_JUSTIFY_CENTRE;
    popup->x = px, popup->y = py;
    // Home must match the position, because Panel::Open takes the panel back home.
    popup->homeX = px, popup->homeY = py;
    // Not answered yet; a result map, a cancel or a lost device overwrites it.
    popup->result = -1;
    if (inputHandler) popup->tickHandler = inputHandler;
    // A progress bar takes over the tick, so an inputHandler passed along with such a layout is
    // replaced.
    if (ProgressBar *bar = dynamic_cast<ProgressBar *>(popup->FindGadget("ProgressBar"))) {
        bar->SetMaximum((float)progressTotal);
        popup->tickHandler = [](PanelItem *item, int active, float) { ProgressBar_UpdatePopup(static_cast<Panel *>(item), active); };
    }
    // The port panels as they were before the first popup.
    Panel *firstSet = nullptr;
    // The ports are saved only when no popup holds them yet. If popup P opens over panel A and
    // popup Q over P, the saved panel is still A, so closing both ends back at A.
    for (int p = 3; p >= 0 && !firstSet; p--) firstSet = portPanels[p];
    if (firstSet && !firstSet->stackedPopup && !firstSet->inlinePopup)
        for (int p = 0; p < 4; p++) savedPortPanels[p] = portPanels[p];
    else if (!firstSet)
        for (Panel *&p : savedPortPanels) p = nullptr;
    // -1 leaves the other ports as they are before the popup is offered to port 0; any other value
    // clears the four ports first, and one outside 0 to 3 gives the popup to none.
    if (port == -1) {
        SetPortPanel(popup, 0);
    } else {
        for (Panel *&p : portPanels) p = nullptr;
        if (port >= 0 && port <= 3) SetPortPanel(popup, port);
    }
    // The popup goes one layer above the highest in use, its own copied layer included: with a
    // highest of 1 it gets 2. The top is 6, so over a panel on layer 6 it shares that layer.
    popup->layer = HighestLayer(this) + 1 < PANEL_LAYERS ? HighestLayer(this) + 1 : PANEL_LAYERS - 1;
    SetPopupTextAndFocus(popup, layout, text, focusGadget, textIsLiteral, true);
    return popup;
}

Panel *Screen::AddPopupPanel(const Panel *instance)
{
    // Spare records lie from panelCount to recordCount, behind the screen's own panels. A spare is
    // free when the panel list does not point at it, so taking a popup off the list is enough to
    // release its record.
    if (!instance || popupCount >= SCREEN_MAX_POPUPS || panelRecordCount >= SCREEN_MAX_PANELS) return nullptr;
    Panel *record = nullptr;
    for (int r = panelCount; r < recordCount && !record; r++) {
        bool used = false;
        for (int i = 0; i < panelRecordCount; i++) used = used || panels[i] == &records[r];
        if (!used) record = &records[r];
    }
    if (!record) return nullptr;
    // A plain byte copy: the record gets its own position and state but shares the gadget pointers
    // with the instance. The gadgets still belong to the instance, and two records must not use
    // one instance at a time.
    std::memcpy(static_cast<void *>(record), static_cast<const void *>(instance), sizeof *record);
    record->owner = this;
    panels[panelRecordCount++] = record;
    return record;
}

PanelItem *Screen::OpenPopup(const char *layout, int kind, int port)
{
    return OpenPopup(320.0f, 256.0f, layout, kind, nullptr, nullptr, nullptr, port, 0, nullptr, 0);
}

void Screen::SetPopupText(Panel *popup, const char *text, const char *focusGadget, int textIsLiteral, int progressTotal)
{
    if (!popup) return;
    // Completes a popup pushed through the screen stack, as the short OpenPopup passes no text,
    // focus gadget or progress total.
    if (ProgressBar *bar = dynamic_cast<ProgressBar *>(popup->FindGadget("ProgressBar")))
        bar->SetMaximum((float)progressTotal);
    SetPopupTextAndFocus(popup, popup->name, text, focusGadget, textIsLiteral, true);
}

Panel *Screen::OpenInlinePopup(float px, float py, const char *layout, int kind, const char *text, const char *,
                               const char *focusGadget, int port, int textIsLiteral)
{
    if (!layout) return nullptr;
    // An inline popup joins the panel list but not the popup stack, so popupCount does not change
    // and result maps are not applied to it.
    Panel *popup = TakePopupRecord(this, layout);
    if (!popup) return nullptr;
    Audio_PlaySound(2);
    popup->resultKind = kind;
    popup->inlinePopup = 1;
    popup->justifyH = PANEL_JUSTIFY_CENTRE, popup->justifyV = PANEL_JUSTIFY_CENTRE;
    popup->x = px, popup->y = py;
    popup->homeX = px, popup->homeY = py;
    popup->result = -1;
    // The ports held before are not saved; the popup simply replaces the panel there if
    // SetPortPanel accepts it.
    SetPortPanel(popup, port == -1 ? 0 : port);
    popup->layer = HighestLayer(this) + 1 < PANEL_LAYERS ? HighestLayer(this) + 1 : PANEL_LAYERS - 1;
    SetPopupTextAndFocus(popup, layout, text, focusGadget, textIsLiteral, false);
    popup->Open();
    return popup;
}

void Screen::ClosePopup(PanelItem *item)
{
    // Works only for a popup still in the panel list, so a second call for the same one does
    // nothing.
    int at = -1;
    for (int i = 0; i < panelRecordCount; i++)
        if (panels[i] == item) at = i;
    if (at < 0 || !item->isPanel) return;
    Panel *popup = static_cast<Panel *>(item);
    // Closes the gap without reordering, because the list order decides which panel is drawn later
    // and which is hit first.
    for (int i = at; i + 1 < panelRecordCount; i++) panels[i] = panels[i + 1];
    panels[--panelRecordCount] = nullptr;
    for (int i = 0; i < popupCount; i++) {
        if (popups[i] != popup) continue;
        for (int j = i; j + 1 < popupCount; j++) popups[j] = popups[j + 1];
        popups[--popupCount] = nullptr;
        break;
    }
    FreeInstance(this, popup);
    for (Panel *&p : portPanels)
        if (p == popup) p = nullptr;
    // If a stacked popup is now last in the list it gets the focus through port 0. Otherwise the
    // ports return to the panels saved before the first popup, and a saved null clears its port.
    Panel *last = panelRecordCount > 0 ? panels[panelRecordCount - 1] : nullptr;
    if (last && last->stackedPopup) {
        SetPortPanel(last, 0);
    } else {
        for (int p = 0; p < 4; p++) SetPortPanel(savedPortPanels[p], p);
    }
    // Read out before the handler runs: the record is already free, so a handler that opens
    // another popup may have it overwritten.
    const int kind = popup->resultKind, answer = popup->result;
    popup->stackedPopup = 0;
    popup->owner = nullptr;
    if (popupClosedHandler) popupClosedHandler(this, kind, answer);
    // Covers a popup that was closed directly, as Popup_CloseCurrent does, while it was still on
    // top of the screen stack.
    if (ScreenStack_GetTop() == popup) ScreenStack_Pop(1);
}

void Screen::RemoveInlinePopup(Panel *popup)
{
    int at = -1;
    for (int i = 0; i < panelRecordCount; i++)
        if (panels[i] == popup && popup->inlinePopup) at = i;
    if (at < 0) {
        // A panel that is not an inline popup of this screen is reported with 9999999 as both kind
        // and answer, and nothing is removed.
        if (popupClosedHandler) popupClosedHandler(this, 9999999, 9999999);
        return;
    }
    FreeInstance(this, popup);
    // Ports that pointed at the popup are left empty; the saved ports are not used, since
    // OpenInlinePopup never fills them.
    for (Panel *&p : portPanels)
        if (p == popup) p = nullptr;
    for (int i = at; i + 1 < panelRecordCount; i++) panels[i] = panels[i + 1];
    panels[--panelRecordCount] = nullptr;
    const int kind = popup->resultKind, answer = popup->result;
    popup->inlinePopup = 0;
    popup->owner = nullptr;
    if (popupClosedHandler) popupClosedHandler(this, kind, answer);
}

int Screen_IsLaunchPending(Screen *screen) { return screen ? screen->launchPending : 0; }

void Screen_SetLaunchPending(Screen *screen, int pending)
{
    if (screen) screen->launchPending = pending ? 1 : 0;
}

namespace {

Screen *s_loading; // the screen being built

// Keys of one entry of a screen's "Panels" table.
void PanelLeaf(const char *key, int)
{
    Screen *screen = s_loading;
    Panel *panel = screen ? screen->GetLoaderPanel() : nullptr;
    // A cursor of -1 must be refused here, because GetLoaderPanel would answer with the first
    // panel and a stray key would change it.
    if (!panel || screen->loaderCursor < 0 || !key) return;
    if (!std::strcmp(key, "panel")) {
        char templateName[PANELTEMPLATE_NAME_LENGTH + 1] = {0};
        // The handlers come over only when a template was bound, so the templates must already be
        // loaded and have their own handlers.
        if (ScriptHost_CopyString(nullptr, 0, templateName, sizeof templateName) && panel->BindTemplate(templateName))
            panel->CopyHandlers(panel->panelTemplate);
    } else if (!std::strcmp(key, "pos")) {
        float v[2];
        int32_t n = 0;
        // A list that does not hold exactly two numbers is ignored. Home is set as well, or
        // opening the panel would move it away from this position.
        if (ScriptHost_GetNumbers(nullptr, 0, v, 2, &n) && n == 2) panel->SetPosition(v[0], v[1]), panel->SetHome(v[0], v[1]);
    } else if (!std::strcmp(key, "up") || !std::strcmp(key, "down") || !std::strcmp(key, "left") ||
               !std::strcmp(key, "right")) {
        char other[PANEL_NAME_LENGTH + 1] = {0};
        if (!ScriptHost_CopyString(nullptr, 0, other, sizeof other)) return;
        // The first letter is enough, since the key is already known to be one of the four words.
        const int direction = key[0] == 'u' ? PANELDIR_UP : key[0] == 'd' ? PANELDIR_DOWN : key[0] == 'l' ? PANELDIR_LEFT : PANELDIR_RIGHT;
        panel->SetLink(direction, other);
    } else if (!std::strcmp(key, "defaultbutton")) {
        char gadget[64] = {0};
        if (ScriptHost_CopyString(nullptr, 0, gadget, sizeof gadget)) panel->SetDefaultGadget(gadget);
    } else if (!std::strcmp(key, "layer")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v)) {
            const int32_t layer = Gadget_ToInt(v);
            // Clamped to 0 to 6, the layers Draw walks: 9 becomes 6 and -2 becomes 0.
            panel->layer = layer < 0 ? 0 : layer >= PANEL_LAYERS ? PANEL_LAYERS - 1 : layer;
        }
    } else if (!std::strcmp(key, "highlightspr")) {
        char sprite[40] = {0};
        if (ScriptHost_CopyString(nullptr, 0, sprite, sizeof sprite)) panel->SetHighlightSprite(sprite);
    } else if (!std::strcmp(key, "tooltips")) {
        panel->tooltipLine = Tooltip_ReadLine(1);
        panel->hasTooltipLine = panel->tooltipLine >= 0;
    } else if (!std::strcmp(key, "nologo")) {
        uint8_t on = 0;
        if (ScriptHost_GetBool(nullptr, 0, &on)) panel->noLogo = on;
    } else if (!std::strcmp(key, "justifypanel")) {
        const char *words[2] = {nullptr, nullptr};
        int32_t n = 0;
        // The first word sets the horizontal side and the second the vertical one. Unknown or
        // absent words leave the panel's value as it was.
        ScriptHost_GetStrings(nullptr, 0, words, 2, &n);
        if (n > 0 && words[0]) {
            if (!std::strcmp(words[0], "left")) panel->justifyH = PANEL_JUSTIFY_LEFT;
            else if (!std::strcmp(words[0], "center")) panel->justifyH = PANEL_JUSTIFY_CENTRE;
            else if (!std::strcmp(words[0], "right")) panel->justifyH = PANEL_JUSTIFY_RIGHT;
        }
        if (n > 1 && words[1]) {
            if (!std::strcmp(words[1], "top")) panel->justifyV = PANEL_JUSTIFY_TOP;
            else if (!std::strcmp(words[1], "center")) panel->justifyV = PANEL_JUSTIFY_CENTRE;
            else if (!std::strcmp(words[1], "bottom")) panel->justifyV = PANEL_JUSTIFY_BOTTOM;
        }
    } else if (!std::strcmp(key, "wh")) {
        float v[2];
        int32_t n = 0;
        if (ScriptHost_GetNumbers(nullptr, 0, v, 2, &n) && n == 2) panel->SetTemplateSize(v[0], v[1]);
    }
}

// An entry of "Panels" that is a table starts the next panel.
void PanelEnter(const char *key)
{
    Screen *screen = s_loading;
    // Tables nested deeper inside an entry do not start a panel; their depth is above 0.
    if (!screen || ScriptHost_GetWalkDepth() != 0) return;
    if (screen->loaderCursor + 1 >= screen->panelCount) {
        // With two panels, a third table finds the cursor at 1 and moves it to 2, where
        // GetLoaderPanel returns null.
        screen->loaderCursor = screen->panelCount; // past the last: the keys go nowhere
        return;
    }
    screen->loaderCursor++;
    Panel *panel = screen->panels[screen->loaderCursor];
    panel->SetName(key);
    panel->owner = screen;
}

void BuildScreen(Screen *screen, const char *name)
{
    // Expects the screen's script table on top of the script stack and leaves it there for the
    // caller to pop. PanelEnter and PanelLeaf have no screen argument and find the screen through
    // s_loading.
    s_loading = screen;
    screen->loaderCursor = -1;
    Screen_SetItemName(screen, name);
    screen->isScreen = 1;
    // Used when the script says nothing about controllers; both values may be replaced further
    // down.
    screen->useAllControllers = 1;
    screen->inUseControllers = 0;
    int32_t m = 0;
    const bool hasPanels = ScriptHost_PushPath("Panels", &m, 0);
    if (!hasPanels) m = 0;
    if (m > SCREEN_MAX_PANELS - SCREEN_MAX_POPUPS) {
        char message[96];
        std::snprintf(message, sizeof message, "Screen script '%s': only %d of its %d panels are kept", name,
                      SCREEN_MAX_PANELS - SCREEN_MAX_POPUPS, (int)m);
        Runtime_Report(message, 1);
        m = SCREEN_MAX_PANELS - SCREEN_MAX_POPUPS;
    }
    // The extra records at the end are the spares that AddPopupPanel fills. They share the block
    // with the panels because lists and ports keep pointers into it, so it must never move.
    screen->records = Screen_AllocTable<Panel>((uint32_t)(m + SCREEN_MAX_POPUPS));
    screen->recordCount = screen->records ? m + SCREEN_MAX_POPUPS : 0;
    if (!screen->records) m = 0;
    for (int i = 0; i < screen->recordCount; i++) screen->records[i].Reset();
    screen->panelCount = m;
    for (int i = 0; i < m; i++) screen->AddPanel(&screen->records[i]);
    if (hasPanels) ScriptHost_WalkTable(PanelEnter, nullptr, PanelLeaf, 1);
    ScriptHost_Pop(1);
    // Panels the walk never reached (non-table entries) are dropped.
    const int filled = screen->loaderCursor + 1 < m ? screen->loaderCursor + 1 : m;
    // With five entries of which four are tables, the cursor stops at 3 and four panels remain.
    // The fifth record then lies past panelCount and serves as one more popup spare.
    screen->panelCount = filled;
    screen->panelRecordCount = filled;
    for (int i = 0; i < filled; i++) {
        Panel *panel = screen->panels[i];
        // Keeps GetLoaderPanel on this panel while its gadgets are loaded.
        screen->loaderCursor = i;
        if (panel->panelTemplate) {
            char path[64];
            // The gadgets come from the template's own script table, found by name, so that table
            // must still be in the script state when the screens load.
            std::snprintf(path, sizeof path, "%s.Gadgets", panel->panelTemplate->name);
            if (ScriptHost_PushPath(path, nullptr, 1)) Panel_LoadGadgets(panel);
            ScriptHost_Pop(1);
        }
        panel->PrepareGadgets();
    }
    uint8_t on = 0;
    if (ScriptHost_GetBool("useallcontrollers", 0, &on)) screen->useAllControllers = on;
    if (ScriptHost_GetBool("inusecontrollers", 0, &on)) screen->inUseControllers = on;
    char text[64] = {0};
    // Must follow the gadget loading and the controller settings: SetPortPanel refuses a panel
    // with nothing to select, and the settings decide which ports receive it.
    if (ScriptHost_CopyString("defaultpanel", 0, text, sizeof text)) screen->SetPortPanel(screen->FindPanel(text), 0);
    const char *interned = nullptr;
    // Keeps the pointer instead of a copy, so the string has to live as long as the screen.
    if (ScriptHost_GetString("background", 0, &interned)) screen->backgroundName = interned;
    if (ScriptHost_CopyString("title", 0, text, sizeof text)) screen->title = Language_GetString(text, LANGUAGE_FRONTEND);
    if (ScriptHost_CopyString("subtitle", 0, text, sizeof text))
        screen->subtitle = Language_GetString(text, LANGUAGE_FRONTEND);
    if (ScriptHost_PushPath("tooltips", nullptr, 0)) {
        screen->tooltipLine = Tooltip_ReadLine(1);
        screen->hasTooltipLine = screen->tooltipLine >= 0;
    }
    ScriptHost_Pop(1);
    float c[4];
    int32_t n = 0;
    // The script gives red, green, blue and alpha as fractions, so 1.0 becomes 255. Without
    // exactly four numbers the colour stays unchanged.
    if (ScriptHost_GetNumbers("colour", 0, c, 4, &n) && n == 4)
        screen->SetColour(Gadget_ToInt(c[0] * 255.0f), Gadget_ToInt(c[1] * 255.0f), Gadget_ToInt(c[2] * 255.0f),
                          Gadget_ToInt(c[3] * 255.0f));
    s_loading = nullptr;
}

} // namespace

int Screen_AllocAll(int count)
{
    // Existing screens are freed even when count is 0 or negative. Returns -1 only if the table
    // cannot be allocated.
    Screen_FreeAll();
    if (count <= 0) return 0;
    s_screens = Screen_AllocTable<Screen>((uint32_t)count);
    if (!s_screens) return -1;
    s_screenCount = count;
    for (int i = 0; i < count; i++) {
        s_screens[i].Reset();
        s_screens[i].tooltipLine = -1;
    }
    return 0;
}

int Screen_LoadAll()
{
    Screen_FreeAll();
    s_loading = nullptr;
    uint32_t count = 0;
    if (BigFile_Open("frontend\\screens.big", &count, 0) != 0 || count == 0) {
        if (BigFile_IsOpen()) BigFile_Close();
        DataReport_File("Front end", "frontend\\screens.big", "refused: not an archive of scripts");
        return -1;
    }
    Screen_AllocAll((int)count);
    for (int32_t i = 0; i < s_screenCount; i++) {
        char name[SCREEN_NAME_LENGTH];
        Screen_ReadMemberName(i, name);
        if (!Screen_RunMemberScript(i, name)) {
            char message[160];
            std::snprintf(message, sizeof message, "Error in lua script '%s' of frontend\\screens.big", name);
            Runtime_Report(message, 1);
            continue; // the record stays empty (id 0)
        }
        // Screen_RunMemberScript left the screen's table on the script stack; the pop after this
        // call removes it.
        BuildScreen(&s_screens[i], name);
        ScriptHost_Pop(1);
    }
    BigFile_Close();
    // Binding waits until the whole table is built, so a binder that looks up another screen can
    // find it. Records left with id 0 by a failed script are skipped.
    for (int32_t i = 0; i < s_screenCount; i++)
        if (s_screens[i].id != 0) Screen_Dispatch(&s_screens[i]);
    return 0;
}

void Screen_FreeAll()
{
    for (int i = 0; i < s_screenCount; i++) {
        Screen &screen = s_screens[i];
        // Only the screen's own panels destroy their gadgets. The spare records behind them hold
        // copies of popup instances, whose gadgets are destroyed by Popup_FreeAll.
        for (int r = 0; r < screen.panelCount && screen.records; r++) screen.records[r].DestroyGadgets();
        Heap_FreeIfNotNull(screen.records);
        screen.records = nullptr;
    }
    Heap_FreeIfNotNull(s_screens);
    s_screens = nullptr;
    s_screenCount = 0;
}

int Screen_GetCount() { return s_screenCount; }
Screen *Screen_GetByIndex(int index) { return index >= 0 && index < s_screenCount ? &s_screens[index] : nullptr; }

Screen *Screen_FindByName(const char *name)
{
    if (!name) return nullptr;
    return Screen_FindById(FeString_Hash(name));
}

Screen *Screen_FindById(int32_t id)
{
    if (id == 0) return nullptr; // empty records are never found
    for (int i = 0; i < s_screenCount; i++)
        if (s_screens[i].id == id) return &s_screens[i];
    return nullptr;
}

void Screen_UpdateAll(float dt)
{
    // Hidden screens are updated too, which does no harm to a closed one and lets its panels open
    // again.
    for (int i = 0; i < s_screenCount; i++) s_screens[i].Update(dt);
    Popup_UpdateAll(dt);
}

void Screen::Draw()
{
    const int32_t tooltipId = FeString_Hash("Tooltip");
    if (preDraw) preDraw(this);
    // A named background that is not in yet keeps the whole screen back.
    if (backgroundName && backgroundName[0]) {
        // progress runs from 0 to 1 and becomes the background's fade from 0 to 255.
        if (!backgroundSprite || !backgroundSprite->texture) return;
        Background_Draw(this, (int32_t)(progress * 255.0f));
    }
    const bool onlyPopups = HasPopup() && hideOthersUnderPopup;
    // The gadget layers each panel uses: the walk skips the empty ones.
    uint8_t used[SCREEN_MAX_PANELS] = {};
    // One bit per gadget layer: gadgets on layers 1 and 3 give binary 1010. Layers outside 0 to 6
    // set no bit, and a panel with no bits set is never drawn.
    for (int i = 0; i < panelRecordCount; i++)
        for (int g = 0; g < panels[i]->gadgetCount; g++) {
            const int32_t k = panels[i]->gadgets[g]->layer;
            if (k >= 0 && k < PANEL_LAYERS) used[i] |= (uint8_t)(1u << k);
        }
    // The first pass draws the panels other than "Tooltip". The second draws only that one, after
    // midDraw and a cleared depth buffer, so earlier panels cannot hide it by depth.
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            if (midDraw) midDraw(this);
            FrontEnd_ClearDepth();
        }
        // Panel layers are the outer order and gadget layers the inner one. Panels that share a
        // layer are interleaved: their gadgets on layer 0 are drawn before any of theirs on layer
        // 1.
        for (int panelLayer = 0; panelLayer < PANEL_LAYERS; panelLayer++)
            for (int gadgetLayer = 0; gadgetLayer < PANEL_LAYERS; gadgetLayer++)
                for (int i = 0; i < panelRecordCount; i++) {
                    Panel *panel = panels[i];
                    if (panel->layer != panelLayer || !(used[i] & (1u << gadgetLayer))) continue;
                    if ((panel->id == tooltipId) != (pass == 1)) continue;
                    // Under such a popup the screen's own panels and inline popups are left out;
                    // the tooltip panel is as well.
                    if (onlyPopups && !panel->stackedPopup) continue;
                    panel->Draw(IsPortPanel(panel) ? 1 : 0, colour, gadgetLayer);
                }
    }
}

void Screen_DrawAll()
{
    for (int i = 0; i < s_screenCount; i++)
        if (s_screens[i].visible || s_screens[i].IsVisible()) s_screens[i].Draw();
}

int Screen_Dispatch(Screen *screen)
{
    if (!screen) return 0;
    for (int i = 0; i < SCREENDISPATCH_SCREENS; i++) {
        // The position of the name in the dispatch table picks the binder. The result is that
        // position plus one, so 0 can mean that no name matched.
        if (std::strcmp(screen->name, ScreenDispatch_GetName(i)) != 0) continue;
        ScreenBinders_Bind(i, screen);
        return i + 1;
    }
    return 0;
}

void Screen_SetItemName(PanelItem *item, const char *name)
{
    // The id is hashed from the stored, possibly shortened name. A lookup with a name too long for
    // the buffer hashes the full text and will not find the item.
    std::snprintf(item->name, SCREEN_NAME_LENGTH, "%s", name);
    item->id = FeString_Hash(item->name);
}

void Screen_ReadMemberName(int32_t index, char *out)
{
    out[0] = 0;
    BigFileEntry *entry = BigFile_GetEntry(index);
    if (!entry) return;
    int n = 0;
    // Copies up to the first dot, so "main.lua" gives "main". At most 16 characters are read, and
    // fewer if the buffer is smaller; a missing entry leaves an empty name.
    while (n < 16 && n < SCREEN_NAME_LENGTH - 1 && entry->name[n] && entry->name[n] != '.') {
        out[n] = entry->name[n];
        n++;
    }
    out[n] = 0;
}

bool Screen_RunMemberScript(int32_t index, const char *name)
{
    // A member succeeds only if its script runs and leaves a table named after the member. On
    // success that table stays on the script stack and the caller must pop it; on failure nothing
    // of it is left there.
    uint32_t size = 0;
    char *text = static_cast<char *>(FrontEnd_LoadArchiveEntry(index, &size));
    if (!text) return false;
    bool ran = DoScript(text, (int32_t)size, name);
    // The text is needed only while the script runs, so it is freed on success and failure alike.
    Heap_Free(text);
    if (!ran || !name[0]) return false;
    if (ScriptHost_PushPath(name, nullptr, 1)) return true;
    ScriptHost_Pop(1);
    return false;
}
