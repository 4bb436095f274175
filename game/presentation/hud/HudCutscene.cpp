/*
 * Drives the line-up screen shown over cutscenes and the animated bars that compare two numbers.
 * Each frame the state-0 variant is compared with the last one applied, and a change fills and
 * shows the title, a team sheet or the pitch view for the side held in s_screen. The scene must be
 * loaded and its texts and elements created before a variant is applied, because the builders look
 * most of them up by key. The bars live in a fixed pool of slots: a bar is created, set, then
 * shown. Its show runs in stages, each started by the end callback of the one before, and the
 * showing flag decides whether those callbacks still act.
 */
#include "game/presentation/hud/HudCutscene.h"

#include "game/data/Competition.h"
#include "game/data/Formation.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/common/Util.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudKeys.h"
#include "Core/text/Language.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The fade layer carries the part of the title that appears last and leaves first; the top and
// bottom layers slide.
constexpr int kTitleFadeLayer = 7, kTitleTopLayer = 8, kTitleBottomLayer = 9;
// The sheet: its header lines (1) on their backdrop (3), the list of
// starters and substitutes in its frame (6), the formation diagram (4). The
// pitch view: the pitch between its corners (5) over the diagram's place,
// the men's numbers and names (2).
constexpr int kHeaderLayer = 1, kHeaderBackdropLayer = 3, kListLayer = 6, kDiagramLayer = 4;
constexpr int kPitchLayer = 5, kPitchNamesLayer = 2;
// Vertical layer offsets: the title rests at -106 and 82 and leaves to 256 either way, which is
// half the 512-high layout space.
constexpr float kTitleTopY = -106.0f, kTitleBottomY = 82.0f, kTitleOutTop = -256.0f, kTitleOutBottom = 256.0f;
constexpr int kTitleSlideMs = 300, kTitleFadeMs = 200;
constexpr int kAwayGap = 3;
constexpr float kStadiumGap = 10.0f, kAggregateGap = 50.0f;
constexpr int kTwoLeggedScore = 1;
// Sixteen rows are the eleven starters followed by bench slots 11 to 15.
constexpr int kStarters = 11, kSheetRows = 16;
constexpr int kLeaderColour = 23;
// The diagram's marker sits 4 left of and 4 below its point.
constexpr float kMarkerShift = 4.0f;
// The pitch view: spreads stretched round the middle, the name under the
// number, the badge and the plate left of them, names cut to a width.
constexpr float kPitchStretch = 1.2f, kPitchNameDrop = 17.0f, kBadgeLeft = 8.0f, kPlateLeft = 44.0f;
constexpr float kPitchNameWidth = 80.0f;

// What must outlive a single update: the side whose line-up is on show (0 home, 1 away) and the
// variant last applied, which keeps the same variant from being applied again every frame.
struct Screen {
    int side;
    int lastVariant;
};
Screen s_screen = {0, HUD_STATE0_DEFAULT_VARIANT};

// The tweens of a bar's show animation, by role.
enum CompareTween {
    TWEEN_GROW = 0,
    TWEEN_FRAME_FADE,
    TWEEN_LABEL_FADE,
    // From this role to the end, the tweens start together when the label's fade ends, so the
    // grow, the frame's fade and the label's fade must stay above it.
    TWEEN_LEFT_FADE,
    TWEEN_RIGHT_FADE,
    TWEEN_BAR_LEFT_FADE,
    TWEEN_BAR_RIGHT_FADE,
    TWEEN_BAR_LEFT_SLIDE,
    TWEEN_BAR_RIGHT_SLIDE,
    TWEEN_TRACK_SLIDE,
    TWEEN_FRAME_SLIDE,
    TWEEN_LABEL_SLIDE,
    TWEEN_RIGHT_SLIDE,
    // The number of roles (13), which is also the base that TweenUser packs a bar and a role with.
    COMPARE_TWEENS,
};
// The tweens the label's fade starts at its end.
constexpr int kFirstRemainingTween = TWEEN_LEFT_FADE;

// One pooled bar. The description is copied in because its keys are needed again when the bar is
// set, shown and hidden. label, left and right are text indices, barLeft and barRight element
// indices, and tween holds one handle per role, -1 when that tween was not made or has ended.
struct CompareBar {
    int inUse;
    int showing; // a show animation runs: its callbacks act
    HudCompareBarDesc desc;
    uint16_t label, left, right;
    int barLeft, barRight;
    int tween[COMPARE_TWEENS];
};
CompareBar s_bars[HUD_COMPARE_BARS];
// Keys of the definitions that the left bar, right bar, track and frame slide from, in that order.
// All bars share them, and they are read when a show begins.
uint32_t s_anchors[HUD_COMPARE_ANCHORS];

