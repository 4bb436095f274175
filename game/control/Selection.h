// Selection of the men that the controllers drive, and the list of men kept
// out of automatic selection. Stands in for human control until it is
// built: nobody is selected and no timer runs; the list keeps each man's
// latest reason.
#pragma once

struct Footballer;
struct Vector4;

// The target point of the selection holding the man into *out; 0 when he has
// none (nobody is selected yet).
int Selection_GetTargetPoint(const Footballer *f, Vector4 *out);

// Match init: no selection, an empty disallow list.
void Selection_Init();

// Flag bit 1 of the selection record holding the man; 0 when none.
int Selection_GetFlag1(int ignored, const Footballer *f);

// Keeps the man out of automatic selection for the reason's time (reasons
// above 8 count as 4) and returns that time in seconds; a full list (22 men)
// drops him. A time of 0.01 s or less stores nothing.
float Selection_DisallowMan(const Footballer *f, int reason);
// The base time of a reason in seconds ("FAN DISALLOW TIMES").
float Selection_GetDisallowBaseTime(int reason);
// 1 when a human drives the man (his selection record exists).
int Selection_IsControlled(const Footballer *f);
// The reason the man is kept out of selection for; -1 when he is not.
int Selection_GetDisallowReason(const Footballer *f);
// Per frame (with the arrows): every disallowed man's time runs down by
// 0.02 s; a man whose time is out can be selected again.
void Selection_UpdateDisallowed();
// 1 while the man is kept out of selection.
int Selection_IsUnselectable(const Footballer *f);
// The held pass button's pass: the man's selection moves to its second
// candidate; nobody has candidates yet.
void Selection_NextCandidate(const Footballer *f);
// Clears the selection timers waiting for the event (0 to 8; others read as 4).
void Selection_NoteEvent(int event);

// Per tick: the selection arrows and markers; the match render draws them.
void Selection_UpdateArrows();
void Selection_RenderMarkers();
// The frames the disallow list keeps a man out for a time in seconds.
int Selection_GetDisallowFrames(float seconds);
