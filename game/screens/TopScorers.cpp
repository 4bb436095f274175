#include "game/screens/TopScorers.h"

#include "Core/text/Language.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Fixtures.h"
#include "game/screens/InMatch.h"
#include "game/screens/League.h"
#include "game/screens/PresetRule.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
constexpr int kTitleChars = 64;
constexpr int kGoalChars = 12;
constexpr float kBoxInset = 8.0f, kBoxPadding = 16.0f;
constexpr float kShadowPadding = 46.0f, kShadowWider = 30.0f, kShadowX = 23.0f, kShadowY = 22.0f;

struct TopScorersState {
    Screen *screen;
    int32_t fromFixtures;
    char returnScreen[PANEL_NAME_LENGTH + 1];
    const uint8_t *next;
    Panel *list;
    Gadget *names;
    Gadget *goals;
    Gadget *noGames;
    float listY;
    Competition *competition;
    char nameTexts[TOPSCORERS_ROWS][TOPSCORERS_NAME_CHARS + 1];
    char goalTexts[TOPSCORERS_ROWS][kGoalChars];
    char noGamesText[TOPSCORERS_NAME_CHARS + 1];
    char subtitle[kTitleChars];
    char roundTitle[kTitleChars];
    TooltipBar bar;
};
TopScorersState s;

// Cell r of a column: the first is the column's own gadget, the others its
// grid's.
TextBox *Cell(const char *column, int r)
{
    if (!s.list) return nullptr;
    if (r == 0) return dynamic_cast<TextBox *>(s.list->FindGadget(column));
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d_%02d", column, 0, r);
    return dynamic_cast<TextBox *>(s.list->FindGadget(name));
}

void OnEnterItem(PanelItem *item) { TopScorers_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { TopScorers_OnFrame(static_cast<Screen *>(item)); }
} // namespace

void TopScorers_SetFromFixtures(int32_t flag) { s.fromFixtures = flag; }

void TopScorers_SetReturnScreen(const char *name)
{
    std::snprintf(s.returnScreen, sizeof s.returnScreen, "%s", name ? name : "");
}

const char *TopScorers_GetReturnScreen() { return s.returnScreen[0] ? s.returnScreen : nullptr; }
void TopScorers_SetNextFixture(const uint8_t *fixture) { s.next = fixture; }

void TopScorers_FormatName(int32_t playerId, char out[TOPSCORERS_NAME_CHARS + 1])
{
    char full[96];
    const char *surname = WorldDb_GetPlayerSurname(playerId);
    if (WorldDb_IsValidPlayer(playerId)) {
        const char *first = WorldDb_GetPlayerFirstName(playerId);
        std::snprintf(full, sizeof full, "%s.%s", first ? first : "", surname ? surname : "");
    } else {
        std::snprintf(full, sizeof full, "%s", surname ? surname : "");
    }
    // At most 17 characters are shown.
    const size_t n = std::min(std::strlen(full), (size_t)TOPSCORERS_NAME_CHARS);
    std::memcpy(out, full, n);
    out[n] = 0;
}

void TopScorers_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    s.list = screen->FindPanel("ScorersList");
    s.names = s.list ? s.list->FindGadget("Table1") : nullptr;
    s.goals = s.list ? s.list->FindGadget("Table2") : nullptr;
    s.noGames = s.list ? s.list->FindGadget("NoGames") : nullptr;
    s.listY = s.list ? s.list->y : 0.0f;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = TopScorers_FilterInput;
    screen->popupClosedHandler = TopScorers_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->SetBackgroundName("top_scorers");
}

