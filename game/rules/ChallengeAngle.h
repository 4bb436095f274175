// The approach angle of a challenge and the reaction table: which stumble or
// fall move each man of a resolved challenge plays, by the family of his
// current animation, the challenge kind, the angle and his reception side.
// The functions carry the challenge module's prefix; the module's own
// entries keep the moves given last.
#pragma once

struct Footballer;

// Forgets the moves given last.
void ChallengeAngle_Reset();
// The reaction move the last resolution gave the man; 0 for anyone else.
int ChallengeAngle_GetReactionMove(const Footballer *man);
