/*
 * Lists the results of the last played round of a competition, scrolls through them and picks the
 * screen that follows. CupScore_Bind looks up the panels and remembers their layout positions,
 * CupScore_OnEnter sets colours, titles, arrows and the button bar, and CupScore_ShowResults fills
 * the table from the scroll position in the shared state `s`. The arrows change that position
 * through Scroll and draw the table again. CupScore_OnContinue goes to the congratulations, the
 * commiserations, the fixtures or out of the competition, depending on the winner and on how many
 * users are out.
 */
#include "game/screens/CupScore.h"

#include "Core/text/Language.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Commiser.h"
#include "game/screens/Congrats.h"
#include "game/screens/Fixtures.h"
#include "game/screens/InMatch.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>

namespace {
constexpr int kTitleChars = 64;
constexpr int kAlphaText = 191;
constexpr float kBoxInset = 8.0f, kBoxPadding = 16.0f;
constexpr float kShadowX = -15.0f, kShadowInset = 23.0f, kShadowTaller = 30.0f;
// Cells of each cursor per row: home then away.
constexpr int kCellsPerRow = 2;

struct CupScoreState {
    Screen *screen;
    Panel *scores;
    Gadget *names;  // Table1
    Gadget *goals;  // Table2
    Gadget *titleBox;
    // Positions from the layout, taken once in CupScore_Bind. The table is shifted from this base,
    // so repeated drawing does not add up.
    float scoresY, titleY;
    Competition *competition;
    // `first` is the index of the result in the top row and stays between 0 and `firstMax`.
    int first, firstMax;
    int resultCount;
    int32_t origin;
    // Only the first `humanCount` entries are valid.
    int32_t humans[CUPSCORE_MAX_HUMANS];
    int humanCount;
    int shownLeg;
    char subtitle[kTitleChars];
    char title[kTitleChars];
    char scoreTexts[CUPSCORE_ROWS * kCellsPerRow][CUPSCORE_SCORE_CHARS];
    TooltipBar bar;
};
CupScoreState s;

bool IsHuman(int32_t club) { return Fixtures_IsHumanClub(s.humans, s.humanCount, club) != 0; }

// Walks a column's cells in the panel's gadget order from its first one.
struct Cursor {
    int index = -1;
    explicit Cursor(Gadget *first)
    {
        // If the gadget is missing, `index` stays -1 and Next gives null from then on.
        for (int i = 0; first && s.scores && i < s.scores->gadgetCount; i++)
            if (s.scores->gadgets[i] == first) index = i;
    }
    TextBox *Next()
    {
        if (index < 0 || !s.scores || index >= s.scores->gadgetCount) return nullptr;
        // The index moves on even when the gadget is not a TextBox, so one odd cell gives null
        // without pushing later rows out of line. The cells must follow each other in the panel as
        // home, away, home, away.
        return dynamic_cast<TextBox *>(s.scores->gadgets[index++]);
    }
};

void Write(TextBox *t, const char *text, uint8_t justify, uint32_t colour)
{
    if (!t) return;
    t->SetText(text);
    t->SetTextJustify(justify, t->textJustifyV);
    t->SetColourRaw(colour);
    t->SetAlpha(kAlphaText);
    // The cell may have been hidden by an earlier, shorter list, so it is shown again here.
    t->SetHidden(false);
}

void ShowArrows()
{
    Gadget *up = s.scores ? s.scores->FindGadget("UpArrow") : nullptr;
    Gadget *down = s.scores ? s.scores->FindGadget("DownArrow") : nullptr;
    auto hide = [](Gadget *arrow, Gadget *other, bool hidden) {
        if (!arrow) return;
        arrow->SetHidden(hidden);
        // A hidden arrow must not keep the focus. It passes to the other arrow if that one is
        // showing, else the panel picks a gadget itself.
        if (hidden && s.scores && s.scores->GetFocused() == arrow) {
            if (other && !other->IsHidden()) s.scores->SetFocus(other);
            else s.scores->EnsureFocus();
        }
    };
    hide(up, down, s.first <= 0);
    hide(down, up, s.first >= s.firstMax);
}

void Scroll(int step, const char *arrow)
{
    const int to = s.first + step;
    // A step past either end is dropped without sound or redraw, which keeps `first` in its range.
    if (to < 0 || to > s.firstMax) return;
    Audio_PlaySound(AUDIO_SOUND_MOVE);
    s.first = to;
    if (Gadget *g = s.scores ? s.scores->FindGadget(arrow) : nullptr)
        g->Flash(true, FIXTURES_ARROW_FLASH_PERIOD * 10.0f, false, FIXTURES_ARROW_FLASH);
    ShowArrows();
    CupScore_ShowResults();
}

void LeaveToCommiser()
{
    Commiser_SetOrigin(s.origin);
    ScreenStack_Push("Commiser");
}

void OnEnterItem(PanelItem *item) { CupScore_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { CupScore_OnFrame(static_cast<Screen *>(item)); }
} // namespace

// The value lasts until the next CupScore_OnEnter, which takes the origin from the competition.
void CupScore_SetOrigin(int32_t origin) { s.origin = origin; }

// With 2 goals and an aggregate of 3 the text is "2" for a single match, "2 (3)" in a second leg,
// "2 (P)" for a shoot-out win and "2 (3)(P)" for both. In a plain second leg the away text ends in
// an extra space.
void CupScore_FormatScore(char out[CUPSCORE_SCORE_CHARS], int side, int goals, int aggregate, int secondLeg,
                          int wonOnPenalties)
{
    if (secondLeg && wonOnPenalties) std::snprintf(out, CUPSCORE_SCORE_CHARS, "%i (%i)(P)", goals, aggregate);
    else if (wonOnPenalties) std::snprintf(out, CUPSCORE_SCORE_CHARS, "%i (P)", goals);
    else if (secondLeg) std::snprintf(out, CUPSCORE_SCORE_CHARS, side == 0 ? "%i (%i)" : "%i (%i) ", goals, aggregate);
    else std::snprintf(out, CUPSCORE_SCORE_CHARS, "%i", goals);
}

void CupScore_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    s.scores = screen->FindPanel("Scores");
    s.names = s.scores ? s.scores->FindGadget("Table1") : nullptr;
    s.goals = s.scores ? s.scores->FindGadget("Table2") : nullptr;
    s.titleBox = screen->FindPanelGadget("CSTitle", "TitleBox");
    s.scoresY = s.scores ? s.scores->y : 0.0f;
    s.titleY = s.titleBox ? s.titleBox->y : 0.0f;
    screen->enterHandler = OnEnterItem;
    // Coming back is treated like entering: the results are read again and the list starts at the
    // top.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = CupScore_FilterInput;
    screen->popupClosedHandler = CupScore_OnPopupResult;
    screen->tickHandler = OnTick;
}

