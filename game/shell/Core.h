// The game's engine start-up and shutdown, its single window and window
// procedure, and the shell flags the main loop runs by.
#pragma once
#include <cstdint>

#include "platform/os/OsWindow.h"

constexpr int CORE_APP_NAME_SIZE = 128;

// Filled by the entry point, copied by Core_Initialise.
struct CoreStartup {
    void *instance;
    char appName[CORE_APP_NAME_SIZE]; // window caption and single-instance name
};

// The name of the single-instance lock.
constexpr const char *CORE_INSTANCE_NAME = "Turfwise Soccer 2006 Game";

// Refuses a second instance, opens the window and starts the engine modules
// in their fixed order with the game's capacities. 1 when the engine is up;
// 0 when another instance runs or the window cannot be made (other failures
// end the program through the fatal run-time report); Core_GetStartupFailure
// then says which.
int Core_Initialise(const CoreStartup *startup);

enum CoreStartupFailure {
    CORE_STARTUP_OK = 0,
    CORE_STARTUP_ALREADY_RUNNING = 1, // another copy of the game holds the instance lock
    CORE_STARTUP_NO_WINDOW = 2,       // the window (or the video driver under it) could not be made
};
// Why the last Core_Initialise returned 0 (CORE_STARTUP_OK after success).
int Core_GetStartupFailure();
// Releases the light lists, runs the engine's shutdown stack (every module's
// deinit in reverse order of start-up), clears both shell flags.
void Core_Shutdown();

// The window procedure.
intptr_t Core_WindowProc(OsWindow *window, int32_t kind, intptr_t wParam, intptr_t lParam);
// 1: stops the frame timer and sets `inactive` (frames stop, the loop waits
// for messages); 0: restarts the frame timer and clears `inactive`.
void Core_SetInactive(int flag);
int Core_IsInactive();
// `ready` is set at the end of the game's start-up; frames run only then.
void Core_SetReady(int flag);
int Core_IsReady();
// 1 once the program has been asked to end (a quit signal, or the window's
// close or quit waiting); loops outside the frame loop stop on it so the
// frame loop can end the game within moments.
int Core_IsQuitPending();
// A scene outside the frame loop (videos, loading and splash frames).
void Core_BeginScene();
void Core_EndScene();
// Reads a file whole into a new block at the top of the arena; null when it
// cannot be read (or is empty). The size goes to *outSize when asked.
void *Core_LoadFile(const char *path, uint32_t *outSize);
// Loads the mouse pointer picture and makes it the engine cursor.
void Core_LoadMouseCursor();
// Makes the window (client rectangle left, top, right, bottom) and pushes
// Core_DestroyWindow on the shutdown stack; 1, or 0 on failure.
int Core_CreateWindow(OsWindowProc windowProc, OsWindow **outWindow, const char *className, void *instance,
                      int left, int top, int right, int bottom);
void Core_DestroyWindow();
OsWindow *Core_GetWindow();
// Appends "<file> line <line> : <message> \n" to the error log; 1.
int Core_AssertReport(const char *message, const char *file, unsigned line);
// The skip word: the next size message is swallowed once.
void Core_SkipNextSize();
