// NonPlayer: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void NonPlayer_StartLoading();
void NonPlayer_Load();
void NonPlayer_Release();
void NonPlayer_ResetVisibility();
