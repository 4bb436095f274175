#include "game/actions/AnimProp.h"

int AnimProp_IsCurrentFlag4OrFresh(const Man *) { return 1; }
