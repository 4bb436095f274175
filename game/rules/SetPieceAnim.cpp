/*
 * Empty bodies for the set-piece animation steps: a call returns at once and leaves the plan,
 * chain or footballer passed in untouched.
 */
#include "game/rules/SetPieceAnim.h"

void SetPieceAnim_RunUp(Footballer *, ActionPlan *) {}
void SetPieceAnim_Idle(ActionPlan *) {}
void SetPieceAnim_Step245(ActionPlan *) {}
void SetPieceAnim_Kick(ActionPlan *) {}
void SetPieceAnim_Step248(ActionChain *) {}
void SetPieceAnim_Step249(ActionChain *) {}
void SetPieceAnim_Step250(ActionChain *) {}
void SetPieceAnim_Step255(ActionChain *) {}
void SetPieceAnim_Step256(ActionChain *) {}
