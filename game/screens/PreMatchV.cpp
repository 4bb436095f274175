#include "game/screens/PreMatchV.h"

#include "game/data/DataEdit.h"
#include "game/data/WorldDb.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/gadgets/SettingButton.h"

#include <cstdio>

namespace {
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

SettingButton *Setting(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<SettingButton *>(panel->FindGadget(name)) : nullptr;
}

int RegionLength(int region)
{
    const NationalRegion *row = PreMatchV_GetNationalRegion(region);
    if (!row) return 0;
    int n = 0;
    while (n < NATIONAL_REGION_TEAMS && row->teams[n] != -1) n++;
    return n;
}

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

void PreMatchV_FillTeamChoiceItems(Panel *panel, const TeamChoice *choice)
{
    if (!panel || !choice) return;
    if (SettingButton *g = Setting(panel, "TeamType")) PreMatchV_FillTypeItems(g);
    if (SettingButton *g = Setting(panel, "Region")) PreMatchV_FillRegionItems(choice, g);
    if (SettingButton *g = Setting(panel, "Team")) PreMatchV_FillTeamItems(g, choice);
}

void PreMatchV_FillTypeItems(SettingButton *gadget)
{
    if (!gadget) return;
    gadget->itemCount = 0;
    gadget->AddItemByKey("CLUB");
    gadget->AddItemByKey("INTERNATIONAL");
}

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

const char *PreMatchV_GetTeamName(int32_t teamId)
{
    if (uint8_t *entry = DataEdit_FindClubEntry(DataEdit_GetRecord(), teamId)) {
        // The entry's 32-byte name is zero-terminated by the record's check.
        return reinterpret_cast<const char *>(entry + kEntryName);
    }
    return WorldDb_GetClubName(teamId);
}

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
        if (index < 0 || index >= RegionLength(region)) return -1;
        return kRegions[region].teams[index];
    }
    if (index < 0 || index >= WorldDb_GetGroupClubCount(region, competition)) return -1;
    return WorldDb_GetGroupClub(region, competition, index);
}

int32_t PreMatchV_CountTeams(int national, int region)
{
    if (national) return RegionLength(region);
    return WorldDb_GetGroupClubCount(region, 0) + WorldDb_GetGroupClubCount(region, 1);
}

void PreMatchV_PrepareRowBuffers(Panel *panel, Gadget *first)
{
    const int start = GadgetIndex(panel, first);
    if (start < 0) return;
    panel->SetCursorIndex(first);
    for (int i = start; i < start + TEAMCHOICE_ROW_GADGETS && i < panel->gadgetCount; i++)
        if (TextBox *box = dynamic_cast<TextBox *>(panel->gadgets[i])) box->AllocateText(TEAMCHOICE_ROW_CHARS);
}

void PreMatchV_FillSquadRows(Panel *panel, Gadget *first, int national, int region, int competition, int index)
{
    const int start = GadgetIndex(panel, first);
    if (start < 0) return;
    int32_t squad[WORLDDB_SQUAD_SIZE];
    if (!WorldDb_GetClubPlayerIds(PreMatchV_GetListClub(national, region, competition, index), squad)) return;
    panel->SetCursorIndex(first);
    for (int k = 0; k < TEAMCHOICE_ROW_GADGETS && start + k < panel->gadgetCount; k++) {
        TextBox *box = dynamic_cast<TextBox *>(panel->gadgets[start + k]);
        if (!box || !box->OwnsText()) continue;
        const char *first = squad[k] == -1 ? "" : WorldDb_GetPlayerFirstName(squad[k]);
        const char *surname = squad[k] == -1 ? "" : WorldDb_GetPlayerSurname(squad[k]);
        char text[64];
        std::snprintf(text, sizeof text, "%c.%s", first && first[0] ? first[0] : ' ', surname ? surname : "");
        box->SetText(text);
    }
}
