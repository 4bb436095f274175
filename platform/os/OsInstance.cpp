#include "platform/os/OsInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int s_fd = -1;
}

char *OsInstance_GetLockPath(const char *name, char *out, int outSize)
{
    if (!out || outSize <= 0)
        return out;
    const char *folder = getenv("XDG_RUNTIME_DIR");
    // An empty or relative value counts as unset.
    if (!folder || folder[0] != '/')
        folder = "/tmp";
    char safe[128];
    int n = 0;
    for (const char *p = name ? name : ""; *p && n < (int)sizeof(safe) - 1; p++) {
        char c = *p;
        int ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe[n++] = ok ? c : '_';
    }
    safe[n] = 0;
    // The user id keeps two users of one machine apart in a shared /tmp.
    snprintf(out, (size_t)outSize, "%s/%s-%u.lock", folder, safe, (unsigned)getuid());
    return out;
}

int OsInstance_Acquire(const char *name)
{
    if (s_fd >= 0)
        return OSINSTANCE_RUNNING;
    char path[512];
    OsInstance_GetLockPath(name, path, sizeof(path));
    // Without blocking: a named pipe put in the lock's place must not stop
    // the start; only a plain file serves as the lock.
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
        return OSINSTANCE_ERROR;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return OSINSTANCE_ERROR;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? OSINSTANCE_RUNNING : OSINSTANCE_ERROR;
    }
    s_fd = fd;
    return OSINSTANCE_ACQUIRED;
}

void OsInstance_Release()
{
    if (s_fd < 0)
        return;
    flock(s_fd, LOCK_UN);
    close(s_fd);
    s_fd = -1;
}
