// Stands in for the animated scene objects of the match until they are
// built: none is made.
#pragma once

void AnimObjects_Init(int mode);
void AnimObjects_DeInit();
