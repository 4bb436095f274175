/*
 * Runs the competition-name panel of the data editor and looks up the picture and name of a prize.
 * Entry attaches the gadgets, blanks the boxes and forces the first picture; the list fill then
 * reads the competition table, prefers names from the edit record and remembers which table entry
 * each box stands for. A finished edit uses that mapping to write the name back to the edit
 * record. The tick checks the boxes for cheat names and makes the picture follow the focus. The
 * prize lookups at the end use the same table layout but need no open panel.
 */
#include "game/screens/CompName.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "game/data/Competition.h"
#include "game/data/DataEdit.h"
#include "game/data/EditTables.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/DataEditor.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"

#include <cstdio>
#include <cstring>

namespace {
// Byte layout of the competition table.
constexpr uint32_t kHeadBytes = 196, kHeadKey = 16, kHeadName = 20, kHeadTeamCount = 36, kHeadTeams = 48;
// The blocks join without gaps: six head records of 196 bytes end at 1176, where the country
// blocks begin.
constexpr uint32_t kCountryBase = 1176, kCountryBytes = 1844, kClubCountAt = 16;
// Offsets from the country block: 944 + 5 x 180 = 1844, so five club records run exactly to its
// end. Inside a record the name has 16 bytes, from 4 up to the team count at 20.
constexpr uint32_t kClubBase = 944, kClubBytes = 180, kClubName = 4, kClubTeamCount = 20, kClubTeams = 32;
// One less than the 16-byte name field; the copies add their own terminator.
constexpr int kNameChars = 15;
constexpr int kMaxTeams = 32;
// Box and arrow layout: a row is 16 high with 2 between rows.
constexpr float kRowHeight = 16.0f, kRowGap = 2.0f, kBoxExtra = 16.0f, kShadowExtra = 32.0f, kArrowRise = 15.0f;

const char *const kHeadGraphics[COMPNAME_HEADS] = {"CopaAmBig", "CupAfrNat", "CopaConcaca",
                                                   "CupAsiCup", "EuroChamp", "WorldCup"};
// Row and column match the group and entry numbers found in the competition table, so the order
// must not change. A null marks a group with only four pictures.
const char *const kGroupGraphics[COMPNAME_GROUPS][COMPNAME_GROUP_ENTRIES] = {
    {"EuroChamp", "EuroClg", "EuroUefa", "TurfoLea", "TurfoSup"},
    {"EngPrem", "EngChamp", "EngCup", "EngLeague", "EngSuper"},
    {"FraLi1", "FraLi2", "FraCup", "FraLeague", nullptr},
    {"GerBund1", "GerBund2", "GerCup", "GerLeague", "GerDasUber"},
    {"HolEE1", "HolEE2", "HolDutch", "HolLeague", nullptr},
    {"ItaSeriaA", "ItaSeriaB", "ItaCup", "ItaLeague", "ItaSuper"},
    {"PorLigra", "PorSuper", "PorCup", "PorLeague", nullptr},
    {"ScoPrem", "ScoDiv1", "ScoCup", "ScoLeague", nullptr},
    {"SpaPrim", "SpaSegunda", "SpaCup", "SpaLeague", "SpaSuper"},
};
// The medium competition pictures of the national groups.
const char *const kGroupSprites[COMPNAME_GROUPS] = {"EurCupsMed", "EngCupsMed", "FraCupsMed",
                                                    "GerCupsMed", "HolCupsMed", "ItaCupsMed",
                                                    "PorCupsMed", "ScoCupsMed", "SpaCupsMed"};

struct GraphicNames {
    const char *heads[COMPNAME_HEADS];
    const char *groups[COMPNAME_GROUPS][COMPNAME_GROUP_ENTRIES];
};
// Holds nulls until CompName_InitGraphicNames runs; until then table prizes get the fallback
// picture.
GraphicNames s_graphics;
// One shared buffer: the next table name looked up replaces the text handed out before.
char s_prizeName[kNameChars + 1];

struct State {
    Panel *panel;
    Screen *screen;
    SettingButton *type, *region;
    Gadget *downArrow, *upArrow, *bgBox, *shadowBox;
    Gadget *unlockSpr, *unlockStars;
    Gadget *editBox; // `CompEdit`'s `TeamBox`
    Gadget *boxes[COMPNAME_BOXES];
    Gadget *stars[COMPNAME_BOXES];
    int lastType, lastRegion;
    const char *sprite;
    int frame;
    uint8_t *source;
    int mode;
    int filled;
    int listed;
    int entries[COMPNAME_BOXES]; // the table entry of each listed box
    char names[COMPNAME_BOXES][kNameChars + 1];
    char groupKeys[COMPNAME_GROUPS][kNameChars + 1];
};
State s{};
// Slot 0 is the score-entry cheat, slot 1 the unlock cheat. Kept outside the panel state and not
// cleared on entry, so a cheat stays used until CompName_ResetCheats.
int s_cheats[2];

int32_t Read32(const uint8_t *p) { return (int32_t)LittleEndian_U32(p); }

// Limits counts and indices read from the table or the buttons to 0..most before they drive a loop
// or index an array.
int Clamp(int32_t n, int most) { return n < 0 ? 0 : n > most ? most : n; }

// The head (group -1) or national entry with the key; false when none. The
// national lists are searched within their own counts.
bool FindPrize(const uint8_t *comps, int32_t prize, int *group, int *entry, const uint8_t **record)
{
    if (!comps) return false;
    for (int h = 0; h < COMPNAME_HEADS; h++) {
        const uint8_t *e = comps + (uint32_t)h * kHeadBytes;
        if (Read32(e + kHeadKey) != prize) continue;
        *group = -1, *entry = h, *record = e + kHeadName;
        return true;
    }
    for (int g = 0; g < COMPNAME_GROUPS; g++) {
        const uint8_t *c = comps + kCountryBase + (uint32_t)g * kCountryBytes;
        const int n = Clamp(Read32(c + kClubCountAt), COMPNAME_GROUP_ENTRIES);
        for (int i = 0; i < n; i++) {
            const uint8_t *e = c + kClubBase + (uint32_t)i * kClubBytes;
            if (Read32(e) != prize) continue;
            *group = g, *entry = i, *record = e + kClubName;
            return true;
        }
    }
    return false;
}

// Copies a fixed 15 bytes and ends the text itself, so a field filled to the last character still
// gives a proper string. The source must have 15 readable bytes and the target room for 16.
void CopyName(char *out, const uint8_t *field)
{
    std::memcpy(out, field, kNameChars);
    out[kNameChars] = 0;
}

// The mean stars of a team list (count word, then the ids).
float AverageStars(const uint8_t *countWord, const uint8_t *ids)
{
    int32_t clubs[kMaxTeams];
    // The clamp protects the local array: a count word of 40 reads 32 ids, a negative one reads
    // none.
    const int n = Clamp(Read32(countWord), kMaxTeams);
    for (int i = 0; i < n; i++) clubs[i] = Read32(ids + 4 * i);
    return (float)EditTables_GetAverageStars(clubs, n);
}

// Without the button the national type is assumed, and below it region 0.
int SelectedType() { return s.type ? s.type->GetSelectedItem() : COMPNAME_TYPE_NATIONAL; }
int SelectedRegion() { return s.region ? s.region->GetSelectedItem() : 0; }

EditableBox *Box(int i) { return i >= 0 && i < COMPNAME_BOXES ? dynamic_cast<EditableBox *>(s.boxes[i]) : nullptr; }

int BoxIndex(const Gadget *g)
{
    // The test on g keeps a null gadget from matching a box slot that is itself null.
    for (int i = 0; g && i < COMPNAME_BOXES; i++)
        if (s.boxes[i] == g) return i;
    return -1;
}

void SetStars(int i, float value, bool shown)
{
    if (StarsBox *b = dynamic_cast<StarsBox *>(s.stars[i])) b->SetValue(value);
    if (s.stars[i]) s.stars[i]->SetHidden(!shown);
}

void ShowBox(int i, const char *text)
{
    // An editable box also reloads its edit buffer after the text is set, because BoxText and the
    // rename handler read the buffer rather than the text.
    if (EditableBox *b = Box(i)) {
        b->SetText(text);
        b->LoadEditText();
    } else if (TextBox *t = dynamic_cast<TextBox *>(s.boxes[i])) {
        t->SetText(text);
    }
    if (s.boxes[i]) s.boxes[i]->SetHidden(false);
}

// Fits the background to n boxes, a part-filled row counting as a whole one. Three rows give 3 x
// 16 + 2 x 2 + 16 = 68, and the shadow 68 + 32 = 100.
void Layout(int n)
{
    const int rows = n / COMPNAME_COLUMNS + (n % COMPNAME_COLUMNS ? 1 : 0);
    const float h = rows * kRowHeight + kRowGap * rows - kRowGap + kBoxExtra;
    if (s.bgBox) s.bgBox->SetHeight(h);
    if (s.shadowBox) s.shadowBox->SetHeight(h + kShadowExtra);
    // Must follow the shadow's new height, from which the arrow's place is worked out.
    if (s.downArrow && s.shadowBox && s.bgBox)
        s.downArrow->SetPosition(s.bgBox->width * 0.5f, s.shadowBox->y + s.shadowBox->height - kArrowRise);
}

// The box's text as typed (the edit buffer), else its text.
const char *BoxText(int i)
{
    if (EditableBox *b = Box(i)) return b->buffer.GetText();
    const TextBox *t = dynamic_cast<const TextBox *>(s.boxes[i]);
    return t && t->GetText() ? t->GetText() : "";
}

void CheckCheat(int slot, int box, const char *name, void (*effect)())
{
    // The name must match exactly, including case. The used flag is needed because the text stays
    // in the box: without it the effect and its sound would repeat on each tick.
    if (s_cheats[slot] || !s.boxes[box] || std::strcmp(BoxText(box), name) != 0) return;
    s_cheats[slot] = 1;
    effect();
    Audio_PlaySound(AUDIO_SOUND_BACK);
}

void UnlockEverything() { FrontEnd_UnlockAll(); }
void ArmScoreEntry() { ScoreEntrySwitch = 1; }
} // namespace

