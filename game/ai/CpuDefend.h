// The computer defender's pad: closing down and the tackle decision. Its
// least form: a computer slot's active man without the ball closes down
// (code 3, stick toward the ball) while the opponents have it, else stands
// (code 0), through the off-ball throttle.
#pragma once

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
void CpuDefend_UpdateAll();
// The off-ball code last written for the man (0 none).
int CpuDefend_GetCode(int team, int slot);
