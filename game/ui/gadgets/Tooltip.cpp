/*
 * Keeps a table of tooltip lines read from Lua, merges those that apply to the current screen into
 * one current line, and lays that out as icon and text gadgets. Tooltip_Init restarts the table
 * and loads the key sprites, so lines read before it are dropped and their indices stop being
 * valid. Tooltip_Refresh clears the current line, merges in order of rising priority and picks a
 * layout. TooltipBar is separate from that state: Attach binds gadgets by name, and its other
 * methods work on the bound pointers.
 */
#include "game/ui/gadgets/Tooltip.h"

#include "Core/graphics/Graphics.h"
#include "Core/system/Runtime.h"
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/menu/MenuInput.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {
// Position is the TooltipKey value, so the order here must match the enum.
const char *const kKeys[TOOLTIPKEY_COUNT] = {"BACK", "F1", "F2", "F3", "PADLR", "PADUD",
                                              "L1",   "L2", "R1", "R2", "SELECT"};
// Rows are handed out in order through s_lineCount. The entries are plain pointers to language
// strings, not copies, so those strings must outlive the table.
const char *s_lines[TOOLTIP_MAX_LINES][TOOLTIPKEY_COUNT];
int32_t s_lineCount;
const char *s_current[TOOLTIPKEY_COUNT];
FeSpriteRecord *s_keySprites[TOOLTIPKEY_COUNT];
int s_initialised;
int s_compact;

// Reads the table on top of the stack as {first, second} string pairs and
// hands each to `take`; entries may be pair tables or a flat list.
template <class F> void ReadPairs(int32_t maxPairs, F take)
{
    // The table stays on the stack: each branch below pops exactly what it pushed, and the caller
    // pops the table itself.
    lua_State *L = ScriptHost_GetState();
    if (!L || !lua_istable(L, -1)) return;
    const int n = (int)lua_objlen(L, -1);
    int pairs = 0;
    // maxPairs limits the pairs visited, not those taken, so a malformed pair also uses up one of
    // them.
    for (int i = 1; i <= n && pairs < maxPairs; i++) {
        lua_rawgeti(L, -1, i);
        if (lua_istable(L, -1)) {
            const char *two[2] = {nullptr, nullptr};
            int32_t count = 0;
            ScriptHost_GetStrings(nullptr, 0, two, 2, &count);
            if (two[0] && two[1]) take(two[0], two[1]);
            pairs++;
            lua_pop(L, 1);
        } else {
            lua_pop(L, 1);
            // A flat list of odd length ends here, its last entry having no partner.
            if (i + 1 > n) break;
            lua_rawgeti(L, -1, i);
            // The first push moved the table down one place, hence -2 here and -1 above.
            lua_rawgeti(L, -2, i + 1);
            // The type test keeps lua_tostring from converting numbers, so a flat pair with a bare
            // number in it is skipped.
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING)
                take(lua_tostring(L, -2), lua_tostring(L, -1));
            lua_pop(L, 2);
            pairs++;
            // Together with the loop's own step this moves past both halves: in {"BACK", "a",
            // "F1", "b"} the pairs start at 1 and 3.
            i++;
        }
    }
}

Panel *TooltipPanel(Screen *screen)
{
    return screen ? screen->FindPanelById(FeString_Hash("Tooltip")) : nullptr;
}

// Index 0 uses the bare name and later ones a numbered copy: for "Icon", 0 gives "Icon" and 3
// gives "Icon_03_00".
Gadget *Named(Panel *panel, const char *base, int32_t i)
{
    if (!panel) return nullptr;
    char name[32];
    if (i == 0) std::snprintf(name, sizeof name, "%s", base);
    else std::snprintf(name, sizeof name, "%s_%02d_%02d", base, i, 0);
    return panel->FindGadget(name);
}
} // namespace

int32_t Tooltip_FindKey(const char *name)
{
    if (!name) return -1;
    for (int32_t i = 0; i < TOOLTIPKEY_COUNT; i++)
        if (!strcasecmp(name, kKeys[i])) return i;
    return -1;
}

