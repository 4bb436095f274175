/*
 * Fills team-choice buttons and squad rows, and runs the screen that announces the next fixture
 * while the match loads. The list helpers share one addressing scheme: team type, region,
 * competition and index lead to a club id, from a fixed table for national teams or from the world
 * database for clubs. The screen keeps its state in one static record. Entering it finds the
 * user's fixture, writes the titles, shows a hint and launches the match; each tick then checks
 * the render state and leaves for "Dummy" once it is ready.
 */
#include "game/screens/PreMatchV.h"

#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/common/RenderState.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/DataEdit.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/ui/frontend/Panel.h"
#include "game/screens/Dummy.h"
#include "game/screens/MatchScore.h"
#include "game/screens/PauseMen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SettingButton.h"

#include <cstdio>

namespace {
// A row's place here is its region number, and PreMatchV_FillRegionItems adds the items in the
// same order, so reordering rows changes what a stored region means. Each team list must end with
// -1, because RegionLength counts up to it.
const NationalRegion kRegions[NATIONAL_REGIONS] = {
    {"AUSTRALIASIA", {9056, -1}},
    {"AFRICA", {9028, 9029, 9030, 9031, 9032, 9033, 9034, 9035, 9036, 9037, 9038, 9039, 9040, 9041, 9042, 9043, -1}},
    {"C_AMERICA", {9021, 9047, 9048, 9049, 9023, 9052, 9055, 9054, -1}},
    {"ASIA", {9058, 9062, 9045, 9059, 9069, -1}},
    {"EUROPE", {9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014, 9015, -1}},
    {"M_EAST", {9057, 9060, 9061, 9063, 9065, 9066, 9067, 9068, 9070, 9071, -1}},
    {"N_AMERICA", {9044, -1}},
    {"S_AMERICA", {9016, 9017, 9018, 9019, 9020, 9022, 9024, 9025, 9026, 9027, -1}},
};

// Offset of the club name inside a name-record club entry (after its id).
constexpr int kEntryName = 4;

// Gives null for a missing panel, a missing gadget or one of another kind, so callers need just
// one test.
SettingButton *Setting(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<SettingButton *>(panel->FindGadget(name)) : nullptr;
}

// ASIA (region 3) gives 5. A region outside the table gives 0, which callers treat as an empty
// list.
int RegionLength(int region)
{
    const NationalRegion *row = PreMatchV_GetNationalRegion(region);
    if (!row) return 0;
    int n = 0;
    while (n < NATIONAL_REGION_TEAMS && row->teams[n] != -1) n++;
    return n;
}

// A null panel skips the loop and gives -1, so the callers' test for a negative start covers a
// missing panel as well as a foreign gadget.
int GadgetIndex(Panel *panel, Gadget *gadget)
{
    for (int i = 0; panel && i < panel->gadgetCount; i++)
        if (panel->gadgets[i] == gadget) return i;
    return -1;
}
} // namespace

const NationalRegion *PreMatchV_GetNationalRegion(int region)
{
    return region >= 0 && region < NATIONAL_REGIONS ? &kRegions[region] : nullptr;
}

void PreMatchV_SetTeamChoice(Panel *panel, const TeamChoice *choice)
{
    if (!panel || !choice) return;
    if (SettingButton *g = Setting(panel, "TeamType")) g->SetSelectedItem(choice->teamType);
    if (SettingButton *g = Setting(panel, "Region")) g->SetSelectedItem(choice->region);
    if (SettingButton *g = Setting(panel, "Competition")) g->SetSelectedItem(choice->competition);
    if (SettingButton *g = Setting(panel, "Team")) g->SetSelectedItem(choice->team);
}

// Fills every field: a missing button, or a null panel, reads as 0 and leaves no old value in the
// caller's struct.
void PreMatchV_GetTeamChoice(Panel *panel, TeamChoice *out)
{
    if (!out) return;
    SettingButton *type = Setting(panel, "TeamType"), *region = Setting(panel, "Region");
    SettingButton *comp = Setting(panel, "Competition"), *team = Setting(panel, "Team");
    out->teamType = type ? type->GetSelectedItem() : 0;
    out->region = region ? region->GetSelectedItem() : 0;
    out->competition = comp ? comp->GetSelectedItem() : 0;
    out->team = team ? team->GetSelectedItem() : 0;
}

