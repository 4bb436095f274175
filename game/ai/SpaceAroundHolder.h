// SpaceAroundHolder: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SpaceAroundHolder_Init();
void SpaceAroundHolder_Update();
