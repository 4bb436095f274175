/*
 * Carries a do-it-yourself competition from the rules screens to its start. All steps work on one
 * set-up record, which outlives the screens. A rules screen enters through DIY_EnterRules, and its
 * "DONE" reads the settings into the record through DIY_MakeRules before the team grid opens. The
 * picked teams then go to DIY_StartCompetition, which turns record and picks into competition
 * rules, and DIY_OpenCompetition shows the result. The remaining functions give the rules screens
 * a common name box, number settings and input handling.
 */
#include "game/screens/DIY.h"

#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/match/MatchEntities.h"
#include "game/screens/ContSelect.h"
#include "game/screens/CupIntro.h"
#include "game/screens/DIYTeamSel.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/common/FeString.h"
#include "game/presentation/audio/Audio.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/Background.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// DIY_GetSetup hands out its address, so other code may read and write it directly between the
// steps.
DiySetup s_setup;
// Storage behind the set-up's name after DIY_MakeRules; the record holds just a pointer, so the
// text must outlive the rules screen.
char s_name[DIY_NAME_BYTES];
SettingButton *NextSetting(Panel *panel, const Gadget *after) { return DIY_NextSetting(panel, after); }
} // namespace

// Walks the gadgets in panel order. In a panel of setting A, a plain box and setting B, asking
// after A gives B. A null start gives null, so calls can be chained, and a start that is not in
// the panel also ends in null.
SettingButton *DIY_NextSetting(Panel *panel, const Gadget *after)
{
    if (!panel || !after) return nullptr;
    bool seen = false;
    for (int i = 0; i < panel->gadgetCount; i++) {
        Gadget *g = panel->GetGadget(i);
        if (g == after) {
            seen = true;
            continue;
        }
        if (!seen) continue;
        // The name box is a setting too, but never one of the numbers.
        if (dynamic_cast<EditableSettingButton *>(g)) continue;
        if (SettingButton *s = dynamic_cast<SettingButton *>(g)) return s;
    }
    return nullptr;
}

DiySetup *DIY_GetSetup() { return &s_setup; }

void DIY_SetSetup(const DiySetup *setup)
{
    if (!setup) return;
    // The copy takes over the name pointer, not the text, so the caller's string must stay alive.
    // Given the set-up itself there is nothing to copy, but the match choice below is still
    // refreshed.
    if (setup != &s_setup) s_setup = *setup;
    ContSelectChoice choice{};
    choice.title = s_setup.name;
    choice.mode = s_setup.custom;
    choice.displayType = s_setup.kind;
    ContSelect_SetMatchChoice(&choice);
}

// Reads the leading digits of the item's text: "16" gives 16, while a text without a leading
// number gives 0. The index is checked against both the item count and the array size before it is
// used.
int32_t DIY_SettingNumber(const SettingButton *setting)
{
    if (!setting || setting->itemCount <= 0) return 0;
    const int32_t i = setting->selectedItem;
    if (i < 0 || i >= setting->itemCount || i >= SETTING_MAX_ITEMS || !setting->items[i]) return 0;
    return (int32_t)std::atoi(setting->items[i]);
}

void DIY_MakeRules(const char *panelName, const char *firstSetting, const char *nameBox, int kind, Screen *screen,
                   int custom)
{
    Panel *panel = screen && panelName ? screen->FindPanel(panelName) : nullptr;
    SettingButton *first = panel && firstSetting ? dynamic_cast<SettingButton *>(panel->FindGadget(firstSetting)) : nullptr;
    SettingButton *box = panel && nameBox ? dynamic_cast<SettingButton *>(panel->FindGadget(nameBox)) : nullptr;
    // The grid is reset before the record is filled, so the values written below are the last ones
    // and stand.
    DIYTeamSel_ResetState();
    // The name is kept here as text: the box's items may change after.
    const char *text = box ? box->FormatValue(true) : nullptr;
    std::snprintf(s_name, sizeof s_name, "%s", text ? text : "");
    s_setup.name = s_name;
    s_setup.kind = kind == DIY_RULES_CUP ? DIY_KIND_CUP : kind == DIY_RULES_LEAGUE ? DIY_KIND_LEAGUE : DIY_KIND_TOURNAMENT;
    s_setup.custom = custom;
    // Without the first setting the counts keep the values of the previous set-up, though the
    // name, kind and custom flag are already new.
    if (first) {
        SettingButton *second = NextSetting(panel, first);
        // The panel order carries the meaning: teams, groups, teams per group, legs, qualifiers.
        // Settings spelling 16, 4, 4, 2, 2 give teamCount 16, groupCount 4, teamsPerGroup 4,
        // leagueLegs 2 and qualifiers 2, with otherLegs also 2. Reordering the gadgets in the
        // layout would mix up the numbers.
        if (kind == DIY_RULES_TOURNAMENT) {
            SettingButton *perGroup = second ? NextSetting(panel, second) : nullptr;
            SettingButton *legs = perGroup ? NextSetting(panel, perGroup) : nullptr;
            SettingButton *qualifiers = legs ? NextSetting(panel, legs) : nullptr;
            s_setup.teamCount = DIY_SettingNumber(first);
            s_setup.groupCount = DIY_SettingNumber(second);
            s_setup.teamsPerGroup = DIY_SettingNumber(perGroup);
            s_setup.leagueLegs = DIY_SettingNumber(legs);
            s_setup.qualifiers = DIY_SettingNumber(qualifiers);
            s_setup.otherLegs = s_setup.leagueLegs;
        } else {
            s_setup.teamCount = DIY_SettingNumber(first);
            // Leagues and cups have just a team count and a leg count, so the group values are
            // fixed at 1. With 16 and 2, a league gets leagueLegs 2 and otherLegs 1, and a cup the
            // reverse.
            s_setup.groupCount = 1;
            s_setup.teamsPerGroup = 1;
            s_setup.qualifiers = 1;
            if (kind == DIY_RULES_LEAGUE) {
                s_setup.leagueLegs = DIY_SettingNumber(second);
                s_setup.otherLegs = 1;
            } else {
                s_setup.leagueLegs = 1;
                s_setup.otherLegs = DIY_SettingNumber(second);
            }
        }
    }
    DIY_SetSetup(&s_setup);
}

