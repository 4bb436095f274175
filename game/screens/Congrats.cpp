/*
 * Shows the winner of a finished competition with its cup, then counts the win and picks the next
 * screen. Congrats_Bind installs the handlers on the screen and clears the winner, so
 * Congrats_SetWinner has to come after it and before Congrats_OnEnter. Entry copies the display
 * type and prize id into the shared state `s`; Congrats_Continue works from those copies, because
 * it resets the competition before choosing where to go. Select input and the bar's button both
 * end in Congrats_Continue.
 */
#include "game/screens/Congrats.h"

#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CompName.h"
#include "game/screens/TestScreen.h"
#include "game/screens/Upgrade.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

namespace {
// The competition table's career entries.
constexpr uint32_t kCountryBase = 1176, kCountryBytes = 1844, kCareerCountAt = 20, kCareerBase = 24, kCareerBytes = 184;
// Nine countries of five entries take counters 0 to 44, and the custom cups follow at 45; raising
// either number would run into that counter.
constexpr int kCountries = 9, kCareerEntries = 5;

struct State {
    int32_t winner = -1;
    int32_t origin;
    int32_t displayType, prize;
    Screen *screen;
    Gadget *cupGraphic;
    char teamName[CONGRATS_NAME_CHARS];
    char cupName[CONGRATS_NAME_CHARS];
    TooltipBar bar;
};
State s;

bool Career() { return s.origin == CONGRATS_ORIGIN_CAREER; }

int32_t Read32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// The counter is four bytes at 3236 + 4 * counter, so counter 13 sits at byte 3288. It is read and
// written as bytes and needs no alignment.
void AddCounter(uint8_t *team, int counter)
{
    uint8_t *at = team + CONGRATS_TROPHY_COUNTERS + 4u * (uint32_t)counter;
    const int32_t v = Read32(at) + 1;
    std::memcpy(at, &v, 4);
}

Gadget *Find(Screen *screen, const char *name)
{
    if (!screen) return nullptr;
    for (const char *panel : {"CongTitle", "CongBody"})
        if (Gadget *g = screen->FindPanelGadget(panel, name)) return g;
    return nullptr;
}

// The text is cut to 47 characters plus the terminator and capitalised in the buffer, so the
// source string stays untouched. The buffers passed in live in `s` and outlast the call. A null
// text becomes an empty one.
void SetCapitals(TextBox *box, char *buffer, const char *text)
{
    if (!box) return;
    // Names may be a user's text: copied, never a format.
    std::snprintf(buffer, CONGRATS_NAME_CHARS, "%s", text ? text : "");
    Util_ToUpperLatin1(buffer);
    box->SetText(buffer);
    box->SetTextColourRaw(CONGRATS_TEXT_COLOUR);
    box->SetHidden(false);
}

void OnEnterItem(PanelItem *item) { Congrats_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *, int, float) { s.bar.UpdateHighlight(); }
} // namespace

void Congrats_SetWinner(int32_t clubId) { s.winner = clubId; }
int32_t Congrats_GetWinner() { return s.winner; }
void Congrats_SetOrigin(int32_t origin) { s.origin = origin; }
int32_t Congrats_GetOrigin() { return s.origin; }
int32_t Congrats_GetDisplayType() { return s.displayType; }
int32_t Congrats_GetPrizeId() { return s.prize; }

void Congrats_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    // Resuming runs the full entry again, so the display type, prize and texts are fetched afresh.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = Congrats_FilterInput;
    screen->popupClosedHandler = Congrats_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->SetBackgroundName("woncup");
    s.winner = -1;
    s.cupGraphic = Find(screen, "CupGraphic");
    CompName_InitGraphicNames();
    CompName_ReleaseGraphics();
}

