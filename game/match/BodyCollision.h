// BodyCollision: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void BodyCollision_Init();
void BodyCollision_DeInit();
