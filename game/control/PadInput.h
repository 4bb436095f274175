// Controller input to action requests. Once per frame, before the tick, each
// playing controller's action record is turned into the request module's
// button tables and events for the active man of the port's controller
// slot: buttons down, hold times, latches, pressed / held / released events
// in a fixed order, the camera-turned stick and a stick flick gesture. During
// a set piece only the ports taking part are heard. The right stick switches
// the team's tactical routine.
#pragma once

struct MatchPadRecord;

// Button events.
enum PadEdge { PAD_PRESSED = 0, PAD_HELD = 1, PAD_RELEASED = 2, PAD_DOUBLE = 3, PAD_TRIPLE = 4 };

// Match init and every restart: all state cleared, flick sectors centred.
void PadInput_Init();
// The per-frame step of a port (null record: an idle one).
void PadInput_UpdatePad(const MatchPadRecord *record, int port);
void PadInput_MapButtons(const MatchPadRecord *record, int port);
void PadInput_DispatchButton(int port, int button, int edge);
void PadInput_DispatchSticks(int port, float x, float y, float rx, float ry, float rawX, float rawY, int flick);
void PadInput_UpdateMoveStick(int port, float x, float y, float rx, float ry);
enum PadFlick { PAD_FLICK_NONE = 0, PAD_FLICK_DOUBLE = 1, PAD_FLICK_TRIPLE = 2 };
int PadInput_DetectFlick(int port, float x, float y);
void PadInput_RotateForCamera(float x, float y, float *outX, float *outY);
int PadInput_IsSetPiecePad(int port);
int PadInput_CanSwitchRoutine(int port);
// Right-stick routine switching; port -1 for a computer team.
void PadInput_UpdateRoutineStick(int team, int x, int y, int port);
void PadInput_UpdateHoldTimes(const MatchPadRecord *record, int port);
void PadInput_SetButtonsDown(const MatchPadRecord *record);
void PadInput_SaveLatches(int port);

// The port's hold time of a slot in ms (0 outside).
float PadInput_GetHoldTime(int port, int slot);
// The port's left stick as this frame's record gave it (the larger of the
// digital and analogue forms per axis, camera-turned): 1 when it is
// outside the stick dead zone.
int PadInput_ReadStick(int port, float *x, float *y);
// 1 when the slot was held in the port's record this frame.
int PadInput_IsButtonHeld(int port, int slot);
// The developer buttons switch from the debug item list; nothing reads it yet.
void PadInput_SetDevButtons(int on);

struct MatchPadRecord;
// The presentation, the replay and the cameras sit above the controls: the
// game installs them at start-up (none installed: no scene shows, no replay
// runs, the camera is preset 0).
struct PadInputHooks {
    // The presentation scene that runs (20: none) and its controller input.
    int (*presentationScene)();
    void (*presentationInput)(const MatchPadRecord *record, int port);
    // The replay mode (0 none), the port owning its input (-1 none) and its
    // controller input.
    int (*replayActive)();
    int (*replayStartPort)();
    void (*replayInput)(const MatchPadRecord *record, int port);
    // The match camera's preset.
    void (*cameraIndex)(int *out);
};
void PadInput_SetHooks(const PadInputHooks *hooks);
