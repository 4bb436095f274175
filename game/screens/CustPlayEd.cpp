/*
 * Runs the screen for editing a custom player's name, look, build and boots, and also holds the
 * small panel that shows the two sides of a match. On entry the player's packed record is loaded
 * into a look structure and from there into the setting buttons, which hold the working copy while
 * the screen is open. Updates and draws read the buttons back to drive the preview model, and the
 * record itself is written when "DONE" is accepted. The editor's callbacks share one static state,
 * so the context must be set before the screen is entered.
 */
#include "game/screens/CustPlayEd.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/data/CustomSquad.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/DIY.h"
#include "game/screens/FePreview.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/menu/PadMap.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reward keys, not item numbers. CustPlayEd_BuildLocks looks each one up and puts the result in
// the slot with the same index.
const int32_t CUSTPLAYED_HAIR_LOCK_KEYS[CUSTPLAYED_HAIR_LOCKS] = {5, 12, 19, 23, 28, 32, 37, 40, 45, 50};
const int32_t CUSTPLAYED_BOOTS_LOCK_KEYS[CUSTPLAYED_BOOTS_LOCKS] = {7, 14, 20, 26, 29, 38, 42};

namespace {
// Gadget names in the layout, indexed by the setting constants. The order must match kItemCounts
// and those constants, because each of these tables is read with the same index.
const char *const kSettingNames[CUSTPLAYED_SETTINGS] = {
    "PlayerName", "SkinCol",    "FaceType", "HairCol", "HairStyle", "eyebrowStyle",
    "EyeColour",  "SideBStyle", "BeardStyle", "Height", "Weight",   "Boots"};
// How many items each setting offers; Select clamps against these. The name counts as a single
// item, its own text.
const int kItemCounts[CUSTPLAYED_SETTINGS] = {
    1, CUSTPLAYED_SKIN_ITEMS, CUSTPLAYED_FACE_ITEMS, CUSTPLAYED_HAIRCOL_ITEMS, CUSTPLAYED_HAIR_ITEMS,
    CUSTPLAYED_EYEBROW_ITEMS, CUSTPLAYED_EYE_ITEMS, CUSTPLAYED_SIDEBURN_ITEMS, CUSTPLAYED_BEARD_ITEMS,
    CUSTPLAYED_CLASS_ITEMS, CUSTPLAYED_CLASS_ITEMS, CUSTPLAYED_BOOTS_ITEMS};
// The career mode's order: the look that leaves the build alone.
const int kCareerOrder[] = {CUSTPLAYED_HAIRCOL,   CUSTPLAYED_HAIR,  CUSTPLAYED_EYEBROWS, CUSTPLAYED_EYES,
                            CUSTPLAYED_SIDEBURNS, CUSTPLAYED_BEARD, CUSTPLAYED_BOOTS};
// The settings that career mode greys out and leaves out of the up and down links. Together with
// kCareerOrder they cover each of the twelve settings once.
const int kCareerLocked[] = {CUSTPLAYED_NAME, CUSTPLAYED_SKIN, CUSTPLAYED_FACE, CUSTPLAYED_HEIGHT, CUSTPLAYED_WEIGHT};
// Boxes belonging to the career-locked settings, hidden in that mode.
const char *const kShadowBoxes[] = {"SB_PlayerName", "SB_SkinCol", "SB_FaceType", "SB_Height", "SB_Weight"};
const char *const kBoxes[] = {"Bg_box", "Bg_box2", "Bg_box3", "Bg_box4"};
// Language keys indexed by class, lowest first. The position in the table is the class number kept
// in the record.
const char *const kHeightKeys[CUSTPLAYED_CLASS_ITEMS] = {"VERY_SHORT", "SHORT", "AVERAGE", "TALL", "VERY_TALL"};
const char *const kWeightKeys[CUSTPLAYED_CLASS_ITEMS] = {"VERY_LIGHT", "LIGHT", "AVERAGE", "HEAVY", "VERY_HEAVY"};
const char *const kBootsKeys[CUSTPLAYED_BOOTS_ITEMS] = {"BLACK",   "JET_BLACK", "BLACK_RED", "BOOTS_4", "BOOTS_5",
                                                        "BOOTS_6", "BOOTS_7",   "BOOTS_8",   "BOOTS_9", "BOOTS_10"};
// Centimetres by height class, read through CustPlayEd_HeightForClass, which does not use the
// middle entry.
const int32_t kHeightsCm[CUSTPLAYED_CLASS_ITEMS] = {160, 170, 180, 185, 200};
const int32_t kWeights[CUSTPLAYED_CLASS_ITEMS] = {0, 25, 50, 75, 100};
// Model heights in metres for the first four classes; the fifth, and any class out of range, takes
// kModelHeightTall.
const float kModelHeights[4] = {1.6f, 1.7f, 1.8f, 1.85f};
constexpr float kModelHeightTall = 2.0f;
// Build values for the preview body. They match kWeights except for the lightest class, which is 1
// here and 0 in the record.
const int32_t kBlendWeights[CUSTPLAYED_CLASS_ITEMS] = {1, 25, 50, 75, 100};
// Close-up camera presets by height class: the taller the player, the lower the preset number,
// from 12 for the shortest to 8 for the tallest.
const int kHeadCameras[CUSTPLAYED_CLASS_ITEMS] = {12, 11, 10, 9, 8};
constexpr int kHairTintWords = 4;

const uint32_t kEyeSwatches[CUSTPLAYED_EYE_ITEMS] = {0xff081890, 0xff1838b8, 0xff6088e8, 0xff686868,
                                                     0xffc9ced6, 0xff481f00, 0xff5c290a, 0xff663314,
                                                     0xff086028, 0xff000000, 0xff341f14, 0xffd86820};
// Red, green and blue per hair colour. Both the swatch on the button and the percentage tints of
// the model come from this table, so changing a row changes both.
const uint8_t kHairRgb[CUSTPLAYED_HAIRCOL_ITEMS][3] = {
    {0, 0, 0},       {82, 31, 0},     {133, 82, 31},  {184, 184, 31}, {235, 235, 82},
    {205, 205, 84},  {235, 235, 184}, {235, 184, 31}, {235, 133, 0},  {184, 31, 31},
    {116, 116, 116}, {199, 201, 199}, {0, 235, 0},    {0, 0, 235},    {235, 0, 0}};
constexpr uint32_t kHairAlpha = 0x96;
const uint8_t kSkinRgb[CUSTPLAYED_SKIN_ITEMS][3] = {
    {158, 116, 84}, {135, 97, 57},  {118, 78, 30},  {114, 78, 54},  {98, 67, 47},   {76, 52, 37},  {162, 130, 90},
    {142, 110, 74}, {126, 84, 42},  {173, 123, 76}, {160, 118, 79}, {138, 98, 62},  {204, 156, 126}, {183, 133, 96}};
constexpr uint32_t kSkinAlpha = 0xff;

// Packs alpha, red, green and blue from the top byte down. The first skin colour {158, 116, 84}
// with alpha 0xff becomes 0xff9e7454.
uint32_t Argb(uint32_t a, const uint8_t *rgb) { return a << 24 | (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2]; }

// The hair colours' tints: each channel as a percentage of full.
int32_t HairTint(int colour, int k)
{
    // An unknown colour falls back to entry 0 rather than reading outside the table.
    if (colour < 0 || colour >= CUSTPLAYED_HAIRCOL_ITEMS) colour = 0;
    // Whole percentages, rounded down: {133, 82, 31} gives 52, 32 and 12. The fourth word, k = 3,
    // has no channel in the table and is 100.
    return k < 3 ? kHairRgb[colour][k] * 100 / 255 : 100;
}

// The face presets: the record's default face values varied per preset.
struct FacePresets {
    // One row per preset, one column per face value.
    uint8_t bytes[CUSTPLAYED_FACE_PRESETS][CUSTPLAYED_FACE_BYTES];
    FacePresets()
    {
        // Spreads the values over 30 to 70 without any random source, so a preset number means the
        // same face in each run. Preset 1, value 1 is 30 + (37 + 11) % 41 = 37.
        for (int p = 0; p < CUSTPLAYED_FACE_PRESETS; p++)
            for (int k = 0; k < CUSTPLAYED_FACE_BYTES; k++) bytes[p][k] = (uint8_t)(30 + (p * 37 + k * 11) % 41);
        // The preset indices among the values.
        for (int p = 0; p < CUSTPLAYED_FACE_PRESETS; p++) {
            // These six columns replace the 30 to 70 values written above, so this loop has to
            // come second. Each wraps at its own small range: preset 7 gets 2, 3, 0, 7, 1 and 3.
            bytes[p][0] = (uint8_t)(p % 5);
            bytes[p][4] = (uint8_t)(p % 4);
            bytes[p][6] = (uint8_t)(p % 7);
            bytes[p][10] = (uint8_t)(p % 9);
            bytes[p][15] = (uint8_t)(p % 3);
            bytes[p][18] = (uint8_t)(p % 4);
        }
    }
};
const FacePresets kFacePresets;

// The record's head words are 16 bits, low byte first, at byte offset 2 * w. Going byte by byte
// avoids any alignment or byte order assumption, and the cast to int16_t brings negative values
// back: 0xff, 0xff reads as -1.
int16_t HeadWord(const uint8_t *record, int w) { return (int16_t)(record[2 * w] | record[2 * w + 1] << 8); }
void SetHeadWord(uint8_t *record, int w, int32_t v)
{
    // The inverse of HeadWord. Only the low 16 bits are kept: 300 is stored as 44, 1.
    record[2 * w] = (uint8_t)(v & 0xff);
    record[2 * w + 1] = (uint8_t)((v >> 8) & 0xff);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// What the callbacks share. The gadget pointers are looked up again on each entry and any of them
// may be null when the layout lacks the gadget, so users must check.
struct State {
    Screen *screen;
    Panel *main;
    SettingButton *settings[CUSTPLAYED_SETTINGS];
    EditableSettingButton *name;
    Gadget *hairLock, *bootsLock;
    TooltipBar bar;
    // Backs the text of the name setting's one item, which keeps the pointer; the buffer therefore
    // has to live as long as the button shows it.
    char nameText[CUSTPLAYED_NAME_CHARS + 1];
    char second[CUSTPLAYED_NAME_CHARS + 1];
    // The player's number as text, counted from 1; CustPlayEd_GetPlayerRecord turns it into an
    // offset.
    char number[8];
    // Start of the team's player records, held by pointer and not copied. Storing writes straight
    // into the caller's memory, which must stay valid while the screen is in use.
    uint8_t *team;
    int mode;
    // "changed" makes Back ask before leaving and stays set until the next entry. "dirty" means
    // that the preview head is out of date and is cleared once Draw has rebuilt it.
    int changed, dirty, hairLocked, bootsLocked;
    // Frames spent on the opening body camera during this visit; it stops counting at
    // CUSTPLAYED_CAMERA_TURN_FRAMES.
    int frames;
    // The last allowed choices, shown on the model while the button stands on a locked item.
    int lastHair, lastBoots;
    // The focused gadget at the previous draw of the built model, compared there to see whether
    // the focus has just moved.
    Gadget *lastFocus;
    int keepPreview;
    CustPlayEdLock hairLocks[CUSTPLAYED_HAIR_LOCKS];
    CustPlayEdLock bootsLocks[CUSTPLAYED_BOOTS_LOCKS];
    // The model's angle in radians. CustPlayEd_OnEnter leaves it alone, so it carries over between
    // visits until CustPlayEd_ResetTurn is called.
    float turn = CUSTPLAYED_DEFAULT_TURN;
};
State s;

// A setting missing from the layout reads as item 0, so callers need no null check of their own.
int Selected(int which)
{
    const SettingButton *b = s.settings[which];
    return b ? b->GetSelectedItem() : 0;
}

// Pulls the item into the setting's range: boots 12 out of ten items selects 9. A missing setting
// is skipped.
void Select(int which, int item)
{
    if (SettingButton *b = s.settings[which]) b->SetSelectedItem(Clamp(item, 0, kItemCounts[which] - 1));
}

// For changes that affect the model. A new name sets only "changed", because the head does not
// depend on it.
void Touch() { s.changed = 1, s.dirty = 1; }

// Activating a setting steps to its next item, wrapping around.
void NextItem(SelectableButton *button)
{
    SettingButton *b = dynamic_cast<SettingButton *>(button);
    // An empty setting has nothing to step to. Otherwise the last item leads back to the first:
    // with five items, 4 goes to 5 and then to 0.
    if (!b || b->itemCount <= 0) return;
    const int next = b->selectedItem + 1;
    b->SetSelectedItem(next >= b->itemCount ? 0 : next);
    Touch();
}

void OnChanged() { Touch(); }

// Leaves without storing anything; the screen to return to depends on the mode the context was set
// with.
void GoBack() { ScreenStack_GoBack(s.mode == CUSTPLAYED_MODE_CAREER ? "ManageCust" : "CustomTeam"); }

// Handed to SaveFlow_Start as its callback. It needs just the device and ignores the folder list
// and the last argument.
void SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveCustomTeam(device); }

void Focus(int which)
{
    if (s.main && s.settings[which]) s.main->SetFocus(s.settings[which]);
}

// Sets the up and down ids from an order of setting indices. The first has no upper and the last
// no lower neighbour, so their ids are 0. A missing neighbour also gives 0; the link does not jump
// over the gap to the next setting present.
void Link(const int *order, int n)
{
    for (int i = 0; i < n; i++) {
        SettingButton *b = s.settings[order[i]];
        if (!b) continue;
        b->upId = i > 0 && s.settings[order[i - 1]] ? s.settings[order[i - 1]]->id : 0;
        b->downId = i + 1 < n && s.settings[order[i + 1]] ? s.settings[order[i + 1]]->id : 0;
    }
}

// Item numbers: the texts "%3d" of 0 to 100, made once (items keep the
// pointers).
constexpr int kNumberTexts = 101;
const char *NumberText(int i)
{
    // Static storage, because the items point into it long after this call returns. The index is
    // clamped, so anything above 100 shares the text "100".
    static char texts[kNumberTexts][8];
    static bool made = false;
    if (!made) {
        for (int k = 0; k < kNumberTexts; k++) std::snprintf(texts[k], sizeof texts[k], "%3d", k);
        made = true;
    }
    return texts[Clamp(i, 0, kNumberTexts - 1)];
}

// The shown numbers start at 0, the same as the item index.
void AddNumbers(SettingButton *b, int n)
{
    for (int i = 0; i < n; i++) b->AddItem(NumberText(i));
}

// A colour setting shows its swatch, no text.
void AddSwatches(SettingButton *b, int n)
{
    for (int i = 0; i < n; i++) b->AddItem("");
}

void FillItems()
{
    for (int i = 0; i < CUSTPLAYED_SETTINGS; i++) {
        SettingButton *b = s.settings[i];
        if (!b) continue;
        // Items are appended, so the list must be emptied first; otherwise a second visit to the
        // screen would add them again.
        b->itemCount = 0;
        switch (i) {
        // Points at the state's own buffer, not at a copy, which is why CustPlayEd_OnNameEntered
        // can rewrite the buffer in place.
        case CUSTPLAYED_NAME: b->AddItem(s.nameText); break;
        case CUSTPLAYED_HEIGHT:
            for (const char *key : kHeightKeys) b->AddItem(DIY_LookupTitle(key));
            break;
        case CUSTPLAYED_WEIGHT:
            for (const char *key : kWeightKeys) b->AddItem(DIY_LookupTitle(key));
            break;
        case CUSTPLAYED_BOOTS:
            for (const char *key : kBootsKeys) b->AddItem(DIY_LookupTitle(key));
            break;
        case CUSTPLAYED_HAIR: {
            // A lockable style reads its unlock text; the others their number.
            AddNumbers(b, CUSTPLAYED_HAIR_ITEMS);
            // Needs the lock table, so CustPlayEd_BuildLocks has to run before this. Numbers are
            // filled in for the full range first and then replaced one by one; an entry for item
            // 12 looks up "HAIRSTYLE_12". Entries outside the item range are skipped.
            for (const CustPlayEdLock &l : s.hairLocks) {
                if (l.item < 0 || l.item >= CUSTPLAYED_HAIR_ITEMS) continue;
                char key[24];
                std::snprintf(key, sizeof key, "HAIRSTYLE_%d", (int)l.item);
                b->SetItem(l.item, DIY_LookupTitle(key));
            }
            break;
        }
        case CUSTPLAYED_SKIN:
        case CUSTPLAYED_HAIRCOL:
        case CUSTPLAYED_EYES: AddSwatches(b, kItemCounts[i]); break;
        default: AddNumbers(b, kItemCounts[i]); break;
        }
        b->SetSelectedItem(0);
    }
    if (SettingButton *b = s.settings[CUSTPLAYED_HAIRCOL]) b->SetTextByKey("HAIRCOL");
}

// Does nothing for a setting that is missing or is not a colour setting.
void SetSwatch(int which, uint32_t colour)
{
    if (ColourSettingButton *b = dynamic_cast<ColourSettingButton *>(s.settings[which])) b->swatchColour = colour;
}

void UpdateSwatches()
{
    const int skin = Clamp(Selected(CUSTPLAYED_SKIN), 0, CUSTPLAYED_SKIN_ITEMS - 1);
    SetSwatch(CUSTPLAYED_SKIN, Argb(kSkinAlpha, kSkinRgb[skin]));
    // The swatch goes through the same mapping as the model's palette in Draw, so button and
    // preview agree even for a colour value that is resolved to another one.
    const int hair = CustPlayEd_ShownHairColour(Selected(CUSTPLAYED_HAIRCOL));
    SetSwatch(CUSTPLAYED_HAIRCOL, Argb(kHairAlpha, kHairRgb[Clamp(hair, 0, CUSTPLAYED_HAIRCOL_ITEMS - 1)]));
    SetSwatch(CUSTPLAYED_EYES, kEyeSwatches[Clamp(Selected(CUSTPLAYED_EYES), 0, CUSTPLAYED_EYE_ITEMS - 1)]);
}

// Copies a look into the buttons, each value clamped by Select. The name is not part of a look and
// stays as it is.
void ApplyLookToButtons(const CustPlayEdLook &look)
{
    Select(CUSTPLAYED_SKIN, look.skin);
    Select(CUSTPLAYED_FACE, look.face);
    Select(CUSTPLAYED_HAIR, look.hair);
    Select(CUSTPLAYED_HAIRCOL, look.hairColour);
    Select(CUSTPLAYED_BEARD, look.beard);
    Select(CUSTPLAYED_EYEBROWS, look.eyebrows);
    Select(CUSTPLAYED_EYES, look.eyes);
    Select(CUSTPLAYED_SIDEBURNS, look.sideburns);
    Select(CUSTPLAYED_HEIGHT, look.height);
    Select(CUSTPLAYED_WEIGHT, look.weight);
    Select(CUSTPLAYED_BOOTS, look.boots);
}

// A number from 0 up to n - 1 for the random look. An empty range gives 0 instead of a division by
// zero.
int RandomBelow(int n) { return n > 0 ? CRand_Next() % n : 0; }

// One of the allowed items with equal chance; item 0 when none is.
int RandomAllowed(int count, int (*allowed)(int))
{
    // Counts the allowed items, draws one of that many and walks the list again to find it. With
    // items 0 to 4 and 1 and 3 locked, n is 3; a pick of 2 drops to 1 at item 0, to 0 at item 2,
    // and item 4 is returned. The test must answer the same in both passes.
    int n = 0;
    for (int i = 0; i < count; i++) n += allowed(i) ? 1 : 0;
    if (n == 0) return 0;
    int pick = RandomBelow(n);
    for (int i = 0; i < count; i++)
        if (allowed(i) && pick-- == 0) return i;
    return 0;
}

// Shows or hides the lock gadgets by the flags, so it belongs after UpdateHairLock and
// UpdateBoots.
void ShowLocks()
{
    if (s.hairLock) s.hairLock->SetHidden(!s.hairLocked);
    if (s.bootsLock) s.bootsLock->SetHidden(!s.bootsLocked);
}

// Remembers the selected style when it is allowed. On a locked one it only raises the flag and
// leaves lastHair alone, which gives the preview something permitted to show.
void UpdateHairLock()
{
    const int hair = Selected(CUSTPLAYED_HAIR);
    if (CustPlayEd_IsHairAllowed(hair)) {
        s.lastHair = hair;
        s.hairLocked = 0;
    } else {
        s.hairLocked = 1;
    }
}

// The same rule for the boots: lastBoots moves only on to an allowed pair.
void UpdateBoots()
{
    const int boots = Selected(CUSTPLAYED_BOOTS);
    if (CustPlayEd_IsBootsAllowed(boots)) {
        s.lastBoots = boots;
        s.bootsLocked = 0;
    } else {
        s.bootsLocked = 1;
    }
}

void UpdateTooltip()
{
    if (!s.screen || !s.name) return;
    // Takes the "EXIT" text off the name's tooltip while the name is being typed and puts it back
    // afterwards. It is called on each update because editing can start and end between any two of
    // them.
    if (const char **line = Tooltip_GetLine(s.name->tooltipLine)) line[1] = s.name->IsEditing() ? nullptr : DIY_LookupTitle("EXIT");
}

// These adapt the panel handlers to the screen's own functions. The downcast holds because
// CustPlayEd_Bind installs them on a Screen.
void OnEnterItem(PanelItem *item) { CustPlayEd_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { CustPlayEd_OnUpdate(static_cast<Screen *>(item)); }
void OnExitItem(PanelItem *item) { CustPlayEd_OnExit(static_cast<Screen *>(item)); }
} // namespace

// ---- context

void CustPlayEd_SetContext(const char *name, const char *second, const char *number, uint8_t *team, int mode)
{
    // Null texts become empty ones, and text that is too long is cut to the buffer with its
    // terminator kept.
    std::snprintf(s.nameText, sizeof s.nameText, "%s", name ? name : "");
    std::snprintf(s.second, sizeof s.second, "%s", second ? second : "");
    std::snprintf(s.number, sizeof s.number, "%s", number ? number : "");
    s.team = team;
    // Any value other than the career mode counts as the team mode, so later checks have just two
    // cases to handle.
    s.mode = mode == CUSTPLAYED_MODE_CAREER ? CUSTPLAYED_MODE_CAREER : CUSTPLAYED_MODE_TEAM;
}

int CustPlayEd_IsCareerMode() { return s.mode == CUSTPLAYED_MODE_CAREER ? 1 : 0; }

uint8_t *CustPlayEd_GetPlayerRecord()
{
    // Number "3" gives the third record, team + 2 * CUSTOMSQUAD_PLAYER_BYTES. Empty text or text
    // that is not a number reads as 0 and is refused like any other number out of range; callers
    // get null and must cope with it.
    const int n = std::atoi(s.number);
    if (!s.team || n < 1 || n > CUSTPLAYED_TEAM_PLAYERS) return nullptr;
    return s.team + (n - 1) * CUSTOMSQUAD_PLAYER_BYTES;
}

// ---- turn

void CustPlayEd_Turn(int direction)
{
    // Any direction other than CUSTPLAYED_TURN_BACK turns forward.
    float t = s.turn + (direction == CUSTPLAYED_TURN_BACK ? -CUSTPLAYED_TURN_STEP : CUSTPLAYED_TURN_STEP);
    // Keeps the angle between -pi and pi: 3.2 becomes about -3.08, the same facing. One correction
    // is enough as long as the step is smaller than a full circle.
    if (t > MATHFUNCTIONS_PI) t -= 2.0f * MATHFUNCTIONS_PI;
    if (t < -MATHFUNCTIONS_PI) t += 2.0f * MATHFUNCTIONS_PI;
    s.turn = t;
}

void CustPlayEd_ResetTurn() { s.turn = CUSTPLAYED_DEFAULT_TURN; }
float CustPlayEd_GetTurn() { return s.turn; }

void CustPlayEd_ApplyTurn()
{
    // CustPlayEd_Turn only changes the stored angle; this puts it on the model, if one is there.
    if (Man *man = FePreview_GetModel(0)) Man_SetRotation(man, 0.0f, s.turn, 0.0f);
}

// ---- conversions

void CustPlayEd_GetFacePreset(int preset, uint8_t *out)
{
    // The target must have room for CUSTPLAYED_FACE_BYTES. A preset out of range uses the nearest
    // valid one.
    if (!out) return;
    std::memcpy(out, kFacePresets.bytes[Clamp(preset, 0, CUSTPLAYED_FACE_PRESETS - 1)], CUSTPLAYED_FACE_BYTES);
}

void CustPlayEd_HairToGroup(int item, int32_t *group, int32_t *index)
{
    item = Clamp(item, 0, CUSTPLAYED_HAIR_ITEMS - 1);
    // Walks up while the item lies beyond the group's last style; the final group takes whatever
    // is left. It relies on the groups following each other in ascending order. If group 0 held
    // styles 0 to 9 and group 1 held 10 to 14, item 12 would give group 1, index 2.
    int g = 0;
    while (g + 1 < CUSTPLAYED_HAIR_GROUPS && item > HeadLoad_GetGroupLast(g)) g++;
    if (group) *group = g;
    if (index) *index = item - HeadLoad_GetGroupFirst(g);
}

int CustPlayEd_GroupToHair(int32_t group, int32_t index)
{
    // The way back from group and index to item. An index that is negative or runs past the group
    // falls back to the group's first style instead of spilling into the next group; an unknown
    // group gives item 0.
    if (group < 0 || group >= CUSTPLAYED_HAIR_GROUPS) return 0;
    const int first = HeadLoad_GetGroupFirst(group);
    const int hair = first + (index < 0 ? 0 : index);
    return hair > HeadLoad_GetGroupLast(group) ? first : hair;
}

void CustPlayEd_BeardToType(int item, int32_t *type, int32_t *variant)
{
    // Type and variant are packed as type * CUSTPLAYED_BEARD_VARIANTS + variant; division and
    // remainder take them apart again.
    item = Clamp(item, 0, CUSTPLAYED_BEARD_ITEMS - 1);
    if (type) *type = item / CUSTPLAYED_BEARD_VARIANTS;
    if (variant) *variant = item % CUSTPLAYED_BEARD_VARIANTS;
}

int CustPlayEd_TypeToBeard(int32_t type, int32_t variant)
{
    const int item = type * CUSTPLAYED_BEARD_VARIANTS + variant;
    // Each part is checked by itself, because a variant that is too large could otherwise land on
    // a valid item of the next type. Anything invalid becomes item 0.
    return type < 0 || variant < 0 || variant >= CUSTPLAYED_BEARD_VARIANTS || item >= CUSTPLAYED_BEARD_ITEMS ? 0 : item;
}

// Item 0 on the button means none and has its own stored value; the others are stored one lower,
// so item 3 is kept as 2.
int32_t CustPlayEd_SideburnsToStored(int item) { return item <= 0 || item >= CUSTPLAYED_SIDEBURN_ITEMS ? CUSTPLAYED_SIDEBURNS_NONE : item - 1; }

int CustPlayEd_StoredToSideburns(int32_t stored)
{
    // Stored 2 comes back as item 3. Negative values and those past the last item read as item 0.
    return stored < 0 || stored + 1 >= CUSTPLAYED_SIDEBURN_ITEMS ? 0 : stored + 1;
}

int32_t CustPlayEd_HeightForClass(int cls)
{
    // The middle class has no case here, so it gets the same default as a class that is out of
    // range.
    switch (cls) {
    case CUSTPLAYED_CLASS_VERY_LOW:
    case CUSTPLAYED_CLASS_LOW:
    case CUSTPLAYED_CLASS_HIGH:
    case CUSTPLAYED_CLASS_VERY_HIGH: return kHeightsCm[cls];
    default: return CUSTPLAYED_UNKNOWN_HEIGHT_CM;
    }
}

int32_t CustPlayEd_WeightForClass(int cls) { return kWeights[Clamp(cls, 0, CUSTPLAYED_CLASS_ITEMS - 1)]; }

// Not a clamp: a negative class also gives the tallest height.
float CustPlayEd_ModelHeight(int cls) { return cls >= 0 && cls < 4 ? kModelHeights[cls] : kModelHeightTall; }

float CustPlayEd_BodyBlend(int cls)
{
    // Turns the weight around into a share from 0 to 1: the lightest class gives 0.99, the fourth
    // 0.25 and the heaviest 0.
    return (float)(100 - kBlendWeights[Clamp(cls, 0, CUSTPLAYED_CLASS_ITEMS - 1)]) * 0.01f;
}

void CustPlayEd_SetHeightClass(uint8_t *record, int cls)
{
    // The class goes into its own byte and the centimetres derived from it into the appearance
    // bytes. Change both together through here, or the editor and the appearance data disagree.
    // The class itself is not clamped at this point.
    if (!record) return;
    record[CUSTOMSQUAD_P_HEIGHT_CLASS] = (uint8_t)cls;
    CustomSquad_SetAppearanceByte(record, CUSTPLAYED_APPEAR_HEIGHT, CustPlayEd_HeightForClass(cls));
}

void CustPlayEd_SetWeightClass(uint8_t *record, int cls)
{
    if (!record) return;
    record[CUSTOMSQUAD_P_WEIGHT_CLASS] = (uint8_t)cls;
    CustomSquad_SetAppearanceByte(record, CUSTPLAYED_APPEAR_WEIGHT, CustPlayEd_WeightForClass(cls));
}

void CustPlayEd_SetFacePreset(uint8_t *record, int preset)
{
    if (!record) return;
    // Clamped before it is stored, so the preset byte and the face values written below describe
    // the same preset.
    preset = Clamp(preset, 0, CUSTPLAYED_FACE_PRESETS - 1);
    record[CUSTOMSQUAD_P_FACE_PRESET] = (uint8_t)preset;
    uint8_t face[CUSTPLAYED_FACE_BYTES];
    CustPlayEd_GetFacePreset(preset, face);
    for (int k = 0; k < CUSTPLAYED_FACE_BYTES; k++) CustomSquad_SetFaceValue(record, k, face[k]);
}

void CustPlayEd_ApplyClasses(uint8_t *record)
{
    // Rebuilds the derived height, weight and face values of a record from the class and preset
    // bytes it already holds.
    if (!record) return;
    CustPlayEd_SetHeightClass(record, record[CUSTOMSQUAD_P_HEIGHT_CLASS]);
    CustPlayEd_SetWeightClass(record, record[CUSTOMSQUAD_P_WEIGHT_CLASS]);
    CustPlayEd_SetFacePreset(record, record[CUSTOMSQUAD_P_FACE_PRESET]);
}

int CustPlayEd_ShownHairColour(int colour)
{
    // Stored colours up to the limit are shown as they are. Any other value, negative ones
    // included, is used as a seed.
    if (colour >= 0 && colour <= CUSTPLAYED_HAIRCOL_STORED_MAX) return colour;
    // A generator of its own: the game's shared sequence stays untouched,
    // and the same stored value always shows the same colour.
    uint32_t x = (uint32_t)colour;
    return CRand_NextFrom(&x) % CUSTPLAYED_HAIRCOL_RANDOM_RANGE;
}

void CustPlayEd_SplitName(const char *name, char *initial, char *surname)
{
    // Both outputs are cleared first, so an empty or null name leaves valid empty strings.
    // "J.Smith" splits into "J" and "Smith". Either output may be null; a surname buffer needs
    // CUSTPLAYED_NAME_CHARS bytes.
    if (initial) initial[0] = 0, initial[1] = 0;
    if (surname) surname[0] = 0;
    if (!name || !name[0]) return;
    if (initial) initial[0] = name[0];
    // The surname starts after the initial and its full stop; a name that
    // short has none.
    if (!name[1] || !surname) return;
    std::snprintf(surname, CUSTPLAYED_NAME_CHARS, "%s", name + 2);
    // Cuts trailing blanks from the end; a surname made only of blanks ends up empty.
    for (size_t n = std::strlen(surname); n > 0 && surname[n - 1] == ' '; n--) surname[n - 1] = 0;
}

void CustPlayEd_Load(const uint8_t *record, CustPlayEdLook *look)
{
    if (!look) return;
    *look = CustPlayEdLook{};
    // The look has already been zeroed, so a missing record gives item 0 for each setting.
    if (!record) return;
    // The tone and the shade within it are combined into one button item; CustPlayEd_StoreLook
    // splits them the same way.
    look->skin = Clamp(HeadWord(record, CUSTPLAYED_WORD_TONE) * CUSTPLAYED_SKIN_SHADES + HeadWord(record, CUSTPLAYED_WORD_SHADE), 0,
                       CUSTPLAYED_SKIN_ITEMS - 1);
    look->hair = CustPlayEd_GroupToHair(HeadWord(record, CUSTPLAYED_WORD_HAIR_GROUP), HeadWord(record, CUSTPLAYED_WORD_HAIR_INDEX));
    const int32_t type = HeadWord(record, CUSTPLAYED_WORD_BEARD_TYPE);
    look->beard = CustPlayEd_TypeToBeard(type, HeadWord(record, CUSTPLAYED_WORD_BEARD_VARIANT));
    look->eyebrows = Clamp(HeadWord(record, CUSTPLAYED_WORD_EYEBROWS), 0, CUSTPLAYED_EYEBROW_ITEMS - 1);
    look->sideburns = CustPlayEd_StoredToSideburns(HeadWord(record, CUSTPLAYED_WORD_SIDEBURNS));
    look->eyes = Clamp(HeadWord(record, CUSTPLAYED_WORD_EYES), 0, CUSTPLAYED_EYE_ITEMS - 1);
    const int boots = CustomSquad_GetAppearanceByte(record, CUSTPLAYED_APPEAR_BOOTS);
    // Boots that are locked now are replaced by pair 0, so the lock tables must be built before
    // loading. Hair is not filtered here: a locked style stays selected and CustPlayEd_OnEnter
    // picks the style to show instead.
    look->boots = boots < CUSTPLAYED_BOOTS_ITEMS && CustPlayEd_IsBootsAllowed(boots) ? boots : 0;
    look->height = Clamp(record[CUSTOMSQUAD_P_HEIGHT_CLASS], 0, CUSTPLAYED_CLASS_ITEMS - 1);
    look->weight = Clamp(record[CUSTOMSQUAD_P_WEIGHT_CLASS], 0, CUSTPLAYED_CLASS_ITEMS - 1);
    look->face = Clamp(record[CUSTOMSQUAD_P_FACE_PRESET], 0, CUSTPLAYED_FACE_ITEMS - 1);
    // The colour comes from its own byte; the tint words hold percentages and are not read back.
    look->hairColour = Clamp(record[CUSTOMSQUAD_P_LOOK], 0, CUSTPLAYED_HAIRCOL_ITEMS - 1);
}

void CustPlayEd_StoreLook(uint8_t *record, const CustPlayEdLook *look, const char *name)
{
    if (!record || !look) return;
    // A null name leaves the stored one untouched, which the preview uses when it only needs the
    // look.
    if (name) {
        char initial[2], surname[CUSTPLAYED_NAME_CHARS];
        CustPlayEd_SplitName(name, initial, surname);
        CustomSquad_SetPlayerName(record, 0, initial);
        CustomSquad_SetPlayerName(record, 1, surname);
    }
    const int skin = Clamp(look->skin, 0, CUSTPLAYED_SKIN_ITEMS - 1);
    // The skin is stored twice, whole and split into tone and shade. CustPlayEd_Load reads the
    // split form, so the three words have to stay in step.
    SetHeadWord(record, CUSTPLAYED_WORD_SKIN, skin);
    SetHeadWord(record, CUSTPLAYED_WORD_TONE, skin / CUSTPLAYED_SKIN_SHADES);
    SetHeadWord(record, CUSTPLAYED_WORD_SHADE, skin % CUSTPLAYED_SKIN_SHADES);
    int32_t group = 0, index = 0;
    CustPlayEd_HairToGroup(look->hair, &group, &index);
    SetHeadWord(record, CUSTPLAYED_WORD_HAIR_GROUP, group);
    SetHeadWord(record, CUSTPLAYED_WORD_HAIR_INDEX, index);
    int32_t type = 0, variant = 0;
    CustPlayEd_BeardToType(look->beard, &type, &variant);
    SetHeadWord(record, CUSTPLAYED_WORD_BEARD_TYPE, type);
    SetHeadWord(record, CUSTPLAYED_WORD_BEARD_VARIANT, variant);
    SetHeadWord(record, CUSTPLAYED_WORD_EYEBROWS, Clamp(look->eyebrows, 0, CUSTPLAYED_EYEBROW_ITEMS - 1));
    SetHeadWord(record, CUSTPLAYED_WORD_SIDEBURNS, CustPlayEd_SideburnsToStored(look->sideburns));
    SetHeadWord(record, CUSTPLAYED_WORD_EYES, Clamp(look->eyes, 0, CUSTPLAYED_EYE_ITEMS - 1));
    const int hairColour = Clamp(look->hairColour, 0, CUSTPLAYED_HAIRCOL_ITEMS - 1);
    // Writes the three colour percentages and the constant fourth one into consecutive words.
    for (int k = 0; k < kHairTintWords; k++) SetHeadWord(record, CUSTPLAYED_WORD_HAIR_TINTS + k, HairTint(hairColour, k));
    CustomSquad_SetAppearanceByte(record, CUSTPLAYED_APPEAR_BOOTS, Clamp(look->boots, 0, CUSTPLAYED_BOOTS_ITEMS - 1));
    // The setters also write the values derived from the class, so the bytes must not be set
    // directly here.
    CustPlayEd_SetHeightClass(record, Clamp(look->height, 0, CUSTPLAYED_CLASS_ITEMS - 1));
    CustPlayEd_SetWeightClass(record, Clamp(look->weight, 0, CUSTPLAYED_CLASS_ITEMS - 1));
    CustPlayEd_SetFacePreset(record, look->face);
    record[CUSTOMSQUAD_P_LOOK] = (uint8_t)hairColour;
}

// ---- locks

void CustPlayEd_BuildLocks()
{
    auto build = [](const int32_t *keys, CustPlayEdLock *locks, int n) {
        for (int i = 0; i < n; i++) {
            int32_t number = CUSTPLAYED_LOCK_NONE, unlocked = 0;
            // A key that is not found gets the "none" number again, in case the lookup has written
            // to it.
            if (!FrontEnd_GetRewardUnlockByKey(keys[i], &number, &unlocked)) number = CUSTPLAYED_LOCK_NONE;
            locks[i] = {number, unlocked};
        }
    };
    build(CUSTPLAYED_HAIR_LOCK_KEYS, s.hairLocks, CUSTPLAYED_HAIR_LOCKS);
    build(CUSTPLAYED_BOOTS_LOCK_KEYS, s.bootsLocks, CUSTPLAYED_BOOTS_LOCKS);
}

int CustPlayEd_IsItemAllowed(int32_t number, const CustPlayEdLock *locks, int count)
{
    // Items not in the list are free, and so is everything when the list is null. An item may be
    // listed more than once, and one unlocked entry is enough: {12, locked} and {12, unlocked}
    // allow 12.
    bool listed = false;
    for (int i = 0; locks && i < count; i++) {
        if (locks[i].item != number) continue;
        if (locks[i].unlocked) return 1;
        listed = true;
    }
    return listed ? 0 : 1;
}

int CustPlayEd_IsHairAllowed(int item) { return CustPlayEd_IsItemAllowed(item, s.hairLocks, CUSTPLAYED_HAIR_LOCKS); }
// The boots' lock numbers count from 1 while the button's items count from 0, hence the + 1: item
// 0 is looked up as number 1.
int CustPlayEd_IsBootsAllowed(int item) { return CustPlayEd_IsItemAllowed(item + 1, s.bootsLocks, CUSTPLAYED_BOOTS_LOCKS); }
const CustPlayEdLock *CustPlayEd_GetHairLocks() { return s.hairLocks; }
const CustPlayEdLock *CustPlayEd_GetBootsLocks() { return s.bootsLocks; }

void CustPlayEd_RandomLook(CustPlayEdLook *look, int careerMode)
{
    if (!look) return;
    // In career mode skin, face, height and weight are not drawn and keep what the caller passed
    // in, so the look must be filled before the call.
    const bool team = careerMode != CUSTPLAYED_MODE_CAREER;
    look->hairColour = RandomBelow(CUSTPLAYED_RANDOM_HAIRCOL);
    if (team) {
        look->skin = RandomBelow(CUSTPLAYED_SKIN_ITEMS);
        look->face = RandomBelow(CUSTPLAYED_FACE_ITEMS);
    }
    // Hair and boots are drawn from the allowed items only, so a random look does not run into the
    // lock check of "DONE".
    look->hair = RandomAllowed(CUSTPLAYED_HAIR_ITEMS, CustPlayEd_IsHairAllowed);
    look->beard = RandomBelow(CUSTPLAYED_BEARD_ITEMS);
    look->eyebrows = RandomBelow(CUSTPLAYED_EYEBROW_ITEMS);
    if (team) {
        look->height = RandomBelow(CUSTPLAYED_CLASS_ITEMS);
        look->weight = RandomBelow(CUSTPLAYED_CLASS_ITEMS);
    }
    look->boots = RandomAllowed(CUSTPLAYED_BOOTS_ITEMS, CustPlayEd_IsBootsAllowed);
    look->sideburns = RandomBelow(CUSTPLAYED_SIDEBURN_ITEMS);
    look->eyes = RandomBelow(CUSTPLAYED_EYE_ITEMS);
}

// ---- the screen

void CustPlayEd_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    // Connects the screen's events to this code; lookups of gadgets wait until CustPlayEd_OnEnter.
    screen->enterHandler = OnEnterItem;
    screen->tickHandler = OnTick;
    screen->midDraw = CustPlayEd_Draw;
    screen->exitDoneHandler = OnExitItem;
    screen->inputFilter = CustPlayEd_FilterInput;
    screen->popupClosedHandler = CustPlayEd_OnPopupResult;
}

