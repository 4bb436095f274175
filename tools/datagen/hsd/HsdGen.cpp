// hsdgen <HSDExpNw.bin> [<HSDPal.bin> <pack folder> <edition prefix>]:
// writes the default HSD layout file and, when asked, the 23 colour sets and
// the UI texture packs. Scene 10 holds the DEBUG MENU page (its frame in
// group 0, bank 1's rows in group 1); scene 6 is a sample page with a list,
// a counter and a slider, and group 2 a panel placed as record instances.
// Scenes 11 to 14 are the match HUD's four screens, under the keys of
// HudKeys.h.
// Scene 3 holds the save and load flow's two pages: the storage-device page
// on panel layer 3 and the slot page (list, details, decorations) on layer 2.
// Scene 7 holds the in-game team management's page: per side the frame, list,
// six panel layers, slot marks and texts, under the keys of TeamMgmtKeys.h.
// Every output is read back through the game's own readers before it is
// written.
#include "Core/file/BigFile.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/screens/TeamMgmtKeys.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdUi.h"
#include "game/ui/layout/LayoutData.h"
#include "game/ui/layout/LayoutMenu.h"
#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"
#include "tools/common/HsdWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kDebugMenuScene = 10;
constexpr int kSampleScene = 6;
constexpr int kSaveScene = 3;
// Panel layers of the save pages, and the one that holds the popup texts
// (they are only ever emptied: the popups themselves are script-drawn).
constexpr int kSlotLayer = 2, kDeviceLayer = 3, kPopupTextLayer = 4;
constexpr int kSaveListRows = 8, kSaveDetailRows = 7, kSaveRowPitch = 24;
constexpr uint32_t kDecorationSprites = 5;
// Element kinds a menu item names: its text, the list's row highlight, and
// a plain sprite of a static item.
constexpr uint32_t kElemRowHighlight = 4, kElemText = 6, kElemSprite = 11;
constexpr int kItemList = 4, kItemStatic = 6;
constexpr int kCentre = 18, kLeft = 17;

HsdWriterElement Box(uint32_t key, int x, int y, int w, int h, int layer, int bucket, uint16_t colourEntry)
{
    HsdWriterElement e;
    e.key = key;
    e.x = x;
    e.y = y;
    e.width = (int16_t)w;
    e.height = (int16_t)h;
    e.layer = layer;
    e.bucket = bucket;
    e.colourEntry = colourEntry;
    e.texture = 185;
    e.texWidth = 8;
    e.texHeight = 8;
    return e;
}

HsdWriterText Label(uint32_t key, int x, int y, int flags, int layer, int bucket)
{
    HsdWriterText t;
    t.key = key;
    t.x = x;
    t.y = y;
    t.printFlags = flags;
    t.layer = layer;
    t.bucket = bucket;
    t.colour = 1;
    t.alpha = 255;
    return t;
}

HsdWriterMenuItem Button(uint32_t key, uint32_t textKey, int layer)
{
    HsdWriterMenuItem m;
    m.type = 0;
    m.key = key;
    m.panelLayer = layer;
    m.pairs = {{6, textKey}};
    return m;
}

HsdWriterText Rows(uint32_t key, int x, int y, int flags, int layer, int count)
{
    HsdWriterText t = Label(key, x, y, flags, layer, 3);
    t.repeat = count;
    t.stepY = kSaveRowPitch;
    return t;
}

// The save and load flow's pages. Device page: title, device text and the
// item that takes the page's actions, and the start-up load's line. Slot page: title, subtitle, the list's
// name and date columns with its row highlight, seven detail rows of label
// and value, and two sets of five decoration sprites (replay, competition),
// each set a static item so the flow can fade it by key.
void SavePages(HsdWriterPayload &page)
{
    page.elements.push_back(Box(22500, 120, 184, 400, 112, kDeviceLayer, 0, 0));
    page.elements.push_back(Box(22501, 120, 184, 400, 26, kDeviceLayer, 1, 1));
    page.texts.push_back(Label(10552, 320, 188, kCentre, kDeviceLayer, 2));
    page.texts.push_back(Label(10551, 320, 244, kCentre, kDeviceLayer, 3));
    page.menuItems.push_back(Button(40110, 10551, kDeviceLayer));
    // The line the start-up load fills once the saved game is in.
    page.texts.push_back(Label(952, 320, 268, kCentre, kDeviceLayer, 3));

    page.elements.push_back(Box(22510, 32, 40, 576, 432, kSlotLayer, 0, 0));
    page.elements.push_back(Box(22511, 40, 126, 300, 20, kSlotLayer, 1, 2));
    page.texts.push_back(Label(10543, 320, 48, kCentre, kSlotLayer, 2));
    page.texts.push_back(Label(10000, 320, 84, kCentre, kSlotLayer, 2));
    page.texts.push_back(Rows(10001, 48, 128, kLeft, kSlotLayer, kSaveListRows));
    page.texts.push_back(Rows(10002, 260, 128, kLeft, kSlotLayer, kSaveListRows));
    page.texts.push_back(Rows(10003, 380, 128, kLeft, kSlotLayer, kSaveDetailRows));
    page.texts.push_back(Rows(10004, 480, 128, kLeft, kSlotLayer, kSaveDetailRows));
    HsdWriterMenuItem list;
    list.type = kItemList;
    list.key = 40000;
    list.rowPitch = kSaveRowPitch;
    list.visibleRows = kSaveListRows;
    list.panelLayer = kSlotLayer;
    list.pairs = {{kElemText, 10001}, {kElemRowHighlight, 22511}};
    page.menuItems.push_back(list);
    for (uint32_t first : {20014u, 22530u})
        for (uint32_t i = 0; i < kDecorationSprites; i++) {
            const uint32_t key = first + i;
            page.elements.push_back(Box(key, 364, 132 + kSaveRowPitch * (int)i, 8, 8, kSlotLayer, 2, 2));
            HsdWriterMenuItem sprite;
            sprite.type = kItemStatic;
            sprite.key = key;
            sprite.panelLayer = kSlotLayer;
            sprite.pairs = {{kElemSprite, key}};
            page.menuItems.push_back(sprite);
        }

    for (uint32_t key = 10009; key <= 10018; key++)
        page.texts.push_back(Label(key, 320, 200 + 12 * (int)(key - 10009), kCentre, kPopupTextLayer, 3));
}


// ---- the team management's page -------------------------------------------------------

constexpr int kPracticeLayer = 25;
constexpr int kRowFont = 3;

