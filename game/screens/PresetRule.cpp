/*
 * Fills and runs a read-only screen of competition rules. The screen below hands its data to
 * PresetRule_Setup, which must happen before entry, because PresetRule_OnEnter takes the
 * competition, the next fixture and the from-fixtures flag from that stored copy. Entry and resume
 * share one handler that rebuilds the header, the next match, the tooltip bar and the rule rows.
 * All state sits in the single record `s`, including the text buffers. The flag is used again
 * after entry: it picks the continue action and is passed on to the top scorers.
 */
#include "game/screens/PresetRule.h"

#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Fixtures.h"
#include "game/screens/InMatch.h"
#include "game/screens/League.h"
#include "game/screens/TopScorers.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>

namespace {
constexpr int kTitleChars = 64;
constexpr int kNumberChars = 12;
constexpr int kGroupedRows = 5, kPlainRows = 2;
constexpr float kRowGap = 5.0f, kRowHeight = 23.0f, kBoxPadding = 20.0f;
constexpr float kBoxY = -80.0f, kShadowX = -15.0f, kShadowY = -94.0f, kShadowTaller = 30.0f;
constexpr int kAlphaTitle = 191, kAlphaDim = 128;

// One static record for the one screen. The text buffers live here rather than on the stack, so
// text given to the gadgets and the screen stays valid after the filling call returns.
struct PresetRuleState {
    Screen *screen;
    PresetRuleSetup setup;
    Competition *competition;
    int rows;
    char numbers[PRESETRULE_ROWS][kNumberChars];
    char subtitle[kTitleChars];
    char roundTitle[kTitleChars];
    TooltipBar bar;
};
PresetRuleState s;

// Row r of the list: the first is `Table1`, the others its grid's.
Gadget *Row(Panel *panel, int r)
{
    if (!panel) return nullptr;
    if (r == 0) return panel->FindGadget("Table1");
    char name[32];
    // Column 0 is fixed and the row has two digits, so r = 3 looks up "Table1_00_03".
    std::snprintf(name, sizeof name, "Table1_%02d_%02d", 0, r);
    return panel->FindGadget(name);
}

// Shows row r with its title and value. r indexes `s.numbers` unchecked, so it must be 0 to
// PRESETRULE_ROWS - 1. A row that is a plain text box gets its title but no value; a missing
// gadget is skipped.
void SetRow(Panel *panel, int r, const char *titleKey, int32_t value)
{
    std::snprintf(s.numbers[r], kNumberChars, "%i", (int)value);
    Gadget *g = Row(panel, r);
    if (SettingButton *row = dynamic_cast<SettingButton *>(g)) {
        row->SetTextByKey(titleKey);
        // Entry also runs on resume, so the old item is dropped first; otherwise the new value
        // would be appended behind it and item 0 would still be the earlier one.
        row->itemCount = 0;
        row->AddItem(s.numbers[r]);
        row->SetSelectedItem(0);
        // An earlier entry with fewer rows may have hidden this one.
        row->SetHidden(false);
    } else if (TextBox *t = dynamic_cast<TextBox *>(g)) {
        t->SetTextByKey(titleKey);
        t->SetHidden(false);
    }
}

// The downcast holds because PresetRule_Bind installs these handlers on a Screen.
void OnEnterItem(PanelItem *item) { PresetRule_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { PresetRule_OnFrame(static_cast<Screen *>(item)); }
} // namespace

// A null setup keeps the previous one. The copy is shallow: the competition and fixture pointers
// are read again on each entry and resume, so what they point to must live as long as the screen
// is in use.
void PresetRule_Setup(const PresetRuleSetup *setup)
{
    if (setup) s.setup = *setup;
}
const PresetRuleSetup *PresetRule_GetSetup() { return &s.setup; }
int PresetRule_GetRowCount() { return s.rows; }

void PresetRule_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = PresetRule_FilterInput;
    screen->popupClosedHandler = PresetRule_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->SetBackgroundName("comp_rules");
}

