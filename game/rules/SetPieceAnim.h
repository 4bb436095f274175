// The set-piece steps the action executor plays. A stand-in until the set
// pieces are built: each step fills nothing.
#pragma once

struct ActionChain;
struct ActionPlan;
struct Footballer;

void SetPieceAnim_RunUp(Footballer *f, ActionPlan *plan);
void SetPieceAnim_Idle(ActionPlan *plan);
void SetPieceAnim_Step245(ActionPlan *plan);
void SetPieceAnim_Kick(ActionPlan *plan);
void SetPieceAnim_Step248(ActionChain *chain);
void SetPieceAnim_Step249(ActionChain *chain);
void SetPieceAnim_Step250(ActionChain *chain);
void SetPieceAnim_Step255(ActionChain *chain);
void SetPieceAnim_Step256(ActionChain *chain);
