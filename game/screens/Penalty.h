// The penalty shoot-out board over the match: a title row with the kick
// numbers, one row per side (the side kicking first on top) with its club,
// shirt and five slots that take a tick for a goal and a cross for a miss,
// and a pair of sudden-death marks per side. It follows the shoot-out
// through the last kick's result, counting each result once.
#pragma once

struct Screen;

constexpr int PENALTY_SLOTS = 5;
constexpr int PENALTY_KICKS = 2 * PENALTY_SLOTS;
// Kit values above this skip one frame of the shirt pictures.
constexpr int PENALTY_KIT_FRAME_SKIP = 20;
constexpr float PENALTY_FADE_RATE = 8.0f;
// The sudden-death marks stay this long after each pair of kicks.
constexpr int PENALTY_SD_SHOW_MS = 6000;
constexpr int PENALTY_SIDE_NONE = -1;
constexpr int PENALTY_NUMBER_CHARS = 8;

// The two kit frames handed over by the overlay (each value v above 20
// becomes v - 1).
void Penalty_SetKitFrames(int home, int away);
int Penalty_GetKitFrame(int side);

void Penalty_Bind(Screen *screen);
void Penalty_OnEnter(Screen *screen);
// Back (5) is consumed (0); other codes pass (1).
int Penalty_InputFilter(Screen *screen, int port, int code);
void Penalty_OnFrame(Screen *screen);
// The closing transition has ended: not entered, timer released.
void Penalty_OnClosed(Screen *screen);

// The board's state, for its readers.
int Penalty_GetKickIndex();
int Penalty_GetKickCounter();
// The side expected to kick next (0, 1 or PENALTY_SIDE_NONE).
int Penalty_GetExpectedSide();
int Penalty_IsEnded();
int Penalty_HasTimer();
