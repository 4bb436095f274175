/*
 * Offers the saved custom team or the creation of a new one. Entry and resume run the same setup,
 * which reads the in-use mark and sets the row text, the delete button and the focus to match.
 * Choosing a row leads to creation, to a question about loading a career, or to team management.
 * Popup answers arrive later in a separate handler, so the chosen slot is kept in the shared
 * state. The tick leaves the screen as soon as the save device is not ready.
 */
#include "game/screens/NwCstGame.h"

#include "game/data/CustomSquad.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/LoadCust.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>

namespace {
// Includes the terminator, so at most 15 characters of a team name are shown.
constexpr int kNameChars = 16;

struct State {
    Screen *screen = nullptr;
    Panel *panel = nullptr;
    SelectableButton *rows[NWCSTGAME_ROWS] = {};
    Gadget *deleteButton = nullptr, *shadow = nullptr;
    int rememberedSlot = SAVEFLOW_TEAM_CUSTOM_FIRST;
    char names[NWCSTGAME_ROWS][kNameChars];
};
State s;

const char *const kRowNames[NWCSTGAME_ROWS] = {"SelectNewCustomTeam"};

void OnEnterItem(PanelItem *item) { NwCstGame_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { NwCstGame_OnUpdate(static_cast<Screen *>(item)); }

// Team ids count downwards: row 0 is CUSTOMTEAM_FIRST_ID and row 1 is one less.
int32_t RowTeam(int row) { return CUSTOMTEAM_FIRST_ID - row; }

// The row whose gadget has the focus, -1 when none has.
int FocusedRow()
{
    Gadget *focused = s.panel ? s.panel->GetFocused() : nullptr;
    // Testing focused first keeps a missing focus from matching a row that was not found.
    for (int i = 0; i < NWCSTGAME_ROWS; i++)
        if (focused && focused == s.rows[i]) return i;
    return -1;
}

bool FocusedRowInUse()
{
    const int row = FocusedRow();
    return row >= 0 && NwCstGame_IsInUse(RowTeam(row));
}

// Shared by the delete button and the delete key, so both ask the same question and get their
// answer in NwCstGame_OnPopupResult.
void AskDelete()
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    Popup_Request(NWCSTGAME_POPUP_X, NWCSTGAME_POPUP_Y, "Popup_YN", NWCSTGAME_POPUP_DELETE, "DEL_CUST_SURE_MESS",
                  nullptr, "No", 0, 0, 0);
}
} // namespace

int NwCstGame_IsInUse(int32_t teamId)
{
    const uint8_t *team = CustomSquad_GetTeam(teamId);
    return team && team[CUSTOMSQUAD_TEAM_IN_USE] ? 1 : 0;
}

int NwCstGame_GetRememberedSlot() { return s.rememberedSlot; }

void NwCstGame_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    // Coming back from another screen rebuilds the rows, since a team may have been created or
    // removed meanwhile.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = NwCstGame_FilterInput;
    screen->popupClosedHandler = NwCstGame_OnPopupResult;
    screen->tickHandler = OnTick;
    // Binding marks every custom team as unused. The loop counts down because the last id is the
    // lowest.
    for (int32_t id = CUSTOMTEAM_FIRST_ID; id >= CUSTOMTEAM_LAST_ID; id--)
        if (uint8_t *team = CustomSquad_GetTeam(id)) team[CUSTOMSQUAD_TEAM_IN_USE] = 0;
}

