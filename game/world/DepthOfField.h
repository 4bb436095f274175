// Stands in for the depth of field until it is built: there are no
// settings to reset and nothing is drawn.
#pragma once

// Puts the depth-of-field settings back to their start values.
void DepthOfField_Reset();
// Clears the depth-of-field flag (shutdown).
void DepthOfField_Clear();
// Per frame of the match.
void DepthOfField_Update();