void CupScore_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    FrontEnd_SetMenuSection(Competition_GetDisplayType());
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName(Competition_GetKind() == COMPETITION_CUP ? "post_mat_cp" : "post_match");

    s.competition = GameData::GetCompetition();
    s.first = 0;
    s.origin = Competition_GetOrigin();
    if (s.names) s.names->SetColourRaw(FrontEnd_GetMenuColour2());
    if (s.goals) s.goals->SetColourRaw(FrontEnd_GetMenuColour2());
    if (Gadget *box = s.scores ? s.scores->FindGadget("TableBox") : nullptr) box->SetColourRaw(FrontEnd_GetMenuColour1());
    if (TextBox *title = dynamic_cast<TextBox *>(s.titleBox)) {
        std::snprintf(s.title, sizeof s.title, "%s", Language_GetString("RESULTS", LANGUAGE_FRONTEND));
        Util_ToUpperLatin1(s.title);
        title->SetText(s.title);
        title->SetAlpha(kAlphaText);
    }
    if (s.titleBox) s.titleBox->SetColourRaw(FrontEnd_GetMenuColour());

    s.humanCount = Fixtures_GetHumanClubs(s.humans);
    std::snprintf(s.subtitle, sizeof s.subtitle, "%s", Competition_GetName());
    Util_ToUpperLatin1(s.subtitle);
    screen->subtitle = s.subtitle;
    InMatch_SetHeaderTitles(screen);
    if (TextBox *t = dynamic_cast<TextBox *>(screen->FindPanelGadget("Header", "TitleText")))
        t->SetTextColourRaw(s.origin == ORIGIN_CUSTOM_CAREER ? FrontEnd_GetSectionColour(FIXTURES_CAREER_SECTION, 0)
                                                              : FrontEnd_GetMenuColour());

    // Has to come before the scroll limit, which needs its result count. Its own arrow update
    // still used the previous limit, so the arrows are set again below.
    CupScore_ShowResults();
    // With three results more than there are rows the limit is 3, which puts the last result in
    // the bottom row.
    s.firstMax = s.resultCount > CUPSCORE_ROWS ? s.resultCount - CUPSCORE_ROWS : 0;
    Gadget *up = s.scores ? s.scores->FindGadget("UpArrow") : nullptr;
    Gadget *down = s.scores ? s.scores->FindGadget("DownArrow") : nullptr;
    if (up) {
        up->SetPosition(CUPSCORE_UP_X, CUPSCORE_UP_Y);
        up->SetHidden(true);
    }
    if (down) {
        down->SetPosition(CUPSCORE_DOWN_X, CUPSCORE_DOWN_Y);
        down->SetHidden(s.firstMax == 0);
    }
    if (SelectableButton *b = Gadget_AsSelectable(up)) b->selectHandler = CupScore_ScrollUp;
    if (SelectableButton *b = Gadget_AsSelectable(down)) b->selectHandler = CupScore_ScrollDown;

    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(CUPSCORE_BAR_CONTINUE);
    s.bar.SetButtonText(CUPSCORE_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonPosition(CUPSCORE_BAR_CONTINUE, CUPSCORE_CONTINUE_X, s.bar.GetButtonY(CUPSCORE_BAR_CONTINUE));
    s.bar.PlaceEdges(CUPSCORE_BAR_CONTINUE);
    s.bar.SetButtonHandler(CUPSCORE_BAR_CONTINUE, CupScore_OnContinue);
    s.bar.SelectButton(CUPSCORE_BAR_CONTINUE, 0);
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);
}

