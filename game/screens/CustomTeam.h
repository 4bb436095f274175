// Stands in for the custom team editor until it is built: only the
// selected custom team, which the custom career screens choose.
#pragma once
#include <cstdint>

constexpr int32_t CUSTOMTEAM_NONE_SELECTED = -100;

// -2 to -5 for custom slots 0 to 3; -100 while none is chosen.
int32_t CustomTeam_GetSelectedIndex();
void CustomTeam_SetSelectedIndex(int32_t id);