void CompName_SetMode(int mode) { s.mode = mode; }
int CompName_GetMode() { return s.mode; }
const char *CompName_GetGraphic() { return s.sprite; }
int CompName_GetGraphicFrame() { return s.frame; }
int CompName_GetListedCount() { return s.listed; }
// Takes a box number, not a slot; boxes without a cheat give 0.
int CompName_CheatUsed(int box)
{
    return box == COMPNAME_CHEAT_SCORE_ENTRY_BOX ? s_cheats[0] : box == COMPNAME_CHEAT_UNLOCK_BOX ? s_cheats[1] : 0;
}
void CompName_ResetCheats() { s_cheats[0] = s_cheats[1] = 0; }

// Caches each gadget the other functions use, so it has to run before them. A null panel or a
// missing gadget leaves nulls, which the later code tests for.
void CompName_Attach(Panel *panel)
{
    s.panel = panel;
    s.screen = panel ? panel->owner : nullptr;
    Screen *screen = s.screen;
    s.type = screen ? dynamic_cast<SettingButton *>(screen->FindPanelGadget("TeamSelType", "TeamType")) : nullptr;
    s.region = screen ? dynamic_cast<SettingButton *>(screen->FindPanelGadget("TeamSelType", "Region")) : nullptr;
    s.downArrow = panel ? panel->FindGadget("DownArrow") : nullptr;
    s.upArrow = panel ? panel->FindGadget("UpArrow") : nullptr;
    s.bgBox = panel ? panel->FindGadget("BGBox") : nullptr;
    s.shadowBox = panel ? panel->FindGadget("MainShadbox") : nullptr;
    s.unlockSpr = screen ? screen->FindPanelGadget("TeamList", "UnlockSpr") : nullptr;
    s.unlockStars = screen ? screen->FindPanelGadget("TeamList", "UnlockStars") : nullptr;
    s.editBox = screen ? screen->FindPanelGadget("CompEdit", "TeamBox") : nullptr;
    DataEditor_FindGrid(panel, "TeamBox", s.boxes, COMPNAME_BOXES);
    DataEditor_FindGrid(panel, "StarBox", s.stars, COMPNAME_BOXES);
}