void CustPlayEd_OnEnter(Screen *screen)
{
    s.screen = screen;
    s.changed = s.dirty = s.hairLocked = s.bootsLocked = 0;
    s.frames = 0;
    s.lastHair = s.lastBoots = 0;
    s.lastFocus = nullptr;
    FePreview_Reset();
    // Comes before FillItems and CustPlayEd_Load, which both read the lock tables.
    CustPlayEd_BuildLocks();
    const bool career = s.mode == CUSTPLAYED_MODE_CAREER;

    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(CUSTPLAYED_BAR_DONE, "DONE");
    s.bar.SetButtonPosition(CUSTPLAYED_BAR_DONE, CUSTPLAYED_DONE_X, s.bar.GetButtonY(CUSTPLAYED_BAR_DONE));
    s.bar.SetButtonHandler(CUSTPLAYED_BAR_DONE, CustPlayEd_Done);
    s.bar.SetButtonText(CUSTPLAYED_BAR_RANDOM, "RANDOM");
    s.bar.SetButtonPosition(CUSTPLAYED_BAR_RANDOM, CUSTPLAYED_RANDOM_X, s.bar.GetButtonY(CUSTPLAYED_BAR_RANDOM));
    s.bar.SetButtonHandler(CUSTPLAYED_BAR_RANDOM, CustPlayEd_Random);
    s.bar.LinkButtons();
    s.bar.SelectButton(CUSTPLAYED_BAR_DONE, 0);
    if (screen)
        if (const char **line = Tooltip_GetLine(screen->tooltipLine))
            line[1] = DIY_LookupTitle(career ? "SAVE_AND_EXIT" : "EXIT");

    FrontEnd_SetMenuSection(CUSTPLAYED_SECTION);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (screen) screen->SetBackgroundName("generic");
    if (TextBox *title = dynamic_cast<TextBox *>(screen ? screen->FindPanelGadget("Header", "TitleText") : nullptr)) {
        // Static, so the text outlives this call whatever the box does with the pointer.
        static char text[64];
        std::snprintf(text, sizeof text, "%s", DIY_LookupTitle(career ? "PLAYEDITOR" : "CREATE_PLAYER_TT"));
        if (!career)
            for (char *c = text; *c; c++) *c = (char)std::toupper((unsigned char)*c);
        title->SetText(text);
    }

    s.main = screen ? screen->FindPanel("Main") : nullptr;
    // Lookups that fail, or find a gadget of another type, leave null, and the later code skips
    // those settings.
    for (int i = 0; i < CUSTPLAYED_SETTINGS; i++)
        s.settings[i] = s.main ? dynamic_cast<SettingButton *>(s.main->FindGadget(kSettingNames[i])) : nullptr;
    s.name = dynamic_cast<EditableSettingButton *>(s.settings[CUSTPLAYED_NAME]);
    s.hairLock = s.main ? s.main->FindGadget("HairLock") : nullptr;
    s.bootsLock = s.main ? s.main->FindGadget("BootsLock") : nullptr;
    for (int i = 0; i < CUSTPLAYED_SETTINGS; i++) {
        SettingButton *b = s.settings[i];
        if (!b) continue;
        b->selectHandler = NextItem;
        b->SetChangeCallback(OnChanged);
    }
    // The name is edited as text and not stepped through, so it loses both handlers set above. A
    // finished edit is noticed through its "edited" flag in CustPlayEd_OnUpdate; an old flag is
    // cleared here so that it does not count as a new name.
    if (s.name) {
        s.name->selectHandler = nullptr;
        s.name->SetChangeCallback(nullptr);
        s.name->edited = 0;
    }

    const uint32_t menu = FrontEnd_GetMenuColour(), menu1 = FrontEnd_GetMenuColour1(), menu2 = FrontEnd_GetMenuColour2();
    for (SettingButton *b : s.settings) {
        if (!b) continue;
        // Puts each setting back to normal first, because an earlier career visit may have left
        // some disabled. The career branch below then overrides the locked ones, so the order
        // matters.
        b->SetState(GADGET_STATE_NORMAL);
        b->SetColourRaw(menu);
        b->SetItemColour(menu2);
        b->SetTextColourRaw(0xFFFFFFFFu);
    }
    if (career) {
        // Frame: menu colour 1 with its alpha lowered; items: menu colour 1
        // lightened; title greyed.
        const uint32_t alpha = menu1 >> 24;
        // Lowers the alpha by 100 and stops at 0, as an unsigned subtraction would wrap round:
        // 0xff becomes 155, and 60 becomes 0.
        const uint32_t frame = (alpha > 100 ? alpha - 100 : 0) << 24 | (menu1 & 0x00FFFFFFu);
        uint32_t light = menu1 & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            // Each channel is raised by 30 and capped by itself; without the cap 0xF0 + 30 would
            // carry into the next channel.
            const uint32_t c = ((menu1 >> shift) & 0xFF) + 30;
            light |= (c > 0xFF ? 0xFF : c) << shift;
        }
        for (int which : kCareerLocked) {
            SettingButton *b = s.settings[which];
            if (!b) continue;
            b->SetState(GADGET_STATE_DISABLED);
            b->SetTextColourRaw(0xc8969696u);
            b->SetColourRaw(frame);
            b->SetItemColour(light);
        }
        for (const char *name : kShadowBoxes)
            if (Gadget *g = s.main ? s.main->FindGadget(name) : nullptr) g->SetHidden(true);
        Link(kCareerOrder, (int)(sizeof kCareerOrder / sizeof kCareerOrder[0]));
    } else {
        // In team mode the links follow the numbering of the settings.
        int order[CUSTPLAYED_SETTINGS];
        for (int i = 0; i < CUSTPLAYED_SETTINGS; i++) order[i] = i;
        Link(order, CUSTPLAYED_SETTINGS);
    }
    for (const char *name : kBoxes)
        if (Gadget *g = s.main ? s.main->FindGadget(name) : nullptr) g->SetColourRaw(menu1);

    FillItems();
    if (s.name) {
        EditBuffer &buffer = s.name->editBox.buffer;
        buffer.SetMaxLength(CUSTPLAYED_NAME_CHARS);
        buffer.SetCharFlags(CUSTPLAYED_NAME_CHAR_FLAGS);
        // An initial, a full stop the cursor steps over, and the surname;
        // the automatic case would lower the initial and the surname's
        // first letter: those keep the case they are typed in.
        buffer.SetCharFlagsAt(EDITCHAR_CAPITAL, 0);
        // These two positions come after SetCharFlags because they are exceptions to the general
        // flags set there.
        buffer.SetCharFlagsAt(EDITCHAR_CAPITAL, CUSTPLAYED_STOP_AT + 1);
        buffer.SetChar('.', CUSTPLAYED_STOP_AT);
        buffer.SetCursor(0);
        s.name->editBox.SetWidth(CUSTPLAYED_NAME_WIDTH2);
        s.name->RefreshEditText();
    }
    CustPlayEdLook look;
    CustPlayEd_Load(CustPlayEd_GetPlayerRecord(), &look);
    ApplyLookToButtons(look);
    // The button keeps a locked style from the record, but the model starts with style 0 in its
    // place.
    s.lastHair = CustPlayEd_IsHairAllowed(look.hair) ? look.hair : 0;
    s.lastBoots = look.boots;
    UpdateSwatches();
    // The footer's "DONE" is its selected button, but the player starts on
    // the settings: the name (the boots in career mode).
    if (screen && s.main) screen->SetPortPanel(s.main, 0);
    Focus(career ? CUSTPLAYED_BOOTS : CUSTPLAYED_NAME);
    UpdateTooltip();
}

