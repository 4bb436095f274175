// The program's single window and its message queue.
//
// The window procedure receives the messages the game's shell expects
// (activation, size and move, close, destroy, typed characters, paint, mouse
// movement); posted messages and SDL events come out of one queue through
// OsWindow_PeekMessage / OsWindow_GetMessage, and OsWindow_DispatchMessage
// hands a message to the window procedure. With no display the headless
// "offscreen" video driver is chosen (OsWindow_ChooseVideoDriver).
//
// SIGINT and SIGTERM (once OsWindow_InstallQuitSignals has run) post the
// quit message, so Ctrl-C ends the program through its orderly shutdown.
#pragma once
#include <cstdint>

struct OsWindow;

enum OsWindowMessageKind {
    OSMSG_NONE = 0,
    OSMSG_QUIT = 1,          // wParam: exit code (never dispatched)
    OSMSG_DESTROY = 2,       // the window is being destroyed
    OSMSG_CLOSE = 3,         // the user asked to close the window
    OSMSG_ACTIVATE_APP = 4,  // wParam 1 activated, 0 deactivated
    OSMSG_SIZE = 5,          // wParam OS_SIZE_*; lParam width | height << 16
    OSMSG_MOVE = 6,          // lParam x | y << 16 (client position)
    OSMSG_ENTER_SIZEMOVE = 7,
    OSMSG_EXIT_SIZEMOVE = 8,
    OSMSG_CHAR = 9,          // wParam: the typed character, Latin-1
    OSMSG_PAINT = 10,
    OSMSG_MOUSEMOVE = 11,    // lParam x | y << 16 (client position)
    OSMSG_KEYDOWN = 12,      // wParam: the virtual key (27 Escape)
    OSMSG_SETCURSOR = 13,
    OSMSG_SYSKEYUP = 14,
    OSMSG_SYSCOMMAND = 15,   // wParam OS_SC_*
};

enum OsSizeKind {
    OS_SIZE_RESTORED = 0,
    OS_SIZE_MINIMIZED = 1,
    OS_SIZE_MAXIMIZED = 2,
    OS_SIZE_MAXSHOW = 3,
    OS_SIZE_MAXHIDE = 4,
};

enum OsSysCommand {
    OS_SC_OTHER = 0,
    OS_SC_SCREENSAVE = 1,
    OS_SC_MONITORPOWER = 2,
};

constexpr int OS_VK_ESCAPE = 27;

struct OsMessage {
    OsWindow *window;
    int32_t kind;
    intptr_t wParam;
    intptr_t lParam;
};

// The window procedure: returns the message's answer.
typedef intptr_t (*OsWindowProc)(OsWindow *window, int32_t kind, intptr_t wParam, intptr_t lParam);

// Sets SDL_VIDEODRIVER=offscreen when neither DISPLAY nor WAYLAND_DISPLAY is
// set (and SDL_VIDEODRIVER is not set already). Returns 1 when it did.
int OsWindow_ChooseVideoDriver();

// Size of the primary screen in pixels; 0 and 0 when no video is available.
int OsWindow_GetScreenSize(int *outWidth, int *outHeight);

// Creates, shows and focuses the window (client area of the given size at
// the given position, OpenGL-capable, caption = `caption`). 1 with the
// window, 0 when video or the window cannot be made (the reason goes to
// stderr). Only one window exists at a time.
int OsWindow_Create(OsWindow **outWindow, const char *caption, int left, int top, int width, int height,
                    OsWindowProc proc);
// Sends the destroy message to the window procedure, then destroys the
// window. Null does nothing.
void OsWindow_Destroy(OsWindow *window);
// The window, or null.
OsWindow *OsWindow_Get();
const char *OsWindow_GetCaption(OsWindow *window);
// The client rectangle in screen coordinates; 0 when no window.
int OsWindow_GetRect(OsWindow *window, int *left, int *top, int *right, int *bottom);
// The frame's thickness on each side of the client area (all 0 without a
// frame, or when the window system does not tell); 0 when no window.
int OsWindow_GetBorders(OsWindow *window, int *top, int *left, int *bottom, int *right);
// Gives the window a frame (windowed) or takes it away (full screen).
void OsWindow_SetBordered(OsWindow *window, int bordered);
// Moves the window's client area to (x, y) in screen coordinates.
void OsWindow_SetPosition(OsWindow *window, int x, int y);
void OsWindow_Show(OsWindow *window);
// Shows or hides the system mouse pointer over the window; nothing before
// video has started.
void OsWindow_ShowPointer(int show);

// Takes the oldest message without waiting; 1 when one was taken.
int OsWindow_PeekMessage(OsMessage *out);
// Waits for a message; returns 0 for the quit message (also when no window
// exists and nothing is queued: nothing could ever arrive), else 1.
int OsWindow_GetMessage(OsMessage *out);
// Hands the message to its window's procedure (default answer 0 when none).
intptr_t OsWindow_DispatchMessage(const OsMessage *message);
// Queues a message for the window (or the thread when window is null).
// 0 when queued, 1 when the queue is full.
int OsWindow_PostMessage(OsWindow *window, int32_t kind, intptr_t wParam, intptr_t lParam);
// Queues the quit message with its exit code.
void OsWindow_PostQuitMessage(int code);
// The default answer for messages a window procedure does not handle.
intptr_t OsWindow_DefaultProc(OsWindow *window, int32_t kind, intptr_t wParam, intptr_t lParam);
// Forgets every queued message (tests).
void OsWindow_ClearMessages();

// SIGINT and SIGTERM post the quit message (code 0).
void OsWindow_InstallQuitSignals();
// 1 once the program has been asked to end: a quit signal has arrived, or
// the quit message or a close of the window waits in the queue. Takes the
// window's pending events into the queue first (main thread). Loops that
// run outside the frame loop (videos, loading, waits) ask it and stop, so
// the frame loop meets the quit and ends the game in order.
int OsWindow_IsQuitPending();
// 1 once a quit signal has arrived (it stays set); safe on any thread, for
// waits that cannot take window events (a message box).
int OsWindow_HasQuitSignal();
