#include "game/devtools/CustomBoot.h"

#include <cstdint>

#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/common/Ini.h"
#include "game/ui/menu/Menu.h"
#include "game/common/RenderState.h"

namespace {

const char *const kSection = "CustomBoot";

struct CustomBootState {
    int32_t enabled;
    int32_t settingsRead;
    int32_t spare;
    int32_t forceNumPlayersPerTeam;
    int32_t playersTeamA;
    int32_t playersTeamB;
    int32_t roundKind;
};
CustomBootState s;

int ReadKey(const char *key)
{
    int32_t value = 0;
    Ini_GetIntDefault(&value, key, kSection, 0);
    return value;
}

} // namespace

void CustomBoot_ReadEnabled()
{
    s.enabled = ReadKey("CustomBootEnabled") != 0 ? 1 : 0;
    s.settingsRead = 1;
}

int CustomBoot_IsEnabled() { return s.enabled; }
int CustomBoot_IsSettingsRead() { return s.settingsRead; }

void CustomBoot_ReadKeys(CustomBootKeys *out)
{
    if (!out) return;
    out->numPlayers = ReadKey("NumPlayers");
    out->practice = ReadKey("Practice");
    out->matchTool = ReadKey("MatchTool");
    out->cplTool = ReadKey("CPLTool");
    out->mechanicsEditor = ReadKey("MechanicsEditor");
    out->trainingGames = ReadKey("TrainingGames");
    out->headViewer = ReadKey("HeadViewer");
    out->ballTool = ReadKey("BallTool");
    out->usePrototypeTeams = ReadKey("UseTurfoPrototypeTeams");
    out->teamA = ReadKey("TeamA");
    out->teamB = ReadKey("TeamB");
    out->forceNumPlayersPerTeam = ReadKey("ForceNumPlayersPerTeam");
    out->playersTeamA = ReadKey("PlayersTeamA");
    out->playersTeamB = ReadKey("PlayersTeamB");
    // The forced player count only exists in practice.
    if (out->forceNumPlayersPerTeam) out->practice = 1;
}

int CustomBoot_RoundKindFor(const CustomBootKeys *keys)
{
    if (!keys) return 0;
    if (keys->practice || keys->forceNumPlayersPerTeam) return 11;
    if (keys->matchTool) return 0;
    if (keys->cplTool) return 8;
    if (keys->mechanicsEditor) return 12;
    if (keys->trainingGames) return 14;
    if (keys->headViewer) return 13;
    if (keys->ballTool) return 7;
    return 0;
}

int CustomBoot_PrototypeClub(int number)
{
    int64_t club = -2 - (int64_t)number;
    if (club > -2) club = -2;
    if (club < -6) club = -6;
    return (int)club;
}

void CustomBoot_Start()
{
    // The custom boot's developer keys.
    CustomBootKeys keys;
    CustomBoot_ReadKeys(&keys);
    s.spare = 0;
    s.forceNumPlayersPerTeam = keys.forceNumPlayersPerTeam;
    s.playersTeamA = keys.playersTeamA;
    s.playersTeamB = keys.playersTeamB;

    // The default venue; the human sides.
    MatchInfo_SetVenue(0, 0, 0);
    MatchInfo_SetHumanTeams(keys.numPlayers);

    // The kind of start, kept as the round kind.
    const int roundKind = CustomBoot_RoundKindFor(&keys);
    s.roundKind = roundKind;

    // Prototype teams when the keys ask for them.
    int32_t clubs[2] = {-1, -1};
    if (keys.usePrototypeTeams) {
        clubs[0] = CustomBoot_PrototypeClub(keys.teamA);
        clubs[1] = CustomBoot_PrototypeClub(keys.teamB);
        MatchInfo_SetHomeKit(0);
        MatchInfo_SetAwayKit(1);
    }

    // Without named teams, two clubs of the edition; then the first match's
    // round kind, ports and menu set-up.
    RenderState_Set(STATERENDER_LOAD_AT_START, nullptr);
    if (clubs[0] == -1) {
        clubs[0] = WorldDb_GetEditionClub();
        clubs[1] = WorldDb_GetEditionClubAt(13);
    }
    CustomBoot_SetUpFriendly(clubs, roundKind, keys.numPlayers);
    Menu_OnMatchSetupChanged();
}

void CustomBoot_SetUpFriendly(const int32_t clubs[2], int roundKind, int numPlayers)
{
    // The friendly is a single-match competition of its own, both clubs
    // played by users; the match length chosen before stays.
    const int matchLength = Competition_GetMatchLength();
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_SINGLE_MATCH;
    rules.teamCount = 2;
    rules.legs = 1;
    rules.groupCount = 1;
    rules.teams[0] = CompetitionRulesTeam{clubs[0], 1};
    rules.teams[1] = CompetitionRulesTeam{clubs[1], 1};
    Competition_Start(GameData::GetCompetition(), &rules);
    Competition_DestroyRules(&rules);
    Competition_SetMatchLength(matchLength);
    uint8_t *round = Competition_GetRound(0);
    MatchInfo_SetFixture(Competition_GetRoundIndex(round), Competition_GetRoundFixture(round, 0));
    // Both sheets built for the two clubs; the match records follow them.
    // The match information names the clubs as a front-end match does, so
    // the kits, the officials' dress and the stadium find their records.
    for (int side = 0; side < 2; side++)
        if (clubs[side] != -1) TeamSheet_SetupForClub(side, clubs[side]);
    MatchInfo_SetHomeClub(clubs[0]);
    MatchInfo_SetAwayClub(clubs[1]);
    TeamSheet_FillMatchPlayers();
    // The first round of the tournament carries the kind of start.
    MatchInfo_SetRoundKind(roundKind);
    MatchInfo_ResetPorts();
    if (numPlayers == 1 || numPlayers == 2) MatchInfo_SetPort(0, 0, 0, 0);
    if (numPlayers == 2) MatchInfo_SetPort(1, 1, 0, 1);
}

int CustomBoot_GetRoundKind() { return s.roundKind; }
int CustomBoot_GetForceNumPlayersPerTeam() { return s.forceNumPlayersPerTeam; }
int CustomBoot_GetPlayersTeamA() { return s.playersTeamA; }
int CustomBoot_GetPlayersTeamB() { return s.playersTeamB; }