void Tooltip_Init()
{
    for (FeSpriteRecord *&s : s_keySprites) s = nullptr;
    // Resetting the count is enough to drop the old lines: Tooltip_GetLine refuses indices past
    // it, and Tooltip_ReadLine clears a row before reuse.
    s_lineCount = 0;
    s_compact = 0;
    for (const char *&c : s_current) c = nullptr;
    s_initialised = 1;
    lua_State *L = ScriptHost_GetState();
    if (!L) return;
    ScriptHost_RawGetGlobal("ToolTipSprites");
    if (lua_istable(L, -1) && lua_objlen(L, -1) > 1) {
        // The limit leaves room for repeated keys. A later pair replaces an earlier one, but a
        // pair with an unknown key or sprite changes nothing.
        ReadPairs(TOOLTIPKEY_COUNT * 4, [](const char *key, const char *sprite) {
            const int32_t k = Tooltip_FindKey(key);
            FeSpriteRecord *s = FeSprite_Find(sprite);
            if (k >= 0 && s) s_keySprites[k] = s;
        });
    }
    lua_pop(L, 1);
}

int Tooltip_IsInitialised() { return s_initialised; }
FeSpriteRecord *Tooltip_GetKeySprite(int32_t key) { return key >= 0 && key < TOOLTIPKEY_COUNT ? s_keySprites[key] : nullptr; }

int32_t Tooltip_ReadLine(int32_t read)
{
    if (s_lineCount >= TOOLTIP_MAX_LINES) {
        Runtime_Report("Tooltip lines: the table is full; a script's \"tooltips\" line is dropped", 1);
        return -1;
    }
    const int32_t index = s_lineCount++;
    // The row is cleared even when read is 0, which gives the caller an empty line to fill through
    // Tooltip_GetLine.
    Tooltip_ClearLine(s_lines[index]);
    if (read) {
        ReadPairs(TOOLTIPKEY_COUNT, [index](const char *key, const char *stringKey) {
            const int32_t k = Tooltip_FindKey(key);
            // The text is looked up once, when the line is read, and only its pointer is kept. A
            // key named twice keeps the last text.
            if (k >= 0) s_lines[index][k] = Language_GetString(stringKey, LANGUAGE_FRONTEND);
        });
    }
    return index;
}

int32_t Tooltip_GetLineCount() { return s_lineCount; }

const char **Tooltip_GetLine(int32_t index)
{
    return index >= 0 && index < s_lineCount ? s_lines[index] : nullptr;
}

const char **Tooltip_GetCurrent() { return s_current; }

void Tooltip_ClearLine(const char **line)
{
    if (!line) return;
    for (int32_t i = 0; i < TOOLTIPKEY_COUNT; i++) line[i] = nullptr;
}

// Entries already in the current line are overwritten, so the line merged last wins. An index of
// -1 does nothing, which lets callers pass a line index unchecked.
void Tooltip_MergeLine(int32_t index)
{
    const char **line = Tooltip_GetLine(index);
    if (!line) return;
    // An empty string counts as no entry and cannot blank out a text merged earlier.
    for (int32_t i = 0; i < TOOLTIPKEY_COUNT; i++)
        if (line[i] && line[i][0]) s_current[i] = line[i];
}

int32_t Tooltip_CountCurrent()
{
    int32_t n = 0;
    for (const char *c : s_current)
        if (c && c[0]) n++;
    return n;
}

Gadget *Tooltip_GetIconGadget(Panel *panel, int32_t i) { return Named(panel, "Icon", i); }
Gadget *Tooltip_GetTextGadget(Panel *panel, int32_t i) { return Named(panel, "Text", i); }

