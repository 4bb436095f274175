#include "game/actions/AnimProp.h"
#include "game/shell/ServiceLog.h"

int AnimProp_IsCurrentFlag4OrFresh(const Man *) { return 1; }

int AnimProp_Flag6(int) { return 0; }
int AnimProp_ResolveId(int moveId) { return moveId; }
int AnimProp_GetFixedRate(float *, int) { return 0; }

int AnimProp_IsCurrentFinishing(const Man *) { return ServiceLog_Answer("AnimProp_IsCurrentFinishing", 0, 0); }
int AnimProp_Flag57(int animId) { return ServiceLog_Answer("AnimProp_Flag57", animId, 0); }

void AnimProp_Init() { ServiceLog_Record("AnimProp_Init", 0); }
