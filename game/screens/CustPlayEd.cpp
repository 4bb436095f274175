#include "game/screens/CustPlayEd.h"

#include "game/characters/Man.h"
#include "game/screens/FePreview.h"
#include "game/ui/frontend/FrontEnd.h"

namespace {
float s_turn = CUSTPLAYED_DEFAULT_TURN;
}

void CustPlayEd_ResetTurn() { s_turn = CUSTPLAYED_DEFAULT_TURN; }
float CustPlayEd_GetTurn() { return s_turn; }
void CustPlayEd_ApplyTurn()
{
    if (Man *man = FePreview_GetModel(0)) Man_SetRotation(man, 0.0f, s_turn, 0.0f);
}

void CustPlayEd_BuildLocks(const int32_t *keys, int count, CustPlayEdLock *out)
{
    if (!keys || !out) return;
    for (int i = 0; i < count; i++) {
        out[i].item = FrontEnd_GetRewardNumberByKey(keys[i]);
        out[i].unlocked = FrontEnd_GetRewardValueByKey(keys[i]) != 0 ? 1 : 0;
    }
}

int CustPlayEd_IsItemAllowed(int32_t number, const CustPlayEdLock *locks, int count)
{
    for (int i = 0; locks && i < count; i++)
        if (locks[i].item == number && !locks[i].unlocked) return 0;
    return 1;
}
