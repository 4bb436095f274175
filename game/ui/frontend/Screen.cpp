#include "game/ui/frontend/Screen.h"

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
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstring>

namespace {
Screen *s_screens;
int32_t s_screenCount;
int32_t s_lastSidewaysPort = -1;

} // namespace

void PanelItem::Reset()
{
    exiting = 0;
    state = PANELITEM_CLOSED;
    timer = 0.0f;
}

void PanelItem::Record(PanelItemCall call)
{
    if (callCount < PANELITEM_CALL_LOG) calls[callCount++] = call;
}

void PanelItem::Enter()
{
    Record(PANELCALL_ENTER);
    exiting = 0;
    state = PANELITEM_OPENING;
    timer = PANELITEM_FADE_SECONDS;
}

void Screen::Open()
{
    exiting = 0;
    state = PANELITEM_OPENING;
    timer = PANELITEM_FADE_SECONDS;
}

void PanelItem::Close()
{
    Record(PANELCALL_CLOSE);
    exiting = 0;
    state = PANELITEM_CLOSING;
    timer = PANELITEM_FADE_SECONDS;
}

void PanelItem::Exit()
{
    Record(PANELCALL_EXIT);
    exiting = 1;
    state = PANELITEM_CLOSING;
    timer = PANELITEM_FADE_SECONDS;
}

void PanelItem::Resume()
{
    Record(PANELCALL_RESUME);
    exiting = 0;
    state = PANELITEM_OPENING;
    timer = PANELITEM_FADE_SECONDS;
}

void PanelItem::Update(float dt)
{
    if (!IsTransitioning()) return;
    timer -= dt;
    if (timer > 0.0f) return;
    timer = 0.0f;
    if (state == PANELITEM_OPENING) {
        state = PANELITEM_OPEN;
        return;
    }
    state = PANELITEM_CLOSED;
    Record(exiting ? PANELCALL_EXIT_DONE : PANELCALL_COVER_DONE);
}

void PanelItem::Tick(int, float)
{
    if (isScreen) static_cast<Screen *>(this)->selectPressed = 0;
}

void PanelItem::Input(int port, int code)
{
    if (isScreen) static_cast<Screen *>(this)->Input(port, code);
}

void Screen::Input(int port, int code)
{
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
    Panel *panel = GetPortPanelRecord(0);
    if (SelectableButton *g = panel ? panel->GetFocusedSelectable() : nullptr) g->OnDelete();
}

int Screen::AddPanel(Panel *panel)
{
    if (!panel || panelRecordCount >= SCREEN_MAX_PANELS) return 1;
    panels[panelRecordCount++] = panel;
    return 0;
}

Panel *Screen::FindPanelById(int32_t panelId)
{
    if (panelId == -1) return nullptr;
    for (int i = 0; i < panelRecordCount; i++)
        if (panels[i]->id == panelId) return panels[i];
    return nullptr;
}