// Counts a width of 0xFFFF or more as 0, so that a text without a usable width does not push its
// neighbours far off the screen.
float Width(uint16_t text)
{
    const float w = HsdText_GetTextWidth(text);
    return w < 0xFFFF ? w : 0.0f;
}

// Sets a text and returns its index (none when the scene lacks the key).
uint16_t Put(uint32_t key, const char *text)
{
    const uint16_t index = HsdText_FindByKey(key);
    if (index != HSD_NO_TEXT) HsdText_SetText(index, text);
    return index;
}

// Creates the title's texts and lays them out from left to right. Positions depend on measured
// widths, so each text must be set before whatever follows it is placed.
void BuildTitle()
{
    const uint16_t home = HsdText_CreateWithText(HUDKEY_TITLE_HOME, Hud_GetTeamName(0, 0));
    const uint16_t vs = HsdText_CreateWithText(HUDKEY_TITLE_VS, Language_GetString("STR_VS", LANGUAGE_FRONTEND));
    const uint16_t away = HsdText_CreateWithText(HUDKEY_TITLE_AWAY, Hud_GetTeamName(1, 0));
    // The away name starts just after "VS".
    float vx = 0, vy = 0, ax = 0, ay = 0;
    HsdText_GetCurrentPosition(vs, &vx, &vy);
    HsdText_GetCurrentPosition(away, &ax, &ay);
    // With "VS" at x 300 and 30 wide, the away name starts at 300 + 30 + 3 = 333.
    if (vs != HSD_NO_TEXT && away != HSD_NO_TEXT) HsdText_SetPosition(away, vx + Width(vs) + (float)kAwayGap, ay);
    // The round title, and the stadium 10 after its end.
    char round[128];
    HudCutscene_GetRoundTitle(round, sizeof round);
    const uint16_t roundText = HsdText_CreateWithText(HUDKEY_TITLE_ROUND, round);
    const uint16_t stadium = HsdText_CreateWithText(HUDKEY_TITLE_STADIUM, HudCutscene_GetStadiumName());
    if (roundText != HSD_NO_TEXT && stadium != HSD_NO_TEXT) {
        float rx = 0, ry = 0, sx = 0, sy = 0;
        HsdText_GetCurrentPosition(roundText, &rx, &ry);
        HsdText_GetCurrentPosition(stadium, &sx, &sy);
        HsdText_SetPosition(stadium, rx + Width(roundText) + kStadiumGap, sy);
    }
    // A two-legged tie: both sides' aggregate goals after the name row, 50
    // right of its end (the home name ends at its x, the away name after
    // its text).
    if (Hud_GetScore(0, kTwoLeggedScore) >= 0 && home != HSD_NO_TEXT && away != HSD_NO_TEXT) {
        float hx = 0, hy = 0;
        HsdText_GetCurrentPosition(home, &hx, &hy);
        // Read again, because the away name was moved after its position was first taken.
        HsdText_GetCurrentPosition(away, &ax, &ay);
        const float end = ax + Width(away);
        // Starts from whichever reaches further right. With home x 300 and an away name from 333
        // that is 120 wide, the end is 453 and the first aggregate goes to 503; if that is 40
        // wide, the second goes to 546.
        float x = (hx > end ? hx : end) + kAggregateGap;
        for (int side = 0; side < 2; side++) {
            char text[16];
            std::snprintf(text, sizeof text, "(%02d)", Hud_GetScore(side, kTwoLeggedScore));
            const uint16_t agg = HsdText_CreateWithText(HUDKEY_TITLE_AGGREGATE + (uint32_t)side, text);
            if (agg == HSD_NO_TEXT) continue;
            float gx = 0, gy = 0;
            HsdText_GetCurrentPosition(agg, &gx, &gy);
            HsdText_SetPosition(agg, x, gy);
            x += Width(agg) + (float)kAwayGap;
        }
    }
}

int SideFormation(int side) { return (int)TeamSheet_GetFormation(side); }

