// AISupport: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void AISupport_Init();
void AISupport_Restart();
void AISupport_Reset();