// The lists follow the choice passed in, not what the buttons show at the moment. The
// "Competition" button is not refilled here; PreMatchV_FillLeagueItems does that.
void PreMatchV_FillTeamChoiceItems(Panel *panel, const TeamChoice *choice)
{
    if (!panel || !choice) return;
    if (SettingButton *g = Setting(panel, "TeamType")) PreMatchV_FillTypeItems(g);
    if (SettingButton *g = Setting(panel, "Region")) PreMatchV_FillRegionItems(choice, g);
    if (SettingButton *g = Setting(panel, "Team")) PreMatchV_FillTeamItems(g, choice);
}

// Item order matters: PreMatchV_GetTeamChoice reads the selected item back as teamType, which is
// then compared with TEAMCHOICE_NATIONAL.
void PreMatchV_FillTypeItems(SettingButton *gadget)
{
    if (!gadget) return;
    // Items are appended, so the count goes back to 0 first; otherwise each refill would add the
    // entries once more.
    gadget->itemCount = 0;
    gadget->AddItemByKey("CLUB");
    gadget->AddItemByKey("INTERNATIONAL");
}

// The same button serves both team types: its label and items switch between regions and
// countries, so it must be refilled when the type changes.
void PreMatchV_FillRegionItems(const TeamChoice *choice, SettingButton *gadget)
{
    if (!gadget || !choice) return;
    gadget->itemCount = 0;
    if (choice->teamType == TEAMCHOICE_NATIONAL) {
        gadget->SetTextByKey("REGION");
        for (const NationalRegion &row : kRegions) gadget->AddItemByKey(row.name);
        return;
    }
    gadget->SetTextByKey("COUNTRY");
    for (int c = 0; c < TEAMCHOICE_COUNTRIES; c++) gadget->AddItemByKey(WorldDb_GetCountryName(c));
}

// National teams have no leagues and get a single item, as PreMatchV_GetListClub ignores the
// competition for them. For clubs the two items stand for groups 0 and 1, the ones
// PreMatchV_CountTeams adds up.
void PreMatchV_FillLeagueItems(SettingButton *gadget, int teamType)
{
    if (!gadget) return;
    gadget->itemCount = 0;
    if (teamType == TEAMCHOICE_NATIONAL) {
        gadget->AddItemByKey("ALL");
        return;
    }
    gadget->AddItemByKey("LEAGUE1");
    gadget->AddItemByKey("LEAGUE2");
}

// A name in the edited data wins over the database. The result then points into the record itself,
// so it follows later edits and must not outlive the record.
const char *PreMatchV_GetTeamName(int32_t teamId)
{
    if (uint8_t *entry = DataEdit_FindClubEntry(DataEdit_GetRecord(), teamId)) {
        // The entry's 32-byte name is zero-terminated by the record's check.
        return reinterpret_cast<const char *>(entry + kEntryName);
    }
    return WorldDb_GetClubName(teamId);
}

// Item i is the club that PreMatchV_GetListClub gives for index i, which is how a selected team is
// turned back into an id. Both must keep the same order and count.
void PreMatchV_FillTeamItems(SettingButton *gadget, const TeamChoice *choice)
{
    if (!gadget || !choice) return;
    gadget->itemCount = 0;
    const int national = choice->teamType == TEAMCHOICE_NATIONAL;
    const int count = national ? RegionLength(choice->region)
                               : WorldDb_GetGroupClubCount(choice->region, choice->competition);
    for (int i = 0; i < count; i++) {
        const int32_t id = PreMatchV_GetListClub(national, choice->region, choice->competition, i);
        gadget->AddItem(PreMatchV_GetTeamName(id));
    }
}

int32_t PreMatchV_GetListClub(int national, int region, int competition, int index)
{
    if (national) {
        // A region outside the table has length 0, so every index is turned away before kRegions
        // is read.
        if (index < 0 || index >= RegionLength(region)) return -1;
        return kRegions[region].teams[index];
    }
    if (index < 0 || index >= WorldDb_GetGroupClubCount(region, competition)) return -1;
    return WorldDb_GetGroupClub(region, competition, index);
}

// Counts the whole region: for clubs both league groups together, for national teams the length of
// the table row.
int32_t PreMatchV_CountTeams(int national, int region)
{
    if (national) return RegionLength(region);
    return WorldDb_GetGroupClubCount(region, 0) + WorldDb_GetGroupClubCount(region, 1);
}