// Draws the window of results that starts at `s.first` and counts the matching ones. It changes no
// competition data, so it can be called after each scroll step.
void CupScore_ShowResults()
{
    const uint8_t *round = Competition_GetLastPlayedRound();
    s.shownLeg = round ? round[ROUND_BYTE_LEG] : -1;
    if (!s.names || !s.goals) return;
    const CompetitionListEntry *list = Competition_GetResultsList();
    const bool twoLegs = Competition_GetLegs() == 2;
    const uint32_t other = FrontEnd_GetMenuColour2();
    Cursor names(s.names), goals(s.goals);
    int counted = 0, written = 0;
    // The list ends at the first entry whose home club is -1, or at its full length.
    for (int i = 0; list && i < COMPETITION_LIST_ENTRIES && list[i].home != -1; i++) {
        const CompetitionListEntry &e = list[i];
        // Only the leg played last is listed; entries of the other leg are not counted either.
        if (e.leg != s.shownLeg) continue;
        const int index = counted++;
        // Skips results above or below the window but keeps counting, since the scroll limit needs
        // the total. With `first` at 2, results 0 and 1 are passed over and result 2 lands in the
        // top row.
        if (index < s.first || written >= CUPSCORE_ROWS) continue;
        Write(names.Next(), e.homeName ? e.homeName : "", GADGET_JUSTIFY_LEFT, IsHuman(e.home) ? FIXTURES_HUMAN_COLOUR : other);
        Write(names.Next(), e.awayName ? e.awayName : "", GADGET_JUSTIFY_RIGHT, IsHuman(e.away) ? FIXTURES_HUMAN_COLOUR : other);
        // Penalties only when the fixture's shoot-out was played.
        const uint8_t *fixture = Competition_FindTeamFixture(e.home);
        // The kicks are signed bytes: 0xFF reads as -1, so two such bytes add up to -2 and no
        // shoot-out is shown.
        const int homeKicks = fixture ? (int8_t)fixture[FIXTURE_HOME_SHOOTOUT] : 0;
        const int awayKicks = fixture ? (int8_t)fixture[FIXTURE_AWAY_SHOOTOUT] : 0;
        const bool penalties = homeKicks + awayKicks > 0;
        const int secondLeg = twoLegs && e.leg == LEG_SECOND;
        // Each row has two texts of its own in the shared state: row 2 uses entries 4 and 5.
        char *homeText = s.scoreTexts[written * kCellsPerRow];
        char *awayText = s.scoreTexts[written * kCellsPerRow + 1];
        CupScore_FormatScore(homeText, 0, e.homeGoals, e.aggregateHome, secondLeg, penalties && homeKicks > awayKicks);
        CupScore_FormatScore(awayText, 1, e.awayGoals, e.aggregateAway, secondLeg, penalties && awayKicks > homeKicks);
        Write(goals.Next(), homeText, GADGET_JUSTIFY_RIGHT, IsHuman(e.home) ? FIXTURES_HUMAN_COLOUR : other);
        Write(goals.Next(), awayText, GADGET_JUSTIFY_LEFT, IsHuman(e.away) ? FIXTURES_HUMAN_COLOUR : other);
        written++;
    }
    // Hides the rows left over. The cursors already stand behind the last written row, so they
    // simply carry on.
    for (int i = written; i < CUPSCORE_ROWS; i++)
        for (int c = 0; c < kCellsPerRow; c++) {
            if (TextBox *t = names.Next()) t->SetHidden(true);
            if (TextBox *t = goals.Next()) t->SetHidden(true);
        }
    s.resultCount = counted;

    if (!s.scores) return;
    // A short list moves down by one shift per empty row; a full one sits at its layout position.
    s.scores->y = written <= CUPSCORE_ROWS - 1 ? s.scoresY + (float)(CUPSCORE_ROWS - written) * CUPSCORE_ROW_SHIFT : s.scoresY;
    const float rowH = s.names->height, y = s.names->y;
    // Rows plus a gap of 2 between them plus the padding: three rows of height 20 give 60 + 6 - 2
    // + 16 = 80. The box starts 8 above the first row, which leaves 8 below the last. The shadow
    // is then 110 high and reaches 15 past the box at top and bottom.
    const float height = (float)written * rowH + 2.0f * (float)written - 2.0f + kBoxPadding;
    if (Gadget *box = s.scores->FindGadget("TableBox")) {
        box->SetHeight(height);
        box->SetPosition(0.0f, y - kBoxInset);
        box->SetColourRaw(FrontEnd_GetMenuColour1());
    }
    if (Gadget *shadow = s.scores->FindGadget("ShadowBox")) {
        shadow->SetHeight(height + kShadowTaller);
        shadow->SetPosition(kShadowX, y - kShadowInset);
    }
    ShowArrows();
}