void CustPlayEd_OnUpdate(Screen *)
{
    // A name typed and confirmed.
    if (s.name && s.name->edited) {
        // Cleared before handling, so each confirmed name is taken over once.
        s.name->edited = 0;
        CustPlayEd_OnNameEntered();
    }
    // The flags must be brought up to date before ShowLocks turns them into visible gadgets.
    UpdateHairLock();
    UpdateBoots();
    ShowLocks();
    s.bar.UpdateHighlight();
    UpdateSwatches();

    Gadget *focus = s.main ? s.main->GetFocused() : nullptr;
    // Stays -1 when the focus is on something else, such as the footer; the camera then takes the
    // default branch.
    int which = -1;
    for (int i = 0; i < CUSTPLAYED_SETTINGS; i++)
        if (focus && focus == s.settings[i]) which = i;
    const int height = Selected(CUSTPLAYED_HEIGHT);
    switch (which) {
    case CUSTPLAYED_FACE:
    case CUSTPLAYED_HAIR:
    case CUSTPLAYED_HAIRCOL:
    case CUSTPLAYED_BEARD:
    case CUSTPLAYED_EYEBROWS:
    case CUSTPLAYED_SIDEBURNS:
    case CUSTPLAYED_EYES: {
        // The close-up depends on the height class so that the camera fits heads at different
        // heights.
        const int preset = height >= 0 && height < CUSTPLAYED_CLASS_ITEMS ? kHeadCameras[height] : CUSTPLAYED_CAMERA_OTHER_HEAD;
        FePreview_SetCameraPreset(0, preset, 1, CUSTPLAYED_CAMERA_EASING);
        break;
    }
    case CUSTPLAYED_NAME: FePreview_SetCameraPreset(0, CUSTPLAYED_CAMERA_NAME, 1, CUSTPLAYED_CAMERA_EASING); break;
    default:
        // The body view holds for a fixed number of frames, after which the turning view takes
        // over. The count is reset only on entry, so the opening view does not start again when
        // the focus comes back.
        if (s.frames < CUSTPLAYED_CAMERA_TURN_FRAMES) {
            FePreview_SetCameraPreset(0, CUSTPLAYED_CAMERA_BODY, 0, CUSTPLAYED_CAMERA_EASING);
            s.frames++;
        } else {
            FePreview_SetCameraPreset(0, CUSTPLAYED_CAMERA_TURN, 1, CUSTPLAYED_CAMERA_TURN_EASING);
        }
        break;
    }

    // Height, build and the boots shown (the last allowed boots while the
    // choice is locked).
    if (FePreview_GetModel(0)) {
        uint8_t body[FEPREVIEW_BODY_BYTES] = {};
        // The half is added to round, since the cast cuts off: 1.85 * 100 may come out just below
        // 185 and would otherwise turn into 184.
        body[CUSTPLAYED_APPEAR_HEIGHT] = (uint8_t)(CustPlayEd_ModelHeight(height) * 100.0f + 0.5f);
        body[CUSTPLAYED_APPEAR_WEIGHT] = (uint8_t)kBlendWeights[Clamp(Selected(CUSTPLAYED_WEIGHT), 0, CUSTPLAYED_CLASS_ITEMS - 1)];
        body[CUSTPLAYED_APPEAR_BOOTS] = (uint8_t)s.lastBoots;
        FePreview_SetBodyBlock(0, body);
    }

    PadActionRecord actions;
    PadMap_GetActionRecord(&actions, 0);
    // The sign of the action's value picks the direction, and its size does not matter: each
    // update turns by one step.
    if (actions.held[CUSTPLAYED_TURN_ACTION] && actions.value[CUSTPLAYED_TURN_ACTION] != 0)
        CustPlayEd_Turn(actions.value[CUSTPLAYED_TURN_ACTION] < 0 ? CUSTPLAYED_TURN_BACK : 0);

    char initial[2], surname[CUSTPLAYED_NAME_CHARS];
    // The name on the kit follows the name setting on each update, with the stored text as a
    // substitute when the gadget is missing. Only the surname is used.
    CustPlayEd_SplitName(s.name ? s.name->FormatValue(true) : s.nameText, initial, surname);
    FePreview_SetKitName(0, surname);
    UpdateTooltip();
}