void CompName_OnEnter(PanelItem *item)
{
    Panel *panel = static_cast<Panel *>(item);
    CompName_Attach(panel);
    // Holds the cheat test back until CompName_FillList has put real names in the boxes.
    s.filled = 0;
    Screen *screen = s.screen;
    if (s.downArrow) s.downArrow->SetHidden(true);
    if (s.upArrow) s.upArrow->SetHidden(true);
    if (s.unlockSpr) {
        s.unlockSpr->SetSize(COMPNAME_SPRITE_W, COMPNAME_SPRITE_H);
        s.unlockSpr->SetPosition(COMPNAME_SPRITE_X, COMPNAME_SPRITE_Y);
    }
    if (s.unlockStars) s.unlockStars->SetHidden(true);

    // Forced, since the type and region may equal those of the last visit and the picture would
    // then be skipped.
    CompName_RefreshGraphic(1);

    // In this mode the competition edit panel takes the place of the team and data panels. The
    // input port is cleared and given to this panel, and the up and down links are joined so that
    // the focus can move between "CompEdit" and "TeamSelType".
    if (s.mode == COMPNAME_MODE_TAKE_OVER && screen) {
        Panel *teamEdit = screen->FindPanel("TeamEdit"), *dataEdit = screen->FindPanel("DataEdit");
        Panel *compEdit = screen->FindPanel("CompEdit"), *typePanel = screen->FindPanel("TeamSelType");
        Panel_KeepClosed(teamEdit);
        Panel_KeepClosed(dataEdit);
        Panel_Show(compEdit);
        screen->ClearPortPanel(-1);
        screen->SetPortPanel(panel, 0);
        if (s.editBox && panel) panel->FocusById((int32_t)s.editBox->id);
        if (compEdit) compEdit->SetDownLink("TeamSelType");
        if (typePanel) {
            typePanel->SetUpLink("CompEdit");
            typePanel->FocusDown();
        }
    }

    for (int i = 0; i < COMPNAME_BOXES; i++) {
        if (s.boxes[i]) {
            ShowBox(i, "");
            s.boxes[i]->SetColourRaw(FrontEnd_GetMenuColour2());
        }
        if (s.stars[i]) {
            // Placeholder stars from 1 to 5, replaced by the real averages or hidden when the list
            // is filled.
            SetStars(i, (float)(1 + CRand_Next() % 5), true);
            s.stars[i]->SetColourRaw(FrontEnd_GetMenuColour2());
        }
    }
    // Run once by hand so that the picture frame matches the focused box before the first tick.
    // The cheat test is skipped, as nothing is filled yet.
    CompName_OnUpdate(panel, 1, 0.0f);
    if (s.bgBox) s.bgBox->SetColourRaw(FrontEnd_GetMenuColour1());
    for (Gadget *g : s.boxes)
        if (SelectableButton *b = dynamic_cast<SelectableButton *>(g)) b->selectHandler = CompName_OnNameEntered;
    if (panel) panel->focusChangedHandler = CompName_OnNameFocus;
}