void TeamMgmtScene(HsdWriterPayload &p)
{
    for (int side = 0; side < TMKEYS_SIDES; side++) {
        const int x = TmKeys_PanelX(side), frame = TmKeys_FrameLayer(side);
        const int half = (TMKEYS_LIST_ROWS * TMKEYS_ROW_PITCH + 4) / 2;
        p.elements.push_back(Box(TmKeys_BackTop(side), x, TMKEYS_LIST_Y, TMKEYS_PANEL_WIDTH, half, frame, 0, 0));
        p.elements.push_back(Box(TmKeys_BackBottom(side), x, TMKEYS_LIST_Y + half, TMKEYS_PANEL_WIDTH, half, frame, 0, 0));
        p.elements.push_back(Box(TmKeys_RowHighlight(side), x + 2, TMKEYS_LIST_Y, TMKEYS_PANEL_WIDTH - 4, TMKEYS_ROW_PITCH, frame, 1, 2));
        for (int slot = 0; slot < TMKEYS_SLOT_MARKS; slot++)
            p.elements.push_back(Box(TmKeys_SlotMark(side, slot), x + TMKEYS_PANEL_WIDTH - 20 - 10 * slot, TMKEYS_LIST_Y, 8, 8,
                                     TmKeys_PanelLayer(2, side), 2, 1));
        // Header bar with the club's name and the panel's header.
        p.elements.push_back(Box(TmKeys_HeaderBar(side), x, TMKEYS_PANEL_Y, TMKEYS_PANEL_WIDTH, 36, frame, 0, 0));
        for (int panel = 0; panel < TMKEYS_PANELS; panel++)
            p.elements.push_back(Box(TmKeys_PanelStrip(panel, side), x, TMKEYS_PANEL_Y + 36, TMKEYS_PANEL_WIDTH, 3,
                                     TmKeys_PanelLayer(panel, side), 1, (uint16_t)(panel % 3 + 1)));
        p.texts.push_back(Label(TmKeys_ClubName(side), x + TMKEYS_PANEL_WIDTH / 2, TMKEYS_PANEL_Y + 2, kCentre, frame, 3));
        p.texts.push_back(Label(TmKeys_Header(side), x + TMKEYS_PANEL_WIDTH / 2, TMKEYS_PANEL_Y + 18, kCentre, frame, 3));
        for (int row = 0; row < TMKEYS_LIST_ROWS; row++) {
            const int y = TMKEYS_LIST_Y + TMKEYS_ROW_PITCH * row;
            p.texts.push_back(Label(TmKeys_RowNumber(side, row), x + 6, y, kLeft, frame, 3));
            // Names and opponents are fitted in font 3 at the row's scale.
            HsdWriterText name = Label(TmKeys_RowName(side, row), x + 30, y, kLeft, frame, 3);
            HsdWriterText second = Label(TmKeys_RowSecond(side, row), x + 180, y, kLeft, frame, 3);
            name.font = second.font = kRowFont;
            p.texts.push_back(name);
            p.texts.push_back(second);
            p.elements.push_back(Box(TmKeys_RowMark(side, row), x + 22, y + 3, 6, 8, frame, 2, 3));
        }
        p.texts.push_back(Label(TmKeys_Status(side), x + TMKEYS_PANEL_WIDTH / 2, TMKEYS_LIST_Y + 2,
                                kCentre, TmKeys_PanelLayer(3, side), 3));
        p.texts.push_back(Label(TmKeys_Prompt(side), x + TMKEYS_PANEL_WIDTH / 2, 440, kCentre, TmKeys_PanelLayer(5, side), 3));
        HsdWriterText waiting = Label(TmKeys_Waiting(side), x + TMKEYS_PANEL_WIDTH - 60, TMKEYS_LIST_Y, kLeft,
                                      TmKeys_PanelLayer(2, side), 3);
        p.texts.push_back(waiting);
        // Player details: age and height, then a value and a bar per
        // attribute row, the stamina bar below; their backdrop on 27 or 28.
        p.elements.push_back(Box(TmKeys_DetailsBack(side), x, TMKEYS_BAR_Y - 24, TMKEYS_PANEL_WIDTH, 160,
                                 TmKeys_DetailsLayer(side), 0, 0));
        p.texts.push_back(Label(TmKeys_Detail(side, 0), x + 20, TMKEYS_BAR_Y - 20, kLeft, frame, 3));
        p.texts.push_back(Label(TmKeys_Detail(side, 1), x + 80, TMKEYS_BAR_Y - 20, kLeft, frame, 3));
        for (int n = 0; n < TMKEYS_DETAIL_BARS; n++) {
            const int y = TMKEYS_BAR_Y + TMKEYS_BAR_PITCH * n;
            p.texts.push_back(Label(TmKeys_Detail(side, 2 + n), x + TMKEYS_BAR_X - 40, y - 2, kLeft, frame, 3));
            p.elements.push_back(Box(TmKeys_Bar(side, n), x + TMKEYS_BAR_X, y, TMKEYS_BAR_WIDTH, 6, frame, 1, 3));
        }
        p.elements.push_back(Box(TmKeys_StaminaBar(side), x + TMKEYS_BAR_X,
                                 TMKEYS_BAR_Y + TMKEYS_BAR_PITCH * TMKEYS_DETAIL_BARS, TMKEYS_BAR_WIDTH, 6, frame, 1, 3));
        p.texts.push_back(Label(TmKeys_PracticeText(side), x + TMKEYS_PANEL_WIDTH / 2, 460, kCentre, kPracticeLayer, 3));
        HsdWriterMenuItem list;
        list.type = kItemList;
        list.key = (uint32_t)TmKeys_List(side);
        list.rowPitch = TMKEYS_ROW_PITCH;
        list.visibleRows = TMKEYS_LIST_ROWS;
        list.panelLayer = frame;
        list.pairs = {{kElemText, (uint32_t)TmKeys_RowName(side, 0)}, {kElemRowHighlight, TmKeys_RowHighlight(side)}};
        p.menuItems.push_back(list);
    }
}

// The keys the team management looks up, each of them in its scene.
bool CheckTeamMgmtKeys()
{
    bool ok = true;
    auto text = [&](int32_t key) {
        if (!HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_TEXTS, (uint32_t)key, nullptr)) {
            std::fprintf(stderr, "hsdgen: text %d missing from the team management's page\n", key);
            ok = false;
        }
    };
    for (int side = 0; side < TMKEYS_SIDES; side++) {
        for (int row = 0; row < TMKEYS_LIST_ROWS; row++) {
            text(TmKeys_RowName(side, row));
            text(TmKeys_RowNumber(side, row));
            text(TmKeys_RowSecond(side, row));
        }
        for (int32_t key : {TmKeys_Header(side), TmKeys_Status(side), TmKeys_Prompt(side), TmKeys_ClubName(side),
                            TmKeys_Waiting(side), TmKeys_PracticeText(side)})
            text(key);
        if (!HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_MENU_ITEMS, (uint32_t)TmKeys_List(side), nullptr)) ok = false;
        for (uint32_t key : {TmKeys_BackTop(side), TmKeys_BackBottom(side), TmKeys_RowHighlight(side)})
            ok = ok && HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_ELEMENTS, key, nullptr);
        for (int slot = 0; slot < TMKEYS_SLOT_MARKS; slot++)
            ok = ok && HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_ELEMENTS, TmKeys_SlotMark(side, slot), nullptr);
        for (int n = 0; n < TMKEYS_DETAIL_VALUES; n++) text(TmKeys_Detail(side, n));
        for (int n = 0; n < TMKEYS_DETAIL_BARS; n++)
            ok = ok && HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_ELEMENTS, TmKeys_Bar(side, n), nullptr);
        for (int row = 0; row < TMKEYS_LIST_ROWS; row++)
            ok = ok && HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_ELEMENTS, TmKeys_RowMark(side, row), nullptr);
        for (int panel = 0; panel < TMKEYS_PANELS; panel++)
            ok = ok && HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_ELEMENTS, TmKeys_PanelStrip(panel, side), nullptr);
        for (uint32_t key : {TmKeys_StaminaBar(side), TmKeys_DetailsBack(side), TmKeys_HeaderBar(side)})
            ok = ok && HsdUi_FindDefinition(TMKEYS_SCENE, HSD_LIST_ELEMENTS, key, nullptr);
    }
    if (!ok) std::fprintf(stderr, "hsdgen: the team management's page lacks keys\n");
    return ok;
}

// ---- the match HUD's screens -----------------------------------------------------------

