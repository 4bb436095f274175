/*
 * Runs a grid of club-name boxes with star ratings, and keeps a preview model dressed in the home
 * kit of the club whose box has the focus. The gadgets, club ids and refresh flag sit in one
 * shared state. TeamName_Attach has to find the gadgets before TeamName_FillGrid can put a list in
 * them. The ids kept by that fill then tie a box to its club, both for the preview and when an
 * edit writes the names to the data-edit record. The kit changes in the preview step, run on entry
 * and on active updates, so other code only raises the refresh flag.
 */
#include "game/screens/TeamName.h"

#include "Core/system/CRand.h"
#include "game/data/DataEdit.h"
#include "game/data/EditTables.h"
#include "game/data/WorldDb.h"
#include "game/screens/DataEditor.h"
#include "game/screens/FePreview.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"

#include <cstdlib>
#include <cstring>

#include "Core/file/LittleEndian.h"

namespace {
constexpr float kRowHeight = 16.0f, kRowGap = 2.0f, kBoxExtra = 16.0f, kShadowExtra = 48.0f, kArrowRise = 15.0f;
constexpr int kActive = 1;
// A club entry's name field holds 31 characters and a zero.
constexpr int kClubNameChars = 31;

struct State {
    Panel *panel;
    int mode;
    Gadget *editorBox; // `TeamEdit`'s `TeamBox`
    // Box i, star gadget i and ids[i] belong to the same club, so the three must stay in step.
    Gadget *boxes[TEAMNAME_BOXES];
    Gadget *stars[TEAMNAME_BOXES];
    int32_t ids[TEAMNAME_IDS];
    // The number of valid ids, which may exceed TEAMNAME_BOXES; loops over the boxes need both
    // limits.
    int count;
    int32_t previewClub;
    int refresh;
    char names[TEAMNAME_BOXES][kClubNameChars + 1];
};
// previewClub starts at -1, meaning no club, so the first focused club counts as a change and gets
// its kit.
State s{nullptr, 0, nullptr, {}, {}, {}, 0, -1, 0, {}};

int BoxIndex(const Gadget *g)
{
    // The test on g matters because a slot in boxes may itself be null: a null gadget would
    // otherwise match it instead of giving -1.
    for (int i = 0; g && i < TEAMNAME_BOXES; i++)
        if (s.boxes[i] == g) return i;
    return -1;
}

void SetBoxText(int i, const char *text)
{
    if (EditableBox *b = dynamic_cast<EditableBox *>(s.boxes[i])) {
        b->SetText(text);
        // TeamName_StoreNames reads the name from the box's buffer, so the edit text is loaded
        // along with the shown text.
        b->LoadEditText();
    } else if (TextBox *t = dynamic_cast<TextBox *>(s.boxes[i])) {
        t->SetText(text);
    }
}

void SetStars(int i, float value, bool shown)
{
    if (StarsBox *b = dynamic_cast<StarsBox *>(s.stars[i])) b->SetValue(value);
    if (s.stars[i]) s.stars[i]->SetHidden(!shown);
}

int CompareIds(const void *a, const void *b)
{
    // The ids are native ints; the front end compares little-endian words.
    uint8_t wa[4], wb[4];
    LittleEndian_Put32(wa, (uint32_t)*static_cast<const int32_t *>(a));
    LittleEndian_Put32(wb, (uint32_t)*static_cast<const int32_t *>(b));
    return FrontEnd_CompareClubNames(wa, wb);
}

// The list's clubs, sorted by name for a league, cut to the ids kept.
int BuildList(int index, int list, int national, int32_t out[TEAMNAME_IDS])
{
    int n = 0;
    if (national) {
        const NationalRegion *row = PreMatchV_GetNationalRegion(index);
        // A national row keeps its table order and ends at the first -1; a missing row gives an
        // empty list.
        for (int i = 0; row && i < NATIONAL_REGION_TEAMS && row->teams[i] != -1 && n < TEAMNAME_IDS; i++)
            out[n++] = row->teams[i];
        return n;
    }
    // Static storage keeps the full club array off the stack, but makes the function
    // non-reentrant.
    static int32_t all[DATAEDIT_CLUBS];
    int total = 0;
    const int count = WorldDb_GetGroupClubCount(index, list);
    for (int j = 0; j < count && total < DATAEDIT_CLUBS; j++) all[total++] = WorldDb_GetGroupClub(index, list, j);
    // The sort comes before the cut to TEAMNAME_IDS, so the clubs kept are the first by name and
    // not the first in the group.
    std::qsort(all, (size_t)total, sizeof(int32_t), CompareIds);
    for (int j = 0; j < total && n < TEAMNAME_IDS; j++) out[n++] = all[j];
    return n;
}

void Layout(int shown)
{
    Panel *p = s.panel;
    Gadget *bg = p ? p->FindGadget("BGBox") : nullptr;
    Gadget *shadow = p ? p->FindGadget("MainShadbox") : nullptr;
    Gadget *arrow = p ? p->FindGadget("DownArrow") : nullptr;
    const int rows = shown / TEAMNAME_COLUMNS + (shown % TEAMNAME_COLUMNS > 0 ? 1 : 0);
    // There is a gap between rows but none after the last. Three rows give 48 + 6 - 2 = 52, so
    // BGBox becomes 68 high and MainShadbox 100.
    const float h = rows * kRowHeight + kRowGap * rows - kRowGap;
    if (bg) bg->SetHeight(h + kBoxExtra);
    if (shadow) shadow->SetHeight(h + kShadowExtra);
    // Uses the shadow's height, so it has to follow the resize above.
    if (arrow && bg && shadow) arrow->SetPosition(bg->width * 0.5f, shadow->y + shadow->height - kArrowRise);
}

void PreviewStep()
{
    const int32_t focused = TeamName_GetFocusedClub(s.panel);
    // A refresh sets the kit again even if the club is unchanged; without one, only a move to a
    // different club does. With no club focused the last preview stays.
    if (s.refresh || (focused != s.previewClub && focused != -1)) {
        if (focused != -1) {
            s.previewClub = focused;
            FePreview_SetHomeKit(FePreview_GetModel(0), focused);
        }
    }
    s.refresh = 0;
}

void UpdateTooltips(Gadget *g)
{
    DataEditor_UpdateTooltip(g);
    EditableBox_UpdateTooltips(dynamic_cast<EditableBox *>(g));
}

void OnFocus(Panel *, Gadget *g) { UpdateTooltips(g); }
} // namespace

