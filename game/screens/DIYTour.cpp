/*
 * Runs the tournament rules page: entry looks up five setting buttons, gives them items and start
 * values, and keeps their numbers in one file-level state shared by the handlers. A new group
 * count rebuilds the teams-per-group items, and a change of either number recomputes their
 * product, shown as the single item of the first button. Entry must find the buttons before
 * filling them, and fill them before greying those without a choice. DIYTour_SetCustom belongs
 * before entry, because its value is passed on there and again when the rules are finished.
 */
#include "game/screens/DIYTour.h"

#include "Core/system/CRand.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/DIY.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>

namespace {
// The group counts; the teams-per-group setting offers the same values.
const char *const kGroupItems[] = {"2", "4", "8"};
// The numbers behind kGroupItems, index for index. They must rise, because DIYTour_OnGroupsChanged
// stops at the first one that gives too many teams.
const int32_t kGroupValues[] = {2, 4, 8};
constexpr int kGroupItemCount = 3;
const char *const kTwoItems[] = {"1", "2"};

enum TourSetting { TOUR_TEAMS = 0, TOUR_GROUPS, TOUR_PER_GROUP, TOUR_LEGS, TOUR_QUALIFIERS };

struct State {
    int custom;
    DiyRulesView view;
    SettingButton *settings[DIYTOUR_SETTINGS];
    TextBox *status[DIYTOUR_SETTINGS];
    int32_t groups = DIYTOUR_START_GROUPS;
    int32_t perGroup = DIYTOUR_START_PER_GROUP;
    char product[8] = "16";
    TooltipBar bar;
};
State s;

void OnEnterItem(PanelItem *item) { DIYTour_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { DIYTour_OnUpdate(static_cast<Screen *>(item)); }
void OnName(SelectableButton *) { DIY_ConfirmName(&s.view); }

// Fills settings and status so that one index means the same row in both, which
// DIYTour_GreySingleSettings relies on. Without a Rule panel every status entry ends up null.
void FindSettings(Screen *screen)
{
    Panel *rule = screen ? screen->FindPanel("Rule") : nullptr;
    s.settings[TOUR_TEAMS] = rule ? dynamic_cast<SettingButton *>(rule->FindGadget("TourRules")) : nullptr;
    for (int i = 1; i < DIYTOUR_SETTINGS; i++) s.settings[i] = DIY_NextSetting(rule, s.settings[i - 1]);
    // The status texts: the first by name, the others after it.
    Gadget *text = rule ? rule->FindGadget("SB_TourRules_1") : nullptr;
    int found = 0;
    bool seen = false;
    for (int i = 0; rule && text && i < rule->gadgetCount && found < DIYTOUR_SETTINGS; i++) {
        Gadget *g = rule->GetGadget(i);
        seen = seen || g == text;
        if (!seen || Gadget_AsSelectable(g)) continue;
        if (TextBox *t = dynamic_cast<TextBox *>(g)) s.status[found++] = t;
    }
    for (int i = found; i < DIYTOUR_SETTINGS; i++) s.status[i] = nullptr;
}

void ShowProduct()
{
    std::snprintf(s.product, sizeof s.product, "%d", (int)(s.groups * s.perGroup));
    if (SettingButton *g = s.settings[TOUR_TEAMS]) {
        g->itemCount = 0;
        g->AddItem(s.product);
        g->SetSelectedItem(0);
    }
}

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }
} // namespace

void DIYTour_SetCustom(int custom) { s.custom = custom; }

void DIYTour_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    // Resuming runs the whole entry again, so the settings are back at their start values on
    // return from another screen.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = DIY_FilterRulesInput;
    screen->popupClosedHandler = DIY_OnRulesPopupResult;
    screen->tickHandler = OnTick;
}

void DIYTour_OnEnter(Screen *screen)
{
    DIY_EnterRules(&s.view, &s.bar, screen, DIY_TOUR_SECTION, "CUP_NAME", s.custom, DIYTour_OnRandom, DIYTour_OnDone);
    if (s.view.nameBox) s.view.nameBox->selectHandler = OnName;
    FindSettings(screen);
    SettingButton **g = s.settings;
    DIY_PrepareNumberSetting(g[TOUR_TEAMS], "NUM_OF_TEAMS", true);
    DIY_PrepareNumberSetting(g[TOUR_GROUPS], "NUM_OF_GROUPS", true);
    DIY_SetNumberItems(g[TOUR_GROUPS], kGroupItems, kGroupItemCount);
    if (g[TOUR_GROUPS]) {
        g[TOUR_GROUPS]->SetSelectedItem(DIYTOUR_ENTRY_GROUPS_ITEM);
        g[TOUR_GROUPS]->SetChangeCallback(DIYTour_OnGroupsChanged);
        if (s.view.rule) s.view.rule->SetFocus(g[TOUR_GROUPS]);
    }
    DIY_PrepareNumberSetting(g[TOUR_PER_GROUP], "TEAMS_PER_GROUP", false);
    if (g[TOUR_PER_GROUP]) {
        // Only the index is set here; DIYTour_OnGroupsChanged below builds the items and keeps
        // this index if it is in range.
        g[TOUR_PER_GROUP]->SetSelectedItem(DIYTOUR_ENTRY_PER_GROUP_ITEM);
        g[TOUR_PER_GROUP]->SetChangeCallback(DIYTour_OnPerGroupChanged);
    }
    DIY_PrepareNumberSetting(g[TOUR_LEGS], "PLAY_EACH_TEAM", false);
    DIY_SetNumberItems(g[TOUR_LEGS], kTwoItems, 2);
    DIY_PrepareNumberSetting(g[TOUR_QUALIFIERS], "QUALIFIERS", false);
    DIY_SetNumberItems(g[TOUR_QUALIFIERS], kTwoItems, 2);
    if (g[TOUR_QUALIFIERS]) g[TOUR_QUALIFIERS]->SetSelectedItem(DIYTOUR_ENTRY_QUALIFIERS_ITEM);
    DIYTour_OnGroupsChanged();
    DIYTour_GreySingleSettings();
}

