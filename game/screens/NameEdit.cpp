/*
 * Keeps sixteen name rows in step with a club's squad and its stored edits. Attaching finds the
 * gadgets, entry dresses them and forces a first update, and later updates rebuild the rows only
 * while the refresh flag is set. Stored names take precedence over database names in both the fill
 * and the update. When an edit ends, all rows are written back to the club's entry, if it has one.
 * The club, the flag and the gadget arrays are shared state, so the panel must be attached before
 * rows can show anything.
 */
#include "game/screens/NameEdit.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "game/data/DataEdit.h"
#include "game/data/SquadPick.h"
#include "game/data/WorldDb.h"
#include "game/screens/DataEditor.h"
#include "game/screens/FePreview.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
// Player records begin at byte 36 of a club entry and the name 4 bytes into each record, so row
// 2's name starts at 36 + 2 * DATAEDIT_PLAYER_BYTES + 4.
constexpr int kEntryPlayers = 36;
constexpr int kEntryName = 4;

// The arrays run in parallel: index k means the same player in each, with 0 to 7 in the first
// column and 8 to 15 in the second.
struct State {
    Panel *panel;
    Gadget *editorNames; // `DataEdit`'s `NamesBox`
    int32_t club;
    int refresh;
    int mode;
    // Points to a flag kept elsewhere, which must live as long as this pointer is set.
    const int *stars;
    Gadget *numbers[NAMEEDIT_ROWS], *names[NAMEEDIT_ROWS], *types[NAMEEDIT_ROWS], *starBoxes[NAMEEDIT_ROWS];
    char texts[NAMEEDIT_ROWS][NAMEEDIT_BUFFER_CHARS];
    // Room for two digits and the terminator, enough for row 16.
    char numberTexts[NAMEEDIT_ROWS][4];
};
State s{nullptr, nullptr, -1, 0, 0, nullptr, {}, {}, {}, {}, {}, {}};

// The grid of eight after each of the two first gadgets.
void FindRows(Panel *panel, const char *first, const char *second, Gadget **out)
{
    DataEditor_FindGrid(panel, first, out, NAMEEDIT_COLUMN_ROWS);
    DataEditor_FindGrid(panel, second, out + NAMEEDIT_COLUMN_ROWS, NAMEEDIT_COLUMN_ROWS);
}

EditableBox *NameBox(int row) { return dynamic_cast<EditableBox *>(s.names[row]); }

int RowOf(const Gadget *g)
{
    // The test of g keeps a null gadget from matching a row whose box was not found.
    for (int k = 0; g && k < NAMEEDIT_ROWS; k++)
        if (s.names[k] == g) return k;
    return -1;
}

// The database's "%c.%s" of a player (a blank for no first name).
void DatabaseName(char *out, size_t size, int32_t playerId)
{
    const char *first = WorldDb_GetPlayerFirstName(playerId);
    const char *surname = WorldDb_GetPlayerSurname(playerId);
    // First name "Max" and surname "Muster" give "M.Muster"; without a first name it is "
    // .Muster".
    std::snprintf(out, size, "%c.%s", first && first[0] ? first[0] : ' ', surname ? surname : "");
}

// Row k's text: the stored name when the club has an entry, else the
// database's; cut to 16 characters.
void RowName(int32_t club, const int32_t *squad, int k, char *out)
{
    out[0] = 0;
    if (const uint8_t *entry = DataEdit_FindClubEntry(DataEdit_GetRecord(), club)) {
        const char *stored = (const char *)entry + kEntryPlayers + k * DATAEDIT_PLAYER_BYTES + kEntryName;
        // The precision stops the read after 16 characters, so a stored name that fills its field
        // needs no terminator.
        std::snprintf(out, NAMEEDIT_BUFFER_CHARS, "%.*s", NAMEEDIT_NAME_CHARS, stored);
    } else if (squad[k] != -1) {
        DatabaseName(out, NAMEEDIT_BUFFER_CHARS, squad[k]);
    }
    // Cuts a long database name; index 16 lies well inside the 50-character buffer. A row with
    // neither entry nor player stays empty.
    out[NAMEEDIT_NAME_CHARS] = 0;
}

void ShowRowName(int k)
{
    // NameEdit_GetRowText reads the edit buffer, so an editable box has to load it after its text
    // is set.
    if (EditableBox *b = NameBox(k)) {
        b->SetText(s.texts[k]);
        b->LoadEditText();
    } else if (TextBox *t = dynamic_cast<TextBox *>(s.names[k])) {
        t->SetText(s.texts[k]);
    }
}

void Colour(Gadget *g, uint32_t colour)
{
    if (g) g->SetColourRaw(colour);
}

void UpdateTooltips(Gadget *g)
{
    DataEditor_UpdateTooltip(g);
    EditableBox_UpdateTooltips(dynamic_cast<EditableBox *>(g));
}

void OnFocus(Panel *, Gadget *g) { UpdateTooltips(g); }
} // namespace