void PresetRule_ShowNextMatch(Panel *panel, const uint8_t *fixture, char *roundTitle, int size)
{
    if (!panel) return;
    int32_t humans[FIXTURES_MAX_HUMANS];
    const int humanCount = Fixtures_GetHumanClubs(humans);
    const char *names[2] = {"Team1", "Team2"};
    for (int side = 0; side < 2; side++) {
        TextBox *t = dynamic_cast<TextBox *>(panel->FindGadget(names[side]));
        if (!t) continue;
        // Without a fixture the name is emptied and its colour is left as it was.
        if (!fixture) {
            t->SetText("");
            continue;
        }
        const int32_t club = side == 0 ? Competition_GetFixtureHome(fixture) : Competition_GetFixtureAway(fixture);
        const char *name = WorldDb_GetClubName(club);
        t->SetText(name ? name : "");
        t->SetTextColourRaw(Fixtures_IsHumanClub(humans, humanCount, club) ? FIXTURES_HUMAN_COLOUR
                                                                           : FIXTURES_CPU_NEXT_COLOUR);
    }
    if (Gadget *g = panel->FindGadget("NextUp")) {
        g->SetColourRaw(g->normalColour);
        g->SetAlpha(kAlphaTitle);
    }
    if (TextBox *t = dynamic_cast<TextBox *>(panel->FindGadget("Versus"))) t->SetTextByKey(fixture ? "VERSUS" : "");
    if (TextBox *t = dynamic_cast<TextBox *>(panel->FindGadget("GameType"))) {
        t->SetAlpha(kAlphaDim);
        const char *round = Competition_GetRoundName(Competition_GetCurrentRound());
        // The name is copied before it is capitalised, so the competition's own text is not
        // changed. A name longer than size - 1 characters is cut. When the panel has no `GameType`
        // text box, the caller's buffer is not written.
        std::snprintf(roundTitle, (size_t)size, "%s", round ? round : "");
        Util_ToUpperLatin1(roundTitle);
        t->SetText(roundTitle);
    }
}

