/*
 * Switches panel layers on and off by index; a layer out of range is ignored when set and answers
 * as not active.
 */
#include "game/ui/PanelTween.h"

namespace {
int s_inactive[PANELTWEEN_LAYERS]; // kept inverted so that every layer starts active
}

void PanelTween_SetLayerActive(int layer, int active)
{
    if (layer >= 0 && layer < PANELTWEEN_LAYERS) s_inactive[layer] = active ? 0 : 1;
}

int PanelTween_IsLayerActive(int layer) { return layer >= 0 && layer < PANELTWEEN_LAYERS && !s_inactive[layer]; }

void PanelTween_ResetAll()
{
    for (int &f : s_inactive) f = 0;
}