int DIY_StartCompetition(const DiyPick *picks, int count)
{
    CompetitionRules rules;
    std::memset(&rules, 0, sizeof rules);
    Competition_InitRules(&rules);
    // The typed name is user text: copied, never used as a format.
    std::snprintf(rules.name, sizeof rules.name, "%s", s_setup.name ? s_setup.name : "");
    // A tournament starts as a cup too; its groups reach the rules through groupCount,
    // teamsPerGroup and qualifiers.
    rules.kind = s_setup.kind == DIY_KIND_LEAGUE ? COMPETITION_LEAGUE : COMPETITION_CUP;
    // Held between 0 and the room in rules.teams, which the loop below fills. The number of picks
    // decides the team count here, not the teamCount of the set-up.
    if (count < 0) count = 0;
    if (count > RULES_MAX_TEAMS) count = RULES_MAX_TEAMS;
    rules.teamCount = count;
    rules.groupCount = s_setup.groupCount >= 1 ? s_setup.groupCount : 1;
    // For a tournament both leg values are equal, so its leg setting arrives here through
    // otherLegs.
    rules.legs = rules.kind == COMPETITION_LEAGUE ? s_setup.leagueLegs : s_setup.otherLegs;
    rules.qualifiers = s_setup.qualifiers;
    rules.teamsPerGroup = s_setup.teamsPerGroup;
    for (int i = 0; i < count && picks; i++) rules.teams[i] = {picks[i].clubId, picks[i].human ? 1 : 0};
    rules.displayType = DIY_DISPLAY_TYPE;
    rules.prizeId = DIY_PRIZE;
    rules.origin = s_setup.custom;
    Competition *competition = GameData::GetCompetition();
    const int result = Competition_Start(competition, &rules);
    // The rules are released whether or not the start succeeded; the result was taken before.
    Competition_DestroyRules(&rules);
    s_setup.competition = competition;
    return result;
}

// Call it after DIY_StartCompetition, because the group round question concerns the running
// competition. The cup intro's values are set before the push, so they are in place when it opens.
void DIY_OpenCompetition()
{
    if (s_setup.kind == DIY_KIND_LEAGUE) {
        ScreenStack_Push("League");
        return;
    }
    CupIntro_SetGoToLeague(Competition_IsGroupRoundPlayed() != 0 ? 1 : 0);
    CupIntro_SetCustom(s_setup.custom);
    CupIntro_SetSection(DIY_SECTION);
    ScreenStack_Push("CupIntro");
}

// ---- the rules screens' shared steps

