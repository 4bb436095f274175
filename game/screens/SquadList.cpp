/*
 * Fills two kinds of player list, one with a single column of rows and one split in two, from a
 * club's player ids. Entering a panel collects its row gadgets, writes placeholder texts and runs
 * one update at once; later updates recolour the backgrounds and fill the rows while a refresh is
 * pending. Both kinds share Placeholders and Fill, but each has its own static state with panel,
 * club, refresh flag and text buffers. Setters change that state only, so their effect shows at
 * the next update or the next entry.
 */
#include "game/screens/SquadList.h"

#include "Core/system/CRand.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/SquadPick.h"
#include "game/data/WorldDb.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"

#include <cstdio>

namespace {

// Indexes the first dimension of the row arrays and the gadget name tables below, so all of them
// must keep this order.
enum RowColumn : int { COL_NUMBER = 0, COL_NAME, COL_CATEGORY, COL_STARS, COL_COUNT };

// Texts the rows point at (a text box does not copy a literal).
struct RowTexts {
    // Four characters hold the largest row number, "16", with its terminator.
    char numbers[SQUADLIST_ROWS][SQUADLIST_NUMBER_CHARS];
    char names[SQUADLIST_ROWS][SQUADLIST_NAME_CHARS];
    char categories[SQUADLIST_ROWS][SQUADLIST_NAME_CHARS];
};

// The panel pointer marks which panel the rows belong to; OnUpdate ignores any other. The refresh
// flag stays set until a fill succeeds.
struct SquadListState {
    Panel *panel = nullptr;
    int32_t club = SQUADLIST_DEFAULT_CLUB;
    int starsShown = 1;
    int refresh = 0;
    Gadget *rows[COL_COUNT][SQUADLIST_ROWS] = {};
    RowTexts texts{};
};

struct SplitListState {
    int32_t refresh = 0;
    Panel *panel = nullptr;
    int32_t club = SQUADLIST_DEFAULT_CLUB;
    int starsShown = 1;
    Gadget *rows[COL_COUNT][SQUADLIST_ROWS] = {}; // rows 0..7 first column, 8..15 second
    EditTables *tables = nullptr;
    RowTexts texts{};
};

SquadListState s_list;
SplitListState s_split;

const char *const kFirstNames[COL_COUNT] = {"NumbersBox", "NamesBox", "PlayerTypeBox", "StarBox"};
const char *const kSecondNames[COL_COUNT] = {"NumbersBox2", "NamesBox2", "PlayerTypeBox2", "StarBox2"};
const char *const kSplitBackgrounds[SPLITLIST_BACKGROUNDS] = {"BGBox1", "BGBox2", "BGBox3", "BGBox4"};

// Tests isPanel first because the static_cast itself checks nothing.
Panel *AsPanel(PanelItem *item) { return item && item->isPanel ? static_cast<Panel *>(item) : nullptr; }

// A gadget that is null or not a text box is skipped, so an incomplete panel still works.
void SetText(Gadget *g, const char *text, uint32_t colour)
{
    if (TextBox *t = dynamic_cast<TextBox *>(g)) {
        t->SetText(text);
        t->SetColourRaw(colour);
    }
}

void SetStars(Gadget *g, int32_t stars, bool shown, uint32_t colour)
{
    StarsBox *box = dynamic_cast<StarsBox *>(g);
    if (!box) return;
    box->SetValue((float)stars);
    box->SetHidden(!shown);
    box->SetColourRaw(colour);
}

void SetBoxColour(Panel *panel, const char *name, uint32_t colour)
{
    if (Gadget *g = panel ? panel->FindGadget(name) : nullptr) g->SetColourRaw(colour);
}

// The width placeholders of one row.
void Placeholders(Gadget *const rows[COL_COUNT][SQUADLIST_ROWS], RowTexts *texts, int row, int starsShown)
{
    const uint32_t colour = FrontEnd_GetMenuColour2();
    std::snprintf(texts->numbers[row], sizeof texts->numbers[row], "%d", row + 1);
    SetText(rows[COL_NUMBER][row], texts->numbers[row], colour);
    SetText(rows[COL_NAME][row], SQUADLIST_NAME_PLACEHOLDER, colour);
    SetText(rows[COL_CATEGORY][row], SQUADLIST_CATEGORY_PLACEHOLDER, colour);
    // The remainder plus one gives 1 to 5 stars for a non-negative random value; 7 gives 7 % 5 + 1
    // = 3. The number is drawn before SetStars checks the gadget, so entering a list advances the
    // random sequence by sixteen even if star boxes are missing.
    SetStars(rows[COL_STARS][row], CRand_Next() % SQUADLIST_MAX_STARS + 1, starsShown != 0, colour);
}

// Player k of the club into row k; false when the club has no player list.
template <class StarsOf>
bool Fill(int32_t club, Gadget *const rows[COL_COUNT][SQUADLIST_ROWS], RowTexts *texts, StarsOf starsOf)
{
    int32_t ids[WORLDDB_SQUAD_SIZE];
    // On false the rows keep what they show, and the caller leaves its refresh flag set to try
    // again on the next update.
    if (!WorldDb_GetClubPlayerIds(club, ids)) return false;
    // Category names come from the home side's pick, whichever club is listed.
    const SquadPick *home = FrontEnd_GetSquadPick(0);
    const uint32_t colour = FrontEnd_GetMenuColour2();
    // Bounded by both sizes: ids past the sixteenth row are not shown, and rows past the squad
    // size would keep their earlier text.
    for (int k = 0; k < SQUADLIST_ROWS && k < WORLDDB_SQUAD_SIZE; k++) {
        SquadList_FormatName(ids[k], texts->names[k]);
        SetText(rows[COL_NAME][k], texts->names[k], colour);
        std::snprintf(texts->categories[k], sizeof texts->categories[k], "%s",
                      SquadPick_GetCategoryName(home, ids[k]));
        SetText(rows[COL_CATEGORY][k], texts->categories[k], colour);
        // Sets value and colour but not the hidden state. A change of starsShown therefore takes
        // effect on the next entry, through Placeholders.
        if (StarsBox *box = dynamic_cast<StarsBox *>(rows[COL_STARS][k])) {
            box->SetValue((float)starsOf(ids[k]));
            box->SetColourRaw(colour);
        }
    }
    return true;
}

// Takes a zero-based row. The SquadList getters count from 1 and pass row - 1, so their row 0
// becomes -1 and gives null; the SplitList getters pass the row unchanged.
Gadget *Row(Gadget *const rows[COL_COUNT][SQUADLIST_ROWS], int column, int row)
{
    return row >= 0 && row < SQUADLIST_ROWS ? rows[column][row] : nullptr;
}

} // namespace

