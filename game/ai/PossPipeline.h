// PossPipeline: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void PossPipeline_Init();
void PossPipeline_InitHook();
void PossPipeline_Reset();
void PossPipeline_ResetHook();
void PossPipeline_ResetContexts();