void PresetRule_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    // The competition handed over wins, and the running one is the fallback. This pointer supplies
    // the rule figures; the kind, name and origin are asked from the Competition functions.
    s.competition = s.setup.competition ? s.setup.competition : GameData::GetCompetition();
    screen->SetBackgroundName("top_Scorers");
    if (Panel *title = screen->FindPanel("RuleTitle")) screen->SetPortPanel(title, 0);
    Screen *below = ScreenStack_GetScreenBelow(1);
    // The top scorers screen is told where to return before it can be opened from here; the name
    // is null when no screen lies below.
    TopScorers_SetReturnScreen(below ? below->name : nullptr);

    Panel *list = screen->FindPanel("RuleList");
    Gadget *box = list ? list->FindGadget("TableBox") : nullptr;
    if (box) box->SetColourRaw(FrontEnd_GetMenuColour1());
    if (Gadget *t = screen->FindPanelGadget("Header", "TitleBox")) {
        t->SetColourRaw(Competition_GetOrigin() == ORIGIN_CUSTOM_CAREER
                            ? FrontEnd_GetSectionColour(FIXTURES_CAREER_SECTION, 0)
                            : FrontEnd_GetMenuColour());
        t->SetColourSet(true);
    }
    std::snprintf(s.subtitle, sizeof s.subtitle, "%s", Competition_GetName());
    Util_ToUpperLatin1(s.subtitle);
    screen->subtitle = s.subtitle;
    InMatch_SetHeaderTitles(screen);

    PresetRule_ShowNextMatch(screen->FindPanel("NextMatch"), s.setup.nextFixture, s.roundTitle, sizeof s.roundTitle);
    screen->SetBackgroundName("comp_rules");

    s.bar.Attach("Tooltip");
    // Visibility, texts and handlers are settled before LinkButtons and Layout, so those two work
    // on the final set of buttons.
    for (int b : {0, 3}) s.bar.HideButton(b);
    for (int b : {PRESETRULE_BAR_CONTINUE, PRESETRULE_BAR_STANDING}) s.bar.ShowButton(b);
    s.bar.SetButtonText(PRESETRULE_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonText(PRESETRULE_BAR_STANDING, "STANDING");
    s.bar.SetButtonHandler(PRESETRULE_BAR_CONTINUE, PresetRule_OnContinue);
    s.bar.SetButtonHandler(PRESETRULE_BAR_STANDING, PresetRule_OnStanding);
    s.bar.LinkButtons();
    s.bar.Layout();
    s.bar.SelectButton(PRESETRULE_BAR_STANDING, 0);
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);

    // The rules rows.
    const CompetitionRules *rules = s.competition ? &s.competition->rules : nullptr;
    // A cup with a single group counts as plain, as does a competition of another kind, and both
    // get the two-row list.
    const bool grouped = rules && Competition_GetKind() == COMPETITION_CUP && rules->groupCount > 1;
    if (grouped) {
        s.rows = kGroupedRows;
        SetRow(list, 0, "NUM_OF_TEAMS", rules->teamCount);
        SetRow(list, 1, "NUM_OF_GROUPS", rules->groupCount);
        SetRow(list, 2, "TEAMS_PER_GROUP", rules->teamsPerGroup);
        SetRow(list, 3, "PLAY_EACH_TEAM", rules->legs);
        SetRow(list, 4, "QUALIFIERS", rules->qualifiers);
    } else {
        s.rows = kPlainRows;
        // With no competition at all the two rows still appear, with the value 0.
        SetRow(list, 0, "NUM_OF_TEAMS", rules ? rules->teamCount : 0);
        // The flag changes just the title; the number under either title is the rules' legs.
        SetRow(list, 1, s.setup.fromFixtures == 1 ? "KNOCK_OUT" : "PLAY_EACH_TEAM", rules ? rules->legs : 0);
    }
    // Hides the rows left over from the list's full length: with 2 rows in use, rows 2, 3 and 4.
    for (int r = s.rows; r < PRESETRULE_ROWS; r++)
        if (Gadget *g = Row(list, r)) g->SetHidden(true);
    for (int r = 0; r < PRESETRULE_ROWS; r++) {
        char name[24];
        // These names count from 1 while r counts from 0, so row 0 pairs with "SB_Table1_1". With
        // 2 rows in use, numbers 3 to 5 are hidden.
        std::snprintf(name, sizeof name, "SB_Table1_%d", r + 1);
        if (Gadget *g = list ? list->FindGadget(name) : nullptr) g->SetHidden(r >= s.rows);
    }
    const float a = (float)s.rows;
    // There is one gap fewer than rows, plus the padding. Five rows give 20 + 115 + 20 = 155, and
    // two rows give 5 + 46 + 20 = 71.
    const float height = (a * kRowGap - kRowGap) + a * kRowHeight + kBoxPadding;
    if (box) {
        box->SetSize(PRESETRULE_BOX_WIDTH, height);
        box->SetPosition(0.0f, kBoxY);
    }
    if (Gadget *shadow = list ? list->FindGadget("SB_TableBox") : nullptr) {
        // The shadow follows the box height: 155 becomes 185 and 71 becomes 101.
        shadow->SetSize(PRESETRULE_SHADOW_WIDTH, height + kShadowTaller);
        shadow->SetPosition(kShadowX, kShadowY);
    }
}

int PresetRule_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void PresetRule_OnPopupResult(Screen *, int id, int answer)
{
    if (id == PRESETRULE_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void PresetRule_OnFrame(Screen *) { s.bar.UpdateHighlight(); }

// Hands the press to the handler of the screen that opened this one, so the flag in the setup must
// name the right opener. Any value other than 1 goes to the league.
void PresetRule_OnContinue(SelectableButton *button)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    if (s.setup.fromFixtures == 1) Fixtures_OnContinue(button);
    else League_OnContinue(button);
}

void PresetRule_OnStanding(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Set before the push, so the flag is already in place when the top scorers screen is entered.
    TopScorers_SetFromFixtures(s.setup.fromFixtures);
    ScreenStack_Push("TopScorers");
}
