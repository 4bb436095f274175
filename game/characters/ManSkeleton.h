// A Man's place in the world for the frame: the world matrix of his bodies,
// head and hair and his skeleton posed from his animation. The frame's
// level-of-detail pass runs it for every visible man; the body capsules the
// match collides the ball with are built from the same placement.
#pragma once
#include "Core/math/MathFunctions.h"

struct Man;

// W = uniform scale (his scale x 0.01: the bodies are in centimetres) times
// rotation about y by his facing, with his position as translation.
void ManSkeleton_WorldMatrix(const Man *man, Matrix *out);
// W on his level-0 body and on his body, head and hair at his level, then
// the level-0 body's skeleton (which all his models share) posed from his
// 44 pose matrices. A man without bodies is left alone.
void ManSkeleton_Update(Man *man);