// Rebuilds the region choices, then the boxes for the given region, from the competition table. A
// null table only clears the stored source; the old list stays as it was.
void CompName_FillList(int region, uint8_t *comps)
{
    s.source = comps;
    if (!comps) return;
    const int type = SelectedType();
    // Empties the region button first; the items added below would otherwise pile up with each
    // fill.
    if (s.region) s.region->itemCount = 0;
    s.listed = 0;
    uint8_t *record = DataEdit_GetRecord();
    if (type == COMPNAME_TYPE_INTERNATIONAL) {
        for (int h = 0; h < COMPNAME_HEADS; h++) {
            // The names were made texts at start-up: items as they are.
            CopyName(s.groupKeys[h], comps + h * kHeadBytes + kHeadName);
            if (s.region) s.region->AddItem(s.groupKeys[h]);
        }
        const int r = Clamp(region, COMPNAME_HEADS - 1);
        for (int h = 0; h < COMPNAME_HEADS && s.listed < COMPNAME_BOXES; h++) {
            char name[kNameChars + 1];
            CopyName(name, comps + h * kHeadBytes + kHeadName);
            // Lists the heads whose table name equals the chosen one, so two heads of the same
            // name would share the list. The table's name is compared, not the edited one, which
            // keeps a renamed head reachable.
            if (std::strcmp(name, s.groupKeys[r]) != 0) continue;
            const uint8_t *slot = DataEdit_GetHeadNameSlot(record, h);
            // A name in the edit record wins over the table's; the table's is used when there is
            // no slot.
            CopyName(s.names[s.listed], slot ? slot : comps + h * kHeadBytes + kHeadName);
            ShowBox(s.listed, s.names[s.listed]);
            const uint8_t *e = comps + h * kHeadBytes;
            SetStars(s.listed, AverageStars(e + kHeadTeamCount, e + kHeadTeams), true);
            // The box and the entry can differ: if head 3 is the chosen one it goes in box 0, and
            // entries[0] = 3 lets a rename reach the right head.
            s.entries[s.listed++] = h;
        }
    } else {
        for (int g = 0; g < COMPNAME_GROUPS; g++) {
            CopyName(s.groupKeys[g], comps + kCountryBase + g * kCountryBytes);
            if (s.region) s.region->AddItemByKey(s.groupKeys[g]);
        }
        // A region outside the groups lists nothing, and the boxes are then all hidden below.
        if (region >= 0 && region < COMPNAME_GROUPS) {
            const uint8_t *c = comps + kCountryBase + region * kCountryBytes;
            const int n = Clamp(Read32(c + kClubCountAt), COMPNAME_GROUP_ENTRIES);
            for (int i = 0; i < n; i++) {
                const uint8_t *e = c + kClubBase + i * kClubBytes;
                // The region's first name index plus the entry number; CompName_OnNameEntered must
                // use the same sum, or an edit would land on another competition.
                const uint8_t *slot = DataEdit_GetCompNameSlot(record, DataEdit_GetCompNameIndex(region, 0) + i);
                CopyName(s.names[s.listed], slot ? slot : e + kClubName);
                ShowBox(s.listed, s.names[s.listed]);
                SetStars(s.listed, AverageStars(e + kClubTeamCount, e + kClubTeams), true);
                s.entries[s.listed++] = i;
            }
        }
    }
    // Only now, after the items have been added, can the selection be set again.
    if (s.region) s.region->SetSelectedItem(region);
    for (int i = s.listed; i < COMPNAME_BOXES; i++) {
        if (!s.boxes[i]) continue;
        // Blanked as well as hidden, because the cheat test reads a box's text without asking
        // whether it is visible.
        ShowBox(i, "");
        s.boxes[i]->SetHidden(true);
        SetStars(i, 0.0f, false);
    }
    Layout(s.listed);
    if (s.panel && s.boxes[0]) s.panel->SetFocus(s.boxes[0]);
    s.filled = 1;
}