void SquadList_TakeRun(Panel *panel, const char *name, Gadget **out, int count)
{
    // Clears the output first, so pointers from an earlier panel do not survive when the name is
    // not found.
    for (int i = 0; i < count; i++) out[i] = nullptr;
    Gadget *first = panel ? panel->FindGadget(name) : nullptr;
    if (!first) return;
    int at = -1;
    for (int i = 0; i < panel->gadgetCount && at < 0; i++)
        if (panel->gadgets[i] == first) at = i;
    // The run follows list order, not names. With the named gadget at index 20 and a count of 16,
    // entries 20 to 35 are taken, so the script must keep a column's gadgets together.
    for (int i = 0; i < count && at >= 0; i++) out[i] = panel->GetGadget(at + i);
}

void SquadList_FormatName(int32_t playerId, char out[SQUADLIST_NAME_CHARS])
{
    const char *surname = WorldDb_GetPlayerSurname(playerId);
    // The invalid case still prints the surname the lookup gave for that id. Either form is cut to
    // fit SQUADLIST_NAME_CHARS, terminator included.
    if (WorldDb_IsValidPlayer(playerId))
        std::snprintf(out, SQUADLIST_NAME_CHARS, "%s.%s", WorldDb_GetPlayerFirstName(playerId), surname);
    else std::snprintf(out, SQUADLIST_NAME_CHARS, "%s", surname);
}

// ---- "SquadList"

void SquadList_OnEnter(PanelItem *item)
{
    Panel *panel = AsPanel(item);
    if (!panel) return;
    s_list.panel = panel;
    for (int c = 0; c < COL_COUNT; c++) SquadList_TakeRun(panel, kFirstNames[c], s_list.rows[c], SQUADLIST_ROWS);
    // Both widths must be positive before they are used. For example, with a width of 400 and a
    // star column of 60, hiding the stars gives a shadow of 340 and a background of 340 - 16 =
    // 324.
    const float column = StarsBox_GetSplitListStarColumn(), width = StarsBox_GetSplitListBGwidth();
    if (column > 0.0f && width > 0.0f) {
        // Without the star column the boxes lose its width.
        const float shown = s_list.starsShown ? width : width - column;
        if (Gadget *bg = panel->FindGadget("BGBox")) {
            bg->SetColourRaw(FrontEnd_GetMenuColour1());
            bg->SetWidth(shown - SQUADLIST_BG_INSET);
        }
        if (Gadget *shadow = panel->FindGadget("Shadowbox")) shadow->SetWidth(shown);
    }
    for (int r = 0; r < SQUADLIST_ROWS; r++) Placeholders(s_list.rows, &s_list.texts, r, s_list.starsShown);
    // Requests a fill and runs it at once, so the placeholders are replaced on entry if the club's
    // players can be read.
    s_list.refresh = 1;
    SquadList_OnUpdate(item, 0, 0.0f);
}

void SquadList_OnUpdate(PanelItem *item, int, float)
{
    Panel *panel = AsPanel(item);
    // Only the panel entered last is served, since the row pointers belong to it.
    if (!panel || panel != s_list.panel) return;
    SetBoxColour(panel, "BGBox", FrontEnd_GetMenuColour1());
    if (!s_list.refresh) return;
    const SquadPick *home = FrontEnd_GetSquadPick(0);
    if (Fill(s_list.club, s_list.rows, &s_list.texts,
             [home](int32_t id) { return SquadPick_GetPlayerStars(home, id); }))
        s_list.refresh = 0;
}

