// Run-time reports: a message box with one of three severities; a fatal
// report (or "No" to a run-time error) runs the shutdown callback and ends
// the process.
#pragma once
#include <cstdint>

typedef void (*RuntimeShutdownCallback)();

struct RuntimeParams {
    int32_t tag;
    RuntimeShutdownCallback shutdown; // default: run the main shutdown stack
};

enum RuntimeSeverity {
    RUNTIME_WARNING = 0,
    RUNTIME_ERROR = 1,
    RUNTIME_FATAL = 2,
};

// Exit code of the process after a fatal report or a "No" answer.
constexpr int RUNTIME_EXIT_CODE = 1;

int32_t Runtime_GetDefaults(RuntimeParams *params);
void Runtime_Init(RuntimeParams *params);
int Runtime_IsInitialised();
// 0 after a warning, 1 for "Yes" to an error; does not return otherwise.
int Runtime_Report(const char *message, int severity);
