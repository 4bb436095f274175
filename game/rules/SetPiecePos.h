// Set-piece positions. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void SetPiecePos_Init();
void SetPiecePos_Reset();
void SetPiecePos_ClearSequenceStartFlag();

struct ActionPlan;
struct Footballer;
struct Vector4;
// Clears the men's set-piece targets and fills them for the current restart
// type; until the set pieces are built every target is the man's place.
void SetPiecePos_Setup();
// The man's set-piece target (team 0 or 1, man 0 to 10); zero outside.
void SetPiecePos_GetManTarget(Vector4 *out, int team, int man);
// The follow-up for restart types 3 to 5 and the snapshot of all men's
// places for the target zones; nothing yet.
void SetPiecePos_FollowUp();
void SetPiecePos_SnapshotMen();

// The positioning animation into the plan; nothing yet.
void SetPiecePos_MemberAnim(ActionPlan *plan, Footballer *f);
