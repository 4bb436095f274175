/*
 * Leaves chain and footballer untouched, so null pointers do no harm.
 */
#include "game/rules/SetPieceWall.h"

void SetPieceWall_MemberAnim(ActionChain *, Footballer *) {}
