// The match ball's model. (So far the least form: no model is loaded; the
// radius is that of a size-5 ball.)
#pragma once

// The ball radius, times the "Ball Render Size" tweak when scaled is set.
void BallModel_GetRadius(float *outRadius, int scaled);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void BallModel_Load();
void BallModel_Unload();
void BallModel_Update();
void BallModel_RenderShadows();
void BallModel_Render();

struct Vector4;
struct Matrix;
// The ball model follows the ball each frame.
void BallModel_SetPosition(const Vector4 *position);
void BallModel_SetMatrix(const Matrix *matrix);
