#include "game/control/TackleEditor.h"

void TackleEditor_Reset() {}
int TackleEditor_IsOpen() { return 0; }
