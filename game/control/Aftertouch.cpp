#include "game/control/Aftertouch.h"

int Aftertouch_IsActive() { return 0; }
int Aftertouch_GetKind() { return 0; }

void Aftertouch_ApplyToKick(KickParams *) {}

void Aftertouch_Init() {}
void Aftertouch_Update() {}

void Aftertouch_Arm(int, Footballer *) {}
