// The numbers of the team-management page in the layout file: its scene, the
// panel layers of each side, the menu items, text items and sprites. The
// game state and the default-data generator both read them from here.
#pragma once
#include <cstdint>

constexpr int TMKEYS_SCENE = 7;
constexpr int TMKEYS_SIDES = 2;
// Panel layers 1..22 alternate between the sides (odd layers side 0's, even
// side 1's): the side's frame and list on 1 + side, then one layer per panel
// (3 + 2 x panel + side), then the spare layers up to 22. Layers 27 and 28
// hold the backdrop of the player details of side 0 and side 1.
constexpr int TMKEYS_FRAME_LAYER = 1;
constexpr int TMKEYS_PANEL_LAYER = 3;
constexpr int TMKEYS_LAST_SIDE_LAYER = 22;
constexpr int TMKEYS_DETAILS_LAYER = 27;
constexpr int TMKEYS_PANELS = 6;
constexpr int TmKeys_FrameLayer(int side) { return TMKEYS_FRAME_LAYER + side; }
constexpr int TmKeys_PanelLayer(int panel, int side) { return TMKEYS_PANEL_LAYER + 2 * panel + side; }
constexpr int TmKeys_DetailsLayer(int side) { return TMKEYS_DETAILS_LAYER + side; }

// The side's list: 20 entries, 11 visible rows.
constexpr int TMKEYS_LIST_ENTRIES = 20;
constexpr int TMKEYS_LIST_ROWS = 11;
constexpr int TMKEYS_ROW_PITCH = 14;
constexpr int32_t TmKeys_List(int side) { return 40700 + side; }

// Text items, per side 100 apart: the rows' name, number and second columns
// (one key per visible row), the header, status, prompt and club name, the
// "?" of a set play waiting for its direction, and the player details.
constexpr int TMKEYS_SIDE_STRIDE = 100;
constexpr int TMKEYS_DETAIL_VALUES = 13; // age, height, eleven attributes
constexpr int32_t TmKeys_RowName(int side, int row) { return 11600 + TMKEYS_SIDE_STRIDE * side + row; }
constexpr int32_t TmKeys_RowNumber(int side, int row) { return 11620 + TMKEYS_SIDE_STRIDE * side + row; }
constexpr int32_t TmKeys_RowSecond(int side, int row) { return 11640 + TMKEYS_SIDE_STRIDE * side + row; }
constexpr int32_t TmKeys_Header(int side) { return 11660 + TMKEYS_SIDE_STRIDE * side; }
constexpr int32_t TmKeys_Status(int side) { return 11661 + TMKEYS_SIDE_STRIDE * side; }
constexpr int32_t TmKeys_Prompt(int side) { return 11662 + TMKEYS_SIDE_STRIDE * side; }
constexpr int32_t TmKeys_ClubName(int side) { return 11663 + TMKEYS_SIDE_STRIDE * side; }
constexpr int32_t TmKeys_Waiting(int side) { return 11664 + TMKEYS_SIDE_STRIDE * side; }
constexpr int32_t TmKeys_Detail(int side, int n) { return 11670 + TMKEYS_SIDE_STRIDE * side + n; }
// The line over a side's panels in a custom practice (11511 side 0, 11506
// side 1).
constexpr int32_t TmKeys_PracticeText(int side) { return side == 0 ? 11511 : 11506; }

// Sprites (element keys), per side 100 apart: the two halves of the panel
// background, the list's row highlight and the four set-play slot marks.
constexpr int TMKEYS_SLOT_MARKS = 4;
constexpr uint32_t TmKeys_BackTop(int side) { return 22600u + 100u * (uint32_t)side; }
constexpr uint32_t TmKeys_BackBottom(int side) { return 22601u + 100u * (uint32_t)side; }
constexpr uint32_t TmKeys_RowHighlight(int side) { return 22602u + 100u * (uint32_t)side; }
constexpr uint32_t TmKeys_SlotMark(int side, int slot) { return 22610u + 100u * (uint32_t)side + (uint32_t)slot; }
// The mark beside each visible row (its status or pending substitution) and
// the bar behind the club's name and the header.
constexpr uint32_t TmKeys_RowMark(int side, int row) { return 22640u + 100u * (uint32_t)side + (uint32_t)row; }
constexpr uint32_t TmKeys_HeaderBar(int side) { return 22660u + 100u * (uint32_t)side; }
// A strip under the header on each of the side's six panel layers.
constexpr uint32_t TmKeys_PanelStrip(int panel, int side) { return 22670u + 100u * (uint32_t)side + (uint32_t)panel; }
// The player details' eleven attribute bars, the stamina bar, and the
// backdrop of the details on layer 27 or 28.
constexpr int TMKEYS_DETAIL_BARS = 11;
constexpr uint32_t TmKeys_Bar(int side, int n) { return 22620u + 100u * (uint32_t)side + (uint32_t)n; }
constexpr uint32_t TmKeys_StaminaBar(int side) { return 22631u + 100u * (uint32_t)side; }
constexpr uint32_t TmKeys_DetailsBack(int side) { return 22632u + 100u * (uint32_t)side; }
constexpr int TMKEYS_BAR_WIDTH = 60;
constexpr int TMKEYS_BAR_X = 200; // from the panel's left edge
constexpr int TMKEYS_BAR_Y = 300;
constexpr int TMKEYS_BAR_PITCH = 11;

// Layout of a side's panel column (the generator places the items there;
// the game moves the sprites within it).
constexpr int TmKeys_PanelX(int side) { return side == 0 ? 16 : 328; }
constexpr int TMKEYS_PANEL_Y = 80;
constexpr int TMKEYS_PANEL_WIDTH = 296;
constexpr int TMKEYS_LIST_Y = 120;
