// The procedural motion of the default animation set: a role of the
// catalogue becomes one keyframe animation on the footballer skeleton. The
// bank generator and the cutscene generator both build their clips here,
// so a cutscene's clip moves exactly as the bank's animation of that role.
#pragma once
#include "tools/animbank/AnimBankWriter.h"
#include "tools/datagen/anim/AnimCatalogue.h"

// The root's heading at rest: a clip's turn is added to it, and the facing
// tracks hold the same angle so the playback's facing correction is nil.
constexpr float ANIMMOTION_REST_HEADING = -1.5707964f;
// The root's height above the ground at rest, centimetres.
constexpr float ANIMMOTION_ROOT_REST_HEIGHT = ANIMCAT_ROOT_HEIGHT;

// The root's extra heading at u in 0..1 of the clip (radians).
float AnimMotion_HeadingAt(const AnimRole &r, float u);
// The highest point of a jump with a raise window (its contact, or the
// jump's own peak without the ball) in ms; 0 when it has no window.
int AnimMotion_RaisePeak(const AnimRole &r);
// The root's lift at time t (ms) of a jumping role, centimetres.
float AnimMotion_LiftAt(const AnimRole &r, float t);
// The keyframe animation of a role.
AnimBankWriterAnim AnimMotion_BuildClip(const AnimRole &r);