// Colour entries of the HUD: a dark panel, opaque white (dots, arrows,
// bars; code recolours them) and the black letterbox.
constexpr uint16_t kHudPanel = 0, kHudWhite = 3, kHudBlack = 4;
constexpr uint16_t kPlainTexture = 185;
constexpr int kHudTextColour = 3;

HsdWriterElement HudBox(uint32_t key, int x, int y, int w, int h, int layer, uint16_t colour, int bucket = 1)
{
    HsdWriterElement e = Box(key, x, y, w, h, layer, bucket, colour);
    e.texture = kPlainTexture;
    return e;
}

// A text the code fills: created on demand, so the scene builds none itself.
HsdWriterText HudText(uint32_t key, int x, int y, int flags, int layer)
{
    HsdWriterText t = Label(key, x, y, flags, layer, 3);
    t.onDemand = 1;
    t.colour = kHudTextColour;
    t.shadow = 1;
    return t;
}

void CompareBar(HsdWriterPayload &p, uint32_t step, int y, int layer)
{
    p.texts.push_back(HudText(HUDKEY_COMPARE_LABEL + step, 320, y, kCentre, layer));
    p.texts.push_back(HudText(HUDKEY_COMPARE_LEFT + step, 150, y + 14, kLeft, layer));
    p.texts.push_back(HudText(HUDKEY_COMPARE_RIGHT + step, 474, y + 14, kLeft, layer));
    p.elements.push_back(HudBox(HUDKEY_COMPARE_BAR_LEFT + step, 190, y + 16, 130, 8, layer, kHudWhite));
    p.elements.push_back(HudBox(HUDKEY_COMPARE_BAR_RIGHT + step, 320, y + 16, 130, 8, layer, kHudPanel));
}

void PlayScene(HsdWriterPayload &p)
{
    // Score bar: frame and names on the main layer, scores on the sliding
    // layer, the clock on the detail layer, the stoppage tab below it.
    p.elements.push_back(HudBox(HUDKEY_SCORE_FRAME, 20, 20, 200, 24, HUD_PLAY_SCORE_MAIN_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_SCORE_HOME_NAME, 25, 24, kLeft, HUD_PLAY_SCORE_MAIN_LAYER));
    p.texts.push_back(HudText(HUDKEY_SCORE_AWAY_NAME, 140, 24, kLeft, HUD_PLAY_SCORE_MAIN_LAYER));
    p.texts.push_back(HudText(HUDKEY_SCORE_HOME, 100, 24, kLeft, HUD_PLAY_SCORE_LAYER));
    p.texts.push_back(HudText(HUDKEY_SCORE_DASH, 114, 24, kLeft, HUD_PLAY_SCORE_LAYER));
    p.texts.push_back(HudText(HUDKEY_SCORE_AWAY, 124, 24, kLeft, HUD_PLAY_SCORE_LAYER));
    p.elements.push_back(HudBox(HUDKEY_CLOCK_FRAME, 20, 46, 64, 20, HUD_PLAY_SCORE_DETAIL_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_CLOCK_MINUTES, 26, 49, kLeft, HUD_PLAY_SCORE_DETAIL_LAYER));
    p.texts.push_back(HudText(HUDKEY_CLOCK_COLON, 48, 49, kLeft, HUD_PLAY_SCORE_DETAIL_LAYER));
    p.texts.push_back(HudText(HUDKEY_CLOCK_SECONDS, 54, 49, kLeft, HUD_PLAY_SCORE_DETAIL_LAYER));
    p.elements.push_back(HudBox(HUDKEY_STOPPAGE_TAB, 86, 46, 60, 20, HUD_PLAY_STOPPAGE_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_STOPPAGE_TEXT, 92, 49, kLeft, HUD_PLAY_STOPPAGE_DETAIL_LAYER));
    // Team information, one record per team.
    for (int t = 0; t < 2; t++) {
        const int x = t == 0 ? 20 : 440, layer = HUD_PLAY_TEAM_LAYER + t;
        p.elements.push_back(HudBox(HUDKEY_TEAM_FRAME + (uint32_t)t, x, 430, 180, 30, layer, kHudPanel, 0));
        p.texts.push_back(HudText(HUDKEY_TEAM_NUMBER + (uint32_t)t, x + 6, 434, kLeft, layer));
        p.texts.push_back(HudText(HUDKEY_TEAM_NAME + (uint32_t)t, x + 34, 434, kLeft, layer));
        p.elements.push_back(HudBox(HUDKEY_TEAM_POWER + (uint32_t)t, x + 6, 450, 168, 3, layer, kHudWhite));
        p.elements.push_back(HudBox(HUDKEY_TEAM_STAMINA + (uint32_t)t, x + 6, 455, 168, 3, layer, kHudWhite));
    }
    // Radar, upright: the pitch's length runs down the frame.
    p.elements.push_back(HudBox(HUDKEY_RADAR_FRAME, 552, 318, 68, 104, HUD_PLAY_RADAR_LAYER, kHudPanel, 0));
    for (uint32_t i = 0; i < 22; i++)
        p.elements.push_back(HudBox(HUDKEY_RADAR_DOT + i, 580, 360, 4, 4, HUD_PLAY_RADAR_LAYER, kHudWhite, 2));
    p.elements.push_back(HudBox(HUDKEY_RADAR_BALL, 584, 368, 4, 4, HUD_PLAY_RADAR_LAYER, kHudWhite, 2));
    // Player indicators: four arrows and a number per port.
    for (uint32_t port = 0; port < 4; port++) {
        for (uint32_t e = 0; e < 4; e++)
            p.elements.push_back(HudBox(HUDKEY_INDICATOR_ARROW + port * 4 + e, 300, 240, 16, 16,
                                        HUD_PLAY_INDICATOR_LAYER, kHudWhite, 2));
        p.texts.push_back(HudText(HUDKEY_INDICATOR_NUMBER + port, 300, 240, kCentre, HUD_PLAY_INDICATOR_LAYER));
    }
    // The score bar in extra time: its own frame, names and mark, and the
    // stoppage tab on the extra-time layers.
    p.elements.push_back(HudBox(HUDKEY_SCORE_ET_FRAME, 20, 20, 200, 24, HUD_PLAY_SCORE_MAIN_ET_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_SCORE_ET_HOME_NAME, 34, 24, kLeft, HUD_PLAY_SCORE_MAIN_ET_LAYER));
    p.texts.push_back(HudText(HUDKEY_SCORE_ET_AWAY_NAME, 149, 24, kLeft, HUD_PLAY_SCORE_MAIN_ET_LAYER));
    p.elements.push_back(HudBox(HUDKEY_SCORE_ET_SEPARATOR, 20, 20, 6, 24, HUD_PLAY_SCORE_MAIN_ET_LAYER, kHudWhite));
    p.elements.push_back(HudBox(HUDKEY_STOPPAGE_ET_TAB, 95, 46, 60, 20, HUD_PLAY_STOPPAGE_ET_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_STOPPAGE_ET_TEXT, 101, 49, kLeft, HUD_PLAY_STOPPAGE_DETAIL_ET_LAYER));
    // Two-legged tie: the aggregate scores under the bar.
    p.elements.push_back(HudBox(HUDKEY_AGGREGATE_FRAME, 20, 68, 64, 18, HUD_PLAY_AGGREGATE_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_AGGREGATE_HOME, 26, 70, kLeft, HUD_PLAY_AGGREGATE_DETAIL_LAYER));
    p.texts.push_back(HudText(HUDKEY_AGGREGATE_AWAY, 56, 70, kLeft, HUD_PLAY_AGGREGATE_DETAIL_LAYER));
    // Team information's routine: caption over the panel, grown from its edge, and the icon.
    for (int t = 0; t < 2; t++) {
        const int x = t == 0 ? 20 : 440, layer = HUD_PLAY_TEAM_LAYER + t;
        const int edge = t == 0 ? x : x + 180;
        p.elements.push_back(HudBox(HUDKEY_TEAM_ROUTINE_CAPTION + (uint32_t)t, x, 410, 180, 18, layer, kHudPanel, 0));
        p.elements.push_back(HudBox(HUDKEY_TEAM_ROUTINE_EDGE + (uint32_t)t, edge, 410, 1, 18, layer, kHudPanel, 0));
        p.elements.push_back(HudBox(HUDKEY_TEAM_ROUTINE_ICON + (uint32_t)t, x + 158, 432, 16, 16, layer, kHudWhite, 2));
    }
    // Shoot-out tally: a row per team, six markers each.
    p.elements.push_back(HudBox(HUDKEY_TALLY_FRAME, 200, 60, 240, 50, HUD_PLAY_TALLY_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_TALLY_HOME_NAME, 206, 64, kLeft, HUD_PLAY_TALLY_LAYER));
    p.texts.push_back(HudText(HUDKEY_TALLY_AWAY_NAME, 206, 86, kLeft, HUD_PLAY_TALLY_LAYER));
    p.texts.push_back(HudText(HUDKEY_TALLY_HOME_GOALS, 412, 64, kLeft, HUD_PLAY_TALLY_LAYER));
    p.texts.push_back(HudText(HUDKEY_TALLY_AWAY_GOALS, 412, 86, kLeft, HUD_PLAY_TALLY_LAYER));
    for (uint32_t t = 0; t < 2; t++)
        for (uint32_t c = 0; c < 6; c++)
            p.elements.push_back(HudBox(HUDKEY_TALLY_MARKER + t * 6 + c, 290 + 18 * (int)c, 66 + 22 * (int)t, 12, 12,
                                        HUD_PLAY_TALLY_LAYER, kHudWhite, 2));
    p.elements.push_back(HudBox(HUDKEY_TALLY_DECIDED, 200, 112, 240, 18, HUD_PLAY_TALLY_DECIDED_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_TALLY_DECIDED_TEXT, 320, 114, kCentre, HUD_PLAY_TALLY_DECIDED_TEXT_LAYER));
    // Substitution caption and featured player, low on the left.
    p.elements.push_back(HudBox(HUDKEY_SUB_FRAME, 20, 380, 220, 24, HUD_PLAY_SUB_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_SUB_NUMBER, 44, 384, kLeft, HUD_PLAY_SUB_LAYER));
    p.texts.push_back(HudText(HUDKEY_SUB_NAME, 72, 384, kLeft, HUD_PLAY_SUB_LAYER));
    p.elements.push_back(HudBox(HUDKEY_SUB_ARROW, 24, 386, 14, 12, HUD_PLAY_SUB_LAYER, kHudWhite, 2));
    p.elements.push_back(HudBox(HUDKEY_FEATURED_FRAME, 20, 406, 220, 24, HUD_PLAY_FEATURED_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_FEATURED_NUMBER, 26, 410, kLeft, HUD_PLAY_FEATURED_LAYER));
    p.texts.push_back(HudText(HUDKEY_FEATURED_NAME, 54, 410, kLeft, HUD_PLAY_FEATURED_LAYER));
    for (uint32_t i = 0; i < 2; i++)
        p.elements.push_back(HudBox(HUDKEY_FEATURED_INJURY + i, 244 + 14 * (int)i, 386, 12, 12,
                                    HUD_PLAY_FEATURED_ICON_LAYER, kHudWhite, 2));
    // Set-piece aiming: a panel grown from its left edge, frame and marker.
    p.elements.push_back(HudBox(HUDKEY_AIM_PANEL, 540, 200, 84, 84, HUD_PLAY_AIM_LAYER, kHudPanel, 0));
    p.elements.push_back(HudBox(HUDKEY_AIM_EDGE, 540, 200, 1, 84, HUD_PLAY_AIM_LAYER, kHudPanel, 0));
    p.elements.push_back(HudBox(HUDKEY_AIM_FRAME, 546, 206, 72, 72, HUD_PLAY_AIM_LAYER, kHudBlack, 1));
    p.elements.push_back(HudBox(HUDKEY_AIM_MARKER, 578, 238, 8, 8, HUD_PLAY_AIM_LAYER, kHudWhite, 2));
    // Statistics comparison bar.
    p.texts.push_back(HudText(HUDKEY_STATS_LABEL, 320, 400, kCentre, HUD_PLAY_STATS_LAYER));
    p.texts.push_back(HudText(HUDKEY_STATS_LEFT, 150, 414, kLeft, HUD_PLAY_STATS_LAYER));
    p.texts.push_back(HudText(HUDKEY_STATS_RIGHT, 474, 414, kLeft, HUD_PLAY_STATS_LAYER));
    p.elements.push_back(HudBox(HUDKEY_STATS_BAR_LEFT, 190, 416, 130, 8, HUD_PLAY_STATS_LAYER, kHudWhite));
    p.elements.push_back(HudBox(HUDKEY_STATS_BAR_RIGHT, 320, 416, 130, 8, HUD_PLAY_STATS_LAYER, kHudPanel));
    // Latest-scores ticker title, and the control-mode caption.
    p.texts.push_back(HudText(HUDKEY_TICKER_TITLE, 404, 20, kLeft, HUD_PLAY_TICKER_LAYER));
    p.elements.push_back(HudBox(HUDKEY_CONTROL_FRAME, 260, 60, 120, 22, HUD_PLAY_CONTROL_LAYER, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_CONTROL_TEXT, 320, 64, kCentre, HUD_PLAY_CONTROL_LAYER));
}

