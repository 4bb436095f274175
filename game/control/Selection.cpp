#include "game/control/Selection.h"
#include "game/shell/ServiceLog.h"

int Selection_GetFlag1(int, const Footballer *) { return 0; }

void Selection_DisallowMan(const Footballer *, int reason) { ServiceLog_Record("Selection_DisallowMan", reason); }
void Selection_NoteEvent(int event) { ServiceLog_Record("Selection_NoteEvent", event); }

void Selection_UpdateArrows() { ServiceLog_Record("Selection_UpdateArrows", 0); }
void Selection_RenderMarkers() { ServiceLog_Record("Selection_RenderMarkers", 0); }
