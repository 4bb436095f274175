/*
 * The update has an empty body, so calling it changes nothing.
 */
#include "game/control/ActionExec.h"

void ActionExec_Update(Footballer *) {}