namespace {
// Places key i's icon at x (hidden without both text and sprite); answers x
// after it.
float PlaceIcon(Panel *panel, int32_t i, float x)
{
    Gadget *icon = Tooltip_GetIconGadget(panel, i);
    if (!icon) return x;
    FeSpriteRecord *s = s_keySprites[i];
    // Both a text and a sprite are needed. Otherwise the icon is hidden and x is returned
    // unchanged, so the text moves into the icon's place.
    if (s_current[i] && s) {
        icon->SetHidden(false);
        icon->SetPosition(x, icon->y);
        icon->sprites[0] = s;
        icon->SetSize(Gadget_SpriteWidth(s), Gadget_SpriteHeight(s));
        return x + icon->width;
    }
    icon->SetHidden(true);
    return x;
}

// Answers null both for a missing gadget and for one that is not a TextBox.
TextBox *TextAt(Panel *panel, int32_t i) { return dynamic_cast<TextBox *>(Tooltip_GetTextGadget(panel, i)); }
} // namespace

// Walks the keys in enum order with a running x: each icon moves it by its width, each text by an
// equal share of the row.
void Tooltip_LayoutFull(Panel *panel)
{
    float x = TOOLTIP_FULL_START_X;
    const int32_t n = Tooltip_CountCurrent();
    for (int32_t i = 0; i < TOOLTIPKEY_COUNT; i++) {
        x = PlaceIcon(panel, i, x);
        TextBox *t = TextAt(panel, i);
        if (!t) continue;
        if (!s_current[i]) {
            t->SetHidden(true);
            continue;
        }
        t->SetHidden(false);
        t->SetPosition(x, t->y);
        t->SetText(s_current[i]);
        // With 4 texts the share is (640 - 44 - 64) / 4 = 133: x moves on by 133 while the box is
        // made 143 wide. The test on n avoids a division by zero.
        const float a = (TOOLTIP_LAYOUT_WIDTH - 44.0f - 16.0f * (float)n) / (float)(n > 0 ? n : 1);
        t->width = a + 10.0f;
        x += a;
    }
}

// Shows only BACK and SELECT and packs them by text width instead of spreading them evenly.
void Tooltip_LayoutCompact(Panel *panel)
{
    float x = TOOLTIP_FULL_START_X;
    int32_t n = Tooltip_CountCurrent();
    // An empty current line would otherwise divide by zero below.
    if (n < 1) n = 1;
    // The widest a text box may get: with 2 filled keys (640 - 32) / 2 = 304. Filled keys that
    // this layout hides are counted too.
    const float a = (TOOLTIP_LAYOUT_WIDTH - 16.0f * (float)n) / (float)n;
    for (int32_t i = 0; i < TOOLTIPKEY_COUNT; i++) {
        const bool shown = i == TOOLTIPKEY_BACK || i == TOOLTIPKEY_SELECT;
        TextBox *t = TextAt(panel, i);
        if (!shown) {
            // Icons and texts left visible by an earlier full layout have to be hidden here.
            if (Gadget *icon = Tooltip_GetIconGadget(panel, i)) icon->SetHidden(true);
            if (t) t->SetHidden(true);
            continue;
        }
        x = PlaceIcon(panel, i, x);
        if (!t) continue;
        if (!s_current[i]) {
            t->SetHidden(true);
            continue;
        }
        t->SetHidden(false);
        t->SetPosition(x, t->y);
        t->SetText(s_current[i]);
        // With a share of 304, a text 100 wide gets a box of 117 and moves x by 121. One of 299 or
        // more gets the full 304 and moves x by 325.
        if (t->textWidth + 5.0f < a) {
            t->width = t->textWidth + 17.0f;
            x += t->textWidth + 21.0f;
        } else {
            t->width = a;
            x += a + 21.0f;
        }
    }
}

