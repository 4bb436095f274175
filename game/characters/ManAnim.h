// Stands in for the footballer characters' animation players until they are
// built: no character plays an animation, and the per-man steps do nothing.
#pragma once

struct Man;

// The id of the character's current animation, -1 when none.
int ManAnim_GetAnimId(const Man *man);
// Milliseconds since the current animation started, 0 when none.
float ManAnim_GetElapsed(const Man *man);
// The time position in the current animation in milliseconds.
float ManAnim_GetFrame(const Man *man);

// Plays an animation with the default play record.
void ManAnim_PlayDefault(Man *man, int mode, int animId);
// The per-man steps the match tick calls for each active man: frame start,
// control gained, touched, the restart step (mode 1 for an outfield man,
// 0 for a keeper at his restart), the animation step and the held step.
void ManAnim_FrameStart(Man *man);
void ManAnim_ControlGained(Man *man);
void ManAnim_Touched(Man *man);
void ManAnim_RestartStep(Man *man, int mode);
void ManAnim_Step(Man *man);
void ManAnim_HeldStep(Man *man);