void TeamName_SetMode(int mode) { s.mode = mode; }
int TeamName_GetMode() { return s.mode; }
void TeamName_RequestRefresh() { s.refresh = 1; }
int TeamName_GetRefresh() { return s.refresh; }
int32_t TeamName_GetPreviewClub() { return s.previewClub; }

const int32_t *TeamName_GetClubs(int *count)
{
    if (count) *count = s.count;
    return s.ids;
}

int32_t TeamName_GetFocusedClub(Panel *panel)
{
    const int i = panel ? BoxIndex(panel->GetFocused()) : -1;
    // The check against count keeps out ids left from a longer, earlier list.
    return i >= 0 && i < s.count && i < TEAMNAME_BOXES ? s.ids[i] : -1;
}

void TeamName_InitEditBoxes()
{
    for (Gadget *g : s.boxes) {
        EditableBox *b = dynamic_cast<EditableBox *>(g);
        if (!b) continue;
        b->buffer.SetCharFlags(DATAEDITOR_NAME_CHAR_FLAGS);
        // The first character has its own flags, set after the general ones so that they apply at
        // position 0.
        b->buffer.SetCharFlagsAt(TEAMNAME_FIRST_CHAR_FLAGS, 0);
        b->buffer.SetMaxLength(TEAMNAME_NAME_CHARS);
        b->buffer.SetCursor(0);
        b->SetColourRaw(FrontEnd_GetMenuColour2());
    }
}

void TeamName_LoadEditTexts()
{
    for (Gadget *g : s.boxes)
        if (EditableBox *b = dynamic_cast<EditableBox *>(g))
            if (b->GetText() && b->GetText()[0]) b->LoadEditText();
}

void TeamName_FillGrid(int index, int list, int national)
{
    s.count = BuildList(index, list, national, s.ids);
    const int shown = s.count < TEAMNAME_BOXES ? s.count : TEAMNAME_BOXES;
    for (int i = 0; i < shown; i++) {
        std::strncpy(s.names[i], PreMatchV_GetTeamName(s.ids[i]) ? PreMatchV_GetTeamName(s.ids[i]) : "",
                     kClubNameChars);
        // strncpy adds no zero when the name has 31 characters or more, so the last byte is set by
        // hand.
        s.names[i][kClubNameChars] = 0;
        SetBoxText(i, s.names[i]);
        if (s.boxes[i]) s.boxes[i]->SetHidden(false);
        SetStars(i, (float)EditTables_GetClubAverageStars(s.ids[i]), true);
        if (s.stars[i]) s.stars[i]->SetColourRaw(FrontEnd_GetMenuColour2());
    }
    Layout(shown);
    // Boxes past the end of the list are emptied as well as hidden, so no name from an earlier
    // list stays in them.
    for (int i = shown; i < TEAMNAME_BOXES; i++) {
        SetBoxText(i, "");
        if (s.boxes[i]) s.boxes[i]->SetHidden(true);
        SetStars(i, 0.0f, false);
    }
    if (s.panel && s.boxes[0]) s.panel->SetFocus(s.boxes[0]);
    // Forces the kit to be set again on the next preview step, even if the first box holds the
    // club already shown.
    s.refresh = 1;
}