void NameEdit_SetMode(int mode) { s.mode = mode; }
int NameEdit_GetMode() { return s.mode; }
void NameEdit_SetClub(int32_t club) { s.club = club; }
int32_t NameEdit_GetClub() { return s.club; }
void NameEdit_SetRefresh(int flag) { s.refresh = flag; }
int NameEdit_GetRefresh() { return s.refresh; }
void NameEdit_SetStarsSwitch(const int *flag) { s.stars = flag; }

void NameEdit_SetSection(int section)
{
    FrontEnd_SetMenuSection(section);
    s.refresh = 1;
}

const char *NameEdit_GetRowText(int row)
{
    if (row < 0 || row >= NAMEEDIT_ROWS) return nullptr;
    if (EditableBox *b = NameBox(row)) return b->buffer.GetText();
    const TextBox *t = dynamic_cast<const TextBox *>(s.names[row]);
    return t ? t->GetText() : nullptr;
}

void NameEdit_FillPlayerNames(int32_t club)
{
    int32_t squad[WORLDDB_SQUAD_SIZE];
    // Places the squad does not fill stay -1, which RowName treats as no player.
    for (int32_t &id : squad) id = -1;
    WorldDb_GetClubPlayerIds(club, squad);
    for (int k = 0; k < NAMEEDIT_ROWS; k++) {
        RowName(club, squad, k, s.texts[k]);
        ShowRowName(k);
    }
    if (s.panel && s.names[0]) s.panel->SetFocus(s.names[0]);
    // This fill writes names only; the flag makes the next update add categories and stars for the
    // club stored below.
    s.refresh = 1;
    s.club = club;
    FePreview_SetHomeKit(FePreview_GetModel(0), DataEditor_GetSelectedClub());
}

void NameEdit_ClearPlayerNames()
{
    for (int k = 0; k < NAMEEDIT_ROWS; k++)
        if (EditableBox *b = NameBox(k)) b->LoadEditText();
}

void NameEdit_PrepareBoxes()
{
    for (int k = 0; k < NAMEEDIT_ROWS; k++) {
        EditableBox *b = NameBox(k);
        if (!b) continue;
        b->buffer.SetCharFlags(DATAEDITOR_NAME_CHAR_FLAGS);
        // The box's automatic case would lower the initial and the
        // surname's first letter: those keep the case they are typed in.
        b->buffer.SetCharFlagsAt(EDITCHAR_CAPITAL, 0);
        // Index 2 is the surname's first letter, after the initial at 0 and the full stop at 1.
        b->buffer.SetCharFlagsAt(EDITCHAR_CAPITAL, NAMEEDIT_STOP_AT + 1);
        // The buffer stops at 16 characters, so no stored name is longer.
        b->buffer.SetMaxLength(NAMEEDIT_NAME_CHARS);
        b->buffer.SetChar('.', NAMEEDIT_STOP_AT);
        b->buffer.SetText("");
        b->buffer.SetCursor(0);
        b->SetColourRaw(FrontEnd_GetMenuColour2());
    }
}

void NameEdit_SetTextLimits()
{
    for (Gadget *g : s.names)
        if (TextBox *t = dynamic_cast<TextBox *>(g)) t->AllocateText(NAMEEDIT_TEXT_LIMIT);
}

void NameEdit_StoreNames(int32_t club, int flag)
{
    uint8_t *entry = DataEdit_FindClubEntry(DataEdit_GetRecord(), club);
    // Without an entry there is nowhere to write, so the names on screen are not stored.
    if (!entry) return;
    int32_t squad[WORLDDB_SQUAD_SIZE];
    for (int32_t &id : squad) id = -1;
    WorldDb_GetClubPlayerIds(club, squad);
    LittleEndian_Put32(entry, (uint32_t)club);
    for (int k = 0; k < NAMEEDIT_ROWS; k++) {
        const char *text = NameEdit_GetRowText(k);
        // A row without a box keeps what its record already holds.
        if (!text) continue;
        char name[NAMEEDIT_NAME_CHARS + 1];
        // Never more than 16 characters: a longer text keeps its first 16.
        std::snprintf(name, sizeof name, "%s", text);
        // Every row is written, not just the edited one, and each name goes in beside the id of
        // the player at the same squad position.
        DataEdit_SetEntry(entry + kEntryPlayers + k * DATAEDIT_PLAYER_BYTES, squad[k], name);
    }
    LittleEndian_Put32(entry + DATAEDITOR_ENTRY_MARK, (uint32_t)flag);
}

void NameEdit_Attach(Panel *panel)
{
    s.panel = panel;
    Screen *screen = panel ? panel->owner : nullptr;
    s.editorNames = screen ? screen->FindPanelGadget("DataEdit", "NamesBox") : nullptr;
    FindRows(panel, "NumbersBox", "NumbersBox2", s.numbers);
    FindRows(panel, "NamesBox", "NamesBox2", s.names);
    FindRows(panel, "PlayerTypeBox", "PlayerTypeBox2", s.types);
    FindRows(panel, "StarBox", "StarBox2", s.starBoxes);
}

