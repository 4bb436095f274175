// While no restart is taken, a ball that lies dead in open play would end a
// seeded match's play for good. The hook puts such a ball at the feet of the
// man nearest it, of each side in turn, and counts the restart as taken, so
// a match run keeps playing. Run it after every frame of a match run.
#pragma once

struct DeadBallHook {
    int stillFrames = 0; // frames the ball has lain dead
    int nextSide = 0;    // whose man gets the next one
    int handed = 0;      // balls handed out
};

// Frames a loose, unmoving ball in play waits before it is handed on.
constexpr int DEADBALL_WAIT_FRAMES = 25;

// One frame: counts the dead frames and hands the ball on when due.
void DeadBall_Update(DeadBallHook *hook);
