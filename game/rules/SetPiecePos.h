// Set-piece positions. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void SetPiecePos_Init();
void SetPiecePos_Reset();
void SetPiecePos_ClearSequenceStartFlag();

struct ActionPlan;
struct Footballer;
// The positioning animation into the plan; nothing yet.
void SetPiecePos_MemberAnim(ActionPlan *plan, Footballer *f);
