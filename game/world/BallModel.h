// Stands in for the match ball's model until it is built: no model is
// loaded or drawn; the radius is that of a size-5 ball.
#pragma once

// The ball radius, times the "Ball Render Size" tweak when scaled is set.
void BallModel_GetRadius(float *outRadius, int scaled);

// Load and unload with the match; per frame the update, the shadows and the
// ball of the match render.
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
// The position last handed in (the cameras keep clear of it).
void BallModel_GetPosition(Vector4 *out);
// The ball design the next match loads (the front end's ball choice).
void BallModel_SetDesign(int design);
int BallModel_GetDesign();
