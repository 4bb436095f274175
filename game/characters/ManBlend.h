// Stands in for the footballers' morph blending until it is built: the
// per-frame step does nothing.
#pragma once

// Applies the morph weights of every visible active man; once per frame.
void ManBlend_UpdateAll();

// Bends a head shape by a face setting, and a head model by a shape.
void ManBlend_ApplyToShape(void *shape, int faceSetting);
void ManBlend_ApplyToModel(void *model, void *shape);