// Has to run before PreMatchV_FillSquadRows, which skips boxes that do not own their text.
void PreMatchV_PrepareRowBuffers(Panel *panel, Gadget *first)
{
    const int start = GadgetIndex(panel, first);
    if (start < 0) return;
    panel->SetCursorIndex(first);
    // The second bound stops the walk at the panel's end when fewer gadgets follow the first one.
    for (int i = start; i < start + TEAMCHOICE_ROW_GADGETS && i < panel->gadgetCount; i++)
        if (TextBox *box = dynamic_cast<TextBox *>(panel->gadgets[i])) box->AllocateText(TEAMCHOICE_ROW_CHARS);
}

void PreMatchV_FillSquadRows(Panel *panel, Gadget *first, int national, int region, int competition, int index)
{
    const int start = GadgetIndex(panel, first);
    if (start < 0) return;
    int32_t squad[WORLDDB_SQUAD_SIZE];
    // Without a squad the rows keep their present text.
    if (!WorldDb_GetClubPlayerIds(PreMatchV_GetListClub(national, region, competition, index), squad)) return;
    panel->SetCursorIndex(first);
    // k walks the gadgets and the squad together, so TEAMCHOICE_ROW_GADGETS must not exceed
    // WORLDDB_SQUAD_SIZE.
    for (int k = 0; k < TEAMCHOICE_ROW_GADGETS && start + k < panel->gadgetCount; k++) {
        TextBox *box = dynamic_cast<TextBox *>(panel->gadgets[start + k]);
        if (!box || !box->OwnsText()) continue;
        const char *first = squad[k] == -1 ? "" : WorldDb_GetPlayerFirstName(squad[k]);
        const char *surname = squad[k] == -1 ? "" : WorldDb_GetPlayerSurname(squad[k]);
        char text[64];
        // First name "Marco" and surname "Rossi" give "M.Rossi". An empty place (-1) is written
        // too, as a blank and a dot, so no name of the club shown before stays behind.
        std::snprintf(text, sizeof text, "%c.%s", first && first[0] ? first[0] : ' ', surname ? surname : "");
        box->SetText(text);
    }
}

// ---- the pre-match screen

namespace {
// One static instance serves the screen and the accessors below. launched is 1 only after
// FrontEnd_LaunchMatch has returned 0, and it decides whether the back key still works.
struct PreMatch {
    PreMatchVRecord record;
    PreMatchVTicker ticker;
    int launched;
    char teams[2][PREMATCHV_TITLE_CHARS];
};
PreMatch s_pre;

Gadget *PreMatchGadget(Screen *screen, const char *panel, const char *name)
{
    return screen ? screen->FindPanelGadget(panel, name) : nullptr;
}

// A formatted text goes into a buffer of the box's own.
void SetOwnedText(Gadget *g, const char *text)
{
    TextBox *t = dynamic_cast<TextBox *>(g);
    if (!t) return;
    // Allocated on the first use only; later entries write into the same buffer.
    if (!t->OwnsText()) t->AllocateText(PREMATCHV_TITLE_CHARS * 2);
    t->SetText(text);
}

bool CompetitionExists() { return GameData::GetCompetition() && Competition_IsAvailable(); }
// -1 stands for no club when there is no competition.
int32_t UserClub() { return GameData::GetCompetition() ? GameData::GetCompetition()->rules.nextHumanClub : -1; }

void OnPreEnterItem(PanelItem *item) { PreMatchV_OnEnter(static_cast<Screen *>(item)); }
void OnPreExitItem(PanelItem *item) { PreMatchV_OnExit(static_cast<Screen *>(item)); }
void OnPreTick(PanelItem *item, int, float) { PreMatchV_OnFrame(static_cast<Screen *>(item)); }
} // namespace

void PreMatchV_Bind(Screen *screen)
{
    if (!screen) return;
    s_pre.record.screen = screen;
    screen->enterHandler = OnPreEnterItem;
    screen->exitDoneHandler = OnPreExitItem;
    screen->inputFilter = PreMatchV_InputFilter;
    screen->popupClosedHandler = PreMatchV_OnPopupResult;
    screen->tickHandler = OnPreTick;
    PreMatchV_InitTicker(screen);
}

