// The tackle animation editor. A stand-in until user control is built: the
// editor never opens and its reset does nothing.
#pragma once

void TackleEditor_Reset();
// 1 while the editor is open.
int TackleEditor_IsOpen();
