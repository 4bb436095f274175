// Ending the process, the debugger-output stream and the error stream.
#pragma once

// Runs the exit hook (when set) and ends the process with `code`.
[[noreturn]] void OsProcess_Exit(int code);

// The hook runs once, just before the process ends; tests use it to observe
// the end of a fatal report (inside a death test).
typedef void (*OsExitHook)(int code);
void OsProcess_SetExitHook(OsExitHook hook);

// Text for a developer watching the program (the debugger output): stderr
// when TW_DEBUG_OUTPUT is set in the environment, otherwise dropped.
void OsProcess_DebugOutput(const char *text);

// Text of an error report: always written to stderr (and flushed).
void OsProcess_ErrorOutput(const char *text);
