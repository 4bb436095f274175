#include "game/screens/CustomTeam.h"

#include "game/data/CustomSquad.h"

namespace {
int32_t s_selected = CUSTOMTEAM_NONE_SELECTED;
}

int32_t CustomTeam_GetSelectedIndex() { return s_selected; }
void CustomTeam_SetSelectedIndex(int32_t teamId) { s_selected = teamId; }

void CustomTeam_Recreate(int32_t teamId)
{
    if (teamId > CUSTOMTEAM_FIRST_ID || teamId < CUSTOMTEAM_LAST_ID) return;
    CustomSquad_OpenHeadArchive();
    CustomSquad_CreateDefaultTeam(CUSTOMTEAM_FIRST_ID - teamId);
    CustomSquad_CloseHeadArchive();
}
