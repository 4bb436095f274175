/*
 * Runs a menu panel: opening, closing and sliding it, moving focus between its gadgets, keeping
 * its bounds and drawing it. Gadgets arrive through AddGadget, often from the script loader at the
 * end, whose callbacks share one static state during a table walk. Bounds must be extended before
 * a slide or a draw, because the justified origin is worked out from their width and height.
 * Gadgets refer to each other by name hash, so links, anchors and the default gadget are looked up
 * when used and may name gadgets added later. Each frame Update sets position and alpha, which
 * Draw then applies to the gadgets.
 */
#include "game/ui/frontend/Panel.h"

#include "Core/graphics/Graphics.h"
#include "game/common/FeString.h"
#include "game/presentation/Audio.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"

#include <cstdio>
#include <cstring>

namespace {
// Covers visibility and enabling only; callers test selectability separately.
bool CanTakeFocus(const Gadget *g) { return !g->IsHidden() && !g->IsDisabled(); }

float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }

// The gadget loader's state; the grid values persist between gadgets.
struct GadgetLoader {
    Panel *panel;
    // Set by every successful AddGadget, including calls made outside a table walk.
    Gadget *last;
    bool inEntry;
    bool skipping; // the entry's family is unknown
    bool gridPresent;
    float grid[4]; // columns, rows, x gap, y gap
    char family[32];
    char name[64];
};
// The walk callbacks receive no context argument, so they find their panel here. Only one load can
// be in progress at a time.
GadgetLoader s_loader;
} // namespace

// ---- transitions of a panel

void Panel::Reset()
{
    // This wipes the base part as well, so PanelItem::Reset has to come after it, and the non-zero
    // defaults after that.
    std::memset(static_cast<void *>(this), 0, sizeof *this);
    PanelItem::Reset();
    isPanel = 1;
    scale = 1.0f;
    colourScale = 1.0f;
    // The bounds start inside out so that the first rectangle passed to ExtendBounds replaces all
    // four edges through plain Min and Max.
    boundsLeft = boundsTop = 1000.0f;
    boundsRight = boundsBottom = -1000.0f;
    layer = PANEL_DEFAULT_LAYER;
    slideDirection = PANELSLIDE_NONE;
    result = -1;
    for (int32_t &r : resultMap) r = -1;
    justifyH = PANEL_JUSTIFY_LEFT;
    justifyV = PANEL_JUSTIFY_TOP;
    // Stays set until AddGadget receives a selectable gadget.
    unfocusable = 1;
    tooltipLine = -1;
    id = FeString_Hash("");
    hitTestable = 1;
}

// A default gadget id takes precedence; otherwise focus goes to the first selectable gadget in the
// order they were added.
void Panel::Enter()
{
    if (defaultGadgetId != 0) {
        FocusById(defaultGadgetId);
    } else {
        for (int i = 0; i < gadgetCount; i++) {
            if (!gadgets[i]->IsSelectable()) continue;
            SetFocus(gadgets[i]);
            break;
        }
    }
    ItemEnter();
}

// The focused gadget gets its extra update before the general pass, and the handler runs last, so
// it sees gadgets already advanced by this step.
void Panel::Tick(int active, float dt)
{
    if (SelectableButton *g = GetFocusedSelectable()) g->UpdateFocused();
    for (int i = 0; i < gadgetCount; i++) gadgets[i]->Update(dt);
    if (tickHandler) tickHandler(this, active, dt);
}

bool Panel::Update(float dt)
{
    bool shown = ItemUpdate(dt);
    // Progress doubles as the fade. UpdateSlide must follow, because during a timed opening or
    // closing it puts alpha back to 1 so that the panel moves instead of fading.
    alpha = progress;
    if (state == PANELITEM_TIMED_OPENING || state == PANELITEM_TIMED_CLOSING || state == PANELITEM_TIMED_OPENED)
        UpdateSlide();
    if (state == PANELITEM_CLOSED) closed = 1;
    return shown;
}