void SquadList_SetStarsShown(int shown) { s_list.starsShown = shown; }
void SquadList_SetRefresh(int refresh) { s_list.refresh = refresh; }
// Stores the club without asking for a refresh; a caller that wants the open list to change must
// also set the refresh flag.
void SquadList_SetTeam(int32_t clubId) { s_list.club = clubId; }
void SquadList_SetMenuSection(int section)
{
    FrontEnd_SetMenuSection(section);
    s_list.refresh = 1;
}
int32_t SquadList_GetTeam() { return s_list.club; }
int SquadList_GetRefresh() { return s_list.refresh; }
Gadget *SquadList_GetRowCategory(int row) { return Row(s_list.rows, COL_CATEGORY, row - 1); }
Gadget *SquadList_GetRowNumber(int row) { return Row(s_list.rows, COL_NUMBER, row - 1); }
Gadget *SquadList_GetRowName(int row) { return Row(s_list.rows, COL_NAME, row - 1); }
Gadget *SquadList_GetRowStars(int row) { return Row(s_list.rows, COL_STARS, row - 1); }

// ---- "SplitList"

void SplitList_OnEnter(PanelItem *item)
{
    Panel *panel = AsPanel(item);
    if (!panel) return;
    s_split.panel = panel;
    for (int c = 0; c < COL_COUNT; c++) {
        SquadList_TakeRun(panel, kFirstNames[c], s_split.rows[c], SPLITLIST_COLUMN_ROWS);
        // The second run starts at row 8 of the same array, so the two runs of eight fill rows 0
        // to 15 and Fill can treat them as one list.
        SquadList_TakeRun(panel, kSecondNames[c], s_split.rows[c] + SPLITLIST_COLUMN_ROWS, SPLITLIST_COLUMN_ROWS);
    }
    // Row i of each column is the other's sideways neighbour.
    for (int i = 0; i < SPLITLIST_COLUMN_ROWS; i++) {
        SelectableButton *left = Gadget_AsSelectable(s_split.rows[COL_NAME][i]);
        SelectableButton *right = Gadget_AsSelectable(s_split.rows[COL_NAME][i + SPLITLIST_COLUMN_ROWS]);
        // A pair is linked only when both halves exist, so no link points at a missing button.
        if (!left || !right) continue;
        left->rightId = right->id;
        right->leftId = left->id;
    }
    for (int r = 0; r < SQUADLIST_ROWS; r++) Placeholders(s_split.rows, &s_split.texts, r, s_split.starsShown);
    // Entry does not set the refresh flag here. The fill happens only if a setter has asked for
    // it; otherwise the placeholders stay.
    SplitList_OnUpdate(item, 0, 0.0f);
}

void SplitList_OnUpdate(PanelItem *item, int, float)
{
    Panel *panel = AsPanel(item);
    if (!panel || panel != s_split.panel) return;
    for (const char *name : kSplitBackgrounds) SetBoxColour(panel, name, FrontEnd_GetMenuColour1());
    if (!s_split.refresh) return;
    const int32_t club = s_split.club;
    const auto starsOf = [club](int32_t id) {
        // A negative club id marks a custom squad, whose stars come from the player's own record
        // instead of the edit tables' player lookup.
        return club < 0 ? EditTables_GetCustomPlayerStars(CustomSquad_GetPlayerRecord(id))
                        : EditTables_GetPlayerStars(id);
    };
    if (Fill(club, s_split.rows, &s_split.texts, starsOf)) s_split.refresh = 0;
}

void SplitList_SetEditTables(EditTables *tables) { s_split.tables = tables; }
EditTables *SplitList_GetEditTables() { return s_split.tables; }
void SplitList_SetRefresh(int32_t refresh) { s_split.refresh = refresh; }
int32_t SplitList_GetRefresh() { return s_split.refresh; }
// Unlike SquadList_SetTeam, this also requests the refresh.
void SplitList_SetTeam(int32_t clubId)
{
    s_split.club = clubId;
    s_split.refresh = 1;
}
int32_t SplitList_GetTeam() { return s_split.club; }
void SplitList_SetMenuSection(int section)
{
    FrontEnd_SetMenuSection(section);
    s_split.refresh = 1;
}
void SplitList_SetStarsShown(int shown) { s_split.starsShown = shown; }
Gadget *SplitList_GetRowCategory(int row) { return Row(s_split.rows, COL_CATEGORY, row); }
Gadget *SplitList_GetRowNumber(int row) { return Row(s_split.rows, COL_NUMBER, row); }
Gadget *SplitList_GetRowName(int row) { return Row(s_split.rows, COL_NAME, row); }
Gadget *SplitList_GetRowStars(int row) { return Row(s_split.rows, COL_STARS, row); }