// An on-demand element: the code creates and places it.
HsdWriterElement HudMarker(uint32_t key, int w, int h, int layer, uint16_t colour)
{
    HsdWriterElement e = HudBox(key, 0, 0, w, h, layer, colour, 2);
    e.onDemand = 1;
    return e;
}

void CutsceneScene(HsdWriterPayload &p)
{
    // The title starts below and above the picture: names and "VS" on
    // layer 8 rise 106 into a bar near the bottom, the round title on layer
    // 9 drops 82 to the top, and the stadium and the aggregate goals fade in
    // on layer 7 once they are there.
    p.elements.push_back(HudBox(HUDKEY_TITLE_BAR, 0, 506, 640, 36, 8, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_TITLE_HOME, 300, 516, kLeft | 0, 8));
    p.texts.back().printFlags = 16; // right edge at x
    p.texts.push_back(HudText(HUDKEY_TITLE_VS, 308, 516, kLeft, 8));
    p.texts.push_back(HudText(HUDKEY_TITLE_AWAY, 340, 516, kLeft, 8));
    p.texts.push_back(HudText(HUDKEY_TITLE_ROUND, 40, -64, kLeft, 9));
    p.texts.push_back(HudText(HUDKEY_TITLE_STADIUM, 40, 18, kLeft, 7));
    p.texts.push_back(HudText(HUDKEY_TITLE_AGGREGATE, 560, 410, kLeft, 7));
    p.texts.push_back(HudText(HUDKEY_TITLE_AGGREGATE + 1u, 600, 410, kLeft, 7));
    p.texts.push_back(HudText(HUDKEY_CONTINUE, 320, 470, kCentre, 0));
    // The team sheet: the list of starters and substitutes in its frame on
    // the left (layer 6); the header lines (layer 1) on their backdrop
    // (layer 3) top right; below them the formation diagram (layer 4).
    p.elements.push_back(HudBox(HUDKEY_SHEET_FRAME, 20, 44, 270, 340, 6, kHudPanel, 0));
    for (uint32_t row = 0; row < 16; row++) {
        const int y = 52 + 19 * (int)row + (row >= 11 ? 8 : 0);
        p.texts.push_back(HudText(HUDKEY_SHEET_NUMBER + row, 32, y, kLeft, 6));
        p.texts.push_back(HudText(HUDKEY_SHEET_NAME + row, 66, y, kLeft, 6));
    }
    p.elements.push_back(HudBox(HUDKEY_SHEET_BACKDROP, 300, 44, 320, 70, 3, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_SHEET_TEAM, 460, 48, kCentre, 1));
    p.texts.push_back(HudText(HUDKEY_SHEET_MANAGER, 460, 66, kCentre, 1));
    p.texts.push_back(HudText(HUDKEY_SHEET_FORMATION, 460, 84, kCentre, 1));
    p.texts.push_back(HudText(HUDKEY_SHEET_BLANK, 460, 100, kCentre, 1));
    p.elements.push_back(HudBox(HUDKEY_DIAGRAM_FRAME, 300, 120, 320, 264, 4, kHudPanel, 0));
    for (uint32_t slot = 0; slot < (uint32_t)HUD_LINE_UP_SLOTS; slot++)
        p.elements.push_back(HudMarker(HUDKEY_DIAGRAM_MARKER + slot, 8, 8, 4, kHudWhite));
    // The pitch view over the diagram's place: the pitch between its two
    // corner elements (layer 5), each man's badge, plate, number and name
    // (layer 2).
    p.elements.push_back(HudBox(HUDKEY_PITCH_FRAME, 300, 120, 320, 264, 5, kHudPanel, 0));
    p.elements.push_back(HudBox(HUDKEY_PITCH_FRAME_END, 616, 380, 4, 4, 5, kHudWhite, 1));
    for (uint32_t slot = 0; slot < (uint32_t)HUD_LINE_UP_SLOTS; slot++) {
        p.elements.push_back(HudMarker(HUDKEY_PITCH_BADGE + slot, 18, 14, 2, kHudPanel));
        p.elements.push_back(HudMarker(HUDKEY_PITCH_PLATE + slot, 88, 14, 2, kHudPanel));
        p.texts.push_back(HudText(HUDKEY_PITCH_NUMBER + slot, 0, 0, kLeft, 2));
        p.texts.push_back(HudText(HUDKEY_PITCH_NAME + slot, 0, 0, kCentre, 2));
    }
}