// Merges the screen's line, then the active panel's, then the focused gadget's, so the most
// specific text for a key wins.
void Tooltip_Refresh(int compact)
{
    // Set before the early return, so Tooltip_IsCompact reflects the last request even when the
    // screen has no tooltip panel.
    s_compact = compact ? 1 : 0;
    Tooltip_ClearLine(s_current);
    Screen *screen = ScreenStack_GetCurrentScreen();
    Panel *tooltip = TooltipPanel(screen);
    // Also covers a missing screen, for which TooltipPanel answers null; the uses of screen below
    // rely on this.
    if (!tooltip) return;
    if (!compact && screen->hasTooltipLine) Tooltip_MergeLine(screen->tooltipLine);
    // Port 0's active panel (a stacked popup while one is open), then the
    // focused gadget of its panel.
    if (PanelItem *active = screen->GetPortPanel(0); active && active != screen && active->hasTooltipLine)
        Tooltip_MergeLine(active->tooltipLine);
    if (Panel *panel = screen->GetPortPanelRecord(0)) {
        if (SelectableButton *focused = panel->GetFocusedSelectable()) Tooltip_MergeLine(focused->GetTooltipLine());
    }
    if (compact) Tooltip_LayoutCompact(tooltip);
    else Tooltip_LayoutFull(tooltip);
}

int Tooltip_IsCompact() { return s_compact; }

// Only BACK, F1, F2 and SELECT have an input code; pairs for other keys are ignored.
void Tooltip_ReadResultMap(PanelItem *panelTemplate)
{
    if (!panelTemplate) return;
    ReadPairs(TOOLTIPKEY_COUNT, [panelTemplate](const char *key, const char *number) {
        int32_t code = -1;
        switch (Tooltip_FindKey(key)) {
        case TOOLTIPKEY_BACK: code = TOOLTIP_RESULT_BACK; break;
        case TOOLTIPKEY_F1: code = TOOLTIP_RESULT_F1; break;
        case TOOLTIPKEY_F2: code = TOOLTIP_RESULT_F2; break;
        case TOOLTIPKEY_SELECT: code = TOOLTIP_RESULT_SELECT; break;
        // Leaves the lambda before the store, so resultMap is never indexed with -1.
        default: return;
        }
        // The number arrives as text; text that does not start with a number is stored as 0.
        panelTemplate->resultMap[code] = (int32_t)std::strtol(number, nullptr, 10);
    });
}

// ---- footer bar

float TooltipBar_GetScreenWidth()
{
    GraphicsParams p{};
    Graphics_GetParams(&p);
    return (float)p.width;
}

// Layout units per screen pixel across: 0.5 on a 1280 wide screen. A width of 0 gives 1 instead of
// a division by zero.
float TooltipBar_GetLayoutScale()
{
    const float w = TooltipBar_GetScreenWidth();
    return w > 0.0f ? 640.0f / w : 1.0f;
}

// The range check for the whole class: methods that take an index call this before they touch the
// edge arrays with it.
SelectableButton *TooltipBar::Button(int32_t i) const
{
    return i >= 0 && i < TOOLTIPBAR_BUTTONS ? buttons[i] : nullptr;
}

