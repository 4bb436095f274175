/*
 * Turns two list picks into a match result without a match being played. One shared state holds
 * the fixture, the score texts and the bound screen: the setters fill in the fixture, binding
 * builds the texts, and entering copies both into the gadgets and readies the result screen's
 * record. The select key then reads the lists back and sends the score on. Binding has to come
 * before entering, or the lists would be filled with blank texts.
 */
#include "game/screens/GmeScTool.h"

#include "game/data/Competition.h"
#include "game/data/WorldDb.h"
#include "game/screens/MatchScore.h"
#include "game/screens/PauseMen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/FeMusic.h"

#include <cstdio>
#include <initializer_list>

namespace {
struct GmeScToolState {
    Screen *screen;
    GmeScToolMatch match;
    char scores[GMESCTOOL_SCORES][GMESCTOOL_SCORE_CHARS];
    int built;
};
GmeScToolState s = {nullptr, {-1, -1, 0, 0}, {}, 0};

SettingButton *ScoreList(Screen *screen, const char *name)
{
    // Null when the gadget is missing or is of another kind, so callers have to test it.
    return screen ? dynamic_cast<SettingButton *>(screen->FindPanelGadget("GamScores", name)) : nullptr;
}

// The item index is the score itself, because the texts are added in order from 0. A missing list
// counts as 0.
int SelectedScore(SettingButton *list) { return list ? list->GetSelectedItem() : 0; }

void OnEnterItem(PanelItem *item) { GmeScTool_OnEnter(static_cast<Screen *>(item)); }
} // namespace

void GmeScTool_SetMatch(const GmeScToolMatch *match)
{
    if (match) s.match = *match;
}
const GmeScToolMatch *GmeScTool_GetMatch() { return &s.match; }
// Call this after GmeScTool_SetMatch, which copies the whole struct and would overwrite the origin
// again.
void GmeScTool_SetCompetition(int32_t value) { s.match.origin = value; }

const char *GmeScTool_GetScoreText(int score)
{
    return s.built && score >= 0 && score < GMESCTOOL_SCORES ? s.scores[score] : nullptr;
}

void GmeScTool_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    if (!s.built) {
        // Padding to three characters gives "  7" and " 42", and with the terminator each text
        // exactly fills its four bytes.
        for (int i = 0; i < GMESCTOOL_SCORES; i++) std::snprintf(s.scores[i], GMESCTOOL_SCORE_CHARS, "%3d", i);
        s.built = 1;
    }
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = GmeScTool_FilterInput;
    screen->popupClosedHandler = GmeScTool_OnPopupResult;
}

void GmeScTool_OnEnter(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    const char *const labels[2] = {"Home", "Away"};
    const char *const lists[2] = {"Team1Score", "Team2Score"};
    for (int side = 0; side < 2; side++) {
        SettingButton *list = ScoreList(screen, lists[side]);
        if (!list) continue;
        list->SetColourRaw(FrontEnd_GetMenuColour1());
        list->SetColourSet(true);
        list->SetText(labels[side]);
        // Emptied first because the screen can be entered again; otherwise a second entry would
        // add another 100 items and an index would still work only for the first set.
        list->itemCount = 0;
        for (int i = 0; i < GMESCTOOL_SCORES; i++) list->AddItem(s.scores[i]);
        list->SetSelectedItem(0);
    }
    const char *const names[2] = {"HomeTeamName", "AwayTeamName"};
    const int32_t clubs[2] = {s.match.homeId, s.match.awayId};
    for (int side = 0; side < 2; side++)
        if (TextBox *name = dynamic_cast<TextBox *>(screen->FindPanelGadget("GamScores", names[side])))
            name->SetText(WorldDb_GetClubName(clubs[side]));

    // The record is copied, changed and written back, so the fields not touched here keep their
    // values. Its screen is replaced only when the result screen is found.
    MatchScoreRecord record = *MatchScore_GetRecord();
    if (Screen *result = Screen_FindByName("MatchScore")) {
        for (const char *team : {"Team1", "Team2"})
            if (Gadget *g = result->FindPanelGadget("PMTeams", team)) g->SetHidden(true);
        record.screen = result;
    }
    record.origin = s.match.origin;
    record.displayType = s.match.displayType;
    MatchScore_SetRecord(&record);
    PauseMen_SetReturnToCareer(s.match.origin);
}

int GmeScTool_FilterInput(Screen *screen, int, int code)
{
    switch (code) {
    case SCREENINPUT_SELECT: {
        if (!screen) screen = s.screen;
        const int home = SelectedScore(ScoreList(screen, "Team1Score"));
        const int away = SelectedScore(ScoreList(screen, "Team2Score"));
        // With one group and no current round the competition is not told, but the result screen
        // still gets the score.
        if (Competition_GetGroupCount() > 1 || Competition_GetCurrentRound()) Competition_EnterResult(home, away);
        MatchScore_SetEnteredScore(home, away);
        // Music that is already playing is left to run on.
        if (!FeMusic_IsPlaying()) FeMusic_Play(GMESCTOOL_MUSIC_TRACK);
        ScreenStack_Push("MatchScore");
        return 0;
    }
    case SCREENINPUT_BACK: return 0;
    default: return 1;
    }
}

void GmeScTool_OnPopupResult(Screen *, int id, int answer)
{
    if (id == GMESCTOOL_POPUP_LEAVE && answer == GMESCTOOL_ANSWER_YES) {
        FrontEnd_DisarmScoreEntry();
        ScreenStack_Pop(1);
    }
}