void ReplayScene(HsdWriterPayload &p)
{
    p.elements.push_back(HudBox(HUDKEY_LETTERBOX_TOP, 0, 0, 640, 40, 1, kHudBlack, 0));
    p.elements.push_back(HudBox(HUDKEY_LETTERBOX_BOTTOM, 0, 472, 640, 40, 2, kHudBlack, 0));
    p.texts.push_back(HudText(HUDKEY_REPLAY_CAPTION, 320, 12, kCentre, 10));
    p.elements.push_back(HudBox(HUDKEY_PROGRESS_FILL, 220, 490, 200, 6, 2, kHudWhite));
    p.elements.push_back(HudBox(HUDKEY_PROGRESS_MARKER, 418, 486, 4, 14, 2, kHudWhite, 2));
    p.elements.push_back(HudBox(HUDKEY_GOAL_FRAME, 20, 60, 80, 24, 4, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_GOAL_TIME, 26, 64, kLeft, 4));
    p.texts.push_back(HudText(HUDKEY_GOAL_TIME_SECOND, 106, 64, kLeft, 6));
    // Extra time: the goal time's own layer with its two frame elements.
    p.elements.push_back(HudBox(HUDKEY_GOAL_EXTRA_FRAME, 20, 60, 80, 24, 5, kHudPanel, 0));
    p.elements.push_back(HudBox(HUDKEY_GOAL_EXTRA_FRAME + 1u, 20, 84, 80, 3, 5, kHudWhite));
    p.texts.push_back(HudText(HUDKEY_GOAL_TIME_EXTRA, 26, 64, kLeft, 5));
    // The replay-control row: 14 icons and the play/pause button's second look.
    for (uint32_t n = 0; n <= 14; n++) {
        const uint32_t key = 13100 + 2 * n;
        const int x = n < 14 ? 40 + 40 * (int)n : 40 + 80;
        p.elements.push_back(HudBox(key, x, 440, 32, 24, n < 14 ? 11 : 12, kHudPanel, 1));
        p.elements.push_back(HudBox(key + 1, x, 440, 32, 24, n < 14 ? 12 : 12, kHudWhite, 2));
    }
}

// The comparison bars' track and frame, and the anchors their parts slide
// in from (definitions only: never drawn).
void CompareBarExtras(HsdWriterPayload &p, uint32_t step, int y, int layer)
{
    p.elements.push_back(HudBox(HUDKEY_COMPARE_FRAME + step, 140, y - 2, 360, 32, layer, kHudPanel, 0));
    p.elements.push_back(HudBox(HUDKEY_COMPARE_TRACK + step, 190, y + 16, 260, 8, layer, kHudPanel, 0));
}

// Pages 1, 3 and 4 of the result screen: the territory shares, the
// per-player columns (created for the human players only) and one row of
// other results, repeated down by its step.
void ResultPages(HsdWriterPayload &p)
{
    CompareBarExtras(p, 0, 150, 14);
    for (uint32_t n = 0; n < (uint32_t)HUD_STATISTICS_BARS; n++)
        CompareBarExtras(p, HUDKEY_COMPARE_STEP * (n + 1), 130 + 42 * (int)n, 6 + (int)n);
    const int anchorX[HUD_COMPARE_ANCHORS] = {320, 320, 0, 0};
    for (uint32_t a = 0; a < (uint32_t)HUD_COMPARE_ANCHORS; a++) {
        HsdWriterElement e = HudBox(HUDKEY_COMPARE_ANCHOR + a, anchorX[a], 150, 1, 1, 14, kHudPanel);
        e.onDemand = 1;
        p.elements.push_back(e);
    }
    for (uint32_t n = 0; n < (uint32_t)HUD_SHARES; n++)
        p.texts.push_back(HudText(HUDKEY_SHARE + n, 200 + 120 * (int)n, 220, kCentre, 13));
    for (uint32_t c = 0; c < (uint32_t)HUD_PLAYER_COLUMNS; c++) {
        const uint32_t base = HUDKEY_PLAYER_COLUMN_STEP * c;
        const int side = (int)c / HUD_PLAYER_COLUMNS_PER_SIDE, position = (int)c % HUD_PLAYER_COLUMNS_PER_SIDE;
        const int x = (side == 0 ? 96 : 336) + 55 * position, layer = HUD_PLAYER_FIRST_LAYER + (int)c / 2;
        HsdWriterElement frame = HudBox(HUDKEY_PLAYER_HEADER_FRAME + base, x, 128, 50, 18, layer, kHudPanel, 0);
        HsdWriterElement bar = HudBox(HUDKEY_PLAYER_HEADER_BAR + base, x, 146, 50, 2, layer, kHudWhite);
        frame.onDemand = bar.onDemand = 1;
        p.elements.push_back(frame);
        p.elements.push_back(bar);
        p.texts.push_back(HudText(HUDKEY_PLAYER_HEADER + base, x + 25, 130, kCentre, layer));
        for (uint32_t s = 0; s < (uint32_t)HUD_PLAYER_STATS; s++) {
            const int y = 152 + 24 * (int)s;
            HsdWriterElement light = HudBox(HUDKEY_PLAYER_HIGHLIGHT + base + s, x, y, 50, 20, layer, kHudPanel, 0);
            light.onDemand = 1;
            p.elements.push_back(light);
            p.texts.push_back(HudText(HUDKEY_PLAYER_VALUE + base + s, x + 25, y + 3, kCentre, layer));
        }
    }
    const struct {
        uint32_t key;
        int x, flags, layer;
    } row[] = {
        {HUDKEY_OTHER_HOME, 250, 16, 20},         {HUDKEY_OTHER_HOME_GOALS, 270, kLeft, 20},
        {HUDKEY_OTHER_DASH, 286, kLeft, 20},      {HUDKEY_OTHER_AWAY_GOALS, 298, kLeft, 20},
        {HUDKEY_OTHER_AWAY, 318, kLeft, 20},      {HUDKEY_OTHER_AGGREGATE_HOME, 470, kLeft, 21},
        {HUDKEY_OTHER_AGGREGATE_AWAY, 500, kLeft, 21},
    };
    for (const auto &r : row) {
        HsdWriterText t = HudText(r.key, r.x, 140, r.flags, r.layer);
        t.repeat = HUD_OTHER_ROWS;
        t.stepY = HUD_OTHER_ROW_STEP;
        p.texts.push_back(t);
    }
}