// Back is answered with 0 and nothing else happens, so the user leaves by CONTINUE.
int CupScore_FilterInput(Screen *, int, int code) { return code == SCREENINPUT_BACK ? 0 : 1; }

void CupScore_OnPopupResult(Screen *, int, int) {}

void CupScore_OnFrame(Screen *) { s.bar.UpdateHighlight(); }

void CupScore_ScrollUp(SelectableButton *) { Scroll(-1, "UpArrow"); }
void CupScore_ScrollDown(SelectableButton *) { Scroll(1, "DownArrow"); }

// A decided competition is handled first, because the leg and the fixtures no longer matter once
// there is a winner.
void CupScore_OnContinue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    const int32_t winner = Competition_GetWinner();
    if (winner != -1) {
        if (IsHuman(winner)) {
            Congrats_SetWinner(winner);
            Congrats_SetOrigin(s.origin);
            ScreenStack_Push("Congrats");
        } else if (Competition_CountUsersOut() == 0) {
            Fixtures_LeaveCompetition(s.origin);
        } else {
            LeaveToCommiser();
        }
        return;
    }
    // After a first leg a beaten side still has its second leg to play.
    const uint8_t *round = Competition_GetLastPlayedRound();
    // Odd leg numbers count as first legs, and only in a two-leg competition: leg 1 gives true,
    // leg 2 false. Without a played round it is false.
    const bool firstLeg = Competition_GetLegs() == 2 && round && (round[ROUND_BYTE_LEG] & 1) != 0;
    if (Competition_CountUsersOut() == 0 || firstLeg) ScreenStack_GoBack("Fixtures");
    else LeaveToCommiser();
}

int CupScore_GetResultCount() { return s.resultCount; }
int CupScore_GetScrollMax() { return s.firstMax; }