// Fills the sheet's existing texts for one side and places the diagram's markers. It shows nothing
// itself, so ShowSheet calls it before the layers appear.
void BuildSheet(int side)
{
    Put(HUDKEY_SHEET_TEAM, Hud_GetTeamName(side, 0));
    char surname[64], line[96];
    HudCutscene_GetManagerSurname(side, surname, sizeof surname);
    std::snprintf(line, sizeof line, "%s: %s", "", surname);
    Put(HUDKEY_SHEET_MANAGER, line);
    const char *formation = Formation_GetName(SideFormation(side));
    Put(HUDKEY_SHEET_FORMATION, formation ? formation : "");
    Put(HUDKEY_SHEET_BLANK, "");
    // Starters, then the substitutes (squad slots 11 to 15).
    for (int row = 0; row < kSheetRows; row++) {
        char name[65], number[8];
        // Rows follow the team management's order for the starters, while bench rows map to their
        // own slot. The shirt number uses the same order, which keeps name and number on the same
        // man.
        Hud_GetPlayerName(side, row, HUD_NAME_FORMATTED_SHORT, HUD_ORDER_MANAGEMENT_ROW, name, sizeof name);
        std::snprintf(number, sizeof number, "%02d", Hud_GetShirtNumber(side, row, HUD_ORDER_MANAGEMENT_ROW));
        Put(HUDKEY_SHEET_NAME + (uint32_t)row, name);
        Put(HUDKEY_SHEET_NUMBER + (uint32_t)row, number);
    }
    // The formation diagram: a marker per starter inside the frame.
    float fx, fy, fw, fh;
    // Without the frame's definition there is nothing to scale the points to. The texts above are
    // filled by then, so only the markers stay where they were.
    if (!HsdUi_GetDefinitionRect(HUDKEY_DIAGRAM_FRAME, &fx, &fy, &fw, &fh)) return;
    FormationDiagramPoint points[kStarters];
    Formation_GetDiagramLayout(SideFormation(side), points);
    for (int slot = 0; slot < kStarters; slot++) {
        const int marker = HsdUi_FindElement(HUDKEY_DIAGRAM_MARKER + (uint32_t)slot);
        if (marker < 0) continue;
        float x, y;
        HudCutscene_DiagramMarker(points[slot].depth, points[slot].across, fx, fy, fw, fh, &x, &y);
        HsdUi_SetElementPosition(marker, x, y);
    }
}

void ShowSheet(int side)
{
    BuildSheet(side);
    for (int layer : {kHeaderLayer, kHeaderBackdropLayer, kListLayer, kDiagramLayer}) HsdUi_ShowLayer(layer);
}

// The name, cut from its end until it fits the pitch view's plate.
void PutCut(uint16_t text, const char *name)
{
    char cut[65];
    std::snprintf(cut, sizeof cut, "%s", name);
    HsdText_SetText(text, cut);
    // Drops one byte at a time and measures again after each cut. It stops once the width is 80 or
    // less, or when the text is empty, so it ends even if no character fits.
    for (size_t n = std::strlen(cut); n > 0 && Width(text) > kPitchNameWidth; n--) {
        cut[n - 1] = 0;
        HsdText_SetText(text, cut);
    }
}

// The side's eleven on the pitch, each at his slot's place in the formation.
void BuildPitch(int side)
{
    float ax, ay, aw, ah, bx, by, bw, bh;
    // Both corner definitions are needed, since the pitch's size comes from the pair; if either is
    // missing, nothing is moved.
    if (!HsdUi_GetDefinitionRect(HUDKEY_PITCH_FRAME, &ax, &ay, &aw, &ah) ||
        !HsdUi_GetDefinitionRect(HUDKEY_PITCH_FRAME_END, &bx, &by, &bw, &bh))
        return;
    // The area runs from the first corner's left and top edges to the end corner's right and
    // bottom edges. A first corner at x 100 and an end corner at x 280, 20 wide, give a width of
    // 200.
    const float width = bx + bw - ax, height = by + bh - ay;
    FormationDiagramPoint points[kStarters];
    Formation_GetDiagramLayout(SideFormation(side), points);
    for (int slot = 0; slot < kStarters; slot++) {
        float x, y;
        HudCutscene_PitchPlace(points[slot].depth, points[slot].across, ax, ay, width, height, &x, &y);
        const uint16_t number = HsdText_FindByKey(HUDKEY_PITCH_NUMBER + (uint32_t)slot);
        const uint16_t name = HsdText_FindByKey(HUDKEY_PITCH_NAME + (uint32_t)slot);
        if (number != HSD_NO_TEXT) {
            char text[8];
            // Takes the slot itself rather than the management row, because the formation's points
            // are indexed by slot; the name below must use the same order.
            std::snprintf(text, sizeof text, "%02d", Hud_GetShirtNumber(side, slot, HUD_ORDER_SLOT));
            HsdText_SetText(number, text);
            HsdText_SetPosition(number, x, y);
        }
        if (name != HSD_NO_TEXT) {
            char text[65];
            Hud_GetPlayerName(side, slot, HUD_NAME_FORMATTED_SHORT, HUD_ORDER_SLOT, text, sizeof text);
            PutCut(name, text);
            HsdText_SetPosition(name, x, y + kPitchNameDrop);
        }
        const int badge = HsdUi_FindElement(HUDKEY_PITCH_BADGE + (uint32_t)slot);
        if (badge >= 0) HsdUi_SetElementPosition(badge, x - kBadgeLeft, y);
        const int plate = HsdUi_FindElement(HUDKEY_PITCH_PLATE + (uint32_t)slot);
        if (plate >= 0) HsdUi_SetElementPosition(plate, x - kPlateLeft, y + kPitchNameDrop);
    }
}