void ResultScene(HsdWriterPayload &p)
{
    p.elements.push_back(HudBox(HUDKEY_RESULT_FRAME, 100, 50, 440, 40, 1, kHudPanel, 0));
    p.texts.push_back(HudText(HUDKEY_RESULT_HOME_NAME, 280, 62, 16, 1));
    p.texts.push_back(HudText(HUDKEY_RESULT_HOME_SCORE, 300, 62, kLeft, 1));
    p.texts.push_back(HudText(HUDKEY_RESULT_DASH, 316, 62, kLeft, 1));
    p.texts.push_back(HudText(HUDKEY_RESULT_AWAY_SCORE, 330, 62, kLeft, 1));
    p.texts.push_back(HudText(HUDKEY_RESULT_AWAY_NAME, 350, 62, kLeft, 1));
    p.texts.push_back(HudText(HUDKEY_RESULT_TITLE, 320, 100, kCentre, 2));
    p.texts.push_back(HudText(HUDKEY_RESULT_CONTINUE, 540, 470, kCentre, 2));
    p.texts.push_back(HudText(HUDKEY_RESULT_BACK, 100, 470, kCentre, 2));
    p.elements.push_back(HudBox(HUDKEY_RESULT_FRAME + 1u, 80, 120, 480, 330, 19, kHudPanel, 0));
    for (uint32_t n = 0; n < (uint32_t)HUD_SCORER_LINES; n++) {
        p.texts.push_back(HudText(HUDKEY_SCORER_HOME + n, 96, 130 + 14 * (int)n, kLeft, HUD_RESULT_SCORER_LAYER));
        p.texts.push_back(HudText(HUDKEY_SCORER_AWAY + n, 336, 130 + 14 * (int)n, kLeft, HUD_RESULT_SCORER_LAYER));
    }
    CompareBar(p, 0, 150, 14);
    for (uint32_t n = 0; n < (uint32_t)HUD_STATISTICS_BARS; n++)
        CompareBar(p, HUDKEY_COMPARE_STEP * (n + 1), 130 + 42 * (int)n, 6 + (int)n);
    ResultPages(p);
}

// Every key the HUD's code names is found in its scene.
bool CheckHudKeys()
{
    struct Expect {
        int scene, list;
        uint32_t first, count;
    };
    const Expect expects[] = {
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_SCORE_FRAME, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_SCORE_HOME_NAME, 8},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_STOPPAGE_TAB, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_STOPPAGE_TEXT, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_TEAM_NAME, 2},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_TEAM_NUMBER, 2},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_RADAR_FRAME, 24},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_INDICATOR_ARROW, 16},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_INDICATOR_NUMBER, 4},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_SCORE_ET_FRAME, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_SCORE_ET_HOME_NAME, 2},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_SCORE_ET_SEPARATOR, 2},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_STOPPAGE_ET_TEXT, 1},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_AGGREGATE_FRAME, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_AGGREGATE_HOME, 2},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_TEAM_ROUTINE_CAPTION, 6},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_TALLY_FRAME, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_TALLY_HOME_NAME, 4},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_TALLY_MARKER, 12},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_SUB_ARROW, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_SUB_NAME, 2},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_FEATURED_NAME, 2},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_FEATURED_INJURY, 2},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_AIM_PANEL, 4},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_STATS_LABEL, 3},
        {HUD_SCENE_PLAY, HSD_LIST_ELEMENTS, HUDKEY_STATS_BAR_LEFT, 2},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_TICKER_TITLE, 1},
        {HUD_SCENE_PLAY, HSD_LIST_TEXTS, HUDKEY_CONTROL_TEXT, 1},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_TITLE_HOME, 5},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_SHEET_NAME, 16},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_SHEET_NUMBER, 16},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_SHEET_MANAGER, 3},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_TITLE_AGGREGATE, 2},
        {HUD_SCENE_CUTSCENE, HSD_LIST_ELEMENTS, HUDKEY_DIAGRAM_FRAME, 1 + HUD_LINE_UP_SLOTS},
        {HUD_SCENE_CUTSCENE, HSD_LIST_ELEMENTS, HUDKEY_PITCH_FRAME, 2},
        {HUD_SCENE_CUTSCENE, HSD_LIST_ELEMENTS, HUDKEY_SHEET_BACKDROP, 1},
        {HUD_SCENE_CUTSCENE, HSD_LIST_ELEMENTS, HUDKEY_PITCH_BADGE, HUD_LINE_UP_SLOTS},
        {HUD_SCENE_CUTSCENE, HSD_LIST_ELEMENTS, HUDKEY_PITCH_PLATE, HUD_LINE_UP_SLOTS},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_PITCH_NUMBER, HUD_LINE_UP_SLOTS},
        {HUD_SCENE_CUTSCENE, HSD_LIST_TEXTS, HUDKEY_PITCH_NAME, HUD_LINE_UP_SLOTS},
        {HUD_SCENE_REPLAY, HSD_LIST_ELEMENTS, HUDKEY_LETTERBOX_TOP, 2},
        {HUD_SCENE_REPLAY, HSD_LIST_ELEMENTS, HUDKEY_PROGRESS_FILL, 2},
        {HUD_SCENE_REPLAY, HSD_LIST_TEXTS, HUDKEY_GOAL_TIME, 2},
        {HUD_SCENE_RESULT, HSD_LIST_TEXTS, HUDKEY_RESULT_HOME_NAME, 8},
        {HUD_SCENE_RESULT, HSD_LIST_TEXTS, HUDKEY_SCORER_HOME, (uint32_t)HUD_SCORER_LINES},
        {HUD_SCENE_RESULT, HSD_LIST_TEXTS, HUDKEY_SCORER_AWAY, (uint32_t)HUD_SCORER_LINES},
        {HUD_SCENE_RESULT, HSD_LIST_ELEMENTS, HUDKEY_COMPARE_ANCHOR, (uint32_t)HUD_COMPARE_ANCHORS},
        {HUD_SCENE_RESULT, HSD_LIST_TEXTS, HUDKEY_SHARE, (uint32_t)HUD_SHARES},
        {HUD_SCENE_RESULT, HSD_LIST_TEXTS, HUDKEY_OTHER_HOME, 7},
        {HUD_SCENE_REPLAY, HSD_LIST_TEXTS, HUDKEY_GOAL_TIME_EXTRA, 1},
        {HUD_SCENE_REPLAY, HSD_LIST_ELEMENTS, HUDKEY_GOAL_EXTRA_FRAME, 2},
    };
    bool ok = true;
    for (const Expect &e : expects)
        for (uint32_t k = e.first; k < e.first + e.count; k++)
            if (!HsdUi_FindDefinition(e.scene, e.list, k, nullptr)) {
                std::fprintf(stderr, "hsdgen: key %u missing from HUD scene %d\n", k, e.scene);
                ok = false;
            }
    return ok;
}

