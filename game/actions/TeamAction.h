// TeamAction: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TeamAction_Init();
void TeamAction_InitHook();