// Reuses an element the scene already has and creates one only when the key is not found, so a key
// does not get a second element.
int EnsureElement(uint32_t key)
{
    const int index = HsdUi_FindElement(key);
    return index >= 0 ? index : HsdUi_CreateElement(key, HSD_DEFINITION_TEXTURE);
}

} // namespace

// Maps a formation point into the frame, mirrored across: spread 0 lands at the right edge and 1
// at the left. With a frame at (100, 50) of 200 x 300, depth 0.25 and spread 0.5 give x = 100 +
// 100 - 4 = 196 and y = 75 + 50 + 4 = 129.
void HudCutscene_DiagramMarker(float depth, float spread, float left, float top, float width, float height,
                               float *outX, float *outY)
{
    *outX = (1.0f - spread) * width + left - kMarkerShift;
    *outY = depth * height + top + kMarkerShift;
}

// Mirrored like the diagram's marker, but with the spread stretched by 1.2 about the middle to set
// the men further apart. Spread 0.9 becomes 0.98, so in a pitch 200 wide from x 100 the man stands
// at 104 instead of 120. Spreads close to 0 or 1 land outside the frame: 1.0 becomes 1.1, a tenth
// of the width beyond the left edge.
void HudCutscene_PitchPlace(float depth, float spread, float left, float top, float width, float height,
                            float *outX, float *outY)
{
    const float stretched = (spread - 0.5f) * kPitchStretch + 0.5f;
    *outX = (1.0f - stretched) * width + left;
    *outY = depth * height + top;
}

// A side other than 0 or 1, a negative club or a missing surname all give an empty string. A long
// surname is cut to the buffer.
void HudCutscene_GetManagerSurname(int side, char *out, int size)
{
    if (!out || size <= 0) return;
    const int32_t club = side == 0 ? MatchInfo_GetHomeClub() : side == 1 ? MatchInfo_GetAwayClub() : -1;
    const char *surname = club >= 0 ? WorldDb_GetManagerSurname(club) : nullptr;
    std::snprintf(out, (size_t)size, "%s", surname ? surname : "");
    Util_ToUpperLatin1(out);
}

void HudCutscene_GetRoundTitle(char *out, int size)
{
    if (!out || size <= 0) return;
    // Emptied first, so that a match without a round leaves a valid empty title for the
    // upper-casing and the caller.
    out[0] = 0;
    const int32_t number = MatchInfo_GetRound();
    const uint8_t *round = number >= 0 ? Competition_GetRound(number) : nullptr;
    if (round) Competition_FormatRoundTitle(out, size, round);
    Util_ToUpperLatin1(out);
}

const char *HudCutscene_GetStadiumName()
{
    const char *name = WorldDb_GetBlankName();
    return name ? name : "";
}

