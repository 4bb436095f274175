// CutsceneDirector: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void CutsceneDirector_Start();
void CutsceneDirector_End();
void CutsceneDirector_Enable();
