// GKTestBed: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

int GKTestBed_IsPositioning();
int GKTestBed_HoldsKeeper();
int GKTestBed_IsActive();
void GKTestBed_PadStep();