// Writes the typed name to the edit record once the box is no longer being edited; a press that
// leaves it in editing stores nothing. The tooltips are refreshed in either case.
void CompName_OnNameEntered(SelectableButton *button)
{
    EditableBox *box = dynamic_cast<EditableBox *>(button);
    const int i = BoxIndex(button);
    if (box && i >= 0 && !box->IsEditing()) {
        DataEditor_SetChanged(1);
        uint8_t *record = DataEdit_GetRecord();
        const int region = SelectedRegion();
        if (SelectedType() == COMPNAME_TYPE_NATIONAL) {
            // Boxes past the listed ones have no valid table entry, so their text is not stored.
            if (i < s.listed) DataEdit_SetCompName(record, DataEdit_GetCompNameIndex(region, 0) + s.entries[i], box->buffer.GetText());
        } else if (i < s.listed) {
            DataEdit_SetHeadName(record, s.entries[i], box->buffer.GetText());
        }
    }
    DataEditor_UpdateTooltip(button);
    EditableBox_UpdateTooltips(box);
}

void CompName_OnNameFocus(Panel *, Gadget *gadget)
{
    DataEditor_UpdateTooltip(gadget);
    // The cast gives null when the focus is on something other than an editable box.
    EditableBox_UpdateTooltips(dynamic_cast<EditableBox *>(gadget));
}

// Swaps the picture when the type or region has changed, or when forced. The international heads
// share one sprite and differ by frame, while each national group has its own sprite starting at
// frame 0.
void CompName_RefreshGraphic(int force)
{
    const int type = SelectedType(), region = SelectedRegion();
    if (!force && type == s.lastType && region == s.lastRegion) return;
    s.lastType = type, s.lastRegion = region;
    const char *next = nullptr;
    if (type == COMPNAME_TYPE_INTERNATIONAL) {
        next = COMPNAME_INTERNATIONAL_SPRITE;
        s.frame = region;
    } else {
        next = kGroupSprites[Clamp(region, COMPNAME_GROUPS - 1)];
        s.frame = 0;
    }
    // Comparing pointers is enough, as the names come from fixed constants. The old texture is
    // released only when the sprite really changes.
    if (s.sprite && s.sprite != next) FeSprite_UnloadTexture(s.sprite);
    s.sprite = next;
    FeSprite_LoadTexture(next);
    if (s.unlockSpr) {
        s.unlockSpr->SetSprite(GADGET_STATE_NORMAL, next);
        s.unlockSpr->currentFrame = (int16_t)s.frame;
    }
}

