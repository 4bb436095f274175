// The team-choice helpers that fill and read the four setting gadgets with
// which a screen lets the user pick a team (type, region or country,
// competition, team), and the fixed table of national teams by region.
// Team names come from the data editor's name record, so edited names show.
#pragma once
#include <cstdint>

struct Panel;
struct Gadget;
struct SettingButton;

// The four current item indices of a team-choice panel, in gadget order
// `TeamType`, `Region`, `Competition`, `Team`.
struct TeamChoice {
    int32_t teamType;    // TeamChoiceType
    int32_t region;      // a club's country group 0..7, a national team's region 0..7
    int32_t competition; // a club's league list 0 or 1; 0 for national teams
    int32_t team;        // index within the selected list
};

enum TeamChoiceType : int32_t {
    TEAMCHOICE_CLUB = 0,
    TEAMCHOICE_NATIONAL = 1,
};

constexpr int NATIONAL_REGIONS = 8;
constexpr int NATIONAL_REGION_TEAMS = 20;
constexpr int NATIONAL_REGION_NAME = 16;
constexpr int TEAMCHOICE_COUNTRIES = 8;
constexpr int TEAMCHOICE_ROW_GADGETS = 16;
constexpr int TEAMCHOICE_ROW_CHARS = 16;

struct NationalRegion {
    char name[NATIONAL_REGION_NAME]; // a string key
    int32_t teams[NATIONAL_REGION_TEAMS]; // ends at the first -1 when shorter
};

// Row `region` (0..7) of the national-team table; null outside.
const NationalRegion *PreMatchV_GetNationalRegion(int region);

// Current item indices from the choice (type, region, competition, team);
// the item lists stay as they are. Nothing for a null panel.
void PreMatchV_SetTeamChoice(Panel *panel, const TeamChoice *choice);
// The four current item indices (a missing gadget reads 0).
void PreMatchV_GetTeamChoice(Panel *panel, TeamChoice *out);
// Refills the type, region and team items for the choice (not the
// competition items); nothing without a panel.
void PreMatchV_FillTeamChoiceItems(Panel *panel, const TeamChoice *choice);
// "CLUB", "INTERNATIONAL".
void PreMatchV_FillTypeItems(SettingButton *gadget);
// Country keys titled "COUNTRY" for clubs, region keys titled "REGION" for
// national teams.
void PreMatchV_FillRegionItems(const TeamChoice *choice, SettingButton *gadget);
// "ALL" for national teams (type 1), else "LEAGUE1" and "LEAGUE2".
void PreMatchV_FillLeagueItems(SettingButton *gadget, int teamType);
// One plain-text item per team of the selected list, in list order.
void PreMatchV_FillTeamItems(SettingButton *gadget, const TeamChoice *choice);
// The team id at `index` of the selected list; -1 outside it.
int32_t PreMatchV_GetListClub(int national, int region, int competition, int index);
// National: the region row's length; club: both league lists of the country.
int32_t PreMatchV_CountTeams(int national, int region);
// The gadget becomes the panel's cursor gadget; it and the 15 gadgets that
// follow it get an owned 16-character text buffer each.
void PreMatchV_PrepareRowBuffers(Panel *panel, Gadget *first);
// Writes the team's 16 players, "%c.%s" of the first name's initial (a blank
// when there is none) and the surname, into the 16 row buffers; nothing for
// an id that names no club.
void PreMatchV_FillSquadRows(Panel *panel, Gadget *first, int national, int region, int competition, int index);
// The team's name as the name record holds it, else the database's.
const char *PreMatchV_GetTeamName(int32_t teamId);
