#include "game/keeper/GKSaveDecision.h"

void GKSaveDecision_Init() {}
void GKSaveDecision_Reset() {}

void GKSaveDecision_NoteKick(const Footballer *, int) {}
