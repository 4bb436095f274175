// Receive: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Receive_Start();
void Receive_End();
void Receive_Update();