void Congrats_OnEnter(Screen *screen)
{
    s.screen = screen;
    CompName_ReleaseGraphics();
    s.displayType = Competition_GetDisplayType();
    s.prize = Competition_GetPrizeId();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (screen) screen->SetBackgroundName("woncup");
    if (TextBox *header = dynamic_cast<TextBox *>(screen ? screen->FindPanelGadget("CongTitle", "Header") : nullptr))
        header->SetText("");
    // Without a competition the text and trophy gadgets are left as they are, but the bar below is
    // still set up so the player can go on.
    if (Competition_IsAvailable()) {
        if (Gadget *g = Find(screen, "Congrats")) g->SetHidden(false);
        if (Gadget *g = Find(screen, "Winners")) g->SetHidden(false);
        SetCapitals(dynamic_cast<TextBox *>(Find(screen, "TeamName")), s.teamName, WorldDb_GetClubName(s.winner));
        SetCapitals(dynamic_cast<TextBox *>(Find(screen, "CupName")), s.cupName, Competition_GetName());
        if (s.cupGraphic) {
            const char *name = CompName_GetGraphicName(s.prize);
            FeSprite_LoadTexture(name);
            s.cupGraphic->SetSprite(0, name);
            s.cupGraphic->SetHidden(false);
        }
    }
    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(CONGRATS_BAR_CONTINUE);
    s.bar.SetButtonPosition(CONGRATS_BAR_CONTINUE, CONGRATS_CONTINUE_X, s.bar.GetButtonY(CONGRATS_BAR_CONTINUE));
    s.bar.SetButtonText(CONGRATS_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(CONGRATS_BAR_CONTINUE, Congrats_Continue);
    s.bar.SelectButton(CONGRATS_BAR_CONTINUE, 1);
    if (Panel *bar = s.bar.GetPanel(); bar && screen) screen->SetPortPanel(bar, 0);
}

int Congrats_FilterInput(Screen *, int, int code)
{
    if (code == SCREENINPUT_SELECT) {
        Congrats_Continue(nullptr);
        return 0;
    }
    return code == SCREENINPUT_BACK ? 0 : 1;
}

void Congrats_OnPopupResult(Screen *, int id, int answer)
{
    if (id == CONGRATS_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void Congrats_CountTrophy(uint8_t *team, int32_t prize)
{
    if (!team) return;
    if (prize == COMPNAME_PRIZE_NONE) {
        AddCounter(team, CONGRATS_CUSTOM_CUP_COUNTER);
        return;
    }
    const uint8_t *comps = FrontEnd_GetCompsTable();
    for (int c = 0; comps && c < kCountries; c++) {
        const uint8_t *country = comps + kCountryBase + (uint32_t)c * kCountryBytes;
        int32_t n = Read32(country + kCareerCountAt);
        // The count comes from table data and is clamped to 0..5: a stored 7 reads as 5, a
        // negative one as 0. A sixth entry would land on the next country's first counter.
        n = n < 0 ? 0 : n > kCareerEntries ? kCareerEntries : n;
        for (int e = 0; e < n; e++)
            if (Read32(country + kCareerBase + (uint32_t)e * kCareerBytes) == prize) {
                // For country 1, entry 2 the id is read at byte 1176 + 1844 + 24 + 2 * 184 = 3412
                // and the win goes to counter 5 * 1 + 2 = 7. Returning here counts a prize once
                // even if its id is listed twice.
                AddCounter(team, kCareerEntries * c + e);
                return;
            }
    }
}

void Congrats_Continue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    if (s.cupGraphic) s.cupGraphic->SetHidden(true);
    CompName_ReleaseGraphics();
    if (Career()) Congrats_CountTrophy(CustomSquad_GetTeam(s.winner), s.prize);
    Competition_Reset();
    // With display type 1 and reward value 0 a career goes on to Upgrade and anything else to
    // Unlock. Another type, or a value such as 3, leads to TestScreen in both cases.
    if (s.displayType != CONGRATS_DISPLAY_UNLOCK || FrontEnd_GetRewardValue() != 0) {
        TestScreen_SetReturnToCareer(Career() ? 1 : 0);
        ScreenStack_GoBack("TestScreen");
        return;
    }
    if (!Career()) {
        ScreenStack_Push("Unlock");
        return;
    }
    Upgrade_SetTeam(s.winner);
    ScreenStack_Push("Upgrade");
}