// Loads the scene with every layer hidden and creates the texts and elements the variants fill
// later. Sheet and pitch texts have to be created here, since Put and BuildPitch only find
// existing ones.
void HudCutscene_Create()
{
    HsdUi_LoadScene(HUD_SCENE_CUTSCENE);
    HsdUi_HideAllLayers();
    BuildTitle();
    HsdText_CreateWithText(HUDKEY_CONTINUE, Language_GetString("STR_CONTINUE", LANGUAGE_FRONTEND));
    for (uint32_t key : {(uint32_t)HUDKEY_SHEET_TEAM, (uint32_t)HUDKEY_SHEET_MANAGER, (uint32_t)HUDKEY_SHEET_FORMATION,
                         (uint32_t)HUDKEY_SHEET_BLANK})
        HsdText_Create(key);
    for (int row = 0; row < kSheetRows; row++) {
        HsdText_Create(HUDKEY_SHEET_NAME + (uint32_t)row);
        HsdText_Create(HUDKEY_SHEET_NUMBER + (uint32_t)row);
    }
    for (uint32_t slot = 0; slot < (uint32_t)HUD_LINE_UP_SLOTS; slot++) {
        EnsureElement(HUDKEY_DIAGRAM_MARKER + slot);
        EnsureElement(HUDKEY_PITCH_BADGE + slot);
        EnsureElement(HUDKEY_PITCH_PLATE + slot);
        HsdText_Create(HUDKEY_PITCH_NUMBER + slot);
        HsdText_Create(HUDKEY_PITCH_NAME + slot);
    }
    // Starts from the home side and the resting variant, so nothing is shown until the variant
    // moves away from rest.
    s_screen.side = 0;
    s_screen.lastVariant = HUD_STATE0_DEFAULT_VARIANT;
}

// Hides its layers at once, without an animation, and calls onDone before returning.
void HudCutscene_Destroy(void (*onDone)())
{
    for (int layer : {kHeaderLayer, kHeaderBackdropLayer, kListLayer, kPitchNamesLayer}) HsdUi_HideLayer(layer);
    if (onDone) onDone();
}

int HudCutscene_GetSide() { return s_screen.side; }

void HudCutscene_Update() { HudCutscene_Apply(Hud_GetState0Variant()); }

// Acts only when the variant changes, so it can be called every frame without restarting an
// animation. The side is remembered between variants: a pitch view shows the team of the sheet
// before it.
void HudCutscene_Apply(int variant)
{
    if (variant == s_screen.lastVariant) return;
    s_screen.lastVariant = variant;
    switch (variant) {
    case HUD_CUT_TITLE_IN:
        HsdUi_ShowLayer(kTitleTopLayer);
        HsdUi_ShowLayer(kTitleBottomLayer);
        // The fade layer comes in only after the top part has finished its slide, so the whole
        // entrance takes 300 + 200 ms.
        Hud_SlideLayer(kTitleTopLayer, kTitleTopY, kTitleSlideMs,
                       [](void *) { Hud_FadeLayer(kTitleFadeLayer, 0, 255, kTitleFadeMs, nullptr); });
        Hud_SlideLayer(kTitleBottomLayer, kTitleBottomY, kTitleSlideMs, nullptr);
        break;
    case HUD_CUT_TITLE_OUT:
        // The entrance in reverse: the fade runs first, then both parts slide out. The layers are
        // hidden from the top slide's end callback, because hiding them here would cut the
        // animation off.
        Hud_FadeLayer(kTitleFadeLayer, 255, 0, kTitleFadeMs, [](void *) {
            Hud_SlideLayer(kTitleTopLayer, kTitleOutTop, kTitleSlideMs, [](void *) {
                for (int layer : {kTitleFadeLayer, kTitleTopLayer, kTitleBottomLayer}) HsdUi_HideLayer(layer);
            });
            Hud_SlideLayer(kTitleBottomLayer, kTitleOutBottom, kTitleSlideMs, nullptr);
        });
        break;
    case HUD_CUT_SHEET: ShowSheet(s_screen.side); break;
    case HUD_CUT_PITCH:
        // Positions are set while the pitch layers are still to be shown. The list and the diagram
        // then go, as the pitch takes the diagram's place.
        BuildPitch(s_screen.side);
        HsdUi_HideLayer(kListLayer);
        HsdUi_HideLayer(kDiagramLayer);
        HsdUi_ShowLayer(kPitchLayer);
        HsdUi_ShowLayer(kPitchNamesLayer);
        break;
    case HUD_CUT_SHEET_AWAY:
        // Stays 1 until the screen is created again, so the pitch variants that follow show the
        // away team.
        s_screen.side = 1;
        HsdUi_HideLayer(kPitchNamesLayer);
        HsdUi_HideLayer(kPitchLayer);
        ShowSheet(1);
        break;
    case HUD_CUT_PITCH_ALONE:
        BuildPitch(s_screen.side);
        HsdUi_HideLayer(kListLayer);
        HsdUi_ShowLayer(kPitchNamesLayer);
        break;
    default: break;
    }
}

// ---- comparison bar ------------------------------------------------------------------------