// The bar only borrows these gadgets, so it has to be attached again when the screen or panel is
// replaced.
void TooltipBar::Attach(const char *panelName)
{
    screen = ScreenStack_GetCurrentScreen();
    panel = screen && panelName ? screen->FindPanelById(FeString_Hash(panelName)) : nullptr;
    // Cleared before the early return, so a failed Attach leaves no pointers to an earlier panel.
    for (int32_t i = 0; i < TOOLTIPBAR_BUTTONS; i++) buttons[i] = nullptr, leftEdges[i] = rightEdges[i] = nullptr;
    if (!screen || !panel) return;
    // Forces the top byte, the alpha, to full: 0x00336699 becomes 0xFF336699.
    const uint32_t colour = FrontEnd_GetMenuColour1() | 0xFF000000u;
    for (int32_t i = 0; i < TOOLTIPBAR_BUTTONS; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "T%d", (int)i);
        buttons[i] = Gadget_AsSelectable(panel->FindGadget(name));
        std::snprintf(name, sizeof name, "T%d_RightEdge", (int)i);
        rightEdges[i] = panel->FindGadget(name);
        std::snprintf(name, sizeof name, "T%d_LeftEdge", (int)i);
        leftEdges[i] = panel->FindGadget(name);
        if (SelectableButton *b = buttons[i]) {
            b->SetSprite(0, "TT_Mid");
            for (int32_t s = 1; s < GADGET_STATES; s++) b->SetSprite(s, "TT_Mid_Hi");
            b->SetColourRaw(colour);
        }
        if (Gadget *e = rightEdges[i]) {
            e->SetSprite(0, "TT_Right");
            // Edges need a highlight sprite only for the pressed state, the one UpdateHighlight
            // gives them.
            e->SetSprite(GADGET_STATE_PRESSED, "TT_Right_Hi");
            e->SetColourRaw(colour);
        }
        if (Gadget *e = leftEdges[i]) {
            e->SetSprite(0, "TT_Left");
            e->SetSprite(GADGET_STATE_PRESSED, "TT_Left_Hi");
            e->SetColourRaw(colour);
        }
    }
    if (buttons[3]) panel->SetFocus(buttons[3]);
}

// Edges follow their button: when the button is missing, its edges are left as they are.
void TooltipBar::ShowButton(int32_t i)
{
    if (SelectableButton *b = Button(i)) {
        b->SetHidden(false);
        if (leftEdges[i]) leftEdges[i]->SetHidden(false);
        if (rightEdges[i]) rightEdges[i]->SetHidden(false);
    }
}

void TooltipBar::HideButton(int32_t i)
{
    if (SelectableButton *b = Button(i)) {
        b->SetHidden(true);
        if (leftEdges[i]) leftEdges[i]->SetHidden(true);
        if (rightEdges[i]) rightEdges[i]->SetHidden(true);
    }
}

// Gives all buttons the width of the widest text so far. The edges do not move with it, so
// PlaceEdges or Layout has to follow.
void TooltipBar::SetButtonText(int32_t i, const char *key)
{
    SelectableButton *b = Button(i);
    if (!b) return;
    b->SetTextByKey(key);
    b->textJustifyV = GADGET_JUSTIFY_CENTRE;
    // The common width only grows: a text of 80.3 makes it 81, and a later one of 60 leaves it
    // there.
    if (b->textWidth > commonWidth) commonWidth = std::ceil(b->textWidth);
    for (SelectableButton *o : buttons)
        if (o) o->width = commonWidth;
}

void TooltipBar::SetButtonHandler(int32_t i, void (*handler)(SelectableButton *))
{
    if (SelectableButton *b = Button(i)) b->selectHandler = handler;
}

// Joins each visible button to its nearest visible neighbours, so it must run again after buttons
// are shown or hidden. With 0, 1 and 3 visible, 1 leads right to 3 and 3 leads left to 1. The
// outer ends keep the ids they had.
void TooltipBar::LinkButtons()
{
    for (int32_t i = 0; i < TOOLTIPBAR_BUTTONS; i++) {
        SelectableButton *b = buttons[i];
        if (!b || b->IsHidden()) continue;
        for (int32_t j = i + 1; j < TOOLTIPBAR_BUTTONS; j++)
            if (buttons[j] && !buttons[j]->IsHidden()) {
                b->rightId = buttons[j]->id;
                break;
            }
        for (int32_t j = i - 1; j >= 0; j--)
            if (buttons[j] && !buttons[j]->IsHidden()) {
                b->leftId = buttons[j]->id;
                break;
            }
    }
}

void TooltipBar::LinkButton(int32_t i, int32_t up, int32_t down, int32_t left, int32_t right)
{
    SelectableButton *b = Button(i);
    if (!b) return;
    // An index without a button keeps the present link, as -1 does.
    auto idOf = [this](int32_t n, uint32_t keep) { return Button(n) ? Button(n)->id : keep; };
    if (up != -1) b->upId = idOf(up, b->upId);
    if (down != -1) b->downId = idOf(down, b->downId);
    if (left != -1) b->leftId = idOf(left, b->leftId);
    if (right != -1) b->rightId = idOf(right, b->rightId);
}