void CustPlayEd_Draw(Screen *screen)
{
    if (!FePreview_GetModel(0)) return;
    FrontEnd_ClearDepth();
    // With a popup open the depth is still cleared, but the model is not drawn.
    if (screen && screen->popupCount > 0) return;
    // Look and palette are applied only once the face is built; until then "dirty" stays set, so
    // no change is lost.
    if (FePreview_GetLoadState(0) == FEPREVIEW_FACE_BUILT) {
        const int colour = CustPlayEd_ShownHairColour(Selected(CUSTPLAYED_HAIRCOL));
        int32_t tints[kHairTintWords];
        for (int k = 0; k < kHairTintWords; k++) tints[k] = HairTint(colour, k);
        // A locked style shows the last allowed one.
        const int hair = Selected(CUSTPLAYED_HAIR);
        const int shown = CustPlayEd_IsHairAllowed(hair) ? hair : s.lastHair;
        if (shown == hair) s.lastHair = hair;
        s.hairLocked = shown != hair;
        const int skin = Selected(CUSTPLAYED_SKIN);
        Gadget *focus = s.main ? s.main->GetFocused() : nullptr;
        // The head is rebuilt only after a change, and only when the focus is where it was at the
        // last draw. A change that arrives together with a focus move waits for the next draw with
        // "dirty" still set.
        if (focus == s.lastFocus && s.dirty) {
            // The head and the face as the buttons describe them (what
            // "DONE" would store, with the shown hair style) on a copy of
            // the player's record.
            if (const uint8_t *record = CustPlayEd_GetPlayerRecord()) {
                uint8_t shownRecord[CUSTOMSQUAD_PLAYER_BYTES];
                // Working on a copy keeps the team's data unchanged until "DONE", so leaving
                // without storing needs no undo.
                std::memcpy(shownRecord, record, sizeof shownRecord);
                CustPlayEdLook look;
                CustPlayEd_GetLook(&look);
                look.hair = shown;
                CustPlayEd_StoreLook(shownRecord, &look, nullptr);
                FePreview_SetCustomLook(0, shownRecord);
            } else if (skin < CUSTPLAYED_SKIN_SHADED_ITEMS) {
                // Without a record only skin tone, shade and hair style can be shown, and only for
                // skins within the shaded range.
                FePreview_SetAppearanceWords(0, skin / CUSTPLAYED_SKIN_SHADES, skin % CUSTPLAYED_SKIN_SHADES, shown);
            }
            FePreview_SetHairPalette(0, colour, tints);
            s.dirty = 0;
        }
        s.lastFocus = focus;
    }
    FePreview_Draw(0, 1);
}

