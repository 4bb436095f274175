// Message boxes: the sink that shows run-time reports and start-up errors.
//
// Every box's text goes to stderr as "[title] text", so a report is seen in
// a terminal and kept by whatever collects the program's output. With a
// display the box is also shown as an SDL message box; without one (CI, a
// terminal session) the answer is the box's default. Tests install a
// recording sink that keeps the boxes and gives scripted answers.
#pragma once

enum OsBoxStyle {
    OSBOX_INFO_OK = 0,      // information icon, OK
    OSBOX_WARNING_OK = 1,   // warning icon, OK
    OSBOX_QUESTION_YESNO = 2, // question icon, Yes and No
    OSBOX_ERROR_OK = 3,     // error icon, OK
};

enum OsBoxAnswer {
    OSBOX_ANSWER_OK = 1,
    OSBOX_ANSWER_CANCEL = 2,
    OSBOX_ANSWER_YES = 6,
    OSBOX_ANSWER_NO = 7,
};

// Shows a box and waits for the answer (one of OsBoxAnswer). A quit signal
// (OsWindow_InstallQuitSignals) takes the box down and gives the answer of
// a run without a display, and once one has arrived no box is shown; the
// caller sees it with OsWindow_HasQuitSignal.
int OsMessageBox_Show(const char *text, const char *title, int style);

// 1 when the last box was answered (by someone at the display, or by an
// installed sink); 0 when it could not be shown (no display, the display
// refused it) or a quit signal took it down, so its answer is the default.
int OsMessageBox_WasAnswered();

// A sink replaces the display: it receives every box and returns the answer.
typedef int (*OsMessageBoxSink)(const char *text, const char *title, int style);
void OsMessageBox_SetSink(OsMessageBoxSink sink); // null restores the default
OsMessageBoxSink OsMessageBox_GetSink();

// Answer given without a display to a Yes/No box (default: Yes, go on: a
// headless run has nobody to answer, and the questions asked are whether to
// carry on without a device).
void OsMessageBox_SetHeadlessAnswer(int answer);
