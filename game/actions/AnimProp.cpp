#include "game/actions/AnimProp.h"

int AnimProp_IsCurrentFlag4OrFresh(const Man *) { return 1; }

int AnimProp_Flag6(int) { return 0; }
int AnimProp_ResolveId(int moveId) { return moveId; }
int AnimProp_GetFixedRate(float *, int) { return 0; }

int AnimProp_IsCurrentFinishing(const Man *) { return 0; }
int AnimProp_Flag57(int) { return 0; }

void AnimProp_Init() {}