// Order matters here: the ticker must be set up before a hint is drawn, and the fixture found and
// extra time set before the match is launched.
void PreMatchV_OnEnter(Screen *screen)
{
    PreMatchVRecord &r = s_pre.record;
    r.screen = screen;
    s_pre.launched = 0;
    PreMatchV_InitTicker(screen);
    r.displayType = Competition_GetDisplayType();
    FrontEnd_SetMenuSection(r.displayType);
    r.origin = Competition_GetOrigin();
    MatchScore_SetCompetition(r.origin);

    // Cleared first, so that without a competition no fixture of an earlier entry remains; the
    // titles and the launch both depend on it.
    r.fixture = nullptr;
    const char *roundName = "";
    if (CompetitionExists()) {
        uint8_t *round = Competition_FindClubNextRound(UserClub());
        r.fixture = Competition_FindClubNextFixture(UserClub());
        roundName = Competition_GetRoundName(round);
        if (Gadget *g = PreMatchGadget(screen, "Header", "HyphenText")) g->SetHidden(true);
        if (Gadget *g = PreMatchGadget(screen, "Header", "SubtitleText")) g->SetHidden(true);
    }
    if (r.fixture) {
        if (TextBox *title = dynamic_cast<TextBox *>(PreMatchGadget(screen, "PMTeams", "Title"))) {
            if (r.displayType == PREMATCHV_DISPLAY_FRIENDLY) {
                title->SetTextByKey("FRIENDLY_CAPS");
            } else {
                // A competition "Cup" in its round "Final" reads "CUP - FINAL" after the next
                // step; a missing round name leaves the part after the dash empty.
                std::snprintf(r.title, sizeof r.title, "%s - %s", Competition_GetName(), roundName ? roundName : "");
                Util_ToUpperLatin1(r.title);
                SetOwnedText(title, r.title);
            }
        }
        const int32_t clubs[2] = {Competition_GetFixtureHome(r.fixture), Competition_GetFixtureAway(r.fixture)};
        const char *names[2] = {"Team1", "Team2"};
        for (int i = 0; i < 2; i++) {
            const char *name = WorldDb_GetClubName(clubs[i]);
            // Upper-casing changes the text in place, so it works on a copy and the database's
            // name stays as it is.
            std::snprintf(s_pre.teams[i], sizeof s_pre.teams[i], "%s", name ? name : "");
            Util_ToUpperLatin1(s_pre.teams[i]);
            SetOwnedText(PreMatchGadget(screen, "PMTeams", names[i]), s_pre.teams[i]);
        }
        if (TextBox *versus = dynamic_cast<TextBox *>(PreMatchGadget(screen, "PMTeams", "Versus")))
            versus->SetTextByKey("VERSUS");
    }
    if (Gadget *box = PreMatchGadget(screen, "Header", "TitleBox")) {
        box->SetColourRaw(r.origin == PREMATCHV_ORIGIN_CAREER ? FrontEnd_GetSectionColour(PREMATCHV_SECTION_CAREER, 0)
                                                              : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    PreMatchV_ShowRandomHint(1);
    if (r.fixture) {
        const int section = FrontEnd_GetMenuSection();
        // Friendlies, and a menu without a section, leave the extra-time setting untouched.
        // Otherwise it is 1 for a knock-out-only competition or when the user's next round has a
        // stage byte other than 0, and 0 in the remaining cases.
        if (section != PREMATCHV_SECTION_FRIENDLY && section != FRONTEND_NO_SECTION) {
            uint8_t *next = Competition_FindNextUserRound();
            FrontEnd_SetExtraTime(Competition_IsKnockoutOnly() || (next && next[ROUND_BYTE_STAGE] != 0) ? 1 : 0);
        }
        s_pre.launched = FrontEnd_LaunchMatch() == 0 ? 1 : 0;
    }
    // Origin and display type are handed on even when no fixture was found.
    MatchScoreRecord *score = MatchScore_GetRecord();
    score->origin = r.origin;
    score->displayType = r.displayType;
    PauseMen_SetReturnToCareer(r.origin);
}

void PreMatchV_OnExit(Screen *) { PreMatchV_ClearHint(1); }

// Once the match is launched, both select and back are swallowed, so the player cannot leave while
// it loads. Other codes pass on to the default navigation.
int PreMatchV_InputFilter(Screen *, int, int code)
{
    if (code == SCREENINPUT_BACK && !s_pre.launched) {
        // Nothing was launched: the way back stays open.
        ScreenStack_Pop(1);
        return 0;
    }
    return code == SCREENINPUT_SELECT || code == SCREENINPUT_BACK ? 0 : 1;
}

void PreMatchV_OnPopupResult(Screen *, int id, int answer)
{
    if (id == PREMATCHV_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void PreMatchV_OnFrame(Screen *) { PreMatchV_CheckReady(1); }

// Returns 0 while the render state is anything but the ready one, and 1 on the frame that leaves
// the screen. withTicker also blanks the hint.
int PreMatchV_CheckReady(int withTicker)
{
    // Starts at -1 so that the comparison has a defined value to work with.
    int state = -1;
    RenderState_Get(&state);
    if (state != PREMATCHV_READY_STATE) return 0;
    Dummy_SetState(0);
    if (withTicker) PreMatchV_ClearHint(1);
    ScreenStack_GoBack("Dummy");
    return 1;
}

int PreMatchV_IsLaunched() { return s_pre.launched; }

// This is the live record, not a copy: writing through it changes the screen's state.
PreMatchVRecord *PreMatchV_GetMatchRecord() { return &s_pre.record; }

void PreMatchV_SetMatchRecord(const PreMatchVRecord *record)
{
    // Copies every field, the screen pointer included, and PreMatchV_SetBackground then works on
    // that screen.
    if (record) s_pre.record = *record;
}

// Holds only until the next entry, which reads the origin from the competition again.
void PreMatchV_SetOrigin(int32_t origin) { s_pre.record.origin = origin; }

// Also refreshes the recorded fixture, so it can run before the screen is entered. Without a
// competition the fixture stays as it was and the ordinary background is used.
void PreMatchV_SetBackground()
{
    Background_SetArchive(FrontEnd_GetSectionArchive());
    uint8_t *round = nullptr;
    if (CompetitionExists()) {
        s_pre.record.fixture = Competition_FindClubNextFixture(UserClub());
        round = Competition_FindClubNextRound(UserClub());
    }
    // The special background needs both a final and a cup; the null test comes first because the
    // stage is read from the round's bytes.
    const bool final = round && round[ROUND_BYTE_STAGE] == STAGE_FINAL && Competition_GetKind() == COMPETITION_CUP;
    if (s_pre.record.screen) s_pre.record.screen->SetBackgroundName(final ? "ctf_pre_mat" : "pre_match");
}

// The name has to be chosen before the screen is shown. Nothing is shown when there is no current
// screen or its background name is null or empty.
void PreMatchV_LoadBackground()
{
    PreMatchV_SetBackground();
    Screen *current = ScreenStack_GetCurrentScreen();
    if (current && current->backgroundName && current->backgroundName[0]) Background_Show(current);
}

// Runs at binding and again on each entry. The reset comes first, as it would wipe the text box
// and count set after it. A missing box stays null, which the hint functions test for.
void PreMatchV_InitTicker(Screen *screen)
{
    PreMatchV_ResetTicker(&s_pre.ticker);
    s_pre.ticker.text = dynamic_cast<TextBox *>(PreMatchGadget(screen, "HintsNTips", "Text"));
    if (s_pre.ticker.text) s_pre.ticker.text->SetText("");
    s_pre.ticker.count = PreMatchV_CountHints();
}

void PreMatchV_ResetTicker(PreMatchVTicker *ticker)
{
    if (ticker) *ticker = PreMatchVTicker{nullptr, 0, 0};
}

const PreMatchVTicker *PreMatchV_GetTicker() { return &s_pre.ticker; }

void PreMatchV_ShowRandomHint(int setFlag)
{
    PreMatchVTicker &t = s_pre.ticker;
    // The count test also guards the remainder against a division by zero. With a count of 10, a
    // draw of 37 picks hint 7.
    if (t.text && t.count > 0) t.text->SetTextByKey(PreMatchV_GetHintKey(CRand_Next() % t.count));
    // Set on request even when there is no text box to write to.
    if (setFlag) t.showing = 1;
}

// With clearFlag 0 only the text goes and the showing flag keeps its value.
void PreMatchV_ClearHint(int clearFlag)
{
    if (s_pre.ticker.text) s_pre.ticker.text->SetText("");
    if (clearFlag) s_pre.ticker.showing = 0;
}

int PreMatchV_CountHints() { return PREMATCHV_HINTS; }

// Returns a static buffer that the next call overwrites, so use the key at once. Numbers from
// PREMATCHV_MISSING_HINT on are moved up by one to step over a gap in the texts: if the gap were
// at 5, n = 4 would give "HINTS_AND_TIPS4" and n = 5 "HINTS_AND_TIPS6". Outside the range the
// result is null.
const char *PreMatchV_GetHintKey(int n)
{
    static char key[24];
    if (n < 0 || n >= PREMATCHV_HINTS) return nullptr;
    std::snprintf(key, sizeof key, "HINTS_AND_TIPS%d", n < PREMATCHV_MISSING_HINT ? n : n + 1);
    return key;
}
