#include "game/screens/CustomTeam.h"

int32_t CustomTeam_GetSelectedIndex() { return CUSTOMTEAM_NONE_SELECTED; }
