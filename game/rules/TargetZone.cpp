/*
 * Supplies an empty hook; calling it changes no state.
 */
#include "game/rules/TargetZone.h"

void TargetZone_Hook() {}
