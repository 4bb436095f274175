// Selection of the men that the controllers drive. (So far the least form:
// nobody is selected.)
#pragma once

struct Footballer;

// Flag bit 1 of the selection record holding the man; 0 when none.
int Selection_GetFlag1(int ignored, const Footballer *f);

// Keeps the man out of automatic selection for the reason's (0 to 8) time.
void Selection_DisallowMan(const Footballer *f, int reason);
// Clears the selection timers waiting for the event (0 to 8; others read as 4).
void Selection_NoteEvent(int event);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Selection_UpdateArrows();
void Selection_RenderMarkers();
