// The match ball's model. (So far the least form: no model is loaded; the
// radius is that of a size-5 ball.)
#pragma once

// The ball radius, times the "Ball Render Size" tweak when scaled is set.
void BallModel_GetRadius(float *outRadius, int scaled);
