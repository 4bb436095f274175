// Stands in for the panel layers' tweens until they are built: only the 32
// layers' active flags (all active at start).
#pragma once

constexpr int PANELTWEEN_LAYERS = 32;

// Layers outside 0..31 are ignored by the setter and read inactive.
void PanelTween_SetLayerActive(int layer, int active);
int PanelTween_IsLayerActive(int layer);
// Every layer active.
void PanelTween_ResetAll();
