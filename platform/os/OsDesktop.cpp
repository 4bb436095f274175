/*
 * Starts xdg-open, looked up through PATH, and reduces its exit status to 1 or 0.
 */
#include "platform/os/OsDesktop.h"

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

int OsDesktop_Open(const char *path)
{
    if (!path || !*path) return 0;
    char *argv[] = {const_cast<char *>("xdg-open"), const_cast<char *>(path), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return 0;
    // An opener ended by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
