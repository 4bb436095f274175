/*
 * Supplies an empty init entry, so calling it changes no state.
 */
#include "game/actions/PlayerMarker.h"

void PlayerMarker_Init() {}
