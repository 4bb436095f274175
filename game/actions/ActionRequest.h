// ActionRequest: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

struct Footballer;

void ActionRequest_Init();
void ActionRequest_Reset();
void ActionRequest_BufferReset();
void ActionRequest_Update();
void ActionRequest_UpdateBuffered();
int ActionRequest_HasBuffered();
void ActionRequest_FrameStart(Footballer *f);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void ActionRequest_BeginFrame();
