/*
 * Ends the process after an optional one-shot hook and sends text to stderr, debug text only when
 * the environment asks for it.
 */
#include "platform/os/OsProcess.h"

#include <cstdio>
#include <cstdlib>

namespace {
OsExitHook s_exitHook = nullptr;
}

void OsProcess_Exit(int code)
{
    OsExitHook hook = s_exitHook;
    // Cleared before the call, so a hook that itself calls OsProcess_Exit is not run again.
    s_exitHook = nullptr;
    if (hook)
        hook(code);
    std::fflush(nullptr);
    std::exit(code);
}

void OsProcess_SetExitHook(OsExitHook hook) { s_exitHook = hook; }

void OsProcess_DebugOutput(const char *text)
{
    static const int enabled = std::getenv("TW_DEBUG_OUTPUT") != nullptr;
    if (enabled && text)
        std::fputs(text, stderr);
}

void OsProcess_ErrorOutput(const char *text)
{
    if (!text)
        return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
