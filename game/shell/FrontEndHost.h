// The front end's answers to the match (game/match/MatchHost.h): the game
// state, the controller ports, the screen stack and the in-match team
// management, installed by the game state's start-up.
#pragma once

void FrontEndHost_Install();
