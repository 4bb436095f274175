// FreeKickWall: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void FreeKickWall_Init();
void FreeKickWall_Reset();
