#include "game/actions/ActionUpdate.h"

void ActionUpdate_Init() {}
void ActionUpdate_Reset() {}
void ActionUpdate_UpdateTeamActions() {}
void ActionUpdate_UpdateAll() {}
void ActionUpdate_UpdateTeams() {}

void ActionUpdate_Recover(ActionPlan *, Footballer *, int) {}