void Panel::Open()
{
    // The skip flag is good for one open only: it is used up here and the following Open works
    // normally.
    if (skipNextOpen) {
        skipNextOpen = 0;
        return;
    }
    closed = 0;
    ItemOpen();
    // A timed close leaves the panel displaced, so an untimed open has to put it back at its home
    // position.
    if (homeComputed) x = homeX, y = homeY;
}

// The panel owns its gadgets and destroys them here. Focus is cleared along with them so that it
// can't point at a destroyed gadget; the bounds keep their old extent.
void Panel::DestroyGadgets()
{
    for (int i = 0; i < gadgetCount; i++) {
        Gadget_Destroy(gadgets[i]);
        gadgets[i] = nullptr;
    }
    gadgetCount = 0;
    focused = nullptr;
    focusIndex = 0;
}

void Panel::OpenTimedFrom(int direction, float rate, float wait)
{
    // The direction is stored even when the open itself is skipped.
    slideDirection = direction;
    if (skipNextOpen) {
        skipNextOpen = 0;
        return;
    }
    closed = 0;
    OpenTimed(rate, wait);
}

void Panel::CloseTimedTo(int direction, float rate, float wait)
{
    slideDirection = direction;
    CloseTimed(rate, wait);
}

void Panel::UpdateSlide()
{
    // Home is captured once, on the first timed step, while the panel is still in place. Later
    // changes to x and y alone are overwritten by the slide, which works from homeX and homeY.
    if (!homeComputed) {
        GetOrigin(&originOffsetX, &originOffsetY);
        homeX = x, homeY = y;
        homeComputed = 1;
    }
    // The finished timed opening is turned into the ordinary open state here, with the exact home
    // position restored so that no fraction of the slide remains.
    if (state == PANELITEM_TIMED_OPENED) {
        state = PANELITEM_OPEN;
        x = homeX, y = homeY;
        return;
    }
    if (state != PANELITEM_TIMED_OPENING && state != PANELITEM_TIMED_CLOSING) return;
    alpha = 1.0f;
    // q is the share of the slide still to go: 1 when fully out, 0 at home.
    const float w = GetBoundsWidth(), h = GetBoundsHeight(), q = 1.0f - progress;
    switch (slideDirection) {
    // A top-justified panel 100 high with its origin at y 50 starts 150 above home, at -100, so
    // its lower edge just touches 0. At progress 0.5 it is 75 above home.
    case PANELSLIDE_TOP: y = homeY - q * (h + originOffsetY); break;
    case PANELSLIDE_BOTTOM: y = homeY + q * (h + originOffsetY); break;
    case PANELSLIDE_LEFT: x = homeX - q * (w + originOffsetX); break;
    case PANELSLIDE_RIGHT: {
        GraphicsParams p{};
        Graphics_GetParams(&p);
        // With a screen width of 640, a panel 100 wide and an origin at 500, the full offset is
        // 240. The left edge then lies at 740, one panel width past the screen edge.
        x = homeX + q * (w + (float)p.width - originOffsetX);
        break;
    }
    default: break;
    }
}

// Result -3 marks a cancelled popup. A stacked popup goes straight to OnExitDone, while an inline
// one leaves through ItemExit; a panel that is neither ignores the call.
void Panel::Cancel()
{
    if (stackedPopup) {
        result = -3;
        OnExitDone();
    } else if (inlinePopup) {
        result = -3;
        ItemExit();
    }
}

// ---- template and gadgets

void Panel::SetName(const char *text)
{
    std::snprintf(name, sizeof name, "%s", text ? text : "");
    // The hash is taken from the stored text, which may have been cut to fit. Links hash the full
    // string they are given, so an over-long name would not match its own link.
    id = FeString_Hash(name);
}

PanelTemplate *Panel::BindTemplate(const char *templateName)
{
    panelTemplate = PanelTemplate_Find(templateName);
    return panelTemplate;
}

float Panel::GetTemplateWidth() const { return panelTemplate ? panelTemplate->width : 0.0f; }
float Panel::GetTemplateHeight() const { return panelTemplate ? panelTemplate->height : 0.0f; }

// The size goes into the template record, and the sized mark switches ExtendBounds from growing
// around content to using this fixed size.
void Panel::SetTemplateSize(float w, float h)
{
    if (!panelTemplate) return;
    panelTemplate->width = w, panelTemplate->height = h;
    panelTemplate->sized = 1;
}