void CustPlayEd_OnExit(Screen *)
{
    FePreview_Reset();
    s.keepPreview = 0;
}

int CustPlayEd_FilterInput(Screen *, int, int code)
{
    // Returning 1 lets the input through and 0 consumes it. Back is always consumed, because
    // leaving is decided here or by the popup's answer.
    if (code != SCREENINPUT_BACK) return 1;
    Focus(CUSTPLAYED_SKIN);
    if (s.changed)
        Popup_Request(CUSTPLAYED_POPUP_X, CUSTPLAYED_POPUP_Y, "Popup_YN", CUSTPLAYED_POPUP_CANCEL, "OPTCANCELASK", nullptr,
                      "No", 0, 0, 0);
    else
        GoBack();
    return 0;
}

void CustPlayEd_OnPopupResult(Screen *, int id, int answer)
{
    if (id == CUSTPLAYED_POPUP_CANCEL) {
        // Yes drops the edits, as the record has not been written yet; no returns to the settings.
        if (answer == CUSTPLAYED_ANSWER_YES) GoBack();
        else if (answer == CUSTPLAYED_ANSWER_NO) Focus(s.mode == CUSTPLAYED_MODE_CAREER ? CUSTPLAYED_BOOTS : CUSTPLAYED_HEIGHT);
        return;
    }
    // The record was already stored when this question came up, so "No" skips writing the save but
    // keeps the edits in memory.
    if (id == CUSTPLAYED_POPUP_SAVE) {
        if (answer == CUSTPLAYED_ANSWER_YES)
            SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN,
                           SAVEFLOW_TEAM_NONE, SaveDone, SAVEFLOW_GROUP_NONE);
        else if (answer == CUSTPLAYED_ANSWER_NO)
            GoBack();
    }
}

