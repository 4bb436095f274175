// The small dialog that waits for one button press on a pad: it polls the
// pad every 200 ms and ends with OK at the first pressed button.
#pragma once
#include <cstdint>

constexpr int ACTIONMAPPING_TIMER_MS = 200;
constexpr int ACTIONMAPPING_TEXT = 64;

enum ActionMappingControl {
    ACTIONMAPPING_FEEDBACK = 1009,
    ACTIONMAPPING_PROMPT = 1010,
    ACTIONMAPPING_ATTACK = 1031,
    ACTIONMAPPING_DEFEND = 1032,
};

struct ActionMappingDialog {
    int32_t deviceIndex = -1;
    int32_t button = -1; // the pressed button
    char feedback[ACTIONMAPPING_TEXT] = {};
    char attack[ACTIONMAPPING_TEXT] = {};
    char defend[ACTIONMAPPING_TEXT] = {};
    int32_t timerRunning = 0;
    int32_t ended = 0;  // 1 once the dialog ended
    int32_t result = 0; // LauncherDialogResult once ended
};

// Opening: "(Press button)", the pad set up, the 200 ms step started; a
// set-up failure is told and the step does not start (0).
int ActionMappingDialog_Open(ActionMappingDialog *dialog, int32_t deviceIndex);
// The 200 ms step: 1 when a button was pressed and the dialog ended with OK.
int ActionMappingDialog_Tick(ActionMappingDialog *dialog);
void ActionMappingDialog_Cancel(ActionMappingDialog *dialog);
// The feedback text read as a number (the pressed button).
int32_t ActionMappingDialog_GetButton(const ActionMappingDialog *dialog);
// Runs the dialog through the page runner: LauncherDialogResult.
int ActionMappingDialog_Run(ActionMappingDialog *dialog, int32_t deviceIndex);
