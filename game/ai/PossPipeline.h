// The possessor brain's pipeline. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void PossPipeline_Init();
void PossPipeline_InitHook();
void PossPipeline_Reset();
void PossPipeline_ResetHook();
void PossPipeline_ResetContexts();
