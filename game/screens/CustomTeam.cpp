#include "game/screens/CustomTeam.h"

namespace {
int32_t s_selected = CUSTOMTEAM_NONE_SELECTED;
}

int32_t CustomTeam_GetSelectedIndex() { return s_selected; }
void CustomTeam_SetSelectedIndex(int32_t id) { s_selected = id; }