void DIYTour_OnUpdate(Screen *) { DIY_UpdateRules(&s.view, &s.bar); }

void DIYTour_OnGroupsChanged()
{
    SettingButton *groups = s.settings[TOUR_GROUPS], *perGroup = s.settings[TOUR_PER_GROUP];
    if (groups) s.groups = DIY_SettingNumber(groups);
    // Zero groups would pass every limit test below and give zero teams, so a number of zero or
    // less falls back to 4.
    if (s.groups <= 0) s.groups = DIYTOUR_START_GROUPS;
    if (perGroup) {
        // Read before the items are cleared, so the user's choice survives the rebuild when it
        // still fits.
        const int keep = perGroup->selectedItem;
        perGroup->itemCount = 0;
        // With 8 groups the products are 16, 32 and 64, so only the items 2 and 4 are added; with
        // 2 or 4 groups all three values stay within 32.
        for (int i = 0; i < kGroupItemCount && kGroupValues[i] * s.groups <= DIYTOUR_MAX_TEAMS; i++)
            perGroup->AddItem(kGroupItems[i]);
        perGroup->SetSelectedItem(keep);
        // If 8 teams per group (item 2) was chosen and the count goes to 8 groups, only two items
        // are left, so item 0 is taken: 2 per group, 16 teams.
        if (keep < 0 || keep >= perGroup->itemCount) perGroup->SetSelectedItem(0);
        s.perGroup = DIY_SettingNumber(perGroup);
    }
    ShowProduct();
}

void DIYTour_OnPerGroupChanged()
{
    if (s.settings[TOUR_GROUPS]) s.groups = DIY_SettingNumber(s.settings[TOUR_GROUPS]);
    if (s.settings[TOUR_PER_GROUP]) s.perGroup = DIY_SettingNumber(s.settings[TOUR_PER_GROUP]);
    ShowProduct();
}

void DIYTour_GreySingleSettings()
{
    const uint32_t c1 = FrontEnd_GetMenuColour1();
    for (int i = 0; i < DIYTOUR_SETTINGS; i++) {
        SettingButton *g = s.settings[i];
        if (!g) continue;
        if (g->itemCount <= 1) {
            g->SetState(GADGET_STATE_DISABLED);
            const uint32_t a = Channel(c1, 24);
            // The values are unsigned, so alpha is compared before subtracting: 255 becomes 155,
            // and 100 or less becomes 0 instead of wrapping round.
            const uint32_t dimmed = a > (uint32_t)DIYTOUR_GREY_STEP ? a - DIYTOUR_GREY_STEP : 0;
            g->SetColourRaw((c1 & 0xFFFFFFu) | dimmed << 24);
            uint32_t light = c1 & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                // Each colour channel is lightened by itself and capped: 200 becomes 255, as 300
                // would spill into the next channel. Alpha is kept.
                const uint32_t v = Channel(c1, shift) + DIYTOUR_GREY_STEP;
                light |= (v > 255 ? 255 : v) << shift;
            }
            g->SetItemColour(light);
            if (s.status[i]) s.status[i]->SetHidden(true);
        } else {
            g->SetState(GADGET_STATE_NORMAL);
            g->SetColourRaw(FrontEnd_GetMenuColour() | 0xFF000000u);
            g->SetItemColour(FrontEnd_GetMenuColour2());
            if (s.status[i]) s.status[i]->SetHidden(false);
        }
    }
}

void DIYTour_OnRandom(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    for (SettingButton *g : s.settings)
        if (g && g->itemCount > 0) g->SetSelectedItem(CRand_Next() % g->itemCount);
    // Teams per group was drawn from the items of the old group count, so the rebuild may put it
    // back to item 0.
    DIYTour_OnGroupsChanged();
}

void DIYTour_OnDone(SelectableButton *) { DIY_FinishRules(&s.view, "TourRules", DIY_RULES_TOURNAMENT, s.custom); }

int32_t DIYTour_GetGroups() { return s.groups; }
int32_t DIYTour_GetPerGroup() { return s.perGroup; }
const char *DIYTour_GetProductText() { return s.product; }
