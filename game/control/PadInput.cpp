#include "game/control/PadInput.h"

void PadInput_UpdatePad(int) {}
