#include "game/control/Selection.h"

int Selection_GetFlag1(int, const Footballer *) { return 0; }

void Selection_DisallowMan(const Footballer *, int) {}
void Selection_NoteEvent(int) {}

void Selection_UpdateArrows() {}
void Selection_RenderMarkers() {}