void CustPlayEd_Done(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Checks the locks against the current selection instead of trusting flags left from the last
    // update.
    UpdateHairLock();
    UpdateBoots();
    // A locked style or pair of boots cannot be stored: the popup explains why and the player
    // stays on the screen.
    if (s.hairLocked || s.bootsLocked) {
        Popup_Request(CUSTPLAYED_POPUP_X, CUSTPLAYED_POPUP_Y, "Popup_OK", CUSTPLAYED_POPUP_UNLOCK, "UNLOCKERROR", nullptr,
                      nullptr, 0, 0, 0);
        return;
    }
    // Stored before the career question, since the save flow is to write the updated data.
    CustPlayEd_Store();
    if (s.mode == CUSTPLAYED_MODE_CAREER) {
        Popup_Request(CUSTPLAYED_POPUP_X, CUSTPLAYED_POPUP_Y, "Popup_YN", CUSTPLAYED_POPUP_SAVE, "SAVE_CUST_SQUAD", nullptr,
                      "No", 0, 0, 0);
        return;
    }
    s.keepPreview = 1;
    ScreenStack_GoBack("CustomTeam");
}

void CustPlayEd_Random(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    CustPlayEdLook look;
    // Reads the current look first, so that career mode keeps the values CustPlayEd_RandomLook
    // does not draw.
    CustPlayEd_GetLook(&look);
    CustPlayEd_RandomLook(&look, s.mode);
    ApplyLookToButtons(look);
    Touch();
}

