// Stands in for the cutscene director until it is built: it chooses no
// cutscene.
#pragma once

// Per match: start, end, and the switch that lets it play cutscenes.
void CutsceneDirector_Start();
void CutsceneDirector_End();
void CutsceneDirector_Enable();