void NameEdit_OnEnter(PanelItem *item)
{
    Panel *panel = static_cast<Panel *>(item);
    NameEdit_Attach(panel);
    Screen *screen = panel ? panel->owner : nullptr;
    const uint32_t colour2 = FrontEnd_GetMenuColour2();
    for (int k = 0; k < NAMEEDIT_ROWS; k++) {
        std::snprintf(s.numberTexts[k], sizeof s.numberTexts[k], "%d", k + 1);
        if (TextBox *t = dynamic_cast<TextBox *>(s.numbers[k])) t->SetText(s.numberTexts[k]);
        if (s.numbers[k]) s.numbers[k]->SetHidden(false);
        Colour(s.numbers[k], colour2);
        if (s.names[k]) s.names[k]->SetHidden(false);
        Colour(s.names[k], colour2);
        if (TextBox *t = dynamic_cast<TextBox *>(s.types[k])) {
            t->SetText(NAMEEDIT_TYPE_PLACEHOLDER);
            t->SetHidden(false);
        }
        Colour(s.types[k], colour2);
        // A random value from 1 to 5 stands in until the update at the end of this method sets the
        // real stars; 7 gives 7 % 5 + 1 = 3.
        if (StarsBox *b = dynamic_cast<StarsBox *>(s.starBoxes[k])) b->SetValue((float)(CRand_Next() % 5 + 1));
        if (s.starBoxes[k]) s.starBoxes[k]->SetHidden(!(s.stars && *s.stars));
        Colour(s.starBoxes[k], colour2);
    }
    // In this mode the panel also arranges its neighbours: the other two editors close, port 0
    // goes to "DataEdit", and up and down links join that panel with "TeamSelType".
    if (s.mode == NAMEEDIT_MODE_MENU && screen) {
        Panel *dataEdit = screen->FindPanel("DataEdit"), *typePanel = screen->FindPanel("TeamSelType");
        Panel_KeepClosed(screen->FindPanel("CompEdit"));
        Panel_KeepClosed(screen->FindPanel("TeamEdit"));
        Panel_Show(dataEdit);
        if (dataEdit) {
            screen->SetPortPanel(dataEdit, 0);
            if (s.editorNames && panel) panel->FocusById((int32_t)s.editorNames->id);
            dataEdit->SetDownLink("TeamSelType");
        }
        if (typePanel) {
            typePanel->SetUpLink("DataEdit");
            typePanel->FocusDown();
        }
    }
    // Updating at once replaces the placeholders during entry and does not wait for the next tick.
    s.refresh = 1;
    NameEdit_OnUpdate(panel, 1, 0.0f);
    for (Gadget *g : s.names)
        if (SelectableButton *b = dynamic_cast<SelectableButton *>(g)) b->selectHandler = NameEdit_OnNameEdited;
    if (panel) panel->focusChangedHandler = OnFocus;
}

void NameEdit_OnUpdate(PanelItem *item, int, float)
{
    // Without an item the update works on the panel attached last.
    Panel *panel = item ? static_cast<Panel *>(item) : s.panel;
    const uint32_t colour1 = FrontEnd_GetMenuColour1(), colour2 = FrontEnd_GetMenuColour2();
    for (const char *name : {"BGBox1", "BGBox2", "BGBox3", "BGBox4"}) Colour(panel ? panel->FindGadget(name) : nullptr, colour1);
    int32_t squad[WORLDDB_SQUAD_SIZE];
    // When the club yields no squad the flag stays set, so the next update tries again.
    if (!s.refresh || !WorldDb_GetClubPlayerIds(s.club, squad)) return;
    const SquadPick *pick = FrontEnd_GetSquadPick(0);
    for (int k = 0; k < NAMEEDIT_ROWS; k++) {
        // The rows keep the names the fill gave them (stored edits).
        RowName(s.club, squad, k, s.texts[k]);
        ShowRowName(k);
        Colour(s.names[k], colour2);
        if (TextBox *t = dynamic_cast<TextBox *>(s.types[k])) {
            const char *category = squad[k] != -1 ? SquadPick_GetCategoryName(pick, squad[k]) : nullptr;
            t->SetText(category ? category : "");
        }
        Colour(s.types[k], colour2);
        if (StarsBox *b = dynamic_cast<StarsBox *>(s.starBoxes[k]))
            b->SetValue(squad[k] != -1 ? (float)SquadPick_GetPlayerStars(pick, squad[k]) : 0.0f);
        Colour(s.starBoxes[k], colour2);
    }
    // Cleared once the rows are built: reloading the edit text on every frame would overwrite a
    // name while it is being typed.
    s.refresh = 0;
}

void NameEdit_OnNameEdited(SelectableButton *button)
{
    EditableBox *box = dynamic_cast<EditableBox *>(button);
    // While the box is still being edited only the tooltips change; the names are stored once
    // editing has ended.
    if (box && box->IsEditing()) {
        UpdateTooltips(button);
        return;
    }
    // A gadget that is not one of the name boxes gives -1 and marks nothing as changed.
    if (RowOf(button) >= 0) {
        DataEditor_SetChanged(1);
        NameEdit_StoreNames(s.club, 1);
    }
    UpdateTooltips(button);
}
