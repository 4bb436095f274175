// The ball against the stadium. A stand-in until the collision tests are
// built: the test does nothing and the ball is never hidden.
#pragma once

void StadiumCollision_Test();
// 1 while the stadium hides the ball from the camera.
int StadiumCollision_IsBallHidden();