// Writes the names of the filled boxes, not just the one edited, and puts the mark in their
// entries. The list is built again from the arguments and compared with the ids on screen.
void TeamName_StoreNames(int index, int list, int national, int mark)
{
    int32_t ids[TEAMNAME_IDS];
    const int n = BuildList(index, list, national, ids);
    uint8_t *record = DataEdit_GetRecord();
    for (int i = 0; i < n && i < s.count && i < TEAMNAME_BOXES; i++) {
        // If the choice no longer matches the filled grid, the box shows another club's name;
        // skipping it keeps that name out of this club's entry.
        if (ids[i] != s.ids[i]) continue;
        uint8_t *entry = DataEdit_FindClubEntry(record, ids[i]);
        EditableBox *box = dynamic_cast<EditableBox *>(s.boxes[i]);
        if (!entry || !box) continue;
        DataEdit_SetEntry(entry, ids[i], box->buffer.GetText());
        LittleEndian_Put32(entry + DATAEDITOR_ENTRY_MARK, (uint32_t)mark);
    }
    s.refresh = 1;
}

void TeamName_Attach(Panel *panel)
{
    s.panel = panel;
    Screen *screen = panel ? panel->owner : nullptr;
    s.editorBox = screen ? screen->FindPanelGadget("TeamEdit", "TeamBox") : nullptr;
    DataEditor_FindGrid(panel, "TeamBox", s.boxes, TEAMNAME_BOXES);
    DataEditor_FindGrid(panel, "StarBox", s.stars, TEAMNAME_BOXES);
}

// The item must really be a Panel, as the cast is unchecked. Attaching comes first because the
// rest works on the gadgets it finds.
void TeamName_OnEnter(PanelItem *item)
{
    Panel *panel = static_cast<Panel *>(item);
    TeamName_Attach(panel);
    Screen *screen = panel ? panel->owner : nullptr;
    // In this mode TeamEdit takes over port 0 while CompEdit and DataEdit are kept closed, and
    // TeamEdit and TeamSelType are linked so that down and up move between them.
    if (s.mode == TEAMNAME_MODE_TAKE_OVER && screen) {
        Panel *teamEdit = screen->FindPanel("TeamEdit"), *typePanel = screen->FindPanel("TeamSelType");
        Panel_KeepClosed(screen->FindPanel("CompEdit"));
        Panel_KeepClosed(screen->FindPanel("DataEdit"));
        Panel_Show(teamEdit);
        if (teamEdit) {
            screen->SetPortPanel(teamEdit, 0);
            if (s.boxes[0]) teamEdit->FocusById((int32_t)s.boxes[0]->id);
            teamEdit->SetDownLink("TeamSelType");
        }
        if (typePanel) {
            typePanel->SetUpLink("TeamEdit");
            typePanel->FocusDown();
        }
    }
    for (int i = 0; i < TEAMNAME_BOXES; i++) {
        if (s.boxes[i]) {
            // Placeholder names and random stars stand in until TeamName_FillGrid supplies a list.
            SetBoxText(i, TEAMNAME_PLACEHOLDER);
            s.boxes[i]->SetHidden(false);
            s.boxes[i]->SetColourRaw(FrontEnd_GetMenuColour2());
        }
        if (s.stars[i]) {
            // The remainder plus one gives 1 to 5 stars: a draw of 7 gives 7 % 5 + 1 = 3.
            SetStars(i, (float)(CRand_Next() % 5 + 1), true);
            s.stars[i]->SetColourRaw(FrontEnd_GetMenuColour2());
        }
    }
    PreviewStep();
    if (Gadget *bg = panel ? panel->FindGadget("BGBox") : nullptr) bg->SetColourRaw(FrontEnd_GetMenuColour1());
    for (Gadget *g : s.boxes)
        if (SelectableButton *b = dynamic_cast<SelectableButton *>(g)) b->selectHandler = TeamName_OnBoxEdited;
    if (panel) {
        panel->focusChangedHandler = OnFocus;
        if (Gadget *first = panel->FindGadget("TeamBox")) panel->SetFocus(first);
    }
}

void TeamName_OnUpdate(PanelItem *, int active, float)
{
    // Only the low byte counts: 0x101 passes, 0x100 does not.
    if ((active & 0xFF) == kActive) PreviewStep();
}

// Runs on a box's select, both when typing starts and when it is done; only the second reaches the
// store.
void TeamName_OnBoxEdited(SelectableButton *button)
{
    EditableBox *box = dynamic_cast<EditableBox *>(button);
    // The press that starts typing is not an edit yet.
    if (box && box->IsEditing()) {
        UpdateTooltips(button);
        return;
    }
    DataEditor_SetChanged(1);
    TeamChoice choice{};
    DataEditor_GetTeamChoice(&choice);
    // The current team choice selects the list to rebuild, and its type decides between a national
    // region and a league group.
    TeamName_StoreNames(choice.region, choice.competition, choice.teamType == TEAMCHOICE_NATIONAL, 1);
    UpdateTooltips(button);
}