HsdWriterFile Layout()
{
    HsdWriterFile f;
    f.groups.resize(2);
    f.scenes.resize(15);

    // Group 0: the DEBUG MENU frame, title and counter (bank 0's keys).
    HsdWriterPayload &frame = f.groups[0];
    frame.elements = {Box(1001, 120, 96, 400, 320, 0, 0, 0), Box(1002, 120, 96, 400, 26, 0, 1, 1)};
    frame.texts = {Label(10985, 320, 100, kCentre, 0, 2), Label(10007, 320, 390, kCentre, 0, 2)};

    // Group 1: bank 1's title, counter and eleven rows.
    HsdWriterPayload &bank1 = f.groups[1];
    bank1.texts = {Label(11443, 320, 100, kCentre, 9, 2), Label(11444, 320, 390, kCentre, 9, 2)};
    const uint32_t rows1[11] = {11447, 11448, 11449, 11450, 11451, 11452, 11453, 11454, 11455, 11474, 11475};
    for (int r = 0; r < 11; r++) {
        bank1.texts.push_back(Label(rows1[r], 140, 132 + 22 * r, kLeft, 9, 3));
        bank1.menuItems.push_back(Button(40529 + (uint32_t)r, rows1[r], 9));
    }
    bank1.elements = {Box(1011, 130, 130 + 22 * 5, 380, 20, 9, 1, 2)};

    // Scene 10: both groups placed, bank 0's five rows and the cursor bar.
    HsdWriterPayload &page = f.scenes[kDebugMenuScene];
    HsdWriterGroupRef ref0, ref1;
    ref0.group = 0;
    ref0.layer = 0;
    ref1.group = 1;
    ref1.layer = 9;
    page.refs = {ref0, ref1};
    const uint32_t rows0[5] = {10984, 10980, 10979, 10978, 10977};
    for (int r = 0; r < 5; r++) {
        page.texts.push_back(Label(rows0[r], 140, 160 + 40 * r, kLeft, 7, 3));
        page.menuItems.push_back(Button(40274 + (uint32_t)r, rows0[r], 7));
    }
    page.elements = {Box(1003, 130, 158 + 40 * 2, 380, 20, 7, 1, 2)};

    // Group 2: a small panel placed as record instances.
    f.groups.resize(3);
    HsdWriterPayload &panel = f.groups[2];
    panel.elements = {Box(21201, 20, 20, 120, 40, 20, 4, 0)};
    panel.texts = {Label(10500, 80, 30, kCentre, 20, 5)};

    // Scene 14: a list of six rows (four visible) with its row highlight and
    // scroll bar, a counter and a slider.
    HsdWriterPayload &sample = f.scenes[kSampleScene];
    HsdWriterText rows = Label(10600, 140, 100, kLeft, 12, 3);
    rows.repeat = 4;
    rows.stepY = 24;
    sample.texts = {rows, Label(10610, 140, 250, kLeft, 12, 3), Label(10620, 140, 300, kLeft, 12, 3)};
    sample.elements = {Box(21301, 130, 98, 300, 20, 12, 1, 2),  Box(21302, 440, 98, 10, 96, 12, 1, 1),
                       Box(21303, 440, 98, 10, 20, 12, 2, 2),   Box(21304, 440, 110, 10, 8, 12, 2, 2),
                       Box(21305, 440, 118, 10, 8, 12, 2, 2),   Box(21306, 300, 302, 120, 6, 12, 1, 1),
                       Box(21307, 300, 298, 10, 14, 12, 2, 2)};
    HsdWriterMenuItem list;
    list.type = 4;
    list.key = 40600;
    list.rowPitch = 24;
    list.visibleRows = 4;
    list.panelLayer = 12;
    list.pairs = {{6, 10600}, {4, 21301}, {13, 21302}, {14, 21303}, {16, 21304}, {15, 21305}};
    HsdWriterMenuItem counter;
    counter.type = 1;
    counter.key = 40610;
    counter.panelLayer = 12;
    counter.pairs = {{6, 10610}};
    HsdWriterMenuItem slider;
    slider.type = 3;
    slider.key = 40620;
    slider.panelLayer = 12;
    slider.pairs = {{6, 10620}, {10, 21306}, {9, 21307}};
    sample.menuItems = {list, counter, slider};
    HsdWriterPageElement part;
    part.firstKind = 1;
    sample.pageElements = {part};

    // Colour entries: the frame, the title bar and the cursor bar.
    HsdWriterColourEntry dark, bar, cursor;
    for (int c = 0; c < 4; c++) {
        dark.colour[c] = 0;
        dark.alpha[c] = 200;
        bar.colour[c] = 1;
        cursor.colour[c] = 2;
        cursor.alpha[c] = 160;
    }
    HsdWriterColourEntry white, black;
    for (int c = 0; c < 4; c++) {
        white.colour[c] = 3;
        black.colour[c] = 0;
    }
    f.colours = {dark, bar, cursor, white, black};
    CutsceneScene(f.scenes[HUD_SCENE_CUTSCENE]);
    ResultScene(f.scenes[HUD_SCENE_RESULT]);
    ReplayScene(f.scenes[HUD_SCENE_REPLAY]);
    PlayScene(f.scenes[HUD_SCENE_PLAY]);

    SavePages(f.scenes[kSaveScene]);
    TeamMgmtScene(f.scenes[TMKEYS_SCENE]);
    return f;
}

// The colour sets: a 20-byte header, then 23 sets of 63 big-endian A, R, G,
// B colours with 4 bytes of padding each. Entry 0 is a dark panel, 1 a title
// bar, 2 the focus highlight, 3 the plain text; the rest a ramp. Each set
// shifts the hues a little so the editions differ.
std::vector<uint8_t> Palette()
{
    std::vector<uint8_t> b(LAYOUT_COLOUR_SETS_AT + LAYOUT_COLOUR_SET_STRIDE * LAYOUT_COLOUR_SETS, 0);
    const char header[] = "HSDPAL";
    for (size_t i = 0; i < sizeof header - 1; i++) b[i] = (uint8_t)header[i];
    for (int set = 0; set < LAYOUT_COLOUR_SETS; set++)
        for (int i = 0; i < LAYOUT_FILE_COLOURS; i++) {
            uint32_t argb;
            switch (i) {
            case 0: argb = 0xFF101820u + (uint32_t)set; break;
            case 1: argb = 0xFF2050A0u + ((uint32_t)set << 16); break;
            case 2: argb = 0xFFFFD020u; break;
            case 3: argb = 0xFFF0F0F0u; break;
            default: {
                const uint32_t v = (uint32_t)(i * 4 + set) & 0xFFu;
                argb = 0xFF000000u | v << 16 | (255 - v) << 8 | (v * 3 & 0xFFu);
            }
            }
            uint8_t *p = b.data() + LAYOUT_COLOUR_SETS_AT + LAYOUT_COLOUR_SET_STRIDE * (uint32_t)set + 4u * (uint32_t)i;
            p[0] = (uint8_t)(argb >> 24);
            p[1] = (uint8_t)(argb >> 16);
            p[2] = (uint8_t)(argb >> 8);
            p[3] = (uint8_t)argb;
        }
    return b;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &data)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    const bool ok = out && std::fwrite(data.data(), 1, data.size(), out) == data.size();
    if (out && std::fclose(out) != 0) return false;
    return ok;
}

