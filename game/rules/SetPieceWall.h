// The wall members' steps. A stand-in until the set pieces are built.
#pragma once

struct ActionChain;
struct Footballer;

// A wall member's animation into the chain; nothing yet.
void SetPieceWall_MemberAnim(ActionChain *chain, Footballer *f);
