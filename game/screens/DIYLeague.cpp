/*
 * Runs the rules screen of a league, with independent choices for the team count and the number of
 * legs. DIYLeague_Bind installs the handlers; each entry or resume prepares the shared rules view,
 * then finds and fills the two buttons. One static state links entry, tick, random and done, so
 * the custom flag must be set before entry reads it.
 */
#include "game/screens/DIYLeague.h"

#include "Core/system/CRand.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/DIY.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <initializer_list>

namespace {
const char *const kTeamItems[DIYLEAGUE_TEAM_ITEMS] = {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24"};
const char *const kLegItems[] = {"1", "2"};

struct State {
    int custom;
    DiyRulesView view;
    SettingButton *teams, *legs;
    TooltipBar bar;
};
State s;

void OnEnterItem(PanelItem *item) { DIYLeague_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { DIYLeague_OnUpdate(static_cast<Screen *>(item)); }
void OnName(SelectableButton *) { DIY_ConfirmName(&s.view); }
} // namespace

void DIYLeague_SetCustom(int custom) { s.custom = custom; }

void DIYLeague_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = DIY_FilterRulesInput;
    screen->popupClosedHandler = DIY_OnRulesPopupResult;
    screen->tickHandler = OnTick;
}

void DIYLeague_OnEnter(Screen *screen)
{
    // Has to come first: the lines below take the name box and the rule panel from the view passed
    // in here.
    DIY_EnterRules(&s.view, &s.bar, screen, DIY_SECTION, "LEAGUE_NAME", s.custom, DIYLeague_OnRandom, DIYLeague_OnDone);
    if (s.view.nameBox) s.view.nameBox->selectHandler = OnName;
    s.teams = s.view.rule ? dynamic_cast<SettingButton *>(s.view.rule->FindGadget("LeagueRules")) : nullptr;
    // Searched from the teams button, so it depends on the lookup above.
    s.legs = DIY_NextSetting(s.view.rule, s.teams);
    DIY_PrepareNumberSetting(s.teams, "NUM_OF_TEAMS", true);
    DIY_SetNumberItems(s.teams, kTeamItems, DIYLEAGUE_TEAM_ITEMS);
    DIY_PrepareNumberSetting(s.legs, "PLAY_EACH_TEAM", false);
    DIY_SetNumberItems(s.legs, kLegItems, 2);
    if (s.teams && s.view.rule) s.view.rule->SetFocus(s.teams);
}

void DIYLeague_OnUpdate(Screen *) { DIY_UpdateRules(&s.view, &s.bar); }

void DIYLeague_OnRandom(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // The two draws need no order, since neither list depends on the other. A missing button is
    // skipped, and the item count check keeps the remainder from dividing by zero.
    for (SettingButton *g : {s.teams, s.legs})
        if (g && g->itemCount > 0) g->SetSelectedItem(CRand_Next() % g->itemCount);
}

void DIYLeague_OnDone(SelectableButton *) { DIY_FinishRules(&s.view, "LeagueRules", DIY_RULES_LEAGUE, s.custom); }