int Screen::SetPortPanel(Panel *panel, int port)
{
    if (port < 0 || port > 3) return 2;
    if (!panel) {
        portPanels[port] = nullptr;
        return 0;
    }
    if (panel->unfocusable) return 1;
    bool anyInUse = false;
    for (int i = 0; i < 4; i++) anyInUse = anyInUse || PadMap_IsPortInUse(i);
    const bool onlyInUse = inUseControllers && anyInUse;
    if (useAllControllers || onlyInUse) {
        // A progress popup may show before its gadgets can take the focus.
        const bool exempt = (panel->FindGadget("ProgressBar") && !panel->closed) || std::strcmp(panel->name, "Popup_LS") == 0;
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
    if (panel->closed || panel->HasNoSelectableGadget() || panel->EnsureFocus() != 0) return 1;
    portPanels[port] = panel;
    Tooltip_Refresh(HasPopup() ? 1 : 0);
    return 0;
}

Panel *Screen::GetPortPanelRecord(int port)
{
    if (port < 0 || port > 3 || popupCount > 0) return nullptr;
    return portPanels[port];
}

namespace {
bool GadgetContains(const Gadget *g, float x, float y)
{
    float l = 0.0f, t = 0.0f;
    g->GetAnchoredPosition(0.0f, 0.0f, &l, &t);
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
        if (Gadget_AsSelectable(gadget) && !gadget->IsHidden() && !gadget->IsDisabled() && GadgetContains(gadget, x, y)) {
            *arrow = 0;
            return gadget;
        }
    }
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
    if (HasPopup()) return nullptr;
    // The pointer reports screen pixels; the panels are laid out in 640 x 512.
    float sx, sy;
    Blitter2D_GetScale(&sx, &sy);
    if (sx > 0.0f) x /= sx;
    if (sy > 0.0f) y /= sy;
    for (int i = panelRecordCount - 1; i >= 0; i--) {
        Panel *panel = panels[i];
        if (!panel->hitTestable || panel->unfocusable || !panel->ContentContains(x, y)) continue;
        int arrow = 0;
        Gadget *gadget = PanelHit(panel, x, y, &arrow);
        if (!gadget) continue;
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
    if (code < 0 || code >= SCREEN_INPUT_CODES) return false;
    for (int i = popupCount - 1; i >= 0; i--) {
        PanelItem *popup = popups[i];
        if (popup->state != PANELITEM_OPENING && popup->state != PANELITEM_OPEN) continue;
        if (popup->resultMap[code] == -1) continue;
        popup->result = popup->resultMap[code];
        ScreenStack_Pop(1);
        return true;
    }
    return false;
}

void Screen::Select(int port)
{
    selectPressed = 1;
    // A stacked popup of the least form has no gadgets: its result map
    // answers it instead.
    if (Panel *panel = GetPortPanelRecord(port)) panel->Select();
}

void Screen::Back(int port)
{
    // An edit box cancelling its edit uses the back input itself.
    Panel *own = GetPortPanelRecord(0);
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
    if (port < 0 || port > 3) return nullptr;
    if (popupCount > 0) return popups[popupCount - 1];
    if (portPanels[port]) return portPanels[port];
    return panelCount > 0 ? this : nullptr;
}

PanelItem *Screen::OpenPopup(const char *layout, int kind, int)
{
    if (popupCount >= SCREEN_MAX_POPUPS) return nullptr;
    PanelItem *popup = Popup_FindInstance(layout, nullptr);
    if (!popup) return nullptr;
    popup->owner = this;
    popup->Reset();
    popup->stackedPopup = 1;
    popup->resultKind = kind;
    popup->result = -1;
    popups[popupCount++] = popup;
    return popup;
}

void Screen::ClosePopup(PanelItem *popup)
{
    for (int i = 0; i < popupCount; i++) {
        if (popups[i] != popup) continue;
        for (int j = i; j + 1 < popupCount; j++) popups[j] = popups[j + 1];
        popups[--popupCount] = nullptr;
        popup->stackedPopup = 0;
        popup->owner = nullptr;
        return;
    }
}

int Screen_IsLaunchPending(Screen *screen) { return screen ? screen->launchPending : 0; }

void Screen_SetLaunchPending(Screen *screen, int pending)
{
    if (screen) screen->launchPending = pending ? 1 : 0;
}

int Screen_LoadAll()
{
    Screen_FreeAll();
    uint32_t count = 0;
    if (BigFile_Open("frontend\\screens.big", &count, 0) != 0) return -1;
    s_screens = Screen_AllocTable<Screen>(count);
    s_screenCount = s_screens ? (int32_t)count : 0;
    for (int32_t i = 0; i < s_screenCount; i++) {
        char name[SCREEN_NAME_LENGTH];
        Screen_ReadMemberName(i, name);
        if (!Screen_RunMemberScript(i, name)) continue; // the record stays empty (id 0)
        Screen *screen = &s_screens[i];
        Screen_SetItemName(screen, name);
        screen->isScreen = 1;
        screen->useAllControllers = 1;
        int32_t panels = 0;
        if (ScriptHost_PushPath("Panels", &panels, 0)) screen->panelCount = panels;
        ScriptHost_Pop(1);
        ScriptHost_Pop(1);
        Screen_Dispatch(screen);
    }
    BigFile_Close();
    return 0;
}

void Screen_FreeAll()
{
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
    for (int i = 0; i < s_screenCount; i++) s_screens[i].Update(dt);
    Popup_UpdateAll(dt);
}

void Screen::Draw()
{
    if (preDraw) preDraw(this);
    // Pass 0 draws the panels other than "Tooltip"; these records hold no
    // panels or gadgets yet.
    if (midDraw) midDraw(this);
    FrontEnd_ClearDepth();
    // Pass 1: the "Tooltip" panel alone.
}

void Screen_DrawAll()
{
    for (int i = 0; i < s_screenCount; i++)
        if (s_screens[i].IsVisible()) s_screens[i].Draw();
}

int Screen_Dispatch(Screen *screen)
{
    if (!screen) return 0;
    for (int i = 0; i < SCREENDISPATCH_SCREENS; i++) {
        if (std::strcmp(screen->name, ScreenDispatch_GetName(i)) != 0) continue;
        ScreenBinders_Bind(i, screen);
        return i + 1;
    }
    return 0;
}

void Screen_SetItemName(PanelItem *item, const char *name)
{
    std::snprintf(item->name, SCREEN_NAME_LENGTH, "%s", name);
    item->id = FeString_Hash(item->name);
}

void Screen_ReadMemberName(int32_t index, char *out)
{
    out[0] = 0;
    BigFileEntry *entry = BigFile_GetEntry(index);
    if (!entry) return;
    int n = 0;
    while (n < 16 && n < SCREEN_NAME_LENGTH - 1 && entry->name[n] && entry->name[n] != '.') {
        out[n] = entry->name[n];
        n++;
    }
    out[n] = 0;
}

bool Screen_RunMemberScript(int32_t index, const char *name)
{
    uint32_t size = 0;
    char *text = static_cast<char *>(FrontEnd_LoadArchiveEntry(index, &size));
    if (!text) return false;
    bool ran = DoScript(text, (int32_t)size, name);
    Heap_Free(text);
    if (!ran || !name[0]) return false;
    if (ScriptHost_PushPath(name, nullptr, 1)) return true;
    ScriptHost_Pop(1);
    return false;
}
