// The ball against the men's bodies. A stand-in until the collision tests are
// built: its entries, called by the match handler, do nothing.
#pragma once

void BodyCollision_Init();
void BodyCollision_DeInit();
