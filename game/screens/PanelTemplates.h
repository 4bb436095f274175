// Stand in for the panel templates that the squad, team-choice, custom-player
// and data-editor screens place in their scripts, until those screens are
// built: the handlers the template dispatcher installs, each keeping the
// panel as its script laid it out.
#pragma once
#include <cstdint>

struct EditTables;
struct PanelItem;

// "TeamVTeam": enter and resume: the two sides' team names and, for a
// human side, "PLAYER" beneath (kept with the custom player editor).
void TeamVTeam_OnEnter(PanelItem *panel);
// "TeamName": enter and per-frame (the chosen team's name).
void TeamName_OnEnter(PanelItem *panel);
void TeamName_OnUpdate(PanelItem *panel, int kind, float value);
// "SquadList": enter and per-frame (one column of sixteen players).
void SquadList_OnEnter(PanelItem *panel);
void SquadList_OnUpdate(PanelItem *panel, int kind, float value);
// "SplitList": enter and per-frame (two columns of eight); the list reads
// the edit tables taken when the template is bound.
void SplitList_OnEnter(PanelItem *panel);
void SplitList_OnUpdate(PanelItem *panel, int kind, float value);
void SplitList_SetEditTables(EditTables *tables);
EditTables *SplitList_GetEditTables();
// "NameEdit": enter and per-frame (a club's players' names).
void NameEdit_OnEnter(PanelItem *panel);
void NameEdit_OnUpdate(PanelItem *panel, int kind, float value);
// "CompName": enter, per-frame and leave (competition names and graphics).
void CompName_OnEnter(PanelItem *panel);
void CompName_OnUpdate(PanelItem *panel, int kind, float value);
void CompName_OnLeave(PanelItem *panel);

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
