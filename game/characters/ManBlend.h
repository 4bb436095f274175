// Stands in for the footballers' morph blending until it is built: the
// per-frame step does nothing.
#pragma once

// Applies the morph weights of every visible active man; once per frame.
void ManBlend_UpdateAll();