// On success the panel takes ownership; on false the gadget still belongs to the caller, who must
// destroy it. A selectable gadget gets focus here only if it is the very first one added, and
// without any focus callback.
bool Panel::AddGadget(Gadget *gadget)
{
    if (!gadget || gadgetCount >= PANEL_GADGETS) return false;
    gadgets[gadgetCount++] = gadget;
    if (gadget->IsSelectable()) {
        if (gadgetCount == 1) focused = gadget;
        unfocusable = 0;
    }
    s_loader.last = gadget;
    return true;
}

// If several gadgets share an id, the first one added wins.
Gadget *Panel::FindGadgetById(int32_t gadgetId)
{
    for (int i = 0; i < gadgetCount; i++)
        if (gadgets[i]->id == (uint32_t)gadgetId) return gadgets[i];
    return nullptr;
}

Gadget *Panel::FindGadget(const char *gadgetName)
{
    return gadgetName ? FindGadgetById(FeString_Hash(gadgetName)) : nullptr;
}

// Gives the steps from one gadget to a later one: index 5 from index 2 gives 3. When the reference
// is absent or not earlier, the plain index is returned, so passing null for it asks for the
// index. -1 means the gadget is not in this panel.
int Panel::GetIndexDistance(const Gadget *gadget, const Gadget *from) const
{
    int at = -1, fromAt = -1;
    for (int i = 0; i < gadgetCount; i++) {
        if (gadgets[i] == gadget && at < 0) at = i;
        if (gadgets[i] == from && fromAt < 0) fromAt = i;
    }
    if (at < 0) return -1;
    return fromAt >= 0 && fromAt < at ? at - fromAt : at;
}

int Panel::SetCursorIndex(const Gadget *gadget)
{
    // An unknown gadget leaves the index at gadgetCount, one past the last valid entry.
    focusIndex = gadgetCount;
    for (int i = 0; i < gadgetCount; i++)
        if (gadgets[i] == gadget) {
            focusIndex = i;
            break;
        }
    return focusIndex;
}

void Panel::PrepareGadgets()
{
    for (int i = 0; i < gadgetCount; i++) gadgets[i]->Prepare();
}

// A null name clears the link, since 0 means no link; a direction out of range is ignored.
void Panel::SetLink(int direction, const char *panelName)
{
    if (direction >= 0 && direction < PANELDIR_COUNT) links[direction] = panelName ? FeString_Hash(panelName) : 0;
}

void Panel::SetUpLink(const char *panelName) { SetLink(PANELDIR_UP, panelName); }
void Panel::SetDownLink(const char *panelName) { SetLink(PANELDIR_DOWN, panelName); }
void Panel::SetLeftLink(const char *panelName) { SetLink(PANELDIR_LEFT, panelName); }
void Panel::SetRightLink(const char *panelName) { SetLink(PANELDIR_RIGHT, panelName); }
void Panel::SetDefaultGadget(const char *gadgetName) { defaultGadgetId = gadgetName ? FeString_Hash(gadgetName) : 0; }
void Panel::SetHighlightSprite(const char *spriteName) { highlightSprite = FeSprite_Find(spriteName); }

// ---- focus

SelectableButton *Panel::GetFocusedSelectable() { return Gadget_AsSelectable(focused); }

void Panel::SetFocus(Gadget *gadget)
{
    SelectableButton *button = Gadget_AsSelectable(gadget);
    if (!button) return;
    // Callbacks run only on a real change and while focused still holds the old gadget. The
    // assignment after them is final, so a focus set from inside a callback is replaced by this
    // one.
    if (gadget != focused) {
        button->OnFocus();
        if (focusChangedHandler) focusChangedHandler(this, gadget);
    }
    focused = gadget;
    SetCursorIndex(gadget);
}

void Panel::FocusById(int32_t gadgetId) { SetFocus(FindGadgetById(gadgetId)); }

