// The teams' kick power bars. A kick button starts a charge; the fill grows
// every frame until the button is let go, and the kick that follows reads it
// as its strength. After the kick's touch the bar stays shown for a while.
// The computer fills its bar through its virtual pads, only faster.
#pragma once

struct Footballer;

enum PowerBarState {
    POWERBAR_IDLE = 0,
    POWERBAR_CHARGING = 1,
    POWERBAR_RELEASED = 2,
    POWERBAR_RELEASED_WAITING = 3, // released while a team-mate was about to play
    POWERBAR_KICK_MADE = 4,        // waiting for the ball touch
    POWERBAR_SHOWN = 5,            // shown after the kick
    POWERBAR_WAIT_RELEASE = 6,     // pressed again while shown; waits for the release
};

constexpr float kPowerBarCpuRate = 0.07f;
constexpr int kPowerBarShowMs = 500;

// Match start: both bars enabled, idle, empty and hidden.
void PowerBar_Init();
// Per frame: charges, takes the ball touch after a kick, ends the display.
void PowerBar_Update();
void PowerBar_StartHook();

// A kick button went down (f, when given, sets the kick heading on a fresh charge).
void PowerBar_Press(int team, int button, const Footballer *f);
// A kick button went up.
void PowerBar_Release(int team, int button);
// The action update turns a released bar into a kick.
void PowerBar_ConsumeRelease(int team, int button);
// The computer's kick: shown from now on, the button counted as up.
void PowerBar_ShowAfterKick(int team);
void PowerBar_Reset(int team);
void PowerBar_ResetAll();
// 1 while charging with the fill at the footballer's full mark (1 without one
// or with the shot-power equation off).
int PowerBar_HasReachedMax(int team, const Footballer *f);
// The full mark the equation gives the footballer.
float PowerBar_GetFullMark(const Footballer *f);

// Takes the kick heading from the stick, the rotation gesture or the man's move.
void PowerBar_TakeHeading(const Footballer *f);
float PowerBar_GetHeading();

// The team's kick power, 0 to 1 (0 for a team outside 0..1).
float PowerBar_GetPower(int team);
void PowerBar_SetPower(int team, float value);
int PowerBar_GetButton(int team);
int PowerBar_GetState(int team);
int PowerBar_IsShown(int team);
int PowerBar_IsEnabled(int team);
int PowerBar_GetKickVariant(int team);
void PowerBar_SetKickVariant(int team, int flag);
int PowerBar_IsCharging(int team);
int PowerBar_IsReleased(int team);
int PowerBar_IsKickMade(int team);
int PowerBar_IsWaitingRelease(int team);