void HudCutscene_ClearCompareBars()
{
    for (CompareBar &b : s_bars) b = CompareBar{};
}

// Takes the first free slot and returns its index as the handle, or -1 when all are in use. Texts
// and elements are looked up or made here, so the scene must be loaded first. The description must
// not be null.
int Hud_CompareBarCreate(const HudCompareBarDesc *desc)
{
    for (int i = 0; i < HUD_COMPARE_BARS; i++) {
        CompareBar &b = s_bars[i];
        if (b.inUse) continue;
        b = CompareBar{};
        b.inUse = 1;
        b.desc = *desc;
        b.label = HsdText_Create(desc->label);
        b.left = HsdText_Create(desc->left);
        b.right = HsdText_Create(desc->right);
        b.barLeft = HsdUi_FindElement(desc->barLeft);
        if (b.barLeft < 0) b.barLeft = HsdUi_CreateElement(desc->barLeft, HSD_DEFINITION_TEXTURE);
        b.barRight = HsdUi_FindElement(desc->barRight);
        if (b.barRight < 0) b.barRight = HsdUi_CreateElement(desc->barRight, HSD_DEFINITION_TEXTURE);
        for (uint32_t key : {desc->track, desc->frame})
            if (key && HsdUi_FindElement(key) < 0) HsdUi_CreateElement(key, HSD_DEFINITION_TEXTURE);
        // 0 could be a real tween handle, so the cleared slots have to be marked as none with -1.
        for (int &slot : b.tween) slot = -1;
        return i;
    }
    return -1;
}

// The larger number's share of the total, from 0.5 to 1 for numbers that are not negative: 6 and 2
// give 0.75, 7 and 0 give 1. Two zeros count as even, which also avoids dividing by zero.
float Hud_CompareBarRatio(int a, int b)
{
    if (a + b == 0) return 0.5f;
    return (float)(a > b ? a : b) / (float)(a + b);
}

void Hud_CompareBarSet(int bar, const char *label, int a, int b)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS || !s_bars[bar].inUse) return;
    CompareBar &c = s_bars[bar];
    HsdText_SetText(c.label, label);
    // On a tie the left number takes the leader's colour.
    HsdText_SetPaletteColour(a >= b ? c.left : c.right, kLeaderColour);
    // The bar parts are cut from their defined size, so setting a bar again
    // does not shrink it further.
    const float ratio = Hud_CompareBarRatio(a, b);
    const int parts[2] = {c.barLeft, c.barRight};
    const uint32_t keys[2] = {c.desc.barLeft, c.desc.barRight};
    for (int i = 0; i < 2; i++) {
        float x, y, width, height;
        if (parts[i] < 0 || !HsdUi_GetDefinitionRect(keys[i], &x, &y, &width, &height)) continue;
        HsdUi_SetElementWidth(parts[i], ratio * width);
        // Both parts get the same width and stay against the leader's side. For a part 200 wide at
        // x 100, values 2 and 6 give a ratio of 0.75: it becomes 150 wide and moves to x 150,
        // keeping its right edge at 300. With 6 and 2 it stays at x 100.
        HsdUi_SetElementPosition(parts[i], b > a ? x + (1.0f - ratio) * width : x, y);
    }
    char number[8];
    std::snprintf(number, sizeof number, "%02d", a);
    HsdText_SetText(c.left, number);
    std::snprintf(number, sizeof number, "%02d", b);
    HsdText_SetText(c.right, number);
}

// Passing null clears the anchors, and the four slides that need one are then left out of later
// shows. Call it before Hud_CompareBarShow; a show already under way keeps the tweens it made.
void Hud_CompareBarSetAnchors(const uint32_t keys[4])
{
    for (int a = 0; a < HUD_COMPARE_ANCHORS; a++) s_anchors[a] = keys ? keys[a] : 0;
}

