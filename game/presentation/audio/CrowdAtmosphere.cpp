#include "game/presentation/audio/CrowdAtmosphere.h"

void CrowdAtmosphere_PlayClipByIndex(int) {}
