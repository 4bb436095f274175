// The custom boot: developers start the game straight into a match set up
// by section "CustomBoot" of the developer settings.
#pragma once
#include <cstdint>

// What the custom boot read from the developer settings.
struct CustomBootKeys {
    int numPlayers;
    int practice;
    int matchTool;
    int cplTool;
    int mechanicsEditor;
    int trainingGames;
    int headViewer;
    int ballTool;
    int usePrototypeTeams;
    int teamA;
    int teamB;
    int forceNumPlayersPerTeam;
    int playersTeamA;
    int playersTeamB;
};

// Reads "CustomBootEnabled" (0 when absent) and sets the settings-read flag.
void CustomBoot_ReadEnabled();
int CustomBoot_IsEnabled();
int CustomBoot_IsSettingsRead();
// Reads every key and sets up the first match (venue, human sides, round
// kind, teams with their sheets and the match information's home and away
// clubs, ports); the shell then takes the game into the match.
void CustomBoot_Start();
// Reads every key of the section (0 when absent) into `out`.
void CustomBoot_ReadKeys(CustomBootKeys *out);
// The round kind the keys ask for: 11 for practice (or the forced player
// count), else the first set of MatchTool 0, CPLTool 8, MechanicsEditor 12,
// TrainingGames 14, HeadViewer 13, BallTool 7; none gives 0.
int CustomBoot_RoundKindFor(const CustomBootKeys *keys);
// Club id of prototype team `number`: -2 - number kept within -6 .. -2.
int CustomBoot_PrototypeClub(int number);
// Makes the boot's friendly for two clubs: a single-match competition of
// its own (the match length chosen before stays), the fixture, both team
// sheets, the match information's clubs and round kind, and the ports for
// 0, 1 or 2 players.
void CustomBoot_SetUpFriendly(const int32_t clubs[2], int roundKind, int numPlayers);
// The round kind the last CustomBoot_Start gave the match.
int CustomBoot_GetRoundKind();
// Values kept for the match handler.
int CustomBoot_GetForceNumPlayersPerTeam();
int CustomBoot_GetPlayersTeamA();
int CustomBoot_GetPlayersTeamB();