void TopScorers_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    s.competition = GameData::GetCompetition();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName("top_scorers");
    s.bar.Attach("Tooltip");
    for (int b : {0, 3}) s.bar.HideButton(b);
    for (int b : {TOPSCORERS_BAR_CONTINUE, TOPSCORERS_BAR_VIEW_TABLES}) s.bar.ShowButton(b);
    s.bar.SetButtonText(TOPSCORERS_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonText(TOPSCORERS_BAR_VIEW_TABLES, "VIEW_TABLES");
    s.bar.SetButtonHandler(TOPSCORERS_BAR_CONTINUE, TopScorers_OnContinue);
    s.bar.SetButtonHandler(TOPSCORERS_BAR_VIEW_TABLES, TopScorers_OnViewTables);
    s.bar.LinkButtons();
    s.bar.Layout();
    s.bar.SelectButton(TOPSCORERS_BAR_VIEW_TABLES, 0);
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);

    PresetRule_ShowNextMatch(screen->FindPanel("NextUp"), s.next, s.roundTitle, sizeof s.roundTitle);

    const CompetitionScorer *scorers = Competition_GetTopScorers();
    if (Gadget *t = screen->FindPanelGadget("Header", "TitleBox")) {
        t->SetColourRaw(Competition_GetOrigin() == ORIGIN_CUSTOM_CAREER
                            ? FrontEnd_GetSectionColour(FIXTURES_CAREER_SECTION, 0)
                            : FrontEnd_GetMenuColour());
        t->SetColourSet(true);
    }
    if (Gadget *box = s.list ? s.list->FindGadget("TableBox") : nullptr) box->SetColourRaw(FrontEnd_GetMenuColour1());
    std::snprintf(s.subtitle, sizeof s.subtitle, "%s", Competition_GetName());
    Util_ToUpperLatin1(s.subtitle);
    screen->subtitle = s.subtitle;
    InMatch_SetHeaderTitles(screen);

    int32_t humans[FIXTURES_MAX_HUMANS];
    const int humanCount = Fixtures_GetHumanClubs(humans);
    const uint32_t other = FrontEnd_GetMenuColour2();
    int rows = 0;
    for (int i = 0; scorers && i < COMPETITION_TOP_SCORERS && i < TOPSCORERS_ROWS; i++) {
        if (scorers[i].goals == 0) break;
        const int32_t id = scorers[i].playerId;
        // Created and custom players play for a human side.
        const bool human = id < 1 || Fixtures_IsHumanClub(humans, humanCount, WorldDb_FindPlayerClub(id));
        const uint32_t colour = human ? FIXTURES_HUMAN_COLOUR : other;
        TopScorers_FormatName(id, s.nameTexts[rows]);
        std::snprintf(s.goalTexts[rows], kGoalChars, "%i", (int)scorers[i].goals);
        if (TextBox *t = Cell("Table1", rows)) {
            t->SetText(s.nameTexts[rows]);
            t->SetColourRaw(colour);
            t->SetHidden(false);
        }
        if (TextBox *t = Cell("Table2", rows)) {
            t->SetText(s.goalTexts[rows]);
            t->SetColourRaw(colour);
            t->SetHidden(false);
        }
        rows++;
    }
    const bool none = rows == 0;
    if (TextBox *t = dynamic_cast<TextBox *>(s.noGames)) {
        if (none) {
            std::snprintf(s.noGamesText, sizeof s.noGamesText, "%s", Language_GetString("NO_GAMES", LANGUAGE_FRONTEND));
            t->SetText(s.noGamesText);
            t->SetColourRaw(other);
        }
        t->SetHidden(!none);
    } else if (s.noGames) {
        s.noGames->SetHidden(!none);
    }
    if (none) {
        if (TextBox *t = Cell("Table1", 0)) t->SetHidden(true);
        if (TextBox *t = Cell("Table2", 0)) {
            t->SetHidden(true);
            t->SetText("");
        }
    }
    const int shown = none ? 1 : rows;
    for (int r = none ? 1 : rows; r < TOPSCORERS_ROWS; r++) {
        if (TextBox *t = Cell("Table1", r)) t->SetHidden(true);
        if (TextBox *t = Cell("Table2", r)) t->SetHidden(true);
    }

    if (s.list) {
        s.list->y = shown < TOPSCORERS_ROWS ? s.listY + TOPSCORERS_FULL_DROP - TOPSCORERS_ROW_SHIFT * (float)shown : s.listY;
        Gadget *first = Cell("Table1", 0);
        const float rowH = first ? first->height : 0.0f;
        const float x = first ? first->x : 0.0f, y = first ? first->y : 0.0f;
        const float body = (float)shown * rowH + 2.0f * (float)shown - 2.0f;
        if (Gadget *box = s.list->FindGadget("TableBox")) {
            box->SetHeight(body + kBoxPadding);
            box->SetPosition(x - kBoxInset, y - kBoxInset);
        }
        if (Gadget *shadow = s.list->FindGadget("ShadowBox")) {
            const Gadget *box = s.list->FindGadget("TableBox");
            shadow->SetSize((box ? box->width : 0.0f) + kShadowWider, body + kShadowPadding);
            shadow->SetPosition(x - kShadowX, y - kShadowY);
        }
    }
    screen->SetBackgroundName("top_scorers");
}

int TopScorers_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void TopScorers_OnPopupResult(Screen *, int id, int answer)
{
    if (id == TOPSCORERS_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void TopScorers_OnFrame(Screen *) { s.bar.UpdateHighlight(); }

void TopScorers_OnContinue(SelectableButton *button)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    if (s.fromFixtures == 1) Fixtures_OnContinue(button);
    else League_OnContinue(button);
}

void TopScorers_OnViewTables(SelectableButton *)
{
    if (!s.returnScreen[0]) return;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    char name[sizeof s.returnScreen];
    std::memcpy(name, s.returnScreen, sizeof name);
    s.returnScreen[0] = 0;
    ScreenStack_GoBack(name);
}
