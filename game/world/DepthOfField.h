// Depth of field: its settings and the on flag.
#pragma once

// Puts the depth-of-field settings back to their start values.
void DepthOfField_Reset();
// Clears the depth-of-field flag (shutdown).
void DepthOfField_Clear();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void DepthOfField_Update();