namespace {

// Packs bar and role into the callback's user pointer: bar 1, role 5 is 1 x 13 + 5 = 18, which
// CompareTweenEnded splits again by division and remainder.
void *TweenUser(int bar, int role) { return (void *)(intptr_t)(bar * COMPARE_TWEENS + role); }

void StartRemaining(CompareBar &c)
{
    for (int role = kFirstRemainingTween; role < COMPARE_TWEENS; role++) HsdTween_Start(c.tween[role]);
}

// The track has grown: the layer slides in, clipped at the widget's top
// edge, and the frame and the label fade in.
void GrowEnded(int bar)
{
    CompareBar &c = s_bars[bar];
    const int layer = c.desc.layer;
    float x = 0.0f, top = 0.0f, w = 0.0f, h = 0.0f;
    // Clips at the frame's top edge, or at the track's when the frame has no definition.
    if (!HsdUi_GetDefinitionRect(c.desc.frame, &x, &top, &w, &h))
        HsdUi_GetDefinitionRect(c.desc.track, &x, &top, &w, &h);
    HsdUi_SetLayerClip(layer, 1, 0.0f, HSD_SPACE_WIDTH, top, HSD_SPACE_HEIGHT);
    HsdUi_ShowLayer(layer);
    HsdUi_SetLayerOffset(layer, c.desc.startX, c.desc.startY);
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = layer;
    d.targetAlpha = 255;
    d.duration = (float)HUD_COMPARE_LAYER_SLIDE_MS;
    // The callback is a plain function pointer and can capture nothing, so the layer's number
    // travels in the user pointer. The callback takes the clip off once the slide has ended.
    d.user = (void *)(intptr_t)layer;
    d.onEnd = [](void *user) { HsdUi_SetLayerClip((int)(intptr_t)user, 0, 0, 0, 0, 0); };
    HsdUi_StartTransition(&d);
    HsdTween_Start(c.tween[TWEEN_FRAME_FADE]);
    // Without the label's fade nothing would start the rest: start it now.
    if (c.tween[TWEEN_LABEL_FADE] >= 0) HsdTween_Start(c.tween[TWEEN_LABEL_FADE]);
    else StartRemaining(c);
}

// The show is over once none of its tweens is left.
void NoteIfDone(CompareBar &c)
{
    for (int t : c.tween)
        if (t >= 0) return;
    c.showing = 0;
}

void CompareTweenEnded(void *user)
{
    const int code = (int)(intptr_t)user;
    const int bar = code / COMPARE_TWEENS, role = code % COMPARE_TWEENS;
    if (bar < 0 || bar >= HUD_COMPARE_BARS) return;
    CompareBar &c = s_bars[bar];
    // Cleared before the checks below, so the slot does not keep an ended tween's handle even when
    // the bar is hidden or freed.
    c.tween[role] = -1;
    if (!c.inUse || !c.showing) return;
    // Only these two ends start a further stage; the other roles just clear their slot.
    if (role == TWEEN_GROW) GrowEnded(bar);
    else if (role == TWEEN_LABEL_FADE) StartRemaining(c);
    NoteIfDone(c);
}

// A key of 0 means the bar lacks that part: no tween is made and the role stays -1. Slide does the
// same, also when it has no start to slide from.
int Fade(int kind, uint32_t key, int ms, int bar, int role)
{
    return key ? HsdTween_CreateFade(kind, key, HSD_FADE_IN, ms, CompareTweenEnded, TweenUser(bar, role)) : -1;
}

int Slide(int kind, uint32_t key, uint32_t from, int flags, int bar, int role)
{
    if (!key || !from) return -1;
    return HsdTween_CreatePosition(kind, key, from, flags, HUD_COMPARE_SLIDE_MS, CompareTweenEnded,
                                   TweenUser(bar, role));
}

} // namespace

