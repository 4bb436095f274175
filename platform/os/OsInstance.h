// Single instance of a program: a lock file held with flock(2) for the
// life of the process, in $XDG_RUNTIME_DIR (when it is an absolute path) or
// else /tmp. A second copy finds the lock taken.
#pragma once

enum OsInstanceResult {
    OSINSTANCE_ACQUIRED = 0,  // this process is the only instance
    OSINSTANCE_RUNNING = 1,   // another process holds the lock
    OSINSTANCE_ERROR = 2,     // the lock file could not be opened
};

// Takes the lock named by `name` (any text; characters other than letters,
// digits, '-' and '_' become '_'). The lock is kept until the process ends
// or OsInstance_Release is called. Taking it again in the same process
// while held answers OSINSTANCE_RUNNING.
int OsInstance_Acquire(const char *name);
// Drops the lock taken by OsInstance_Acquire (tests).
void OsInstance_Release();
// The lock file's path for `name` (for messages and tests); returns out.
char *OsInstance_GetLockPath(const char *name, char *out, int outSize);
