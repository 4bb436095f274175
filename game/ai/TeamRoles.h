// TeamRoles: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TeamRoles_Update();
void TeamRoles_OnControlGained();
