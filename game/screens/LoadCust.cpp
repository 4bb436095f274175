/*
 * Hooks up the custom career's first screen and carries out its two choices. Bind installs the
 * handlers, and entering or resuming wires the two buttons again. A new career resets first and
 * then opens the team editor, while a load hands the same reset to the save flow as a callback. A
 * popup answer can also start loading a career competition.
 */
#include "game/screens/LoadCust.h"

#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"

#include <initializer_list>

namespace {
void OnEnterItem(PanelItem *item) { LoadCust_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *, int, float) {}

void ClearInUse(int32_t teamId)
{
    // A null team record is skipped, so the caller need not check the id.
    if (uint8_t *team = CustomSquad_GetTeam(teamId)) team[CUSTOMSQUAD_TEAM_IN_USE] = 0;
}
} // namespace

void LoadCust_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = LoadCust_FilterInput;
    screen->popupClosedHandler = LoadCust_OnPopupResult;
    screen->tickHandler = OnTick;
    ClearInUse(CUSTOMTEAM_FIRST_ID);
}

void LoadCust_OnEnter(Screen *screen)
{
    if (!screen) return;
    screen->SetBackgroundName("sel_c_tm");
    if (SelectableButton *b = Gadget_AsSelectable(screen->FindPanelGadget("CustPanel", "NewCustomTeam")))
        b->selectHandler = LoadCust_New;
    if (SelectableButton *b = Gadget_AsSelectable(screen->FindPanelGadget("CustPanel", "LoadCustomTeam")))
        b->selectHandler = LoadCust_Load;
    for (const char *name : {"NewCustomTeam", "LoadCustomTeam"})
        if (Gadget *g = screen->FindPanelGadget("CustPanel", name)) g->SetColourRaw(FrontEnd_GetMenuColour());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(FrontEnd_GetSectionColour(CUSTOMCAREER_SECTION, 0));
        box->SetColourSet(true);
    }
}

int LoadCust_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_GoBack("TestScreen");
    return 0;
}

void LoadCust_ResetCareers()
{
    // Custom team ids are negative and count down from -2, hence the decrement and the >= test.
    // The in-use mark is cleared after the recreate, so the team ends up not in use whatever the
    // recreate wrote there.
    for (int32_t id = CUSTOMTEAM_FIRST_ID; id >= CUSTOMTEAM_LAST_ID; id--) {
        CustomTeam_Recreate(id);
        ClearInUse(id);
    }
    // Slots 0..3 map to the save flow's team codes 3..6.
    for (int slot = 0; slot < CUSTOMCAREER_SLOTS; slot++) SaveFlow_SetCareerFlag(SAVEFLOW_TEAM_CUSTOM_FIRST + slot, 0);
    SaveFlow_ClearCareerProgress();
}

void LoadCust_New(SelectableButton *)
{
    LoadCust_ResetCareers();
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_FIRST_ID);
    ScreenStack_Push("CustomTeam");
}

void LoadCust_Load(SelectableButton *)
{
    // Resetting first would lose the careers in memory (and with them the
    // flags a later save writes back) whenever the load then fails.
    SaveFlow_SetCustomLoadReset(LoadCust_ResetCareers);
    SaveFlow_Start(SAVEFLOW_LOAD, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN,
                   SAVEFLOW_TEAM_NONE, nullptr, Competition_GetKind());
}

void LoadCust_LoadCareer(int teamSlotCode)
{
    // The request only describes the load; SaveFlow_Run then acts on it, so it has to be set
    // first.
    SaveFlow_SetRequest(SAVEFLOW_LOAD, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN,
                        teamSlotCode, nullptr, Competition_GetKind(), 0);
    SaveFlow_Run();
}

void LoadCust_OnPopupResult(Screen *, int id, int answer)
{
    if (id != LOADCUST_POPUP_CAREER) return;
    // Yes loads custom slot 0, team code 3, whichever team is selected. Answers other than yes and
    // no leave the screen as it is.
    if (answer == LOADCUST_ANSWER_YES) LoadCust_LoadCareer(SAVEFLOW_TEAM_CUSTOM_FIRST);
    else if (answer == LOADCUST_ANSWER_NO) ScreenStack_GoBack("ManageCust");
}