void CompName_OnUpdate(PanelItem *, int, float)
{
    if (s.filled) {
        CheckCheat(1, COMPNAME_CHEAT_UNLOCK_BOX, COMPNAME_CHEAT_UNLOCK, UnlockEverything);
        CheckCheat(0, COMPNAME_CHEAT_SCORE_ENTRY_BOX, COMPNAME_CHEAT_SCORE_ENTRY, ArmScoreEntry);
    }
    // Only the national pictures follow the focus; an international frame stays as the region set
    // it.
    if (SelectedType() != COMPNAME_TYPE_NATIONAL || !s.panel) return;
    const int box = BoxIndex(s.panel->GetFocused());
    // With the focus off the boxes, the last frame is kept.
    if (box < 0) return;
    // The frame is the box number, moved on by a fixed shift for region 0 only.
    s.frame = box + (SelectedRegion() == 0 ? COMPNAME_GROUP0_FRAME_SHIFT : 0);
    if (s.unlockSpr) s.unlockSpr->currentFrame = (int16_t)s.frame;
}

// Gives the "TeamList" gadgets their other size and place and shows the stars again, undoing what
// entry changed on a panel this one does not own.
void CompName_OnLeave(PanelItem *)
{
    if (s.unlockStars) s.unlockStars->SetHidden(false);
    if (s.unlockSpr) {
        s.unlockSpr->SetSize(COMPNAME_LEFT_SPRITE_W, COMPNAME_LEFT_SPRITE_H);
        s.unlockSpr->SetPosition(COMPNAME_LEFT_SPRITE_X, COMPNAME_LEFT_SPRITE_Y);
    }
}

// ---- trophy graphics and prize names

void CompName_InitGraphicNames()
{
    for (int h = 0; h < COMPNAME_HEADS; h++) s_graphics.heads[h] = kHeadGraphics[h];
    for (int g = 0; g < COMPNAME_GROUPS; g++)
        for (int e = 0; e < COMPNAME_GROUP_ENTRIES; e++) s_graphics.groups[g][e] = kGroupGraphics[g][e];
}

// The league and cup prizes have fixed pictures; others are looked up in the competition table. No
// prize, an unknown prize or an empty picture slot, such as entry 4 of group 2, gives "DIYCupBig".
const char *CompName_GetGraphicName(int32_t prize)
{
    if (prize == COMPNAME_PRIZE_LEAGUE) return "TurfoLea";
    if (prize == COMPNAME_PRIZE_CUP) return "TurfoSup";
    int group = 0, entry = 0;
    const uint8_t *record = nullptr;
    const char *name = nullptr;
    if (prize != COMPNAME_PRIZE_NONE && FindPrize(FrontEnd_GetCompsTable(), prize, &group, &entry, &record))
        name = group < 0 ? s_graphics.heads[entry] : s_graphics.groups[group][entry];
    return name ? name : "DIYCupBig";
}

// Goes through the constant tables, so it works even if the name table was not filled. Together
// with the fallback they cover each name CompName_GetGraphicName can return; a new picture belongs
// in them too.
void CompName_ReleaseGraphics()
{
    for (const char *name : kHeadGraphics) FeSprite_UnloadTexture(name);
    for (const auto &group : kGroupGraphics)
        for (const char *name : group)
            if (name) FeSprite_UnloadTexture(name);
    FeSprite_UnloadTexture("DIYCupBig");
}

// A name found in the table sits in the shared buffer and lasts until the next such lookup, so
// keep a copy if it is needed longer. No prize, or one not in the table, gives the running
// competition's own name.
const char *CompName_GetPrizeName(int32_t prize)
{
    if (prize == COMPNAME_PRIZE_LEAGUE) return "Turfwise League";
    if (prize == COMPNAME_PRIZE_CUP) return "Turfwise Cup";
    int group = 0, entry = 0;
    const uint8_t *record = nullptr;
    if (prize != COMPNAME_PRIZE_NONE && FindPrize(FrontEnd_GetCompsTable(), prize, &group, &entry, &record)) {
        // The table's name may be a user's text: copied, never a format.
        std::memcpy(s_prizeName, record, kNameChars);
        s_prizeName[kNameChars] = 0;
        return s_prizeName;
    }
    return Competition_GetName();
}