void TooltipBar::SelectButton(int32_t i, int32_t movePointer)
{
    SelectableButton *b = Button(i);
    if (!b || !screen || !panel) return;
    if (movePointer) {
        float l = 0.0f, t = 0.0f;
        b->GetAnchoredPosition(0.0f, 0.0f, &l, &t);
        const float cx = l + b->width / 2, cy = t + b->height / 2;
        GraphicsParams p{};
        Graphics_GetParams(&p);
        // Converts from the 640 by 512 layout to pixels: the centre (320, 256) becomes (640, 512)
        // on a 1280 by 1024 screen.
        MenuInput_WarpCursor((int32_t)(cx * (float)p.width / 640.0f), (int32_t)(cy * (float)p.height / 512.0f));
    }
    screen->SetPortPanel(panel, 0);
    panel->SetFocus(b);
}

void TooltipBar::SetButtonPosition(int32_t i, float px, float py)
{
    if (SelectableButton *b = Button(i)) b->SetPosition(px, py);
}

float TooltipBar::GetButtonX(int32_t i) const { return Button(i) ? Button(i)->x : 0.0f; }
float TooltipBar::GetButtonY(int32_t i) const { return Button(i) ? Button(i)->y : 0.0f; }

void TooltipBar::PlaceRightEdge(int32_t i, float dx)
{
    SelectableButton *b = Button(i);
    if (b && rightEdges[i]) rightEdges[i]->SetPosition(b->x + b->width + dx, b->y);
}

// Puts the edges flush against the button, using its present position and width, so call it after
// either changes.
void TooltipBar::PlaceEdges(int32_t i)
{
    SelectableButton *b = Button(i);
    if (!b) return;
    if (leftEdges[i]) leftEdges[i]->SetPosition(b->x - leftEdges[i]->width, b->y);
    if (rightEdges[i]) {
        float rx = b->x + b->width;
        const float scale = TooltipBar_GetLayoutScale();
        // On screens not 640 wide the right edge moves back by one pixel, expressed in layout
        // units, and so overlaps the button slightly.
        if (std::fabs(scale - 1.0f) > 0.00001f) rx -= scale;
        rightEdges[i]->SetPosition(rx, b->y);
    }
}

void TooltipBar::UpdateHighlight()
{
    Panel *active = screen ? screen->GetPortPanelRecord(0) : nullptr;
    for (int32_t i = 0; i < TOOLTIPBAR_BUTTONS; i++) {
        // A button is lit only while its panel is the active one on port 0. The test of panel
        // matters because active and panel can both be null and would then compare equal.
        const bool lit = buttons[i] && active == panel && panel && panel->GetFocused() == buttons[i];
        const int32_t state = lit ? GADGET_STATE_PRESSED : GADGET_STATE_NORMAL;
        if (leftEdges[i]) leftEdges[i]->SetState(state);
        if (rightEdges[i]) rightEdges[i]->SetState(state);
    }
}

// Repositions the buttons only when exactly two are visible; otherwise they keep their places.
void TooltipBar::Layout()
{
    SelectableButton *visible[TOOLTIPBAR_BUTTONS] = {};
    int32_t n = 0;
    for (SelectableButton *b : buttons)
        if (b && !b->IsHidden()) visible[n++] = b;
    if (n == 2) {
        // Whatever its width, the first button ends at 320 - 38 - 15 = 267. The second starts at
        // 373, so both stand 53 from the centre.
        visible[0]->x = 320.0f - (visible[0]->width + 38.0f) - 15.0f;
        visible[1]->x = 373.0f;
    }
    // Comes last because the edges are placed from the final button positions.
    for (int32_t i = 0; i < TOOLTIPBAR_BUTTONS; i++) PlaceEdges(i);
}
