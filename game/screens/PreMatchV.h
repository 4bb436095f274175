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

// ---- the pre-match screen: the two clubs of the next fixture, the
// competition and round, a random hint; its entry starts the match load, and
// it goes back to the in-match overlay once the match is ready.
struct Screen;
struct TextBox;

constexpr int PREMATCHV_TITLE_CHARS = 32;
constexpr int PREMATCHV_HINTS = 20;
// The hint keys skip this number.
constexpr int PREMATCHV_MISSING_HINT = 7;
constexpr int PREMATCHV_POPUP_LEAVE = 1;
// The render state in which the match is ready.
constexpr int PREMATCHV_READY_STATE = 5;
// The menu section of no competition.
constexpr int PREMATCHV_SECTION_FRIENDLY = 0;
constexpr int PREMATCHV_SECTION_CAREER = 6;
constexpr int PREMATCHV_ORIGIN_CAREER = 1;
constexpr int PREMATCHV_DISPLAY_FRIENDLY = 0;

struct PreMatchVRecord {
    Screen *screen;
    char title[PREMATCHV_TITLE_CHARS];
    uint8_t *fixture; // into the competition; null when none
    int32_t origin;   // 1 custom-team career
    int32_t displayType;
};

struct PreMatchVTicker {
    TextBox *text;
    int32_t count;
    int32_t showing;
};

// Installs the handlers, keeps the screen and builds the ticker.
void PreMatchV_Bind(Screen *screen);
void PreMatchV_OnEnter(Screen *screen);
void PreMatchV_OnExit(Screen *screen);
// Select (4) and back (5) are consumed (0); other codes pass (1). Without a
// fixture to play, back returns to the screen before.
int PreMatchV_InputFilter(Screen *screen, int port, int code);
void PreMatchV_OnPopupResult(Screen *screen, int id, int answer);
// The ready test: at render state 5 the overlay's state goes to 0, the
// ticker is emptied and the stack goes back to "Dummy" (pushed when absent).
void PreMatchV_OnFrame(Screen *screen);
// 1 when the ready test went back to "Dummy".
int PreMatchV_CheckReady(int withTicker);
// 1 when the last entry started the match load.
int PreMatchV_IsLaunched();

PreMatchVRecord *PreMatchV_GetMatchRecord();
void PreMatchV_SetMatchRecord(const PreMatchVRecord *record);
void PreMatchV_SetOrigin(int32_t origin);

// The background archive of the section; the record's next fixture; the
// background name "ctf_pre_mat" for a cup final, else "pre_match".
void PreMatchV_SetBackground();
// The same, then the current screen's background picture is loaded.
void PreMatchV_LoadBackground();

// Ticker: the `Text` gadget of `HintsNTips`, emptied, and the hint count.
void PreMatchV_InitTicker(Screen *screen);
void PreMatchV_ResetTicker(PreMatchVTicker *ticker);
const PreMatchVTicker *PreMatchV_GetTicker();
// A random hint, with or without setting the showing flag.
void PreMatchV_ShowRandomHint(int setFlag);
// Empties the text, with or without clearing the flag.
void PreMatchV_ClearHint(int clearFlag);
int PreMatchV_CountHints();
// Hint key n (0..19): "HINTS_AND_TIPS0" .. "6", then "8" .. "20"; null outside.
const char *PreMatchV_GetHintKey(int n);
