// Crowd mood: which of the two stands cheers, from the frame's top match
// event, the crowd atmosphere's excitement and swell and the presentation.
#pragma once

// Match start: no replay last frame, no scoring side (2).
void CrowdMood_Start();
// End and teardown: nothing that is read changes.
void CrowdMood_Stop();
// Per frame while simulating.
void CrowdMood_Update();
// 0 or 1 after a goal by that team; 2 for none.
int CrowdMood_GetScoringSide();