void NwCstGame_OnEnter(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    FrontEnd_SetMenuSection(CUSTOMCAREER_SECTION);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName("sel_c_tm");
    s.panel = screen->FindPanel("CustGamePanel");
    s.deleteButton = s.panel ? s.panel->FindGadget("DeleteCustomTeam") : nullptr;
    s.shadow = s.panel ? s.panel->FindGadget("Shadowbox2") : nullptr;
    if (SelectableButton *del = Gadget_AsSelectable(s.deleteButton)) del->selectHandler = NwCstGame_OnDelete;
    for (int i = 0; i < NWCSTGAME_ROWS; i++) {
        SelectableButton *row = Gadget_AsSelectable(s.panel ? s.panel->FindGadget(kRowNames[i]) : nullptr);
        s.rows[i] = row;
        if (!row) continue;
        row->SetColourRaw(FrontEnd_GetMenuColour());
        row->selectHandler = NwCstGame_OnRow;
        const bool inUse = NwCstGame_IsInUse(RowTeam(i));
        if (inUse) {
            // No null test is needed: inUse is true only when the same lookup found a team.
            const uint8_t *team = CustomSquad_GetTeam(RowTeam(i));
            std::snprintf(s.names[i], sizeof s.names[i], "%.*s", CUSTOMSQUAD_TEAM_NAME_CHARS,
                          reinterpret_cast<const char *>(team + CUSTOMSQUAD_T_NAME));
            row->SetText(s.names[i]);
        } else {
            row->SetTextByKey("CREATE_CUSTOM_TM1");
        }
        // The delete button and its shadow belong to the saved team.
        if (i != 0) continue;
        if (s.deleteButton) s.deleteButton->SetHidden(!inUse);
        if (s.shadow) s.shadow->SetHidden(!inUse);
        // The delete button is hidden now, so the focus goes to the row. The panel cannot be null
        // here, because the row was found through it.
        if (!inUse) s.panel->SetFocus(row);
    }
}

void NwCstGame_OnRow(SelectableButton *button)
{
    for (int i = 0; i < NWCSTGAME_ROWS; i++)
        if (button && button == s.rows[i]) NwCstGame_OnSelect(i);
}

void NwCstGame_OnDelete(SelectableButton *) { AskDelete(); }

void NwCstGame_OnSelect(int row)
{
    if (row < 0 || row >= CUSTOMCAREER_SLOTS) return;
    const int32_t team = RowTeam(row);
    // Set before the branches, so the selection holds whichever way the choice leads.
    CustomTeam_SetSelectedIndex(team);
    if (!NwCstGame_IsInUse(team)) {
        ScreenStack_Push("CustomTeam");
        return;
    }
    if (SaveFlow_GetCareerFlag(row)) {
        // The popup handler receives only an id and an answer, so the slot to load has to be
        // remembered here.
        s.rememberedSlot = SAVEFLOW_TEAM_CUSTOM_FIRST + row;
        Popup_Request(NWCSTGAME_POPUP_X, NWCSTGAME_POPUP_Y, "Popup_YN", NWCSTGAME_POPUP_CAREER, "CUST_TOURN_LOAD",
                      nullptr, "Yes", 0, 0, 0);
        return;
    }
    ScreenStack_GoBack("ManageCust");
}

void NwCstGame_OnPopupResult(Screen *screen, int id, int answer)
{
    if (id == NWCSTGAME_POPUP_DELETE && answer == NWCSTGAME_ANSWER_YES) {
        SaveFlow_DeleteCustomTeam(0);
        // Runs the setup again so that the row offers creation and the delete button disappears.
        NwCstGame_OnEnter(screen ? screen : s.screen);
    } else if (id == NWCSTGAME_POPUP_CAREER && answer == NWCSTGAME_ANSWER_YES) {
        LoadCust_LoadCareer(s.rememberedSlot);
    } else if (id == NWCSTGAME_POPUP_CAREER && answer == NWCSTGAME_ANSWER_NO) {
        // Declining the career still opens the team; declining a deletion changes nothing.
        ScreenStack_GoBack("ManageCust");
    }
}

int NwCstGame_FilterInput(Screen *, int, int code)
{
    if (code == SCREENINPUT_BACK) {
        Audio_PlaySound(AUDIO_SOUND_BACK);
        ScreenStack_GoBack("TestScreen");
        return 0;
    }
    if (code == SCREENINPUT_DELETE) {
        // The key is consumed even when the focused row has no saved team; it just asks nothing
        // then.
        if (FocusedRowInUse()) AskDelete();
        return 0;
    }
    return 1;
}

void NwCstGame_OnUpdate(Screen *screen)
{
    // Every frame: the check must not read the pads again, or the menu
    // would never see a press on this screen.
    if (!SaveFlow_IsDeviceReady()) {
        // An open question is closed before leaving, since its answer would concern a screen no
        // longer in front.
        Popup_CloseCurrent();
        ScreenStack_GoBack("SelMemCrd");
        return;
    }
    // While a popup is open the tooltip line is left as it is.
    if (!screen || screen->popupCount > 0) return;
    if (const char **line = Tooltip_GetLine(screen->tooltipLine))
        line[TOOLTIPKEY_F2] = FocusedRowInUse() ? "DELETE" : nullptr;
}