void DIY_EnterRules(DiyRulesView *view, TooltipBar *bar, Screen *screen, int section, const char *nameTitleKey,
                    int custom, void (*onRandom)(SelectableButton *), void (*onDone)(SelectableButton *))
{
    // The view must outlive the screen's visit, since the later steps find the panel and name box
    // through it.
    if (!view) return;
    view->screen = screen;
    view->rule = screen ? screen->FindPanel("Rule") : nullptr;
    view->nameBox = view->rule ? dynamic_cast<EditableSettingButton *>(view->rule->FindGadget("EditBox")) : nullptr;
    if (bar) {
        bar->Attach("Tooltip");
        bar->HideButton(0);
        bar->HideButton(3);
        bar->SetButtonText(DIY_BAR_RANDOM, "RANDOM");
        bar->SetButtonHandler(DIY_BAR_RANDOM, onRandom);
        bar->SetButtonText(DIY_BAR_DONE, "DONE");
        bar->SetButtonHandler(DIY_BAR_DONE, onDone);
        bar->LinkButtons();
        bar->Layout();
        bar->SelectButton(DIY_BAR_DONE, 0);
    }
    // The footer above is set up even without a screen; the rest needs one.
    if (!screen) return;
    screen->SetBackgroundName("Generic");
    FrontEnd_SetMenuSection(section);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(custom == 1 ? FrontEnd_GetSectionColour(DIY_CAREER_SECTION, 0) : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    if (Gadget *table = view->rule ? view->rule->FindGadget("TableBox") : nullptr) table->SetColourRaw(FrontEnd_GetMenuColour1());
    std::snprintf(view->name, sizeof view->name, "%s", Language_GetString("DEFAULT", LANGUAGE_FRONTEND));
    if (EditableSettingButton *box = view->nameBox) {
        box->SetColour(FrontEnd_GetMenuColour());
        box->SetItemColour(FrontEnd_GetMenuColour2());
        box->SetTextByKey(nameTitleKey);
        box->itemCount = 0;
        box->AddItem(view->name);
        box->SetSelectedItem(0);
        // The box accepts 15 characters, one more than DIY_ConfirmName keeps.
        box->editBox.buffer.SetMaxLength(DIY_NAME_CHARS + 1);
        box->RefreshEditText();
        // The panel is known to exist here, as the name box was found through it.
        view->rule->SetFocus(box);
    }
}

// Acts once typing has ended. The box then holds one item again, cut to 14 characters, and
// DIY_MakeRules later reads the name from the box rather than from the view.
void DIY_ConfirmName(DiyRulesView *view)
{
    EditableSettingButton *box = view ? view->nameBox : nullptr;
    if (!box || box->IsEditing()) return;
    std::snprintf(view->name, sizeof view->name, "%.*s", DIY_NAME_CHARS, box->editBox.buffer.GetText());
    box->itemCount = 0;
    box->AddItem(view->name);
    box->SetSelectedItem(0);
}

void DIY_UpdateRules(DiyRulesView *view, TooltipBar *bar)
{
    if (bar) bar->UpdateHighlight();
    if (!view || !view->screen) return;
    // The hint disappears while the name is typed, in step with DIY_FinishRules, which ignores the
    // button during that time.
    if (const char **line = Tooltip_GetLine(view->screen->tooltipLine)) line[DIY_TOOLTIP_DONE_LINE] = DIY_IsTypingName(view) ? nullptr : "DONE";
}

// Both conditions count: a box still in edit state without the focus does not block "DONE".
bool DIY_IsTypingName(const DiyRulesView *view)
{
    if (!view || !view->nameBox || !view->rule) return false;
    return view->rule->focused == view->nameBox && view->nameBox->IsEditing();
}

void DIY_PrepareNumberSetting(SettingButton *setting, const char *titleKey, bool stringKey)
{
    if (!setting) return;
    setting->SetColourRaw(FrontEnd_GetMenuColour());
    setting->SetItemColour(FrontEnd_GetMenuColour2());
    // A string key is resolved by the gadget itself; otherwise the title is looked up here, which
    // also tries the platform table.
    if (stringKey) setting->SetTextByKey(titleKey);
    else setting->SetText(DIY_LookupTitle(titleKey));
    // Steps and wraps: with 3 items, item 2 leads to 3, which becomes 0. The callback runs after
    // the new item is set, so it reads the new number, and an empty list does nothing.
    setting->selectHandler = [](SelectableButton *b) {
        SettingButton *g = dynamic_cast<SettingButton *>(b);
        if (!g || g->itemCount <= 0) return;
        const int next = g->selectedItem + 1;
        g->SetSelectedItem(next >= g->itemCount ? 0 : next);
        if (g->changeCallback) g->changeCallback();
    };
}

// Keeps the chosen index when it still fits. Index 3 survives a new list of 6, but falls back to 0
// with a list of 2.
void DIY_SetNumberItems(SettingButton *setting, const char *const *items, int count)
{
    if (!setting) return;
    setting->itemCount = 0;
    for (int i = 0; i < count; i++) setting->AddItem(items[i]);
    if (setting->selectedItem >= setting->itemCount || setting->selectedItem < 0) setting->SetSelectedItem(0);
}

// An empty text counts as missing, so the platform table is tried next. The result is not null
// even for a null key, which lets callers format it directly.
const char *DIY_LookupTitle(const char *key)
{
    FeStringTables *tables = FeString_GetTables();
    const char *text = tables && key ? FeString_Lookup(tables, key, LANGUAGE_FRONTEND) : nullptr;
    if (!text || !text[0]) text = tables && key ? FeString_Lookup(tables, key, LANGUAGE_PLATFORM) : nullptr;
    return text && text[0] ? text : "!!String Not Found!!";
}

int DIY_FilterRulesInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void DIY_OnRulesPopupResult(Screen *, int id, int answer)
{
    if (id == DIY_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

// While the name is typed, nothing is read and no sound plays. The set-up is filled before the
// push, so the grid finds it complete when it opens.
void DIY_FinishRules(DiyRulesView *view, const char *firstSetting, int kind, int custom)
{
    if (!view || DIY_IsTypingName(view)) return;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    DIY_MakeRules("Rule", firstSetting, "EditBox", kind, view->screen, custom);
    ScreenStack_Push("DIYTeamSel");
}