void CustPlayEd_OnNameEntered()
{
    if (!s.name) return;
    // The precision limits the copy to what the buffer holds besides its terminator.
    std::snprintf(s.nameText, sizeof s.nameText, "%.*s", CUSTPLAYED_NAME_CHARS, s.name->editBox.buffer.GetText());
    // Empties the list before adding, so the name setting keeps exactly one item.
    s.name->itemCount = 0;
    s.name->AddItem(s.nameText);
    s.name->SetSelectedItem(0);
    s.changed = 1;
}

void CustPlayEd_Store()
{
    CustPlayEdLook look;
    CustPlayEd_GetLook(&look);
    // With no valid player number or team the record is null and nothing is written.
    CustPlayEd_StoreLook(CustPlayEd_GetPlayerRecord(), &look, s.nameText);
}

SettingButton *CustPlayEd_GetSetting(int which) { return which >= 0 && which < CUSTPLAYED_SETTINGS ? s.settings[which] : nullptr; }

void CustPlayEd_GetLook(CustPlayEdLook *look)
{
    if (!look) return;
    // Gathers the look from the buttons, including locked choices; callers that must not use those
    // check the locks themselves.
    look->skin = Selected(CUSTPLAYED_SKIN);
    look->face = Selected(CUSTPLAYED_FACE);
    look->hair = Selected(CUSTPLAYED_HAIR);
    look->hairColour = Selected(CUSTPLAYED_HAIRCOL);
    look->beard = Selected(CUSTPLAYED_BEARD);
    look->eyebrows = Selected(CUSTPLAYED_EYEBROWS);
    look->eyes = Selected(CUSTPLAYED_EYES);
    look->sideburns = Selected(CUSTPLAYED_SIDEBURNS);
    look->height = Selected(CUSTPLAYED_HEIGHT);
    look->weight = Selected(CUSTPLAYED_WEIGHT);
    look->boots = Selected(CUSTPLAYED_BOOTS);
}

