// The possessor brain's pipeline entries in the match handler's lists: the
// dribble move tables at match init, the brain's memory at the resets.
#pragma once

// Match init and the handler's second init entry: the dribble move tables.
void PossPipeline_Init();
void PossPipeline_InitHook();
// The stage records live in the teams' contexts, reset below.
void PossPipeline_Reset();
void PossPipeline_ResetHook();
// Both teams' brain memory and remembered receivers reset.
void PossPipeline_ResetContexts();
