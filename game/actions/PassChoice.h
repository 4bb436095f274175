// PassChoice: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

struct Footballer;

void PassChoice_Init();
void PassChoice_Reset();
void PassChoice_UpdateCandidates(Footballer *holder);
