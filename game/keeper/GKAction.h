// The goalkeepers' actions. (So far the least form: no save animations.)
#pragma once

// 1 for the keyed goalkeeper save animations.
int GKAction_IsSaveAnim(int animId);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void GKAction_Init();