int CustPlayEd_IsChanged() { return s.changed; }
int CustPlayEd_IsHairLocked() { return s.hairLocked; }
int CustPlayEd_IsBootsLocked() { return s.bootsLocked; }
// The style on the model, which differs from the button's selection while that one is locked.
int CustPlayEd_GetShownHair() { return s.lastHair; }
int CustPlayEd_GetShownBoots() { return s.lastBoots; }
int CustPlayEd_IsKeepPreview() { return s.keepPreview; }
void CustPlayEd_ClearKeepPreview() { s.keepPreview = 0; }

// ---- the "TeamVTeam" panel

namespace {
// The panel's own state, separate from the editor's; missing boxes stay null and are skipped.
struct TeamVTeamState {
    TextBox *left, *right, *bottomLeft, *bottomRight;
    Gadget *centre;
    float ratio = 1.0f;
};
TeamVTeamState tvt;

void SideName(TextBox *box, int side)
{
    if (!box) return;
    const char *name = WorldDb_GetClubName(FrontEnd_GetSideTeam(side));
    // A club without a name shows a visible marker text instead of an empty box.
    box->SetText(name && name[0] ? name : "!!String Not Found!!");
}

void SideLabel(TextBox *box, int side)
{
    if (!box) return;
    // The label appears only for a side whose control value is not 0; otherwise the box is
    // emptied.
    box->SetText(FrontEnd_GetSideControl(side) != 0 ? DIY_LookupTitle("PLAYER") : "");
}
} // namespace

void TeamVTeam_OnEnter(PanelItem *item)
{
    Panel *panel = static_cast<Panel *>(item);
    // Drops the pointers of an earlier panel before anything else, so that after a null panel the
    // other functions find nothing to act on.
    tvt = TeamVTeamState{};
    if (!panel) return;
    tvt.left = dynamic_cast<TextBox *>(panel->FindGadget("TVTBoxL"));
    tvt.right = dynamic_cast<TextBox *>(panel->FindGadget("TVTBoxR"));
    tvt.bottomLeft = dynamic_cast<TextBox *>(panel->FindGadget("TVTBoxBL"));
    tvt.bottomRight = dynamic_cast<TextBox *>(panel->FindGadget("TVTBoxBR"));
    tvt.centre = panel->FindGadget("TVTBoxC");
    SideName(tvt.left, 0);
    SideName(tvt.right, 1);
    SideLabel(tvt.bottomLeft, 0);
    SideLabel(tvt.bottomRight, 1);
    if (tvt.left && tvt.bottomLeft && tvt.left->width > 0.0f) tvt.ratio = tvt.bottomLeft->width / tvt.left->width;
}

void TeamVTeam_HideLabels(int hide)
{
    // Only the value 1 hides the labels; any other value shows them.
    if (tvt.bottomLeft) tvt.bottomLeft->SetHidden(hide == 1);
    if (tvt.bottomRight) tvt.bottomRight->SetHidden(hide == 1);
}

void TeamVTeam_SetWidth(float width)
{
    if (tvt.bottomLeft) tvt.bottomLeft->SetWidth(width);
    if (tvt.bottomRight) tvt.bottomRight->SetWidth(width);
    const float names = width * tvt.ratio;
    if (tvt.left) tvt.left->SetWidth(names);
    if (tvt.right) tvt.right->SetWidth(names);
}