// Starts the show of a bar in use and does nothing while one is already running. Once it is over,
// the bar can be shown again.
void Hud_CompareBarShow(int bar)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS || !s_bars[bar].inUse) return;
    CompareBar &c = s_bars[bar];
    if (c.showing) return;
    const HudCompareBarDesc &d = c.desc;
    // Set before the tweens exist, because CompareTweenEnded ignores any end that arrives while
    // this is 0.
    c.showing = 1;
    int *t = c.tween;
    // Made now, so that until each starts it holds its part at its start.
    t[TWEEN_LABEL_FADE] = Fade(HSD_TWEEN_TEXT, d.label, HUD_COMPARE_FADE_MS, bar, TWEEN_LABEL_FADE);
    t[TWEEN_LEFT_FADE] = Fade(HSD_TWEEN_TEXT, d.left, HUD_COMPARE_FADE_MS, bar, TWEEN_LEFT_FADE);
    t[TWEEN_RIGHT_FADE] = Fade(HSD_TWEEN_TEXT, d.right, HUD_COMPARE_FADE_MS, bar, TWEEN_RIGHT_FADE);
    t[TWEEN_BAR_LEFT_FADE] = Fade(HSD_TWEEN_ELEMENT, d.barLeft, HUD_COMPARE_FADE_MS, bar, TWEEN_BAR_LEFT_FADE);
    t[TWEEN_BAR_RIGHT_FADE] = Fade(HSD_TWEEN_ELEMENT, d.barRight, HUD_COMPARE_FADE_MS, bar, TWEEN_BAR_RIGHT_FADE);
    t[TWEEN_FRAME_FADE] = Fade(HSD_TWEEN_ELEMENT, d.frame, HUD_COMPARE_FRAME_FADE_MS, bar, TWEEN_FRAME_FADE);
    t[TWEEN_BAR_LEFT_SLIDE] = Slide(HSD_TWEEN_ELEMENT, d.barLeft, s_anchors[0], HSD_TWEEN_X, bar, TWEEN_BAR_LEFT_SLIDE);
    t[TWEEN_BAR_RIGHT_SLIDE] =
        Slide(HSD_TWEEN_ELEMENT, d.barRight, s_anchors[1], HSD_TWEEN_X, bar, TWEEN_BAR_RIGHT_SLIDE);
    t[TWEEN_TRACK_SLIDE] = Slide(HSD_TWEEN_ELEMENT, d.track, s_anchors[2], HSD_TWEEN_X, bar, TWEEN_TRACK_SLIDE);
    t[TWEEN_FRAME_SLIDE] = Slide(HSD_TWEEN_ELEMENT, d.frame, s_anchors[3], HSD_TWEEN_X, bar, TWEEN_FRAME_SLIDE);
    // The label and the right number both slide out from the left number's place; the flag marks
    // the start key as a text's.
    t[TWEEN_LABEL_SLIDE] =
        Slide(HSD_TWEEN_TEXT, d.label, d.left, HSD_TWEEN_X | HSD_TWEEN_FROM_TEXT, bar, TWEEN_LABEL_SLIDE);
    t[TWEEN_RIGHT_SLIDE] =
        Slide(HSD_TWEEN_TEXT, d.right, d.left, HSD_TWEEN_X | HSD_TWEEN_FROM_TEXT, bar, TWEEN_RIGHT_SLIDE);
    t[TWEEN_GROW] = d.track ? HsdTween_CreateGrow(d.track, d.track, HSD_TWEEN_X, HUD_COMPARE_GROW_MS,
                                                  CompareTweenEnded, TweenUser(bar, TWEEN_GROW))
                            : -1;
    // A tween that could not be made (no slot, or an arena slot left empty)
    // is left out; without a track the grow's end runs at once.
    for (int &slot : c.tween)
        if (slot >= 0 && !HsdTween_IsLive(slot)) slot = -1;
    // Only the grow starts here. Its end brings in the layer, the frame's fade and the label's
    // fade, and the label's end starts the rest. Dead handles had to be dropped above, since one
    // left in its slot would keep NoteIfDone from ever ending the show.
    if (t[TWEEN_GROW] >= 0) HsdTween_Start(t[TWEEN_GROW]);
    else GrowEnded(bar);
    NoteIfDone(c);
}

int Hud_CompareBarIsAnimating(int bar)
{
    return bar >= 0 && bar < HUD_COMPARE_BARS && s_bars[bar].inUse && s_bars[bar].showing;
}

// Stops the show at whatever stage it has reached and hides the layer; it also serves for a bar
// whose show has finished.
void Hud_CompareBarHide(int bar)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS || !s_bars[bar].inUse) return;
    CompareBar &c = s_bars[bar];
    // Killing runs the end callbacks: they must not start the next stage.
    c.showing = 0;
    for (int &slot : c.tween) {
        // The slot is emptied before the kill, so the end callback finds the tween already gone
        // from the bar.
        const int s = slot;
        slot = -1;
        if (s >= 0) HsdTween_Kill(s);
    }
    HsdUi_StopTransitions(c.desc.layer);
    // Taken off here as well, because the slide that would remove the clip at its end may have
    // been stopped midway.
    HsdUi_SetLayerClip(c.desc.layer, 0, 0, 0, 0, 0);
    HsdUi_ResetLayerOffset(c.desc.layer);
    HsdUi_HideLayer(c.desc.layer);
}

// Only gives the slot back: the layer, the texts and any tweens are left as they are.
// Hud_CompareBarHide has to come first if the bar is on screen, since it ignores a bar that is no
// longer in use.
void Hud_CompareBarFree(int bar)
{
    if (bar < 0 || bar >= HUD_COMPARE_BARS) return;
    s_bars[bar].inUse = 0;
    s_bars[bar].showing = 0;
}
