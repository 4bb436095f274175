// ActionAttr: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ActionAttr_Init();
void ActionAttr_Restart();
void ActionAttr_Hook();