// Moves focus off a gadget that has become hidden or disabled. The search runs forward from it
// without wrapping. Returns 1 only when no later gadget can take over; 0 covers both a successful
// move and nothing to do.
int Panel::EnsureFocus()
{
    if (!focused || CanTakeFocus(focused)) return 0;
    int start = 0;
    for (int i = 0; i < gadgetCount; i++)
        if (gadgets[i] == focused) start = i;
    for (int i = start + 1; i < gadgetCount; i++) {
        if (!CanTakeFocus(gadgets[i]) || !gadgets[i]->IsSelectable()) continue;
        SetFocus(gadgets[i]);
        if (focusRestoredHandler) focusRestoredHandler(this, gadgets[i]);
        return 0;
    }
    return 1;
}

// Hidden gadgets still count as selectable here; only disabled ones are passed over.
bool Panel::HasNoSelectableGadget()
{
    for (int i = 0; i < gadgetCount; i++)
        if (gadgets[i]->IsSelectable() && !gadgets[i]->IsDisabled()) return false;
    return true;
}

// Returns 0 when the press was used and 1 when it was not. The focused gadget is offered the press
// first, and only if it declines are the links followed, passing through gadgets that can't take
// focus.
int Panel::FocusMove(int direction)
{
    SelectableButton *from = GetFocusedSelectable();
    if (!from) return 1;
    const int sound = direction == PANELDIR_LEFT || direction == PANELDIR_RIGHT ? 1 : 0;
    bool used = direction == PANELDIR_UP     ? from->OnUpPressed()
                : direction == PANELDIR_DOWN ? from->OnDownPressed()
                : direction == PANELDIR_LEFT ? from->OnLeftPressed()
                                             : from->OnRightPressed();
    if (used) {
        Audio_PlaySound(sound);
        return 0;
    }
    // A ring of hidden or disabled gadgets linking to each other ends the
    // walk after every gadget was tried once.
    SelectableButton *g = from;
    for (int steps = 0; steps < gadgetCount; steps++) {
        // The link operation: a family that steps a value with left and
        // right does so here and answers no neighbour.
        const uint32_t linked = direction == PANELDIR_UP     ? g->GetUpId()
                                : direction == PANELDIR_DOWN ? g->GetDownId()
                                : direction == PANELDIR_LEFT ? g->GetLeftId()
                                                             : g->GetRightId();
        Gadget *next = linked ? FindGadgetById((int32_t)linked) : nullptr;
        SelectableButton *nextButton = Gadget_AsSelectable(next);
        if (!nextButton) return 1;
        if (!CanTakeFocus(next)) {
            g = nextButton;
            continue;
        }
        Audio_PlaySound(sound);
        SetFocus(next);
        return 0;
    }
    return 1;
}

void Panel::Select()
{
    SelectableButton *g = GetFocusedSelectable();
    if (!g) return;
    // Read before Press and OnSelect, so nothing those calls do can alter the answer. An answer of
    // 0 leaves the popup open.
    const int32_t answer = g->GetPopupResult();
    g->Press();
    g->OnSelect();
    if (answer == 0) return;
    if (stackedPopup) {
        result = answer;
        ScreenStack_Pop(1);
    } else if (inlinePopup) {
        result = answer;
        ItemExit();
    }
}

// ---- geometry

void Panel::GetOrigin(float *ox, float *oy) const
{
    float w = GetBoundsWidth(), h = GetBoundsHeight();
    float px = x, py = y;
    if (justifyH == PANEL_JUSTIFY_CENTRE) px -= w * 0.5f;
    else if (justifyH == PANEL_JUSTIFY_RIGHT) px -= w;
    if (justifyV == PANEL_JUSTIFY_CENTRE) py -= h * 0.5f;
    else if (justifyV == PANEL_JUSTIFY_BOTTOM) py -= h;
    if (ox) *ox = px;
    if (oy) *oy = py;
}

