// ActionAnimData: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ActionAnimData_Init();
void ActionAnimData_BuildOptionRecords();
void ActionAnimData_Reset();
