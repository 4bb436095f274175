// The bottom of every front-end screen. Tooltip lines map the eleven
// controller keys to texts; the lines of the current screen, its active
// panel and its focused gadget are merged and laid out as icon and text
// pairs in the screen's "Tooltip" panel. TooltipBar is a row of up to four
// clickable footer buttons T0..T3 with edge pieces.
#pragma once
#include <cstdint>

struct Gadget;
struct Panel;
struct PanelItem;
struct Screen;
struct SelectableButton;
struct TextBox;

enum TooltipKey : int32_t {
    TOOLTIPKEY_BACK = 0,
    TOOLTIPKEY_F1,
    TOOLTIPKEY_F2,
    TOOLTIPKEY_F3,
    TOOLTIPKEY_PADLR,
    TOOLTIPKEY_PADUD,
    TOOLTIPKEY_L1,
    TOOLTIPKEY_L2,
    TOOLTIPKEY_R1,
    TOOLTIPKEY_R2,
    TOOLTIPKEY_SELECT,
    TOOLTIPKEY_COUNT
};
// Lines the table holds (one per gadget, panel and screen with "tooltips").
constexpr int32_t TOOLTIP_MAX_LINES = 512;
// Width the texts are spread over, and where the full layout starts.
constexpr float TOOLTIP_LAYOUT_WIDTH = 640.0f;
constexpr float TOOLTIP_FULL_START_X = 32.0f;
// Input codes the "resultmap" keys stand for.
constexpr int32_t TOOLTIP_RESULT_SELECT = 4;
constexpr int32_t TOOLTIP_RESULT_BACK = 5;
constexpr int32_t TOOLTIP_RESULT_F1 = 6;
constexpr int32_t TOOLTIP_RESULT_F2 = 7;

// The key's index by name (ignoring case), -1 for any other name.
int32_t Tooltip_FindKey(const char *name);
// Clears key sprites and lines; reads the global "ToolTipSprites".
void Tooltip_Init();
int Tooltip_IsInitialised();
// The next line of the table, filled (read) from the script value on top of
// the host's stack: pairs {key name, string key}. -1 (reported) when the
// table is full.
int32_t Tooltip_ReadLine(int32_t read);
int32_t Tooltip_GetLineCount();
// The line's 11 entries (changeable in place); null for -1 or out of range.
const char **Tooltip_GetLine(int32_t index);
const char **Tooltip_GetCurrent();
void Tooltip_ClearLine(const char **line);
// Copies the line's non-empty entries into the current line.
void Tooltip_MergeLine(int32_t index);
int32_t Tooltip_CountCurrent();
// Rebuilds and lays out the current line; compact while a popup is open.
void Tooltip_Refresh(int compact);
// The layout of the last rebuild (0 before any).
int Tooltip_IsCompact();
void Tooltip_LayoutFull(Panel *panel);
void Tooltip_LayoutCompact(Panel *panel);
Gadget *Tooltip_GetIconGadget(Panel *panel, int32_t i);
Gadget *Tooltip_GetTextGadget(Panel *panel, int32_t i);
// The key sprite of a key (null when none).
struct FeSpriteRecord *Tooltip_GetKeySprite(int32_t key);
// The "resultmap" table on top of the host's stack into the template.
void Tooltip_ReadResultMap(PanelItem *panelTemplate);

constexpr int32_t TOOLTIPBAR_BUTTONS = 4;

struct TooltipBar {
    SelectableButton *buttons[TOOLTIPBAR_BUTTONS] = {};
    Gadget *leftEdges[TOOLTIPBAR_BUTTONS] = {};
    Gadget *rightEdges[TOOLTIPBAR_BUTTONS] = {};
    Panel *panel = nullptr;
    Screen *screen = nullptr;
    float commonWidth = -1.0f;

    // Binds the current screen's panel of that name; missing gadgets are
    // skipped.
    void Attach(const char *panelName);
    void ShowButton(int32_t index);
    void HideButton(int32_t index);
    void SetButtonText(int32_t index, const char *key);
    void SetButtonHandler(int32_t index, void (*handler)(SelectableButton *));
    void LinkButtons();
    void LinkButton(int32_t index, int32_t up, int32_t down, int32_t left, int32_t right);
    void SelectButton(int32_t index, int32_t movePointer);
    void SetButtonPosition(int32_t index, float x, float y);
    float GetButtonX(int32_t index) const;
    float GetButtonY(int32_t index) const;
    Panel *GetPanel() const { return panel; }
    void PlaceRightEdge(int32_t index, float dx);
    void PlaceEdges(int32_t index);
    void UpdateHighlight();
    void Layout();
    SelectableButton *Button(int32_t index) const;
};

float TooltipBar_GetScreenWidth();
float TooltipBar_GetLayoutScale();
