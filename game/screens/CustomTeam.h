// Stands in for the custom team editor until it is built: the selected
// custom team that the custom career screens choose, and the recreation of
// a custom team with default content.
#pragma once
#include <cstdint>

constexpr int32_t CUSTOMTEAM_NONE_SELECTED = -100;
constexpr int32_t CUSTOMTEAM_FIRST_ID = -2; // custom slot 0
constexpr int32_t CUSTOMTEAM_LAST_ID = -5;  // custom slot 3

// -2 to -5 for custom slots 0 to 3; -100 while none is chosen.
int32_t CustomTeam_GetSelectedIndex();
void CustomTeam_SetSelectedIndex(int32_t teamId);
// Rebuilds custom slot 0..3 (ids -2..-5) with default content, with the
// custom-head archive open; other ids do nothing.
void CustomTeam_Recreate(int32_t teamId);
