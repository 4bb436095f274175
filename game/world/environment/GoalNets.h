// Stands in for the goal nets' meshes until they are built: nothing is
// deformed or drawn.
#pragma once

void GoalNets_Init();
void GoalNets_DeInit();
// Every frame while no replay runs.
void GoalNets_Update();
