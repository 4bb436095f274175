// The career player: the user's created player (database id -1000) when he
// plays in the match: where he is, how long he has played, and whether the
// camera's focal point and the highlight follow him.
#pragma once
#include <cstdint>

struct Footballer;

// The AI difficulty level given to teams that humans control.
constexpr int CAREERPLAYER_HUMAN_TEAM_LEVEL = 4;

// Init list: finds the career man; focus on when found and allowed (exactly
// one controller port in use); counters 0.
void CareerPlayer_Start();
// Rules part of every tick: finds him again, counts his ticks on the pitch,
// switches the focus off when he leaves and on when he comes (back) on, and
// off for good in the shoot-out.
void CareerPlayer_Update();
// Reset list: keeps the state.
void CareerPlayer_Reset();
Footballer *CareerPlayer_GetMan();
int CareerPlayer_IsOnPitch();
int CareerPlayer_WasOnPitch();
int CareerPlayer_GetTeam();
int CareerPlayer_GetSlot();
// Squad position 0 to 15; -1 when he is not in the match.
int CareerPlayer_GetSquadIndex();
// 1 when the career man stands in (team, slot).
int CareerPlayer_Is(int team, int slot);
int CareerPlayer_GetFocusMode();
int CareerPlayer_IsFocusAllowed();
// Sets the mode when focus is allowed; returns the previous mode.
int CareerPlayer_SetFocusMode(int mode);
// 0 <-> 1 when focus is allowed.
void CareerPlayer_ToggleFocus();
// His share of the ticks times the shown whole minutes.
int CareerPlayer_GetMinutesPlayed();
// When he played: his statistics go to his career record.
void CareerPlayer_StoreStats();
int CareerPlayer_GetHumanTeamLevel();
// The audio director's hook: nothing.
void CareerPlayer_OnEvent(int event);