void Panel::ExtendBounds(float bx, float by, float w, float h)
{
    // Without a sized template the bounds only ever grow to enclose each rectangle. With one, the
    // arguments are ignored and the bounds follow the panel position: centred at 320 with width
    // 200 gives 220 to 420.
    if (!panelTemplate || !panelTemplate->sized) {
        boundsLeft = Min(boundsLeft, bx);
        boundsRight = Max(boundsRight, bx + w);
        boundsTop = Min(boundsTop, by);
        boundsBottom = Max(boundsBottom, by + h);
        return;
    }
    const float tw = panelTemplate->width, th = panelTemplate->height;
    switch (justifyH) {
    case PANEL_JUSTIFY_CENTRE: boundsLeft = x - tw * 0.5f, boundsRight = x + tw * 0.5f; break;
    case PANEL_JUSTIFY_RIGHT: boundsLeft = x - tw, boundsRight = x; break;
    default: boundsLeft = x, boundsRight = x + tw; break;
    }
    switch (justifyV) {
    case PANEL_JUSTIFY_CENTRE: boundsTop = y - th * 0.5f, boundsBottom = y + th * 0.5f; break;
    case PANEL_JUSTIFY_BOTTOM: boundsTop = y - th, boundsBottom = y; break;
    default: boundsTop = y, boundsBottom = y + th; break;
    }
}

void Panel::ExtendBoundsByGadget(const Gadget *g)
{
    if (g) ExtendBounds(g->x, g->y, g->width, g->height);
}

void Panel::ExtendBoundsByAllGadgets()
{
    for (int i = 0; i < gadgetCount; i++) ExtendBoundsByGadget(gadgets[i]);
}

void Panel::GetContentBounds(float *right, float *left, float *bottom, float *top)
{
    float ox = 0.0f, oy = 0.0f;
    if (gadgetCount > 0) GetOrigin(&ox, &oy);
    // With no gadgets these inverted limits are returned as they are, so ContentContains is false
    // for every point.
    float l = 1000.0f, t = 1000.0f, r = -1000.0f, b = -1000.0f;
    for (int i = 0; i < gadgetCount; i++) {
        const Gadget *g = gadgets[i];
        float gl = 0.0f, gt = 0.0f;
        g->GetAnchoredPosition(ox, oy, &gl, &gt);
        l = Min(l, gl), t = Min(t, gt);
        r = Max(r, gl + g->width), b = Max(b, gt + g->height);
    }
    if (right) *right = r;
    if (left) *left = l;
    if (bottom) *bottom = b;
    if (top) *top = t;
}

bool Panel::ContentContains(float px, float py)
{
    float r, l, b, t;
    GetContentBounds(&r, &l, &b, &t);
    return px >= l && px <= r && py >= t && py <= b;
}

void Panel::GetBounds(float *right, float *left, float *bottom, float *top) const
{
    if (right) *right = boundsRight;
    if (left) *left = boundsLeft;
    if (bottom) *bottom = boundsBottom;
    if (top) *top = boundsTop;
}

// ---- drawing

bool Panel::DrawGadget(int index, int active, uint32_t colour)
{
    float ox = 0.0f, oy = 0.0f;
    GetOrigin(&ox, &oy);
    return DrawGadgetAt(index, active, colour, ox, oy);
}

bool Panel::DrawGadgetAt(int index, int active, uint32_t colour, float ox, float oy)
{
    Gadget *g = gadgets[index];
    const bool asFocused = active && g == focused;
    const int32_t state = asFocused ? GADGET_STATE_FOCUSED : g->GetState();
    // Resize source and anchor are looked up by id on each draw and applied before drawing, so
    // this gadget follows changes in the gadgets it depends on.
    const Gadget *from = g->IsAutoResize() && g->resizeFromId ? FindGadgetById((int32_t)g->resizeFromId) : nullptr;
    const Gadget *anchor = g->anchorToId ? FindGadgetById((int32_t)g->anchorToId) : nullptr;
    g->ApplyResizeAndAnchor(from, anchor);
    g->Draw(state, ox, oy, layer, scale, alpha, colourScale, colour);
    return asFocused;
}

