#include "game/control/TackleAnim.h"

void TackleAnim_Init() {}
void TackleAnim_RestartHook() {}
void TackleAnim_Reset() {}
void TackleAnim_ClearRegistrations() {}
