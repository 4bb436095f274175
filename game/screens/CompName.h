// The data editor's competition-name list (panel template "CompName"): 24
// editable name boxes in three columns with a star box each, filled with
// the national competitions of a country group or the international ones,
// and the competition's graphic beside them. Two names typed into the list
// grant hidden effects, each once while the program runs. The module also
// names the trophy graphics and prize names the end-of-competition screens
// show.
#pragma once
#include <cstdint>

struct PanelItem;
struct Panel;
struct Screen;

constexpr int COMPNAME_BOXES = 24;
constexpr int COMPNAME_COLUMNS = 3;
constexpr int COMPNAME_NAME_CHARS = 14;
// The panel mode in which entering the panel takes port 0 and the focus.
constexpr int COMPNAME_MODE_TAKE_OVER = 2;
// Competition types of the editor's `TeamType` setting.
constexpr int COMPNAME_TYPE_NATIONAL = 0;
constexpr int COMPNAME_TYPE_INTERNATIONAL = 1;
// The cheat names and their boxes.
constexpr const char *COMPNAME_CHEAT_UNLOCK = "Kelp By A Drum";
constexpr int COMPNAME_CHEAT_UNLOCK_BOX = 4;
constexpr const char *COMPNAME_CHEAT_SCORE_ENTRY = "Pindlecorvat";
constexpr int COMPNAME_CHEAT_SCORE_ENTRY_BOX = 0;
// The national graphic's frame follows the focused box, shifted in group 0.
constexpr int COMPNAME_GROUP0_FRAME_SHIFT = 2;
// Where the `TeamList` unlock sprite sits while the list shows and after.
constexpr float COMPNAME_SPRITE_W = 128.0f, COMPNAME_SPRITE_H = 85.0f;
constexpr float COMPNAME_SPRITE_X = 497.0f, COMPNAME_SPRITE_Y = -20.0f;
constexpr float COMPNAME_LEFT_SPRITE_W = 111.0f, COMPNAME_LEFT_SPRITE_H = 121.0f;
constexpr float COMPNAME_LEFT_SPRITE_X = 475.0f, COMPNAME_LEFT_SPRITE_Y = 0.0f;
constexpr const char *COMPNAME_INTERNATIONAL_SPRITE = "IntCupsMed";

// Panel template handlers.
// Takes the panel's boxes and the screen's gadgets it uses (none for null);
// the editor attaches its panel on entry so nothing of an earlier screen is
// kept.
void CompName_Attach(Panel *panel);
void CompName_OnEnter(PanelItem *panel);
void CompName_OnUpdate(PanelItem *panel, int kind, float value);
void CompName_OnLeave(PanelItem *panel);
// Set by the name-editor menu before the editor opens.
void CompName_SetMode(int mode);
int CompName_GetMode();
// Lists the competitions of the selected type (the editor's `TeamType`) for
// the region: national group `region`'s entries, or the international
// entries whose name is the selected region's; the `Region` items become the
// group or international names. Nothing without a table.
void CompName_FillList(int region, uint8_t *comps);
// The graphic of the selected type and region, loaded when either changed
// (always when forced).
void CompName_RefreshGraphic(int force);
const char *CompName_GetGraphic();
int CompName_GetGraphicFrame();
// Activation of a name box: a finished edit stores the name in the record.
void CompName_OnNameEntered(struct SelectableButton *box);
void CompName_OnNameFocus(Panel *panel, struct Gadget *gadget);
// How many boxes the last fill listed (0 before any).
int CompName_GetListedCount();
// The once-only cheat flags (tests start each case afresh).
int CompName_CheatUsed(int box);
void CompName_ResetCheats();

// Competition graphics and prize names. Prize ids are the competition
// table's keys, with two of their own and one for none.
constexpr int32_t COMPNAME_PRIZE_NONE = 0;
constexpr int32_t COMPNAME_PRIZE_CUP = 10;    // "Turfwise Cup"
constexpr int32_t COMPNAME_PRIZE_LEAGUE = 11; // "Turfwise League"
constexpr int COMPNAME_HEADS = 6;
constexpr int COMPNAME_GROUPS = 9;
constexpr int COMPNAME_GROUP_ENTRIES = 5;
// Fills the trophy sprite names: the international entries, then the
// national groups' entries group by group (an entry may have none).
void CompName_InitGraphicNames();
// The trophy sprite of a prize: the entry's own, "TurfoLea" for the
// league prize, "TurfoSup" for the cup prize, else "DIYCupBig".
const char *CompName_GetGraphicName(int32_t prize);
// Releases the texture of every trophy sprite.
void CompName_ReleaseGraphics();
// The prize's display name: "Turfwise League", "Turfwise Cup", the
// competition table's name of an international or national entry, else
// the current competition's name.
const char *CompName_GetPrizeName(int32_t prize);
