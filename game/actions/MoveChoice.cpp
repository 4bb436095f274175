#include "game/actions/MoveChoice.h"

#include <cmath>

#include "game/actions/ActionPlan.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimFlags.h"
#include "game/match/Footballer.h"

namespace {
// The walk of the locomotion table, and the distance at which a man counts
// as at his target.
constexpr int kWalkMove = 371;
constexpr float kArrived = 0.5f;
} // namespace

void MoveChoice_Init(int) {}
void MoveChoice_Reset() {}

// Least form until the locomotion choice is built: a walk step facing the
// target, nothing once there.
int MoveChoice_Exec(ActionPlan *, Footballer *f)
{
    if (!f) return ACTION_NO_ANIM;
    const Vector4 *v = ManAction_GetDirection(f);
    if (std::sqrt(v->x * v->x + v->z * v->z) <= kArrived) return ACTION_NO_ANIM;
    const AnimMoveRow *row = AnimFlags_GetMoveRow(kWalkMove);
    if (!row || row->animId < 0) return ACTION_NO_ANIM;
    Footballer_SetHeading(f, std::atan2(v->z, v->x));
    return kWalkMove;
}