// Image counts of the generic packs (fe, gen, load, osd, tr): "gen" holds
// slot 185, the layout menus' fallback, and the HUD's routine icons (181 to
// 184); "osd" (198 to 237) the HUD's arrows and markers (207 to 209, 236,
// 237); the edition's packs follow.
const int kGenericImages[LAYOUT_PACK_PARTS] = {40, 150, 8, 40, 8};
constexpr int kEditionImages = 4;
const char *const kPartNames[LAYOUT_PACK_PARTS] = {"fe", "gen", "load", "osd", "tr"};

// A pack of 8 x 8 white images with a soft edge: the sprites take their
// colours from the corner colours.
std::vector<uint8_t> Pack(const std::string &stem, int images)
{
    std::vector<BigWriterEntry> entries;
    uint32_t pixels[64];
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) pixels[y * 8 + x] = (x == 0 || y == 0 || x == 7 || y == 7) ? 0xC0FFFFFFu : 0xFFFFFFFFu;
    const std::vector<uint8_t> dds = DdsWriter_Write(21, 8, 8, pixels, 1, 1);
    for (int i = 0; i < images; i++) {
        char name[17];
        std::snprintf(name, sizeof name, "%s%03d.dds", stem.c_str(), i);
        entries.push_back(BigWriterEntry{name, std::string(dds.begin(), dds.end())});
    }
    return BigWriter_Build(entries);
}

int WritePacks(const std::string &folder, const std::string &edition)
{
    int slots = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int part = 0; part < LAYOUT_PACK_PARTS; part++) {
            const std::string prefix = pass == 0 ? "g" : edition;
            const int images = pass == 0 ? kGenericImages[part] : kEditionImages;
            std::vector<uint8_t> pack = Pack(prefix.substr(0, 2) + kPartNames[part], images);
            if (BigFile_MemGetCount(pack.data(), (uint32_t)pack.size()) != (uint32_t)images) {
                std::fprintf(stderr, "hsdgen: pack %s_%s does not read back\n", prefix.c_str(), kPartNames[part]);
                return 1;
            }
            const std::string path = folder + "/" + prefix + "_" + kPartNames[part] + ".b64";
            std::string error;
            if (!BigWriter_WriteFile(path, pack, &error)) {
                std::fprintf(stderr, "hsdgen: cannot write %s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
            slots += images;
        }
    if (slots > LAYOUT_PACK_SLOTS || kGenericImages[0] + kGenericImages[1] <= LAYOUT_FALLBACK_SLOT) {
        std::fprintf(stderr, "hsdgen: the packs' slots do not fit the table\n");
        return 1;
    }
    std::printf("hsdgen: %s: ten UI packs, %d texture slots\n", folder.c_str(), slots);
    return 0;
}

// The keys the DEBUG MENU screen looks up, each of them in its scene.
bool CheckDebugMenuKeys()
{
    std::vector<uint32_t> texts = {10984, 10980, 10979, 10978, 10977, 10007, 10985, 11443, 11444,
                                   11447, 11448, 11449, 11450, 11451, 11452, 11453, 11454, 11455, 11474, 11475};
    bool ok = true;
    for (uint32_t key : texts)
        if (!HsdUi_FindDefinition(kDebugMenuScene, HSD_LIST_TEXTS, key, nullptr)) {
            std::fprintf(stderr, "hsdgen: text %u missing from the DEBUG MENU scene\n", key);
            ok = false;
        }
    for (uint32_t key = 40274; key <= 40278; key++) ok = ok && HsdUi_FindDefinition(kDebugMenuScene, HSD_LIST_MENU_ITEMS, key, nullptr);
    for (uint32_t key = 40529; key <= 40539; key++) ok = ok && HsdUi_FindDefinition(kDebugMenuScene, HSD_LIST_MENU_ITEMS, key, nullptr);
    return ok;
}

// The keys the save and load flow and its two screens use, in scene 3; the
// page stays within the runtime's 15 items.
bool CheckSavePageKeys()
{
    bool ok = true;
    std::vector<uint32_t> texts = {10552, 10551, 10543, 952};
    for (uint32_t key = 10000; key <= 10004; key++) texts.push_back(key);
    for (uint32_t key = 10009; key <= 10018; key++) texts.push_back(key);
    for (uint32_t key : texts)
        if (!HsdUi_FindDefinition(kSaveScene, HSD_LIST_TEXTS, key, nullptr)) {
            std::fprintf(stderr, "hsdgen: text %u missing from the save pages\n", key);
            ok = false;
        }
    std::vector<uint32_t> items = {40110, 40000};
    for (uint32_t i = 0; i < kDecorationSprites; i++) {
        items.push_back(20014 + i);
        items.push_back(22530 + i);
    }
    for (uint32_t key : items)
        if (!HsdUi_FindDefinition(kSaveScene, HSD_LIST_MENU_ITEMS, key, nullptr) ||
            !(key >= 40000 || HsdUi_FindDefinition(kSaveScene, HSD_LIST_ELEMENTS, key, nullptr))) {
            std::fprintf(stderr, "hsdgen: item %u missing from the save pages\n", key);
            ok = false;
        }
    if (items.size() > (size_t)LAYOUT_ITEM_BUILD_LIMIT) {
        std::fprintf(stderr, "hsdgen: the save pages hold more items than a page takes\n");
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: hsdgen <HSDExpNw.bin> [<HSDPal.bin> <pack folder> <edition prefix>]\n");
        return 2;
    }
    const std::vector<uint8_t> file = HsdWriter_Build(Layout());
    const int result = HsdUi_ParseLayout(file.data(), (uint32_t)file.size());
    if (result != HSD_OK || HsdUi_GetSceneCount() != HSD_SCENES) {
        std::fprintf(stderr, "hsdgen: the game's reader refuses the file: %s\n", HsdFile_ResultText(result));
        return 1;
    }
    if (!CheckDebugMenuKeys()) {
        std::fprintf(stderr, "hsdgen: the DEBUG MENU scene lacks keys\n");
        return 1;
    }
    if (!CheckSavePageKeys()) return 1;
    if (!CheckHudKeys()) return 1;
    if (!CheckTeamMgmtKeys()) return 1;
    FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "hsdgen: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("hsdgen: %s: %d groups, %d scenes, %zu bytes\n", argv[1], HsdUi_GetGroupCount(), HsdUi_GetSceneCount(),
                file.size());
    if (argc == 2) return 0;

    const std::vector<uint8_t> palette = Palette();
    for (int set = 0; set < LAYOUT_COLOUR_SETS; set++)
        if (Layout_ReadColourSet(palette.data(), (uint32_t)palette.size(), set) != 0) {
            std::fprintf(stderr, "hsdgen: colour set %d does not read back\n", set);
            return 1;
        }
    if (!WriteFile(argv[2], palette)) {
        std::fprintf(stderr, "hsdgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("hsdgen: %s: %d colour sets\n", argv[2], LAYOUT_COLOUR_SETS);
    return WritePacks(argv[3], argv[4]);
}
