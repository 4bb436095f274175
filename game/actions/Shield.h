// Shielding duels. A stand-in until the player actions are built: no duel is
// formed and no shielding animation is chosen.
#pragma once

struct Footballer;

// The shielding animation for a code, 1452 none.
int Shield_ChooseAnim(Footballer *f, int code);

// Per frame, from the per-team action update: the duel pair and its
// animations; nothing yet.
void Shield_Update();