// A negative gadgetLayer draws all layers from 0 upwards; otherwise only that layer is drawn,
// which lets a caller put other drawing between layers. The highlight comes only with the pass
// that drew the focused gadget.
void Panel::Draw(int active, uint32_t colour, int gadgetLayer)
{
    if (closed || state == PANELITEM_CLOSED) return;
    bool focusedDrawn = false;
    const int first = gadgetLayer < 0 ? 0 : gadgetLayer;
    const int last = gadgetLayer < 0 ? PANEL_LAYERS - 1 : gadgetLayer;
    float ox = 0.0f, oy = 0.0f;
    GetOrigin(&ox, &oy);
    for (int k = first; k <= last; k++)
        for (int i = 0; i < gadgetCount; i++) {
            Gadget *g = gadgets[i];
            if (g->layer != k || g->IsHidden()) continue;
            focusedDrawn |= DrawGadgetAt(i, active, colour, ox, oy);
        }
    if (!focusedDrawn || !highlightSprite) return;
    SelectableButton *button = GetFocusedSelectable();
    // The button may draw its own highlight; returning true suppresses the default one.
    if (button && button->DrawHighlight(layer, alpha, colourScale, ox, oy, highlightSprite)) return;
    // The default highlight: the sprite stretched over the focused gadget,
    // grown by the sprite's hotspot, one layer up.
    Gadget mark;
    mark.x = focused->x, mark.y = focused->y;
    mark.justifyH = focused->justifyH, mark.justifyV = focused->justifyV;
    mark.layer = focused->layer + 1;
    // A gadget 100 wide with a hotspot of 8 gets a mark 108 wide.
    mark.width = focused->width + highlightSprite->hotspotX;
    mark.height = focused->height + highlightSprite->hotspotY;
    mark.sprites[GADGET_STATE_NORMAL] = highlightSprite;
    mark.SetEdgedStretch(true);
    mark.Draw(GADGET_STATE_NORMAL, ox, oy, layer, scale, alpha, colourScale, 0xFFFFFFFFu);
}

// ---- the gadget loader

namespace {

void LoaderEnter(const char *key)
{
    GadgetLoader &l = s_loader;
    // Nested tables belong to the gadget being read and must not start a new one.
    if (ScriptHost_GetWalkDepth() > 1 || l.inEntry) return;
    l.inEntry = true;
    // Skipping stays on until the gadget is created and accepted, so every early return leaves an
    // entry whose keywords are ignored but which LoaderLeave still closes properly.
    l.skipping = true;
    char family[32] = {0};
    if (!ScriptHost_CopyString("family", 0, family, sizeof family)) return;
    Gadget *g = Gadget_Create(family);
    if (!g) return;
    if (!l.panel->AddGadget(g)) {
        // A full panel: the gadget is not kept.
        Gadget_Destroy(g);
        return;
    }
    g->SetName(key);
    l.skipping = false;
    float grid[4];
    int32_t n = 0;
    l.gridPresent = ScriptHost_GetNumbers("grid", 0, grid, 4, &n) && n >= 2;
    if (l.gridPresent) {
        // Only the supplied values are overwritten. After a grid of 3, 2, 10, 5, a later gadget
        // giving just 4, 1 still uses the gaps 10 and 5.
        for (int i = 0; i < n && i < 4; i++) l.grid[i] = grid[i];
        std::snprintf(l.family, sizeof l.family, "%s", family);
        std::snprintf(l.name, sizeof l.name, "%s", key ? key : "");
    }
}

void LoaderLeaf(const char *key, int)
{
    GadgetLoader &l = s_loader;
    if (!l.inEntry || l.skipping || !l.last || !key) return;
    // LoaderEnter has already read these two, so they are not passed on as gadget keywords.
    if (!std::strcmp(key, "family") || !std::strcmp(key, "grid")) return;
    l.last->ReadKeyword(key);
}

// Cells past the panel's room are destroyed as they are refused.
void BuildGrid(Panel *panel, Gadget *g)
{
    GadgetLoader &l = s_loader;
    const int columns = Gadget_ToInt(l.grid[0]), rows = Gadget_ToInt(l.grid[1]);
    if (columns <= 0 || rows <= 0 || columns > PANEL_GADGETS || rows > PANEL_GADGETS) return;
    // Relies on the source gadget being the last one added, so this is its index and the cells
    // follow it.
    const int firstIndex = panel->gadgetCount - 1;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++) {
            // The source gadget itself serves as the first cell and keeps its plain name.
            if (r == 0 && c == 0) continue;
            Gadget *cell = Gadget_Create(l.family);
            if (!cell) return;
            cell->CopyFrom(g);
            char name[96];
            // Column comes before row: a gadget "btn" in a 3 by 2 grid gets btn_01_00 to its right
            // and btn_00_01 below.
            std::snprintf(name, sizeof name, "%s_%02d_%02d", l.name, c, r);
            cell->SetName(name);
            cell->SetPosition(g->x, g->y);
            // Move is relative, so each cell is first placed on the source. With width 50 and gap
            // 10, column 2 ends up 120 to the right.
            cell->Move((l.grid[2] + g->width) * (float)c, (l.grid[3] + g->height) * (float)r);
            if (!panel->AddGadget(cell)) {
                Gadget_Destroy(cell);
                l.last = g;
                return;
            }
            panel->ExtendBoundsByGadget(cell);
        }
    // Adding cells moved the loader's last gadget along, so it is set back to the one the script
    // described.
    l.last = g;
    if (!g->IsSelectable()) return;
    auto cellId = [&](int c, int r) -> uint32_t {
        char name[96];
        if (r == 0 && c == 0) std::snprintf(name, sizeof name, "%s", l.name);
        else std::snprintf(name, sizeof name, "%s_%02d_%02d", l.name, c, r);
        return (uint32_t)FeString_Hash(name);
    };
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++) {
            SelectableButton *b = Gadget_AsSelectable(panel->FindGadgetById((int32_t)cellId(c, r)));
            // The lookup returns the first match, which may be an older gadget with the same name;
            // one placed before this grid must not be rewired.
            if (!b || panel->GetIndexDistance(b, nullptr) < firstIndex) continue;
            // Links are set only between cells, so those on the border keep any outward link they
            // already have.
            if (r > 0) b->upId = cellId(c, r - 1);
            if (r + 1 < rows) b->downId = cellId(c, r + 1);
            if (c > 0) b->leftId = cellId(c - 1, r);
            if (c + 1 < columns) b->rightId = cellId(c + 1, r);
        }
}

