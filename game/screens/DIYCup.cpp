/*
 * Runs the rules screen of a cup, where the choice of legs depends on the number of teams.
 * DIYCup_Bind installs the handlers, and each entry or resume looks the buttons up again and
 * refills them. All handlers share one static state, so the custom flag has to be set before
 * entry, which passes it on. The name, tooltip bar and finishing step are handed to the shared DIY
 * functions.
 */
#include "game/screens/DIYCup.h"

#include "Core/system/CRand.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/DIY.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

namespace {
const char *const kTeamItems[DIYCUP_TEAM_ITEMS] = {"2", "4", "8", "16", "32"};
const char *const kLegItems[] = {"1", "2"};

struct State {
    int custom;
    DiyRulesView view;
    SettingButton *teams, *legs;
    TooltipBar bar;
};
State s;

void OnEnterItem(PanelItem *item) { DIYCup_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { DIYCup_OnUpdate(static_cast<Screen *>(item)); }
void OnName(SelectableButton *) { DIY_ConfirmName(&s.view); }

// "1", and "2" unless the cup has two teams.
void FillLegs()
{
    if (!s.legs) return;
    // Item 0 is "2" teams, which leaves only the first leg item; items 1 to 4 give both. Without a
    // teams button both are offered.
    const bool two = !s.teams || s.teams->selectedItem != 0;
    DIY_SetNumberItems(s.legs, kLegItems, two ? 2 : 1);
}

void FindSettings(Screen *screen)
{
    Panel *rule = screen ? screen->FindPanel("Rule") : nullptr;
    s.teams = rule ? dynamic_cast<SettingButton *>(rule->FindGadget("CupRules")) : nullptr;
    // The legs button is looked up relative to the teams button, so the teams button has to be
    // found first.
    s.legs = DIY_NextSetting(rule, s.teams);
}
} // namespace

void DIYCup_SetCustom(int custom) { s.custom = custom; }

void DIYCup_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = DIY_FilterRulesInput;
    screen->popupClosedHandler = DIY_OnRulesPopupResult;
    screen->tickHandler = OnTick;
    screen->SetBackgroundName("Generic");
    FindSettings(screen);
    if (s.teams) s.teams->SetChangeCallback(DIYCup_OnTeamCountChanged);
}

void DIYCup_OnEnter(Screen *screen)
{
    DIY_EnterRules(&s.view, &s.bar, screen, DIY_SECTION, "CUP_NAME", s.custom, DIYCup_OnRandom, DIYCup_OnDone);
    if (s.view.nameBox) s.view.nameBox->selectHandler = OnName;
    FindSettings(screen);
    DIY_PrepareNumberSetting(s.teams, "NUM_OF_TEAMS", true);
    DIY_SetNumberItems(s.teams, kTeamItems, DIYCUP_TEAM_ITEMS);
    if (s.teams) {
        s.teams->SetSelectedItem(DIYCUP_ENTRY_TEAMS_ITEM);
        s.teams->SetButtonPercent(DIYCUP_BUTTON_PERCENT);
        s.teams->SetChangeCallback(DIYCup_OnTeamCountChanged);
    }
    DIY_PrepareNumberSetting(s.legs, "KNOCK_OUT", false);
    if (s.legs) s.legs->SetButtonPercent(DIYCUP_BUTTON_PERCENT);
    // Runs after the entry team count is selected, because the number of leg items is read from
    // that selection: item 2 is "8", so both are listed.
    FillLegs();
}

void DIYCup_OnUpdate(Screen *) { DIY_UpdateRules(&s.view, &s.bar); }

void DIYCup_OnTeamCountChanged()
{
    if (!s.teams || !s.legs) return;
    // The legs list is rebuilt only when the count crosses the two-team boundary. Going from 8 to
    // 16 teams leaves it alone, while going from 4 to 2 cuts it to one item and moves the
    // selection to it.
    if (s.teams->selectedItem == 0 && s.legs->itemCount >= 2) {
        DIY_SetNumberItems(s.legs, kLegItems, 1);
        s.legs->SetSelectedItem(0);
    } else if (s.teams->selectedItem != 0 && s.legs->itemCount <= 1) {
        DIY_SetNumberItems(s.legs, kLegItems, 2);
    }
}

void DIYCup_OnRandom(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    if (s.teams) s.teams->SetSelectedItem(CRand_Next() % DIYCUP_TEAM_ITEMS);
    // Refilled before the legs draw so that the draw uses the new item count: if "2" teams came up
    // there is one item, and any remainder by 1 is 0.
    FillLegs();
    if (s.legs && s.legs->itemCount > 0) s.legs->SetSelectedItem(CRand_Next() % s.legs->itemCount);
}

void DIYCup_OnDone(SelectableButton *) { DIY_FinishRules(&s.view, "CupRules", DIY_RULES_CUP, s.custom); }
