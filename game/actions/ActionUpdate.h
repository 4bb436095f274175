// ActionUpdate: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ActionUpdate_Init();
void ActionUpdate_Reset();
void ActionUpdate_UpdateTeamActions();
void ActionUpdate_UpdateAll();
void ActionUpdate_UpdateTeams();