void LoaderLeave()
{
    GadgetLoader &l = s_loader;
    if (!l.inEntry || ScriptHost_GetWalkDepth() > 1) return;
    l.inEntry = false;
    if (l.skipping || !l.last) return;
    Gadget *g = l.last;
    Panel *panel = l.panel;
    FeSpriteRecord *sprite = g->sprites[GADGET_STATE_NORMAL];
    // Done once all keywords are read, and before the bounds and the grid, since both use the
    // size. If either dimension is below 1, both are taken from the sprite.
    if (sprite && (g->width < 1.0f || g->height < 1.0f))
        g->SetSize(Gadget_SpriteWidth(sprite), Gadget_SpriteHeight(sprite));
    panel->ExtendBoundsByGadget(g);
    if (l.gridPresent) BuildGrid(panel, g);
    l.gridPresent = false;
}

} // namespace

void Panel_LoadGadgets(Panel *panel)
{
    if (!panel) return;
    s_loader.panel = panel;
    s_loader.inEntry = false;
    s_loader.gridPresent = false;
    ScriptHost_WalkTable(LoaderEnter, LoaderLeave, LoaderLeaf, 1);
    // Only the panel is dropped; the last gadget stays available to Panel_GetLastLoadedGadget.
    s_loader.panel = nullptr;
}

Gadget *Panel_GetLastLoadedGadget() { return s_loader.last; }

// Also forgets the last gadget and the grid gaps that otherwise carry over from one load to the
// next.
void Panel_ResetLoader()
{
    std::memset(static_cast<void *>(&s_loader), 0, sizeof s_loader);
}

// Closes the panel at once, without an exit transition, and makes it ignore the next Open or
// OpenTimedFrom.
void Panel_KeepClosed(Panel *panel)
{
    if (!panel) return;
    panel->state = PANELITEM_CLOSED;
    panel->skipNextOpen = 1;
}

void Panel_Show(Panel *panel)
{
    if (!panel) return;
    // Must be cleared first, or Open would use up the flag and return without opening.
    panel->skipNextOpen = 0;
    if (!panel->IsVisible()) panel->Open();
}
