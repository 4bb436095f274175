// The save decision. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKSaveDecision_Init();
void GKSaveDecision_Reset();

struct Footballer;
// A kicker is about to kick: the keeper notes him with the attribute the
// kick reads.
void GKSaveDecision_NoteKick(const Footballer *kicker, int attribute);
