// The computer defender's pad: what the active man of a computer pad slot
// does with the pad while he does not have the ball. A man the player AI has
// set on the ball follows his reach plan (or runs at the ball without one);
// otherwise he fetches a loose ball or his own side's, and closes down
// (code 3, stick toward the ball) while the opponents have it. The tackle
// and positional checks (slide, challenge, block, cover, hold off) are not
// made yet. The decision passes through the off-ball throttle.
#pragma once

struct Footballer;
struct VirtualPad;

// The off-ball decision codes.
enum CpuDefendCode {
    CPUDEFEND_NONE = 0,
    CPUDEFEND_CHALLENGE = 1, // slide or challenge
    CPUDEFEND_PRESS = 2,
    CPUDEFEND_PRESS_CHASE = 3,
    CPUDEFEND_HOLD_OFF = 4,
    CPUDEFEND_HOLD_OFF_CHASE = 5,
    CPUDEFEND_FOLLOW_BRAIN = 6, // the brain's pad, or hold position
    CPUDEFEND_RUN_AT_BALL = 7,
};

void CpuDefend_Init();
// Every active computer-slot man without the ball gets his pad built, in
// open play only.
void CpuDefend_UpdateAll();
// Builds the man's pad in the per-man store (reset first) and passes it
// through the off-ball throttle.
void CpuDefend_BuildPad(Footballer *man);
// stick := ball - man; sprint (button 11 held) when he can.
void CpuDefend_StickToBall(const Footballer *man, VirtualPad *pad);
// 1 when 10 m ahead along the heading he will end his animation with is on
// the pitch and he has sprint energy.
int CpuDefend_CanSprint(const Footballer *man);
// Stand (zero stick) and hold button 10.
void CpuDefend_HoldPosition(VirtualPad *pad);
// The off-ball code last written for the man (0 none).
int CpuDefend_GetCode(int team, int slot);
