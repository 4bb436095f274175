/*
 * Keeps the ready-made popup panels and the single waiting popup request. Popup_BuildAll makes two
 * instances of each layout from its panel template, and a screen borrows one by setting its owner
 * until the popup closes. Popup_Request only records what to show; Popup_OpenPending later pushes
 * it on the screen stack and fills in its text. The remaining functions look at the popup on the
 * current screen or close it.
 */
#include "game/ui/frontend/Popup.h"

#include "game/common/FeString.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"

#include <cstdio>
#include <cstring>

namespace {

// Indexed as copy * 10 + layout: the second "Popup_OK" (layout 2) is instance 12.
Panel s_popups[POPUP_INSTANCES];
uint8_t s_popupBuilt[POPUP_INSTANCES];

const char *const kPopupLayouts[POPUP_LAYOUTS] = {"Popup_YN",  "Popup_YNsm", "Popup_OK",  "Popup_OKsm", "Popup_OYN",
                                                  "Popup_MYN", "Popup_LOK",  "Popup_LYN", "Popup_LSP",  "Popup_LS"};

struct PopupRequest {
    float x, y;
    char layout[POPUP_TEXT_LENGTH];
    int32_t resultKind = POPUP_DEFAULT_RESULT_KIND;
    char text[POPUP_TEXT_LENGTH];
    char text2[POPUP_TEXT_LENGTH];
    char focus[POPUP_TEXT_LENGTH];
    int32_t pending;
    int32_t port;
    int32_t literal;
    int32_t progressTotal;
};
// One slot, not a queue: a second request before the first is opened replaces it.
PopupRequest s_request;

void Copy(char *dst, const char *src)
{
    // Cuts the text at 255 characters and stores null as an empty string.
    std::snprintf(dst, POPUP_TEXT_LENGTH, "%s", src ? src : "");
}

} // namespace

void Popup_BuildAll()
{
    for (int copy = 0; copy < 2; copy++) {
        for (int l = 0; l < POPUP_LAYOUTS; l++) {
            int i = copy * POPUP_LAYOUTS + l;
            Panel &popup = s_popups[i];
            popup.Reset();
            PanelTemplate *tmpl = PanelTemplate_Find(kPopupLayouts[l]);
            // An instance without a template stays in the array, but this flag keeps
            // Popup_FindInstance from returning it.
            s_popupBuilt[i] = tmpl != nullptr;
            popup.SetName(kPopupLayouts[l]);
            if (!tmpl) continue;
            popup.BindTemplate(kPopupLayouts[l]);
            popup.CopyHandlers(tmpl);
            std::memcpy(popup.resultMap, tmpl->resultMap, sizeof popup.resultMap);
            popup.hasTooltipLine = tmpl->hasTooltipLine;
            popup.tooltipLine = tmpl->tooltipLine;
            char path[64];
            std::snprintf(path, sizeof path, "%s.Gadgets", kPopupLayouts[l]);
            // Looks up the template's own script table by name, so the tables left by
            // PanelTemplate_LoadAll must still exist in the script state.
            if (ScriptHost_PushPath(path, nullptr, 1)) Panel_LoadGadgets(&popup);
            ScriptHost_Pop(1);
            popup.PrepareGadgets();
            popup.SetHighlightSprite("Highlighter");
        }
    }
}

void Popup_FreeAll()
{
    for (int i = 0; i < POPUP_INSTANCES; i++) {
        s_popups[i].DestroyGadgets();
        s_popups[i].Reset();
        s_popupBuilt[i] = 0;
    }
}

Panel *Popup_FindInstance(const char *layout, const Screen *owner)
{
    // Passing a null owner finds a free instance; passing a screen finds one that screen has
    // borrowed. A null layout or a hash of 0 finds nothing.
    int32_t id = layout ? FeString_Hash(layout) : 0;
    for (int i = 0; id && i < POPUP_INSTANCES; i++)
        if (s_popupBuilt[i] && s_popups[i].id == id && s_popups[i].owner == owner) return &s_popups[i];
    return nullptr;
}

void Popup_UpdateAll(float) {}

const char *Popup_GetLayoutName(int index) { return index >= 0 && index < POPUP_LAYOUTS ? kPopupLayouts[index] : nullptr; }

void Popup_Request(float, float, const char *layout, int resultKind, const char *text, const char *text2,
                   const char *focusGadget, int port, int textIsLiteral, int progressTotal)
{
    // Every popup sits in the middle of the layout space.
    s_request.x = 320.0f;
    s_request.y = 256.0f;
    Copy(s_request.layout, layout);
    s_request.resultKind = resultKind;
    Copy(s_request.text, text);
    Copy(s_request.text2, text2);
    Copy(s_request.focus, focusGadget);
    s_request.port = port;
    s_request.literal = textIsLiteral;
    s_request.progressTotal = progressTotal;
    s_request.pending = 1;
}

int Popup_IsPending() { return s_request.pending; }
float Popup_GetRequestX() { return s_request.x; }
float Popup_GetRequestY() { return s_request.y; }
const char *Popup_GetRequestLayout() { return s_request.layout; }
int Popup_GetRequestKind() { return s_request.resultKind; }

void Popup_OpenPending()
{
    // A push that yields no popup still ends in the request being cleared, so it is not tried
    // again.
    PanelItem *popup = ScreenStack_PushPopup(s_request.layout, s_request.resultKind, s_request.port);
    if (popup && popup->owner)
        popup->owner->SetPopupText(static_cast<Panel *>(popup), s_request.text, s_request.focus, s_request.literal,
                                   s_request.progressTotal);
    s_request.pending = 0;
}

bool Popup_IsAnyPortOnPopup()
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    if (!screen) return false;
    for (int port = 0; port < 4; port++) {
        // GetPortPanel reports the newest stacked popup for each port, so a popup is found
        // whichever port opened it.
        PanelItem *panel = screen->GetPortPanel(port);
        if (panel && panel->stackedPopup) return true;
    }
    return false;
}

void Popup_CloseCurrent()
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    PanelItem *panel = screen ? screen->GetPortPanel(0) : nullptr;
    if (panel && panel->stackedPopup) screen->ClosePopup(panel);
}

void Popup_CheckDeviceLost()
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    PanelItem *panel = screen ? screen->GetPortPanel(0) : nullptr;
    if (!panel || !panel->stackedPopup || panel->resultKind != 41) return;
    if (SaveFlow_CheckDevice() != 0) return;
    // Set before the pop, because the closing popup hands its result to the screen's handler.
    panel->result = -3;
    ScreenStack_Pop(1);
}
