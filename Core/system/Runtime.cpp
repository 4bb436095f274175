#include "Core/system/Runtime.h"

#include "Core/system/Destruct.h"
#include "Core/system/FileLog.h"
#include "Core/system/System.h"
#include "platform/os/OsMessageBox.h"
#include "platform/os/OsProcess.h"

#include <cstdio>

namespace {
void DefaultShutdown()
{
    if (Destruct_IsInitialised()) Destruct_Run(Destruct_GetMainStack());
}

struct RuntimeState {
    RuntimeParams params{0, DefaultShutdown};
    int showing = 0;
    int initialised = 0;
};
RuntimeState s;

void Runtime_DeInit() { s.initialised = 0; }

[[noreturn]] void EndProcess(bool runCallback)
{
    if (runCallback && s.params.shutdown) s.params.shutdown();
    OsProcess_Exit(RUNTIME_EXIT_CODE);
}
} // namespace

int32_t Runtime_GetDefaults(RuntimeParams *params)
{
    int32_t tag = System_GetModuleTag("Runtime.cpp");
    if (params) {
        params->tag = tag;
        params->shutdown = DefaultShutdown;
    }
    return tag;
}

void Runtime_Init(RuntimeParams *params)
{
    if (params) s.params = *params;
    else Runtime_GetDefaults(&s.params);
    if (Destruct_IsInitialised()) {
        Destruct_Push(Destruct_GetMainStack(), Runtime_DeInit);
        s.initialised = 1;
    }
}

int Runtime_IsInitialised() { return s.initialised; }

int Runtime_Report(const char *message, int severity)
{
    if (s.showing) {
        // A report from inside a report (or from the shutdown it started):
        // finish the shutdown and leave.
        DefaultShutdown();
        OsProcess_Exit(RUNTIME_EXIT_CODE);
    }
    s.showing = 1;
    const char *title;
    int style;
    if (severity == RUNTIME_WARNING) {
        title = "Run-time Warning";
        style = OSBOX_WARNING_OK;
    } else if (severity == RUNTIME_ERROR) {
        title = "Run-time Error";
        style = OSBOX_QUESTION_YESNO;
    } else {
        title = "Fatal Error";
        style = OSBOX_ERROR_OK;
        severity = RUNTIME_FATAL;
    }
    // Errors and fatal reports are kept in the error log too (the box itself
    // also goes to stderr), so a report seen once can be read again later.
    if (severity != RUNTIME_WARNING && FileLog_IsInitialised()) {
        char line[1200];
        std::snprintf(line, sizeof line, "[%s] %s\n", title, message ? message : "");
        FileLog_WriteFileOnly(line);
    }
    int answer = OsMessageBox_Show(message, title, style);
    if (answer != OSBOX_ANSWER_NO && answer != OSBOX_ANSWER_CANCEL && severity != RUNTIME_FATAL) {
        s.showing = 0;
        return (severity == RUNTIME_ERROR && answer == OSBOX_ANSWER_YES) ? 1 : 0;
    }
    EndProcess(true);
}
